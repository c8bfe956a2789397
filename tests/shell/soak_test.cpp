// A soak run: a hero made by the real skills and name screens takes random actions through the
// game screen's input (steps, waits, walks to clicked squares, clicks on monsters, the bottom
// bar's pack button and add-skill button) over depths 0 to 9 of generated, peopled and furnished
// levels, going down by walking to a down staircase as a
// player does: clicks along his path, on the doors in his way (opened, or kicked when locked) and
// on the monsters that bar it. After every turn of the world the
// current level must hold each object on its square's list and in its own, no square two objects
// that block movement, and the hero a life within its bounds.
//
// Monsters fight back: when one kills the hero, the run answers the game over, his grave and the
// high scores with a click each as a player would and goes on with a fresh hero of the new-game
// screens, whom the developer's warp takes back down to the deepest depth reached
// (soak_catch_ups). Should a hero find no way down (a level the furniture walls off), the warp
// takes him on and the run counts it (soak_warps): it must not happen. A window that holds the
// game waiting for input is answered
// with the keys that close it.
//
// Every database is loaded as start-up loads it (loadGameData after the tuning values and the
// sound effects), so the monsters carry their spells.
//
// It prints soak_turns, soak_depths, soak_faults, soak_deaths, soak_answers, soak_casts (the
// monsters' casting animations seen), soak_stairs (levels entered by the stairs), soak_warps,
// soak_catch_ups, soak_doors_opened, soak_throws (from the belt at a monster) and soak_peak_rss_mib (the most memory the test process held, the
// captured output included). MURK_SOAK_TURNS and MURK_SOAK_SEED change its length and seed for a
// long run (README).

#include "creatures/hero_hand.h"
#include "creatures/hero_skills.h"
#include "creatures/man_template_db.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/population.h"
#include "creatures/skill_db.h"
#include "creatures/spawner.h"
#include "creatures/speech_db.h"
#include "engine/animation_queue.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/frame_port.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "engine/ui_resources.h"
#include "engine/dialog_images.h"
#include "engine/fonts.h"
#include "engine/tooltip_frame.h"
#include "interface/buff_column.h"
#include "interface/char_panel.h"
#include "interface/settings_window.h"
#include "interface/recipe_book.h"
#include "interface/minimap.h"
#include "engine/menu_frame.h"
#include "engine/modal_dialog.h"
#include "interface/hiscores.h"
#include "interface/hud.h"
#include "interface/portrait.h"
#include "interface/skill_select.h"
#include "interface/toolkit_windows.h"
#include "things/craft_db.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/room_db.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/game_flow.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "support/screen_support.h"
#include "support/silent_sounds.h"
#include "support/stair_walk.h"
#include "support/test_support.h"
#include "support/title_fixture.h"
#include "things/item.h"
#include "things/inventory.h"
#include "things/item_db.h"
#include "things/item_factory.h"
#include "things/anvil.h"
#include "things/chest.h"
#include "things/dispenser.h"
#include "things/fountain.h"
#include "things/herring_statue.h"
#include "things/lever.h"
#include "things/money.h"
#include "things/shop.h"
#include "things/quest.h"
#include "things/statue.h"
#include "things/wand.h"
#include "things/weapon.h"
#include "things/misc_item.h"
#include "things/trap.h"
#include "things/toolkit.h"
#include "world/damage_types.h"
#include "world/spell_db.h"
#include "world/text_db.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

namespace {

constexpr int kDefaultTurns = 300;
constexpr uint32_t kDefaultSeed = 40;
// The game is saved and loaded again this often and play goes on from what was read.
constexpr int kTurnsBetweenReloads = 100;
// Frames one action may take before the run gives it up (a walk across a level takes a few
// hundred).
constexpr int kMaxFramesPerAction = 3000;
// Frames with no scripted input left after which the run looks whether a window of the game
// waits for an answer. A turn's animations inside one game-screen frame take far fewer.
constexpr int kFramesBeforeAnswering = 300;
// Answers one game-screen frame may need before the run takes the window for one that no answer
// closes.
constexpr int kMaxAnswersPerFrame = 5;

// The peak resident memory of this process so far, in MiB.
long peakResidentMib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

struct SoakState {
    int lastTurn = 0;
    int turns = 0;
    // Games saved and loaded again, and the turn of the next.
    int reloads = 0;
    int nextReload = kTurnsBetweenReloads;
    int faults = 0;
    int deaths = 0;
    int answers = 0;
    int casts = 0;
    // The monsters in their casting animation at the last frame, so each cast counts once.
    std::set<const Monster*> casting;
    // The script's frame count when the game screen's current frame began, and the answers given
    // since.
    int gameFrameStart = 0;
    int answersThisFrame = 0;
    std::set<int> depths;
    int stairs = 0;
    int warps = 0;
    int catchUps = 0;
    int deepest = 0;
    int doorsOpened = 0;
    // Money and items taken up, and items put down (into the pack or onto the floor).
    int pickUps = 0;
    int drops = 0;
    int itemsPutDown = 0;
    // Throws and shots from the belt at a monster.
    int throws = 0;
    // The character panel opened, looked over and closed again.
    int panelViews = 0;
    // Clicks on levers and on the squares of traps.
    int leverPulls = 0;
    int shopVisits = 0;
    int prayers = 0;
    int trapClicks = 0;
    // Clicks on chests and on the shrines (fountains, the herring statue, anvils, dispensers).
    int chestClicks = 0;
    int shrineClicks = 0;
    // The last level that got a lever and traps near where he stood on arriving.
    const Level* laidLevel = nullptr;
    // Depths whose levers and traps were laid: a fresh hero's catch-up warps lay none, or a
    // level-one hero would meet four traps on every level on the way back down.
    std::set<int> furnishedDepths;
    // Meals and drinks taken from the belt, and wands zapped at monsters.
    int meals = 0;
    int zaps = 0;
    int crafts = 0;
    // Clicks on the bottom bar's buttons.
    int hudClicks = 0;
    // Visits to the settings window.
    int settingsVisits = 0;
    // The level and square of the last look at the hero on his way down, and how many looks in a
    // row found him there.
    const Level* lastLevel = nullptr;
    int lastX = -1, lastY = -1;
    int stuck = 0;
    // The staircase he is heading for, on that level.
    const Level* headingLevel = nullptr;
    int headingX = -1, headingY = -1;
    // Doorways seen open, by level and square.
    std::set<std::pair<const Level*, int>> openDoorways;
    void (*realEndFrame)() = nullptr;
};
SoakState g_soak;

// A monster casting at the hero or at itself plays its casting animation frame by frame first;
// each one seen starting counts as a cast.
void countCastAnimations() {
    std::set<const Monster*> castingNow;
    if (g_currentLevel) {
        for (const Monster* monster : g_currentLevel->monsters) {
            if (monster->castSprite && monster->bob.sprite == monster->castSprite) castingNow.insert(monster);
        }
    }
    for (const Monster* monster : castingNow) {
        if (!g_soak.casting.count(monster)) ++g_soak.casts;
    }
    g_soak.casting = std::move(castingNow);
}

// What start-up loads, as it loads it; the effects stay silent.
bool loadEveryDatabase() {
    computeScreenLayout();
    if (!loadTweakDB() || !loadSoundFx()) return false;
    buildExperienceTable();
    return loadGameData().exitCode == 0;
}

void freeEveryDatabase() {
    // The last game's messages, named from the words about to go, outlive its end.
    clearMessageLog();
    // The last fight's pop-ups and impacts show sprites of the cache.
    clearEyeCandy();
    clearGlints();
    clearAnimationQueue();
    // What start-up loaded for the game screen, as the game's shut-down frees it: later tests draw
    // without.
    freeGameScreenResources();
    // The pointers start-up keeps into the emptied cache.
    for (Sprite*& impact : g_impactAnimations) impact = nullptr;
    for (Sprite** icon : {&g_iconDodge, &g_iconResist, &g_iconCounter, &g_iconTheft, &g_iconAlert, &g_iconCrit,
                          &g_iconLockpicked, &g_iconHaywire, &g_iconCorruption, &g_iconBlock, &g_iconOutOfAmmo,
                          &g_iconNoCrossbow, &g_iconHeroicVandalism}) {
        *icon = nullptr;
    }
    for (SDL_Surface*& hotspot : g_tooltipHotspotImages) {
        SDL_FreeSurface(hotspot);
        hotspot = nullptr;
    }
    closeFonts();
    freeRooms();
    freeBranchDB();
    freeManTemplateDB();
    freeItemDB();
    freeSkillDB();
    freeMonDB();
    buildMonsterDefsByLevel();
    freeSpellDB();
    freeTextDB();
    freeSpeech();
    freeQuests();
    clearTweakDB();
}

void fault(const std::string& what) {
    if (++g_soak.faults <= 10) std::fprintf(stderr, "soak fault at turn %d: %s\n", g_soak.turns, what.c_str());
}

std::string at(int x, int y) { return " at " + std::to_string(x) + "," + std::to_string(y); }

void checkLevel(Level* level) {
    for (GameObj* object : level->allObjects) {
        if (!level->inMap(object->x, object->y)) {
            fault("an object off the map" + at(object->x, object->y));
            continue;
        }
        const auto& here = level->squareAt(object->x, object->y)->objects;
        if (std::find(here.begin(), here.end(), object) == here.end()) fault("an object missing from its square" + at(object->x, object->y));
    }
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            int blockers = 0;
            for (GameObj* object : level->squareAt(x, y)->objects) {
                blockers += object->blocksMovement ? 1 : 0;
                if (std::find(level->allObjects.begin(), level->allObjects.end(), object) == level->allObjects.end()) {
                    fault("a square lists an object its level does not" + at(x, y));
                }
            }
            if (blockers > 1) {
                std::string names;
                for (GameObj* object : level->squareAt(x, y)->objects) {
                    names += " " + (object == g_player ? std::string("the hero") : object->getName());
                }
                fault(std::to_string(blockers) + " blockers on one square" + at(x, y) + ":" + names);
            }
        }
    }
}

// Counts the doorways of the level standing open for the first time.
void countOpenDoorways(Level* level) {
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            const Square* square = level->squareAt(x, y);
            if (square->terrain != kTerrainDoorway || !(square->doorFlags & 4)) continue;
            if (g_soak.openDoorways.insert({level, y * level->width + x}).second) ++g_soak.doorsOpened;
        }
    }
}

void checkHero() {
    Player* hero = g_player;
    if (hero->hp > hero->secondaryTotal[kStatLife]) fault("the hero's life above its maximum");
    if (hero->hp < 0 && !hero->dead) fault("the hero alive below 0 life");
}

// The game's end of frame, then the checks whenever the world has taken a turn since the last.
void endFrameAndCheck() {
    g_soak.realEndFrame();
    countCastAnimations();
    if (g_spawnerTurn == g_soak.lastTurn || !g_player || !g_currentLevel) return;
    g_soak.turns += g_spawnerTurn - g_soak.lastTurn;
    g_soak.lastTurn = g_spawnerTurn;
    g_soak.depths.insert(g_currentLevel->depth);
    checkLevel(g_currentLevel);
    countOpenDoorways(g_currentLevel);
    checkHero();
}

void runFrame() {
    g_soak.gameFrameStart = script::framesSeen();
    g_soak.answersThisFrame = 0;
    drawGameScreen();
    g_framePort.endFrame();
    handleGameScreenEvents();
}

// Frames until the scripted input is used up and the hero stands still or lies dead.
void settle() {
    for (int frame = 0; frame < kMaxFramesPerAction; ++frame) {
        runFrame();
        if (script::remaining() != 0 || !g_player) continue;
        if (g_player->dead || (g_player->pixelOffsetX == 0.0f && g_player->pixelOffsetY == 0.0f)) return;
    }
}

void clickSquare(int x, int y) { testsupport::clickOnSquare(x, y); }

// A monster in the hero's view, if any.
Monster* monsterInView(std::mt19937& random) {
    std::vector<Monster*> seen;
    for (Monster* m : g_currentLevel->monsters) {
        if (g_currentLevel->inMap(m->x, m->y) && g_currentLevel->squareAt(m->x, m->y)->shown) seen.push_back(m);
    }
    return seen.empty() ? nullptr : seen[random() % seen.size()];
}

// Looks at the hero on his way down: how many looks in a row found him on the same square.
void noteProgress() {
    if (g_currentLevel == g_soak.lastLevel && g_player->x == g_soak.lastX && g_player->y == g_soak.lastY) {
        ++g_soak.stuck;
        return;
    }
    g_soak.lastLevel = g_currentLevel;
    g_soak.lastX = g_player->x;
    g_soak.lastY = g_player->y;
    g_soak.stuck = 0;
}

// A monster on one of the hero's eight neighbours, or null.
Monster* monsterBesideHero() {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = g_player->x + dx, y = g_player->y + dy;
            if ((dx == 0 && dy == 0) || !g_currentLevel->inMap(x, y)) continue;
            for (GameObj* object : g_currentLevel->squareAt(x, y)->objects) {
                if (Monster* monster = dynamic_cast<Monster*>(object)) return monster;
            }
        }
    }
    return nullptr;
}

// One click toward the nearest down staircase; the warp when he has made no way for long.
void headDownstairs() {
    constexpr int kMostLooksInPlace = 40;
    noteProgress();
    if (g_currentLevel != g_soak.headingLevel) {
        g_soak.headingLevel = g_currentLevel;
        g_soak.headingX = g_soak.headingY = -1;
    }
    if (g_soak.stuck <= kMostLooksInPlace &&
        testsupport::clickTowardStaircase(kTerrainStairsDown, &g_soak.headingX, &g_soak.headingY)) {
        return;
    }
    if (g_soak.stuck <= kMostLooksInPlace) return;
    // A sleeping creature in the doorway stops every walk: a player would strike it.
    if (Monster* blocker = monsterBesideHero()) {
        clickSquare(blocker->x, blocker->y);
        g_soak.stuck = 0;
        return;
    }
    ++g_soak.warps;
    g_soak.stuck = 0;
    script::key(SDLK_p, 'p', KMOD_LCTRL);
}

// The items lying in his view that he would pick up (not the furniture's own), if any.
Item* itemInView(std::mt19937& random) {
    std::vector<Item*> seen;
    for (GameObj* object : g_currentLevel->allObjects) {
        if (!object->isItem() || !object->square || !object->square->shown || !object->getActionName()) continue;
        seen.push_back(static_cast<Item*>(object));
    }
    return seen.empty() ? nullptr : seen[random() % seen.size()];
}

// He goes for an item in view; whatever comes into his hand he puts down at once, beside him or
// into his pack, so the hand is empty again for his walks.
void itemAction(std::mt19937& random) {
    Item* item = itemInView(random);
    if (!item) return;
    clickSquare(item->x, item->y);
    settle();
    if (!g_player || !g_heldItem) return;
    ++g_soak.pickUps;
    const bool intoPack = random() % 2 == 0;
    clickSquare(g_player->x + (intoPack ? 0 : static_cast<int>(random() % 3) - 1),
                g_player->y + (intoPack ? 0 : static_cast<int>(random() % 3) - 1));
    settle();
    // Beside him may have been taken or no floor: then the pack has it.
    if (g_player && g_heldItem) clickSquare(g_player->x, g_player->y);
    settle();
    if (g_player && !g_heldItem) ++g_soak.itemsPutDown;
}

// A right press and release at a point of the screen, two frames apart.
void rightClickAt(int x, int y) {
    script::mouseDown(x, y, SDL_BUTTON_RIGHT);
    script::waitFrames(2);
    script::mouseUp(x, y, SDL_BUTTON_RIGHT);
}

// The belt slot of a throwing weapon, or of bolts while he has a crossbow; -1 for none.
int beltSlotToThrowFrom() {
    for (int i = 0; i < kBeltSlots; ++i) {
        const Weapon* weapon = asWeapon(g_player->belt[i]);
        if (!weapon) continue;
        if (weapon->weaponClass() == kWeaponThrown) return i;
        if (weapon->weaponClass() == kWeaponAmmunition && g_player->rangedWeapon) return i;
    }
    return -1;
}

// At a monster out of his reach, what his belt holds to throw or fire: a right click readies it, a
// right click on the monster lets it fly. False when he has nothing to throw.
bool throwAt(const Monster* monster) {
    const int slot = beltSlotToThrowFrom();
    if (slot < 0 || g_player->isBeside(monster->x, monster->y)) return false;
    rightClickAt(g_hudX + 134 + 36 * slot + 18, hudBarTop() + 74);
    settle();
    if (!g_player || !g_targetingItem) return true;
    rightClickAt((monster->x - g_cameraX) * g_tileWidth - g_scrollPixelX + g_tileWidth / 2,
                 (monster->y - g_cameraY) * g_tileHeight - g_scrollPixelY + g_tileHeight / 2);
    settle();
    ++g_soak.throws;
    return true;
}

// He opens the character panel with C, rests the pointer somewhere on it (its tooltips show),
// clicks one equipment slot (what it holds comes into his hand, and a second click puts it back)
// and closes it again.
void panelAction(std::mt19937& random) {
    script::key(SDLK_c, 'c');
    settle();
    if (!g_player || !g_charPanelOpen) return;
    script::mouseMove(kCharPanelX + static_cast<int>(random() % 288), kCharPanelY + static_cast<int>(random() % 470));
    settle();
    const PanelPoint slot = equipSlotCorner(static_cast<int>(random() % kEquipmentSlots));
    const int slotX = kCharPanelX + slot.x + 16, slotY = kCharPanelY + slot.y + 16;
    script::click(slotX, slotY);
    settle();
    if (g_player && g_heldItem) script::click(slotX, slotY);
    settle();
    if (g_player && g_heldItem) clickSquare(g_player->x, g_player->y);
    settle();
    if (g_charPanelOpen) script::key(SDLK_c, 'c');
    settle();
    ++g_soak.panelViews;
}

// He opens a toolkit he carries, lays what his hand holds in its first slot, presses the craft
// button and closes the window with Escape.
void craftAction() {
    Toolkit* kit = nullptr;
    for (Item* item : g_inventoryGrid) {
        if (auto* candidate = dynamic_cast<Toolkit*>(item)) kit = candidate->window ? candidate : kit;
    }
    if (!kit) return;
    const int index = toolkitWindowIndex(kit->window);
    if (!isToolkitWindowOpen(index)) kit->use();
    settle();
    if (!g_player || !isToolkitWindowOpen(index)) return;
    int x, y;
    toolkitWindowPosition(index, &x, &y);
    const ToolkitLayout& layout = kit->window->layout();
    if (layout.numSlots > 0) script::click(x + layout.slotX1[0] + 4, y + layout.slotY1[0] + 4);
    settle();
    if (!g_player) return;
    script::click(x + layout.craftButtonX + 4, y + layout.craftButtonY + 4);
    settle();
    if (!g_player) return;
    if (isToolkitWindowOpen(index)) script::key(SDLK_ESCAPE);
    settle();
    ++g_soak.crafts;
}

// A few lockpicks round his start, so there is more than money to carry about.
void layLockpicksAroundHero() {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = g_player->x + dx, y = g_player->y + dy;
            if ((dx == 0 && dy == 0) || !g_currentLevel->inMap(x, y)) continue;
            if (!isFloorLikeTerrain(g_currentLevel->squareAt(x, y)->terrain)) continue;
            (new Misc(kMiscLockpick))->placeAt(x, y, g_currentLevel, 0);
        }
    }
}

// Plain floor amid floor with nothing on it, two to four squares from the hero, in scan order.
std::vector<std::pair<int, int>> openFloorNearHero() {
    std::vector<std::pair<int, int>> squares;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = g_player->x + dx, y = g_player->y + dy;
            if (std::abs(dx) + std::abs(dy) < 2 || !g_currentLevel->inMap(x, y)) continue;
            const Square* square = g_currentLevel->squareAt(x, y);
            if (square->terrain != kTerrainFloor || !square->objects.empty()) continue;
            // Open floor only: a lever in a corridor would bar his way to the stairs.
            if (g_currentLevel->isSurroundedByFloor(x, y)) squares.emplace_back(x, y);
        }
    }
    return squares;
}

// A lever and a few traps of the shipped kinds on the floor a little way off him as he arrives on
// a level, so he meets them.
// What was laid: the lever, the chest and the shrines, then the first trap, each while there was room.
struct LaidFurniture {
    std::vector<GameObj*> others;
    Trap* trap = nullptr;
};

LaidFurniture layLeverAndTrapsNearHero() {
    LaidFurniture laidThings;
    std::vector<std::pair<int, int>> squares = openFloorNearHero();
    size_t next = 0;
    // Three squares apart, past any a trap's device has taken meanwhile.
    auto takeSquare = [&](int* x, int* y) {
        while (next < squares.size() && g_currentLevel->isSquareOccupied(squares[next].first, squares[next].second, true)) {
            ++next;
        }
        if (next >= squares.size()) return false;
        *x = squares[next].first;
        *y = squares[next].second;
        next += 3;
        return true;
    };
    int x, y;
    if (takeSquare(&x, &y)) {
        auto* lever = new Lever();
        lever->placeAt(x, y, g_currentLevel, 0);
        laidThings.others.push_back(lever);
    }
    // A chest with money, locked on a coin toss, before the first trap, whose device keeps off
    // taken squares; then one of each shrine, and the other traps.
    if (takeSquare(&x, &y)) {
        auto* chest = new Chest(g_currentLevel);
        chest->contents = new Groats(25);
        chest->placeAt(x, y, g_currentLevel, 0);
        chest->setUp();
        laidThings.others.push_back(chest);
    }
    std::vector<ItemDef*> trapDefs;
    for (ItemDef* definition : g_trapDefs) {
        if (!definition->special && trapDefs.size() < 4) trapDefs.push_back(definition);
    }
    auto layTrap = [&](ItemDef* definition) {
        if (!takeSquare(&x, &y)) return;
        auto* trap = new Trap(definition);
        trap->placeAt(x, y, g_currentLevel, 0);
        if (!laidThings.trap) laidThings.trap = trap;
        // Its device stands at once, before anything else is laid or he takes a step.
        flushMoves();
    };
    if (!trapDefs.empty()) layTrap(trapDefs[0]);
    const std::vector<GameObj*> shrines = {new Fountain(), new HerringStatue(), new Anvil(), new Dispenser(kDispenserFood)};
    for (GameObj* shrine : shrines) {
        if (takeSquare(&x, &y)) {
            shrine->placeAt(x, y, g_currentLevel, 0);
            laidThings.others.push_back(shrine);
        } else {
            delete shrine;
        }
    }
    for (size_t t = 1; t < trapDefs.size(); ++t) layTrap(trapDefs[t]);
    return laidThings;
}

bool isShrine(GameObj* object) {
    return dynamic_cast<Fountain*>(object) || dynamic_cast<HerringStatue*>(object) || dynamic_cast<Anvil*>(object) ||
           dynamic_cast<Dispenser*>(object);
}

// A lever or a trap on a square in his view, if any: he clicks the square of a trap he has not
// found as any other.
GameObj* furnitureInView(std::mt19937& random) {
    std::vector<GameObj*> seen;
    for (GameObj* object : g_currentLevel->allObjects) {
        if (!object->square || !object->square->shown) continue;
        Trap* trap = dynamic_cast<Trap*>(object);
        const bool stocked = dynamic_cast<ShopPedestal*>(object) && static_cast<ShopPedestal*>(object)->stock;
        const bool unspent = dynamic_cast<Statue*>(object) && static_cast<Statue*>(object)->prayersLeft;
        if (dynamic_cast<Lever*>(object) || (trap && !trap->sprung) || dynamic_cast<Chest*>(object) || isShrine(object) ||
            stocked || unspent) {
            seen.push_back(object);
        }
    }
    return seen.empty() ? nullptr : seen[random() % seen.size()];
}

// He goes for a lever or a trap in view: he pulls the one, and the other asks whether to disarm
// it (the waiting window's answer says yes) or he takes it up and puts it down again.
void actOnFurniture(GameObj* object) {
    if (dynamic_cast<Chest*>(object)) {
        ++g_soak.chestClicks;
    } else if (isShrine(object)) {
        ++g_soak.shrineClicks;
    } else if (dynamic_cast<ShopPedestal*>(object)) {
        ++g_soak.shopVisits;
    } else if (dynamic_cast<Statue*>(object)) {
        ++g_soak.prayers;
    } else {
        ++(dynamic_cast<Lever*>(object) ? g_soak.leverPulls : g_soak.trapClicks);
    }
    clickSquare(object->x, object->y);
    settle();
    if (g_player && g_heldItem) {
        clickSquare(g_player->x, g_player->y);
        settle();
        if (g_player && !g_heldItem) ++g_soak.itemsPutDown;
    }
}

void furnitureAction(std::mt19937& random) {
    if (GameObj* object = furnitureInView(random)) actOnFurniture(object);
}

bool carries(int itemType) {
    for (Item* item : g_player->belt) {
        if (item && item->type == itemType) return true;
    }
    for (Item* item : g_inventoryGrid) {
        if (item && item->type == itemType) return true;
    }
    return false;
}

// His kit gives him food and drink; a hero whose skills gave him no wand or toolkit is handed
// one, so that every fresh hero has something to zap and to craft with.
void packWandAndToolkitUnlessHeHasThem() {
    if (!carries(kItemWand)) {
        Item* wand = createItemByName("Wand of Embers");
        if (wand && !addItemToInventory(wand, 0)) delete wand;
    }
    if (!carries(kItemToolkit)) {
        Item* kit = createItemByName("Tinkerer Parts");
        if (kit && !addItemToInventory(kit, 0)) delete kit;
    }
}

// The screen point of belt slot i.
int beltSlotX(int i) { return g_hudX + 134 + 36 * i + 18; }
int beltSlotY() { return hudBarTop() + 56 + 18; }

// He eats or drinks from his belt, or readies his wand and zaps it at a monster in view.
void consumableAction(std::mt19937& random) {
    std::vector<int> slots;
    for (int i = 0; i < kBeltSlots; ++i) {
        if (g_player->belt[i]) slots.push_back(i);
    }
    if (slots.empty()) return;
    const int slot = slots[random() % slots.size()];
    Item* item = g_player->belt[slot];
    if (item->type == kItemFood || item->type == kItemPotion || item->type == kItemMushroom) {
        const int countBefore = item->count;
        rightClickAt(beltSlotX(slot), beltSlotY());
    settle();
        if (g_player && (g_player->belt[slot] != item || item->count < countBefore)) ++g_soak.meals;
        return;
    }
    Monster* target = item->type == kItemWand ? monsterInView(random) : nullptr;
    if (!target) return;
    auto* wand = static_cast<Wand*>(item);
    const int entropyBefore = wand->entropy;
    rightClickAt(beltSlotX(slot), beltSlotY());
    settle();
    if (!g_player || g_targetingItem != wand) return;
    rightClickAt((target->x - g_cameraX) * g_tileWidth - g_scrollPixelX + g_tileWidth / 2,
                 (target->y - g_cameraY) * g_tileHeight - g_scrollPixelY + g_tileHeight / 2);
    settle();
    if (g_player && (wand->entropy != entropyBefore || wand->burntOut)) ++g_soak.zaps;
}

// The bottom bar as a player uses it: the pack's button twice (open, then close), or the
// add-skill button over a quick slot, whose pop-up takes the next click on its last row or beside
// it (with nothing to offer, that click lands on the bar).
void hudAction(std::mt19937& random, bool packButton) {
    const int barTop = hudBarTop();
    ++g_soak.hudClicks;
    if (packButton) {
        const int x = g_hudX + 56 * kHudButtonInventory + 28, y = barTop + 30;
        script::click(x, y);
        script::waitFrames(1);
        script::click(x, y);
        settle();
        return;
    }
    const int slot = static_cast<int>(random() % kQuickSlots);
    const int x = g_hudX + 626 + 36 * slot + 26, y = barTop + 73;
    script::mouseMove(x, y);
    script::waitFrames(3);
    script::click(x, y);
    script::waitFrames(2);
    script::click(g_hudX + 626 + 36 * (slot + static_cast<int>(random() % 3)) + 16, barTop + 11 + 16);
    settle();
}

// The settings window as a player visits it: "m" or the bar's Menu button, a click on the
// effects volume, then Return. The volume is put back: the run is no player's.
void settingsAction(std::mt19937& random) {
    SDL_Surface* background = loadInterfaceImage("ui/gameplay/settings_bg.png");
    int x = 0, y = 0;
    dialogOrigin(background, &x, &y);
    SDL_FreeSurface(background);
    const int effectsBefore = g_effectsVolume;
    if (random() % 2 == 0) {
        script::key(SDLK_m, 'm');
    } else {
        script::click(g_hudX + 56 * kHudButtonMenu + 28, hudBarTop() + 30);
    }
    script::waitFrames(3);
    script::click(x + 244 + static_cast<int>(random() % 288), y + 115);
    script::waitFrames(2);
    script::click(x + 374 + 70, y + 146 + 18);
    settle();
    g_effectsVolume = effectsBefore;
    ++g_soak.settingsVisits;
}

// Counts what his action took up or put down.
void countItemMoves(int goldBefore, int droppedBefore) {
    if (!g_player) return;
    if (g_player->gold > goldBefore) ++g_soak.pickUps;
    g_soak.drops += g_soak.itemsPutDown - droppedBefore;
}

void randomAction(std::mt19937& random, int turnsPerDepth) {
    static const SDLKey kSteps[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_a, SDLK_d, SDLK_w, SDLK_s};
    const int depth = g_currentLevel->depth;
    g_soak.deepest = std::max(g_soak.deepest, depth);
    if (depth < g_soak.deepest) {
        // A fresh hero after a death is warped back to the depth the run had reached.
        ++g_soak.catchUps;
        script::key(SDLK_p, 'p', KMOD_LCTRL);
        return;
    }
    if (depth < 9 && g_soak.turns >= (depth + 1) * turnsPerDepth) {
        // Now and then a bite or a zap on the way.
        if (random() % 20 == 0) {
            consumableAction(random);
        } else {
            headDownstairs();
        }
        return;
    }
    const unsigned roll = random() % 100;
    if (roll < 35) {
        const SDLKey key = kSteps[random() % 8];
        script::keyDown(key);
        script::waitFrames(1);
        script::keyUp(key);
    } else if (roll < 55) {
        Monster* m = monsterInView(random);
        if (m && !throwAt(m)) clickSquare(m->x, m->y);
    } else if (roll < 65) {
        itemAction(random);
    } else if (roll < 70) {
        consumableAction(random);
    } else if (roll < 78) {
        const int radius = 6;
        clickSquare(g_player->x + static_cast<int>(random() % (2 * radius + 1)) - radius,
                    g_player->y + static_cast<int>(random() % (2 * radius + 1)) - radius);
    } else if (roll < 82) {
        furnitureAction(random);
    } else if (roll < 85) {
        hudAction(random, random() % 2 == 0);
    } else if (roll < 93) {
        script::key(SDLK_SPACE, ' ');
    } else if (roll < 95) {
        settingsAction(random);
    } else if (roll < 97) {
        craftAction();
    } else {
        panelAction(random);
    }
}

// Called when the script has run dry for a while. A game-screen frame that has lasted that long
// is held by a window of the game waiting for input, such as the notice of a new character level
// and the skill tome it opens: Return closes the notice, Escape the tome. A plain frame of the
// game screen needs no answer.
void answerWaitingWindow() {
    if (script::framesSeen() - g_soak.gameFrameStart < kFramesBeforeAnswering) return;
    if (++g_soak.answersThisFrame > kMaxAnswersPerFrame) {
        std::fprintf(stderr, "soak: a window of the game still waits after %d answers\n", kMaxAnswersPerFrame);
        std::abort();
    }
    ++g_soak.answers;
    script::key(SDLK_RETURN, '\r');
    script::waitFrames(2);
    script::key(SDLK_ESCAPE);
    // A question (disarm a trap?) closes only on a button: the left one, yes.
    script::waitFrames(2);
    ImageButton yea;
    yea.load("ui/dialog_but_yea");
    const int alertHeight = g_dialogAlertSurface ? g_dialogAlertSurface->h : 0;
    script::click(g_screenCentreX - 100, g_screenCentreY + alertHeight / 2 - yea.height());
    yea.release();
    // The fountain's question closes only on its buttons: the right one, drink.
    if (g_fountainDrinkSurface) {
        script::waitFrames(2);
        script::click(g_screenCentreX - g_fountainDrinkSurface->w / 2 + 300,
                      g_screenCentreY - g_fountainDrinkSurface->h / 2 + 376);
    }
    // The shop dialog closes on its first button (buy); a quest offer on its accept button.
    script::waitFrames(2);
    ImageButton buy;
    buy.load("ui/dialog_but_Buy");
    const int biggerWidth = g_dialogAlertBiggerSurface ? g_dialogAlertBiggerSurface->w : 0;
    const int biggerHeight = g_dialogAlertBiggerSurface ? g_dialogAlertBiggerSurface->h : 0;
    script::click(g_screenCentreX - biggerWidth / 3, g_screenCentreY + biggerHeight / 2 - buy.height());
    buy.release();
    script::waitFrames(2);
    const int offerWidth = g_questOfferSurface ? g_questOfferSurface->w : 0;
    const int offerHeight = g_questOfferSurface ? g_questOfferSurface->h : 0;
    script::click(g_screenCentreX - offerWidth / 2 + 120, g_screenCentreY - offerHeight / 2 + 388);
}

// A hero of the skills and name screens (random skills, medium difficulty) in a new game, its
// welcome dialogs answered.
bool startGameOfTheNewGameScreens() {
    testsupport::scriptRandomSkillsThenDone();
    if (runSkillSelectScreen(1) != 1) return false;
    script::waitFrames(3);
    script::key(SDLK_s, 'S');
    script::keyDown(SDLK_RETURN, '\r');
    if (chooseName() != 1) return false;
    script::key(SDLK_RETURN, '\r');
    script::waitFrames(2);
    script::key(SDLK_RETURN, '\r');
    return startNewGame();
}

// The checks watch the game screen's frames from here on; a new game counts its turns from 0.
void watchTurns() {
    g_soak.lastTurn = g_spawnerTurn;
    g_framePort.endFrame = endFrameAndCheck;
}

// The game over answered, once it has shown its second, by a click, which ends the game, and one
// each on the grave and the high scores; then a fresh hero's game. The checks pause meanwhile:
// the screens between games take no turns of the world.
bool startAgainAfterDeath() {
    ++g_soak.deaths;
    g_framePort.endFrame = g_soak.realEndFrame;
    script::waitMs(1100);
    script::click(g_screenWidth / 2, g_screenHeight / 2);
    for (int screen = 0; screen < 2; ++screen) {
        script::waitFrames(5);
        script::click(g_screenWidth / 2, g_screenHeight / 2);
    }
    g_endSession = false;
    for (int frame = 0; frame < kMaxFramesPerAction && !g_endSession; ++frame) runFrame();
    if (!g_endSession) return false;
    endGameSession();
    if (!startGameOfTheNewGameScreens()) return false;
    packWandAndToolkitUnlessHeHasThem();
    watchTurns();
    return true;
}

// The game saved and read back as a player leaving and coming back finds it: the game ends, the
// per-game state is cleared and the world carries on from the save. False when it cannot be read.
bool saveAndLoadAgain() {
    const std::string bytes = savedGameBytes();
    endGameSession();
    resetGameState();
    const SaveOutcome loaded = loadGameFromBytes(bytes.data(), bytes.size());
    if (!loaded.ok) {
        fault("the saved game does not load: " + loaded.message);
        return false;
    }
    ++g_soak.reloads;
    // The spawner's turn count starts again with the loaded game.
    g_soak.lastTurn = g_spawnerTurn;
    return true;
}

}  // namespace

TEST(Soak, AHeroOfTheNewGameScreensRoamsDepthsZeroToNineAndEveryLevelStaysSound) {
    const int targetTurns = fromEnvironment("MURK_SOAK_TURNS", kDefaultTurns);
    const uint32_t seed = static_cast<uint32_t>(fromEnvironment("MURK_SOAK_SEED", kDefaultSeed));
    // The dead heroes' scores go to a save folder of the run's own.
    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv("HOME", home.path());
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen(1024, 768);
    ASSERT_TRUE(screen.ok());
    testsupport::SilentSoundEffects soundOff;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(loadEveryDatabase());
    ASSERT_TRUE(std::any_of(g_monsterDefs.begin(), g_monsterDefs.end(), [](const auto& def) { return !def->spells.empty(); }));
    gameSrand(seed);
    seedRandomMT(seed);
    script::begin(0);
    // The portrait's idle faces draw from the seeded generator on the clock's time: a time left
    // by another test's frames would shift every draw of the run.
    g_portraitExpression = kPortraitStare;
    g_portraitExpressionTime = -1;
    // Slides take two frames: the run is about the world's turns, not the animation.
    script::setFrameMs(120);

    ASSERT_TRUE(startGameOfTheNewGameScreens());
    layLockpicksAroundHero();
    packWandAndToolkitUnlessHeHasThem();

    g_soak = SoakState();
    g_soak.realEndFrame = g_framePort.endFrame;
    watchTurns();
    script::setExhaustedHandler(answerWaitingWindow, kFramesBeforeAnswering);
    std::mt19937 random(seed);
    const int turnsPerDepth = std::max(1, targetTurns / 10);
    // Both uses of the bottom bar once for sure; more come by chance.
    hudAction(random, true);
    hudAction(random, false);
    // And a look at the character panel, and an item taken up and put down again.
    panelAction(random);
    itemAction(random);
    g_soak.drops += g_soak.itemsPutDown;
    settingsAction(random);
    bool playing = true;
    // The walks down take turns of their own: the run goes on until the deepest level is reached.
    for (int action = 0; playing && (g_soak.turns < targetTurns || g_currentLevel->depth < 9) && action < 40 * targetTurns;
         ++action) {
        if (g_currentLevel != g_soak.laidLevel && g_soak.furnishedDepths.insert(g_currentLevel->depth).second) {
            g_soak.laidLevel = g_currentLevel;
            // He goes for the trap and then each of the others at once, before the run takes him on.
            const LaidFurniture laidThings = layLeverAndTrapsNearHero();
            if (laidThings.trap) actOnFurniture(laidThings.trap);
            for (GameObj* other : laidThings.others) {
                if (g_player->dead) break;
                const auto& present = g_currentLevel->allObjects;
                if (std::find(present.begin(), present.end(), other) != present.end()) actOnFurniture(other);
            }
            if (g_player->dead) {
                playing = startAgainAfterDeath();
                continue;
            }
        }
        const int depthBefore = g_currentLevel->depth;
        const int warpsBefore = g_soak.warps + g_soak.catchUps;
        const int goldBefore = g_player->gold;
        const int droppedBefore = g_soak.itemsPutDown;
        randomAction(random, turnsPerDepth);
        settle();
        countItemMoves(goldBefore, droppedBefore);
        if (g_player->dead) {
            playing = startAgainAfterDeath();
        } else if (g_currentLevel->depth == depthBefore + 1 && g_soak.warps + g_soak.catchUps == warpsBefore) {
            ++g_soak.stairs;
        }
        if (playing && !g_player->dead && !g_heldItem && g_soak.turns >= g_soak.nextReload) {
            playing = saveAndLoadAgain();
            g_soak.nextReload = g_soak.turns + kTurnsBetweenReloads;
        }
    }
    g_framePort.endFrame = g_soak.realEndFrame;
    EXPECT_TRUE(playing) << "no fresh game after death " << g_soak.deaths;
    if (playing) {
        g_soak.depths.insert(g_currentLevel->depth);
        script::key(SDLK_F4, 0, KMOD_LALT);
        runGameSession();
    } else {
        endGameSession();
    }
    script::end();
    freeEveryDatabase();
    clearHiscores();
    const std::string output = testing::internal::GetCapturedStdout();
    if (HasFailure() || g_soak.faults) std::fputs(output.c_str(), stderr);
    std::printf("soak_turns %d\nsoak_depths %zu\nsoak_faults %d\nsoak_deaths %d\nsoak_answers %d\nsoak_casts %d\n"
                "soak_stairs %d\nsoak_warps %d\nsoak_catch_ups %d\nsoak_doors_opened %d\nsoak_pick_ups %d\nsoak_drops %d\n"
                "soak_throws %d\nsoak_panel_views %d\nsoak_reloads %d\nsoak_lever_pulls %d\nsoak_trap_clicks %d\n"
                "soak_chest_clicks %d\nsoak_shrine_clicks %d\nsoak_shop_visits %d\nsoak_prayers %d\nsoak_meals %d\nsoak_zaps %d\n"
                "soak_hud_clicks %d\nsoak_crafts %d\nsoak_peak_rss_mib %ld\n",
                g_soak.turns, g_soak.depths.size(), g_soak.faults, g_soak.deaths, g_soak.answers, g_soak.casts,
                g_soak.stairs, g_soak.warps, g_soak.catchUps, g_soak.doorsOpened, g_soak.pickUps, g_soak.drops,
                g_soak.throws, g_soak.panelViews, g_soak.reloads, g_soak.leverPulls, g_soak.trapClicks,
                g_soak.chestClicks, g_soak.shrineClicks, g_soak.shopVisits, g_soak.prayers, g_soak.meals,
                g_soak.zaps, g_soak.hudClicks, g_soak.crafts, peakResidentMib());
    EXPECT_EQ(g_soak.faults, 0);
    EXPECT_GE(g_soak.turns, targetTurns);
    EXPECT_EQ(g_soak.depths.size(), 10u);
    // Down by the stairs, through the doors.
    EXPECT_GE(g_soak.stairs, 9);
    EXPECT_EQ(g_soak.warps, 0);
    EXPECT_GT(g_soak.doorsOpened, 0);
    EXPECT_GT(g_soak.pickUps, 0);
    EXPECT_GT(g_soak.drops, 0);
    EXPECT_GT(g_soak.panelViews, 0);
    EXPECT_GT(g_soak.reloads, 0);
    EXPECT_GT(g_soak.leverPulls, 0);
    EXPECT_GT(g_soak.trapClicks, 0);
    EXPECT_GT(g_soak.chestClicks, 0);
    EXPECT_GT(g_soak.shrineClicks, 0);
    EXPECT_GT(g_soak.meals, 0);
    EXPECT_GT(g_soak.zaps, 0);
    EXPECT_GT(g_soak.hudClicks, 0);
    EXPECT_GT(g_soak.settingsVisits, 0);
    // Mended: the run loaded no spells, so no monster ever cast one.
    EXPECT_GT(g_soak.casts, 0);
}
