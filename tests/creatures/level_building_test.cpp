// A new level with its contents: the seed catalogue of whole levels, and the tutorial's level
// furnished like any other.
#include "creatures/level_building.h"

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/population.h"
#include "levels/dungeon_data.h"
#include "levels/level.h"
#include "levels/level_generator.h"
#include "support/level_fixture.h"
#include "support/test_support.h"
#include "things/anvil.h"
#include "things/bbq.h"
#include "things/breakable.h"
#include "things/chest.h"
#include "things/dispenser.h"
#include "things/evil_chest.h"
#include "things/fountain.h"
#include "things/freezer.h"
#include "things/consumables.h"
#include "things/door.h"
#include "things/goods.h"
#include "things/item_db.h"
#include "things/grand_chest.h"
#include "things/lever.h"
#include "things/stairs.h"
#include "things/teleporter.h"
#include "things/trap.h"
#include "things/wand.h"
#include "things/weapon.h"
#include "world/tweak_db.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include "engine/sprite_purge.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

using testsupport::LevelFixture;

namespace {

// The creatures a level was built with: kind, square, state, names.
uint64_t populationDigest(Level& level) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::string& text) {
        for (char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    };
    for (Monster* m : level.monsters) {
        mix(std::to_string(m->def->index) + " " + std::to_string(m->x) + "," + std::to_string(m->y) + " " +
            std::to_string(m->statusBits) + " " + std::to_string(m->hordeMember) + " " + m->customName + "|" +
            m->groupName + "|" + std::to_string(m->hp) + ";");
    }
    return h;
}

// The furniture a level was built with: class, square and whether it blocks.
uint64_t furnitureDigest(Level& level) {
    uint64_t h = 1469598103934665603ull;
    for (GameObj* object : level.allObjects) {
        if (object->isCreature()) continue;
        const std::string text = std::to_string(object->getTypeId()) + " " + std::to_string(object->x) + "," +
                                 std::to_string(object->y) + " " + std::to_string(object->blocksMovement) + ";";
        for (char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    }
    return h;
}

template <typename T>
int countOf(Level& level) {
    int count = 0;
    for (GameObj* object : level.allObjects) count += dynamic_cast<T*>(object) ? 1 : 0;
    return count;
}

// The game's spells (no pictures), monsters and items, which a level is built with; as at
// start-up the spells come first, so the monsters carry the spells they cast in the game.
testing::AssertionResult loadShippedMonstersSpellsAndItems() {
    const std::string spells = testsupport::readFile(testsupport::sourceFolder() + "/data/game/spellDB.xml");
    const std::string monsters = testsupport::readFile(testsupport::sourceFolder() + "/data/game/monDB.xml");
    testing::internal::CaptureStdout();
    const bool itemsLoaded = parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip) &&
                             parseMonDB("monDB.xml", monsters.data(), monsters.size()) && loadItemDB();
    testing::internal::GetCapturedStdout();
    if (!itemsLoaded) return testing::AssertionFailure() << "the spells, monsters or items did not load";
    buildMonsterDefsByLevel();
    return testing::AssertionSuccess();
}

void freeShippedMonstersSpellsAndItems() {
    freeItemDB();
    freeMonDB();
    freeSpellDB();
    buildMonsterDefsByLevel();
}

// A level of the depth built under the seed, kept by `world`; a level of the same depth is
// current while it is built, since monster stats read the current level's depth.
Level* buildSeededLevel(LevelFixture& world, uint32_t seed, int depth) {
    seedBoth(seed);
    world.add({" "}, depth);
    return world.keep(buildLevel(depth, 100, 100));
}

}  // namespace

TEST(LevelBuilding, TheSameSeedsGiveTheLevelsOfTheCatalogue) {
    DefaultDungeonData data;
    ASSERT_TRUE(data.ok);
    // Levels are built with their creatures and their items.
    ASSERT_TRUE(loadShippedMonstersSpellsAndItems());
    std::ostringstream now;
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        for (int depth = 0; depth <= 9; ++depth) {
            LevelFixture world;
            Level* level = buildSeededLevel(world, seed * 7919 + static_cast<uint32_t>(depth), depth);
            ASSERT_TRUE(level);
            char line[128];
            std::snprintf(line, sizeof line, "%u %d %016llx %zu %016llx %016llx\n", seed, depth,
                          static_cast<unsigned long long>(levelLayoutDigest(*level)), level->monsters.size(),
                          static_cast<unsigned long long>(populationDigest(*level)),
                          static_cast<unsigned long long>(furnitureDigest(*level)));
            now << line;
        }
    }
    const std::string path = testsupport::sourceFolder() + "/tests/levels/level_catalogue.txt";
    const char* update = std::getenv("MURK_UPDATE_CATALOGUE");
    if (update && *update) testsupport::writeFile(path, now.str());
    // A change to generation changes this catalogue: regenerate it deliberately with
    // MURK_UPDATE_CATALOGUE=1 and commit it with the change.
    EXPECT_EQ(now.str(), testsupport::readFile(path));
    freeShippedMonstersSpellsAndItems();
    // The sprites its creatures and items loaded go with it.
    freeEverySprite();
}

TEST(LevelBuilding, EveryDoorwayHasItsDoorAndEveryStaircaseItsStairs) {
    DefaultDungeonData data;
    ASSERT_TRUE(data.ok);
    testing::internal::CaptureStdout();
    size_t vaults = 0;
    for (int depth : {0, 4, 9}) {
        LevelFixture world;
        Level* level = buildSeededLevel(world, 31 + static_cast<uint32_t>(depth), depth);
        ASSERT_TRUE(level);
        int doorways = 0, staircases = 0;
        for (int x = 0; x < level->width; ++x) {
            for (int y = 0; y < level->height; ++y) {
                const Square* square = level->squareAt(x, y);
                int middles = 0, stairs = 0;
                for (GameObj* object : square->objects) {
                    Door* door = dynamic_cast<Door*>(object);
                    middles += door && door->kind == Door::kMiddle ? 1 : 0;
                    stairs += dynamic_cast<Stairs*>(object) ? 1 : 0;
                }
                if (square->terrain == kTerrainDoorway) {
                    ++doorways;
                    EXPECT_EQ(middles, 1) << x << "," << y;
                    for (GameObj* object : square->objects) {
                        if (Door* door = dynamic_cast<Door*>(object)) {
                            EXPECT_EQ(door->locked != 0, (square->doorFlags & 2) != 0);
                        }
                    }
                }
                if (square->terrain == kTerrainStairsUp || square->terrain == kTerrainStairsDown) {
                    ++staircases;
                    EXPECT_EQ(stairs, 1) << x << "," << y;
                }
            }
        }
        EXPECT_GT(doorways, 0) << depth;
        EXPECT_GT(staircases, 0) << depth;
        // At most three lever vaults, each sealed by a wall square its lever (when it has one)
        // opens; the generator's levers only flip or set traps off.
        EXPECT_LE(level->leverVaults.size(), 3u) << depth;
        vaults += level->leverVaults.size();
        for (GameObj* object : level->allObjects) {
            Lever* lever = dynamic_cast<Lever*>(object);
            if (!lever || lever->kind != kLeverOpensWall) {
                if (lever && lever->kind == kLeverUnlocks) {
                    // A grand chest's lever, unlocking its chest of this level.
                    auto* chest = dynamic_cast<GrandChest*>(lever->linkedObject);
                    ASSERT_NE(chest, nullptr) << depth;
                    EXPECT_EQ(chest->level, level) << depth;
                    continue;
                }
                if (lever) EXPECT_TRUE(lever->kind == kLeverToggle || lever->kind == kLeverSpringsTraps) << depth;
                continue;
            }
            const std::pair<int, int> target(lever->targetX, lever->targetY);
            EXPECT_NE(std::find(level->leverVaults.begin(), level->leverVaults.end(), target), level->leverVaults.end());
            EXPECT_EQ(level->squareAt(lever->targetX, lever->targetY)->terrain, kTerrainWall) << depth;
        }
        // The generator's 10 to 29 breakables, and the glyphs in pairs.
        EXPECT_GE(countOf<Breakable>(*level), 10) << depth;
        EXPECT_EQ(countOf<Teleporter>(*level) % 2, 0) << depth;
    }
    EXPECT_GT(vaults, 0u);
    testing::internal::GetCapturedStdout();
    // The sprites its creatures and items loaded go with it.
    freeEverySprite();
}

// Food more the deeper, treasures lying alone or in chests, reagents and consumables hidden in
// breakables, traps, and now and then a feature among the branch's blockers.
TEST(LevelBuilding, ALevelGetsItsFoodTreasuresAndReagents) {
    DefaultDungeonData data;
    ASSERT_TRUE(data.ok);
    const std::string spells = testsupport::readFile(testsupport::sourceFolder() + "/data/game/spellDB.xml");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip) && loadItemDB());
    int food[2] = {}, treasures = 0, hidden = 0, reagents = 0, chests = 0, traps = 0, features = 0;
    for (int depth : {0, 5}) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            LevelFixture world;
            Level* level = buildSeededLevel(world, seed * 101 + static_cast<uint32_t>(depth), depth);
            ASSERT_TRUE(level);
            food[depth ? 1 : 0] += countOf<Food>(*level);
            treasures += countOf<Potion>(*level) + countOf<Wand>(*level) + countOf<Mushroom>(*level);
            reagents += countOf<Reagent>(*level);
            for (GameObj* object : level->allObjects) {
                Breakable* breakable = dynamic_cast<Breakable*>(object);
                hidden += breakable && breakable->contents ? 1 : 0;
                Chest* chest = dynamic_cast<Chest*>(object);
                chests += chest && chest->contents && chest->blocksMovement ? 1 : 0;
                features += dynamic_cast<Fountain*>(object) || dynamic_cast<Dispenser*>(object) ||
                                    dynamic_cast<Anvil*>(object) || dynamic_cast<EvilChest*>(object) ||
                                    dynamic_cast<BBQ*>(object) || dynamic_cast<Freezer*>(object) ||
                                    dynamic_cast<GrandChest*>(object)
                                ? 1
                                : 0;
            }
            traps += countOf<Trap>(*level);
            // Nothing in the way shares a square with anything else in the way.
            for (int x = 0; x < level->width; ++x) {
                for (int y = 0; y < level->height; ++y) {
                    int blockers = 0;
                    for (GameObj* object : level->squareAt(x, y)->objects) blockers += object->blocksMovement ? 1 : 0;
                    EXPECT_LE(blockers, 1) << depth << " at " << x << "," << y;
                }
            }
        }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_GT(food[0], 0);
    EXPECT_GT(food[1], food[0]);
    EXPECT_GT(treasures, 0);
    EXPECT_GT(hidden, 0);
    EXPECT_GT(reagents, 0);
    EXPECT_GT(chests, 0);
    EXPECT_GE(traps, 6 * 3);
    EXPECT_GT(features, 0);
    freeItemDB();
    freeSpellDB();
    // The sprites its creatures and items loaded go with it.
    freeEverySprite();
}

// What is made for a level while it is built takes that level's depth, not the depth of the
// level the hero still stands on: the villain's life and the level of the treasures.
TEST(LevelBuilding, ALevelBuiltFromTheOneAboveMakesItsContentsForItsOwnDepth) {
    DefaultDungeonData data;
    ASSERT_TRUE(data.ok);
    ASSERT_TRUE(loadShippedMonstersSpellsAndItems());
    // Items of exactly the depth's list: no spread around it.
    float spread[3];
    for (int i = 0; i < 3; ++i) {
        spread[i] = g_tweakFloats[i]["box muller std dev"];
        g_tweakFloats[i]["box muller std dev"] = 0.0f;
    }
    {
        seedBoth(77);
        LevelFixture world;
        Level* above = world.add({" "}, 8);
        Level* level = world.keep(buildLevel(9, 100, 100));
        ASSERT_TRUE(level);
        EXPECT_EQ(g_currentLevel, above);
        Monster* villain = nullptr;
        for (Monster* monster : level->monsters) {
            if (monster->customName == "Lord Vashkel") villain = monster;
        }
        ASSERT_NE(villain, nullptr);
        g_currentLevel = level;
        Monster deep(villain->def);
        g_currentLevel = above;
        Monster shallow(villain->def);
        EXPECT_EQ(villain->secondaryTotal[kStatLife], deep.secondaryTotal[kStatLife]);
        EXPECT_GT(villain->secondaryTotal[kStatLife], shallow.secondaryTotal[kStatLife]);
        int weaponsAndArmour = 0;
        for (GameObj* object : level->allObjects) {
            Item* item = dynamic_cast<Item*>(object);
            if (!item || !item->def || (item->type != kItemWeapon && item->type != kItemArmour)) continue;
            if (item->def->weaponClass == kWeaponThrown || item->def->weaponClass == kWeaponAmmunition) continue;
            ++weaponsAndArmour;
            EXPECT_EQ(item->def->level, 10) << item->def->name;
        }
        EXPECT_GT(weaponsAndArmour, 0);
    }
    for (int i = 0; i < 3; ++i) g_tweakFloats[i]["box muller std dev"] = spread[i];
    freeEverySprite();
    freeShippedMonstersSpellsAndItems();
}

TEST(LevelBuilding, TheTutorialLevelIsFurnishedLikeAnyOther) {
    testsupport::MountedGameData mounted;
    const std::string branches = R"(<b><branch id="0" name="All"><leveldata min="0" max="9"/></branch></b>)";
    const std::string rooms = R"(<rooms><room name="Lesson" width="5" height="4"><row text="#####"/><row text="#...D"/>
        <row text="#...#"/><row text="#####"/><monster x="2" y="2" name="Gloomrat"/>
        <trap x="1" y="1" name="Snare"/><trap x="1" y="2" name="No Such Trap"/>
        <element x="3" y="2" type="lever"/></room></rooms>)";
    const std::string monsters = R"(<monsters><monster name="Gloomrat"/></monsters>)";
    const std::string items = R"(<items><item name="Snare"><trap level="1" trigger="once" casts="Sting"/></item></items>)";
    ASSERT_TRUE(parseBranchDB("b", branches.data(), branches.size()) && parseRooms("r", rooms.data(), rooms.size()) &&
                parseMonDB("m", monsters.data(), monsters.size()) &&
                parseItemDB("i", items.data(), items.size(), ItemIcons::Skip));
    {
        LevelFixture world;
        Level* level = world.keep(buildTutorialLevel("Lesson", 2, 1));
        ASSERT_TRUE(level);
        const RoomNode& node = *level->roomNodes[0];
        // The squares around its doorway are opened, and its record's monster stands in it.
        EXPECT_EQ(level->squareAt(node.x0 + 5, node.y0 + 1)->terrain, kTerrainFloor);
        ASSERT_EQ(level->monsters.size(), 1u);
        EXPECT_EQ(level->monsters[0]->x, node.x0 + 2);
        EXPECT_EQ(level->monsters[0]->y, node.y0 + 2);
        // Its named trap (a name no trap has makes none) and its lever, a toggle.
        const auto& trapSquare = level->squareAt(node.x0 + 1, node.y0 + 1)->objects;
        ASSERT_EQ(trapSquare.size(), 1u);
        EXPECT_NE(dynamic_cast<Trap*>(trapSquare.front()), nullptr);
        EXPECT_TRUE(level->squareAt(node.x0 + 1, node.y0 + 2)->objects.empty());
        EXPECT_EQ(countOf<Trap>(*level), 1);
        const auto& leverSquare = level->squareAt(node.x0 + 3, node.y0 + 2)->objects;
        ASSERT_EQ(leverSquare.size(), 1u);
        Lever* lever = dynamic_cast<Lever*>(leverSquare.front());
        ASSERT_NE(lever, nullptr);
        EXPECT_EQ(lever->kind, kLeverToggle);
        testing::internal::CaptureStderr();
        EXPECT_EQ(buildTutorialLevel("No Such Room", 0, 0), nullptr);
        testing::internal::GetCapturedStderr();
    }
    freeItemDB();
    freeMonDB();
    freeRooms();
    freeBranchDB();
    // The sprites its creatures and items loaded go with it.
    freeEverySprite();
}
