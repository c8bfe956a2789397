// The monster's turn: its timed states, a tame monster's turn, noticing the hero, flight and the
// A* step, spells by their hints, and the squares a monster may end a move on.
#include "creatures/monster.h"

#include "creatures/monster_fight_fixture.h"
#include "engine/message_log.h"
#include "levels/object_queues.h"
#include "platform/random.h"
#include "world/buff.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Builds on the world and helpers of MonsterFight. TearDown hands the random source an empty
// script before the base class cleans up, so that no scripted rolls carry over into a later test.
struct MonsterTurn : MonsterFight {
    void TearDown() override {
        scriptGameRand({});
        MonsterFight::TearDown();
    }
    // The hero vanishes from sight the way an invisibility buff makes him.
    void makeHeroInvisible() {
        Buff* cloak = new Buff("Cloak", "");
        cloak->invisible = 1;
        cloak->permanent = 1;
        // The buff goes straight onto the list and not through applyBuff, so a test that wants the
        // hero seen again has to take it off and delete it itself.
        g_player->buffs.push_back(cloak);
    }
};

}  // namespace

// Each row sets up m, gives it a single turn and reads the result. In the strip of five squares
// the hero stands at 1, m at 2 and the other monster at 3. So m has both within striking distance,
// and attacking shows whether the turn got as far as a blow. Both monsters are of one kind and
// start with 20 hit points.
TEST_F(MonsterTurn, TimedStatesDecideWhatATurnMayDo) {
    struct Case {
        const char* what;
        std::function<void(Monster& m, Monster& other)> setup;
        std::function<void(Monster& m, Monster& other, int hpBefore)> check;
    } cases[] = {
        {"a paralysed monster burns, bleeds and counts its roots, and does nothing else",
         [](Monster& m, Monster&) {
             m.aware = 1;
             m.paralysedTurns = 2;
             m.burning = 1;
             m.burningTurns = 3;
             m.bleeding = 1;
             m.bleedingTurns = 3;
             m.rootTurns = 3;
         },
         [](Monster& m, Monster&, int hpBefore) {
             // The two points lost are burning and bleeding together. Each of the four counters
             // drops by exactly one, paralysis included, although the monster is aware and beside
             // the hero.
             EXPECT_EQ(m.hp, hpBefore - 2);
             EXPECT_EQ(m.burningTurns, 2);
             EXPECT_EQ(m.bleedingTurns, 2);
             EXPECT_EQ(m.rootTurns, 2);
             EXPECT_EQ(m.paralysedTurns, 1);
             EXPECT_EQ(m.attacking, 0);
         }},
        {"a tame monster fights on though paralysed, rooted, afraid and confused",
         [](Monster& m, Monster& other) {
             m.tame = 1;
             m.paralysedTurns = 3;
             m.rootTurns = 3;
             m.statusBits = kStatusAfraid | kStatusConfused | kStatusRooted;
             m.fearTurns = 5;
             m.tameTarget = &other;
         },
         [](Monster& m, Monster& other, int) {
             EXPECT_EQ(m.attacking, 1);
             EXPECT_LT(other.hp, 20);
             // The counters still hold their starting values: a tame monster's turn neither obeys
             // paralysis, roots and fear nor runs them down.
             EXPECT_EQ(m.paralysedTurns, 3);
             EXPECT_EQ(m.rootTurns, 3);
             EXPECT_EQ(m.fearTurns, 5);
         }},
        {"a tame monster asleep skips its turn",
         [](Monster& m, Monster& other) {
             m.tame = 1;
             m.statusBits = kStatusAsleep;
             m.tameTarget = &other;
         },
         [](Monster& m, Monster& other, int) {
             EXPECT_EQ(m.attacking, 0);
             EXPECT_EQ(other.hp, 20);
         }},
        {"a peaceful monster beside the hero never strikes him",
         [](Monster& m, Monster&) {
             m.aware = 1;
             m.statusBits = kStatusPeaceful;
             g_player->secondaryTotal[kStatSneakiness] = 50;
         },
         [](Monster& m, Monster&, int) { EXPECT_EQ(m.attacking, 0); }},
        {"a peaceful and rooted monster takes the hostile branch",
         [](Monster& m, Monster&) {
             m.aware = 1;
             // The rooted bit is what sets this row apart: a monster with the peaceful bit alone
             // leaves the hero be, while one with both bits strikes him.
             m.statusBits = kStatusPeaceful | kStatusRooted;
             m.rootTurns = 4;
         },
         [](Monster& m, Monster&, int) { EXPECT_EQ(m.attacking, 1); }},
        {"the hero's companion beside the monster is struck before the hero",
         [](Monster& m, Monster& other) {
             m.aware = 1;
             g_player->charmedAlly = &other;
         },
         [](Monster& m, Monster& other, int) {
             EXPECT_EQ(m.attacking, 1);
             EXPECT_LT(other.hp, 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        levelOf({"....."});
        heroAt(1, 0);
        MonsterDef* def = define("Gnasher", R"(<damage crushing="3"/>)");
        Monster* m = monsterAt(def, 2, 0);
        Monster* other = monsterAt(def, 3, 0);
        c.setup(*m, *other);
        // Read after the setup, so that the check measures the turn alone.
        const int hpBefore = m->hp;
        m->onTurn();
        c.check(*m, *other, hpBefore);
        // The hero would otherwise carry a pointer to this row's monster into the next restart.
        g_player->charmedAlly = nullptr;
    }
}

TEST_F(MonsterTurn, AnInvisibleHeroIsNeitherNoticedInsultedCastAtNorStruck) {
    // Whether the hunter notices him again is drawn: from a known state, not what earlier tests left.
    gameSrand(1);
    seedRandomMT(1);
    levelOf({"#######", "#.....#", "#.....#", "#######"});
    heroAt(1, 1);
    makeHeroInvisible();
    SpellDef* bolt = testsupport::addMarkerSpell("Bolt");
    // With a spell percentage of 100 the hunter would cast whenever it could, so an empty cast
    // list means that sight held it back and not a roll.
    MonsterDef* def = define("Gnasher", R"(<ai aggressiveness="20" spellPercentage="100"/>)");
    def->spells.push_back(bolt);
    Monster* watcher = monsterAt(def, 5, 2);
    Monster* hunter = monsterAt(def, 2, 1);
    // Noticing is a matter of chance, so one quiet turn would prove little. The hunter is made
    // aware afresh before each turn, with its span at 0, so that all sixty turns start from a
    // monster already on the hunt.
    for (int turn = 0; turn < 60; ++turn) {
        hunter->aware = 1;
        hunter->awareTurns = 0;
        watcher->onTurn();
        hunter->onTurn();
        EXPECT_EQ(watcher->aware, 0);
        EXPECT_EQ(hunter->attacking, 0);
        EXPECT_EQ(hunter->speechTurns, 0);
    }
    EXPECT_TRUE(casts().empty());
    // Seen again, the hunter casts at once.
    delete g_player->buffs.back();
    g_player->buffs.pop_back();
    delete watcher;
    hunter->onTurn();
    ASSERT_EQ(casts().size(), 1u);
    EXPECT_EQ(casts()[0].caster, hunter);
    // The definition holds bare pointers to spells. Emptying the list keeps it from pointing at
    // the marker spell once the test is over.
    def->spells.clear();
}

TEST_F(MonsterTurn, FaultACasterInClearViewWithinFiveSquaresMayCastButNotBehindAWallOrOutOfReach) {
    // The hero's own sight decides what is shown: radius 5 from (1, 1), the wall at (3, 1)
    // hiding the squares east of it.
    struct Case {
        const char* what;
        int x, y;
        bool casts;
    } cases[] = {
        {"in clear view, two squares away", 1, 3, true},
        {"in clear view, at the edge of its reach", 1, 6, true},
        {"in clear view, one square too far", 1, 7, false},
        {"within reach behind a wall", 5, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        Level* level = levelOf({"#########", "#..#....#", "#.......#", "#.......#", "#.......#", "#.......#",
                                "#.......#", "#.......#", "#########"});
        heroAt(1, 1);
        // The view has to be worked out before the monster is asked anything, because the squares'
        // shown flags come from it. From (1, 1) with radius 5, (1, 6) is five squares off and
        // shown, while (1, 7) is six off and is not.
        level->computeFov(1, 1, g_player->sightRadius());
        // Checks the map itself first. If the wall or the radius changed, the test would stop here
        // and not blame the monster.
        ASSERT_EQ(level->squareAt(c.x, c.y)->shown != 0, c.casts);
        SpellDef* bolt = testsupport::addMarkerSpell("Bolt");
        MonsterDef* def = define("Witch", R"(<ai spellPercentage="100"/>)");
        def->spells = {bolt};
        Monster* caster = monsterAt(def, c.x, c.y);
        caster->aware = 1;
        // The question is asked on its own and then through a whole turn, so that a turn which
        // passed over the answer would show up in the cast count.
        EXPECT_EQ(caster->canCastAtPlayer(), c.casts);
        caster->onTurn();
        ASSERT_EQ(casts().size(), c.casts ? 1u : 0u);
        if (c.casts) {
            EXPECT_EQ(casts()[0].spell, bolt);
            EXPECT_EQ(casts()[0].x, 1);
            EXPECT_EQ(casts()[0].y, 1);
        }
        def->spells.clear();
    }
}

TEST_F(MonsterTurn, SneakinessOfFiftyDefeatsTheUnawareRollButNotTheNearbyNotice) {
    for (int sneakiness : {0, 50}) {
        SCOPED_TRACE(sneakiness);
        restart();
        levelOf({"#########", "#.......#", "#########"});
        heroAt(1, 1);
        g_player->secondaryTotal[kStatSneakiness] = sneakiness;
        // Aggressiveness 0: only the unaware roll can notice him.
        Monster* m = monsterAt(define("Gnasher", R"(<ai aggressiveness="0"/>)"), 6, 1);
        // At five squares' distance one turn is enough to notice a hero without sneakiness.
        m->onTurn();
        EXPECT_EQ(m->aware, sneakiness == 0 ? 1 : 0);
        // The sneaky hero gets a hundred further turns, since a roll that merely failed once would
        // look the same as one that cannot succeed.
        for (int turn = 0; turn < 100 && sneakiness == 50; ++turn) m->onTurn();
        EXPECT_EQ(m->aware, sneakiness == 0 ? 1 : 0);
    }
    // Close by, the notice of the awareness step still finds a sneaky hero.
    Monster* near = monsterAt(define("Sniffer", R"(<ai aggressiveness="9"/>)"), 4, 1);
    // The world of the last pass is still standing, so the hero keeps his sneakiness of 50. This
    // notice is drawn by chance as well, hence up to 200 turns, ending at the first success.
    for (int turn = 0; turn < 200 && !near->aware; ++turn) near->onTurn();
    EXPECT_EQ(near->aware, 1);
}

// The monster stands at 10, so the hero at 1 is nine squares away and at 8 two: both bring it to
// 9. At 0 he is ten away and at 9 right beside it, and it stays at 10. A frightened monster with
// nowhere to flee therefore walks towards the hero within this range.
TEST_F(MonsterTurn, ABlockedOrNoStepWalksAStarTowardsAHeroTwoToNineSquaresAway) {
    struct Case {
        int heroX;
        int expectedX;
    } cases[] = {{1, 9}, {8, 9}, {0, 10}, {9, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroX);
        restart();
        levelOf({"...........", "###########"});
        heroAt(c.heroX, 0);
        // Afraid at the map's edge: the flight step is its own square.
        Monster* m = monsterAt(define("Gnasher"), 10, 0);
        m->statusBits = kStatusAfraid;
        m->fearTurns = 10;
        m->onTurn();
        EXPECT_EQ(m->x, c.expectedX);
    }
}

TEST_F(MonsterTurn, FaultAMonsterNeverEndsAMoveOnAnOccupiedSquare) {
    // A swimmer fleeing onto the water another swimmer holds.
    levelOf({"~~~~", "####"});
    heroAt(0, 0);
    MonsterDef* fish = define("Eel");
    fish->terrain = kMonsterSwims;
    Monster* first = monsterAt(fish, 1, 0);
    Monster* second = monsterAt(fish, 2, 0);
    first->statusBits = kStatusAfraid;
    first->fearTurns = 10;
    first->onTurn();
    EXPECT_EQ(first->x, 1);
    EXPECT_EQ(second->x, 2);

    // The A* step through a tame ally's square in a corridor.
    restart();
    levelOf({"#######", ".......", "#######"});
    heroAt(5, 1);
    MonsterDef* def = define("Gnasher");
    Monster* walker = monsterAt(def, 0, 1);
    Monster* ally = monsterAt(def, 1, 1);
    // The ally stands on the corridor's one way east. The hero is five squares from the walker,
    // within range of the A* step, so a step onto square 1 is what the turn would make if the
    // ally's square counted as free.
    ally->tame = 1;
    ally->allied = 1;
    walker->aware = 1;
    walker->onTurn();
    EXPECT_EQ(walker->x, 0);
    EXPECT_EQ(ally->x, 1);
}

// All rows share one world, with the caster at (2, 2). The ally hint picks the living monster at
// (3, 3) and not the distant one at (9, 3). The corpse hint passes over the body dead for one turn
// and takes the one dead for two. The mine hint lands on (3, 2), because the caster itself stands
// on (2, 2), the first square that would do.
TEST_F(MonsterTurn, CastRandomSpellAimsByTheSpellsHint) {
    levelOf({"###########", "#.........#", "#.........#", "#.........#", "###########"});
    heroAt(7, 2);
    MonsterDef* def = define("Witch");
    monsterAt(def, 9, 3);  // alive, beyond reach
    Monster* corpseFresh = monsterAt(def, 3, 1);
    Monster* corpseOld = monsterAt(def, 4, 1);
    monsterAt(def, 3, 3);  // alive, in reach
    Monster* caster = monsterAt(def, 2, 2);
    corpseFresh->dead = corpseOld->dead = 1;
    corpseFresh->turnsDead = 1;
    corpseOld->turnsDead = 2;
    struct Case {
        int hint;
        int toX, toY;  // -1: nothing cast
    } cases[] = {
        {kAiHintNone, 7, 2},   {kAiHintSelf, 2, 2}, {kAiHintAlly, 3, 3},
        {kAiHintCorpse, 4, 1}, {kAiHintMine, 3, 2}, {7, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        SpellDef* spell = testsupport::addMarkerSpell("Hinted");
        spell->aiHint = c.hint;
        def->spells = {spell};
        // Casts pile up from row to row, as nothing restarts the world here, so each row compares
        // with the count before it.
        const size_t before = casts().size();
        // The answer is true even for hint 7, where nothing is cast, so it does not tell whether a
        // spell went off.
        EXPECT_TRUE(caster->castRandomSpell());
        if (c.toX < 0) {
            EXPECT_EQ(casts().size(), before);
            continue;
        }
        ASSERT_EQ(casts().size(), before + 1);
        const testsupport::CastMark cast = casts().back();
        EXPECT_EQ(cast.spell, spell);
        EXPECT_EQ(cast.caster, caster);
        EXPECT_EQ(cast.x, c.toX);
        EXPECT_EQ(cast.y, c.toY);
    }
    def->spells.clear();
}

TEST_F(MonsterTurn, FaultTheMineHintCastsNothingWithoutAFreeSquareNear) {
    Level* level = levelOf({"#######", "#.....#", "#.....#", "#.....#", "#######"});
    heroAt(1, 1);
    MonsterDef* def = define("Witch");
    Monster* caster = monsterAt(def, 5, 3);
    SpellDef* mine = testsupport::addMarkerSpell("Mine");
    mine->aiHint = kAiHintMine;
    def->spells = {mine};
    caster->castRandomSpell();
    ASSERT_EQ(casts().size(), 1u);
    // Column by column from the west: (2, 2) is the first floor square with floor all round.
    EXPECT_EQ(casts()[0].x, 2);
    EXPECT_EQ(casts()[0].y, 2);
    // The squares with floor all round are (2, 2), (3, 2) and (4, 2). With the hero moved onto the
    // first and monsters on the others none is left, and the count of casts stays at 1.
    g_player->placeAt(2, 2, level, 0);
    monsterAt(def, 3, 2);
    monsterAt(def, 4, 2);
    caster->castRandomSpell();
    EXPECT_EQ(casts().size(), 1u);
    def->spells.clear();
}

TEST_F(MonsterTurn, ATameMonsterFollowsTheHeroAndTakesTheNearestVisibleMonsterAsItsTarget) {
    levelOf({"#########", "#.......#", "#.......#", "#########"});
    heroAt(1, 1);
    MonsterDef* def = define("Hound");
    Monster* hound = monsterAt(def, 3, 1);
    // Placed before the nearer monster, so that a hound which simply took the first one made would
    // fail the test. From (3, 1) this one is four squares away and the other three.
    monsterAt(def, 7, 2);
    Monster* near = monsterAt(def, 6, 1);
    hound->tame = 1;
    hound->tameTurns = 2;
    hound->onTurn();
    EXPECT_EQ(hound->x, 2);
    EXPECT_EQ(hound->tameTarget, near);
    // Its tameness runs out.
    hound->onTurn();
    EXPECT_EQ(hound->tame, 0);
    // A dead target is let go.
    hound->tame = 1;
    near->dead = 1;
    hound->onTurn();
    // The monster at (7, 2) is still alive, yet it is not taken as the new target in the same
    // turn.
    EXPECT_EQ(hound->tameTarget, nullptr);
}

TEST_F(MonsterTurn, DecisionBlindnessWearsOffAndACorpseGoesAfterFiftyTurns) {
    levelOf({"#####", "#...#", "#####"});
    heroAt(1, 1);
    Monster* m = monsterAt(define("Gnasher"), 3, 1);
    m->blindTurns = 2;
    m->onTurn();
    m->onTurn();
    EXPECT_EQ(m->blindTurns, 0);
    m->dead = 1;
    m->hp = 5;
    // The 49th turn leaves the queue empty and the 50th fills it, which pins the corpse's span
    // from both sides. The 5 hit points set above show that a corpse's own turn brings them down
    // to 0.
    for (int turn = 0; turn < 49; ++turn) m->onTurn();
    EXPECT_EQ(m->hp, 0);
    EXPECT_TRUE(g_pendingDestroy.empty());
    m->onTurn();
    ASSERT_EQ(g_pendingDestroy.size(), 1u);
    EXPECT_EQ(g_pendingDestroy[0], m);
    // Empties the queue within this test. The monster is not to be used after this line.
    flushDestroyed();
}

TEST_F(MonsterTurn, FearRunsOutInAFlightStepAndAwarenessComesWithAHordeAndGoesAfterTheSpan) {
    levelOf({"#########", "#.......#", "#########"});
    heroAt(1, 1);
    g_player->secondaryTotal[kStatSneakiness] = 50;
    MonsterDef* def = define("Gnasher", R"(<ai aggressiveness="0" span="3"/>)");
    Monster* scared = monsterAt(def, 6, 1);
    scared->statusBits = kStatusAfraid;
    scared->fearTurns = 1;
    scared->onTurn();
    EXPECT_EQ(scared->statusBits, 0);
    EXPECT_EQ(g_messageLog.back().text, "The Gnasher is no longer afraid, and turns to fight!");

    Monster* raider = monsterAt(def, 4, 1);
    raider->hordeMember = 1;
    raider->onTurn();
    // With aggressiveness 0 and a sneakiness of 50 neither way of noticing the hero is open, so
    // its place in a horde is what makes the raider aware.
    EXPECT_EQ(raider->aware, 1);
    // Past its span of 3 turns it forgets, with one chance in 2 a turn, and nothing here can
    // make it notice the hero again.
    scared->aware = 1;
    scared->awareTurns = 3;
    // At one chance in 2 a turn, sixty turns leave practically no room for failing by bad luck.
    for (int turn = 0; turn < 60 && scared->aware; ++turn) scared->onTurn();
    EXPECT_EQ(scared->aware, 0);
}
