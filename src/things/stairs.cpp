/*
 * Stands an object on the staircase squares of a level and changes the level when the hero steps
 * on one. The direction is the one word saved besides the base record; the staircase index is read
 * from the square at the moment of the step.
 */
#include "things/stairs.h"

#include "creatures/level_change.h"
#include "creatures/player.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "things/furniture.h"

namespace {

const SerializableRegistrar<Stairs> registerStairs("Stairs");

}  // namespace

Stairs::Stairs(int leadsUp) : up(leadsUp) { setUp(); }

Stairs::Stairs(SaveReader& in) : GameObj(in) {
    up = in.readInt();
    setUp();
}

void Stairs::setUp() {
    anchorMode = 2;
    drawLayer = 0;
    blocksMovement = 0;
    blocksSight = 0;
}

void Stairs::save(SaveWriter& out) { saveWithStateWord(out, up); }
int Stairs::getTypeId() { return getSerializableRegistry()->findTypeId("Stairs"); }
std::string Stairs::getName() { return "Stairs"; }
bool Stairs::isSpellTarget() { return false; }

// The index, branch and depth are copied before the change. A down staircase of index 1 at depth 3
// leads to index 1 at depth 4.
void Stairs::onPlayerStep() {
    Player* hero = heroOn(level);
    if (!hero || !square) return;
    hero->setIdleSprite();
    playSound("stairs");
    const int stairIndex = square->stairIndex;
    const int branch = level->branchId;
    const int depth = level->depth;
    // The level change may leave this level behind: nothing of this object is read after it.
    if (up == 0) {
        descendToLevel(stairIndex, branch, depth + 1);
    } else {
        ascendToLevel(stairIndex, branch, depth - 1);
    }
    // The hero is looked up afresh, as the change has run since.
    if (g_player) g_player->setIdleSprite();
}

// The top and bottom rows are skipped. Depth 9 still gets down staircases and depth 10 gets none;
// depth 0 gets no way up.
void placeStairObjects(Level& level) {
    for (int x = 0; x < level.width; ++x) {
        for (int y = level.height - 2; y >= 1; --y) {
            const uint8_t terrain = level.squareAt(x, y)->terrain;
            if (terrain == kTerrainStairsDown && level.depth < 10) {
                (new Stairs(0))->placeAt(x, y, &level, 0);
            } else if (terrain == kTerrainStairsUp && level.depth > 0) {
                (new Stairs(1))->placeAt(x, y, &level, 0);
            }
        }
    }
}
