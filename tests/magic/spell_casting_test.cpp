/*
 * Checks castSpell: which squares a cast reaches for each target type, in whose name it strikes,
 * and what it does to buffs, corpses, the message log, the tiles, the screen and the animation
 * queue. The usual test builds a map, places hero and monsters on it, parses a spell from XML and
 * casts it; the mines it leaves in level->spells are then turned back into a set of squares by
 * marked(). The map has to come first, because creatures and mines belong to the current level.
 * The hero, the message log, the template database and the screen are global, so tests that change
 * them clear or restore them.
 */
#include "magic/spell_casting.h"

#include "creatures/man_template_db.h"
#include "magic/spell_fixture.h"
#include "engine/animation_queue.h"
#include "engine/frame_port.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "levels/object_queues.h"
#include "support/picture_fixtures.h"
#include "support/screen_support.h"
#include "support/silent_sounds.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace {

using Squares = std::set<std::pair<int, int>>;

// Marker spells lay a mine on every square they reach (and do nothing else), so the mines show
// where a cast went and as whose.
struct SpellCasting : SpellFixture {
    void TearDown() override {
        // Some tests parse templates into the global database; freeing it here also covers a test
        // that an ASSERT ended early.
        freeManTemplateDB();
        SpellFixture::TearDown();
    }
    // `attributes` goes inside the opening tag and must hold the type; `children` becomes the
    // elements within. With minesMustBeUnobstructed 0, squares with creatures or walls get their
    // mine too, so an occupied square does not look like one the spell missed.
    SpellDef* marker(const std::string& attributes, const std::string& children = "") {
        return spells(R"(<spell name="Marker" mine="1" minesMustBeUnobstructed="0" )" + attributes + ">" + children +
                      "</spell>");
    }
    // Finds each mine's coordinates by comparing its square with those of the level. The result is
    // a set, so two mines on one square count once: it tells where a cast went, not how often.
    Squares marked() const {
        Squares squares;
        for (const SquareSpell* mine : level->spells) {
            for (int y = 0; y < level->height; ++y)
                for (int x = 0; x < level->width; ++x)
                    if (mine->square == level->squareAt(x, y)) squares.emplace(x, y);
        }
        return squares;
    }
    // This also holds when there are no mines, so cases that reach nothing pass it.
    bool allMinesLaidBy(const Hittable* caster) const {
        return std::all_of(level->spells.begin(), level->spells.end(),
                           [caster](const SquareSpell* mine) { return mine->caster == caster; });
    }
};

// Something on a square that a lock spell opens.
struct Lock : GameObj {
    // An object that answers true here is enough for a lock spell to go off; on a square without
    // one the same spell returns 0.
    bool isLockable() override { return true; }
};

}  // namespace

// Distances are judged differently by type. An area takes squares nearer than its radius: radius 1
// is the caster's square alone, and radius 2 from (0, 0) takes (1, 1), about 1.41 away, but not
// (2, 0). A fireball includes its radius: radius 1 at (2, 1) takes the side neighbours at distance
// 1, but not the diagonal ones.
TEST_F(SpellCasting, EachTargetTypeReachesItsSquares) {
    struct Case {
        const char* what;
        std::string attributes;
        std::vector<std::string> rows;
        std::pair<int, int> from, to;
        // Runs once the map and the caster exist, so it can add the hero, more monsters or a lock;
        // null when the case needs nothing more.
        std::function<void(SpellCasting&)> setup;
        Squares reached;
        // The result is independent of the squares reached: a beam missile stopped by a wall still
        // strikes (1, 0) and returns 0, while an area of radius 0 strikes nothing and returns 1.
        int result;
    } cases[] = {
        {"an adjacent spell at distance 0", R"(type="adjacent")", {"...", "..."}, {1, 1}, {1, 1}, nullptr, {{1, 1}}, 1},
        {"an adjacent spell at a side neighbour", R"(type="adjacent")", {"...", "..."}, {1, 1}, {2, 1}, nullptr, {{2, 1}}, 1},
        {"an adjacent spell at a diagonal one", R"(type="adjacent")", {"...", "..."}, {1, 1}, {2, 0}, nullptr, {}, 0},
        {"an area of radius 1: the caster's square", R"(type="area" radius="1")", {"...", "...", "..."}, {1, 1}, {0, 0},
         nullptr, {{1, 1}}, 1},
        {"an area of radius 0: nothing", R"(type="area" radius="0")", {"...", "..."}, {1, 1}, {0, 0}, nullptr, {}, 1},
        {"an area of radius 2 in a corner: only squares of the level", R"(type="area" radius="2")", {"...", "..."},
         {0, 0}, {0, 0}, nullptr, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 1},
        {"an area only over creatures", R"(type="area" radius="3" affectOnlyHittables="1")", {".....", "....."}, {0, 0},
         {0, 0}, [](SpellCasting& t) { t.monster(2, 1); }, {{0, 0}, {2, 1}}, 1},
        {"a missile a monster aims at the hero flies to him", R"(type="missile")", {"....."}, {4, 0}, {0, 0},
         [](SpellCasting& t) { t.hero(0, 0); }, {{0, 0}}, 1},
        {"a missile stops at a creature on its way", R"(type="missile")", {"....."}, {0, 0}, {4, 0},
         [](SpellCasting& t) { t.monster(2, 0); }, {{2, 0}}, 1},
        {"a missile aimed at its own square", R"(type="missile")", {"..."}, {1, 0}, {1, 0}, nullptr, {}, 0},
        {"a beam missile through a wall", R"(type="beammissile")", {"..#.."}, {0, 0}, {4, 0}, nullptr, {{1, 0}}, 0},
        {"a beam missile along a diagonal", R"(type="beammissile")", {"...", "...", "..."}, {0, 0}, {2, 2}, nullptr,
         {{1, 1}, {2, 2}}, 1},
        {"a beam missile aimed at its own square", R"(type="beammissile")", {"..."}, {1, 0}, {1, 0}, nullptr, {}, 0},
        {"a beam missile leaving the level ends at its edge", R"(type="beammissile")", {"..."}, {0, 0}, {5, 0},
         nullptr, {{1, 0}, {2, 0}}, 0},
        {"a square spell", R"(type="targetfloor")", {"..."}, {0, 0}, {2, 0}, nullptr, {{2, 0}}, 1},
        {"a square spell outside the level", R"(type="target")", {"..."}, {0, 0}, {3, 0}, nullptr, {}, 0},
        {"a fireball", R"(type="fireball" radius="1")", {"....", "...."}, {0, 0}, {2, 1}, nullptr,
         {{2, 1}, {1, 1}, {3, 1}, {2, 0}}, 1},
        {"a cone", R"(type="cone" radius="1")", {"....", "...."}, {0, 0}, {3, 0}, nullptr, {{1, 0}, {1, 1}}, 1},
        {"a cone aimed at its own square", R"(type="cone" radius="1")", {"...."}, {1, 0}, {1, 0}, nullptr, {}, 1},
        {"a beam", R"(type="beam")", {"..#."}, {0, 0}, {3, 0}, nullptr, {{1, 0}, {2, 0}}, 1},
        {"a digging beam", R"(type="diggingbeam")", {"..#."}, {0, 0}, {3, 0}, nullptr, {{1, 0}, {2, 0}, {3, 0}}, 1},
        {"a beam aimed at its own square", R"(type="beam")", {"..."}, {1, 0}, {1, 0}, nullptr, {{1, 0}}, 1},
        {"a zombie spell on a plain monster", R"(type="target_zombie")", {"..."}, {0, 0}, {2, 0},
         [](SpellCasting& t) { t.monster(2, 0); }, {}, 0},
        {"a zombie spell on a zombie", R"(type="target_zombie")", {"..."}, {0, 0}, {2, 0},
         [](SpellCasting& t) { t.monster(2, 0, 1); }, {{2, 0}}, 1},
        {"a lock spell without a lock", R"(type="lockable")", {"..."}, {0, 0}, {2, 0}, nullptr, {}, 0},
        {"a lock spell outside the level", R"(type="lockable")", {"..."}, {0, 0}, {5, 0}, nullptr, {}, 0},
        {"a lock spell at a lock bursts there", R"(type="lockable" radius="0")", {"..."}, {0, 0}, {2, 0},
         [](SpellCasting& t) { (new Lock())->placeAt(2, 0, t.level, 1); }, {{2, 0}}, 1},
        {"an item spell with no item under the pointer", R"(type="item")", {"..."}, {0, 0}, {1, 0}, nullptr, {}, 0},
        {"a special spell", R"(type="special")", {"..."}, {0, 0}, {1, 0}, nullptr, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new map for each case, so that marked() does not see the mines of the case before.
        map(c.rows);
        Monster* caster = monster(c.from.first, c.from.second);
        if (c.setup) c.setup(*this);
        EXPECT_EQ(castSpell(marker(c.attributes), c.from.first, c.from.second, c.to.first, c.to.second, caster, nullptr),
                  c.result);
        EXPECT_EQ(marked(), c.reached);
        // Fault mended: areas, cones, bursts and beams strike as their real caster.
        EXPECT_TRUE(allMinesLaidBy(caster));
    }
}

TEST_F(SpellCasting, OnlyTheHerosOwnAdjacentSpellsAimedTooFarSayIt) {
    map({"...", "..."});
    // The hero's square is what tells his own cast, from (0, 0), apart from the trap's cast from
    // (2, 0).
    hero(0, 0);
    Monster* monsterCaster = monster(2, 1);
    struct Case {
        const char* what;
        int fromX, fromY;
        Hittable* caster;
        bool told;
    };
    // A trap casts in the hero's name from its emitter, off his square.
    const Case cases[] = {{"the hero's own", 0, 0, nullptr, true},
                          {"a monster's", 2, 1, monsterCaster, false},
                          {"a trap's from its emitter", 2, 0, g_player, false}};
    for (const Case& c : cases) {
        for (const char* type : {"adjacent", "targetadjacentcorpse"}) {
            // Cleared before each cast, so that a message found afterwards belongs to this one.
            clearMessageLog();
            // The target always differs from the origin in both column and row: (0, 0) aims at (1,
            // 1), (2, 1) at (0, 0) and (2, 0) at (0, 1). Even the nearest of these is a diagonal
            // neighbour, which does not count as adjacent.
            const int toX = c.fromX == 0 ? 1 : 0;
            EXPECT_EQ(castSpell(marker(std::string("type=\"") + type + "\""), c.fromX, c.fromY, toX, c.fromY == 0 ? 1 : 0,
                                c.caster, nullptr),
                      0)
                << c.what << type;
            // The log may be empty here, and back() must not be called on an empty container.
            const bool told = !g_messageLog.empty() &&
                              g_messageLog.back().text == "You must be next to your target to use this ability!";
            EXPECT_EQ(told, c.told) << c.what << " " << type;
        }
    }
}

TEST_F(SpellCasting, ASelfSpellStrikesTheCastersSquareAndPutsEveryTemplateOnTheCaster) {
    map({"...", "..."});
    hero(0, 0);
    Monster* caster = monster(2, 1);
    SpellDef* spell = marker(R"(type="self")", R"(<buff icon="a.png" time="3" applytoplayer="0"/><buff icon="b.png"/>)");
    // The target given is the hero's square (0, 0), yet the mine and both buffs are expected with
    // the caster at (2, 1). The first template's applytoplayer="0" does not hold it back.
    EXPECT_EQ(castSpell(spell, 2, 1, 0, 0, caster, nullptr), 1);
    EXPECT_EQ(marked(), (Squares{{2, 1}}));
    EXPECT_EQ(buffsNamed(caster, "Marker"), 2);
    EXPECT_EQ(buffsNamed(g_player, "Marker"), 0);
    // A null caster is the hero.
    EXPECT_EQ(castSpell(spell, 0, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(buffsNamed(g_player, "Marker"), 2);
}

TEST_F(SpellCasting, ACorpseSpellUsesTheCorpseUpUnlessItRaisesIt) {
    map({"...."});
    Monster* corpse = monster(2, 0);
    corpse->dead = 1;
    // A living monster, so that the first cast below finds a creature on its square but no corpse,
    // and returns 0.
    monster(3, 0);
    hero(0, 0);
    SpellDef* raise = spells(R"(<spell name="Raise" type="targetcorpse"><effect type="resurrection"/></spell>)");
    SpellDef* feast = marker(R"(type="targetcorpse")");

    EXPECT_EQ(castSpell(feast, 0, 0, 3, 0, nullptr, nullptr), 0);
    // Raising must leave the body out of g_pendingDestroy, or the creature just brought back would
    // be destroyed.
    EXPECT_EQ(castSpell(raise, 0, 0, 2, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(g_pendingDestroy.empty());
    // Marked dead again after the resurrection, because the next spell takes only a corpse.
    corpse->dead = 1;
    EXPECT_EQ(castSpell(feast, 0, 0, 2, 0, nullptr, nullptr), 1);
    // The corpse is only queued for destruction, so the pointer can still be compared here.
    EXPECT_EQ(g_pendingDestroy, std::vector<GameObj*>{corpse});
    // One mark only: the failed cast laid no mine, and the raising spell is not a marker.
    EXPECT_EQ(marked(), (Squares{{2, 0}}));
}

TEST_F(SpellCasting, AnAnchoredTemplateTurnsWithTheHerosFacingWhoeverCastsItAndAFreeOneNever) {
    // One square struck straight above the anchor.
    const std::string templates = R"(<templates><template name="7" width="1" height="2"><row text="@"/><row text="#"/></template></templates>)";
    ASSERT_TRUE(parseManTemplateDB("templates", templates.data(), templates.size()));
    map({".....", ".....", ".....", ".....", "....."});
    hero(0, 0);
    Monster* caster = monster(2, 2);
    // With no effects a template would be the hero's blow on its squares.
    SpellDef* anchored = marker(R"(type="template" templateID="7" anchored="1")", R"(<effect type="buff"/>)");
    SpellDef* free = marker(R"(type="template" templateID="7")", R"(<effect type="buff"/>)");
    // Indexed by the facing value. The caster stands at (2, 2), and the struck square is the one
    // in front of him as the hero's facing turns the template.
    const std::pair<int, int> struck[] = {{2, 3}, {1, 2}, {2, 1}, {3, 2}};  // facing down, left, up, right
    for (int facing = 0; facing < 4; ++facing) {
        g_player->facing = facing;
        // Deleting a mine changes level->spells, so the loop walks over a copy of the list.
        for (SquareSpell* mine : std::vector<SquareSpell*>(level->spells.begin(), level->spells.end())) level->deleteSquareSpell(mine);
        EXPECT_EQ(castSpell(anchored, 2, 2, 4, 4, caster, nullptr), 1);
        EXPECT_EQ(castSpell(free, 2, 2, 4, 4, caster, nullptr), 1);
        // The anchored template starts from the caster's square and ignores the target. The free
        // one is laid at the target (4, 4) and strikes the square above it, (4, 3), whichever way
        // the hero faces.
        EXPECT_EQ(marked(), (Squares{struck[facing], {4, 3}})) << "facing " << facing;
    }
    // Fault mended: at the level's edge the squares outside are passed over.
    for (SquareSpell* mine : std::vector<SquareSpell*>(level->spells.begin(), level->spells.end())) level->deleteSquareSpell(mine);
    // The struck square would be (0, -1), above the map. Nothing is marked, but the cast still
    // counts as made and returns 1.
    EXPECT_EQ(castSpell(free, 2, 2, 0, 0, caster, nullptr), 1);
    EXPECT_TRUE(marked().empty());
    // Fault mended: a random template among none strikes nothing.
    freeManTemplateDB();
    EXPECT_EQ(castSpell(marker(R"(type="template" templateID="-1")", R"(<effect type="buff"/>)"), 2, 2, 3, 3, caster, nullptr), 0);
    EXPECT_TRUE(marked().empty());
}

TEST_F(SpellCasting, AnAreaAnimationIsCentredOnTheScreenAndAMissingFrameIsSkipped) {
    map({"..."});
    hero(1, 0);
    folder.makeFolder("fx");
    std::vector<uint8_t> red;
    for (int i = 0; i < 8 * 8; ++i) red.insert(red.end(), {255, 0, 0, 255});
    // Frame files are named after the sprite with a four-digit number counted from 1. Only the
    // first is written, so frame 2 has no picture.
    testsupport::writePng(folder.file("fx/burst0001.png"), 8, 8, 4, red);
    SDL_Surface* screen = testsupport::makeSurface(1024, 768);
    // The globals are put back at the end. The checks in between are EXPECTs, which do not leave
    // the test early and skip that.
    SDL_Surface* savedScreen = g_screen;
    const int savedWidth = g_screenWidth, savedHeight = g_screenHeight;
    g_screen = screen;
    g_screenWidth = 1024;
    g_screenHeight = 768;
    const FramePort savedFrame = g_framePort;
    // Each redraw wipes the screen to black, so a picture from an earlier frame cannot linger and
    // pass for the last one.
    g_framePort.drawGameScreen = [] { testsupport::fillRgb(g_screen, 0); };
    // The clock moves on with every frame end; without that, a wait for the next animation frame
    // would not finish.
    g_framePort.endFrame = [] { script::advanceClock(16); };
    SpellDef* spell = marker(R"(type="area" radius="1")", R"(<anim sprite="fx/burst" frames="2" framerate="20"/>)");
    // The second frame is missing: the last frame drawn is bare.
    spell->animFrames = 1;
    EXPECT_EQ(castSpell(spell, 1, 0, 1, 0, nullptr, nullptr), 1);
    // (512, 384) is the middle of the 1024 x 768 screen, and the 8 x 8 picture covers only a few
    // pixels around it, so (400, 300) stays black.
    EXPECT_EQ(testsupport::pixelRgb(screen, 512, 384), 0xFF0000u);
    EXPECT_EQ(testsupport::pixelRgb(screen, 400, 300), 0u);
    // Now the missing frame 2 is the last one: it is passed over and the middle of the screen is
    // left black.
    spell->animFrames = 2;
    EXPECT_EQ(castSpell(spell, 1, 0, 1, 0, nullptr, nullptr), 1);
    EXPECT_EQ(testsupport::pixelRgb(screen, 512, 384), 0u);
    g_framePort = savedFrame;
    g_screen = savedScreen;
    g_screenWidth = savedWidth;
    g_screenHeight = savedHeight;
    // Freed only after g_screen points to its old surface again.
    SDL_FreeSurface(screen);
}

TEST_F(SpellCasting, AnAreaStartsTheAnimationsAskedForOnceItsSquaresAreStruck) {
    map({"...", "..."});
    auto hit = testsupport::makeSolidSprite({100, 100});
    Bob struck;
    hero(0, 0);
    // The queue keeps a pointer to the local Bob, so it has to be empty before this test returns;
    // the last check makes sure of that.
    queueAnimation(&struck, hit.get());
    // Aimed at its own square a cone is nothing, and leaves the queue to the turn's end.
    EXPECT_EQ(castSpell(marker(R"(type="cone" radius="1")"), 0, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(struck.sprite, nullptr);
    EXPECT_EQ(castSpell(marker(R"(type="fireball" radius="0")"), 0, 0, 1, 1, nullptr, nullptr), 1);
    EXPECT_EQ(marked(), (Squares{{1, 1}}));
    // The fireball starts what was queued: the Bob had no sprite after the cone and has the
    // requested one now.
    EXPECT_EQ(struck.sprite, hit.get());
    EXPECT_TRUE(g_pendingAnimations.empty());
}

TEST_F(SpellCasting, ADiggingBeamRetilesAroundItsLineAndAnOrdinaryOneLeavesTheTiles) {
    // A level without tiles yet: a retiling makes them.
    level = levels->add({"..#..", "....."});
    Monster* caster = monster(0, 0);
    EXPECT_EQ(castSpell(marker(R"(type="beam")"), 0, 0, 4, 0, caster, nullptr), 1);
    // The beam passes over the wall's square without making any tiles, so the tiles counted below
    // come from the digging beam.
    EXPECT_TRUE(level->baseTiles.empty());
    EXPECT_EQ(castSpell(marker(R"(type="diggingbeam")"), 0, 0, 4, 0, caster, nullptr), 1);
    // One entry for each of the 5 x 2 squares, so the whole level has tiles and not just the
    // beam's row.
    EXPECT_EQ(level->baseTiles.size(), 5u * 2u);
}

TEST_F(SpellCasting, FaultAMonstersFireballConeAndBeamReachTheHeroAsCastByTheMonster) {
    map({".....", "....."});
    for (const char* type : {"fireball", "cone", "beam", "lockable"}) {
        SCOPED_TRACE(type);
        // The previous round's hero has to go before a new one is made. The map is not rebuilt, so
        // earlier monsters and locks stay where they were.
        dropHero();
        Player* target = hero(2, 0);
        (new Lock())->placeAt(2, 0, level, 1);
        Monster* caster = monster(0, 0);
        // Starting from 0 and 10, a transfer in the right direction shows on both sides. Half of
        // 10 would be 5, but the checks ask only that some mana moved, not how much.
        caster->mp = 0;
        target->mp = 10;
        // Half the hero's mana goes to its caster; an effect cast by the hero would pass over him.
        SpellDef* drain = spells(std::string(R"(<spell name="Siphon" radius="2" type=")") + type +
                                 R"("><effect type="drainMana" amount="50"/></spell>)");
        EXPECT_EQ(castSpell(drain, 0, 0, 2, 0, caster, nullptr), 1);
        EXPECT_LT(target->mp, 10);
        EXPECT_GT(caster->mp, 0);
    }
}

TEST_F(SpellCasting, ATemplateWithoutEffectsIsTheHerosBlowOnEachOfItsSquares) {
    const std::string templates = R"(<templates><template name="3" width="1" height="2"><row text="@"/><row text="#"/></template></templates>)";
    ASSERT_TRUE(parseManTemplateDB("templates", templates.data(), templates.size()));
    map({"...", "...", "..."});
    // He faces up from (1, 2), so the single '#' above the anchor falls on (1, 1).
    hero(1, 2)->facing = kFacingUp;
    // Set up before the cast, because it counts the sounds played from then on. The spell has no
    // effects, so the swing is the sign that its square was struck by the hero himself.
    testsupport::SilentSoundEffects sounds({"swing"});
    EXPECT_EQ(castSpell(spells(R"(<spell name="Sweep" type="template" templateID="3" anchored="1"/>)"), 1, 2, 1, 0,
                        nullptr, nullptr),
              1);
    // The square above him: one swing.
    EXPECT_EQ(sounds.plays(), 1);
}
