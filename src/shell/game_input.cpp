#include "shell/game_input.h"

#include "creatures/ability_quick_slots.h"
#include "creatures/game_events.h"
#include "creatures/hero_skills.h"
#include "creatures/player.h"
#include "interface/belt.h"
#include "interface/char_panel.h"
#include "interface/hud.h"
#include "interface/inventory_window.h"
#include "interface/settings_window.h"
#include "interface/skill_tome.h"
#include "interface/quest_log.h"
#include "interface/toolkit_windows.h"
#include "levels/level.h"
#include "shell/game_flow.h"
#include "shell/game_mouse.h"
#include "shell/game_screen.h"
#include "platform/input.h"
#include "creatures/level_change.h"
#include "creatures/world_tick.h"
#include "things/item.h"
#include "things/tutorial_steps.h"
#include "engine/bob.h"
#include "engine/screen.h"

#include <algorithm>
#include <map>

std::deque<SDLKey> g_heldKeys;
Uint8 g_stepUp = 0;
Uint8 g_stepDown = 0;
Uint8 g_stepLeft = 0;
Uint8 g_stepRight = 0;

Uint8 g_targetPreviewActive = 0;
Uint8 g_rightButtonHeld = 0;
Uint8 g_wheelUp = 0;
Uint8 g_wheelDown = 0;

namespace {

void clearStepFlags() { g_stepUp = g_stepDown = g_stepLeft = g_stepRight = 0; }

// The modifiers each key held down went down with: a key acts on release, and by then its
// Ctrl may already be let go.
std::map<SDLKey, SDLMod>& keyDownModifiers() {
    static std::map<SDLKey, SDLMod> modifiers;
    return modifiers;
}

}  // namespace

bool isMovementKey(SDLKey key) {
    switch (key) {
    case SDLK_a:
    case SDLK_d:
    case SDLK_s:
    case SDLK_w:
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_LEFT:
    case SDLK_RIGHT:
        return true;
    default:
        return false;
    }
}

void flushInput() {
    clearStepFlags();
    g_rightButtonHeld = 0;
    g_heldKeys.clear();
    keyDownModifiers().clear();
    discardPendingEvents();
}

namespace {

enum Direction { kDown, kUp, kRight, kLeft, kDirectionCount };

struct DirectionInfo {
    Uint8* flag;
    SDLKey letter;
    SDLKey arrow;
    int dx, dy;
    int facing;
};

// In the order the step flags are handled.
const DirectionInfo kDirections[kDirectionCount] = {
    {&g_stepDown, SDLK_s, SDLK_DOWN, 0, 1, kFacingDown},
    {&g_stepUp, SDLK_w, SDLK_UP, 0, -1, kFacingUp},
    {&g_stepRight, SDLK_d, SDLK_RIGHT, 1, 0, kFacingRight},
    {&g_stepLeft, SDLK_a, SDLK_LEFT, -1, 0, kFacingLeft},
};

const int kMaxAnimationSpeed = 8;

// The game's menu; true when the player chose to end the game, whose loop then ends. A dead
// hero's game that ends there still shows his grave and takes its place in the high scores.
bool openSettingsWindow() {
    g_mouseButtonHeld = 0;
    if (runSettingsWindow() != 1) return false;
    if (g_player && g_player->dead) endGameOfDeadHero();
    g_endSession = true;
    return true;
}
// The game-over banner stays at least this long, so a click or key meant for the fight that
// killed him does not skip it.
const Uint32 kDeathBannerMs = 1000;

bool deathBannerShownLongEnough() { return getTicksLogged() - g_player->diedAtTicks >= kDeathBannerMs; }

// Return, Space and Escape leave the banner as a click does; Escape closes an open panel first.
bool leavesDeathBanner(SDLKey key) {
    if (key == SDLK_ESCAPE) return !g_inventoryOpen && !g_charPanelOpen;
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE;
}

bool heroAlive() { return g_player && g_player->hp > 0 && !g_player->dead; }

bool belongsTo(const DirectionInfo& direction, SDLKey key) { return key == direction.letter || key == direction.arrow; }

bool canStepOnto(int x, int y) { return g_player && g_player->canStepOnto(x, y); }

// Advances the step in that direction; false when the step flag is still set afterwards.
bool advanceStep(const DirectionInfo& direction) {
    Player* hero = g_player;
    if (!hero->advanceStep(direction.dx, direction.dy)) return true;
    bool again = g_player == hero && heroAlive() && g_currentLevel && !g_heldKeys.empty() &&
                 belongsTo(direction, g_heldKeys.front()) && canStepOnto(hero->x + direction.dx, hero->y + direction.dy);
    if (!again) *direction.flag = 0;
    return *direction.flag != 0;
}

void advanceKeyboardStep() {
    Player* hero = g_player;
    for (const DirectionInfo& direction : kDirections) {
        if (!*direction.flag) continue;
        if (advanceStep(direction)) return;
        break;
    }
    if (g_player != hero || !heroAlive()) return;
    const bool stepping = g_stepUp || g_stepDown || g_stepLeft || g_stepRight;
    if (!stepping && !g_heldKeys.empty()) {
        for (const DirectionInfo& direction : kDirections) {
            if (!belongsTo(direction, g_heldKeys.front())) continue;
            clearStepFlags();
            if (canStepOnto(hero->x + direction.dx, hero->y + direction.dy)) *direction.flag = 1;
        }
    }
    for (const DirectionInfo& direction : kDirections) {
        if (*direction.flag) {
            hero->facing = direction.facing;
            return;
        }
    }
    if (hero->bob.sprite != hero->sprites[kHeroLongIdle]) hero->setIdleSprite();
}

void holdKey(SDLKey key) {
    auto it = std::find(g_heldKeys.begin(), g_heldKeys.end(), key);
    if (it != g_heldKeys.end()) g_heldKeys.erase(it);
    g_heldKeys.push_front(key);
}

void releaseKey(SDLKey key) {
    auto it = std::find(g_heldKeys.begin(), g_heldKeys.end(), key);
    if (it != g_heldKeys.end()) g_heldKeys.erase(it);
}

// The developer's level cheat. The hero's level stays inside the experience table.
void cheatLevels() {
    Player* hero = g_player;
    const int highest = kExperienceTableSize - 1;
    if (hero->level >= highest) return;
    const int raise = std::min(15, highest - 1 - hero->level);
    hero->level += raise;
    hero->unspentSkillPoints += raise;
    hero->levelUp();
}

bool isDigitKey(SDLKey key) { return key >= SDLK_0 && key <= SDLK_9; }

// The modifiers a released key went down with; its release's own when its press went unseen.
SDLMod modifiersOfRelease(const SDL_KeyboardEvent& event) {
    auto& modifiers = keyDownModifiers();
    auto it = modifiers.find(event.keysym.sym);
    if (it == modifiers.end()) return event.keysym.mod;
    const SDLMod mod = it->second;
    modifiers.erase(it);
    return mod;
}

// "1" to "9" are the first nine slots, "0" the tenth.
int slotOfDigit(SDLKey key) { return key == SDLK_0 ? 9 : key - SDLK_1; }

void handleDigitKey(SDLKey key, bool shift) {
    if (shift) {
        // Shift and a digit uses that belt slot's item (Shift+"0" names none); a dead hero uses nothing.
        if (heroAlive()) useBeltSlot(slotOfDigit(key));
    } else {
        readyQuickSlot(slotOfDigit(key));
    }
}

// Returns false when the rest of this pass of input is to be skipped.
bool handleKeyUp(const SDL_KeyboardEvent& event) {
    const SDLKey key = event.keysym.sym;
    const SDLMod mod = modifiersOfRelease(event);
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;

    if (g_player && g_player->dead && leavesDeathBanner(key)) {
        if (!deathBannerShownLongEnough()) return true;
        endGameOfDeadHero();
        return false;
    }
    if (isDigitKey(key)) {
        handleDigitKey(key, shift);
        return true;
    }
    if (key == SDLK_l && ctrl) {
        if (g_player) cheatLevels();
        return true;
    }
    if (key == SDLK_p && ctrl) {
        if (g_currentLevel && g_currentLevel->depth >= 0 && g_currentLevel->depth <= 8) warpToNextLevel();
        return true;
    }
    if (key == SDLK_g && ctrl) {
        saveScreenshot();
        return true;
    }
    if (key == SDLK_g && !ctrl && !shift && !alt) {
        if (g_currentLevel) g_currentLevel->buildTileGraphics(0, 0, 100, 100);
        return true;
    }
    if (key == SDLK_ESCAPE || key == SDLK_m) {
        if (closeFrontmostToolkitWindow()) return true;
        if (g_inventoryOpen) {
            g_inventoryOpen = 0;
        } else if (g_charPanelOpen) {
            g_charPanelOpen = 0;
        } else if (g_player) {
            return !openSettingsWindow();
        }
        return true;
    }
    if (key == SDLK_i) {
        g_inventoryOpen = !g_inventoryOpen;
        if (g_inventoryOpen && g_tutorialMode) tutorialTrigger(kTutorialOpenInventory, nullptr);
        return true;
    }
    if (key == SDLK_c) {
        g_charPanelOpen = !g_charPanelOpen;
        if (g_charPanelOpen && g_tutorialMode) tutorialTrigger(kTutorialOpenCharacterSheet, nullptr);
        return true;
    }
    if (key == SDLK_k) {
        if (g_player) runSkillTome();
        return true;
    }
    if (key == SDLK_q) {
        if (g_player) runQuestLogWindow();
        return true;
    }
    if (!g_player || g_player->dead) return true;
    if (key == SDLK_F4 && alt) {
        g_endSession = true;
        return true;
    }
    if (g_player->hp <= 0) return true;
    switch (key) {
    case SDLK_SPACE:
        g_player->waitTurn();
        break;
    case SDLK_EQUALS:
        if (g_animationSpeed < kMaxAnimationSpeed) g_animationSpeed *= 2;
        break;
    case SDLK_MINUS:
        if (g_animationSpeed > 1) g_animationSpeed /= 2;
        break;
    case SDLK_z:
        flushInput();
        return false;
    default:
        if (isMovementKey(key)) releaseKey(key);
        break;
    }
    return true;
}

bool isWheel(Uint8 button) { return button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN; }

void handleInputPass() {
    // Turns he sleeps or lies paralysed pass before anything he might do.
    // A hero who died asleep keeps his turns: the release that ends the game must get through.
    if (g_player && !g_player->dead && g_player->sleepTurns > 0) {
        g_player->passSleepingTurns();
        return;
    }
    if (g_player && g_player->paralysedTurns > 0) {
        g_player->passParalysedTurns();
        return;
    }
    if (g_victory) {
        // Nothing of the pass matters once the game is won, a death in the same turn least of all.
        endGameInVictory();
        return;
    }
    SDL_Event event;
    while (pollEventLogged(&event)) {
        switch (event.type) {
        case SDL_ACTIVEEVENT:
            g_windowActive = event.active.gain != 0;
            break;
        case SDL_KEYDOWN:
            g_idleMs = 0;
            keyDownModifiers()[event.key.keysym.sym] = event.key.keysym.mod;
            if (heroAlive() && isMovementKey(event.key.keysym.sym)) holdKey(event.key.keysym.sym);
            break;
        case SDL_KEYUP:
            g_idleMs = 0;
            if (!handleKeyUp(event.key)) return;
            break;
        case SDL_MOUSEMOTION:
            g_idleMs = 0;
            if (g_draggingInventory) dragInventoryWindow(event.motion.x, event.motion.y);
            if (g_draggingToolkitWindow) dragToolkitWindow(event.motion.x, event.motion.y);
            if (!g_draggingToolkitWindow && g_targetPreviewActive && g_selectedSpell && g_currentLevel) {
                // The area follows the mouse while the right button is held.
                g_currentLevel->clearScratchMap();
                previewTargeting(event.motion.x, event.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            g_wheelUp = event.button.button == SDL_BUTTON_WHEELUP;
            g_wheelDown = event.button.button == SDL_BUTTON_WHEELDOWN;
            g_idleMs = 0;
            if (isWheel(event.button.button)) {
                cycleQuickSlots(g_wheelUp ? -1 : 1);
            } else {
                handleMouseButtonDown(event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            g_idleMs = 0;
            if (g_draggingToolkitWindow) {
                g_draggingToolkitWindow = 0;
                break;
            }
            if (g_player && g_player->dead) {
                if (!deathBannerShownLongEnough()) break;
                endGameOfDeadHero();
                return;
            } else if (g_player && !isWheel(event.button.button)) {
                handleMouseButtonUp(event.button.x, event.button.y);
            }
            break;
        case SDL_QUIT:
            // The window's close button is the way to the game's menu, not out of the game.
            if (g_player && openSettingsWindow()) return;
            break;
        default:
            break;
        }
    }
    if (!g_player || g_player->dead) return;
    advanceKeyboardStep();
}

}  // namespace

void handleGameScreenEvents() {
    deliverGameEvents();
    handleInputPass();
    deliverGameEvents();
}
