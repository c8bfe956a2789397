#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <list>
#include <memory>

#include "engine/animation_queue.h"
#include "engine/bob.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "shell/game_flow.h"
#include "platform/input.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "world/tweak_db.h"
#include "engine/ui_resources.h"
#include "creatures/world_tick.h"
#include "creatures/hero_test_fixture.h"
#include "support/level_fixture.h"
#include "support/picture_fixtures.h"
#include "support/screen_support.h"
#include "support/tweak_difficulty.h"

using testsupport::makeSpr;
using testsupport::PictureFolder;
using testsupport::writeSpr;

namespace {

void loadExperienceTable(int easy, int hard) {
    const std::string xml = "<t><easy><tweak name=\"experience n\" ival=\"" + std::to_string(easy) +
                            "\"/></easy><hard><tweak name=\"experience n\" ival=\"" + std::to_string(hard) +
                            "\"/></hard></t>";
    clearTweakDB();
    ASSERT_TRUE(parseTweakDB("test", xml.data(), xml.size()));
    buildExperienceTable();
}

}  // namespace

TEST_F(HeroFixture, NewHeroStartsWithFiveLifeAndManaAndNothingElse) {
    clearGameEvents();
    char itemMark = 0;
    g_heldItem = reinterpret_cast<Item*>(&itemMark);
    Player hero;
    EXPECT_EQ(hero.hp, 5);
    EXPECT_EQ(hero.mp, 5);
    EXPECT_EQ(hero.secondaryBonus[kStatLife], 5);
    EXPECT_EQ(hero.secondaryBonus[kStatMana], 5);
    EXPECT_EQ(hero.tall, 1);
    EXPECT_EQ(hero.anchorMode, 1);
    EXPECT_EQ(hero.level, 0);
    EXPECT_EQ(hero.difficulty, 0);
    EXPECT_EQ(hero.isLiving(), 1);
    EXPECT_EQ(hero.isMonster(), 0);
    EXPECT_TRUE(hero.isHittable());
    EXPECT_EQ(hero.getTypeId(), 33);
    EXPECT_EQ(g_heldItem, nullptr);
    // The panels the last hero left open close on his event.
    ASSERT_EQ(pendingGameEvents().size(), 1u);
    EXPECT_EQ(pendingGameEvents()[0].kind, GameEventKind::kNewHero);
    // Every animation has its sprite, shared through the cache; he shows idle down.
    for (int i = 0; i < kHeroAnimationCount; ++i) {
        EXPECT_EQ(hero.sprites[i], findCachedSprite(kHeroSpriteFiles[i].key)) << kHeroSpriteFiles[i].key;
        EXPECT_NE(hero.sprites[i], nullptr) << kHeroSpriteFiles[i].key;
    }
    EXPECT_EQ(hero.bob.sprite, hero.sprites[kHeroIdleDown]);
    EXPECT_EQ(hero.getName(), "Player");
}

TEST_F(HeroFixture, ChosenSkillsGiveTheirArchetypesPrimaryStats) {
    struct Case {
        std::initializer_list<int> skills;
        int primary[6];
    };
    const Case cases[] = {
        // Swords, Axes, Maces (F); Golemancy, Numeromancy, Psionics (W); Perception (R).
        {{0, 1, 2, 14, 16, 17, 25}, {10, 10, 8, 8, 12, 8}},
        // Seven rogues.
        {{4, 5, 10, 25, 26, 27, 28}, {7, 7, 14, 14, 0, 14}},
        // Wand Lore counts as a wizard's skill.
        {{30}, {1, 2, 1, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        Player* hero = newHero(c.skills);
        int slot = 0;
        for (int skill : c.skills) {
            EXPECT_EQ(hero->chosenSkills[slot++], skill);
            EXPECT_EQ(hero->skillBase[skill], 1);
        }
        for (; slot < kChosenSkillCount; ++slot) EXPECT_EQ(hero->chosenSkills[slot], -1);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(hero->primaryBase[i], c.primary[i]) << "stat " << i;
        delete g_player;
        g_player = nullptr;
    }
}

TEST_F(HeroFixture, MoreThanSevenSkillsDoNotOverrunTheChosenList) {
    Player* hero = newHero({0, 1, 2, 3, 4, 5, 6, 7, 8});
    const int firstSeven[] = {0, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < kChosenSkillCount; ++i) EXPECT_EQ(hero->chosenSkills[i], firstSeven[i]);
    EXPECT_EQ(hero->skillBase[8], 1);
}

TEST_F(HeroFixture, StoppedForADialogHeStandsIdleInTheMiddleOfHisSquare) {
    Player* hero = newHero({0});
    hero->facing = kFacingRight;
    hero->bob.setSprite(hero->sprites[kHeroWalkRight]);
    hero->pixelOffsetX = -24.0f;
    hero->pixelOffsetY = 8.0f;
    stopHeroForDialog();
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroIdleRight]);
    EXPECT_EQ(hero->pixelOffsetX, 0.0f);
    EXPECT_EQ(hero->pixelOffsetY, 0.0f);
}

TEST_F(HeroFixture, LevelUpOnlyPastTheThresholdAndTheExcessIsDropped) {
    loadExperienceTable(40, 90);
    Player* hero = newHero({0});
    testsupport::ScopedTweakDifficulty hard(2);  // a hard game uses the same thresholds
    hero->gainExperience(40);
    EXPECT_EQ(hero->level, 0);
    EXPECT_EQ(hero->experience, 40);
    hero->gainExperience(1);
    EXPECT_EQ(hero->level, 1);
    EXPECT_EQ(hero->experience, 0);
    EXPECT_EQ(hero->unspentSkillPoints, 1);
    EXPECT_EQ(hero->lifetimeExperience, 41);
    EXPECT_EQ(hero->score, 164);
    // Far past the next threshold (80): one level, nothing carried over.
    hero->gainExperience(1000);
    EXPECT_EQ(hero->level, 2);
    EXPECT_EQ(hero->experience, 0);
}

TEST_F(HeroFixture, LevelUpWaitsForHisLevelUpAnimationThenStandsIdle) {
    loadExperienceTable(40, 40);
    Player* hero = newHero({0});
    hero->facing = kFacingLeft;
    const Uint32 before = getTicksLogged();
    hero->levelUp();
    // Nothing advances the Bob of a hero standing on no level: the wait ends after the
    // animation's length (the placeholder's one second) all the same.
    EXPECT_GE(getTicksLogged() - before, 1000u);
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroIdleLeft]);
    EXPECT_EQ(hero->level, 1);
    EXPECT_EQ(levelUpNotices.shown(), 1);
}

TEST_F(HeroFixture, LevelUpShowsItsNoticeWithTheNewPointThenFillsLifeToTheNewMaximum) {
    loadExperienceTable(40, 40);
    Player* hero = newHero({0});
    hero->hp = 1;
    const int lifeBefore = hero->secondaryTotal[kStatLife];
    // As the tome behind the notice does: the new point is spent at once. (The fixture's
    // stand-in puts the game's handler back.)
    g_gameEventHandler = [](const GameEvent& event) {
        if (event.kind != GameEventKind::kLevelUp) return;  // the new hero's
        EXPECT_EQ(g_player->level, 1);
        EXPECT_EQ(g_player->unspentSkillPoints, 1);
        ++g_player->skillLevel[0];
        --g_player->unspentSkillPoints;
        g_player->recomputeStats();
    };
    hero->levelUp();
    EXPECT_GT(hero->secondaryTotal[kStatLife], lifeBefore);
    EXPECT_EQ(hero->hp, hero->secondaryTotal[kStatLife]);
}

TEST_F(HeroFixture, HitAnimationWaitsForTheEndOfTheTurnAndNeverShowsOnADeadHero) {
    Player* hero = newHero({0});
    hero->facing = kFacingUp;
    hero->setHitSprite();
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroIdleDown]);
    finishAnimationQueue();
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroHitUp]);
    EXPECT_EQ(hero->bob.loop, 0);

    hero->dead = 1;
    hero->setHitSprite();
    EXPECT_TRUE(g_pendingAnimations.empty());
}

TEST_F(HeroFixture, LevelPastTheExperienceTableNeverReadsBeyondIt) {
    loadExperienceTable(40, 40);
    Player* hero = newHero({0});
    hero->level = kExperienceTableSize + 10;
    hero->experience = g_experienceTable[kExperienceTableSize - 1];
    EXPECT_FALSE(hero->levelUpIfDue());
    hero->experience += 1;
    EXPECT_TRUE(hero->levelUpIfDue());
    EXPECT_EQ(hero->level, kExperienceTableSize + 11);
}

TEST_F(HeroFixture, TitleFollowsTheHighestSkill) {
    EXPECT_EQ(newHero({0, 13, 16})->getTitle(), "Footman");
    g_player->skillLevel[13] = 10;
    EXPECT_EQ(g_player->getTitle(), "Nosferatu");
    g_player->skillLevel[16] = 12;
    EXPECT_EQ(g_player->getTitle(), "Adventurer");
}

TEST_F(HeroFixture, DeadHeroKeepsHisSprite) {
    Player* hero = newHero({0});
    hero->bob.setSprite(hero->sprites[kHeroDie]);
    hero->dead = 1;
    hero->facing = kFacingLeft;
    hero->setIdleSprite();
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroDie]);
    EXPECT_EQ(hero->getName(), "");
    hero->dead = 0;
    hero->setIdleSprite();
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroIdleLeft]);
}

TEST_F(HeroFixture, HitSlideWithShortFramesStillEndsOnHisSquare) {
    testsupport::HeadlessScreen screen(640, 480);
    script::begin();
    script::setFrameMs(4);
    Player* hero = newHero({0});
    for (int facing : {kFacingRight, kFacingDown}) {
        hero->facing = facing;
        hero->pixelOffsetX = facing == kFacingRight ? -40.0f : 0.0f;
        hero->pixelOffsetY = facing == kFacingDown ? -40.0f : 0.0f;
        script::key(SDLK_a);
        hero->animateHit();
        EXPECT_EQ(hero->pixelOffsetX, 0.0f);
        EXPECT_EQ(hero->pixelOffsetY, 0.0f);
        EXPECT_EQ(script::remaining(), 0u);
    }
    // Facing left he is not moved, only the input is dropped.
    hero->facing = kFacingLeft;
    hero->pixelOffsetX = -40.0f;
    hero->animateHit();
    EXPECT_EQ(hero->pixelOffsetX, -40.0f);
    script::end();
}

TEST_F(HeroFixture, DrawnStandingOnHisSquareLiftedOnWaterAndOnlyOutlinedWhenInvisible) {
    testsupport::HeadlessScreen screen(640, 480);
    computeScreenLayout();
    // An idle sprite of 4 x 6 stored pixels (8 x 12 on screen) and a tall halo.
    writeSpr(folder.file("idle.spr"), makeSpr(4, 6, {std::vector<uint8_t>(24, 1)}));
    writeSpr(folder.file("halo.spr"), makeSpr(2, 40, {std::vector<uint8_t>(80, 2)}));
    Player* hero = newHero({0});
    hero->bob.setSprite(getOrLoadSprSprite("test idle", "idle.spr", nullptr, false, false, false));
    hero->x = 2;
    hero->y = 3;
    g_cameraX = g_cameraY = 0;
    g_scrollPixelX = g_scrollPixelY = 0;
    hero->hp = 10;
    auto drawnBounds = [&] {
        testsupport::fillRgb(g_screen, 0);
        hero->draw();
        return testsupport::inkBounds(g_screen, 0);
    };

    SDL_Rect standing = drawnBounds();
    EXPECT_EQ(standing.x, 2 * 64 + 32 - 4);
    EXPECT_EQ(standing.y, 4 * 64 - 12);
    EXPECT_EQ(standing.w, 8);
    EXPECT_EQ(standing.h, 12);

    // On water: 16 pixels higher, over ripples (a wide, flat sprite) whose left edge lies a
    // tile left of his centre and whose top lies 56 pixels above his lifted feet.
    writeSpr(folder.file("ripples.spr"), makeSpr(40, 2, {std::vector<uint8_t>(80, 3)}));
    g_overlayBobs[kBobWaterWalking].setSprite(
        getOrLoadSprSprite("test ripples", "ripples.spr", nullptr, false, false, false));
    hero->waterWalkTurns = 3;
    const int liftedTop = 4 * 64 - 12 - 16;
    SDL_Rect onWater = drawnBounds();
    EXPECT_EQ(onWater.x, 2 * 64 + 32 - 64);
    EXPECT_EQ(onWater.w, 80);
    EXPECT_EQ(onWater.y, liftedTop + 12 - 56);
    EXPECT_EQ(onWater.y + onWater.h, liftedTop + 12);
    hero->waterWalkTurns = 0;
    g_overlayBobs[kBobWaterWalking].setSprite(nullptr);

    // Two halos reach far above him...
    for (int i = 0; i < 2; ++i) {
        Buff* halo = new Buff("Glow", "");
        halo->halo = getOrLoadSprSprite("test halo", "halo.spr", nullptr, false, false, false);
        hero->buffs.push_back(halo);
    }
    EXPECT_EQ(drawnBounds().y, 4 * 64 - 128);
    // ...but an invisible hero shows only his outline, a pixel wider on every side.
    Buff* hidden = new Buff("Hidden", "");
    hidden->invisible = 1;
    hero->buffs.push_back(hidden);
    SDL_Rect outline = drawnBounds();
    EXPECT_GE(outline.x, standing.x - 1);
    EXPECT_GE(outline.y, standing.y - 1);
    EXPECT_LE(outline.x + outline.w, standing.x + standing.w + 1);
    EXPECT_LE(outline.y + outline.h, standing.y + standing.h + 1);
    EXPECT_GT(outline.w, 0);
}

namespace {

struct TurnCounter : GameObj {
    void onTurn() override { ++turns; }
    int turns = 0;
};

}  // namespace

TEST_F(HeroFixture, WorldTickLevelsAndAgesTheHeroAndStopsTheObjectsOnceHeIsDead) {
    loadExperienceTable(40, 40);
    testsupport::LevelFixture world;
    Level* level = world.add({"....", "...."});
    Player* hero = newHero({0});
    hero->placeAt(1, 1, level, 0);
    auto* other = new TurnCounter;
    other->placeAt(2, 1, level, 0);
    Buff* buff = new Buff("Brief", "");
    buff->turnsLeft = 0;
    hero->applyBuff(buff);
    hero->experience = 41;

    endTurn();
    EXPECT_EQ(hero->level, 1);
    EXPECT_EQ(hero->experience, 0);
    EXPECT_TRUE(hero->buffs.empty());
    EXPECT_EQ(other->turns, 1);

    hero->dead = 1;
    endTurn();
    EXPECT_EQ(other->turns, 1);

    // The end of the game takes the hero off his level before the levels go.
    endGameSession();
    EXPECT_EQ(g_player, nullptr);
    EXPECT_TRUE(g_levels.empty());
}

TEST_F(HeroFixture, EachLevelKnowsTheHeroWhileHeStandsOnIt) {
    testsupport::LevelFixture world;
    Level* first = world.add({"..."});
    Level* second = world.add({"..."});
    Player* hero = newHero({0});
    EXPECT_EQ(first->hero, nullptr);
    hero->placeAt(1, 0, first, 0);
    EXPECT_EQ(first->hero, hero);
    // The level leaves its hero out of its occupancy unless asked to count him.
    EXPECT_FALSE(first->isSquareOccupied(1, 0, false));
    EXPECT_TRUE(first->isSquareOccupied(1, 0, true));
    hero->placeAt(2, 0, second, 0);
    EXPECT_EQ(first->hero, nullptr);
    EXPECT_EQ(second->hero, hero);
    second->removeObjectFromSquare(hero);
    second->removeObject(hero);
    delete hero;
    g_player = nullptr;
    EXPECT_EQ(second->hero, nullptr);
}

// The key handler and the mouse walk move the hero through the same calls.
TEST_F(HeroFixture, StepsAndWaitsThroughHisOwnCalls) {
    testsupport::LevelFixture world;
    Level* level = world.add({"....", "...."});
    Player* hero = newHero({0});
    hero->placeAt(1, 1, level, 0);
    auto* other = new TurnCounter;
    other->placeAt(3, 1, level, 0);
    g_animationSpeed = 1;
    g_frameDeltaMs = 120;  // half a square a frame

    EXPECT_TRUE(hero->canStepOnto(2, 1));
    EXPECT_FALSE(hero->canStepOnto(3, 1)) << "a blocking object stops a step";
    EXPECT_FALSE(hero->canStepOnto(4, 1)) << "off the map";
    EXPECT_FALSE(hero->advanceStep(1, 0));
    EXPECT_EQ(hero->pixelOffsetX, 32.0f);
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroWalkRight]);
    EXPECT_EQ(other->turns, 0);
    EXPECT_TRUE(hero->advanceStep(1, 0));
    EXPECT_EQ(hero->x, 2);
    EXPECT_EQ(hero->pixelOffsetX, 0.0f);
    EXPECT_EQ(other->turns, 1);

    const int counter = hero->wandererTurnCounter;
    hero->waitTurn();
    EXPECT_EQ(other->turns, 2);
    // Waiting draws the wanderer ten turns nearer; the tick itself one more.
    EXPECT_EQ(hero->wandererTurnCounter, counter + 11);

    // The hero leaves his level while it still exists.
    delete g_player;
    g_player = nullptr;
}

// An action during the slide takes turns of its own; a monster that comes into the square meanwhile
// keeps it, and the hero stays where he stands.
TEST_F(HeroFixture, FaultAStepEndsWhereHeStandsWhenAMonsterTookTheSquareMidSlide) {
    testsupport::LevelFixture world;
    Level* level = world.add({"....", "...."});
    Player* hero = newHero({0});
    hero->placeAt(1, 1, level, 0);
    const std::string xml = R"(<monsters><monster name="Latecomer"/></monsters>)";
    ASSERT_TRUE(parseMonDB("monsters", xml.data(), xml.size()));
    g_animationSpeed = 1;
    g_frameDeltaMs = 120;

    EXPECT_FALSE(hero->advanceStep(1, 0));
    auto* latecomer = new Monster(g_monsterDefs.back().get());
    latecomer->placeAt(2, 1, level, 0);
    EXPECT_TRUE(hero->advanceStep(1, 0)) << "the step is over";
    EXPECT_EQ(hero->x, 1);
    EXPECT_EQ(hero->pixelOffsetX, 0.0f);
    EXPECT_EQ(level->squareAt(2, 1)->objects, std::list<GameObj*>{latecomer});

    latecomer->allied = 1;
    // Held still, so the turn the step ends cannot walk him off on a random draw.
    latecomer->paralysedTurns = 5;
    EXPECT_FALSE(hero->advanceStep(1, 0));
    EXPECT_TRUE(hero->advanceStep(1, 0));
    EXPECT_EQ(hero->x, 2) << "an ally trades squares with him";
    EXPECT_EQ(latecomer->x, 1);

    delete g_player;
    g_player = nullptr;
    level->removeObjectFromSquare(latecomer);
    level->removeObject(latecomer);
    delete latecomer;
    freeMonDB();
}
