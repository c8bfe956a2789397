/*
 * Checks how tweak XML becomes one integer table and one float table per difficulty, and that the
 * game's default tweak file is complete and within range. Small XML strings go through the parser
 * into the global tables, which are then read directly or through the lookup functions. Because
 * those tables are shared by the whole program, the fixture empties them around each of its tests.
 * The name lists at the top serve only the last test, which loads the real file and holds every
 * difficulty to them.
 */
#include "shell/tweak_db.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <physfs.h>

#include <cstring>
#include <fstream>
#include <set>

namespace {

// Clearing on both sides means a test neither inherits entries nor leaves them behind. The path
// given to the parser opens no file here: it is the name that error messages must carry.
struct FreshTweaks : ::testing::Test {
    void SetUp() override { clearTweakDB(); }
    void TearDown() override { clearTweakDB(); }
    bool parse(const std::string& xml) { return parseTweakDB("game//tweakDB.xml", xml.data(), xml.size()); }
};

// Every tuning name the game reads, integers and floats.
const char* const kIntNames[] = {
    "numstairs", "max shops", "minimum number of treasures", "maximum additional treasures", "num traps per level",
    "num shelves per level", "num quest statues", "num herring statues", "vashkel statues per level",
    "number of reagents per level", "treasure roll size", "weapon roll min", "weapon roll max", "armour roll min",
    "armour roll max", "ammo roll min", "ammo roll max", "food roll min", "food roll max", "potion roll min",
    "potion roll max", "mushroom roll min", "mushroom roll max", "wand roll min", "wand roll max", "ring roll min",
    "ring roll max", "lockpick roll min", "lockpick roll max", "anvil chance", "bbq chance", "dispenser chance",
    "evilchest chance", "fountain chance", "freezer chance", "grandchest chance", "minimum blockers",
    "blocker number a", "blocker number b", "minimum food per level", "number of teleporters", "groats per level",
    "minimum horde size", "additional horde size", "horde is overpowered change",
    "additional named monster damage per level", "additional named monster primary point budget",
    "additional named monster secondary point budget", "monsterspawnturns", "horde chance", "horde room grace period",
    "named monster chance", "minimum number of monsters in room", "additional number of monsters per room per level",
    "maximum number of additional monsters", "additional monsters grace period", "monster boost chance",
    "hpregenturns", "spregenturns", "monster level adder", "monster additional HP per level", "corpse time",
    "monster hurt anim time", "gold drop per level", "monster loot drop chance", "hit ammo drop percent",
    "midas scaler", "blood magic inc level 0", "blood magic inc level 1", "blood magic inc level 2", "experience n",
    "artifact quality museum multiplier", "item power granting chance", "lockpick exp", "herring divider",
    "vashkel statue break exp", "trap XP scale", "burn min", "burn max", "burn scale", "entropy min", "entropy max",
    "entropy scale", "tooltip border size",
};
// A name added here must also be above zero on each difficulty, while an integer name need only be
// present unless it is listed among the positive ones too.
const char* const kFloatNames[] = {
    "monster HP global scale", "monster additional HP percent per level", "bad weapon penalty",
    "bad dual wield penalty", "box muller std dev", "vending machine scale", "store buy price scaler",
    "store sell price scaler",
};
// Read as a one-in-n chance, a divisor, a period or a draw bound: 0 would break the game.
const char* const kPositiveInts[] = {
    "numstairs", "treasure roll size", "anvil chance", "bbq chance", "dispenser chance", "evilchest chance",
    "fountain chance", "freezer chance", "grandchest chance", "blocker number a", "blocker number b",
    "horde is overpowered change", "additional horde size", "minimum horde size", "monsterspawnturns",
    "horde chance", "named monster chance", "maximum number of additional monsters",
    "additional number of monsters per room per level", "monster boost chance", "hpregenturns", "spregenturns",
    "gold drop per level", "monster loot drop chance", "experience n", "item power granting chance",
    "herring divider", "burn scale", "burn max", "entropy max", "entropy scale", "monster hurt anim time",
    "corpse time", "maximum additional treasures", "groats per level",
};

}  // namespace

// Entries apply in file order. A plain tweak writes all three tables and one inside a section
// writes only its own, so x is 3, 3, 5, but the plain z after the medium section replaces that
// section's 2.5 with 1.5. Tag and attribute names match in any case.
TEST_F(FreshTweaks, SectionsOverrideTheDefaultsForTheirDifficultyAlone) {
    ASSERT_TRUE(parse(R"(<any>
        <tweak name="x" ival="3"/>
        <HARD><tweak name="x" ival="5"/></HARD>
        <tweak name="y" ival="1" fval="0.5"/>
        <Easy><TWEAK NAME="y" IVAL="2"/></Easy>
        <medium><tweak fval="2.5" name="z"/></medium>
        <tweak name="z" ival="7" fval="1.5"/>
        <tweak ival="9"/>
        <tweak name="a" NAME="b" ival="4" IVAL="6" extra="ignored"/>
      </any>)"));
    // The array positions are the table indexes: 0 easy, 1 medium, 2 hard.
    struct Case {
        const char* name;
        int ints[3];
        float floats[3];
    };
    // An override replaces the whole entry: the Easy y gives no fval, so its float drops from 0.5
    // to 0. A tweak without a name is kept under the empty string, and of name and NAME on one tag
    // the later wins, giving b with 6.
    const Case cases[] = {
        {"x", {3, 3, 5}, {0.0f, 0.0f, 0.0f}},
        {"y", {2, 1, 1}, {0.0f, 0.5f, 0.5f}},
        {"z", {7, 7, 7}, {1.5f, 1.5f, 1.5f}},
        {"", {9, 9, 9}, {0.0f, 0.0f, 0.0f}},
        {"b", {6, 6, 6}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(g_tweakInts[d][c.name], c.ints[d]) << c.name << " difficulty " << d;
            EXPECT_FLOAT_EQ(g_tweakFloats[d][c.name], c.floats[d]) << c.name << " difficulty " << d;
        }
    }
    EXPECT_EQ(g_tweakInts[0].count("a"), 0u);
    // -1 means that no difficulty section is open.
    EXPECT_EQ(g_tweakSection, -1);
}

TEST_F(FreshTweaks, LookupsWithoutAHeroReadTheEasyTableByExactName) {
    // The hard section's 99 must not show through, as the easy table holds 10. Unlike the tags,
    // tweak names are case-sensitive, so "gold" does not find "Gold".
    ASSERT_TRUE(parse(R"(<t><tweak name="Gold" ival="10" fval="0.25"/><hard><tweak name="Gold" ival="99"/></hard></t>)"));
    EXPECT_EQ(getTweakInt("Gold"), 10);
    EXPECT_FLOAT_EQ(getTweakFloat("Gold"), 0.25f);
    // A missing name reads 0 and stays in the table with that value.
    EXPECT_EQ(getTweakInt("gold"), 0);
    EXPECT_EQ(g_tweakInts[0].count("gold"), 1u);
    EXPECT_FLOAT_EQ(getTweakFloat("nothing"), 0.0f);
    EXPECT_EQ(getTweakInt(nullptr), 0);
}

TEST(TweakTable, DifficultiesOutsideTheThreeReadTheEasyTable) {
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {1 << 30, 0}};
    for (const auto& c : cases) EXPECT_EQ(tweakTableIndex(c[0]), c[1]) << c[0];
}

TEST_F(FreshTweaks, MalformedFilesFailWithAMessageNamingTheFile) {
    // In turn: no document at all, a root never closed, a section closed by the wrong tag, and an
    // attribute given twice. The third fails inside the easy section, which shows that the section
    // is reset on failure as well.
    const char* bad[] = {"", "<t><tweak name='a' ival='1'>", "<t><easy></t>", "<t><tweak name='a' name='b'/></t>"};
    for (const char* xml : bad) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(xml)) << xml;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("game//tweakDB.xml"), std::string::npos) << xml;
        EXPECT_EQ(g_tweakSection, -1) << xml;
    }
}

TEST_F(FreshTweaks, MissingFileFailsWithAMessageNamingIt) {
    testsupport::TempDir empty;
    testsupport::ScopedCwd cwd(empty.path());
    PHYSFS_init(nullptr);
    // The working directory and the PhysicsFS root are the same empty folder, so the file is found
    // through neither.
    PHYSFS_mount(empty.path().c_str(), "/", 0);
    ::testing::internal::CaptureStderr();
    // A non-fatal check, so that a failure still reaches the deinit below and PhysicsFS is not
    // left running for later tests.
    EXPECT_FALSE(loadTweakDB());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("game//tweakDB.xml"), std::string::npos);
    PHYSFS_deinit();
}

TEST_F(FreshTweaks, DefaultDatabaseHoldsEveryNameTheGameReadsForEveryDifficulty) {
    testsupport::GameWorkingFolder folder;
    ASSERT_TRUE(loadTweakDB());

    std::set<std::string> names(std::begin(kIntNames), std::end(kIntNames));
    names.insert(std::begin(kFloatNames), std::end(kFloatNames));
    // Adds the names written as literals in calls to the lookup functions in the source, so a new
    // lookup without a default entry fails here even if the lists above were not extended.
    for (const std::string& n : testsupport::literalArgumentsInSource("getTweak(Int|Float)")) names.insert(n);
    for (const std::string& name : names) {
        // Presence is tested with count before any value is read, because indexing a map with a
        // missing name would insert it as 0 and hide the gap. Float names are looked for in the
        // integer table too.
        for (int d = 0; d < 3; ++d) EXPECT_EQ(g_tweakInts[d].count(name), 1u) << "\"" << name << "\" missing on difficulty " << d;
    }
    for (const char* name : kPositiveInts) {
        for (int d = 0; d < 3; ++d) EXPECT_GT(g_tweakInts[d][name], 0) << name << " on difficulty " << d;
    }
    for (const char* name : kFloatNames) {
        for (int d = 0; d < 3; ++d) EXPECT_GT(g_tweakFloats[d][name], 0.0f) << name << " on difficulty " << d;
    }
    // The treasure ranges lie inside the roll and do not overlap.
    const char* kinds[] = {"weapon", "armour", "ring", "ammo", "potion", "lockpick", "mushroom", "wand", "food"};
    for (int d = 0; d < 3; ++d) {
        // One slot per possible roll, from 0 to the size less one, with -1 for a roll no kind has
        // claimed. Both range ends are inclusive: if weapon had 0 to 9 and armour 9 to 19, slot 9
        // would already hold 0 when armour reached it. Unclaimed rolls are allowed.
        std::vector<int> owner(g_tweakInts[d]["treasure roll size"], -1);
        for (int k = 0; k < 9; ++k) {
            int lo = g_tweakInts[d][std::string(kinds[k]) + " roll min"];
            int hi = g_tweakInts[d][std::string(kinds[k]) + " roll max"];
            // These three are fatal because the loop below indexes the vector with the range, and
            // a bad bound would run outside it.
            ASSERT_LE(0, lo) << kinds[k];
            ASSERT_LE(lo, hi) << kinds[k];
            ASSERT_LT(hi, static_cast<int>(owner.size())) << kinds[k];
            for (int r = lo; r <= hi; ++r) {
                EXPECT_EQ(owner[r], -1) << kinds[k] << " overlaps at " << r;
                owner[r] = k;
            }
        }
    }
}
