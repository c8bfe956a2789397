#pragma once
// Hand-written monsters and tuning values for the population and spawner tests, levels drawn as
// rows with rooms laid over them, and the checks every peopled level must pass. Monster and
// sprite lines on standard output are kept out unless the test fails.

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/population.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "support/level_fixture.h"
#include "support/test_support.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct PopulationTest : ::testing::Test {
    void SetUp() override {
        ::testing::internal::CaptureStdout();
        clearTweakDB();
        gameSrand(1);
        seedRandomMT(1);
    }
    void TearDown() override {
        world.reset();
        freeMonDB();
        buildMonsterDefsByLevel();
        clearTweakDB();
        freeEverySprite();
        const std::string output = ::testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    // Tuning values: random monsters never a level deeper unless the test says otherwise.
    void tweaks(const std::string& xml) {
        std::string all = R"(<t><tweak name="monster boost chance" ival="10000"/>)" + xml + "</t>";
        ASSERT_TRUE(parseTweakDB("tweaks", all.data(), all.size()));
    }
    // Definitions from <monster> elements, sorted into the per-level lists.
    void monsters(const std::string& xml) {
        std::string all = "<monsters>" + xml + "</monsters>";
        ASSERT_TRUE(parseMonDB("monsters", all.data(), all.size()));
        buildMonsterDefsByLevel();
    }
    Level* level(const std::vector<std::string>& rows, int depth = 0) { return world->add(rows, depth); }

    testsupport::GameWorkingFolder folder;
    std::unique_ptr<testsupport::LevelFixture> world = std::make_unique<testsupport::LevelFixture>();
};

// A room over [x0, x1) x [y0, y1) of the level: its squares take its index, it is named
// "The Room <index>", and it is linked both ways with `neighbours`.
inline RoomNode* addRoom(Level* level, int x0, int y0, int x1, int y1, RoomDef* def = nullptr,
                         std::vector<RoomNode*> neighbours = {}) {
    const int index = static_cast<int>(level->roomNodes.size());
    auto node = std::make_unique<RoomNode>(index);
    node->x0 = x0;
    node->y0 = y0;
    node->x1 = x1;
    node->y1 = y1;
    node->room = def;
    for (RoomNode* other : neighbours) {
        node->neighbours.push_back(other);
        other->neighbours.push_back(node.get());
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) level->squareAt(x, y)->roomIndex = static_cast<uint8_t>(index);
    level->roomNames.push_back("The Room " + std::to_string(index));
    level->roomNodes.push_back(std::move(node));
    ++level->roomCount;
    return level->roomNodes.back().get();
}

inline int monstersIn(Level* level, const RoomNode& room) {
    int count = 0;
    for (Monster* m : level->monsters)
        if (m->x >= room.x0 && m->x < room.x1 && m->y >= room.y0 && m->y < room.y1) ++count;
    return count;
}

// What every peopled level keeps to: each object on the map stands in its square's list and in
// the level's, and no square holds two objects that block movement.
inline void expectSoundSquares(Level* level) {
    for (GameObj* object : level->allObjects) {
        if (!level->inMap(object->x, object->y)) continue;
        const auto& here = level->squareAt(object->x, object->y)->objects;
        EXPECT_NE(std::find(here.begin(), here.end(), object), here.end()) << object->x << "," << object->y;
    }
    for (int y = 0; y < level->height; ++y)
        for (int x = 0; x < level->width; ++x) {
            int blockers = 0;
            for (GameObj* object : level->squareAt(x, y)->objects) {
                blockers += object->blocksMovement ? 1 : 0;
                EXPECT_NE(std::find(level->allObjects.begin(), level->allObjects.end(), object), level->allObjects.end());
            }
            EXPECT_LE(blockers, 1) << "square " << x << "," << y;
        }
}
