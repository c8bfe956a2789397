// Harm done to the hero: warnings, the cause, brittle buffs, and his death with its animation and
// achievements. (His splats come with the furniture.)
#include "creatures/player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/hero_test_fixture.h"
#include "engine/animation_queue.h"
#include "engine/sprite.h"
#include "support/recording_client.h"
#include "support/silent_sounds.h"

namespace {

struct HeroDamage : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
    }
    void TearDown() override {
        clearAnimationQueue();
        HeroOnLevel::TearDown();
    }
    // A hero on a floor square whose life is `life` of `maximum`.
    Player* heroWithLife(int maximum, int life) {
        if (!room) room = world.add({"..."});
        Player* hero = heroOn(room, 1, 0);
        hero->secondaryBonus[kStatLife] += maximum - hero->secondaryTotal[kStatLife];
        hero->recomputeStats();
        hero->hp = life;
        return hero;
    }
    // How many of the named effects played while `act` ran (each takes the next channel).
    template <class Act>
    static int played(std::initializer_list<const char*> names, Act act) {
        testsupport::SilentSoundEffects sounds(names);
        act();
        return sounds.plays();
    }

    Level* room = nullptr;
};

}  // namespace

TEST_F(HeroDamage, WarningsSoundOnceWhenLifeFallsBelowAHalfOrAQuarter) {
    struct Case {
        int life;
        std::vector<int> hits;
        int critical, low;
    };
    const Case cases[] = {
        {6, {2}, 1, 0},      // 4 is below 5, 6 was not
        {6, {2, 1}, 1, 0},   // 4 to 3: already below a quarter
        {12, {9}, 1, 0},     // past both marks: only the critical one
        {12, {3}, 0, 1},     // 9 is below 10
        {8, {-3}, 0, 0},     // a negative hit heals
        {20, {0}, 0, 0},
        {6, {1}, 0, 0},      // exactly a quarter is not below it
        {5, {1}, 1, 0},      // from exactly a quarter to below it
    };
    for (const Case& c : cases) {
        auto hitAll = [&] {
            Player* hero = heroWithLife(20, c.life);
            for (int hit : c.hits) EXPECT_TRUE(hero->takeDamage(hit, "by a test", 0, 0));
        };
        EXPECT_EQ(played({"healthcritical1", "healthcritical2", "healthcritical3"}, hitAll), c.critical) << c.life;
        EXPECT_EQ(played({"healthlow1", "healthlow2"}, hitAll), c.low) << c.life;
    }
}

TEST_F(HeroDamage, AHitKeepsTheCauseStopsHimAndQueuesHisHitAnimation) {
    Player* hero = heroWithLife(20, 15);
    hero->hpRegenCounter = 4;
    hero->facing = kFacingLeft;
    EXPECT_TRUE(hero->takeDamage2(nullptr, 5, "by a Mudling", 3, 0));
    EXPECT_EQ(hero->hp, 10);
    EXPECT_EQ(hero->deathCause, "by a Mudling");
    EXPECT_TRUE(hero->interrupted);
    EXPECT_EQ(hero->hpRegenCounter, 0);
    ASSERT_EQ(g_pendingAnimations.size(), 1u);
    EXPECT_EQ(g_pendingAnimations.front().sprite, hero->sprites[kHeroHitLeft]);
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroIdleLeft]);
    EXPECT_EQ(hero->dead, 0);
}

// The shell makes the portrait wince for harm he lives through; a killing blow posts nothing.
TEST_F(HeroDamage, HarmHeLivesThroughPostsHeroHurtAndAKillingBlowPostsNothing) {
    Player* hero = heroWithLife(20, 10);
    clearGameEvents();  // the new hero's
    hero->takeDamage(4, "by a test", 0, 0);
    ASSERT_EQ(pendingGameEvents().size(), 1u);
    EXPECT_EQ(pendingGameEvents()[0].kind, GameEventKind::kHeroHurt);
    clearGameEvents();
    hero->takeDamage(6, "by a test", 0, 0);
    EXPECT_EQ(hero->dead, 1);
    EXPECT_TRUE(pendingGameEvents().empty());
}

TEST_F(HeroDamage, ABrittleBuffOfTwoEndsAfterTheSecondHitWhateverTheDamage) {
    Player* hero = heroWithLife(20, 20);
    Buff* shell = new Buff("Shell", "");
    shell->brittle = 2;
    shell->turnsLeft = 40;
    shell->manaUpkeep = 3;
    shell->secondary[kStatDodge] = 4;
    hero->applyBuff(shell);
    hero->takeDamage(0, "by a test", 0, 0);
    EXPECT_EQ(shell->removeNow, 0);
    hero->takeDamage(1, "by a test", 0, 0);
    EXPECT_EQ(shell->removeNow, 1);
    EXPECT_EQ(shell->manaUpkeep, 0);
    hero->updateBuffs();
    EXPECT_TRUE(hero->buffs.empty());
    EXPECT_EQ(hero->secondaryBonus[kStatDodge], 0);
}

TEST_F(HeroDamage, DeathHoldsTheLastFrameOfItsAnimationFaultOfAQueuedHitWakingTheBody) {
    struct Case {
        int facing, damageType;
        HeroAnimation death;
    };
    const Case cases[] = {
        {kFacingLeft, 7, kHeroDieByPoisonLeft},
        {kFacingUp, 7, kHeroDieByPoisonRight},
        {kFacingRight, 7, kHeroDieByPoisonRight},
        {kFacingLeft, 6, kHeroDie},
    };
    for (const Case& c : cases) {
        Player* hero = heroWithLife(20, 6);
        hero->facing = c.facing;
        hero->takeDamage(2, "by a test", 0, 0);  // asks for his hit animation at the turn's end
        EXPECT_TRUE(hero->takeDamage(30, "by a Mudling", c.damageType, 0));
        finishAnimationQueue();
        Sprite* death = hero->sprites[c.death];
        EXPECT_EQ(hero->dead, 1);
        EXPECT_EQ(hero->hp, 0);
        EXPECT_EQ(hero->bob.sprite, death) << c.facing << " " << c.damageType;
        EXPECT_EQ(hero->bob.frame, death->frameCount - 1);
        EXPECT_TRUE(hero->bob.finished);
        EXPECT_FALSE(hero->bob.animating);
        hero->setIdleSprite();
        hero->setHitSprite();
        finishAnimationQueue();
        EXPECT_EQ(hero->bob.sprite, death);
    }
}

TEST_F(HeroDamage, DeathLetsGoOfTheItemOnTheCursor) {
    Player* hero = heroWithLife(20, 3);
    char itemMark = 0;
    g_heldItem = reinterpret_cast<Item*>(&itemMark);
    hero->takeDamage(2, "by a Mudling", 0, 0);
    EXPECT_NE(g_heldItem, nullptr);
    hero->takeDamage(5, "by a Mudling", 0, 0);
    EXPECT_EQ(g_heldItem, nullptr);
}

TEST_F(HeroDamage, ADeadHeroTakesNothingMore) {
    Player* hero = heroWithLife(20, 3);
    hero->takeDamage(5, "by a Mudling", 0, 0);
    hero->interrupted = false;
    EXPECT_FALSE(hero->takeDamage(-10, "by a Bogling", 0, 0));
    EXPECT_FALSE(hero->takeDamage2(nullptr, 4, "by a Bogling", 0, 0));
    EXPECT_EQ(hero->hp, 0);
    EXPECT_EQ(hero->deathCause, "by a Mudling");
    EXPECT_FALSE(hero->interrupted);
}

TEST_F(HeroDamage, DeathByAListedCauseUnlocksItsAchievementExactlyMatched) {
    struct Case {
        const char* cause;
        int damage;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"by a Burrowling", 30, {"achieve ACHIEVEMENT_DEATH_BY_BURROWLING", "store"}},
        {"by a Arch Burrowling", 30, {"achieve ACHIEVEMENT_DEATH_BY_ARCH_BURROWLING", "store"}},
        {"by a burrowling", 30, {}},  // letter case differs
        {"by a Burrowling", 1, {}},   // he lives
    };
    for (const Case& c : cases) {
        testsupport::RecordingClient client;
        testsupport::ScopedPlatformClient installed(&client);
        heroWithLife(20, 20)->takeDamage(c.damage, c.cause, 0, 0);
        EXPECT_EQ(client.calls, c.calls) << c.cause;
    }
    // Without a client he dies all the same.
    Player* hero = heroWithLife(20, 2);
    EXPECT_TRUE(hero->takeDamage(30, "by a Burrowling", 0, 0));
    EXPECT_EQ(hero->dead, 1);
}
