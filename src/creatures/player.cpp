/*
 * Implements the hero: his creation and end, drawing, skills and levels, sight, and his movement
 * over the map. Movement comes in two forms. advanceStep slides him a bit per call and finishes
 * with finishStep, while walkTo follows a whole path in its own loop and draws frames through
 * animateWalk and checkInterrupt. Both end up in placeAt, which moves him between squares, reveals
 * rooms and sets off what lies underfoot, and then in checkHeroTile. The member interrupted is how
 * input or events during a walk tell walkTo to stop, and stopWalkEarly clears it again.
 */
#include "creatures/player.h"

#include <cstdio>

#include "creatures/ability_quick_slots.h"
#include "creatures/game_events.h"
#include "creatures/monster.h"
#include "creatures/hero_hand.h"
#include "creatures/spawner.h"
#include "magic/spell_on_square.h"
#include "creatures/world_tick.h"
#include "engine/frame_port.h"
#include "engine/animation_queue.h"
#include "engine/bob.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "levels/visual_effects.h"
#include "platform/log.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/statistics_log.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "world/serializable.h"
#include "engine/ui_resources.h"
#include "levels/astar_square.h"
#include "levels/level.h"
#include "things/floating_popups.h"
#include "things/inventory.h"
#include "things/item.h"
#include "things/trap.h"
#include "things/toolkit.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

// The hero in play, or null when there is none. ~Player clears it if it still points to the hero
// being destroyed.
Player* g_player = nullptr;

bool heroStandsOn(const Level* level, int x, int y) {
    // Seen as a GameObj on purpose: there level is the map he is on, while Player has a level of
    // its own, his experience level, which hides it.
    const GameObj* hero = g_player;
    return hero && hero->level == level && hero->x == x && hero->y == y;
}

// Entry i is loaded into sprites[i], and the HeroAnimation values are used as subscripts, so the
// rows have to stay in the order of that enum. In the attack keys B, L, R and F go with the files
// ending in u, l, r and d.
const HeroSpriteFile kHeroSpriteFiles[kHeroAnimationCount] = {
    {"player_sleep", "sprites/hero/hero_slp_r.spr"},
    {"player_longidle", "sprites/hero/hero_long_idle.spr"},
    {"playerWalkLeft", "sprites/hero/hero_run_l.spr"},
    {"playerWalkRight", "sprites/hero/hero_run_r.spr"},
    {"playerWalkUp", "sprites/hero/hero_run_u.spr"},
    {"playerWalkDown", "sprites/hero/hero_run_d.spr"},
    {"playerHitLeft", "sprites/hero/hero_hit_l.spr"},
    {"playerHitRight", "sprites/hero/hero_hit_r.spr"},
    {"playerHitUp", "sprites/hero/hero_hit_u.spr"},
    {"playerHitDown", "sprites/hero/hero_hit_d.spr"},
    {"playerIdleLeft", "sprites/hero/hero_idle_l.spr"},
    {"playerIdleRight", "sprites/hero/hero_idle_r.spr"},
    {"playerIdleUp", "sprites/hero/hero_idle_u.spr"},
    {"playerIdleDown", "sprites/hero/hero_idle_d.spr"},
    {"playerAttackB_Sword", "sprites/hero/hero_atk_swd_u.spr"},
    {"playerAttackL_Sword", "sprites/hero/hero_atk_swd_l.spr"},
    {"playerAttackR_Sword", "sprites/hero/hero_atk_swd_r.spr"},
    {"playerAttackF_Sword", "sprites/hero/hero_atk_swd_d.spr"},
    {"playerAttackB_Axe", "sprites/hero/hero_atk_axe_u.spr"},
    {"playerAttackL_Axe", "sprites/hero/hero_atk_axe_l.spr"},
    {"playerAttackR_Axe", "sprites/hero/hero_atk_axe_r.spr"},
    {"playerAttackF_Axe", "sprites/hero/hero_atk_axe_d.spr"},
    {"playerAttackB_Mace", "sprites/hero/hero_atk_mace_u.spr"},
    {"playerAttackL_Mace", "sprites/hero/hero_atk_mace_l.spr"},
    {"playerAttackR_Mace", "sprites/hero/hero_atk_mace_r.spr"},
    {"playerAttackF_Mace", "sprites/hero/hero_atk_mace_d.spr"},
    {"playerAttackB_staff", "sprites/hero/hero_atk_stk_u.spr"},
    {"playerAttackL_staff", "sprites/hero/hero_atk_stk_l.spr"},
    {"playerAttackR_staff", "sprites/hero/hero_atk_stk_r.spr"},
    {"playerAttackF_staff", "sprites/hero/hero_atk_stk_d.spr"},
    {"playerAttackB_bow", "sprites/hero/hero_atk_bow_u.spr"},
    {"playerAttackL_bow", "sprites/hero/hero_atk_bow_l.spr"},
    {"playerAttackR_bow", "sprites/hero/hero_atk_bow_r.spr"},
    {"playerAttackF_bow", "sprites/hero/hero_atk_bow_d.spr"},
    {"playerAttackB_thrown", "sprites/hero/hero_atk_thr_u.spr"},
    {"playerAttackL_thrown", "sprites/hero/hero_atk_thr_l.spr"},
    {"playerAttackR_thrown", "sprites/hero/hero_atk_thr_r.spr"},
    {"playerAttackF_thrown", "sprites/hero/hero_atk_thr_d.spr"},
    {"playerAttackB_Foot", "sprites/hero/hero_atk_unarm_u.spr"},
    {"playerAttackL_Foot", "sprites/hero/hero_atk_unarm_l.spr"},
    {"playerAttackR_Foot", "sprites/hero/hero_atk_unarm_r.spr"},
    {"playerAttackF_Foot", "sprites/hero/hero_atk_unarm_d.spr"},
    {"playerDieR", "sprites/hero/hero_die.spr"},
    {"playerDieByPoisonR", "sprites/hero/hero_poison_r.spr"},
    {"playerDieByPoisonL", "sprites/hero/hero_poison_l.spr"},
    {"playerCastSpellU", "sprites/hero/hero_cast_u.spr"},
    {"playerCastSpellR", "sprites/hero/hero_cast_r.spr"},
    {"playerCastSpellD", "sprites/hero/hero_cast_d.spr"},
    {"playerCastSpellL", "sprites/hero/hero_cast_l.spr"},
    {"playerWandWaveR", "sprites/hero/hero_atk_wnd_r.spr"},
    {"playerWandWaveL", "sprites/hero/hero_atk_wnd_l.spr"},
    {"playerPotion", "sprites/hero/hero_drink_r.spr"},
    {"playerEat", "sprites/hero/hero_eat_r.spr"},
    {"playerLevelUp", "sprites/hero/hero_levelup_r.spr"},
    {"playerVictory", "sprites/hero/hero_victory.spr"},
};

namespace {

// The idle animation of each facing code.
const HeroAnimation kIdleByFacing[4] = {kHeroIdleDown, kHeroIdleLeft, kHeroIdleUp, kHeroIdleRight};
// Both tables run down, left, up, right, in the order of the facing codes 0 to 3.
const HeroAnimation kHitByFacing[4] = {kHeroHitDown, kHeroHitLeft, kHeroHitUp, kHeroHitRight};

// A facing code to index those tables by; anything else faces down.
int facingIndex(int facing) { return facing >= 0 && facing < 4 ? facing : kFacingDown; }

// The buffs' secondary stat that widens or narrows the hero's sight.
constexpr int kSightStat = 18;

// Walking on water lifts the hero by this many pixels.
constexpr int kWaterWalkLift = 16;

// The walking animation toward the neighbouring square (dx, dy).
HeroAnimation walkAnimation(int dx, int dy) {
    // Horizontal movement wins over vertical, and (0, 0) counts as up; callers pass a step along
    // one axis. facingToward decides the same way, so sprite and facing agree.
    if (dx > 0) return kHeroWalkRight;
    if (dx < 0) return kHeroWalkLeft;
    return dy > 0 ? kHeroWalkDown : kHeroWalkUp;
}

// The facing code of a step toward (dx, dy).
int facingToward(int dx, int dy) {
    if (dx > 0) return kFacingRight;
    if (dx < 0) return kFacingLeft;
    return dy > 0 ? kFacingDown : kFacingUp;
}

// How far a slide between squares goes this frame: 64 pixels in 240 ms at animation speed 1, at
// least a pixel (a frame that took no time still moves him) and at most a tile.
float slideThisFrame() {
    // A frame of 15 ms at speed 1 gives 15 * 4 / 15 = 4 pixels; one of 3 ms gives 0.8, which is
    // raised to 1.
    const float slide = g_frameDeltaMs * 4.0f / 15.0f * g_animationSpeed;
    return std::min(std::max(slide, 1.0f), static_cast<float>(g_tileWidth));
}

}  // namespace

// Runs 0 to 3 over the steps of walkTo and is not reset between walks, so the two footstep sounds
// keep alternating from one walk to the next.
int g_footstepCounter = 0;

// Empties the event queue and drops what was in it, so input made during an animation does not act
// afterwards.
void flushEvents() {
    SDL_Event event;
    while (pollEventLogged(&event)) {
    }
}

// Puts him squarely on his tile in a standing pose, since a slide cut short by a dialog would
// otherwise leave him drawn between two squares. A dead hero keeps his sprite but still loses the
// offsets.
void stopHeroForDialog() {
    if (!g_player) return;
    g_player->setIdleSprite();
    g_player->pixelOffsetX = 0.0f;
    g_player->pixelOffsetY = 0.0f;
}

// Also resets the shared state that belongs to the hero, the held item and the backpack grid. The
// pointers are only dropped here; deleting the carried items is the job of ~Player.
Player::Player() {
    g_heldItem = nullptr;
    std::fill(std::begin(g_inventoryGrid), std::end(g_inventoryGrid), nullptr);
    postGameEvent({GameEventKind::kNewHero});
    tall = 1;
    anchorMode = 1;
    hp = 5;
    mp = 5;
    // Totals are built from bonuses, so life and mana start with the same 5 as hp and mp.
    secondaryBonus[kStatLife] = 5;
    secondaryBonus[kStatMana] = 5;
    loadHeroSprites();
}

// Takes the item-held buffs out of the list before any item is deleted, so the list never points
// to a buff its item has already destroyed. The backpack is global and goes only if this hero is
// the current one; belt and equipment are members and always go.
Player::~Player() {
    // What he carries goes with him; the backpack is his while he is the hero.
    if (g_player == this) {
        deleteInventoryItems();
        deleteToolkitWindowItems();
    }
    // The buffs his equipment holds belong to the items, which delete them.
    buffs.erase(std::remove_if(buffs.begin(), buffs.end(), [](const Buff* buff) { return buff->fromItem && buff->sourceItem; }),
                buffs.end());
    for (Item*& slot : belt) {
        Item* item = slot;
        // Cleared before the delete, so nothing that runs while the item is destroyed can find it
        // in the belt.
        slot = nullptr;
        delete item;
    }
    deleteEquipment();
    // The map keeps a pointer to its hero; it is cleared only if it is still this one, since
    // another hero may have taken his place there.
    if (GameObj::level && GameObj::level->hero == this) GameObj::level->hero = nullptr;
    clearQuickSlots(this);
    // A hero deleted by what holds him (a refused load) leaves no dangling global behind.
    if (g_player == this) g_player = nullptr;
}

int Player::getTypeId() { return getSerializableRegistry()->findTypeId("Player"); }

int Player::isLiving() { return 1; }

// Answers "Player" only while one of the four idle sprites is showing and an empty string during
// any other animation. The null test keeps a missing sprite from matching an idle entry that
// failed to load.
std::string Player::getName() {
    for (HeroAnimation idle : kIdleByFacing) {
        if (bob.sprite && bob.sprite == sprites[idle]) return "Player";
    }
    return "";
}

// Every change of square goes through here. A non-zero flag places him without the effects of
// walking: buffs that end on moving stay and mines are not set off, but the rooms in view are
// still discovered.
void Player::placeAt(int newX, int newY, Level* newLevel, int flag) {
    // The old map lets go of him before the new one takes him, so no two maps claim the same hero.
    if (GameObj::level && GameObj::level != newLevel && GameObj::level->hero == this) GameObj::level->hero = nullptr;
    newLevel->hero = this;
    GameObj::placeAt(newX, newY, newLevel, flag);
    // Runs after the base class has moved him, because it reads the new map and coordinates.
    lookAround();
    if (flag != 0) return;
    endBuffsThatEndOnMoving();
    setOffMinesUnder(this, "from a spell mine");
}

// Centres the sprite on its tile and rests its lower edge on the tile's lower edge, so taller
// sprites reach upward. With 64-pixel tiles, a 64 by 96 sprite and no offsets or scrolling, three
// columns and three rows from the camera's corner, it is drawn at x = 192 and y = 4 * 64 - 96 =
// 160.
void Player::draw() {
    Sprite* sprite = bob.sprite;
    if (!sprite) return;
    const int tile = g_tileWidth;
    int screenX =
        x * tile - sprite->width / 2 - g_cameraX * tile + static_cast<int>(pixelOffsetX) + tile / 2 - g_scrollPixelX;
    int screenY = (y - g_cameraY + 1) * g_tileHeight - sprite->height + static_cast<int>(pixelOffsetY) - g_scrollPixelY;
    bob.x = screenX;
    bob.y = screenY;
    if (waterWalkTurns > 0) {
        // Lifted above the water, with the ripples drawn under him.
        screenY -= kWaterWalkLift;
        bob.y = screenY;
        Bob& ripples = g_overlayBobs[kBobWaterWalking];
        ripples.x = screenX + sprite->width / 2 - tile;
        // screenY is already lifted by 16 here, so the ripples start 16 + 56 = 72 pixels above the
        // tile's lower edge.
        ripples.y = screenY + sprite->height - 56;
        ripples.draw();
    }

    for (Buff* buff : buffs) {
        // One invisible buff is enough: only the outline is drawn, and the halos of his other
        // buffs are left out with the body.
        if (!buff->invisible) continue;
        bob.drawOutline();
        return;
    }

    bob.draw();
    if (hp <= 0) return;
    drawBuffHalos();
}

// Builds the new hero from skillLevel, which the caller fills in beforehand: a skill counts as
// chosen when its level is not 0. The rest follows from it, namely the remembered skills, the base
// values, the primaries by archetype, the kit and the totals.
void Player::chooseSkill() {
    for (int& skill : chosenSkills) skill = -1;
    for (int i = 0; i < kSkillCount; ++i) {
        skillBase[i] = 0;
        skillBonus[i] = 0;
    }
    int chosenCount = 0;
    int archetypeCount[3] = {};
    for (int skill = 0; skill < kSkillCount; ++skill) {
        if (skillLevel[skill] == 0) continue;
        // No more than seven are remembered, whatever list the caller wrote.
        if (chosenCount < kChosenSkillCount) chosenSkills[chosenCount++] = skill;
        logEvent(std::string("Player Chose Skill ") + skillName(skill));
        // Counted even for skills past the limit of the remembered list, so they still weigh in
        // the primaries and the kit.
        ++archetypeCount[skillArchetype(skill)];
        skillBase[skill] = skillLevel[skill];
    }
    primaryStatsForArchetypes(archetypeCount[kFighter], archetypeCount[kWizard], archetypeCount[kRogue], primaryBase);
    if (!g_tutorialMode) handOutStartingKit(archetypeCount[kFighter], archetypeCount[kWizard], archetypeCount[kRogue]);
    // Has to follow the primaries and the kit, and come before life and mana are filled from the
    // totals.
    recomputeStats();
    hp = secondaryTotal[kStatLife];
    mp = secondaryTotal[kStatMana];
    // A lesson fills the quick bar with its own abilities.
    if (!g_tutorialMode) addNewAbilitiesToQuickbar();
}

// Blocks until the animation has played, then raises the level and grants one skill point. It
// leaves experience alone; levelUpIfDue resets that.
void Player::levelUp() {
    logDebug("character has leveled");
    playSound("levelup");
    playAnimationBlocking(&bob, sprites[kHeroLevelUp]);
    setIdleSprite();
    ++level;
    ++unspentSkillPoints;
    // The notice shows now, before the turn goes on: the point may be spent in its tome at once,
    // and life and mana then fill to the new maxima.
    postGameEvent({GameEventKind::kLevelUp});
    deliverGameEvents();
    hp = secondaryTotal[kStatLife];
    mp = secondaryTotal[kStatMana];
}

// The limit has to be exceeded, not just reached: with a limit of 100, experience of 100 stays and
// 101 levels up. What is left over is dropped, so one gain raises him by one level at most.
bool Player::levelUpIfDue() {
    if (experience <= experienceToLeaveLevel(level)) return false;
    levelUp();
    experience = 0;
    return true;
}

// Four counters move at different rates: 25 points add 25 to experience, which a new level resets,
// 25 to the lifetime sum, which it does not, and 100 to the score.
void Player::gainExperience(int n) {
    showExperiencePopup(this, n);
    experience += n;
    lifetimeExperience += n;
    score += 4 * n;
    logDebug("total xp: " + std::to_string(lifetimeExperience));
    levelUpIfDue();
}

std::string Player::getTitle() const { return heroTitle(skillLevel); }

void Player::loadHeroSprites() {
    hpRegenCounter = 0;
    mpRegenCounter = 0;
    interrupted = false;
    // Fills the whole table before the bob gets its first sprite from it.
    for (int i = 0; i < kHeroAnimationCount; ++i) sprites[i] = loadHeroSprite(i);
    bob.setSprite(sprites[kHeroIdleDown]);
}

void Player::lookAround() {
    Level* on = GameObj::level;
    // He may not be on a map yet, or may stand outside its bounds; there is nothing to see then.
    if (!on || !on->inMap(x, y)) return;
    discoverRoomsInView(on, on->computeFov(x, y, sightRadius()));
}

int Player::sightRadius() const {
    // Perception gives 7 squares instead of 5, and each buff adds its own amount, which may be
    // negative: with Perception and a buff of -2 the radius is 5.
    int radius = skillLevel[kSkillPerception] != 0 ? 7 : 5;
    for (const Buff* buff : buffs) radius += buff->secondary[kSightStat];
    return radius;
}

Sprite* Player::loadHeroSprite(int animation) {
    const HeroSpriteFile& file = kHeroSpriteFiles[animation];
    return getOrLoadSprSprite(file.key, file.path, nullptr, false, false, false);
}

void Player::setIdleSprite() {
    // Keeps the death animation on screen; setHitSprite has the same guard.
    if (dead) return;
    bob.setSprite(sprites[kIdleByFacing[facingIndex(facing)]]);
}

void Player::setHitSprite() {
    if (dead) return;
    // Queued, not set at once as the idle sprite is, so it plays in turn with other animations on
    // this bob.
    queueAnimation(&bob, sprites[kHitByFacing[facingIndex(facing)]]);
}

// Asks two questions of the map, whether he may enter at all, where walking on water opens further
// squares, and whether something blocks the step.
bool Player::canStepOnto(int x, int y) {
    Level* map = g_currentLevel;
    if (!map) return false;
    if (!map->canEnterSquare(this, x, y, false, waterWalkTurns > 0)) return false;
    return !map->isSquareBlockedForStep(x, y, false);
}

// Called again for the same step until it returns true, which means that the step is over, not
// that he moved: he may have stayed because of a creature. Only one of dx and dy may be non-zero,
// since their sum gives the direction.
bool Player::advanceStep(int dx, int dy) {
    Sprite* walking = sprites[walkAnimation(dx, dy)];
    if (bob.sprite != walking) {
        bob.animating = 1;
        bob.loop = 1;
        bob.setSprite(walking);  // refused while locked
    }
    float& offset = dx != 0 ? pixelOffsetX : pixelOffsetY;
    const float target = static_cast<float>((dx + dy) * g_tileWidth);
    // Toward the next square, never past it.
    const float slide = slideThisFrame();
    // Clamping yields exactly the target, so the comparison below is reliable for floats. With a
    // target of 64 and a slide of 10, an offset of 60 becomes 64, not 70.
    offset = target > 0 ? std::min(offset + slide, target) : std::max(offset - slide, target);
    if (offset != target) return false;
    offset = 0.0f;
    // Whatever he did during the slide took turns of its own, and a creature may have come in
    // meanwhile: he stays where he is rather than share its square.
    if (unfriendlyCreatureAt(x + dx, y + dy)) {
        // No turn is spent here, because endTurn runs only in finishStep.
        setIdleSprite();
        return true;
    }
    finishStep(dx, dy);
    return true;
}

// Looks only for monsters that block movement and are not allied. Allies are left to finishStep,
// which swaps places with them.
bool Player::unfriendlyCreatureAt(int toX, int toY) const {
    Level* map = g_currentLevel;
    if (!map || !map->inMap(toX, toY)) return false;
    for (GameObj* object : map->squareAt(toX, toY)->objects) {
        if (object->blocksMovement && !object->allied && dynamic_cast<Monster*>(object)) return true;
    }
    return false;
}

void Player::finishStep(int dx, int dy) {
    Level* map = g_currentLevel;
    const int fromX = x, fromY = y;
    const int toX = x + dx, toY = y + dy;
    // Allies standing where he arrives take the square he leaves.
    if (map->inMap(toX, toY)) {
        Square* arrival = map->squareAt(toX, toY);
        // placeAt changes the list being walked, so the search starts over after each ally moved
        // and ends with a pass that moves none.
        for (bool moved = true; moved;) {
            moved = false;
            for (GameObj* object : arrival->objects) {
                if (object == this || !object->blocksMovement || !object->allied) continue;
                object->placeAt(fromX, fromY, map, 0);
                moved = true;
                break;
            }
        }
    }
    placeAt(toX, toY, map, 0);
    checkHeroTile();
    // Comes last, so the turn of the others sees him on his new square with its effects already
    // applied.
    endTurn();
}

// Walks the whole way before returning, drawing its own frames, with one turn per square. A step
// onto an occupied square or a trap he knows of is refused before it starts.
void Player::walkTo(int targetX, int targetY) {
    Level* map = g_currentLevel;
    if (!map || dead || !map->inMap(targetX, targetY)) return;
    // A click on a wall's face means the floor in front of it.
    if (map->squareAt(targetX, targetY)->terrain == kTerrainWall && map->inMap(targetX, targetY + 1)) {
        const uint8_t below = map->squareAt(targetX, targetY + 1)->terrain;
        if (below == kTerrainFloor || below == kTerrainShopFloor) ++targetY;
    }
    // Takes away the marker of an earlier walk before a path is looked for, so a failed search
    // leaves none behind.
    destinationMarker.removeFromTiles();
    g_framePort.flushInput();
    int length = 0;
    AStarSquare** path = findPath(x, y, targetX, targetY, &length, 0, 0, 0, this);
    if (!path) return;
    destinationMarker.setSprite(&g_gotoSprite);
    if (g_currentLevel) g_currentLevel->addBobToTile(&destinationMarker, targetX, targetY);
    bool stoppedEarly = false;
    // Entry 1 is the first square to step onto, since animateWalk ignores anything but a direct
    // neighbour.
    for (int i = 1; i < length && !stoppedEarly; ++i) {
        const int nextX = path[i]->x, nextY = path[i]->y;
        // A sound falls on every second step: foot1 at count 0, foot2 at 2, silence at 1 and 3.
        if (g_footstepCounter == 0) playSound("foot1");
        if (g_footstepCounter == 2) playSound("foot2");
        g_footstepCounter = (g_footstepCounter + 1) % 4;
        if (map->isSquareOccupied(nextX, nextY, false) || holdsKnownTrap(map, nextX, nextY)) {
            interrupted = true;
            stoppedEarly = true;
            break;
        }
        animateWalk(nextX, nextY);
        g_framePort.drawGameScreen();
        g_framePort.endFrame();
        if (!interrupted) endTurn();
        // Events raised by the turn are handled before the test below, so one that interrupts or
        // kills him stops the walk at this square.
        deliverGameEvents();
        stoppedEarly = interrupted || dead;
    }
    // Frees the array only, and on both ways out, as the loop is left by break and not by return.
    delete[] path;
    if (stoppedEarly) {
        stopWalkEarly();
        return;
    }
    setIdleSprite();
    destinationMarker.removeFromTiles();
}

void Player::stopWalkEarly() {
    g_framePort.flushInput();
    destinationMarker.removeFromTiles();
    setIdleSprite();
    // Cleared last, or the next walk would stop after its first step.
    interrupted = false;
}

// Slides him to a neighbouring square and draws frames until he is there; a longer or diagonal
// step does nothing. Throughout the slide he belongs to the square further right or further down,
// so the effects of placeAt come before a slide right or down and after one left or up.
void Player::animateWalk(int toX, int toY) {
    Level* map = g_currentLevel;
    const int dx = toX - x, dy = toY - y;
    if (!map || std::abs(dx) + std::abs(dy) != 1) return;
    Sprite* walking = sprites[walkAnimation(dx, dy)];
    if (bob.sprite != walking) {
        bob.animating = 1;
        bob.loop = 1;
        bob.setSprite(walking);
    }
    facing = facingToward(dx, dy);
    float& offset = dx != 0 ? pixelOffsetX : pixelOffsetY;
    const float tile = static_cast<float>(dx != 0 ? g_tileWidth : g_tileHeight);
    if (dx > 0 || dy > 0) {
        // Onto the square at once, drawn a tile back, then slid forward onto it.
        placeAt(toX, toY, map, 0);
        offset = -tile;
        while (offset < 0) {
            offset = std::min(0.0f, offset + slideThisFrame());
            checkInterrupt();
        }
    } else {
        while (offset > -tile) {
            offset = std::max(-tile, offset - slideThisFrame());
            checkInterrupt();
        }
        offset = 0;
        placeAt(toX, toY, map, 0);
    }
    checkHeroTile();
}

// Draws one frame and then takes all waiting events off the queue. Keys and released mouse buttons
// interrupt, mouse movement does not. The slide under way still runs to its end, so he never stops
// between squares.
void Player::checkInterrupt() {
    g_framePort.drawGameScreen();
    g_framePort.endFrame();
    SDL_Event event;
    while (pollEventLogged(&event)) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP) interrupted = true;
    }
}

void Player::waitTurn() {
    // Added before the turn ends, so the turn already works with the raised count.
    wandererTurnCounter += 10;
    endTurn();
}

// Brings him fully onto his square when he is hit in mid-slide. Only steps right and down need
// this, since animateWalk has placed him already and draws him back by a negative offset. From
// -64, frames of 15 ms take 16 rounds.
void Player::animateHit() {
    float* offset = nullptr;
    if (facing == kFacingRight && pixelOffsetX < 0) offset = &pixelOffsetX;
    if (facing == kFacingDown && pixelOffsetY < 0) offset = &pixelOffsetY;
    while (offset && *offset < 0) {
        // Four pixels per 15 ms of frame time, and at least one a frame: with short frames a
        // whole-number step of 0 would never bring him back.
        float step = g_frameDeltaMs / 15.0f * 4.0f;
        if (step < 1.0f) step = 1.0f;
        *offset += step;
        // Stops at exactly 0, which ends the loop and leaves no overshoot in the drawing.
        if (*offset > 0) *offset = 0;
        g_framePort.drawGameScreen();
        g_framePort.endFrame();
    }
    flushEvents();
}
