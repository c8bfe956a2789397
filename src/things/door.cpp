/*
 * Makes doors from the door flags of the squares and lets the hero open, close, pick or kick them.
 * placeDoors() builds up to three linked pieces per doorway; activate() on one piece chooses the
 * action, which forAllPieces() then applies along the links. The pieces themselves block movement
 * and sight, while the flags on their squares carry the state from which the pieces can be made
 * again. So a change of state must reach both, and a piece must stand on its square before it is
 * opened.
 */
#include "things/door.h"

#include "creatures/monster.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "engine/sprite_cache.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/visual_effects.h"
#include "platform/random.h"
#include "things/furniture.h"
#include "things/inventory.h"
#include "things/item.h"
#include "world/tweak_db.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const SerializableRegistrar<Door> registerDoor("Door");

// Bits of a square's doorFlags, which combine: 3 is an oriented, locked door.
constexpr int kDoorOriented = 1;
constexpr int kDoorLocked = 2;
constexpr int kDoorOpen = 4;
// Kicks a door resists at most; the next one breaks it.
constexpr int kMostKicksResisted = 3;
// Compared strictly: a monster 3 by 4 squares away (25) hears nothing, one 4 by 2 away (20) may
// wake.
constexpr int kWakeDistanceSquared = 25;
constexpr int kKickHurt = 2;
constexpr int kLockpickMisc = 0;

struct DoorPictures {
    std::string ewTop = "dungeon/door_wood3x3_ew_top.spr";
    std::string ewBottom = "dungeon/door_wood3x3_ew_bottom.spr";
    std::string nsLeft = "dungeon/door_wood3x3_ns_left.spr";
    std::string nsRight = "dungeon/door_wood3x3_ns_right.spr";
};

// The pictures of the last branch that starts at this depth; the wooden doors elsewhere.
DoorPictures picturesForDepth(int depth) {
    DoorPictures pictures;
    for (const auto& branch : g_branches) {
        if (branch->minLevel != depth) continue;
        pictures.ewTop = branch->doorEwTop;
        pictures.ewBottom = branch->doorEwBottom;
        pictures.nsLeft = branch->doorNsLeft;
        pictures.nsRight = branch->doorNsRight;
    }
    return pictures;
}

bool isLockpick(const Item* item) { return item && item->type == kItemMisc && item->kind == kLockpickMisc; }

void setDoorFlag(Square* square, int flag, bool on) {
    if (!square) return;
    if (on) square->doorFlags |= flag;
    else square->doorFlags &= ~flag;
}

bool holdsDoor(Level& level, int x, int y) {
    if (!level.inMap(x, y)) return false;
    for (GameObj* object : level.squareAt(x, y)->objects) {
        if (dynamic_cast<Door*>(object)) return true;
    }
    return false;
}

}  // namespace

Door::Door(int doorOrientation, int doorDepth, int doorKind)
    : kind(doorKind), orientation(doorOrientation), depth(doorDepth) {
    tall = 1;
    if (orientation == 0) anchorMode = 1;
    else anchorMode = kind == kFirstEnd ? 4 : kind == kMiddle ? 1 : 5;
    setupSprites();
}

Door::Door(SaveReader& in) { in.fail("the save file holds a door, and doors are never saved"); }

Door::~Door() {
    if (prevPiece && prevPiece->nextPiece == this) prevPiece->nextPiece = nullptr;
    if (nextPiece && nextPiece->prevPiece == this) nextPiece->prevPiece = nullptr;
}

void Door::setupSprites() {
    const DoorPictures pictures = picturesForDepth(depth);
    // Stays null for the middle piece, which therefore gets no sprite here.
    const std::string* path = nullptr;
    if (kind == kFirstEnd) path = orientation == 0 ? &pictures.ewTop : &pictures.nsLeft;
    if (kind == kSecondEnd) path = orientation == 0 ? &pictures.ewBottom : &pictures.nsRight;
    if (path) {
        Sprite* sprite = path->find('.') != std::string::npos
                             ? loadFurnitureSpr(*path)
                             : loadFurnitureSeries(path->c_str(), *path, orientation == 0 ? 3 : 2, 0, 60);
        bob.setSprite(sprite);
    }
    bob.animating = 0;
    bob.loop = 0;
    bob.finished = 0;
    bob.frame = blocksMovement ? 0 : 1;
}

template <typename Action>
void Door::forAllPieces(Action action) {
    // Goes back to the first piece, at most two links, then forward over at most three. A door
    // whose first end is missing starts at its middle.
    Door* first = this;
    for (int i = 0; i < 2 && first->prevPiece; ++i) first = first->prevPiece;
    Door* piece = first;
    for (int i = 0; i < 3 && piece; ++i) {
        // Read before the action, so the walk does not depend on what the action does to this
        // piece.
        Door* next = piece->nextPiece;
        action(piece);
        piece = next;
    }
}

void Door::save(SaveWriter&) {}
int Door::getTypeId() { return getSerializableRegistry()->findTypeId("Door"); }
bool Door::isLockable() { return true; }
int Door::skipsTileClick() { return 1; }
std::string Door::getName() { return "Door"; }
void Door::destroy() { queueDestroy(this); }
bool Door::isSpellTarget() { return false; }
bool Door::isClosed() { return blocksMovement != 0; }

const char* Door::getActionName() {
    if (blocksMovement) {
        if (!locked) return "Open Door";
        return heroHasLockpick(g_player) ? "Pick Lock" : "Kick Locked Door";
    }
    if (kind == kMiddle) return nullptr;
    return heroDistanceTo(level, x, y) <= 1 ? "Close Door" : nullptr;
}

void Door::highlight() {
    // The middle piece has no picture, so it lights both ends as well; the ends do not pass the
    // call on, which keeps it from going round in circles.
    if (blocksMovement && kind == kMiddle && prevPiece && nextPiece) {
        prevPiece->highlight();
        nextPiece->highlight();
    }
    GameObj::highlight();
}

void Door::open() {
    blocksMovement = 0;
    blocksSight = 0;
    tall = 0;
    // The flag outlives the piece: placeDoors() reads it back from the doorway square. A piece
    // without a square skips this.
    setDoorFlag(square, kDoorOpen, true);
    bob.frame = orientation == 0 ? 2 : 1;
    if (orientation == 0 && kind == kSecondEnd) drawLayer = 2;
    if (level && square) level->noteObjectsChanged(square);
}

void Door::close() {
    blocksMovement = 1;
    blocksSight = 1;
    tall = 1;
    bob.frame = 0;
    setDoorFlag(square, kDoorOpen, false);
    if (orientation == 0 && kind == kSecondEnd) drawLayer = 1;
    if (level && square) level->noteObjectsChanged(square);
}

int Door::activate() {
    Player* hero = heroOn(level);
    if (!hero) return 0;
    // Reach is tested before the lock, so from afar a locked door only plays its sound and no
    // lockpick is spent.
    if (heroDistanceTo(level, x, y) > 1) {
        if (locked) playSound("locked");
        return 0;
    }
    if (blocksMovement) {
        if (locked) {
            if (Item** pick = findLockpick(hero)) return pickLock(hero, pick);
            return kick(hero);
        }
        playSound("door_open");
        forAllPieces([](Door* piece) { piece->open(); });
        return 1;
    }
    // Both links mean the middle piece, from which an open door is not closed.
    if (prevPiece && nextPiece) return 0;
    if (doorwayOccupied()) {
        addMessage("The doorway is blocked!");
        return 1;
    }
    playSound("door_close");
    forAllPieces([](Door* piece) { piece->close(); });
    return 1;
}

int Door::pickLock(Player* hero, Item** pickSlot) {
    Item* pick = *pickSlot;
    // The pick is spent before the roll, so success costs one as well. The last of a stack leaves
    // its slot before it is queued for destruction, so the slot does not go on pointing at it.
    if (pick->count >= 2) {
        --pick->count;
    } else {
        *pickSlot = nullptr;
        queueDestroy(pick);
    }
    // Only a hero without Burglary can fail: the values 90 to 99 break the pick, 10 in 100. With
    // the skill no number is drawn.
    if (hero->skillBase[kSkillBurglary] == 0 && randomBelow(100) >= 90) {
        addMessage("The lockpick breaks when you attempt to use it!");
        return 1;
    }
    addMessage("The door unlocks!");
    spawnEyeCandyOn(&hero->bob, getOrLoadPngSprite("ui/lockpicked.png", "ui/lockpicked.png", false), 1, 0);
    // One is added so that depth 0 still pays: a tweak value of 5 gives 5 there and 15 at depth 2.
    hero->gainExperience(getTweakInt("lockpick exp") * (level->depth + 1));
    forAllPieces([](Door* piece) { piece->locked = 0; });
    // The middle piece is this one or a direct neighbour, so its square is reached from either
    // end; a lock flag left there would make placeDoors() build a locked, closed door again.
    setDoorFlag(square, kDoorLocked, false);
    if (prevPiece) setDoorFlag(prevPiece->square, kDoorLocked, false);
    if (nextPiece) setDoorFlag(nextPiece->square, kDoorLocked, false);
    playSound("door_open");
    forAllPieces([](Door* piece) { piece->open(); });
    return 1;
}

void Door::playKick(Player* hero) {
    const int dx = x - hero->x, dy = y - hero->y;
    // A kick from any other offset goes ahead without turning the hero or playing the animation.
    if (std::abs(dx) + std::abs(dy) != 1) return;
    // Within the unarmed set: up, left, right, down.
    int within = 3, facing = kFacingDown;
    if (dx == -1) {
        within = 1;
        facing = kFacingLeft;
    } else if (dx == 1) {
        within = 2;
        facing = kFacingRight;
    } else if (dy == -1) {
        within = 0;
        facing = kFacingUp;
    }
    playSound("unarmed");
    hero->facing = facing;
    if (Sprite* animation = hero->sprites[kHeroAttackUnarmed + within]) playAnimationBlocking(&hero->bob, animation);
    hero->setIdleSprite();
}

int Door::kick(Player* hero) {
    playKick(hero);
    const bool gives = oneChanceIn(2);
    // Half the kicks break the door at once. The count limits the rest: after three resisted kicks
    // on this piece it is 3, and the fourth breaks the door whatever was drawn.
    if (!gives && kickCount < kMostKicksResisted) {
        addMessage("You kick the door but it resists your efforts!");
        ++kickCount;
        if (oneChanceIn(3)) {
            addMessage("That hurt your foot!");
            const char* cause = oneChanceIn(2) ? "in an accident of podiatry" : "by sticking his foot through Death's door";
            hero->takeDamage(kKickHurt, cause, 2, 0);
        }
        playSound("locked");
        wakeMonstersNearby(hero);
        return 1;
    }
    breakApart();
    return 1;
}

void Door::wakeMonstersNearby(Player* hero) {
    if (!level) return;
    // Sneakiness 30 leaves a chance of 70 in 100, and 100 or more leaves none.
    const int chance = std::max(0, 100 - hero->secondaryTotal[kStatSneakiness]);
    const std::vector<Monster*> monsters = level->monsters;
    for (Monster* monster : monsters) {
        const int dx = monster->x - x, dy = monster->y - y;
        if (dx * dx + dy * dy >= kWakeDistanceSquared) continue;
        if (randomBelow(100) >= chance) continue;
        // Sleepers on zoo floor wake too, but without the message.
        const bool onZooFloor = monster->square && monster->square->terrain == kTerrainZooFloor;
        if ((monster->statusBits & kStatusAsleep) && !onZooFloor) {
            addMessage("A nearby monster has woken up as a result of your door kicking!");
        }
        monster->statusBits = 0;
    }
}

void Door::breakApart() {
    addMessage("You shatter the door with your magnificent foot.");
    forAllPieces([](Door* piece) {
        queueDestroy(piece);
        // The doorway is plain floor from now on: no door is made here again.
        if (piece->square) {
            piece->square->terrain = kTerrainFloor;
            piece->square->doorFlags = 0;
        }
    });
    // Closed pieces blocked sight until now, so what can be seen must be worked out anew.
    if (level) level->invalidateSight();
    playSound("breakable");
}

bool Door::doorwayOccupied() {
    if (!level) return false;
    for (Door* piece : {static_cast<Door*>(this), prevPiece, nextPiece}) {
        if (piece && level->inMap(piece->x, piece->y) && level->isSquareOccupied(piece->x, piece->y, true)) return true;
    }
    return false;
}

int Door::passThrough() {
    if (!blocksMovement) return 1;
    Player* hero = heroOn(level);
    if (!hero) return 1;
    // The hero goes to the square in front on his own side: with orientation 1 and the door at
    // (10, 5), a hero at y 8 is sent to (10, 6).
    int toX = x, toY = y;
    if (orientation == 1) {
        toY = hero->y >= y ? y + 1 : y - 1;
    } else {
        toX = hero->x < x ? x - 1 : x + 1;
    }
    hero->walkTo(toX, toY);
    return 1;
}

Item** findLockpick(Player* hero) {
    if (!hero) return nullptr;
    for (Item*& slot : hero->belt) {
        // The address of the slot is returned, not the item, so that pickLock() can empty it.
        if (isLockpick(slot)) return &slot;
    }
    for (Item*& cell : g_inventoryGrid) {
        if (isLockpick(cell)) return &cell;
    }
    return nullptr;
}

bool heroHasLockpick(Player* hero) { return findLockpick(hero) != nullptr; }

void placeDoors(Level& level) {
    for (int x = 0; x < level.width; ++x) {
        // Rows 0 and height - 1 are left out, so the ends of a vertical door, at y - 1 and y + 1,
        // stay on the map.
        for (int y = level.height - 2; y >= 1; --y) {
            const Square* doorway = level.squareAt(x, y);
            if (doorway->terrain != kTerrainDoorway) continue;
            const int flags = doorway->doorFlags;
            const int orientation = flags & kDoorOriented ? 1 : 0;
            const int dx = orientation == 1 ? 1 : 0, dy = orientation == 1 ? 0 : 1;
            // Two doorways two squares apart share the square between them: the door made first
            // keeps its end there, so no square holds two pieces.
            Door* pieces[3] = {};
            for (int kind = 0; kind < 3; ++kind) {
                // kind - 1 runs from -1 to 1: a doorway at (10, 5) with orientation 1 gets pieces
                // at (9, 5), (10, 5) and (11, 5).
                const int px = x + (kind - 1) * dx, py = y + (kind - 1) * dy;
                // The middle piece is never skipped, so pieces[1] can be used unchecked below; a
                // second call on the same level would double it.
                if (kind != Door::kMiddle && holdsDoor(level, px, py)) continue;
                pieces[kind] = new Door(orientation, level.depth, kind);
                if (flags & kDoorLocked) pieces[kind]->locked = 1;
                pieces[kind]->placeAt(px, py, &level, 0);
            }
            if (pieces[0]) pieces[0]->nextPiece = pieces[1];
            pieces[1]->prevPiece = pieces[0];
            pieces[1]->nextPiece = pieces[2];
            if (pieces[2]) pieces[2]->prevPiece = pieces[1];
            // A locked door is always closed, whatever the open flag says.
            if ((flags & kDoorOpen) && !(flags & kDoorLocked)) {
                for (Door* piece : pieces) {
                    if (piece) piece->open();
                }
            }
        }
    }
}
