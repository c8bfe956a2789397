/*
 * Holds a level's squares and objects and answers what may stand, step, swim or be placed where. A
 * level takes its branch and shared tile set from its depth, then allocateSquares gives it a map;
 * the queries read each square's terrain, `blocked` flag and object list. Squares own their spells
 * and Bobs, the level owns its objects, and the destructor frees them in an order that leaves no
 * queued pointer behind. The random searches at the end build on the same tests and report failure
 * when they find nothing.
 */
#include "levels/level.h"
#include "levels/map_picture.h"

#include "engine/bob.h"
#include "engine/image.h"
#include "levels/branch_db.h"
#include "levels/room_db.h"
#include "levels/game_obj.h"
#include "platform/random.h"
#include "levels/object_queues.h"
#include "world/tweak_db.h"
#include "world/spell_db.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

std::vector<Level*> g_levels;
Level* g_currentLevel = nullptr;
uint8_t g_monsterZooActive = 0;
int g_heroInShop = 0;

bool isFloorLikeTerrain(int code) {
    switch (code) {
        case kTerrainFloor:
        case kTerrainStairsUp:
        case kTerrainStairsDown:
        case kTerrainFloorVariant:
        case kTerrainDoorway:
        case kTerrainShopFloor:
        case kTerrainZooFloor:
            return true;
        default:
            return false;
    }
}

bool isPlainFloor(int code) { return code == kTerrainFloor; }

bool isSightBlockingTerrain(int code) { return code == kTerrainVoid || code == kTerrainWall; }

// Only the listed target types depend on the square; the others accept any.
bool isValidSpellTarget(SpellDef* spell, int fromX, int fromY, int x, int y) {
    switch (spell->targetType) {
        case kTargetAdjacent:
        case kTargetAdjacentCorpse:
            // Exactly one step along one axis: from (4, 4), (5, 4) sums to 1 and passes, while (5,
            // 5) sums to 2 and the caster's own square to 0.
            return std::abs(x - fromX) + std::abs(y - fromY) == 1;
        case kTargetSquare:
            // inMap has to come first, because isSquareOccupied does no bounds check. The hero's
            // own square does not count as occupied here unless something else blocks it.
            return g_currentLevel && g_currentLevel->inMap(x, y) && g_currentLevel->isSquareOccupied(x, y, false);
        case kTargetEmptyFloor:
            return g_currentLevel && g_currentLevel->inMap(x, y) && !g_currentLevel->isSquareOccupied(x, y, false);
        default:
            return true;
    }
}

namespace {

// Relies on the fluid codes being numbered without a gap from water to ice; a terrain code
// inserted between them becomes a fluid.
bool isFluidTerrain(int code) { return code >= kTerrainWater && code <= kTerrainIce; }

}  // namespace

Square::~Square() {
    for (SquareSpell* spell : spells) delete spell;
    spells.clear();
    // A Bob may be listed here more than once and on other squares too: take every listing of
    // it off this square, and let its destructor leave the others, before deleting it once.
    while (!bobs.empty()) {
        Bob* bob = bobs.front();
        bobs.remove(bob);
        delete bob;
    }
}

void Square::dropFinishedBobs() {
    for (auto it = bobs.begin(); it != bobs.end();) {
        if ((*it)->finished && (*it)->deleteWhenFinished) {
            delete *it;  // leaves every square list it is on, this one included
            // The deletion can remove several nodes, `it` among them, so the scan starts over. It
            // ends because each restart leaves one Bob fewer.
            it = bobs.begin();
        } else {
            ++it;
        }
    }
}

Level::Level(int, int newDepth) : depth(newDepth) {
    if (BranchDef* branch = findBranchForDepth(newDepth)) {
        if (!branch->tilesetImage) {
            branch->tilesetImage = std::make_unique<TilesetImage>();
            loadPalettedImage(branch->tilesetImage.get(), branch->tilesetName);
        }
        // A borrowed pointer: the branch owns the picture, so it must outlive the level's use of
        // it. A depth in no branch leaves tileset and branchId at their defaults.
        tileset = branch->tilesetImage.get();
        branchId = branch->id;
    }
}

BranchDef* Level::getBranch() { return findBranchById(branchId); }

Level::Level() = default;

Level::~Level() {
    roomNodes.clear();
    // Nothing queued may outlive its object or its target level. The queues are cleaned after
    // the deletions, because a destructor may queue a sibling (or a move of it) that is freed
    // here too. What other levels queued stays queued.
    std::vector<GameObj*> objects = allObjects;
    // Runs over a copy, since each object's destructor erases itself from allObjects.
    for (GameObj* object : objects) delete object;
    // From here on these are addresses to compare, not to follow: the objects are gone.
    std::unordered_set<GameObj*> freed(objects.begin(), objects.end());
    g_pendingDestroy.erase(std::remove_if(g_pendingDestroy.begin(), g_pendingDestroy.end(),
                                          [&](GameObj* object) { return freed.count(object) != 0; }),
                           g_pendingDestroy.end());
    // An object made to arrive here (a splat queued onto a square) stands nowhere yet: nothing
    // but its move holds it, so it goes with the level.
    std::unordered_set<GameObj*> arriving;
    for (const PendingMove& move : g_pendingMoves) {
        // The `freed` test must stay ahead of `move.object->level`, which would otherwise read a
        // deleted object.
        if (move.level == this && !freed.count(move.object) && !move.object->level) arriving.insert(move.object);
    }
    g_pendingMoves.remove_if([&](const PendingMove& move) {
        return move.level == this || freed.count(move.object) != 0 || arriving.count(move.object) != 0;
    });
    // Collected in a set, so an object with several queued moves is deleted once, and only after
    // those moves have left the queue.
    for (GameObj* object : arriving) delete object;
    if (squares) {
        for (int i = 0; i < width * height; ++i) squares[i].objects.clear();
    }
    allObjects.clear();
    monsters.clear();
    shopkeepers.clear();
    // Drops pointers only; a spell standing on a square is deleted by that square's destructor
    // when the array goes.
    spells.clear();
    squares.reset();
}

void Level::allocateSquares(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    // Replacing the array destroys the old squares with their spells and Bobs, but not the objects
    // listed on them.
    squares.reset(new Square[static_cast<size_t>(newWidth) * newHeight]);
    // Every node knows its square from the start, so a square opened later (a dug wall, a loaded
    // level) is searched around its own place.
    for (int y = 0; y < newHeight; ++y) {
        for (int x = 0; x < newWidth; ++x) {
            squareAt(x, y)->pathNode.x = x;
            squareAt(x, y)->pathNode.y = y;
        }
    }
    // What `sight` remembers was learned from the previous squares, so it has to be dropped along
    // with them.
    invalidateSight();
}

bool Level::isFluid(int x, int y) { return inMap(x, y) && isFluidTerrain(squareAt(x, y)->terrain); }

bool Level::isNotFluid(int x, int y) { return !isFluid(x, y); }

// Tests the square itself and its eight neighbours. Neighbours off the map are skipped, so a map
// corner needs only four floor squares; a doorway or stairs beside the square makes it fail.
bool Level::isSurroundedByFloor(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (!inMap(x + dx, y + dy)) continue;
            if (squareAt(x + dx, y + dy)->terrain != kTerrainFloor) return false;
        }
    }
    return true;
}

// The caller must check the bounds first. Objects that do not block movement, and the hero when
// countHero is false, leave the square free.
bool Level::isSquareOccupied(int x, int y, bool countHero) {
    Square* s = squareAt(x, y);
    if (s->blocked) return true;
    for (GameObj* object : s->objects) {
        if (object->blocksMovement && (object != hero || countHero)) return true;
    }
    return false;
}

bool Level::isSquareOccupiedExcept(int x, int y, GameObj* ignored) {
    Square* s = squareAt(x, y);
    if (s->blocked) return true;
    for (GameObj* object : s->objects) {
        if (object != ignored && object->blocksMovement) return true;
    }
    return false;
}

// Differs from isSquareOccupied in letting allied objects be stepped onto; `blocked` still stops
// everyone.
bool Level::isSquareBlockedForStep(int x, int y, bool countHero) {
    Square* s = squareAt(x, y);
    if (s->blocked) return true;
    for (GameObj* object : s->objects) {
        if (object->blocksMovement && !object->allied && (object != hero || countHero)) return true;
    }
    return false;
}

bool Level::hasSightBlockingObject(int x, int y) {
    for (GameObj* object : squareAt(x, y)->objects) {
        // The hero is left out so that he does not shut off the view from his own square.
        if (object != hero && object->blocksSight) return true;
    }
    return false;
}

bool Level::canEnterSquare(GameObj* mover, int x, int y, bool ignoreObjects, bool fluidsEnterable, int, int, int) {
    if (!inMap(x, y)) return false;
    Square* s = squareAt(x, y);
    // Decided before `blocked` and the objects are looked at, so with fluidsEnterable neither
    // keeps a mover off a fluid square.
    if (fluidsEnterable && isFluidTerrain(s->terrain)) return true;
    if (s->blocked) return false;
    if (!isFloorLikeTerrain(s->terrain)) return false;
    if (ignoreObjects || s->objects.empty()) return true;
    // The hero is held back by terrain and `blocked` only, not by objects. For other movers,
    // allied objects, the hero and the mover itself do not count as obstacles.
    if (mover && mover == hero) return true;
    for (GameObj* object : s->objects) {
        if (object->blocksMovement && !object->allied && object != mover && object != hero) return false;
    }
    return true;
}

// terrainKind 0 is for walkers and 1 for swimmers, who get only the three fluids named below; any
// other value allows floor and the whole fluid range. Unlike canEnterSquare, a blocking object
// refuses entry even if it is allied or the hero.
bool Level::canMonsterEnter(Monster*, int x, int y, int terrainKind) {
    if (!inMap(x, y)) return false;
    Square* s = squareAt(x, y);
    int t = s->terrain;
    bool fits;
    if (terrainKind == 0) {
        fits = isFloorLikeTerrain(t);
    } else if (terrainKind == 1) {
        fits = t == kTerrainWater || t == kTerrainLava || t == kTerrainGoo;
    } else {
        fits = isFloorLikeTerrain(t) || isFluidTerrain(t);
    }
    if (!fits) return false;
    for (GameObj* object : s->objects) {
        if (object->blocksMovement) return false;
    }
    return true;
}

// Does not check for duplicates or set the object's level; GameObj::placeAt takes care of both.
void Level::addObject(GameObj* object) { allObjects.push_back(object); }

void Level::removeObject(GameObj* object) {
    auto it = std::find(allObjects.begin(), allObjects.end(), object);
    if (it != allObjects.end()) allObjects.erase(it);
}

// The object stays in allObjects and keeps its level, x and y, so it still belongs to the level
// while standing nowhere.
void Level::removeObjectFromSquare(GameObj* object) {
    Square* s = object->square;
    if (!s) return;
    auto it = std::find(s->objects.begin(), s->objects.end(), object);
    if (it == s->objects.end()) return;
    s->objects.erase(it);
    noteObjectsChanged(s);
    object->square = nullptr;
}

void Level::addBobToTile(Bob* bob, int x, int y) {
    if (inMap(x, y)) bob->addToTile(squareAt(x, y)->bobs);
}

void Level::deleteSquareSpell(SquareSpell* spell) {
    // The spell has to leave its square's list before the delete, because the square's destructor
    // deletes whatever is still listed.
    if (spell->square) spell->square->spells.remove(spell);
    spells.remove(spell);
    delete spell;
}

void Level::markScratch(int x, int y) {
    // Marks are stored row by row: with width 40, (3, 2) is index 2 * 40 + 3 = 83. While no marks
    // are allocated the call does nothing.
    if (!targetMarks.empty() && inMap(x, y)) targetMarks[static_cast<size_t>(y) * width + x] = 1;
}

void Level::clearScratchMap() { std::fill(targetMarks.begin(), targetMarks.end(), 0); }

namespace {

// Stricter than being unoccupied: even an object that does not block rules the square out, and so
// does a wall or door next to it.
bool isFreeSquare(Level* level, int x, int y) {
    if (!level->inMap(x, y)) return false;
    Square* s = level->squareAt(x, y);
    return s->terrain == kTerrainFloor && s->objects.empty() && level->isSurroundedByFloor(x, y);
}

bool pickInRect(Level* level, int* outX, int* outY, int x0, int y0, int x1, int y1,
                bool (*accepts)(Level*, int, int)) {
    if (!level) return false;
    // Gives up after 51 random tries, so false does not prove that the rectangle has no fitting
    // square. x1 and y1 are exclusive: 5 to 8 tries columns 5, 6 and 7.
    for (int attempt = 0; attempt < 51; ++attempt) {
        int x = x0 + randomBelow(x1 - x0);
        int y = y0 + randomBelow(y1 - y0);
        if (accepts(level, x, y)) {
            *outX = x;
            *outY = y;
            return true;
        }
    }
    return false;
}

// A swimmer is placed there: no creature or other blocker may already stand on it.
bool isFreeLiquidSquare(Level* level, int x, int y) {
    return level->isFluid(x, y) && !level->isSquareOccupied(x, y, true);
}

}  // namespace

bool findRandomFreeFloor(int* outX, int* outY, Level* level) {
    for (int attempt = 0; attempt < 125000; ++attempt) {
        int x = randomBelow(level->width);
        int y = randomBelow(level->height);
        if (!isFreeSquare(level, x, y)) continue;
        uint8_t roomIndex = level->squareAt(x, y)->roomIndex;
        // An index past the end of roomNodes means the square is in no listed room, so no room
        // rule applies and it is accepted.
        if (roomIndex < level->roomNodes.size()) {
            RoomDef* room = level->roomNodes[roomIndex]->room;
            // Rooms that refuse treasure or blockers are passed over, and the try counts towards
            // the limit.
            if (room && (room->notreasure || room->noblockers)) continue;
        }
        *outX = x;
        *outY = y;
        return true;
    }
    return false;
}

bool findRandomFreeFloorInRect(int* outX, int* outY, int, int, int x0, int y0, int x1, int y1) {
    // The unnamed parameters are ignored. Without a current level the search returns false.
    return findRandomFreeFloorInRect(g_currentLevel, outX, outY, x0, y0, x1, y1);
}

bool findRandomFreeFloorInRect(Level* level, int* outX, int* outY, int x0, int y0, int x1, int y1) {
    return pickInRect(level, outX, outY, x0, y0, x1, y1, isFreeSquare);
}

bool findRandomLiquidInRect(int* outX, int* outY, int, int, int x0, int y0, int x1, int y1) {
    return findRandomLiquidInRect(g_currentLevel, outX, outY, x0, y0, x1, y1);
}

bool findRandomLiquidInRect(Level* level, int* outX, int* outY, int x0, int y0, int x1, int y1) {
    return pickInRect(level, outX, outY, x0, y0, x1, y1, isFreeLiquidSquare);
}

bool findFreeFloorNear(int* outX, int* outY, int x, int y) { return findFreeFloorNear(g_currentLevel, outX, outY, x, y); }

bool findFreeFloorNear(Level* level, int* outX, int* outY, int x, int y) {
    if (!level) return false;
    // Scans column by column from (x - 3, y - 3) and takes the first fit, not the nearest: a free
    // square at the far left wins over (x, y) itself.
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
            if (isFreeSquare(level, x + dx, y + dy)) {
                *outX = x + dx;
                *outY = y + dy;
                return true;
            }
        }
    }
    return false;
}

int Level::rollMonsterLevel() {
    if (!oneChanceIn(static_cast<unsigned>(getTweakInt("monster boost chance")))) return depth;
    // A boosted roll is one level deeper, held within 0 to 9: depth 4 gives 5, while depth 9 stays
    // 9. An ordinary roll returns the depth unclamped.
    return std::min(std::max(depth + 1, 0), 9);
}
