/*
 * Builds, saves and reloads the dungeon's dressing objects, and takes away those that last only
 * some turns. Each class has a setUp that picks the picture and the blocking flags, and its
 * constructors call it once the fields it reads are filled. The loading constructors read in the
 * order that save writes, and stop before setUp when the reader has failed. World ticks reach
 * onTurn, which counts down blockers and ring pieces and queues them for destruction at zero.
 */
#include "things/decorations.h"

#include "platform/log.h"

#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "things/furniture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// The strings registered here are the ones each getTypeId looks up, so a class renamed in one
// place must be renamed in the other.
const SerializableRegistrar<Blocker> registerBlocker("Blocker");
const SerializableRegistrar<Splat> registerSplat("Splat");
const SerializableRegistrar<Engraving> registerEngraving("Engraving");
const SerializableRegistrar<RingOfProtection> registerRingOfProtection("RingOfProtection");

// Indexed by SplatKind, so the order must follow that enum. The names serve twice: splatKindOf
// compares against them, and Splat::setUp builds the picture's file name from them.
const char* const kSplatNames[kSplatKindCount] = {"ashes", "blood", "ectoplasm", "goo", "ichor"};

std::string lowered(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 may have.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A picture of a blocker or engraving without a branch entry: the series when it has one.
Sprite* ownPicture(const std::string& spritePath, const std::string& animationPath, int firstFrame, int frameCount,
                   int frameTime) {
    // An animation path wins over a still picture when both are given.
    if (!animationPath.empty()) {
        return loadFurnitureSeries(animationPath.c_str(), animationPath, frameCount, firstFrame, frameTime);
    }
    if (spritePath.empty()) return nullptr;
    return loadFurnitureSpr(spritePath);
}

void animateLooping(Bob& bob) {
    bob.frame = 0;
    bob.animating = 1;
    bob.loop = 1;
}

}  // namespace

// ---- Blocker

Blocker::Blocker(Level* onLevel, int parent) : parentIndex(parent) {
    // The level is lent only for setUp, which finds the branch's blocker list through it. It is
    // cleared again so that an unplaced blocker's destructor does not reach into that level's
    // list.
    level = onLevel;
    tall = 1;
    setUp();
    level = nullptr;
}

Blocker::Blocker(Level* onLevel, int turns, const std::string& sprite) : turnsLeft(turns), spritePath(sprite) {
    level = onLevel;
    tall = 1;
    setUp();
    level = nullptr;
}

Blocker::Blocker(Level* onLevel, int turns, const std::string& animation, int first, int count, int time)
    : turnsLeft(turns), animationPath(animation), firstFrame(first), frameCount(count), frameTime(time) {
    level = onLevel;
    tall = 1;
    setUp();
    level = nullptr;
}

Blocker::Blocker(SaveReader& in) : GameObj(in) {
    // Copied now because setUp overwrites both flags that the base record has just restored.
    const int savedMovement = blocksMovement, savedSight = blocksSight;
    parentIndex = in.readInt();
    BranchDef* branch = branchOfLevel(level);
    // Without a branch the limit is 0, so no list index can be valid. The value -1 marks a blocker
    // that carries its own picture.
    checkSavedIndex(in, "the blocker", parentIndex, branch ? static_cast<int>(branch->blockers.size()) : 0, true);
    name = readString(in);
    description = readString(in);
    // These five fields are in the record only when the index is -1. Reading them for a list
    // blocker would eat into the data that follows.
    if (parentIndex == -1) {
        spritePath = readSavedPicturePath(in, "blocker");
        animationPath = readSavedPicturePath(in, "blocker");
        firstFrame = in.readInt();
        frameCount = in.readInt();
        frameTime = in.readInt();
        if (!animationPath.empty()) checkSavedSeries(in, "blocker", firstFrame, frameCount, frameTime);
    }
    if (in.failed()) return;
    setUp();
    // A room's blocker may be passable or see-through; the record keeps what the room made it.
    if (parentIndex == -1) {
        blocksMovement = savedMovement;
        blocksSight = savedSight;
    }
}

Blocker::~Blocker() { leaveBlockerList(); }

// Runs from destroy and again from the destructor, so the removal has to cope with a blocker that
// is no longer listed.
void Blocker::leaveBlockerList() {
    if (level) level->customBlockers.remove(this);
}

void Blocker::setUp() {
    anchorMode = 1;
    BranchDef* branch = branchOfLevel(level);
    if (parentIndex >= 0) {
        logDebug("loading blocker with parent ID: " + std::to_string(parentIndex));
        // The constructor takes its index unchecked, so the range is tested here. With 3 entries,
        // index 3 gets no picture and leaves blocksMovement as it was.
        if (branch && parentIndex < static_cast<int>(branch->blockers.size())) {
            const BlockerEntry& entry = branch->blockers[static_cast<size_t>(parentIndex)];
            blocksMovement = entry.passable ? 0 : 1;
            bob.setSprite(entry.image);
        }
    } else {
        if (animationPath.empty()) logDebug("loading blocker: " + spritePath);
        bob.setSprite(ownPicture(spritePath, animationPath, firstFrame, frameCount, frameTime));
        blocksMovement = 1;
    }
    animateLooping(bob);
    blocksSight = 0;
}

void Blocker::save(SaveWriter& out) {
    GameObj::save(out);
    out.writeInt(parentIndex);
    writeString(out, name);
    writeString(out, description);
    // A list blocker needs no more than its index, since setUp takes the picture from the branch
    // again at loading.
    if (parentIndex != -1) return;
    writeString(out, spritePath);
    writeString(out, animationPath);
    out.writeInt(firstFrame);
    out.writeInt(frameCount);
    out.writeInt(frameTime);
}

int Blocker::getTypeId() { return getSerializableRegistry()->findTypeId("Blocker"); }
std::string Blocker::getName() { return name; }
std::string Blocker::getDescription() { return description; }

void Blocker::destroy() {
    queueDestroy(this);
    // Leaves the list at once, while the object itself is only queued for destruction.
    leaveBlockerList();
}

void Blocker::onTurn() {
    // Zero means permanent, and also stops a blocker that has run out from being queued twice.
    // With turnsLeft 3 the ticks give 2, 1, 0, and the third one destroys it.
    if (turnsLeft < 1) return;
    if (--turnsLeft == 0) destroy();
}

// ---- Splat

int splatKindOf(const std::string& kindName) {
    // Only the wanted name is lowered, so the table must stay in lower case: "Goo" becomes "goo"
    // and gives 3.
    const std::string wanted = lowered(kindName);
    for (int kind = 0; kind < kSplatKindCount; ++kind) {
        if (wanted == kSplatNames[kind]) return kind;
    }
    return kSplatBlood;
}

Splat::Splat(int, const std::string& kindName, int splatVariant) : kind(splatKindOf(kindName)), variant(splatVariant) {
    setUp();
}

Splat::Splat(SaveReader& in) : GameObj(in) {
    kind = in.readInt();
    variant = in.readInt();
    // Must come before setUp, which uses the kind as an index into kSplatNames without a check.
    if (!in.failed() && (kind < 0 || kind >= kSplatKindCount)) {
        in.fail("the save file holds a splat of kind " + std::to_string(kind));
    }
    if (in.failed()) return;
    setUp();
}

Splat::~Splat() { logDebug("deleting a splat"); }

void Splat::setUp() {
    char path[96];
    // File numbers start at 1 and variants at 0: kind 1 with variant 0 gives
    // "dungeon/mess_blood01.png".
    std::snprintf(path, sizeof path, "dungeon/mess_%s0%d.png", kSplatNames[kind], variant + 1);
    bob.setSprite(loadFurniturePng(path));
    anchorMode = 1;
    drawLayer = 0;
    animateLooping(bob);
    blocksMovement = 0;
    blocksSight = 0;
}

void Splat::save(SaveWriter& out) { saveWithTwoWords(out, kind, variant); }
int Splat::getTypeId() { return getSerializableRegistry()->findTypeId("Splat"); }
std::string Splat::getName() { return std::string(); }
void Splat::destroy() { queueDestroy(this); }

void queueSplat(Level* level, int x, int y, const std::string& kindName, int variant) {
    // Tested before the splat is made, so a refused square leaves no object without an owner.
    if (!level || !level->inMap(x, y)) return;
    queueMove(new Splat(0, kindName, variant), x, y, level);
}

// ---- Engraving

Engraving::Engraving(Level*, int, const std::string& sprite) : spritePath(sprite) { setUp(); }

Engraving::Engraving(Level*, int, const std::string& animation, int first, int count, int time)
    : animationPath(animation), firstFrame(first), frameCount(count), frameTime(time) {
    setUp();
}

Engraving::Engraving(SaveReader& in) : GameObj(in) {
    // setUp always clears blocksMovement, so the loaded value is held here and put back
    // afterwards.
    const int savedMovement = blocksMovement;
    spritePath = readSavedPicturePath(in, "floor engraving");
    animationPath = readSavedPicturePath(in, "floor engraving");
    firstFrame = in.readInt();
    frameCount = in.readInt();
    frameTime = in.readInt();
    if (!animationPath.empty()) checkSavedSeries(in, "floor engraving", firstFrame, frameCount, frameTime);
    if (in.failed()) return;
    setUp();
    // A room may make its engraving block the way; the record keeps that.
    blocksMovement = savedMovement;
}

void Engraving::setUp() {
    if (animationPath.empty()) logDebug("loading engraving: " + spritePath);
    bob.setSprite(ownPicture(spritePath, animationPath, firstFrame, frameCount, frameTime));
    anchorMode = 1;
    blocksMovement = 0;
    blocksSight = 0;
    animateLooping(bob);
}

// The loading constructor reads these fields in the same order, so a change here needs the same
// change there.
void Engraving::save(SaveWriter& out) {
    GameObj::save(out);
    writeString(out, spritePath);
    writeString(out, animationPath);
    out.writeInt(firstFrame);
    out.writeInt(frameCount);
    out.writeInt(frameTime);
}

int Engraving::getTypeId() { return getSerializableRegistry()->findTypeId("Engraving"); }
std::string Engraving::getName() { return std::string(); }
void Engraving::destroy() { queueDestroy(this); }

// ---- RingOfProtection

RingOfProtection::RingOfProtection(Level*, int turns, int dx, int dy) : turnsLeft(turns), offsetX(dx), offsetY(dy) {
    drawLayer = 0;
    setUp();
}

RingOfProtection::RingOfProtection(SaveReader& in) : GameObj(in) {
    // Kept only to be written back by save, so the record's word survives another save.
    savedWord = in.readInt();
    if (in.failed()) return;
    // With 0, onTurn would return at once and the unseen piece would block its square for good.
    // With 1 the first tick brings it to 0 and queues it.
    turnsLeft = 1;
    setUp();
}

void RingOfProtection::setUp() {
    anchorMode = 1;
    drawLayer = 0;
    blocksSight = 0;
    blocksMovement = 1;
    // Only the piece at offset (0, 1) loads a picture; draw uses the same test, so the two must
    // change together.
    if (offsetX == 0 && offsetY == 1) {
        bob.setSprite(loadFurnitureSpr("sprites/sfx/ring_of_protection.spr"));
        bob.animating = 1;
        bob.loop = 1;
    }
}

void RingOfProtection::save(SaveWriter& out) { saveWithStateWord(out, savedWord); }
int RingOfProtection::getTypeId() { return getSerializableRegistry()->findTypeId("RingOfProtection"); }
std::string RingOfProtection::getName() { return "Ring of Protection"; }
void RingOfProtection::destroy() { queueDestroy(this); }

void RingOfProtection::draw() {
    if (offsetX == 0 && offsetY == 1) GameObj::draw();
}

void RingOfProtection::onTurn() {
    // As with blockers, a count already at 0 is left alone, so a piece is queued here only once.
    if (turnsLeft < 1) return;
    if (--turnsLeft == 0) queueDestroy(this);
}
