// Every potion, food, drink, mushroom and wand the game ships is used headless by a hero on an
// open level: eaten or drunk by him, or zapped at a monster beside him, its spell cast.

#include "creatures/man_template_db.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/casting_hero_fixture.h"
#include "things/consumables.h"
#include "things/inventory.h"
#include "things/item_db.h"
#include "things/item_factory.h"
#include "things/wand.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct ShippedConsumables : testsupport::CastingHeroTest {
    void SetUp() override {
        ASSERT_TRUE(startCasting(5));
        ASSERT_TRUE(loadTweakDB() && loadSpellDB() && loadManTemplateDB() && loadItemDB());
        const std::string target = R"(<monsters><monster name="Target"><secondarybuff id="0" amount="1000"/>
            </monster></monsters>)";
        ASSERT_TRUE(parseMonDB("monsters", target.data(), target.size()));
    }
    void TearDown() override {
        CastingHeroTest::TearDown();
        freeItemDB();
        resetIdentification();
    }
    // A fresh open level in view, the hero on (2, 2) and a monster of much life on (3, 2).
    Monster* freshLevelWithTarget() {
        Level* level = freshLevelWithHero({".......", ".......", ".......", ".......", "......."});
        auto* monster = new Monster(g_monsterDefs.back().get());
        monster->placeAt(3, 2, level, 1);
        return monster;
    }
};

}  // namespace

TEST_F(ShippedConsumables, EachIsEatenDrunkOrZappedWithItsSpell) {
    int used = 0;
    for (const auto& definition : g_allItemDefs) {
        const int type = definition->type;
        if (type != kItemPotion && type != kItemFood && type != kItemMushroom && type != kItemWand) continue;
        SCOPED_TRACE(definition->name);
        Monster* monster = freshLevelWithTarget();
        Item* item = createItem(definition.get());
        ASSERT_NE(item, nullptr);
        if (type == kItemWand) {
            std::unique_ptr<Wand> wand(static_cast<Wand*>(item));
            wand->entropy = 0;
            EXPECT_EQ(wand->useOn(monster, g_player), 1);
            EXPECT_TRUE(isKindIdentified(wand.get()));
        } else {
            ASSERT_EQ(addItemToInventory(item, 0), 1);
            EXPECT_EQ(item->use(), 1);
        }
        ++used;
    }
    EXPECT_GT(used, 40);
}
