/*
 * Sets up and takes down a hero who can cast on drawn levels. Setting up opens the output captures
 * and the input script, and tear-down closes them, so the two must be paired. In between, a test
 * may ask for new levels repeatedly: each call replaces the hero, while the earlier levels stay
 * until tear-down.
 */
#include "support/casting_hero_fixture.h"

#include "creatures/man_template_db.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/object_queues.h"
#include "platform/input.h"
#include "platform/random.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <cstdio>

namespace testsupport {

bool CastingHeroTest::startCasting(unsigned seed) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    script::begin();
    // Casting draws frames with no input to wait for.
    script::setExhaustedHandler([] {}, 1 << 30);
    gameSrand(seed);
    seedRandomMT(seed);
    clearEyeCandy();
    return screen.ok();
}

void CastingHeroTest::TearDown() {
    flushDestroyed();
    deleteHero();
    // The hero must be gone by now, because deleteHero follows his level pointer to take him off
    // the level.
    levels.reset();
    freeMonDB();
    freeManTemplateDB();
    freeSpellDB();
    clearTweakDB();
    clearMessageLog();
    clearEyeCandy();
    script::end();
    freeEverySprite();
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string output = testing::internal::GetCapturedStdout();
    // Only the first 20000 characters are shown, with standard output ahead of the errors.
    if (HasFailure()) std::fputs((output + errors).substr(0, 20000).c_str(), stderr);
}

void CastingHeroTest::deleteHero() {
    flushDestroyed();
    // He leaves both his square and the level before the delete, so the level keeps no pointer to
    // a freed hero.
    if (Level* on = g_player ? static_cast<GameObj*>(g_player)->level : nullptr) {
        on->removeObjectFromSquare(g_player);
        on->removeObject(g_player);
    }
    delete g_player;
    g_player = nullptr;
}

Level* CastingHeroTest::freshLevelWithHero(const std::vector<std::string>& rows) {
    deleteHero();
    Level* level = levels->add(rows);
    // The fixture makes only its first level current by itself, so later ones have to be set here.
    g_currentLevel = level;
    level->buildTileGraphics(0, 0, level->width, level->height);
    for (int y = 0; y < level->height; ++y)
        for (int x = 0; x < level->width; ++x) level->squareAt(x, y)->shown = 1;
    g_player = new Player();
    g_player->skillLevel[kSkillNumeromancy] = 1;
    g_player->chooseSkill();
    // The drawing therefore needs at least three rows and three columns.
    g_player->placeAt(2, 2, level, 1);
    // He stands inside some of the bursts he aims.
    g_player->hp = 100000;
    return level;
}

}  // namespace testsupport
