/*
 * Runs a lever from construction and saving through to the effect of a pull. activate() turns away
 * pulls that do not count, then picks one effect by kind, and the wall, trap and unlocking effects
 * each mark the lever used so that a later pull finds it stuck. Any other kind just swaps between
 * two frames. A construction that succeeds ends in setUp(), which gives the lever its picture and
 * makes it block movement but not sight.
 */
#include "things/lever.h"

#include "creatures/hero_hand.h"
#include "creatures/world_tick.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/random.h"
#include "things/furniture.h"
#include "things/grand_chest.h"
#include "things/item_factory.h"
#include "things/trap.h"
#include "things/tutorial_steps.h"

namespace {

const SerializableRegistrar<Lever> registerLever("Lever");

constexpr int kPulledFrame = 1;
// How far around an opened wall square the tile pictures are rebuilt.
constexpr int kRebuildReach = 3;

}  // namespace

Lever::Lever() { setUp(); }

// Reads the fields in the order save() writes them, so the two must change together. A failed read
// or a refused target returns before setUp(), leaving the picture unset.
Lever::Lever(SaveReader& in) : GameObj(in) {
    used = in.readInt();
    kind = in.readInt();
    targetX = in.readInt();
    targetY = in.readInt();
    if (in.failed()) return;
    if (kind == kLeverUnlocks) kind = kLeverToggle;
    // Without a level the target cannot be tested here; openTargetWall() tests it again before it
    // touches the square.
    if (kind == kLeverOpensWall && level && !level->inMap(targetX, targetY)) {
        in.fail("the save file holds a lever opening square " + std::to_string(targetX) + "," +
                std::to_string(targetY) + ", off its level");
        return;
    }
    setUp();
}

void Lever::setUp() {
    anchorMode = 1;
    bob.setSprite(loadFurnitureSpr("dungeon/lever1.spr"));
    bob.animating = 0;
    bob.frame = 0;
    blocksMovement = 1;
    blocksSight = 0;
}

void Lever::save(SaveWriter& out) {
    GameObj::save(out);
    out.writeInt(used);
    out.writeInt(kind);
    out.writeInt(targetX);
    out.writeInt(targetY);
}

int Lever::getTypeId() { return getSerializableRegistry()->findTypeId("Lever"); }
std::string Lever::getName() { return "Lever"; }
const char* Lever::getActionName() { return "Pull Lever"; }
int Lever::skipsTileClick() { return 1; }
void Lever::destroy() { queueDestroy(this); }

int Lever::activate() {
    if (heroDistanceTo(level, x, y) != 1 || g_heldItem) return 0;
    addMessage("You pull the lever.");
    if (g_tutorialMode && !used) {
        tutorialTrigger(kTutorialFlipLever, "Lever");
        used = 1;
    }
    const bool oneShot = kind == kLeverOpensWall || kind == kLeverSpringsTraps || kind == kLeverUnlocks;
    if (oneShot && used) {
        playSound("lever");
        addMessage("The lever is stuck and refuses to move.");
        return 1;
    }
    switch (kind) {
    case kLeverUnlocks: unlockLinkedObject(); break;
    case kLeverSpringsTraps: springTraps(); break;
    case kLeverOpensWall: openTargetWall(); break;
    default:
        playSound("lever");
        bob.frame = bob.frame == 0 ? kPulledFrame : 0;
        break;
    }
    return 1;
}

// Whatever is linked switches to frame 1, but only a grand chest also has its lock cleared. With
// no link the lever still moves and is spent.
void Lever::unlockLinkedObject() {
    playSound("lever");
    addMessage("You hear the sounds of machinery.");
    if (auto* chest = dynamic_cast<GrandChest*>(linkedObject)) chest->locked = 0;
    if (linkedObject) linkedObject->bob.frame = 1;
    used = 1;
    bob.frame = kPulledFrame;
}

// Draws of 3, 5 and 1 would make two traps: 0 < 3 and 1 < 5 pass, then 2 < 1 ends the loop.
// Lacking a definition or a free square ends it early, and the lever is spent even if no trap was
// made.
void Lever::springTraps() {
    playSound("lever3");
    bob.frame = kPulledFrame;
    addMessage("Oh no! Traps have activated!");
    // Each test draws its bound afresh, so the first may make none.
    for (int made = 0; level && made < randomBelow(10); ++made) {
        ItemDef* definition = pickRandomTrapDef();
        int trapX, trapY;
        if (!definition || !findFreeFloorNear(level, &trapX, &trapY, x, y)) break;
        (new Trap(definition))->placeAt(trapX, trapY, level, 0);
    }
    used = 1;
}

void Lever::openTargetWall() {
    playSound("lever3");
    bob.frame = kPulledFrame;
    addMessage("You hear the sounds of machinery.");
    used = 1;
    if (!level || !level->inMap(targetX, targetY)) return;
    // The terrain must change before the rebuild, or the new pictures would still show the wall.
    // For a target at x 10 the rebuild is given 7 and 14.
    level->squareAt(targetX, targetY)->terrain = kTerrainFloor;
    // The rebuild clamps its rectangle to the map, which a target by the edge reaches past.
    level->buildTileGraphics(targetX - kRebuildReach, targetY - kRebuildReach, targetX + kRebuildReach + 1,
                             targetY + kRebuildReach + 1);
}
