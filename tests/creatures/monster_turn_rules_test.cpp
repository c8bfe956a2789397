// Rules of the monster's turn at their exact values: the wall below that turns a diagonal
// approach upwards, the unaware notice at twice the hero's lack of stealth, forgetting only past
// the span, a discovered zoo waking its sleepers, an insult never cut short by the next, the two
// notice chances the Burglary skill chooses between, and the monster an ally spell is aimed at.

#include "creatures/monster.h"

#include "creatures/monster_fight_fixture.h"
#include "levels/level.h"
#include "magic/cast_marks.h"
#include "platform/random.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

struct MonsterTurnRules : MonsterFight {
    void TearDown() override {
        scriptGameRand({});
        g_monsterZooActive = 0;
        MonsterFight::TearDown();
    }
};

}  // namespace

TEST_F(MonsterTurnRules, AWallBelowTurnsADiagonalApproachUpwardsAndOnlyUpwards) {
    // What it ends on and which way it faces, over many seeds.
    using Outcome = std::pair<std::pair<int, int>, int>;
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int heroY;
        std::set<Outcome> outcomes;
    } cases[] = {
        {"the hero up and left, a wall below: always up", {".....", ".....", "..#.."}, 0, {{{2, 0}, kLrudUp}}},
        {"the hero up and left, floor below: either way", {".....", ".....", "....."}, 0,
         {{{2, 0}, kLrudUp}, {{1, 1}, kLrudLeft}}},
        // Down is walled, so either way it walks its path round to the left; it faces as it chose.
        {"the hero down and left, a wall below: either way", {".....", ".....", "..#..", "....."}, 2,
         {{{1, 1}, kLrudDown}, {{1, 1}, kLrudLeft}}},
    };
    Sprite facings[4];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<Outcome> seen;
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            restart();
            seedRandomMT(seed);
            levelOf(c.rows);
            heroAt(1, c.heroY);
            Monster* m = monsterAt(define("Gnasher"), 2, 1);
            for (int i = 0; i < 4; ++i) m->idleSprites[i] = &facings[i];
            m->aware = 1;
            m->onTurn();
            seen.insert({{m->x, m->y}, m->bob.sprite ? static_cast<int>(m->bob.sprite - facings) : -1});
            m->bob.sprite = nullptr;
        }
        EXPECT_EQ(seen, c.outcomes);
    }
}

TEST_F(MonsterTurnRules, AnUnawareMonsterNoticesTheHeroWithTwiceHisLackOfStealthInAHundred) {
    struct Case {
        int sneakiness, roll;
        bool notices;
    } cases[] = {{30, 39, true}, {30, 40, false}, {45, 9, true}, {45, 10, false}, {0, 99, true}, {50, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sneakiness) + " " + std::to_string(c.roll));
        restart();
        levelOf({"#########", "#.......#", "#########"});
        heroAt(1, 1);
        g_player->secondaryTotal[kStatSneakiness] = c.sneakiness;
        // Aggressiveness 0: only the unaware roll can notice him; it is the turn's first draw.
        Monster* m = monsterAt(define("Gnasher", R"(<ai aggressiveness="0"/>)"), 6, 1);
        scriptGameRand({c.roll * 328});
        m->onTurn();
        EXPECT_EQ(m->aware, c.notices ? 1 : 0);
    }
}

TEST_F(MonsterTurnRules, AnAwareMonsterForgetsOnlyOnceItsAwareTurnsPassItsSpan) {
    int forgottenNextTurn = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        restart();
        seedRandomMT(seed);
        levelOf({"............"});
        heroAt(0, 0);
        g_player->secondaryTotal[kStatSneakiness] = 50;
        Monster* m = monsterAt(define("Gnasher", R"(<ai aggressiveness="0" span="3"/>)"), 11, 0);
        m->aware = 1;
        for (int turn = 1; turn <= 3; ++turn) {
            m->onTurn();
            ASSERT_EQ(m->aware, 1) << "seed " << seed << " turn " << turn;
        }
        m->onTurn();
        forgottenNextTurn += m->aware == 0;
    }
    // One chance in 2 at the fourth turn.
    EXPECT_GT(forgottenNextTurn, 5);
    EXPECT_LT(forgottenNextTurn, 25);
}

TEST_F(MonsterTurnRules, ASleeperWakesOnceTheZooOfItsLevelIsFound) {
    for (int zooFound : {0, 1}) {
        SCOPED_TRACE(zooFound);
        restart();
        levelOf({"#######", "#zzzzz#", "#######"});
        heroAt(1, 1);
        Monster* sleeper = monsterAt(define("Gnasher"), 5, 1);
        sleeper->statusBits = kStatusAsleep;
        g_monsterZooActive = static_cast<uint8_t>(zooFound);
        sleeper->onTurn();
        EXPECT_EQ(sleeper->statusBits, zooFound ? 0 : kStatusAsleep);
    }
}

TEST_F(MonsterTurnRules, AnInsultNeverCutsShortOneStillShowingButFollowsOnceItIsGone) {
    // Each turn first counts the showing insult down; a new one comes one time in 25.
    int replaced = 0, started = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        for (int turnsLeft : {3, 0}) {
            restart();
            seedRandomMT(seed);
            levelOf({"#########", "#.......#", "#########"});
            heroAt(1, 1);
            Monster* m = monsterAt(define("Gnasher"), 6, 1);
            m->aware = 1;
            m->speechTurns = turnsLeft;
            m->speechLine = "still showing";
            m->onTurn();
            if (turnsLeft > 0) {
                replaced += m->speechLine != "still showing" || m->speechTurns != turnsLeft - 1;
            } else {
                started += m->speechTurns == 5;
            }
        }
    }
    EXPECT_EQ(replaced, 0);
    // The same seeds do bring insults once none shows.
    EXPECT_GT(started, 0);
}

TEST_F(MonsterTurnRules, BurglaryLowersTheNoticeChanceFromOneInFifteenToOneInTwentyFive) {
    struct Case {
        int burglary;
        int least, most;
    } cases[] = {
        // 3,000 turns: about 200 and 120 notices, within three standard deviations.
        {0, 158, 242},
        {1, 87, 153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burglary);
        restart();
        seedRandomMT(11);
        levelOf({"#####", "#...#", "#...#", "#...#", "#####"});
        heroAt(1, 1);
        g_player->skillLevel[kSkillBurglary] = c.burglary;
        // Sneakiness 50 rules out the unaware roll: only the nearby notice is left.
        g_player->secondaryTotal[kStatSneakiness] = 50;
        Monster* m = monsterAt(define("Gnasher", R"(<ai aggressiveness="9"/>)"), 3, 3);
        int notices = 0;
        for (int turn = 0; turn < 3000; ++turn) {
            m->aware = 0;
            m->onTurn();
            notices += m->aware;
        }
        EXPECT_GE(notices, c.least);
        EXPECT_LE(notices, c.most);
    }
}

TEST_F(MonsterTurnRules, AnAllySpellGoesToTheFirstLivingMonsterWithinFiveSquaresTheCasterIncluded) {
    struct Case {
        const char* what;
        std::pair<int, int> before;  // a monster listed before the caster, at this square
        int life;
        int dead;
        std::pair<int, int> target;
    } cases[] = {
        {"alone: itself", {-1, -1}, 0, 0, {1, 1}},
        {"another exactly five squares off", {6, 1}, 10, 0, {6, 1}},
        {"another five and a half squares off, counted as five", {5, 5}, 10, 0, {5, 5}},
        {"another six squares off: itself", {7, 1}, 10, 0, {1, 1}},
        {"another without life left: itself", {2, 1}, 0, 0, {1, 1}},
        {"another dead: itself", {2, 1}, 10, 1, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        Level* level = levelOf({"#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########"});
        heroAt(7, 5);
        MonsterDef* def = define("Witch");
        if (c.before.first >= 0) {
            Monster* other = monsterAt(def, c.before.first, c.before.second);
            other->hp = c.life;
            other->dead = c.dead;
        }
        Monster* caster = monsterAt(def, 1, 1);
        SpellDef* mend = testsupport::addMarkerSpell("Mend");
        mend->aiHint = kAiHintAlly;
        def->spells = {mend};
        caster->castRandomSpell();
        def->spells.clear();
        const auto marks = testsupport::castMarks(*level);
        freeSpellDB();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].x, c.target.first);
        EXPECT_EQ(marks[0].y, c.target.second);
    }
}
