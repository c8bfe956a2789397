/*
 * Feeds branch databases, mostly short XML strings, to parseBranchDB and checks the records that
 * land in the global g_branches. Parsing adds to that list and does not start it afresh, so the
 * fixture empties it after each test, and loops that parse several documents empty it themselves.
 * The lookups by depth, id and tile name work on the same list. Other tests step TileAnim by hand
 * to pin its frame and timer arithmetic, and the later ones check that bad numbers or a wrong root
 * are refused with a message naming the trouble.
 */
#include "engine/sprite.h"
#include "levels/branch_db.h"
#include "support/malformed_input.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Without further arguments no pictures are loaded and the text may be part of a database: other
// root names than <branches> and gaps in the depths are accepted. The name "test" turns up in
// error messages.
bool parse(const std::string& xml) { return parseBranchDB("test", xml.data(), xml.size()); }

struct BranchDbTest : ::testing::Test {
    // The branches are global, so those of one test would otherwise be counted and found by the
    // next.
    ~BranchDbTest() override { freeBranchDB(); }
};

}  // namespace

TEST_F(BranchDbTest, ReadsEveryFieldAndKeepsTheDefaults) {
    // The element is in capitals here and in small letters in the other tests; both are read.
    // Attributes left out on purpose, such as genshops or ns_left, show the defaults.
    ASSERT_TRUE(parse(R"(<branches>
      <BRANCH name="Deep" id="4" depth="7" generator="2" corners="3">
        <leveldata min="3" max="5" banner="b.png" genlakes="1"/>
        <map map="m.txt" level="2"/>
        <tileset name="tilesets/deep.png"/>
        <music name="tunes/deep.ogg"/>
        <seed name="Start"/><seed/>
        <doorinfo ew_top="a.spr" ns_right="d.spr"/>
        <chestinfo closed="c.png"/>
        <breakable name="pot" png="pot.png" pngBroken="potb.png" pngSeriesBreak="potx" pngBreakFirst="1"
                   pngBreakNum="3" pngBreakRate="80" sprite="ignored.spr" vis="2"/>
        <breakable name="urn" sprite="urn.spr" sfx="crack"/>
        <blocker sprite="s.spr" pngSprite="series" pngNum="4" passable="1"/>
        <blocker png="rock.png"/>
      </BRANCH></branches>)"));
    ASSERT_EQ(g_branches.size(), 1u);
    const BranchDef& b = *g_branches[0];
    EXPECT_EQ(b.name, "Deep");
    EXPECT_EQ(b.id, 4);
    EXPECT_EQ(b.depth, 7);
    EXPECT_EQ(b.generator, 2);
    EXPECT_TRUE(b.corners);
    EXPECT_EQ(b.minLevel, 3);
    EXPECT_EQ(b.maxLevel, 5);
    EXPECT_EQ(b.bannerName, "b.png");
    EXPECT_TRUE(b.genlakes);
    EXPECT_FALSE(b.genshops);
    EXPECT_FALSE(b.gencoffins);
    ASSERT_EQ(b.levelMaps.size(), 1u);
    EXPECT_EQ(b.levelMaps[0].map, "m.txt");
    EXPECT_EQ(b.levelMaps[0].level, 2);
    EXPECT_EQ(b.tilesetName, "tilesets/deep.png");
    EXPECT_EQ(b.music, "tunes/deep.ogg");
    // A seed without a name still takes its place in the list, as an empty string.
    EXPECT_EQ(b.seedRooms, (std::vector<std::string>{"Start", ""}));
    EXPECT_EQ(b.doorEwTop, "a.spr");
    // Each door piece has its own default, so giving two of them leaves the other two as they
    // were.
    EXPECT_EQ(b.doorEwBottom, "dungeon/door_wood3x3_ew_bottom.spr");
    EXPECT_EQ(b.doorNsLeft, "dungeon/door_wood3x3_ns_left.spr");
    EXPECT_EQ(b.doorNsRight, "d.spr");
    EXPECT_EQ(b.chestOpen, "dungeon/chest1_open.png");
    EXPECT_EQ(b.chestClosed, "c.png");
    EXPECT_EQ(b.chestBroken, "dungeon/chest1_broken.png");
    ASSERT_EQ(b.breakables.size(), 2u);
    EXPECT_EQ(b.breakables[0].png, "pot.png");
    EXPECT_EQ(b.breakables[0].pngSeriesBreak, "potx");
    EXPECT_EQ(b.breakables[0].pngBreakFirst, 1);
    EXPECT_EQ(b.breakables[0].pngBreakNum, 3);
    EXPECT_EQ(b.breakables[0].pngBreakRate, 80);
    EXPECT_EQ(b.breakables[0].vis, 2);
    // A breakable that names no sound gets this one; the urn below brings its own.
    EXPECT_EQ(b.breakables[0].sfx, "breakable");
    EXPECT_EQ(b.breakables[1].sprite, "urn.spr");
    EXPECT_EQ(b.breakables[1].sfx, "crack");
    ASSERT_EQ(b.blockers.size(), 2u);
    EXPECT_EQ(b.blockers[0].sprite, "s.spr");
    EXPECT_EQ(b.blockers[0].pngNum, 4);
    EXPECT_EQ(b.blockers[0].passable, 1);
    EXPECT_EQ(b.blockers[0].animate, 0);
    EXPECT_EQ(b.blockers[1].png, "rock.png");
    // The tile set's name is kept, but its picture is not loaded by a plain parse.
    EXPECT_FALSE(b.tilesetImage);
}

TEST_F(BranchDbTest, TilesGoToFloorDecorOrTheNamedMapWithTheirDefaults) {
    ASSERT_TRUE(parse(R"(<b><branch id="0">
        <tile name="floor" startX="3" startY="2"/>
        <tile name="floor" startX="4" startY="2" endX="-1" endY="5"/>
        <tile name="wallDecor" startX="1" startY="1" numframes="3" skip="1" framerate="50" pingpong="7"/>
        <tile name="Floor" startX="9" startY="9"/>
        <tile name="wall" startX="1" startY="0"/>
        <tile name="wall" startX="2" startY="0" endY="1"/>
      </branch></b>)"));
    BranchDef& b = *g_branches[0];
    ASSERT_EQ(b.floor.size(), 2u);
    const TileAnim& f = b.floor[0];
    // A tile without an end covers one cell, so the end is copied from the start.
    EXPECT_EQ(f.endX, 3);
    EXPECT_EQ(f.endY, 2);
    // No frame count is stored as -1, which advance treats as a single still picture.
    EXPECT_EQ(f.numframes, -1);
    EXPECT_EQ(f.step, 1);
    EXPECT_EQ(f.frame, 0);
    EXPECT_EQ(b.floor[1].endX, 4);  // an explicit -1 is the same as none
    EXPECT_EQ(b.floor[1].endY, 5);
    ASSERT_EQ(b.wallDecor.size(), 1u);
    // The file says 7; the flag is stored as 1.
    EXPECT_EQ(b.wallDecor[0].pingpong, 1);
    EXPECT_EQ(b.wallDecor[0].skip, 1);
    // Only the exact names "floor" and "wallDecor" are lists; a later tile of a name replaces the first.
    ASSERT_NE(b.findTileAnimation("Floor"), nullptr);
    ASSERT_NE(b.findTileAnimation("wall"), nullptr);
    // The second "wall" replaces the whole record, which is why startX is 2 and not the 1 of the
    // first.
    EXPECT_EQ(b.findTileAnimation("wall")->startX, 2);
    EXPECT_EQ(b.findTileAnimation("wall")->endY, 1);
    EXPECT_EQ(b.findTileAnimation("nothing"), nullptr);
}

TEST_F(BranchDbTest, BranchesListInClosingOrderAndDepthLookupTakesTheFirst) {
    ASSERT_TRUE(parse(R"(<b>
        <branch id="1"><leveldata min="0" max="4"/>
          <branch id="2"><leveldata min="3" max="9"/></branch>
        </branch>
        <branch id="3"><leveldata min="2" max="9"/></branch>
      </b>)"));
    // The inner branch replaced the outer one while it was being parsed: a branch has one record.
    ASSERT_EQ(g_branches.size(), 2u);
    EXPECT_EQ(g_branches[0]->id, 2);
    EXPECT_EQ(g_branches[1]->id, 3);
    // Depth 3 lies in both branches, 3 to 9 and 2 to 9, and the earlier in the list wins. Depth 2
    // lies only in the later one, so list order matters just where ranges overlap.
    EXPECT_EQ(findBranchForDepth(3)->id, 2);
    EXPECT_EQ(findBranchForDepth(2)->id, 3);
    EXPECT_EQ(findBranchForDepth(10), nullptr);
    EXPECT_EQ(findBranchById(3), g_branches[1].get());
    // The outer branch was overwritten before it could be listed, so its id is unknown afterwards.
    EXPECT_EQ(findBranchById(1), nullptr);
}

TEST_F(BranchDbTest, FaultChildBeforeAnyBranchIsIgnored) {
    ASSERT_TRUE(parse(R"(<b><tile name="wall" startX="1"/><seed name="x"/><leveldata min="0" max="9"/>
                         <branch id="5"/></b>)"));
    ASSERT_EQ(g_branches.size(), 1u);
    EXPECT_TRUE(g_branches[0]->tileAnims.empty());
    EXPECT_TRUE(g_branches[0]->seedRooms.empty());
    // The stray leveldata said 9; a 0 here shows that it was not saved up for the branch that
    // follows.
    EXPECT_EQ(g_branches[0]->maxLevel, 0);
}

TEST_F(BranchDbTest, AnUnclosedBranchIsNotAddedAndTheLoadFails) {
    ::testing::internal::CaptureStderr();
    // A branch joins the list at its closing tag, so the finished first one stays although the
    // parse as a whole fails, and the second leaves no trace.
    EXPECT_FALSE(parse(R"(<b><branch id="1"></branch><branch id="2">)"));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(g_branches.size(), 1u);
    EXPECT_EQ(g_branches[0]->id, 1);
}

TEST_F(BranchDbTest, EveryDepthMustLieInABranch) {
    ASSERT_TRUE(parse(R"(<b><branch id="0"><leveldata min="0" max="3"/></branch>
                           <branch id="1"><leveldata min="5" max="9"/></branch></b>)"));
    ::testing::internal::CaptureStderr();
    // The ranges 0 to 3 and 5 to 9 leave out depth 4, and the message has to name it.
    EXPECT_FALSE(checkBranchCoverage());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("depth 4"), std::string::npos);
    // This parse adds to the two branches already there, and the new one fills the gap, so the
    // same check now passes.
    ASSERT_TRUE(parse(R"(<b><branch id="2"><leveldata min="4" max="4"/></branch></b>)"));
    EXPECT_TRUE(checkBranchCoverage());
}

TEST(TileAnim, FaultPingPongTurnsAtTheLastFrameOfTheStrip) {
    struct Case {
        int numframes;
        int pingpong;
        std::vector<int> frames;  // after each call of one period and a bit
    };
    // With 4 frames and ping-pong the frames run 1 2 3 2 1 0 and start over, a period of 6 calls
    // in which neither end is shown twice in a row. Two frames simply alternate. A count of 1 or
    // -1 has nowhere to go and stays at 0.
    const Case cases[] = {
        {4, 1, {1, 2, 3, 2, 1, 0, 1, 2}},
        {4, 0, {1, 2, 3, 0, 1}},
        {2, 1, {1, 0, 1, 0}},
        {1, 1, {0, 0}},
        {-1, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        TileAnim t;
        t.numframes = c.numframes;
        t.pingpong = c.pingpong;
        t.framerate = 100;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // A step needs more than the period of 100, so 101 makes exactly one per call and
            // leaves 1 more on the timer.
            t.advance(101);
            EXPECT_EQ(t.frame, c.frames[i]) << "numframes " << c.numframes << " pingpong " << c.pingpong << " call " << i;
            EXPECT_GE(t.frame, 0);
            // A count of -1 still has its one picture, hence the lower bound of 1.
            EXPECT_LT(t.frame, std::max(1, c.numframes));
        }
    }
}

TEST(TileAnim, OneStepPerCallKeepingTheRemainder) {
    TileAnim t;
    t.numframes = 4;
    t.framerate = 100;
    t.advance(100);  // not more than one period: nothing
    EXPECT_EQ(t.frame, 0);
    EXPECT_EQ(t.timer, 100);
    // The timer reaches 350, one period is taken off and one frame passed. The 250 left over waits
    // for later calls, so a long pause is caught up one frame per call.
    t.advance(250);
    EXPECT_EQ(t.frame, 1);
    EXPECT_EQ(t.timer, 250);
}

TEST_F(BranchDbTest, FloorTilesNeverAnimate) {
    ASSERT_TRUE(parse(R"(<b><branch id="0">
        <tile name="floor" startX="0" startY="0" numframes="3" framerate="10"/>
        <tile name="wallDecor" startX="0" startY="0" numframes="3" framerate="10"/>
        <tile name="lava" startX="0" startY="0" numframes="3" framerate="10"/>
      </branch></b>)"));
    BranchDef& b = *g_branches[0];
    // 11 exceeds the frame time of 10, which is enough for one step. The three tiles have the same
    // settings, so only the list a tile is in can hold it at frame 0.
    b.updateTileAnimations(11);
    EXPECT_EQ(b.floor[0].frame, 0);
    EXPECT_EQ(b.wallDecor[0].frame, 1);
    EXPECT_EQ(b.findTileAnimation("lava")->frame, 1);
}

TEST_F(BranchDbTest, TheDefaultDatabaseCoversTheDungeonWithEveryTileTheLevelsNeed) {
    std::string xml = testsupport::readFile(testsupport::sourceFolder() + "/data/game/branchDB.xml");
    ASSERT_TRUE(parse(xml));
    EXPECT_TRUE(checkBranchCoverage());
    const char* required[] = {"stairsup", "stairsdown", "wall", "wall_lr", "wall_l", "wall_r", "top_c", "top_allfour",
                              "top_dia_dr", "water", "water_vert_cap_t", "water_corner_ul_ur", "fluid_water",
                              "fluid_lava", "fluid_goo", "fluid_ice"};
    for (auto& b : g_branches) {
        EXPECT_FALSE(b->floor.empty()) << b->name;
        EXPECT_FALSE(b->breakables.empty()) << b->name;
        EXPECT_FALSE(b->blockers.empty()) << b->name;
        EXPECT_FALSE(b->tilesetName.empty()) << b->name;
        // Only branch 0 may go without music.
        EXPECT_TRUE(b->id == 0 || !b->music.empty()) << b->name;
        for (const char* name : required) EXPECT_NE(b->findTileAnimation(name), nullptr) << b->name << " " << name;
        // 83 named tiles in each branch. Floor and wallDecor tiles are kept in lists of their own
        // and do not count here. Adding a tile name to the default database means changing this
        // sum.
        EXPECT_EQ(b->tileAnims.size(), 4u + 2u + 40u + 33u + 4u) << b->name;
    }
}

TEST_F(BranchDbTest, PicturesComeFromTheFormEachEntryChooses) {
    const std::string xml = R"(<b><branch id="0">
        <breakable name="pot" png="pot.png" pngBroken="potb.png" pngSeriesBreak="potx" pngBreakNum="2" sprite="pot.spr"/>
        <breakable name="urn" sprite="urn.spr"/>
        <blocker sprite="s.spr" pngSprite="series" pngNum="4" png="p.png"/>
        <blocker png="rock.png" pngSprite="rockseries" pngNum="3"/>
        <blocker png="plain.png"/>
      </branch></b>)";
    testsupport::GameWorkingFolder folder;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(parseBranchDB("test", xml.data(), xml.size(), BranchPictures::Load));
    ::testing::internal::GetCapturedStderr();  // the pictures are missing here: placeholders stand in
    const BranchDef& b = *g_branches[0];
    const BreakableEntry& pot = b.breakables[0];
    // The pot names both a png and a sprite: the png wins and the sprite is not loaded. The urn
    // has only a sprite and so gets that one.
    EXPECT_EQ(pot.spriteImage, nullptr);
    ASSERT_NE(pot.pngImage, nullptr);
    EXPECT_EQ(pot.pngImage->name, "pot.png");
    ASSERT_NE(pot.breakAnim, nullptr);
    // The count comes from pngBreakNum, even though the frames themselves are placeholders.
    EXPECT_EQ(pot.breakAnim->frameCount, 2);
    ASSERT_NE(pot.brokenImage, nullptr);
    EXPECT_EQ(pot.brokenImage->name, "potb.png");
    const BreakableEntry& urn = b.breakables[1];
    ASSERT_NE(urn.spriteImage, nullptr);
    EXPECT_EQ(urn.spriteImage->name, "urn.spr");
    EXPECT_EQ(urn.pngImage, nullptr);
    // For blockers the order differs from breakables: the sprite comes first, then the numbered
    // series, then the single png. Each of the three entries lacks the forms that would have come
    // before its own.
    EXPECT_EQ(b.blockers[0].image->name, "s.spr");
    EXPECT_EQ(b.blockers[1].image->name, "rockseries");
    EXPECT_EQ(b.blockers[1].image->frameCount, 3);
    EXPECT_EQ(b.blockers[2].image->name, "plain.png");
}

// Numbers of the file once went unchecked into arithmetic: a huge or negative frame rate made the
// animation timer overflow, huge tile cells overflowed the drawing's pixel offsets, a huge first
// picture number overflowed the series' file names.
TEST_F(BranchDbTest, NumberOverflowFaultEveryNumberIsCheckedAtLoadNamingTheFieldAndRange) {
    struct Case {
        const char* element;
        const char* expected;
    };
    // Most rows break the range of one number, but two break a rule between numbers. Starting at
    // column 120 with 4 frames 3 columns apart, the last frame is at 120 + 3 * 3 = 129, past 127,
    // though each value alone is allowed. An endX of 3 lies before a startX of 5; the endY left
    // out is taken from startY, so the message shows (3, 0).
    const Case cases[] = {
        {R"(<tile name="lava" startX="1" startY="1" numframes="4" framerate="-300"/>)",
         R"(<tile> framerate is "-300"; it must be a whole number from 0 to 60000)"},
        {R"(<tile name="lava" startX="1" startY="1" numframes="4" framerate="2147483647"/>)", R"(<tile> framerate is "2147483647")"},
        {R"(<tile name="wall" startX="40000000" startY="0"/>)", R"(<tile> startX is "40000000"; it must be a whole number from -1 to 127)"},
        {R"(<tile name="wall" startX="0" startY="-2"/>)", R"(<tile> startY is "-2")"},
        {R"(<tile name="wall" startX="0" startY="0" endY="128"/>)", R"(<tile> endY is "128")"},
        {R"(<tile name="wall" startX="5" startY="0" endX="3"/>)", R"(<tile> "wall" ends at cell (3, 0), before its start (5, 0))"},
        {R"(<tile name="lava" startX="120" startY="0" numframes="4" skip="3"/>)",
         R"(<tile> "lava" reaches cell column 129 in its last frame; a tile set has columns 0 to 127)"},
        {R"(<tile name="lava" startX="1" startY="0" numframes="129"/>)", R"(<tile> numframes is "129")"},
        {R"(<tile name="lava" startX="1" startY="0" pingpong="yes"/>)", R"(<tile> pingpong is "yes"; it must be a whole number)"},
        {R"(<breakable name="pot" png="pot.png" pngSeriesBreak="potx" pngBreakFirst="2147483647"/>)",
         R"(<breakable> pngBreakFirst is "2147483647"; it must be a whole number from 0 to 9999)"},
        {R"(<breakable name="pot" pngBreakNum="-1"/>)", R"(<breakable> pngBreakNum is "-1"; it must be a whole number from 0 to 4096)"},
        {R"(<breakable name="pot" pngBreakRate="60001"/>)", R"(<breakable> pngBreakRate is "60001")"},
        {R"(<blocker pngSprite="b" pngFirst="10000"/>)", R"(<blocker> pngFirst is "10000")"},
        {R"(<blocker pngSprite="b" pngNum="4097"/>)", R"(<blocker> pngNum is "4097")"},
        {R"(<blocker pngSprite="b" pngRate="-5"/>)", R"(<blocker> pngRate is "-5")"},
        {R"(<leveldata min="0" max="100"/>)", R"(<leveldata> max is "100"; it must be a whole number from 0 to 99)"},
        {R"(<leveldata min="-1" max="9"/>)", R"(<leveldata> min is "-1")"},
        {R"(<map map="m" level="x"/>)", R"(<map> level is "x")"},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<b><branch id=\"0\">\n") + c.element + "</branch></b>";
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(xml)) << c.element;
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(std::string("The database test, line 2: ") + c.expected), std::string::npos)
            << c.element << "\n" << message;
        // The bad element comes before the closing tag, so its branch must not have been listed
        // with half its data.
        EXPECT_TRUE(g_branches.empty()) << c.element;
        // The fixture cleans up only after the whole test; without this a branch wrongly kept by
        // one row would fail the next rows as well.
        freeBranchDB();
    }
    // These attributes belong to the branch element itself. The last two rows are no number of the
    // wanted kind: one is a fraction, the other too large for an int.
    const char* badBranches[] = {R"(<branch id="256"/>)", R"(<branch id="-1"/>)", R"(<branch depth="100"/>)",
                                 R"(<branch corners="1.5"/>)", R"(<branch generator="99999999999"/>)"};
    for (const char* branch : badBranches) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(std::string("<b>") + branch + "</b>")) << branch;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("<branch>"), std::string::npos) << branch;
        freeBranchDB();
    }
}

TEST_F(BranchDbTest, AnimationTimerSaturatesInsteadOfWrapping) {
    TileAnim t;
    t.numframes = 4;
    t.framerate = 0;
    // Adding 100 to this would overflow an int, which is undefined, so the sum has to stop at
    // INT_MAX. That exceeds the frame time of 0, the frame moves on by one, and taking off a
    // period of 0 leaves the timer where it is.
    t.timer = INT_MAX - 5;
    t.advance(100);
    EXPECT_EQ(t.timer, INT_MAX);
    EXPECT_EQ(t.frame, 1);
}

// A document of another root was read as a database without branches.
TEST_F(BranchDbTest, WrongShapeFaultAWholeDatabaseNeedsItsRootAndEveryDepth) {
    const std::string branch = R"(<branch id="0" name="All"><leveldata min="0" max="9"/></branch>)";
    // Each pair holds a document and a part of the message its refusal must contain. The functions
    // after the table parse a document and empty the list again. Whole scope asks for what the
    // plain parse helper lets pass: the root <branches> and a branch for each depth up to 9.
    testsupport::expectEachRefused(
        {
            {"<r/>", "the root element is <r>; it must be <branches>"},
            {"<b>" + branch + "</b>", "the root element is <b>"},
            {R"(<branches><branch id="0"><leveldata min="0" max="8"/></branch></branches>)", "has no branch for depth 9"},
        },
        "game//branchDB.xml",
        [](const std::string& xml) {
            return parseBranchDB("game//branchDB.xml", xml.data(), xml.size(), BranchPictures::Skip, DatabaseScope::Whole);
        },
        freeBranchDB);
    // The same branch that was refused under <b> loads under the right root, so the refusal was
    // due to the root alone.
    const std::string fine = "<branches>" + branch + "</branches>";
    EXPECT_TRUE(parseBranchDB("game//branchDB.xml", fine.data(), fine.size(), BranchPictures::Skip, DatabaseScope::Whole));
}
