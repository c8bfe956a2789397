// The monster's turn: its corpse timer, wounds and timed states, a tame monster's turn, noticing
// and forgetting the hero, insults, spells, blows and steps, with an A* path when the way is
// blocked.

#include "creatures/monster.h"

#include "creatures/hero_hand.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/world_tick.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "levels/astar_square.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/visual_effects.h"
#include "magic/spell_casting.h"
#include "platform/random.h"
#include "things/item.h"
#include "things/item_factory.h"
#include "world/spell_db.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// corpseTurn tests turnsDead for equality with this, so the corpse is queued for destruction once,
// on its fiftieth turn as a corpse.
constexpr int kCorpseTurns = 50;
constexpr int kInsultChance = 25;
constexpr int kInsultTurns = 5;
// In squares. canCastAtPlayer compares squared distances, firstMonsterInReach the truncated
// distance, so the second reaches a little farther: an offset of (5, 3) is 34 squared and too far
// for a spell at the hero, but truncates to 5 and is within reach for a monster target.
constexpr int kSpellReach = 5;
// Squared distance under which a tame monster picks a new target.
constexpr int kAllyTargetReachSquared = 64;
// A* is tried only for a hero this far away (Manhattan), nearer and farther both excluded.
constexpr int kPathMinDistance = 2;
constexpr int kPathMaxDistance = 9;

// hostileTurn draws the index with randomBelow(10), so the number of lines here and that bound
// have to change together.
const char* const kInsults[10] = {
    "thou art a pimple on the dungeon floor",
    "thou art a mildewed sack of turnips",
    "thou art a hack",
    "thou hath a terrible disease",
    "your mother was a radish",
    "you festering poltroon",
    "i hate you so much",
    "you are a murdering sneak",
    "thy father was a damp and quivering pudding",
    "you are a pus-filled abscess",
};

bool heroIsInvisible() {
    if (!g_player) return false;
    return std::any_of(g_player->buffs.begin(), g_player->buffs.end(), [](const Buff* b) { return b->invisible; });
}

int squaredDistance(const GameObj* a, const GameObj* b) {
    const int dx = a->x - b->x, dy = a->y - b->y;
    return dx * dx + dy * dy;
}

int manhattan(const GameObj* a, const GameObj* b) { return std::abs(a->x - b->x) + std::abs(a->y - b->y); }

// Monsters and the hero carry a dead flag, which decides for them whatever their life says; other
// creatures are judged by their life alone. The pointer must not be null.
bool isDeadCreature(Hittable* creature) {
    if (Monster* monster = dynamic_cast<Monster*>(creature)) return monster->dead != 0;
    if (creature == g_player) return g_player->dead != 0;
    return creature->hp <= 0;
}

// One step of (dx, dy) towards (toX, toY): each axis by its sign.
void stepTowards(const GameObj* from, int toX, int toY, int* dx, int* dy) {
    *dx = toX < from->x ? -1 : (toX > from->x ? 1 : 0);
    *dy = toY < from->y ? -1 : (toY > from->y ? 1 : 0);
}

}  // namespace

// One axis must match and the other differ by exactly 1, so a creature on the very same square is
// not adjacent either. From (3, 4), (3, 5) counts and (4, 5) does not.
bool Monster::isAdjacent4(GameObj* other) {
    if (!other) return false;
    return (other->x == x && std::abs(other->y - y) == 1) || (other->y == y && std::abs(other->x - x) == 1);
}

// Changes the Bob alone and leaves restSprite as it is. A definition without a sprite for that
// direction keeps the picture it shows now.
void Monster::face(int lrud) {
    if (idleSprites[lrud]) bob.setSprite(idleSprites[lrud]);
}

void Monster::popUpAlert() {
    if (square && square->shown && g_iconAlert) spawnEyeCandyOn(&bob, g_iconAlert, 1, 0);
}

void Monster::moveTo(int newX, int newY) {
    // While an animation holds the square the target is stored and animate carries it out later.
    // There is room for one queued move: a second call before then replaces the first target.
    if (square && !square->bobs.empty()) {
        moveQueued = 1;
        moveX = newX;
        moveY = newY;
        return;
    }
    placeAt(newX, newY, g_currentLevel, 0);
}

// The order matters: timed spells, buffs and wounds run first because they may kill the monster,
// then the tame state, then the states that cost it the turn. Whatever is left over reaches
// actAwake.
void Monster::onTurn() {
    if (dead) hp = 0;
    Hittable::onTurn();
    if (speechTurns > 0) --speechTurns;
    // Asked once and handed down, so that all decisions of this turn rest on the same answer.
    const bool heroInvisible = heroIsInvisible();
    tickTimedSpells();
    updateBuffs();
    // Tested after the spells and buffs, so a monster they have just killed counts this turn as
    // its first as a corpse. One that dies of its wounds below starts counting on its next turn.
    if (dead) {
        corpseTurn();
        return;
    }
    // A tameTurns of 0 means no time limit, since the countdown is then skipped. When the count
    // runs out the monster is already wild for the rest of this turn, because tame is tested again
    // below.
    if (tameTurns > 0 && --tameTurns == 0) {
        tame = 0;
        allied = 0;
    }
    // Blindness wears off a turn at a time.
    if (blindTurns > 0) --blindTurns;
    sufferWounds();
    // A monster that burned or bled to death does nothing more.
    if (dead) return;
    if (tame) {
        allyTurn();
        return;
    }
    // The timers for roots, confusion and sleep each end by clearing the whole mask, so any other
    // state held in statusBits ends with them.
    if (rootTurns > 0 && --rootTurns == 0) statusBits = 0;
    if (statusCounter != 0) statusCounter = std::max(0, statusCounter - 1);
    // Paralysis returns before the confusion and sleep timers, so those stand still while it
    // lasts; the root timer above keeps running.
    if (paralysedTurns != 0) {
        paralysedTurns = std::max(0, paralysedTurns - 1);
        return;
    }
    if (confusedTurns > 0 && --confusedTurns == 0) statusBits = 0;
    if (sleepTurns > 0 && --sleepTurns == 0) statusBits = 0;
    // The bit decides, not the counter: a monster asleep with sleepTurns at 0 sleeps on until
    // something else clears the bit.
    if (statusBits & kStatusAsleep) {
        sleepingTurn();
        return;
    }
    // actAwake and the methods it calls use g_player without testing it, so this check has to stay
    // in front of them.
    if (!g_player || !level) return;
    actAwake(heroInvisible);
}

void Monster::corpseTurn() {
    if (++turnsDead == kCorpseTurns) queueDestroy(this);
    if (!mushroomPending) return;
    // The mushroom grows from the corpse, which goes.
    if (--mushroomTurns <= 0) {
        // Cleared at once because the corpse is only queued for destruction and must not grow a
        // second mushroom. Without a level no mushroom is made, but the corpse still goes.
        mushroomPending = 0;
        Item* mushroom = level ? createItem(pickRandomMushroomDef()) : nullptr;
        if (mushroom) queueMove(mushroom, x, y, level);
        queueDestroy(this);
    }
}

void Monster::sufferWounds() {
    // A twentieth of full life, truncated, but at least 1: 70 life loses 3 a turn, 15 life would
    // lose 0 and so loses 1. Burning and bleeding each take this much, and takeDamage's own test
    // of dead keeps the second from killing it again.
    const int wound = std::max(1, static_cast<int>(secondaryTotal[kStatLife] * 0.05));
    if (burning) {
        takeDamage(wound, "by fire", 4, 0);
        if (--burningTurns <= 0) burning = burningTurns = 0;
    }
    if (bleeding) {
        takeDamage(wound, "by blood loss", 3, 0);
        if (--bleedingTurns <= 0) bleeding = bleedingTurns = 0;
    }
}

void Monster::sleepingTurn() {
    if (!level || !level->inMap(x, y)) return;
    if (square && square->shown) addAmbientMessage("You hear a distant snoring.");
    // In an active monster zoo sleepers wake on their own turn, but onTurn returns after this
    // method, so they first act on the next one.
    if (g_monsterZooActive) {
        statusBits = 0;
        popUpAlert();
    }
}

// Picks flight, hostility or idling, which leave the wanted step in dx and dy. Awareness is
// updated before the step, so it is judged from the square the monster stands on now.
void Monster::actAwake(bool heroInvisible) {
    Player* hero = g_player;
    if (hordeMember) aware = 1;
    int dx = 0, dy = 0;
    // Fear is enough by itself. Confusion makes it run on about half its turns, and a blinded
    // monster runs from a hero farther away than blindRadius.
    const bool flees = (statusBits & kStatusAfraid) || ((statusBits & kStatusConfused) && oneChanceIn(2)) ||
                       (blindTurns > 0 && gridDistance(x, y, hero->x, hero->y) > blindRadius);
    if (flees) {
        fleeStep(&dx, &dy);
    } else if (statusBits != kStatusPeaceful && aware && !heroInvisible) {
        // A spell or blow uses up the turn: no step follows, and awareTurns does not grow.
        if (hostileTurn(&dx, &dy)) return;
    } else {
        unawareStep(heroInvisible, &dx, &dy);
    }
    updateAwareness(heroInvisible);
    moveBy(dx, dy);
}

// Steps away on both axes at once, so unlike approachStep it may go diagonally. The vertical
// facing is set last and wins: with the hero at (3, 3) and the monster at (5, 4) the step is (1,
// 1) and it faces down.
void Monster::fleeStep(int* dx, int* dy) {
    if (statusBits & kStatusRooted) return;
    Player* hero = g_player;
    if (hero->x < x) {
        *dx = 1;
        face(kLrudRight);
    } else if (hero->x > x) {
        *dx = -1;
        face(kLrudLeft);
    }
    if (hero->y < y) {
        *dy = 1;
        face(kLrudDown);
    } else if (hero->y > y) {
        *dy = -1;
        face(kLrudUp);
    }
    if (!(statusBits & kStatusAfraid)) return;
    // Counts only for real fear, not for a confused or blind flight. On the last turn the state
    // ends, but the step away already chosen is still handed back.
    if (--fearTurns <= 0) {
        statusBits = 0;
        addMessage("The " + def->displayName + " is no longer afraid, and turns to fight!");
    }
}

// Tries things in a fixed order: an insult, which costs nothing, then a spell, a blow at the
// hero's charmed ally, a blow at the hero, and last a step.
bool Monster::hostileTurn(int* dx, int* dy) {
    Player* hero = g_player;
    if (oneChanceIn(kInsultChance) && speechTurns == 0) {
        speechTurns = kInsultTurns;
        speechLine = kInsults[randomBelow(10)];
    }
    // The turn counts as spent even when castRandomSpell found no target and cast nothing, since
    // its result is not looked at.
    if (aware && canCastAtPlayer() && !def->spells.empty() && randomBelow(100) < def->spellPercentage) {
        castRandomSpell();
        return true;
    }
    // The companion comes before the hero, so an ally on a side square draws the blows of a
    // monster that could reach both.
    Monster* companion = hero->charmedAlly;
    if (companion && !companion->dead && companion->hp > 0 && isAdjacent4(companion)) {
        attack(companion);
        return true;
    }
    if (isAdjacent4(hero)) {
        attack(hero);
        return true;
    }
    // Checked after the spell and the blows, so a rooted monster still fights what it can reach
    // and loses only its step.
    if (rootTurns != 0 || (statusBits & kStatusRooted)) return false;
    approachStep(hero->x, hero->y, true, dx, dy);
    return false;
}

void Monster::approachStep(int toX, int toY, bool wallRule, int* dx, int* dy) {
    stepTowards(this, toX, toY, dx, dy);
    if (*dx == 0 && *dy == 0) return;
    if (*dx != 0 && *dy != 0) {
        // With wallRule, a wall directly below and a goal diagonally above, the vertical step is
        // taken without a toss. At (5, 5) with a wall at (5, 6) and the goal at (8, 2), (1, -1)
        // becomes (0, -1). Otherwise either axis is dropped with an even chance.
        const bool wallBelow = level && level->inMap(x, y + 1) && level->squareAt(x, y + 1)->terrain == kTerrainWall;
        if ((wallRule && wallBelow && *dy == -1) || oneChanceIn(2)) {
            *dx = 0;
        } else {
            *dy = 0;
        }
    }
    if (*dx != 0) face(*dx < 0 ? kLrudLeft : kLrudRight);
    if (*dy != 0) face(*dy < 0 ? kLrudUp : kLrudDown);
}

void Monster::unawareStep(bool heroInvisible, int* dx, int* dy) {
    // In percent: a sneakiness of 30 leaves (50 - 30) * 2 = 40, and 50 or more leaves 0, so this
    // test never notices him. Below 0 it is a sure thing.
    const int chance = std::max(0, (50 - g_player->secondaryTotal[kStatSneakiness]) * 2);
    if (!heroInvisible && randomBelow(100) < chance) {
        aware = 1;
        statusBits = 0;
        popUpAlert();
    }
    if (statusBits & kStatusRooted) return;
    // Each row holds dx, dy and the facing that goes with them. The draw below has five outcomes
    // for four rows; the fifth stands still.
    static const int kSteps[4][3] = {{-1, 0, kLrudLeft}, {1, 0, kLrudRight}, {0, -1, kLrudUp}, {0, 1, kLrudDown}};
    const int pick = randomBelow(5);
    if (pick == 4) return;
    *dx = kSteps[pick][0];
    *dy = kSteps[pick][1];
    face(kSteps[pick][2]);
}

void Monster::updateAwareness(bool heroInvisible) {
    if (aware) {
        // Forgetting starts once awareTurns exceeds the definition's span, then has an even chance
        // each turn: with a span of 10, first on the eleventh. Blows given or taken set the count
        // back to 0, so a fight keeps it aware.
        if (++awareTurns > def->span && oneChanceIn(2)) {
            aware = 0;
            awareTurns = 0;
        }
        return;
    }
    // An invisible hero goes unnoticed.
    if (heroInvisible) return;
    // The aggressiveness is a radius in squares, the rim excluded. With 5, a hero at offset (4, 2)
    // gives 20 < 25 and may be noticed, one at (3, 4) gives 25 and is not.
    const int reach = def->aggressiveness * def->aggressiveness;
    const bool inReach = squaredDistance(this, g_player) < reach;
    // The Burglary skill makes the hero harder to notice.
    const unsigned chance = g_player->skillLevel[kSkillBurglary] > 0 ? 25 : 15;
    if (inReach && oneChanceIn(chance)) {
        popUpAlert();
        aware = 1;
        statusBits = 0;
        awareTurns = 0;
    }
}

void Monster::moveBy(int dx, int dy) {
    if (rootTurns != 0) return;
    Level* map = g_currentLevel;
    if (!map || level != map) return;
    // Clamped to the map, so a step over the edge becomes one along it or none at all, and
    // squareAt below gets a valid square.
    const int nx = std::clamp(x + dx, 0, map->width - 1);
    const int ny = std::clamp(y + dy, 0, map->height - 1);
    if (def->terrain == kMonsterSwims) {
        // A swimmer keeps to open water nobody holds.
        if (map->squareAt(nx, ny)->terrain == kTerrainWater && !map->isSquareOccupiedExcept(nx, ny, this)) moveTo(nx, ny);
        return;
    }
    if (map->canMonsterEnter(this, nx, ny, def->terrain) && !map->isSquareOccupiedExcept(nx, ny, this)) {
        moveTo(nx, ny);
        return;
    }
    // Reached when the direct step is blocked. The distance limits keep the path search from
    // running for a hero next to it or far away.
    const int distance = manhattan(this, g_player);
    if (distance >= kPathMinDistance && distance <= kPathMaxDistance) pathStepTowardsHero();
}

void Monster::pathStepTowardsHero() {
    Level* map = g_currentLevel;
    int length = 0;
    // Index 0 of the result is the starting square and index 1 the next step, so a path shorter
    // than 2 gives nothing to do.
    AStarSquare** path = findPath(x, y, g_player->x, g_player->y, &length, 0, 0, 0, this);
    if (!path) return;
    if (length >= 2) {
        const int px = path[1]->x, py = path[1]->y;
        // The path may run through a creature's square; the step waits rather than share it.
        if (map->inMap(px, py) && !map->isSquareOccupiedExcept(px, py, this)) {
            const bool otherBlockerHere = square && std::any_of(square->objects.begin(), square->objects.end(),
                                                                [this](GameObj* o) { return o != this && o->blocksMovement; });
            // The same wait as in moveTo, with one exception: when something else that blocks
            // movement shares its square, the monster leaves at once rather than wait for the
            // animation.
            if (!otherBlockerHere && square && !square->bobs.empty()) {
                moveQueued = 1;
                moveX = px;
                moveY = py;
            } else {
                placeAt(px, py, map, 0);
            }
        }
    }
    // The array belongs to this method, the squares it points at do not.
    delete[] path;
}

bool Monster::canCastAtPlayer() {
    Player* hero = g_player;
    if (!hero || !square) return false;
    // Only from a square the hero sees. Within five squares and a clear line, a monster nearly
    // always stands in his view, so casting only from unseen squares would leave monsters almost
    // never casting, and the few that did would strike him out of the dark.
    return squaredDistance(this, hero) <= kSpellReach * kSpellReach && hasClearLine(x, y, hero->x, hero->y) &&
           square->shown != 0;
}

void Monster::playCastAnimation() {
    if (!def->sfxSpell.empty()) playSound(def->sfxSpell.c_str());
    if (!castSprite) return;
    playAnimationBlocking(&bob, castSprite);
    face(kLrudDown);
    bob.loop = 1;
}

// Takes the first match in list order, not the nearest. The caster is on the list at distance 0,
// so a spell meant for a living monster may pick the caster itself.
Monster* Monster::firstMonsterInReach(bool wantCorpse) {
    if (!level) return nullptr;
    for (Monster* other : level->monsters) {
        const bool fits = wantCorpse ? (other->dead && other->turnsDead >= 2) : (!other->dead && other->hp > 0);
        if (fits && gridDistance(x, y, other->x, other->y) <= kSpellReach) return other;
    }
    return nullptr;
}

// Without spells, a fitting target or a free square nothing is cast, and the result is still true.
// The cast animation plays for spells at the hero or itself, not for those at other monsters or
// for mines.
bool Monster::castRandomSpell() {
    const int count = static_cast<int>(def->spells.size());
    if (count == 0) return true;
    SpellDef* spell = def->spells[randomBelow(count)];
    if (!spell) return true;
    Player* hero = g_player;
    switch (spell->aiHint) {
    case kAiHintNone:
        if (!hero) break;
        playCastAnimation();
        castSpell(spell, x, y, hero->x, hero->y, this, 0);
        break;
    case kAiHintSelf:
        playCastAnimation();
        castSpell(spell, x, y, x, y, this, 0);
        break;
    case kAiHintAlly:
    case kAiHintCorpse:
        if (Monster* target = firstMonsterInReach(spell->aiHint == kAiHintCorpse)) {
            castSpell(spell, x, y, target->x, target->y, this, 0);
        }
        break;
    case kAiHintMine: {
        int mineX = 0, mineY = 0;
        if (findFreeFloorNear(&mineX, &mineY, x, y)) castSpell(spell, x, y, mineX, mineY, this, 0);
        break;
    }
    default:
        break;
    }
    return true;
}

// Unlike moveBy it does not clamp, so the map test below is needed, and it places the monster at
// once instead of queueing the move. Chasing a target asks canEnterSquare, following the hero asks
// for the monster's own terrain.
void Monster::allyStep(int toX, int toY, bool towardsTarget) {
    int dx = 0, dy = 0;
    approachStep(toX, toY, false, &dx, &dy);
    Level* map = g_currentLevel;
    if ((dx == 0 && dy == 0) || !map || level != map) return;
    const int nx = x + dx, ny = y + dy;
    if (!map->inMap(nx, ny)) return;
    if (def->terrain == kMonsterSwims) {
        if (map->squareAt(nx, ny)->terrain == kTerrainWater && !map->isSquareOccupied(nx, ny, true)) placeAt(nx, ny, map, 0);
        return;
    }
    const bool enterable = towardsTarget ? map->canEnterSquare(this, nx, ny, false, false)
                                         : map->canMonsterEnter(this, nx, ny, def->terrain);
    if (enterable && !map->isSquareOccupied(nx, ny, true)) placeAt(nx, ny, map, 0);
}

void Monster::allyTurn() {
    if (statusBits & kStatusAsleep) return;
    if (tameTarget) {
        // Must come before the blow or step, which would otherwise go on against a corpse.
        // Dropping the target takes the whole turn; a new one is sought on the next.
        if (isDeadCreature(tameTarget)) {
            tameTarget = nullptr;
            return;
        }
        Monster* target = dynamic_cast<Monster*>(tameTarget);
        if (isAdjacent4(tameTarget) && (!target || target->isAllyTargetable())) {
            attack(tameTarget);
            return;
        }
        allyStep(tameTarget->x, tameTarget->y, true);
        return;
    }
    if (g_player) allyStep(g_player->x, g_player->y, false);
    if (!level) return;
    Monster* nearest = nullptr;
    // The comparison is strict, so a monster exactly eight squares away (64) is not chosen and one
    // at offset (7, 3), 58, is. The line of sight is tested only for one nearer than the best so
    // far.
    int nearestDistance = kAllyTargetReachSquared;
    for (Monster* other : level->monsters) {
        if (other == this || other->tame || other->dead || other->hp <= 0 || !other->isAllyTargetable()) continue;
        const int distance = squaredDistance(this, other);
        if (distance < nearestDistance && hasClearLine(x, y, other->x, other->y)) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    if (nearest) tameTarget = nearest;
}

void Monster::stealFromBelt() {
    Player* hero = g_player;
    // A thief carries one thing; a second theft would lose the first.
    if (!hero || stolenItem) return;
    // The first filled slot from the front of the belt is the one robbed. The item then passes
    // from the belt to stolenItem, and the thief's death puts it back on the floor.
    Item** slot = std::find_if(std::begin(hero->belt), std::end(hero->belt), [](Item* item) { return item != nullptr; });
    if (slot == std::end(hero->belt)) return;
    Item* item = *slot;
    *slot = nullptr;
    stolenItem = item;
    // The hero must not go on aiming with an item that has left his belt.
    if (g_targetingItem == item) g_targetingItem = nullptr;
    if (g_iconTheft) {
        const int heroWidth = hero->bob.sprite ? hero->bob.sprite->width : 0;
        // Centres the icon over the hero: at x 100 with a width of 32 and an icon 16 wide, it
        // starts at 100 + 16 - 8 = 108.
        spawnEyeCandyAt(hero->bob.x + heroWidth / 2 - g_iconTheft->width / 2, hero->bob.y, g_iconTheft, 1, 0);
    }
    addMessage("A creature has stolen a " + item->getName() + " from your belt!");
    statusBits |= kStatusAfraid;
    fearTurns = 10;
}

void Monster::playAttackTowardsPlayer() {
    Player* hero = g_player;
    if (!hero) return;
    int facing = -1;
    // Needs a shared row or column; from any other square facing stays -1 and nothing plays.
    if (hero->x == x) facing = hero->y < y ? kRludUp : kRludDown;
    else if (hero->y == y) facing = hero->x <= x ? kRludLeft : kRludRight;
    if (facing < 0 || !beamSprites[facing]) return;
    playSound("monster_attack");
    playAnimationBlocking(&bob, beamSprites[facing]);
    // Beam sprites are ordered right, left, up, down and idle sprites left, right, up, down, so
    // the index has to be translated before face can use it.
    static const int kIdleOf[4] = {kLrudRight, kLrudLeft, kLrudUp, kLrudDown};
    face(kIdleOf[facing]);
    bob.loop = 1;
    playExplosionEffect(x, y, hero->x, hero->y);
}
