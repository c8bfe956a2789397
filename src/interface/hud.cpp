/*
 * Places the bottom bar and its button row, and turns presses and releases there into actions. All
 * positions derive from g_hudX and hudBarTop, so drawing and hit tests move together. Drawing
 * picks a button's picture from the live mouse state, while a press only sets g_mouseButtonHeld;
 * the release clears that mark, finds the button and acts.
 */
#include "interface/hud.h"

#include "creatures/hero_hand.h"
#include "creatures/world_tick.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "interface/char_panel.h"
#include "interface/inventory_window.h"
#include "interface/settings_window.h"
#include "interface/skill_tome.h"
#include "interface/quest_log.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/inventory.h"
#include "things/tutorial_steps.h"

#include <cstdio>

SDL_Surface* g_bottomBarImage = nullptr;
SDL_Surface* g_quickbarSelectImage = nullptr;
int g_mouseButtonHeld = 0;

namespace {

constexpr int kHudButtonWidth = 56;
constexpr int kHudButtonHeight = 24;
constexpr int kHudButtonRowTop = 18;
constexpr int kHudButtonRowBottom = 42;

// The values are also the digit in the picture's file name, so their order must match the files.
enum ButtonLook { kLookNormal, kLookHovered, kLookPressed, kLookCount };

// Indexed by HudButton; the order must follow that enum, or buttons show each other's pictures.
const char* const kHudButtonNames[kHudButtonCount] = {"menu", "character", "inventory", "skills", "quests"};

SDL_Surface* g_hudButtonImages[kHudButtonCount][kLookCount] = {};

// The hand's item goes into the pack; true when it went.
bool putHeldItemAway() {
    // On failure g_heldItem is left alone, so the item is not lost. The caller has checked that
    // the hand is not empty.
    if (!addItemToInventory(g_heldItem, 0)) return false;
    g_heldItem = nullptr;
    return true;
}

void clickInventoryButton() {
    if (g_heldItem) {
        // Put away or not, the window stays as it was.
        putHeldItemAway();
        return;
    }
    g_inventoryOpen = !g_inventoryOpen;
    if (g_inventoryOpen && g_tutorialMode) tutorialTrigger(kTutorialOpenInventory, nullptr);
}

}  // namespace

// With no bar picture this is the screen height, which puts the button row below the visible
// screen.
int hudBarTop() { return g_screenHeight - (g_bottomBarImage ? g_bottomBarImage->h : 0); }

bool pointOnHud(int x, int y) {
    if (!g_bottomBarImage) return false;
    return y >= hudBarTop() && y < g_screenHeight && x >= g_hudX && x < g_hudX + g_bottomBarImage->w;
}

bool onHudButtonRow(int x, int y) {
    const int barTop = hudBarTop();
    return y >= barTop + kHudButtonRowTop && y <= barTop + kHudButtonRowBottom && x >= g_hudX &&
           x <= g_hudX + kHudButtonWidth * kHudButtonCount;
}

int hudButtonAt(int x, int y) {
    if (!onHudButtonRow(x, y)) return -1;
    // With g_hudX at 100, x = 155 gives button 0 and x = 156 gives button 1. The inclusive right
    // edge, x = 380, gives 5, which is no button and becomes -1 below.
    const int button = (x - g_hudX) / kHudButtonWidth;
    return button < kHudButtonCount ? button : -1;
}

void pressHudButton(int x, int y) {
    // The extra limit drops the row's last pixel column, where hudButtonAt finds no button either.
    if (onHudButtonRow(x, y) && x <= g_hudX + kHudButtonWidth * kHudButtonCount - 1) g_mouseButtonHeld = 1;
}

void freeHudButtonImages() {
    for (auto& looks : g_hudButtonImages) {
        for (SDL_Surface*& image : looks) {
            // SDL_FreeSurface accepts null, so unloaded pictures need no test; nulling the pointer
            // lets this run again before the next load.
            SDL_FreeSurface(image);
            image = nullptr;
        }
    }
}

void loadHudButtonImages() {
    freeHudButtonImages();
    for (int button = 0; button < kHudButtonCount; ++button) {
        for (int look = 0; look < kLookCount; ++look) {
            char path[64];
            std::snprintf(path, sizeof path, "ui/minimal/game_button_%s%i.png", kHudButtonNames[button], look);
            g_hudButtonImages[button][look] = loadImage(dataPath(path).c_str());
        }
    }
}

void drawHudButtons() {
    int mouseX = 0, mouseY = 0;
    const Uint8 buttons = getMouseStateLogged(&mouseX, &mouseY);
    const int top = hudBarTop() + kHudButtonRowTop;
    for (int button = 0; button < kHudButtonCount; ++button) {
        const int left = g_hudX + kHudButtonWidth * button;
        // Strict on all four sides: a boundary pixel lights neither neighbour.
        const bool over = mouseX > left && mouseX < left + kHudButtonWidth && mouseY > top && mouseY < top + kHudButtonHeight;
        int look = kLookNormal;
        // Only the current button state counts: a button pressed elsewhere and dragged here also
        // shows the pressed look.
        if (over) look = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? kLookPressed : kLookHovered;
        blitImageAt(g_hudButtonImages[button][look], g_screen, left, top);
    }
}

bool clickHudButton(int x, int y) {
    // Cleared before the hit test, so a release off the row also ends the hold.
    g_mouseButtonHeld = 0;
    const int button = hudButtonAt(x, y);
    if (button < 0) return false;
    playSound("click");
    switch (button) {
    case kHudButtonMenu:
        return runSettingsWindow() == 1;
    case kHudButtonCharacter:
        g_charPanelOpen = g_charPanelOpen ? 0 : 1;
        // The tutorial step fires on opening only, not on closing.
        if (g_charPanelOpen && g_tutorialMode) tutorialTrigger(kTutorialOpenCharacterSheet, nullptr);
        break;
    case kHudButtonInventory:
        clickInventoryButton();
        break;
    case kHudButtonSkills:
        runSkillTome();
        break;
    case kHudButtonQuests:
        runQuestLogWindow();
        break;
    default:
        break;
    }
    return false;
}
