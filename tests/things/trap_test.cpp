// Traps on small drawn levels: the roll, the emitters their placement makes, springing by the hero
// and by monsters, disarming and carrying off, and their save record. Their spell is a marker
// (magic/cast_marks.h), so each cast leaves a mark on the square it struck.
#include "things/trap.h"

#include "creatures/hero_hand.h"
#include "creatures/hero_skills.h"
#include "levels/object_queues.h"
#include "magic/cast_marks.h"
#include "magic/spell_fixture.h"
#include "support/silent_sounds.h"
#include "things/decorations.h"
#include "things/item_factory.h"

#include <algorithm>

namespace {

// Lays traps from a small item database whose spell leaves marks instead of doing harm. Placing a
// trap settles its emitter's square at once, but the emitter stands on the level only after
// flushMoves(), so tests that look for it call that first.
struct TrapTest : SpellFixture {
    void SetUp() override {
        SpellFixture::SetUp();
        // The plates have no origin and so no emitter; the walls and the vent do. Sting Plate,
        // Spike Wall and Vent cover the three trigger rules, Ghost Plate names a spell that does
        // not exist, and Pebble is an item that is no trap.
        const std::string items = R"(<items>
            <item name="Sting Plate" iconFile="items/traps/sting_plate.png"><trap level="1" trigger="once" casts="Sting"/></item>
            <item name="Spike Wall"><trap level="2" trigger="charges" charges="3" casts="Sting" originMount="wall"
                  originFacing="south" origin="dungeon/traps/spike.spr"/></item>
            <item name="Vent"><trap level="3" trigger="lasts" casts="Sting" originMount="floor" originFacing="east"
                  origin="dungeon/traps/vent.spr"/></item>
            <item name="Ghost Plate"><trap level="5" trigger="once" casts="No Such Spell"/></item>
            <item name="Dart Wall"><trap level="2" trigger="once" casts="Sting" originMount="wall" originFacing="west"
                  origin="dungeon/traps/dart.spr"/></item>
            <item name="Pebble"><gem/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        sting = testsupport::addMarkerSpell("Sting");
        std::copy(std::begin(g_experienceTable), std::end(g_experienceTable), savedExperience);
        // Puts every level far out of reach, so that experience earned in a test cannot raise the
        // hero and upset the numbers set for him.
        std::fill(std::begin(g_experienceTable), std::end(g_experienceTable), 1 << 30);
        // Experience for a trap comes to its level plus one, times this scale: a level 2 trap
        // gives (2 + 1) * 10 = 30.
        for (auto& table : g_tweakInts) table["trap XP scale"] = 10;
    }
    void TearDown() override {
        // Forgets the item without deleting it, so a test that ends with an item in the hand must
        // delete it itself.
        g_heldItem = nullptr;
        SpellFixture::TearDown();
        freeItemDB();
        clearTweakDB();
        // The table is global, so later tests would otherwise run with the raised one.
        std::copy(std::begin(savedExperience), std::end(savedExperience), g_experienceTable);
    }

    Trap* trap(const char* name, int x, int y) {
        Trap* made = new Trap(findItemDefByName(name));
        made->placeAt(x, y, level, 0);
        return made;
    }
    // The hero's trap sense, trap level and sneakiness until his next recompute.
    static void heroTrapStats(int sense, int trapLevel, int sneakiness) {
        g_player->secondaryTotal[kStatTrapSense] = sense;
        g_player->secondaryTotal[kStatTrapLevel] = trapLevel;
        g_player->secondaryTotal[kStatSneakiness] = sneakiness;
    }
    // A trap that is used up is queued for destruction and not deleted at once, which is why the
    // tests can still read its fields afterwards.
    static bool queued(GameObj* object) {
        return std::find(g_pendingDestroy.begin(), g_pendingDestroy.end(), object) != g_pendingDestroy.end();
    }
    std::vector<testsupport::CastMark> marks() const { return testsupport::castMarks(*level); }

    SpellDef* sting = nullptr;
    int savedExperience[kExperienceTableSize] = {};
    testsupport::SilentSoundEffects silent;
};

}  // namespace

TEST(TrapRules, TheRollAndTheDisarmChance) {
    struct Roll {
        int sense, level, sneakiness, r;
        bool fails;
    };
    // A sum of 100 or more never sets a trap off: the roll is 0 to 99.
    const Roll rolls[] = {{40, 30, 30, 99, false}, {1, 0, 0, 99, true}, {0, 0, 0, 0, false},
                          {0, 0, 0, 1, true},      {50, 0, 0, 50, false}, {49, 0, 0, 50, true}};
    // The roll fails when it is above the sum of the three: with a sum of 50 a roll of 50 holds,
    // with 49 it fails, and with 0 only a roll of 0 holds.
    for (const Roll& c : rolls) EXPECT_EQ(trapRollFails(c.sense, c.level, c.sneakiness, c.r), c.fails) << c.r;
    struct Chance {
        int heroLevel, trapLevel, chance;
    };
    // Fault mended: more than ten levels short shows 0, not a negative chance.
    const Chance chances[] = {{4, 5, 45}, {3, 5, 40}, {0, 10, 0}, {0, 15, 0}, {5, 5, 50}};
    // Even levels give 50, and each level short takes off 5, down to 0: 4 against 5 gives 45, and
    // 0 against 15 would be -25 and gives 0.
    for (const Chance& c : chances) EXPECT_EQ(trapDisarmChance(c.heroLevel, c.trapLevel), c.chance) << c.trapLevel;
}

TEST_F(TrapTest, TheFactoryMakesAHiddenTrapWithTheDefinitionsCharges) {
    map({"....."});
    Item* made = createItem(findItemDefByName("Spike Wall"));
    ASSERT_NE(made, nullptr);
    Trap* spikes = dynamic_cast<Trap*>(made);
    ASSERT_NE(spikes, nullptr);
    EXPECT_EQ(spikes->getTypeId(), 47);
    EXPECT_EQ(spikes->type, kItemTrap);
    // The kind is the definition's index in the item database, and it is what a loaded trap finds
    // its definition by.
    EXPECT_EQ(spikes->kind, findItemDefByName("Spike Wall")->index);
    EXPECT_EQ(spikes->charges, 3);
    EXPECT_EQ(spikes->stackable, 1);
    EXPECT_EQ(spikes->revealed, 0);
    EXPECT_FALSE(spikes->blocksMovement);
    // It was never placed on the level, so the test still owns it.
    delete made;
}

TEST_F(TrapTest, SteppingOnATrapRollsAndSpringsByItsTriggerRule) {
    struct Case {
        const char* what;
        const char* trapName;
        const char* row;
        int sneakiness;
        bool springs, gone, sells;
        int chargesLeft;
    };
    // Sense is 1 and trap level 0 throughout, so sneakiness alone decides: 99 makes the sum 100
    // and beats the roll of 99, while 0 leaves a sum of 1 that fails. A 0 in the last column means
    // that the charges are not checked.
    const Case cases[] = {
        {"a sum of 100", "Sting Plate", ".....", 99, false, false, false, 0},
        {"a once-trap", "Sting Plate", ".....", 0, true, true, false, 0},
        {"a charged trap", "Spike Wall", "#####", 0, true, false, false, 2},
        {"a lasting one", "Vent", ".....", 0, true, false, false, 0},
        {"shop floor", "Sting Plate", "sssss", 0, false, false, true, 0},
        {"a missing spell", "Ghost Plate", ".....", 0, false, true, false, 0},
    };
    for (const Case& c : cases) {
        map({c.row, "....."});
        hero(0, 1);
        Trap* t = trap(c.trapName, 4, 1);
        // Row 0 holds the drawn shop floor, so this trap is moved up there; a trap placed on it
        // becomes unpaid goods.
        if (c.sells) t->placeAt(4, 0, level, 0);
        flushMoves();
        heroTrapStats(1, 0, c.sneakiness);
        scriptGameRand({32767});  // the roll is 99
        g_player->placeAt(t->x, t->y, level, 0);
        // The hero is put on the square directly, and the step is then reported to the trap by
        // hand.
        t->onPlayerStep();
        EXPECT_EQ(t->unpaid, c.sells ? 1 : 0) << c.what;
        // Stepping on a trap shows it even when the roll holds, as in the first case; only the one
        // for sale stays hidden.
        EXPECT_EQ(t->revealed, c.sells ? 0 : 1) << c.what;
        EXPECT_EQ(marks().size(), c.springs ? 1u : 0u) << c.what;
        if (c.springs) {
            EXPECT_EQ(marks()[0].x, t->x) << c.what;
            // The hero counts as the caster of the spell that strikes him.
            EXPECT_EQ(marks()[0].caster, g_player) << c.what;
            EXPECT_TRUE(g_player->interrupted) << c.what;
        }
        // The trap with the missing spell leaves no mark and yet is used up like any other
        // once-trap.
        EXPECT_EQ(queued(t), c.gone) << c.what;
        EXPECT_EQ(t->sprung, c.gone ? 1 : 0) << c.what;
        if (c.chargesLeft) EXPECT_EQ(t->charges, c.chargesLeft) << c.what;
        g_player->interrupted = false;
        dropHero();
        // The next pass draws a new level, so no pointer to this one's traps may stay in the
        // queue.
        g_pendingDestroy.clear();
    }
}

TEST_F(TrapTest, AWalkingMonsterSetsATrapOffOnlyWhereTheHeroHasLooked) {
    map({"....."});
    hero(0, 0);
    Trap* plate = trap("Sting Plate", 3, 0);
    Trap* untouched = trap("Sting Plate", 4, 0);
    Monster* rat = monster(3, 0);
    // The rat stands on the trap, but the hero has not seen the square, so the step must do
    // nothing at all.
    level->squareAt(3, 0)->mapped = 0;
    scriptGameRand({32767});
    plate->onSteppedOnBy(rat);
    EXPECT_EQ(plate->revealed, 0);
    // The scripted draw is still waiting, which proves that no roll was made.
    EXPECT_EQ(scriptedGameRandLeft(), 1u);

    level->squareAt(3, 0)->mapped = 1;
    plate->onSteppedOnBy(rat);
    EXPECT_EQ(plate->revealed, 1);
    ASSERT_EQ(marks().size(), 1u);
    // Struck where the monster stands, as cast by the hero.
    EXPECT_EQ(marks()[0].x, 3);
    EXPECT_EQ(marks()[0].caster, g_player);
    EXPECT_TRUE(queued(plate));
    // Set off by nobody, the other stays hidden and nameless beyond his trap sense.
    EXPECT_EQ(untouched->revealed, 0);
    EXPECT_EQ(untouched->getName(), "");
    EXPECT_EQ(untouched->getActionName(), nullptr);
}

TEST_F(TrapTest, EmittersAreFoundBehindTheTrapAndAWallSearchThatMeetsStairsOrTheEdgeRemovesIt) {
    // Facing south: the hole is searched northward.
    map({"#####", ".....", "....."});
    Trap* spikes = trap("Spike Wall", 1, 2);
    flushMoves();
    // From (1, 2) the search passes the floor at (1, 1) and stops at the first wall, (1, 0), where
    // a blocker then stands.
    EXPECT_EQ(spikes->emitterX, 1);
    EXPECT_EQ(spikes->emitterY, 0);
    ASSERT_EQ(level->squareAt(1, 0)->objects.size(), 1u);
    EXPECT_NE(dynamic_cast<Blocker*>(level->squareAt(1, 0)->objects.front()), nullptr);
    EXPECT_FALSE(queued(spikes));

    Trap* stairward = trap("Spike Wall", 3, 2);
    // The first placement found the wall at (3, 0). With stairs now in between, placing the trap
    // again meets them first, and the trap is queued for removal.
    level->squareAt(3, 1)->terrain = kTerrainStairsDown;
    stairward->placeAt(3, 2, level, 0);
    EXPECT_TRUE(queued(stairward));
    g_pendingDestroy.clear();

    // Facing west, searched eastward: fault mended, the east edge ends the search too.
    map({"....."});
    Trap* darts = trap("Dart Wall", 1, 0);
    // East of (1, 0) there is only floor up to the edge, so no wall is found and the trap goes.
    EXPECT_TRUE(queued(darts));
    g_pendingDestroy.clear();

    // A floor device lies on the floor behind it, never off the map.
    map({"......", "......"});
    Trap* vent = trap("Vent", 5, 0);
    flushMoves();
    EXPECT_EQ(vent->emitterY, 0);
    // Only the range is checked, because the distance behind the trap is not fixed: facing east
    // from x = 5, the device may lie anywhere from 0 to 4.
    EXPECT_GE(vent->emitterX, 0);
    EXPECT_LE(vent->emitterX, 4);
    EXPECT_EQ(level->squareAt(vent->emitterX, 0)->objects.size(), 1u);
    Trap* edgeVent = trap("Vent", 0, 1);
    flushMoves();
    // Behind x = 0 lies the edge of the map, so the trap's own square serves as the source.
    EXPECT_EQ(edgeVent->emitterX, 0);

    // Fault mended: a device in a passage one square wide walled off all beyond it. None stands
    // there; the spell comes from the trap's own square, and a device in a room stops short of
    // the passage.
    map({"......"});
    Trap* corridorVent = trap("Vent", 5, 0);
    flushMoves();
    // The emitter is the trap's own square, and the loop below confirms that nothing was put in
    // the passage.
    EXPECT_EQ(corridorVent->emitterX, 5);
    for (int x = 0; x < 5; ++x) EXPECT_TRUE(level->squareAt(x, 0)->objects.empty()) << x;
    // The room covers columns 3 to 5, and the passage enters it along the middle row from columns
    // 0 to 2.
    map({"###...", "......", "###..."});
    // One placement could miss the passage by luck, so twenty are tried.
    for (int attempt = 0; attempt < 20; ++attempt) {
        Trap* roomVent = trap("Vent", 5, 1);
        flushMoves();
        EXPECT_GE(roomVent->emitterX, 3) << "never in the passage";
    }
}

TEST_F(TrapTest, DisarmingOrPickingUpAsTheHerosTrapLevelAllows) {
    struct Case {
        const char* what;
        const char* trapName;
        int heroTrapLevel;
        int crafted;
        int experience;
        bool inHand;
    };
    // A trap goes into the hand only when the hero's level is above its own and it has no emitter.
    // Experience follows the level: 20 for level 1, 30 for level 2 and 40 for level 3, but none
    // for a crafted one.
    const Case cases[] = {
        {"outclassed without an emitter: carried off", "Sting Plate", 2, 0, 20, true},
        {"the same, crafted: no experience", "Sting Plate", 2, 1, 0, true},
        {"outclassed with an emitter: disarmed and gone", "Spike Wall", 3, 0, 30, false},
        {"of his own level: disarmed and gone", "Vent", 3, 0, 40, false},
    };
    for (const Case& c : cases) {
        // The wall row gives Spike Wall a place for its emitter at (1, 0); without it the trap
        // would be queued for removal on being placed.
        map({"#####", "....."});
        hero(0, 1);
        Trap* t = trap(c.trapName, 1, 1);
        flushMoves();
        t->craftedMark = c.crafted;
        heroTrapStats(1, c.heroTrapLevel, 0);
        g_player->experience = 0;
        EXPECT_EQ(t->activate(), 1) << c.what;
        EXPECT_EQ(g_player->experience, c.experience) << c.what;
        EXPECT_EQ(t->disarmed, 1) << c.what;
        EXPECT_EQ(g_heldItem == t, c.inHand) << c.what;
        // A trap ends either in the hand or in the destroy queue, never in both.
        EXPECT_EQ(queued(t), !c.inHand) << c.what;
        // A carried trap is now the test's own, as TearDown merely forgets what is in the hand.
        if (c.inHand) delete t;
        g_heldItem = nullptr;
        g_pendingDestroy.clear();
        dropHero();
    }
}

TEST_F(TrapTest, AClickDoesNothingOnATrapHeStandsOnOrHasNotFound) {
    map({"......"});
    hero(0, 0);
    // Trap level 9 is far above the plate's level 1, so neither refusal below can come from a lack
    // of skill. A sense of 1 does not reach the plate five squares away.
    heroTrapStats(1, 9, 0);
    Trap* far = trap("Sting Plate", 5, 0);
    EXPECT_EQ(far->activate(), 0);
    Trap* under = trap("Sting Plate", 0, 0);
    EXPECT_EQ(under->activate(), 0);
    EXPECT_EQ(g_heldItem, nullptr);
}

TEST_F(TrapTest, TheRecordKeepsTheEmitterAndFlagsButTheChargesComeBackFull) {
    map({"#####", "....."});
    hero(0, 1);
    Trap* spikes = trap("Spike Wall", 2, 1);
    flushMoves();
    // Set below the definition's 3, so that a charge count taken from the record would show as 1.
    spikes->charges = 1;
    spikes->revealed = 1;
    spikes->disarmed = 1;
    std::string error;
    std::unique_ptr<GameObj> loaded = testsupport::reloadObject(spikes, &error);
    Trap* copy = dynamic_cast<Trap*>(loaded.get());
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(copy->def, spikes->def);
    EXPECT_EQ(copy->charges, 3);
    EXPECT_EQ(copy->emitterX, 2);
    EXPECT_EQ(copy->emitterY, 0);
    EXPECT_EQ(copy->revealed, 1);
    EXPECT_EQ(copy->disarmed, 1);
    EXPECT_EQ(copy->x, 2);
    // Loading makes no second emitter.
    EXPECT_EQ(level->squareAt(2, 0)->objects.size(), 1u);
    loaded.reset();

    // A saved kind that no trap definition has refuses the load.
    spikes->kind = findItemDefByName("Pebble")->index;
    // No object comes back, and the error names the class that refused.
    EXPECT_EQ(testsupport::reloadObject(spikes, &error), nullptr);
    EXPECT_NE(error.find("Trap"), std::string::npos) << error;
}

TEST_F(TrapTest, DroppingAStackOfThreeTrapKitsLeavesOneArmedTrapAndTwoInHand) {
    map({"....."});
    hero(0, 0);
    Trap* kits = new Trap(findItemDefByName("Sting Plate"));
    kits->count = 3;
    g_heldItem = kits;
    g_player->dropHeldItemOn(1, 0);
    // The stack in the hand stays the same object with one taken off; what lies on the floor is a
    // new trap with a count of 1.
    EXPECT_EQ(g_heldItem, kits);
    EXPECT_EQ(kits->count, 2);
    ASSERT_EQ(level->squareAt(1, 0)->objects.size(), 1u);
    Trap* laid = dynamic_cast<Trap*>(level->squareAt(1, 0)->objects.front());
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid->def, kits->def);
    EXPECT_EQ(laid->count, 1);
    EXPECT_EQ(laid->disarmed, 1);
    EXPECT_EQ(laid->sprung, 0);
    g_heldItem = nullptr;
    // The two left over were never placed, so the test deletes them; the one on the floor stays
    // with the level.
    delete kits;
}

TEST_F(TrapTest, AnEmitterSquareAlreadyTakenGetsNoSecondBlocker) {
    // Fault mended: a device queued onto the hero's, a monster's or another device's square
    // stood two blockers on one square.
    map({"#####", "##...", "....."});
    // The hero stands directly behind the vent, on the very square its device would take.
    hero(2, 1);
    Trap* vent = trap("Vent", 3, 1);
    Trap* first = trap("Spike Wall", 3, 2);
    // Both wall traps are in column 3 and search northward, so both end at the wall (3, 0). All
    // three are placed before the queue is flushed, so the first blocker is not yet standing when
    // the second is asked for.
    Trap* second = trap("Spike Wall", 3, 1);
    flushMoves();
    // The emitter's place is kept even where no blocker could be put, so a trap may cast from an
    // occupied square.
    EXPECT_EQ(vent->emitterX, 2);
    EXPECT_EQ(vent->emitterY, 1);
    EXPECT_EQ(first->emitterY, 0);
    EXPECT_EQ(second->emitterY, 0);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 3; ++y) {
            int blockers = 0;
            // Counts whatever blocks movement and not just emitters, over the whole map.
            for (GameObj* object : level->squareAt(x, y)->objects) blockers += object->blocksMovement ? 1 : 0;
            EXPECT_LE(blockers, 1) << x << "," << y;
        }
    }
}
