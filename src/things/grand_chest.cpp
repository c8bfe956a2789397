/*
 * Keeps one owned object behind a lock and hands it out after an opening animation. The fields
 * contents and locked decide how the chest looks and acts: setUp derives the frame and the
 * blocking from them, so it must be called after other code changes either. activate asks them in
 * turn, first for an empty chest, then for a locked one, and sets the open look itself.
 */
#include "things/grand_chest.h"

#include "engine/message_log.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "levels/visual_effects.h"
#include "things/chest.h"
#include "things/furniture.h"

namespace {

const SerializableRegistrar<GrandChest> registerGrandChest("GrandChest");

constexpr int kUnlockedFrame = 1;
constexpr int kOpenFrame = 2;

}  // namespace

GrandChest::GrandChest() : ClickFurniture("GrandChest") {
    tall = 0;
    setUp();
}

GrandChest::GrandChest(SaveReader& in) : ClickFurniture("GrandChest", in) {
    contents = readOptionalObject(in);
    // A refused object stays in contents, so the destructor still frees it along with the chest.
    if (contents && !contents->isItem()) in.fail("the save file holds something that is not an item in a grand chest");
    if (contents && contents->level) in.fail("the save file holds an item in a grand chest that also lies on a square");
    if (in.failed()) return;
    // Its lever comes back unlinked: locked, the treasure could never come out.
    locked = 0;
    setUp();
}

GrandChest::~GrandChest() { delete contents; }

void GrandChest::setUp() {
    anchorMode = 1;
    bob.setSprite(loadFurnitureSpr("dungeon/grandchest.spr"));
    bob.animating = 0;
    bob.loop = 0;
    // The condition groups as (contents || locked), so only a chest that is both empty and
    // unlocked lets anyone walk over it.
    blocksMovement = contents || locked ? 1 : 0;
    blocksSight = 0;
    // The lock outranks the contents: a locked chest shows frame 0 whether or not it holds
    // anything.
    bob.frame = locked ? 0 : (contents ? kUnlockedFrame : kOpenFrame);
}

void GrandChest::save(SaveWriter& out) {
    GameObj::save(out);
    writeOptionalObject(out, contents);
}

std::string GrandChest::getName() { return "GrandChest(TM)"; }
const char* GrandChest::getActionName() { return "Open"; }

int GrandChest::activate() {
    if (!contents) return 0;
    if (locked) {
        playSound("key");
        addMessage("The GrandChest is locked!");
        return 1;
    }
    // The lid opens from its first open frame to the end while the game screen keeps drawing.
    bob.frame = kOpenFrame;
    bob.timer = 0;
    // Frame 2 exists only in a sprite of 3 frames or more. With a shorter one, or none, the
    // animation is skipped and the contents are handed out all the same.
    if (bob.sprite && bob.sprite->frameCount > kOpenFrame) playAnimationBlocking(&bob, bob.sprite);
    bob.animating = 0;
    bob.loop = 0;
    blocksSight = 0;
    handOutContents(contents);
    blocksMovement = 0;
    return 1;
}
