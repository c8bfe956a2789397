/*
 * Objects that break once, by the hero's action or by a blow from elsewhere, and then stop
 * blocking the way. `Breakable` takes its pictures, name and sound from an entry of its level's
 * branch and may hide an item, which it owns until it breaks. `VashkelStatue` has fixed pictures
 * and pays experience instead. In both, the break animation runs to its end before the state
 * changes, and the level is told once the blocking flags are down.
 */
#include "things/breakable.h"

#include "platform/log.h"

#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/visual_effects.h"
#include "things/furniture.h"
#include "world/tweak_db.h"

#include <cstdio>

namespace {

const SerializableRegistrar<Breakable> registerBreakable("Breakable");
const SerializableRegistrar<VashkelStatue> registerVashkelStatue("VashkelStatue");

int lastFrame(const Sprite* sprite) { return sprite && sprite->frameCount > 0 ? sprite->frameCount - 1 : 0; }

// Plays the picture once to its end while the game screen keeps drawing.
void playBreak(Bob& bob, Sprite* animation) {
    bob.animating = 1;
    bob.loop = 0;
    if (animation) playAnimationBlocking(&bob, animation);
}

}  // namespace

Breakable::Breakable(Level* onLevel, int index) : entryIndex(index) {
    // Set just for `setUp`, which finds the entry through the level's branch.
    level = onLevel;
    tall = 1;
    setUp();
    // Not yet on the level: placing it lists it there.
    level = nullptr;
}

Breakable::Breakable(SaveReader& in) : GameObj(in) {
    broken = in.readInt();
    entryIndex = in.readInt();
    BranchDef* branch = branchOfLevel(level);
    // The index only has meaning within the branch of the level; with no branch the allowed count
    // is 0.
    checkSavedIndex(in, "the breakable", entryIndex, branch ? static_cast<int>(branch->breakables.size()) : 0, false);
    contents = readOptionalObject(in);
    if (contents && !contents->isItem()) in.fail("the save file hides something that is not an item in a breakable");
    // Hidden, it is the breakable's alone: one that also stood on a square would be freed twice.
    if (contents && contents->level) in.fail("the save file hides an item in a breakable that also lies on a square");
    // Stops before `setUp` when any check failed. Contents already read are still held by the
    // pointer.
    if (in.failed()) return;
    setUp();
}

// Null once the contents have been handed to the level, so an item that was released is not freed
// here.
Breakable::~Breakable() { delete contents; }

// Looked up anew at each call instead of being stored. Callers must cope with null, which comes
// back without a branch or for an index out of range.
BreakableEntry* Breakable::entry() {
    BranchDef* branch = branchOfLevel(level);
    if (!branch || entryIndex < 0 || entryIndex >= static_cast<int>(branch->breakables.size())) return nullptr;
    return &branch->breakables[static_cast<size_t>(entryIndex)];
}

void Breakable::setUp() {
    anchorMode = 1;
    BreakableEntry* e = entry();
    if (e) {
        name = e->name;
        logDebug("loading blocker: name: " + name);
        // The PNG picture is preferred; the sprite serves when there is none.
        bob.setSprite(e->pngImage ? e->pngImage : e->spriteImage);
        soundName = e->sfx;
    }
    bob.animating = 0;
    blocksMovement = 1;
    // A piece loaded as broken goes straight to its final look, without the animation: the last
    // frame of the broken picture, or of the ordinary one if the entry has none.
    if (broken) {
        if (e && e->brokenImage) bob.setSprite(e->brokenImage);
        bob.frame = lastFrame(bob.sprite);
        blocksMovement = 0;
        blocksSight = 0;
    } else {
        bob.frame = 0;
        blocksSight = 0;
    }
}

void Breakable::save(SaveWriter& out) {
    GameObj::save(out);
    out.writeInt(broken);
    out.writeInt(entryIndex);
    writeOptionalObject(out, contents);
}

int Breakable::getTypeId() { return getSerializableRegistry()->findTypeId("Breakable"); }
std::string Breakable::getName() { return name; }
void Breakable::destroy() { queueDestroy(this); }
void Breakable::onStruck() { shatter(); }
void Breakable::shatter() { breakOpen(false); }
const char* Breakable::getActionName() { return broken ? nullptr : "Break"; }

int Breakable::activate() {
    if (broken) return 0;
    breakOpen(true);
    return 1;
}

// `activate` passes true and `shatter` false. The flag decides whether the hero swings at it and
// how the contents reach the square.
void Breakable::breakOpen(bool byHero) {
    if (broken) return;
    if (byHero) {
        if (Player* hero = heroOn(level)) hero->playAttackAnimation(x, y, soundName);
    }
    BreakableEntry* e = entry();
    // Without a break animation the current picture is played through once in its place.
    playBreak(bob, e && e->breakAnim ? e->breakAnim : bob.sprite);
    if (e && e->brokenImage) {
        bob.setSprite(e->brokenImage);
        bob.frame = 0;
    }
    bob.animating = 0;
    bob.loop = 0;
    broken = 1;
    blocksMovement = 0;
    blocksSight = 0;
    // Comes after the flags above, so that whatever the level works out for the square sees it
    // unblocked.
    if (level && square) level->noteObjectsChanged(square);
    if (contents && level) {
        // The pointer is cleared before the item is handed over, so that it has one owner and the
        // destructor cannot free it. Without a level the item stays inside.
        GameObj* treasure = contents;
        contents = nullptr;
        // Placed at once when the hero broke it, otherwise put in the move queue.
        if (byHero) treasure->placeAt(x, y, level, 0);
        else queueMove(treasure, x, y, level);
    }
}

VashkelStatue::VashkelStatue() {
    tall = 1;
    setUp();
}

VashkelStatue::VashkelStatue(SaveReader& in) : GameObj(in) {
    broken = in.readInt();
    if (in.failed()) return;
    setUp();
}

void VashkelStatue::setUp() {
    anchorMode = 1;
    if (broken) {
        bob.setSprite(getOrLoadPngSprite("vashkelstatue_broken", "dungeon/statue_vashkel_broken.png", true));
    } else {
        bob.setSprite(getOrLoadPngSprite("vashkelstatue", "dungeon/statue_vashkel.png", true));
    }
    bob.animating = 0;
    blocksMovement = 1;
    blocksSight = 0;
}

void VashkelStatue::save(SaveWriter& out) { saveWithStateWord(out, broken); }
int VashkelStatue::getTypeId() { return getSerializableRegistry()->findTypeId("VashkelStatue"); }
std::string VashkelStatue::getName() { return "Statue of Vashkel"; }
void VashkelStatue::onStruck() { shatter(); }
const char* VashkelStatue::getActionName() { return broken ? nullptr : "Break"; }

int VashkelStatue::activate() {
    if (broken) return 0;
    if (Player* hero = heroOn(level)) hero->playAttackAnimation(x, y, "breakable");
    // The hero's blow takes the same path as any other, so the experience and the pop-up come from
    // `shatter` either way.
    onStruck();
    return 1;
}

void VashkelStatue::shatter() {
    if (broken) return;
    playBreak(bob, getOrLoadAnimation("vashkel_statue_break", "dungeon/state_vashkel_break/state_vashkel_break", 4, 0,
                                      60, true));
    bob.setSprite(getOrLoadPngSprite("vashkelstatue_broken", "dungeon/statue_vashkel_broken.png", true));
    bob.animating = 0;
    bob.loop = 0;
    broken = 1;
    blocksMovement = 0;
    blocksSight = 0;
    if (level && square) level->noteObjectsChanged(square);
    playSound("vandalism");
    if (Sprite* popUp = getOrLoadPngSprite("ui/heroic_vandalism.png", "ui/heroic_vandalism.png", false)) {
        const int width = bob.sprite ? bob.sprite->width : 0;
        // Centred over the statue: for a statue 100 wide and a picture 40 wide it starts at x + 50
        // - 20, which is x + 30.
        spawnEyeCandyAt(bob.x + width / 2 - popUp->width / 2, bob.y + 96, popUp, 1, 0);
    }
    // Paid whoever broke the statue, as `shatter` is not told. A setting of 10 gives 10 at depth 0
    // and 40 at depth 3.
    if (g_player && level) g_player->gainExperience(getTweakInt("vashkel statue break exp") * (level->depth + 1));
}
