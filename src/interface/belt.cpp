/*
 * Draws the belt and handles clicks on it. A click moves item pointers between hero->belt and
 * g_heldItem, so an item sits in one of the two and not in both. g_targetingItem, shared with the
 * quick bar, marks the readied item and is cleared when that item leaves its slot for the hand.
 * drawBelts runs the whole drawing in order and settles whether the pop-up or the add-skill button
 * comes last.
 */
#include "interface/belt.h"

#include <string>

#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "creatures/world_tick.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/text.h"
#include "interface/ability_quickbar.h"
#include "interface/hud.h"
#include "levels/object_queues.h"
#include "platform/platform.h"
#include "things/inventory.h"
#include "things/item.h"

namespace {

constexpr int kBeltLeft = 134;
constexpr int kBeltTop = 56;
constexpr int kBeltSlotWidth = 36;
const SDL_Color kCountColour = {255, 255, 255, 0};

SDL_Surface* g_beltTabImage = nullptr;

void drawItemIcon(Item* item, int x, int y) {
    if (item->cursorIcon) item->cursorIcon->blitFrame(x, y, item->bob.frame);
}

// Gives the address of the slot, so callers can refill it in place. Null covers a missing hero as
// well as the -1 that beltSlotAt returns for a miss.
Item** beltSlot(int slot) {
    Player* hero = g_player;
    if (!hero || slot < 0 || slot >= kBeltSlots) return nullptr;
    return &hero->belt[slot];
}

void stopReadying(Item* item) {
    if (g_targetingItem == item) g_targetingItem = nullptr;
}

}  // namespace

int beltSlotAt(int x, int y) {
    const int left = g_hudX + kBeltLeft;
    const int top = hudBarTop() + kBeltTop;
    if (x < left || x > left + kBeltSlots * kBeltSlotWidth || y < top || y > top + kBeltSlotWidth) return -1;
    const int slot = (x - left) / kBeltSlotWidth;
    // The right edge counts as part of the last slot: x = left + 324 gives 9, which is brought
    // back to 8.
    return slot < kBeltSlots ? slot : kBeltSlots - 1;
}

void loadBeltImages() {
    freeBeltImages();
    g_beltTabImage = loadImage(dataPath("ui/game_popup_items.png").c_str());
}

void freeBeltImages() {
    SDL_FreeSurface(g_beltTabImage);
    g_beltTabImage = nullptr;
}

void drawBeltItems() {
    Player* hero = g_player;
    if (!hero) return;
    const int top = hudBarTop() + kBeltTop;
    for (int i = 0; i < kBeltSlots; ++i) {
        Item* item = hero->belt[i];
        if (!item) continue;
        const int left = g_hudX + kBeltLeft + kBeltSlotWidth * i;
        drawItemIcon(item, left, top);
        if (item->count > 1 && g_fontTiny) {
            drawText(left + 24, top + 22, std::to_string(item->count).c_str(), kCountColour, nullptr, g_fontTiny);
        }
        if (item == g_targetingItem) {
            drawItemIcon(item, left, top);
            blitImageAt(g_quickbarSelectImage, g_screen, left, top);
        }
    }
}

void drawActiveItem() {
    if (Item* readied = g_targetingItem) drawItemIcon(readied, g_hudX + 578, hudBarTop() + 43);
}

void drawBelts() {
    // Cleared before anything is drawn, because drawAddSkillButton only ever sets it. While the
    // pop-up is open it therefore stays 0.
    g_addSkillButtonShown = 0;
    const int barTop = hudBarTop();
    blitImageAt(g_beltTabImage, g_screen, 0, barTop + 88);
    drawBeltItems();
    drawQuickBar();
    drawActiveItem();
    if (g_abilityPopupOpen) {
        drawAbilityQuickbarPopup(g_hoveredQuickSlot);
        // Returning here also keeps g_hoveredQuickSlot unchanged, since drawAddSkillButton is what
        // updates it.
        return;
    }
    drawAddSkillButton();
}

void clickBeltSlot(int slot) {
    Item** place = beltSlot(slot);
    if (!place) return;
    Item* inSlot = *place;
    Item* held = g_heldItem;
    if (!held) {
        if (!inSlot) return;
        // An item in the hand must not stay readied, or it would still be drawn in the active box.
        stopReadying(inSlot);
        *place = nullptr;
        g_heldItem = inSlot;
        playSound(inSlot->pickUpSound.c_str());
        return;
    }
    if (!inSlot) {
        *place = held;
        held->inInventory = 0;
        g_heldItem = nullptr;
        playSound(held->pickUpSound.c_str());
        return;
    }
    playSound(inSlot->dropSound.c_str());
    // Stacks join in the slot: 3 there and 2 in the hand leave 5. The slot's item stays where it
    // is, so it may remain readied.
    if (canMergeStacks(inSlot, held)) {
        inSlot->count += held->count;
        g_heldItem = nullptr;
        // The emptied item is queued for destruction, not deleted on the spot; the hand has
        // already let go of it.
        queueDestroy(held);
        return;
    }
    // The two change places: the old item loses its readied state before it moves to the hand.
    stopReadying(inSlot);
    *place = held;
    held->inInventory = 0;
    g_heldItem = inSlot;
}

void useBeltSlot(int slot) {
    Item** place = beltSlot(slot);
    if (!place || !*place) return;
    // Only a use that reports true ends the turn; otherwise the world stands still.
    if ((*place)->use()) endTurn();
}

void drawHeldItemAtMouse(int mouseX, int mouseY) {
    Item* held = g_heldItem;
    if (!held) return;
    if (held->cursorIcon) held->cursorIcon->blitFrame(mouseX, mouseY, held->bob.frame);
    Sprite* corner = getOrLoadSprSprite("ui/cursorcorner.spr", dataPath("ui/cursorcorner.spr").c_str(), nullptr, false,
                                        true, false);
    if (corner) corner->blitFrame(mouseX, mouseY, 0);
}
