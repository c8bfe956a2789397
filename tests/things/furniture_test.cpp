/*
 * Drives dungeon furniture on small drawn maps: a test puts objects on squares, sets them going
 * through activate, onTurn, shatter, useItemOn or checkHeroTile, and then looks at the squares,
 * the hero and the global queues. Effects may be immediate or wait for flushMoves or
 * flushDestroyed, so where a check stands relative to a flush is part of what it proves. The
 * second half concerns saving: objects are written and read back, or records are put together word
 * by word so that readObject can be shown to accept or refuse them. Those handmade records depend
 * on the field order in writeBase and on the type ids pinned by the last test.
 */
#include "creatures/level_change.h"
#include "creatures/world_tick.h"
#include "engine/message_log.h"
#include "platform/random.h"
#include "support/silent_sounds.h"
#include "things/breakable.h"
#include "things/craft_table.h"
#include "things/decorations.h"
#include "things/dirt.h"
#include "things/furniture_fixture.h"
#include "things/item.h"
#include "things/stairs.h"
#include "things/teleporter.h"
#include "creatures/hero_hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using furniture_test::FurnitureTest;

namespace {

// Compares addresses without looking into the object. The answer is true between the moment an
// object is queued and the flush that empties the queue, so ask before calling flushDestroyed.
bool queuedForDeletion(GameObj* object) {
    return std::find(g_pendingDestroy.begin(), g_pendingDestroy.end(), object) != g_pendingDestroy.end();
}

// Asks the square's own list, not the object's idea of where it is, so it proves that the level
// knows about the object. The coordinates must lie on the map, since the square is used unchecked.
bool standsOn(Level* level, GameObj* object, int x, int y) {
    const auto& objects = level->squareAt(x, y)->objects;
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// The caller owns the item and deletes it unless the code under test queues it for destruction.
Item* miscItem(int kind, int count) {
    Item* item = new Item();
    item->type = kItemMisc;
    item->kind = kind;
    item->count = count;
    return item;
}

// The object written as its container writes it, read back; null when the load is refused.
GameObj* reload(GameObj* object, std::string* error = nullptr) {
    SaveWriter out;
    writeObject(out, object);
    SaveReader in(out.bytes());
    GameObj* loaded = readObject(in);
    // The reader is local to this function, so its message has to be copied out before returning.
    if (error) *error = in.error();
    return loaded;
}

// The base record of an object standing on (x, y) of branch 0, depth 0.
// On the fixture level (branch 0, depth 0) unless given a branch and depth of none.
void writeBase(SaveWriter& out, int typeId, int x, int y, int branch = 0, int depth = 0) {
    // Thirteen words go out: the type id by which the class is found, then the twelve words of the
    // base record (the anchor, two floats, four for the place, five zeros). A class with fields of
    // its own expects them straight after these, in the order its loader reads them.
    out.writeInt(typeId);
    out.writeInt(1);  // anchor
    out.writeFloat(0);
    out.writeFloat(0);
    out.writeInt(branch);
    out.writeInt(depth);
    out.writeInt(x);
    out.writeInt(y);
    for (int word = 0; word < 5; ++word) out.writeInt(0);
}

}  // namespace

TEST_F(FurnitureTest, StairsTakeTheHeroToTheStaircaseOfTheSameIndexElseTheFirst) {
    testsupport::SilentSoundEffects silent;
    // Neither fixture level is in a room: a staircase in none works all the same.
    Level* top = map({"#####", "#>#>#", "....."}, 0);
    // Staircases that share an index stand in different columns on the two levels, so arriving at
    // x = 3 from x = 1 shows that the index was matched and not the position.
    top->squareAt(1, 1)->stairIndex = 1;
    top->squareAt(3, 1)->stairIndex = 5;
    Level* below = map({"#####", "#<#<#", "....."}, 1);
    below->squareAt(1, 1)->stairIndex = 0;
    below->squareAt(3, 1)->stairIndex = 1;
    placeStairObjects(*top);
    placeStairObjects(*below);
    ASSERT_EQ(top->squareAt(1, 1)->objects.size(), 1u);
    Stairs* down = dynamic_cast<Stairs*>(top->squareAt(1, 1)->objects.front());
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->up, 0);
    EXPECT_FALSE(down->isSpellTarget());
    EXPECT_FALSE(down->blocksMovement);

    struct Case {
        int fromX;
        int arriveX;
    };
    // Index 1 has its match; index 5 has none and takes the first up staircase (column by column).
    for (const Case& c : {Case{1, 3}, Case{3, 1}}) {
        // The descent of the previous round left the lower level current, so the upper one is made
        // current again before the hero is put back on it.
        g_currentLevel = top;
        heroAt(top, c.fromX, 1);
        // Nobody walks here: the hero is set down on the staircase, and this call makes the square
        // under him act.
        checkHeroTile();
        EXPECT_EQ(g_currentLevel, below) << c.fromX;
        EXPECT_EQ(g_player->x, c.arriveX) << c.fromX;
        EXPECT_EQ(g_player->y, 1) << c.fromX;
    }
    // And back up from the index-1 staircase onto the down staircase of index 1.
    heroAt(below, 3, 1);
    checkHeroTile();
    EXPECT_EQ(g_currentLevel, top);
    EXPECT_EQ(g_player->x, 1);
    // The top of the dungeon has no up stairs, the bottom rows none of either.
    Level* start = map({".....", "..<..", "....."}, 0);
    placeStairObjects(*start);
    EXPECT_TRUE(start->squareAt(2, 1)->objects.empty());
}

// The comparison ignores case, and a name outside the five known ones, such as "tar", falls back
// to blood instead of failing.
TEST_F(FurnitureTest, SplatKindsByNameInAnyCase) {
    struct Case {
        const char* name;
        int kind;
    };
    const Case cases[] = {{"ashes", kSplatAshes}, {"BLOOD", kSplatBlood}, {"Ectoplasm", kSplatEctoplasm},
                          {"goo", kSplatGoo},     {"iChOr", kSplatIchor}, {"tar", kSplatBlood},
                          {"", kSplatBlood}};
    for (const Case& c : cases) {
        Splat splat(0, c.name, 2);
        EXPECT_EQ(splat.kind, c.kind) << c.name;
        EXPECT_FALSE(splat.blocksMovement);
    }
}

TEST_F(FurnitureTest, ASmashedBreakableDropsItsTreasureAtOnceAShatteredOneAtTheNextTick) {
    Level* level = map({".....", ".....", "....."});
    heroAt(level, 1, 1);
    // Both ways of breaking end in the same state; they differ in when the contents reach the
    // floor.
    for (bool byHero : {true, false}) {
        Breakable* crate = new Breakable(level, 0);
        crate->placeAt(2, 1, level, 0);
        Item* money = new Item();
        // From here the crate holds the item, which stands on no square until the crate breaks.
        crate->contents = money;
        EXPECT_TRUE(crate->blocksMovement);
        EXPECT_STREQ(crate->getActionName(), "Break");
        if (byHero) {
            EXPECT_EQ(crate->activate(), 1);
            EXPECT_TRUE(standsOn(level, money, 2, 1));
            // A second blow finds the crate already broken and reports that nothing was done.
            EXPECT_EQ(crate->activate(), 0);
        } else {
            crate->shatter();
            // shatter has only queued the drop, so the square is still without the item;
            // flushMoves carries it out. Code that shatters a breakable can't count on finding the
            // contents on the floor at once.
            EXPECT_FALSE(standsOn(level, money, 2, 1));
            flushMoves();
            EXPECT_TRUE(standsOn(level, money, 2, 1));
        }
        EXPECT_EQ(crate->contents, nullptr);
        EXPECT_TRUE(crate->broken);
        EXPECT_FALSE(crate->blocksMovement);
        EXPECT_EQ(crate->getActionName(), nullptr);
        // Breaking set contents to null, so the crate no longer frees the item and both must be
        // deleted here. That also clears the square for the second round.
        delete money;
        delete crate;
    }
}

TEST_F(FurnitureTest, TheVillainsStatueGivesItsExperienceByDepthOnce) {
    // Sets the tweak to a known value, so that the expected sum doesn't depend on the game's data.
    setTweak("vashkel statue break exp", 7);
    Level* level = map({".....", ".....", "....."}, 3);
    Player* hero = heroAt(level, 1, 1);
    VashkelStatue* statue = new VashkelStatue();
    statue->placeAt(2, 1, level, 0);
    const int before = hero->lifetimeExperience;
    EXPECT_EQ(statue->activate(), 1);
    // The tweak is multiplied by depth plus one: at depth 3 that is 4 * 7 = 28.
    EXPECT_EQ(hero->lifetimeExperience - before, 4 * 7);
    EXPECT_EQ(statue->activate(), 0);
    // Shattering a statue that is already broken must not pay a second time, so the difference
    // stays at 28.
    statue->shatter();
    EXPECT_EQ(hero->lifetimeExperience - before, 4 * 7);
    EXPECT_FALSE(statue->blocksMovement);
}

TEST_F(FurnitureTest, BlockersAndRingsCountTheirTurnsDown) {
    Level* level = map({"....."});
    // Two turns are given here: the first onTurn leaves the blocker standing and the second queues
    // it. The count of -1 on the next blocker means that it doesn't run out.
    Blocker* timed = new Blocker(level, 2, std::string("dungeon/blockers/rubble.spr"));
    Blocker* permanent = new Blocker(level, -1, std::string("dungeon/blockers/rubble.spr"));
    RingOfProtection* ring = new RingOfProtection(level, 1, 0, 1);
    timed->placeAt(0, 0, level, 0);
    permanent->placeAt(1, 0, level, 0);
    ring->placeAt(2, 0, level, 0);
    // The level lists such blockers apart from its squares. One that runs out has to leave this
    // list as well, or the level would keep a pointer to a freed object.
    level->customBlockers.push_back(timed);
    for (GameObj* object : {static_cast<GameObj*>(timed), static_cast<GameObj*>(permanent), static_cast<GameObj*>(ring)}) {
        object->onTurn();
    }
    EXPECT_FALSE(queuedForDeletion(timed));
    EXPECT_TRUE(queuedForDeletion(ring));
    timed->onTurn();
    EXPECT_TRUE(queuedForDeletion(timed));
    EXPECT_TRUE(level->customBlockers.empty());
    // With the call in the loop above this makes six turns, well past the point where a small
    // positive count would have ended.
    for (int turn = 0; turn < 5; ++turn) permanent->onTurn();
    EXPECT_FALSE(queuedForDeletion(permanent));
    // The timed blocker and the ring are destroyed here, so neither pointer may be used below this
    // line.
    flushDestroyed();
    EXPECT_EQ(level->squareAt(0, 0)->objects.size(), 0u);
}

TEST_F(FurnitureTest, AGlyphLeadsOnlyOntoFreeFloorAndARiftOfNoTurnsGoesAtTheFirstTick) {
    testsupport::SilentSoundEffects silent;
    Level* level = map({"......", "..#~..", "......"});
    struct Case {
        const char* what;
        int destX, destY;
        bool moves;
    };
    // One destination is open floor; the others each fail for a reason of their own. The pair -1,
    // -1 is also what a Teleporter built without arguments holds, so a glyph that was given no
    // destination leaves the hero where he is.
    const Case cases[] = {{"floor", 5, 2, true},
                          {"wall", 2, 1, false},
                          {"water", 3, 1, false},
                          {"off the map", 40, -3, false},
                          {"nowhere", -1, -1, false},
                          {"a blocker stands there", 4, 0, false}};
    // A rift blocks movement, so it serves as the obstacle on (4, 0). It gets no turn in this test
    // and therefore stays for all the cases.
    Rift* blocker = new Rift(5);
    blocker->placeAt(4, 0, level, 0);
    for (const Case& c : cases) {
        Teleporter* glyph = new Teleporter(c.destX, c.destY);
        glyph->placeAt(0, 0, level, 0);
        g_currentLevel = level;
        heroAt(level, 0, 0);
        checkHeroTile();
        EXPECT_EQ(g_player->x == c.destX && g_player->y == c.destY, c.moves) << c.what;
        // The check above shows that a refused hero isn't at the destination; this one shows that
        // he wasn't moved anywhere else either.
        EXPECT_EQ(g_player->x == 0 && g_player->y == 0, !c.moves) << c.what;
        // Each glyph goes before the next is placed, so the hero steps on one glyph at a time.
        delete glyph;
    }
    delete blocker;
    // With a count of 0 the rift still blocks its square until its first turn comes, which then
    // queues it.
    Rift* rift = new Rift(0);
    rift->placeAt(4, 0, level, 0);
    EXPECT_TRUE(rift->blocksMovement);
    rift->onTurn();
    EXPECT_TRUE(queuedForDeletion(rift));
}

TEST_F(FurnitureTest, DirtGrowsAtTheFifthTickAndKeepsThePatchOnlyForTheFungalArts) {
    Level* level = map({"....."});
    for (int fungalArts : {1, 2}) {
        // Levels 1 and 2 lie on either side of the limit: below 2 the patch is used up by the
        // harvest, from 2 on it stays.
        g_player->skillLevel[kSkillFungalArts] = fungalArts;
        Dirt* patch = new Dirt();
        patch->placeAt(fungalArts, 0, level, 0);
        // Kind 0 is turned away and kind 1 accepted, though both are miscellaneous items: the
        // patch goes by the kind as well as the type.
        Item* lockpick = miscItem(0, 1);
        EXPECT_FALSE(patch->canUseItemOn(lockpick));
        EXPECT_FALSE(patch->useItemOn(lockpick));
        delete lockpick;
        Item* spores = miscItem(1, 1);
        // Planting takes the spores from the hand, so they must be held first for the emptying of
        // the hand to show.
        g_heldItem = spores;
        EXPECT_TRUE(patch->canUseItemOn(spores));
        EXPECT_TRUE(patch->useItemOn(spores));
        // The last spore leaves the hand.
        EXPECT_EQ(g_heldItem, nullptr);
        EXPECT_TRUE(queuedForDeletion(spores));
        // The patch is already planted, so a second planting is refused and must not use up any of
        // the stack.
        Item* more = miscItem(1, 3);
        EXPECT_FALSE(patch->useItemOn(more));
        EXPECT_EQ(more->count, 3);
        delete more;
        // The patch must still be planted after four turns; the fifth, below, ends the growth and
        // clears the mark.
        for (int tick = 1; tick <= 4; ++tick) patch->onTurn();
        EXPECT_TRUE(patch->planted);
        patch->onTurn();
        EXPECT_FALSE(patch->planted);
        EXPECT_EQ(queuedForDeletion(patch), fungalArts < 2) << fungalArts;
    }
}

TEST_F(FurnitureTest, ABreakableWithoutContentsWritesPresenceByteNought) {
    Level* level = map({"....."});
    Breakable* urn = new Breakable(level, 1);
    urn->placeAt(2, 0, level, 0);
    SaveWriter out;
    // save writes no type id; writeObject puts that in front, as reload relies on. The record
    // measured here therefore starts at the base words and comes to 48 + 8 + 1 = 57 bytes.
    urn->save(out);
    // The base record (12 words), broken, the entry index, then the presence byte.
    ASSERT_EQ(out.bytes().size(), 12u * 4 + 8 + 1);
    EXPECT_EQ(out.bytes().back(), 0);
    GameObj* loaded = reload(urn);
    ASSERT_NE(loaded, nullptr);
    Breakable* copy = dynamic_cast<Breakable*>(loaded);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->contents, nullptr);
    EXPECT_EQ(copy->entryIndex, 1);
    // Those 57 bytes have no room for a name, so the copy must have taken its name from the entry
    // index.
    EXPECT_EQ(copy->name, urn->name);

    // A branch blocker comes back from its entry; a room's keeps its pictures and passability.
    Blocker* branchBlocker = new Blocker(level, 3);
    branchBlocker->placeAt(3, 0, level, 0);
    Blocker* copyOfBranch = dynamic_cast<Blocker*>(reload(branchBlocker));
    ASSERT_NE(copyOfBranch, nullptr);
    EXPECT_EQ(copyOfBranch->parentIndex, 3);
    // The fourth blocker of the cellars is passable moss.
    EXPECT_FALSE(copyOfBranch->blocksMovement);
    EXPECT_EQ(copyOfBranch->turnsLeft, 0);
    // Five turns are set on purpose: the copy is expected to come back with 0, since the count is
    // not carried through the save.
    Blocker* rug = new Blocker(level, 5, std::string("dungeon/decor/painting_owl.spr"));
    rug->name = "Rug";
    rug->blocksMovement = 0;
    rug->placeAt(4, 0, level, 0);
    Blocker* copyOfRug = dynamic_cast<Blocker*>(reload(rug));
    ASSERT_NE(copyOfRug, nullptr);
    EXPECT_EQ(copyOfRug->spritePath, "dungeon/decor/painting_owl.spr");
    EXPECT_EQ(copyOfRug->name, "Rug");
    EXPECT_FALSE(copyOfRug->blocksMovement);
    EXPECT_EQ(copyOfRug->turnsLeft, 0);
}

TEST_F(FurnitureTest, FurnitureRecordsThatNameWhatCannotBeAreRefused) {
    // The records below claim branch 0, depth 0, so a level has to exist there for them to stand
    // on.
    map({"....."});
    const int breakableId = getSerializableRegistry()->findTypeId("Breakable");
    const int blockerId = getSerializableRegistry()->findTypeId("Blocker");
    const int splatId = getSerializableRegistry()->findTypeId("Splat");
    const int engravingId = getSerializableRegistry()->findTypeId("Engraving");
    struct Case {
        const char* what;
        std::function<void(SaveWriter&)> write;
        bool loads;
    };
    const int itemId = getSerializableRegistry()->findTypeId("Item");
    // Contents are of no level, as the game saves them, unless given a square of the level.
    auto breakable = [&](int entry, bool withContents, int contentsType, int contentsX = -1) {
        // The returned writer runs in the loop at the end, long after these arguments are gone, so
        // it must hold copies. Capturing them by reference would leave it reading dead variables.
        return [=](SaveWriter& out) {
            writeBase(out, breakableId, 1, 0);
            out.writeInt(0);
            out.writeInt(entry);
            out.writeByte(withContents ? 1 : 0);
            if (withContents) {
                // Without a square all four place words are -1. With contentsX = 2 the contents
                // claim (2, 0) on the fixture level.
                const bool placed = contentsX != -1;
                writeBase(out, contentsType, contentsX, placed ? 0 : -1, placed ? 0 : -1, placed ? 0 : -1);
                // The splat gets its whole record, so that it is refused for being the wrong kind
                // of contents and not because the data ran out.
                if (contentsType == splatId) {
                    out.writeInt(1);
                    out.writeInt(0);
                }
                if (contentsType == itemId) {
                    for (int word = 0; word < 9; ++word) out.writeInt(word == 7 ? 1 : 0);
                }
            }
        };
    };
    auto blocker = [&](int parent, const char* sprite, const char* series, int count) {
        return [=](SaveWriter& out) {
            writeBase(out, blockerId, 1, 0);
            out.writeInt(parent);
            writeString(out, "name");
            writeString(out, "description");
            // A blocker that names an entry ends after its two strings, because its pictures come
            // from the entry. Only a parent of -1 is followed by pictures of its own; -2 stops
            // here too and is refused for its value.
            if (parent != -1) return;
            writeString(out, sprite);
            writeString(out, series);
            out.writeInt(0);
            out.writeInt(count);
            out.writeInt(100);
        };
    };
    auto splat = [&](int kind) {
        return [=](SaveWriter& out) {
            writeBase(out, splatId, 1, 0);
            out.writeInt(kind);
            out.writeInt(0);
        };
    };
    // Has the same picture fields as a blocker without an entry, but no parent, name or
    // description before them.
    auto engraving = [&](const char* sprite, const char* series, int count) {
        return [=](SaveWriter& out) {
            writeBase(out, engravingId, 1, 0);
            writeString(out, sprite);
            writeString(out, series);
            out.writeInt(0);
            out.writeInt(count);
            out.writeInt(100);
        };
    };
    // The cases sit on both sides of each limit: breakable entries end at 1, blocker entries at 3
    // and splat kinds at 4. Picture paths must stay below the data directory even when they begin
    // with a proper folder and climb out later. An engraving that names a series needs frames,
    // while a count of 0 is fine beside a single sprite.
    const Case cases[] = {
        {"a breakable of the second entry", breakable(1, false, 0), true},
        {"a breakable past the entries", breakable(2, false, 0), false},
        {"a breakable of entry -1", breakable(-1, false, 0), false},
        {"a breakable hiding a splat", breakable(0, true, splatId), false},
        {"a breakable hiding an item", breakable(0, true, itemId), true},
        // Freed with the breakable and again with the level's objects.
        {"a breakable hiding an item that also lies on a square", breakable(0, true, itemId, 2), false},
        {"a blocker of the last entry", blocker(3, "", "", 0), true},
        {"a blocker past the entries", blocker(4, "", "", 0), false},
        {"a blocker of entry -2", blocker(-2, "", "", 0), false},
        {"a blocker with its own picture", blocker(-1, "dungeon/decor/statue_owl.spr", "", 0), true},
        {"a blocker picture above the data", blocker(-1, "../../etc/passwd", "", 0), false},
        {"a blocker picture by an absolute path", blocker(-1, "/etc/passwd", "", 0), false},
        {"a blocker series of 1000 frames", blocker(-1, "", "dungeon/blockers/brazier/brazier", 1000), false},
        {"a blocker series of 4 frames", blocker(-1, "", "dungeon/blockers/brazier/brazier", 4), true},
        {"a splat of kind 4", splat(4), true},
        {"a splat of kind 5", splat(5), false},
        {"a splat of kind -1", splat(-1), false},
        {"an engraving series of no frames", engraving("", "dungeon/blockers/brazier/brazier", 0), false},
        {"an engraving above the data", engraving("dungeon/../../x.spr", "", 0), false},
        {"an engraving of a sprite file", engraving("dungeon/decor/floor_beetle.spr", "", 0), true},
    };
    for (const Case& c : cases) {
        SaveWriter out;
        c.write(out);
        SaveReader in(out.bytes());
        GameObj* loaded = readObject(in);
        EXPECT_EQ(loaded != nullptr, c.loads) << c.what << ": " << in.error();
        // A null result and a failed reader must go together; a caller may test either one.
        EXPECT_EQ(in.failed(), !c.loads) << c.what;
        // Refused records give null, which delete ignores.
        delete loaded;
    }
}

TEST_F(FurnitureTest, ALoadedCraftTableBlocksAndDoesNothing) {
    Level* level = map({"....."});
    SaveWriter out;
    // The bare base record is enough, as a craft table adds no fields; 15 is the id pinned for it
    // in the next test.
    writeBase(out, 15, 2, 0);
    SaveReader in(out.bytes());
    GameObj* loaded = readObject(in);
    ASSERT_NE(loaded, nullptr) << in.error();
    CraftTable* table = dynamic_cast<CraftTable*>(loaded);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->blocksMovement);
    EXPECT_STREQ(table->getActionName(), "Make Crafts");
    EXPECT_EQ(table->getName(), "Craft Table");
    EXPECT_EQ(table->activate(), 1);
    EXPECT_TRUE(standsOn(level, table, 2, 0));
    // The record holds no picture, so loading must have given the table its sprite.
    EXPECT_NE(table->bob.sprite, nullptr);
}

TEST_F(FurnitureTest, EveryFurnitureClassTakesItsFixedTypeId) {
    struct Case {
        const char* name;
        int id;
    };
    // A saved object begins with its type id, so changing a number here would make existing
    // records load as another class or not at all.
    const Case cases[] = {{"Breakable", 5}, {"VashkelStatue", 6}, {"Blocker", 7},   {"Splat", 8},
                          {"Engraving", 9}, {"RingOfProtection", 10}, {"CraftTable", 15}, {"Dirt", 16},
                          {"Door", 17},     {"Rift", 37},     {"Smoke", 42},  {"Roots", 43},
                          {"Stairs", 44},   {"Teleporter", 46}};
    for (const Case& c : cases) {
        EXPECT_EQ(getSerializableRegistry()->findTypeId(c.name), c.id) << c.name;
        EXPECT_NE(getSerializableRegistry()->definitionAt(c.id), nullptr) << c.name;
    }
    Teleporter glyph;
    EXPECT_EQ(glyph.getTypeId(), 46);
    EXPECT_EQ(glyph.destX, -1);
    EXPECT_EQ(glyph.destY, -1);
    // Doors are never saved: a record claiming one is refused.
    SaveWriter out;
    // 17 is the id of Door in the table above. Being registered is thus not enough for a class to
    // be loadable.
    writeBase(out, 17, 0, 0);
    SaveReader in(out.bytes());
    EXPECT_EQ(readObject(in), nullptr);
    EXPECT_TRUE(in.failed());
}
