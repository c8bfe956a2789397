// A monster in a fight: its blow on the hero, the hero's blows on it, the damage it takes, its
// death and what follows (experience, its group's flight, the corpse, the zoo's tune, victory),
// and the noise that wakes its neighbours.
#include "creatures/monster.h"

#include "creatures/monster_fight_fixture.h"
#include "creatures/world_tick.h"
#include "engine/dungeon_music.h"
#include "engine/message_log.h"
#include "levels/object_queues.h"
#include "platform/input.h"
#include "platform/random.h"
#include "world/buff.h"
#include "world/spell_db.h"
#include "world/text_db.h"

#include "support/picture_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the lines that hold the text anywhere, so two matches within one line count once. The
// tests that loop over rows expect the same small count on each pass and rely on restart to leave
// an empty log.
int messagesWith(const std::string& text) {
    return static_cast<int>(std::count_if(g_messageLog.begin(), g_messageLog.end(),
                                          [&](const MessageLine& line) { return line.text.find(text) != std::string::npos; }));
}

// Adds the globals a fight touches to what the base fixture looks after: the ichor words, the
// message log, the queued moves and the victory flag. The base class is set up first and torn down
// last, so its world exists throughout. One fixed ichor word takes the chance out of the wording
// of a death message.
struct MonsterCombat : MonsterFight {
    void SetUp() override {
        MonsterFight::SetUp();
        savedIchor = g_ichorWords;
        g_ichorWords = {"goo"};
        clearMessageLog();
    }
    void TearDown() override {
        g_ichorWords = savedIchor;
        g_victory = false;
        clearMessageLog();
        clearPendingMoves();
        MonsterFight::TearDown();
    }
    // A buff of the hero's, set up by `setup`, carried without its modifiers.
    Buff* heroBuff(const std::function<void(Buff&)>& setup) {
        Buff* buff = new Buff("Knack", "");
        buff->permanent = 1;
        setup(*buff);
        g_player->buffs.push_back(buff);
        // The hero's list holds the buff from here on. The pointer is returned so that a test can
        // read its flags after the fight.
        return buff;
    }
    std::vector<std::string> savedIchor;
};

}  // namespace

// Each row kills a fresh monster with 1000 points of damage, far above its 20 hit points, either
// by the hero's own attack or by fire. The two go through different methods, takeDamage2 and
// takeDamage, and are rewarded by different rules.
TEST_F(MonsterCombat, ExperienceOfAKillByAttackAndByFire) {
    struct Case {
        const char* what;
        const char* stats;
        int heroLevel;
        bool byAttack;
        int experience, lifetime;
    } cases[] = {
        {"an attack gives the experience value", R"(<stats xpValue="30" numFig="14"/>)", 1, true, 30, 30},
        {"fire, strength 14 at hero level 1: ln(2) / 2 of it", R"(<stats numFig="14"/>)", 1, false, 6, 0},
        {"fire, strength 6 at hero level 0: the sine rule", R"(<stats numFig="6"/>)", 0, false, 20, 0},
        {"fire, strength 0: one point", R"(<stats/>)", 0, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        levelOf({"....."});
        Player* hero = heroAt(0, 0);
        hero->level = c.heroLevel;
        hero->experience = hero->lifetimeExperience = hero->score = 0;
        Monster* m = monsterAt(define("Gnasher", c.stats), 3, 0);
        if (c.byAttack) {
            EXPECT_TRUE(m->takeDamage2(hero, 1000, "by the player", 0, 0));
        } else {
            EXPECT_TRUE(m->takeDamage(1000, "by fire", 4, 0));
            EXPECT_EQ(m->xpAwarded, c.experience);
        }
        EXPECT_EQ(hero->experience, c.experience);
        EXPECT_EQ(hero->lifetimeExperience, c.lifetime);
        // The score gains four points for each point of experience, so 30 makes 120 and 20 makes
        // 80. Lifetime experience grows by the attack alone and stays at 0 in the three fire rows.
        EXPECT_EQ(hero->score, 4 * c.experience);
        EXPECT_EQ(m->hp, 0);
        EXPECT_EQ(m->blocksMovement, 0);
        EXPECT_EQ(messagesWith("The Gnasher collapses in a pile of "), 1);
        // A corpse struck again gives nothing more.
        m->takeDamage2(hero, 5, "by the player", 0, 0);
        EXPECT_EQ(hero->experience, c.experience);
        EXPECT_EQ(messagesWith("collapses"), 1);
    }
}

TEST_F(MonsterCombat, AClickAttackStrikesOncePerMultiAttackEvenPastTheKill) {
    levelOf({"....."});
    Player* hero = heroAt(1, 0);
    // Damage that lasts through the restatement that ending his invisibility brings.
    Buff* strength = new Buff("Strength", "");
    strength->permanent = 1;
    strength->damage[kCrushing] = 50;
    hero->applyBuff(strength);
    Monster* m = monsterAt(define("Gnasher"), 2, 0);
    Monster* far = monsterAt(define("Loner"), 4, 0);
    // Three squares away is out of reach. This click comes before the buffs below are added, so it
    // cannot use them up.
    EXPECT_EQ(far->activate(), 0);
    heroBuff([](Buff& b) { b.multiBuff = 2; });
    Buff* once = heroBuff([](Buff& b) { b.attacks = 1; });
    heroBuff([](Buff& b) { b.invisible = 1; });
    EXPECT_EQ(m->activate(), 1);
    EXPECT_EQ(m->dead, 1);
    // The first blow kills and the second still lands on the corpse, because the double attack is
    // carried through to its end. The experience is nevertheless paid once.
    EXPECT_EQ(messagesWith("You crush the Gnasher!"), 2);
    EXPECT_EQ(hero->experience, 20);
    // The spent buff is only marked for removal at this point, which is why the pointer can still
    // be read.
    EXPECT_EQ(once->removeNow, 1);
    EXPECT_TRUE(std::none_of(hero->buffs.begin(), hero->buffs.end(), [](const Buff* b) { return b->invisible; }));
    EXPECT_EQ(hero->facing, kFacingRight);
    // A corpse is no longer a target.
    EXPECT_EQ(m->activate(), 0);
}

TEST_F(MonsterCombat, AHitWakesAndAngersAMonsterButOnlyAnAttackMakesItAware) {
    struct Case {
        const char* what;
        int statusBits;
        bool byAttack;
        int aware, wakes, hostile;
    } cases[] = {
        {"peaceful, by an attack", kStatusPeaceful, true, 1, 0, 1},
        {"peaceful, by fire", kStatusPeaceful, false, 0, 0, 1},
        {"asleep, by fire", kStatusAsleep, false, 0, 1, 0},
        {"asleep, by an attack", kStatusAsleep, true, 1, 1, 1},
        {"unaware, by fire", 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        levelOf({"....."});
        Player* hero = heroAt(0, 0);
        Monster* m = monsterAt(define("Gnasher"), 3, 0);
        m->statusBits = c.statusBits;
        if (c.byAttack) {
            m->takeDamage2(hero, 1, "by the player", 0, 0);
        } else {
            m->takeDamage(1, "by fire", 4, 0);
        }
        // Sleep and peace both end with a hit of either kind. What differs is the rest: fire wakes
        // a sleeper without the hostile message and leaves it unaware, while an attack on a
        // sleeper brings both messages and awareness.
        EXPECT_EQ(m->statusBits, 0);
        EXPECT_EQ(m->aware, c.aware);
        EXPECT_EQ(m->hp, 19);
        EXPECT_EQ(messagesWith("The Gnasher wakes up!"), c.wakes);
        EXPECT_EQ(messagesWith("The Gnasher becomes hostile!"), c.hostile);
    }
}

TEST_F(MonsterCombat, FightingNoiseWakesNeighboursUnlessTheHeroIsSneakyEnough) {
    for (int sneakiness : {100, 0}) {
        SCOPED_TRACE(sneakiness);
        restart();
        levelOf({"........zz", ".........."});
        Player* hero = heroAt(0, 1);
        hero->secondaryTotal[kStatSneakiness] = sneakiness;
        MonsterDef* def = define("Gnasher");
        Monster* struck = monsterAt(def, 4, 0);
        Monster* near = monsterAt(def, 5, 1);
        Monster* onZoo = monsterAt(def, 8, 0);
        // Five squares from the struck monster and one beyond onZoo, which is four squares away.
        // The two together mark where the noise ends, and both stand on zoo squares, so the kind
        // of square is not what separates them.
        Monster* far = monsterAt(def, 9, 0);
        for (Monster* m : {near, onZoo, far}) m->statusBits = kStatusAsleep;
        struck->takeDamage2(hero, 1, "by the player", 0, 0);
        const int woken = sneakiness == 0 ? 0 : kStatusAsleep;
        EXPECT_EQ(near->statusBits, woken);
        EXPECT_EQ(onZoo->statusBits, woken);
        EXPECT_EQ(far->statusBits, kStatusAsleep);
        // One line covers the whole noise, although two monsters wake.
        EXPECT_EQ(messagesWith("A nearby monster has woken up as a result of the fighting!"), sneakiness == 0 ? 1 : 0);
    }
}

TEST_F(MonsterCombat, ACommandersDeathScattersHisHorde) {
    levelOf({"....."});
    Player* hero = heroAt(0, 0);
    MonsterDef* def = define("Gnasher");
    // The fight's noise would calm a frightened monster nearby as it wakes sleepers.
    hero->secondaryTotal[kStatSneakiness] = 100;
    Monster* chief = monsterAt(def, 2, 0);
    Monster* member = monsterAt(def, 3, 0);
    chief->groupName = "the Red Teeth";
    chief->groupMembers.push_back(member);
    // The bond is set in both directions by hand: the chief lists his member and the member names
    // his commander.
    member->commander = chief;
    member->fearTurns = 1;
    chief->takeDamage2(hero, 1000, "by the player", 0, 0);
    EXPECT_EQ(messagesWith("You have defeated the Commander of the Red Teeth!"), 1);
    EXPECT_EQ(messagesWith("The remaining members of the Red Teeth flee in fear!"), 1);
    EXPECT_TRUE(member->statusBits & kStatusAfraid);
    EXPECT_GE(member->fearTurns, 21);
    // The new fear is added to the 1 turn already there: 20 to 49 more turns give 21 to 50.
    EXPECT_LE(member->fearTurns, 1 + 20 + 29);
}

// In the first map the stair has one floor square beside it, to the south, and the corpse goes
// there. In the second the nearest floor is two rows down, which is no neighbour, so it stays. In
// the third the monster dies on plain floor beside water and stays too.
TEST_F(MonsterCombat, FaultACorpseOnAStairSquareMovesToItsOnlyFloorNeighbourOrStays) {
    struct Case {
        std::vector<std::string> rows;
        int corpseX, corpseY;
    } cases[] = {
        {{"###", "#<#", "#.#", "###"}, 1, 2},
        {{"###", "#<#", "###", "..."}, 1, 1},
        {{"###", "#.#", "#~#", "###"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[2]);
        restart();
        levelOf(c.rows);
        Player* hero = heroAt(0, 3);
        Monster* m = monsterAt(define("Gnasher"), 1, 1);
        m->takeDamage2(hero, 1000, "by the player", 0, 0);
        // The corpse's move is queued and not made at once, so its position means nothing until
        // the queue is flushed.
        flushMoves();
        EXPECT_EQ(m->x, c.corpseX);
        EXPECT_EQ(m->y, c.corpseY);
    }
}

TEST_F(MonsterCombat, TheLastZooMonsterDeadBringsTheDungeonMusicBack) {
    levelOf({"....."});
    Player* hero = heroAt(0, 0);
    MonsterDef* def = define("Caged");
    Monster* first = monsterAt(def, 2, 0);
    Monster* second = monsterAt(def, 3, 0);
    first->zooMonster = second->zooMonster = 1;
    hero->zooMonstersLeft = 2;
    // An arbitrary mark that shows whether the music was touched. It has to survive the first
    // death and give way to the current tick count at the second. One monster dies by fire and the
    // other by an attack, so both ways of dying are seen to lower the count.
    g_lastMusicChange = 12345;
    first->takeDamage(1000, "by fire", 4, 0);
    EXPECT_EQ(hero->zooMonstersLeft, 1);
    EXPECT_EQ(g_lastMusicChange, 12345u);
    second->takeDamage2(hero, 1000, "by the player", 0, 0);
    EXPECT_EQ(hero->zooMonstersLeft, 0);
    EXPECT_EQ(g_lastMusicChange, getTicksLogged());
}

TEST_F(MonsterCombat, LordVashkelsDeathWinsOnceTheHerosVictoryHasPlayedAndAMouseButtonIsReleased) {
    const std::unique_ptr<Sprite> victory = testsupport::makeSolidSprite({40, 40, 40}, false, 8, 8);
    for (bool byAttack : {true, false}) {
        SCOPED_TRACE(byAttack);
        restart();
        levelOf({"....."});
        Player* hero = heroAt(0, 0);
        Sprite* heroVictoryBefore = hero->sprites[kHeroVictory];
        hero->sprites[kHeroVictory] = victory.get();
        Monster* boss = monsterAt(define("Lord Vashkel"), 1, 0);
        // The input is scripted before the blow, because the killing call itself plays the
        // animation and waits for the button. It returns once the three frames and the release
        // have been used up, which the count of 0 below confirms.
        script::waitFrames(3);
        script::mouseUp(10, 10);
        if (byAttack) {
            boss->takeDamage2(hero, 1000, "by the player", 0, 0);
        } else {
            boss->takeDamage(1000, "by fire", 4, 0);
        }
        EXPECT_TRUE(g_victory);
        EXPECT_EQ(script::remaining(), 0u);
        // He stands in the animation's last pose.
        EXPECT_EQ(hero->bob.sprite, victory.get());
        EXPECT_EQ(hero->bob.frame, 2);
        // The picture belongs to this test and goes away with it, so neither the hero's sprite
        // table nor his bob may keep pointing at it.
        hero->sprites[kHeroVictory] = heroVictoryBefore;
        hero->bob.sprite = nullptr;
    }
}

TEST_F(MonsterCombat, AMonstersBlowInterruptsTheHeroAndMayCastItsOnHitSpell) {
    levelOf({"....."});
    Player* hero = heroAt(1, 0);
    SpellDef* stingSpell = testsupport::addMarkerSpell("Sting");
    // The first on-hit entry names a spell that does not exist, and the other two are certain to
    // fire at one chance in 1.
    Monster* m = monsterAt(define("Gnasher", R"(<damage crushing="3"/><onhit spell="Nowhere" onechancein="1"/>
        <onhit spell="Sting" onechancein="1"/><onhit spell="Sting" onechancein="1"/>)"), 2, 0);
    hero->interrupted = false;
    m->attack(hero);
    EXPECT_TRUE(hero->interrupted);
    EXPECT_EQ(m->attacking, 1);
    // A single cast comes of the three entries: the unknown name casts nothing and does not block
    // the rest, and of the two certain ones just one goes off.
    ASSERT_EQ(casts().size(), 1u);
    EXPECT_EQ(casts()[0].spell, stingSpell);
    EXPECT_EQ(casts()[0].caster, m);
    EXPECT_EQ(casts()[0].x, 1);
}
