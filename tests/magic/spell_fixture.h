#pragma once
// A small level in an empty folder (every picture a placeholder) for spell tests: spells written
// in the spell database's own XML, monsters of two plain definitions, and the hero made as the
// skill screen makes him (chooseSkill). Input and time are scripted, so blocking animations take no real
// time; standard output is shown only when a test fails.

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/level_fixture.h"
#include "support/picture_fixtures.h"
#include "support/test_support.h"
#include "things/item.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Levels delete the objects on them: the hero is taken off his before he goes.
inline void deleteHero() {
    if (Level* on = g_player ? static_cast<GameObj*>(g_player)->level : nullptr) {
        on->removeObjectFromSquare(g_player);
        on->removeObject(g_player);
    }
    delete g_player;
    g_player = nullptr;
    // What a spell conjured into his hand, or merged into a stack of his and left to the queue.
    delete g_heldItem;
    g_heldItem = nullptr;
    flushDestroyed();
}

struct SpellFixture : testing::Test {
    void SetUp() override {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        script::begin();
        gameSrand(1);
        seedRandomMT(1);
        const std::string monsters = R"(<monsters><monster name="Gloomrat"><stats numFig="1" numWiz="1"/></monster>
            <monster name="Bonecrawler"><stats numFig="1" zomby="1"/></monster></monsters>)";
        ASSERT_TRUE(parseMonDB("monsters", monsters.data(), monsters.size()));
    }
    void TearDown() override {
        script::end();
        dropHero();
        levels.reset();
        freeSpellDB();
        freeMonDB();
        clearMessageLog();
        clearEyeCandy();
        freeEverySprite();
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs((output + errors).c_str(), stderr);
    }

    // The level from its rows (support/level_fixture.h), every square in view; the current level
    // from now on.
    Level* map(const std::vector<std::string>& rows) {
        level = levels->add(rows);
        g_currentLevel = level;
        level->buildTileGraphics(0, 0, level->width, level->height);
        for (int y = 0; y < level->height; ++y)
            for (int x = 0; x < level->width; ++x) level->squareAt(x, y)->shown = 1;
        return level;
    }
    // The spells of the XML (<spell> elements), appended to g_spellDefs; the last one.
    SpellDef* spells(const std::string& xml) {
        const std::string all = "<spells>" + xml + "</spells>";
        EXPECT_TRUE(parseSpellDB("spells", all.data(), all.size(), SpellPictures::Skip));
        return g_spellDefs.empty() ? nullptr : g_spellDefs.back().get();
    }
    // A hero of the chosen skills on (x, y).
    Player* hero(int x, int y, std::initializer_list<int> skills = {0}) {
        g_player = new Player();
        for (int skill : skills) g_player->skillLevel[skill] = 1;
        g_player->chooseSkill();
        g_player->placeAt(x, y, level, 1);
        return g_player;
    }
    void dropHero() { deleteHero(); }
    Monster* monster(int x, int y, int definition = 0) {
        Monster* made = new Monster(g_monsterDefs[definition].get());
        made->placeAt(x, y, level, 1);
        return made;
    }
    static int buffsNamed(const Hittable* creature, const std::string& name) {
        int count = 0;
        for (const Buff* buff : creature->buffs) count += buff->name == name;
        return count;
    }

    testsupport::PictureFolder folder;
    std::unique_ptr<testsupport::LevelFixture> levels = std::make_unique<testsupport::LevelFixture>();
    Level* level = nullptr;
};
