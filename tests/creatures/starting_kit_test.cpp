// The consumables of a new hero's kit: meals and drinks for everyone, mushrooms and wands by his
// skills, and the random items each starting item type makes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "creatures/hero_skills.h"
#include "creatures/hero_test_fixture.h"
#include "things/inventory.h"
#include "things/item.h"
#include "things/item_db.h"

namespace {

// Apart from food, the database holds a single item of each kind, so even a random pick has a
// known result. Food has two, so tests of a random meal must accept either.
struct StartingKit : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        const std::string items = R"(<items>
            <item name="Rye Loaf"><food hp="12"/></item>
            <item name="Pale Ale" level="1"><food mp="7"/></item>
            <item name="Tonic"><potion/></item>
            <item name="Rod of Sparks"><wand/></item>
            <item name="Ink Cap"><mushroom/></item>
            <item name="Opal"><gem/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
    }
    // The definitions are freed after the hero's own teardown, because items point to them through
    // def.
    void TearDown() override {
        HeroFixture::TearDown();
        freeItemDB();
    }
    // How many of each definition he carries, on the belt and in the pack.
    static std::map<std::string, int> carried(const Player& hero) {
        std::map<std::string, int> counts;
        // Empty belt and pack slots are null and are skipped. A stack adds its count, so three
        // items in one slot count as three.
        auto count = [&counts](const Item* item) {
            if (item && item->def) counts[item->def->name] += item->count;
        };
        for (const Item* item : hero.belt) count(item);
        for (const Item* item : g_inventoryGrid) count(item);
        return counts;
    }
};

}  // namespace

TEST_F(StartingKit, EveryHeroSetsOutWithMealsAndDrinksAndHisSkillsAddMushroomsAndWands) {
    struct Case {
        int skill;
        int mushrooms;
        int wands;
    } cases[] = {{kSkillSwords, 0, 0}, {kSkillFungalArts, 8, 0}, {kSkillWandLore, 0, 3}};
    for (const Case& c : cases) {
        Player* hero = newHero({c.skill});
        std::map<std::string, int> counts = carried(*hero);
        // Indexing the map adds a zero for a name he does not carry, which is what the cases
        // expecting 0 compare against.
        EXPECT_EQ(counts["Rye Loaf"], 2) << c.skill;
        EXPECT_EQ(counts["Pale Ale"], 2) << c.skill;
        EXPECT_EQ(counts["Ink Cap"], c.mushrooms) << c.skill;
        EXPECT_EQ(counts["Rod of Sparks"], c.wands) << c.skill;
        // The hero and his pack are global, so he is deleted before the next case makes another,
        // and flushDestroyed clears the deletions still queued.
        delete g_player;
        g_player = nullptr;
        flushDestroyed();
    }
}

TEST_F(StartingKit, EachStartingItemTypeMakesItsRandomItemAndTheOthersNothing) {
    Player* hero = newHero({kSkillSwords});
    struct Case {
        int type;
        const char* name;  // "" for nothing
    } cases[] = {{kItemPotion, "Tonic"}, {kItemWand, "Rod of Sparks"}, {kItemMushroom, "Ink Cap"},
                 {kItemGem, "Opal"},    {kItemReagent, ""},            {kItemMoney, ""}};
    for (const Case& c : cases) {
        // Taken anew for each case, since the same hero keeps what earlier cases gave him.
        const std::map<std::string, int> before = carried(*hero);
        hero->createStartingItem(c.type, 0, 3);
        std::map<std::string, int> after = carried(*hero);
        if (*c.name == 0) {
            // Comparing the whole maps shows that no other item was added either.
            EXPECT_EQ(after, before) << c.type;
            continue;
        }
        // The map before is const, so a missing name is read as 0 by hand. The swordsman starts
        // without an Ink Cap, for example, so 3 - 0 = 3.
        EXPECT_EQ(after[c.name] - (before.count(c.name) ? before.at(c.name) : 0), 3) << c.type;
    }
    // Food or drink, either.
    const std::map<std::string, int> before = carried(*hero);
    hero->createStartingItem(kItemFood, 0, 1);
    std::map<std::string, int> after = carried(*hero);
    // Either pick raises the sum by one: a kit of two loaves and two ales goes from 4 to 5.
    EXPECT_EQ(after["Rye Loaf"] + after["Pale Ale"], before.at("Rye Loaf") + before.at("Pale Ale") + 1);
}
