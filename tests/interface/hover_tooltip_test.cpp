// The hover tooltip of the game screen: what it shows for the mouse over each kind of thing.
#include "interface/hover_tooltip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/ability_def.h"
#include "creatures/hero_hand.h"
#include "creatures/hero_test_fixture.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "engine/screen.h"
#include "engine/sprite.h"
#include "interface/ability_quickbar.h"
#include "interface/buff_column.h"
#include "interface/hud.h"
#include "support/picture_fixtures.h"
#include "things/consumables.h"
#include "things/item_db.h"
#include "things/shop.h"
#include "things/skill_item.h"
#include "world/buff.h"

namespace {

using Kind = HoverTooltip::Kind;

// Furniture with a name and a click action, closed like a door or open.
struct Gate : GameObj {
    explicit Gate(bool shut, const char* name = "Gate") : shut(shut), name(name) { blocksMovement = shut ? 1 : 0; }
    std::string getName() override { return name; }
    std::string getDescription() override { return "Iron bars."; }
    const char* getActionName() override { return shut ? "Open Gate" : "Close Gate"; }
    bool isClosed() override { return shut; }
    bool shut;
    std::string name;
};

// The hero at (1, 1) of a lit strip of floor; the camera on its first square, so a square's middle
// is at (64 x + 32, 64 y + 32).
struct HoverTooltips : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
        const std::string monsters = R"(<monsters><monster name="Gloomrat" displayName="Gloomrat"/></monsters>)";
        ASSERT_TRUE(parseMonDB("monsters", monsters.data(), monsters.size()));
        const std::string items = R"(<items><item name="Bun"><food hp="3"/><description text="Soft."/></item></items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        level = world.add({".......", ".......", "......."});
        hero = heroOn(level, 1, 1);
        for (int y = 0; y < level->height; ++y) {
            for (int x = 0; x < level->width; ++x) level->squareAt(x, y)->inView = 1;
        }
    }
    void TearDown() override {
        delete g_heldItem;
        g_heldItem = nullptr;
        g_abilityPopupOpen = 0;
        g_addSkillButtonShown = 0;
        // The monsters go before their definitions.
        const std::vector<Monster*> monsters = level->monsters;
        for (Monster* rat : monsters) {
            level->removeObjectFromSquare(rat);
            level->removeObject(rat);
            delete rat;
        }
        freeItemDB();
        HeroOnLevel::TearDown();
        freeMonDB();
    }
    static HoverTooltip at(int x, int y) { return hoverTooltipAt(x * 64 + 32, y * 64 + 32); }
    Monster* monster(int x, int y) {
        auto* rat = new Monster(g_monsterDefs.front().get());
        rat->secondaryTotal[kStatLife] = 20;
        rat->hp = 20;
        rat->placeAt(x, y, level, 0);
        return rat;
    }
    Level* level = nullptr;
    Player* hero = nullptr;
};

}  // namespace

TEST_F(HoverTooltips, WhatLiesOnTheSquareUnderTheMouse) {
    Monster* far = monster(3, 1);
    Monster* near = monster(2, 1);
    auto* shut = new Gate(true);
    shut->placeAt(5, 0, level, 0);
    auto* open = new Gate(false);
    open->placeAt(5, 2, level, 0);
    auto* bun = new Food(findItemDefByName("Bun"));
    bun->placeAt(4, 1, level, 0);
    auto* named = new Gate(false, "Plinth");
    named->placeAt(6, 1, level, 0);
    (new Gate(false, ""))->placeAt(6, 1, level, 0);

    struct Case {
        int x, y;
        Kind kind;
        const char* title;
        const char* subtitle;
        GameObj* outlined;
    } cases[] = {
        {3, 1, Kind::Text, "Gloomrat", "", nullptr},                   // two squares off: no action
        {2, 1, Kind::Text, "Gloomrat", "Attack Monster", near},        // beside him: the action, outlined
        {5, 0, Kind::Text, "Gate", "Open Gate", shut},                 // a closed one from afar
        {5, 2, Kind::Text, "Gate", "", nullptr},                       // an open one from afar
        {6, 1, Kind::Text, "Plinth", "", nullptr},                     // a nameless one shows what is below
        {4, 1, Kind::Item, "Bun", "", nullptr},                        // an item: its own tooltip
        {0, 2, Kind::None, "", "", nullptr},                           // bare floor
    };
    for (const Case& c : cases) {
        const HoverTooltip tip = at(c.x, c.y);
        EXPECT_EQ(tip.kind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(tip.title, c.title) << c.x << "," << c.y;
        EXPECT_EQ(tip.subtitle, c.subtitle) << c.x << "," << c.y;
        EXPECT_EQ(tip.outlined, c.outlined) << c.x << "," << c.y;
    }
    EXPECT_EQ(at(4, 1).item, bun);
    // Hurt, the far one shows how hurt in its creature box.
    far->hp = 5;
    const HoverTooltip hurt = at(3, 1);
    EXPECT_EQ(hurt.kind, Kind::Creature);
    EXPECT_FALSE(hurt.injury.empty());
    EXPECT_EQ(hurt.creature, far);
    // Out of view, nothing.
    level->squareAt(3, 1)->inView = 0;
    EXPECT_EQ(at(3, 1).kind, Kind::None);
}

TEST_F(HoverTooltips, TheHeldItemTheBarAndThePopUpComeBeforeTheSquare) {
    // A held item: its own tooltip over the hero, else what a click does with it, seen or not.
    g_heldItem = new Food(findItemDefByName("Bun"));
    EXPECT_EQ(at(1, 1).kind, Kind::Item);
    level->squareAt(5, 2)->inView = 0;
    const HoverTooltip drop = at(5, 2);
    EXPECT_EQ(drop.kind, Kind::Text);
    EXPECT_EQ(drop.title, "Bun");
    EXPECT_EQ(drop.subtitle, "Drop Item");
    delete g_heldItem;
    g_heldItem = nullptr;

    // A buff's icon in the column over the map.
    std::unique_ptr<Sprite> icon = testsupport::makeSolidSprite({100}, false, 32, 32);
    Buff* buff = new Buff("Warded", "");
    buff->iconSprite = icon.get();
    hero->buffs.push_back(buff);
    int buffX = -1, buffY = -1;
    for (const BuffColumnPlace& place : layOutBuffColumn(hero->buffs)) {
        if (place.buff == buff) {
            buffX = place.x;
            buffY = place.y;
        }
    }
    const HoverTooltip overBuff = hoverTooltipAt(buffX + 4, buffY + 4);
    hero->buffs.pop_back();
    delete buff;
    EXPECT_EQ(overBuff.kind, Kind::Buff);
    EXPECT_EQ(overBuff.buff, buff);

    // A quick-bar ability.
    AbilityDef ability;
    ability.name = "Lunge";
    auto* token = new SkillItem(&ability);
    hero->quickSlots[0] = token;
    const HoverTooltip overSlot = hoverTooltipAt(g_hudX + 626 + 16, hudBarTop() + 60);
    hero->quickSlots[0] = nullptr;
    delete token;
    EXPECT_EQ(overSlot.kind, Kind::Ability);
    EXPECT_EQ(overSlot.ability, &ability);

    // The add-skill button, and the pop-up, which shows its own.
    g_addSkillButtonShown = 1;
    EXPECT_EQ(at(2, 1).kind, Kind::AddSkill);
    g_abilityPopupOpen = 1;
    EXPECT_EQ(at(2, 1).kind, Kind::None);
}

TEST_F(HoverTooltips, ShopGoodsShowTheirPriceAndAnEmptyPedestalItsOwnName) {
    auto* stocked = new ShopPedestal();
    stocked->stock = new Food(findItemDefByName("Bun"));
    stocked->placeAt(4, 0, level, 0);
    auto* empty = new ShopPedestal();
    empty->placeAt(2, 0, level, 0);

    const HoverTooltip goods = at(4, 0);
    EXPECT_EQ(goods.kind, Kind::Item);
    EXPECT_EQ(goods.item, stocked->stock);
    EXPECT_EQ(goods.itemTitle, "Bun (" + std::to_string(buyingPrice(stocked->stock)) + " groats)");
    EXPECT_TRUE(goods.title.empty());
    // Beside him, an empty pedestal shows its own name, as furniture does.
    const HoverTooltip bare = at(2, 0);
    EXPECT_EQ(bare.title, empty->getName());
    EXPECT_EQ(bare.item, nullptr);
}
