// The hero written into a saved game and read back: he comes back as he was, his buffs and what
// he carries with him; saving never changes him; an empty hero ends in one byte per empty place
// and six empty recipe lists; and a damaged record refuses the load.
#include "creatures/player.h"

#include "creatures/hero_test_fixture.h"
#include "levels/game_obj.h"
#include "things/inventory.h"
#include "things/misc_item.h"
#include "things/money.h"
#include "world/buff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes the type id followed by the object's own record, the form readObject expects.
std::string recordOf(GameObj* object) {
    SaveWriter out;
    writeObject(out, object);
    return out.bytes();
}

// The stored hero's record read back while he steps aside; the hero read is deleted again.
struct ReadBack {
    Player* hero = nullptr;
    std::string error;
    std::string again;
    // Loading refuses a second hero, so the current one is hidden by clearing g_player. The
    // inventory grid is global too, and is emptied so that what it holds afterwards came from the
    // record.
    explicit ReadBack(const std::string& bytes) {
        Player* kept = g_player;
        Item* grid[kInventoryCells];
        std::copy(std::begin(g_inventoryGrid), std::end(g_inventoryGrid), grid);
        std::fill(std::begin(g_inventoryGrid), std::end(g_inventoryGrid), nullptr);
        g_player = nullptr;
        SaveReader in(bytes);
        GameObj* read = readObject(in);
        error = in.error();
        // A failed read gives null, and the cast of null is null, so both kinds of failure take
        // the else branch.
        hero = dynamic_cast<Player*>(read);
        if (hero) {
            EXPECT_EQ(g_player, hero);
            // Written again while g_player and the grid are still those of the hero read, since
            // the record includes the grid.
            again = recordOf(hero);
            inspect(*hero);
            delete hero;
        } else {
            EXPECT_EQ(g_player, nullptr);
            // A refused load must leave neither a hero nor a half-read object behind.
            EXPECT_EQ(read, nullptr);
        }
        // The kept hero's globals return only once the hero read is gone.
        g_player = kept;
        std::copy(std::begin(grid), std::end(grid), g_inventoryGrid);
    }
    // What the test looks at of the hero read, before he goes.
    std::string name;
    // Copies, because the hero read is deleted before the test looks at the results.
    int hp = 0, mp = 0, gold = 0, lifeTotal = 0, skillLevel0 = 0;
    size_t buffs = 0;
    std::string beltName, gridName, quickName;
    std::vector<int> recipes;
    void inspect(Player& h) {
        name = h.name;
        hp = h.hp;
        mp = h.mp;
        gold = h.gold;
        lifeTotal = h.secondaryTotal[kStatLife];
        skillLevel0 = h.skillLevel[0];
        buffs = h.buffs.size();
        // The fixed places looked at here, belt 2, cell 5, quick slot 1 and recipe list 3, are the
        // ones the first test fills; an empty place gives an empty name.
        beltName = h.belt[2] ? h.belt[2]->getName() : "";
        gridName = g_inventoryGrid[5] ? g_inventoryGrid[5]->getName() : "";
        quickName = h.quickSlots[1] ? h.quickSlots[1]->getName() : "";
        recipes = h.knownRecipes[3];
    }
};

Buff* lifeBuff(int life, int swords) {
    auto* buff = new Buff("Vigour", "");
    buff->secondary[kStatLife] = life;
    buff->skill[0] = swords;
    buff->turnsLeft = 20;
    return buff;
}

// Lowest byte first, as the record stores its numbers: 4 becomes 04 00 00 00.
std::string le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

struct PlayerRecord : HeroFixture {
    void TearDown() override {
        // ReadBack puts the test's hero back into g_player, so this deletes the original and not
        // the one read.
        delete g_player;
        g_player = nullptr;
        HeroFixture::TearDown();
    }
};

}  // namespace

TEST_F(PlayerRecord, TheHeroComesBackWithHisBuffsAndWhatHeCarries) {
    Player* hero = newHero({0, 9, 20});
    hero->name = "Bob the Brave";
    hero->gold = 321;
    hero->knownRecipes[3] = {4, 1};
    hero->belt[2] = new Misc(kMiscLockpick);
    hero->quickSlots[1] = new Misc(kMiscSpores);
    // Column 5 of row 0 is cell 5 of the grid.
    placeItemInInventoryAt(5, 0, new Groats(40));
    hero->applyBuff(lifeBuff(10, 2));
    // The buff's 2 on top of a starting level of 1 makes 3. If the record stored the raised level
    // and the buff then added to it again, he would come back with 5.
    const int hp = hero->hp, lifeTotal = hero->secondaryTotal[kStatLife], swords = hero->skillLevel[0];
    ASSERT_EQ(swords, 3);

    const std::string bytes = recordOf(hero);
    ReadBack back(bytes);
    ASSERT_TRUE(back.error.empty()) << back.error;
    EXPECT_EQ(back.name, "Bob the Brave");
    EXPECT_EQ(back.gold, 321);
    EXPECT_EQ(back.hp, hp);
    EXPECT_EQ(back.lifeTotal, lifeTotal);
    // The buff's skill comes back once, from the buff.
    EXPECT_EQ(back.skillLevel0, swords);
    EXPECT_EQ(back.buffs, 1u);
    EXPECT_EQ(back.beltName, hero->belt[2]->getName());
    EXPECT_EQ(back.quickName, hero->quickSlots[1]->getName());
    EXPECT_EQ(back.gridName, g_inventoryGrid[5]->getName());
    EXPECT_EQ(back.recipes, (std::vector<int>{4, 1}));
    // Read and written again, the record is the same.
    EXPECT_EQ(back.again, bytes);
}

TEST_F(PlayerRecord, SavingNeverChangesTheHeroEvenWhenABuffKeepsHimAlive) {
    Player* hero = newHero({0, 9, 20});
    hero->applyBuff(lifeBuff(50, 1));
    // His 3 points of life depend on a buff worth 50, so a save that took the buff off for a
    // moment could kill him or change his life. `dead` is among the values compared for that
    // reason.
    hero->hp = 3;
    hero->mp = 0;
    auto* mana = new Buff("Focus", "");
    mana->secondary[kStatMana] = 8;
    mana->turnsLeft = 5;
    hero->applyBuff(mana);
    hero->mp = 1;
    // Both lists must name the same values in the same order, as they are compared place by place.
    const int before[] = {hero->hp, hero->mp, hero->secondaryTotal[kStatLife], hero->secondaryBonus[kStatLife],
                          hero->skillLevel[0], hero->primaryTotal[0], hero->dead};
    const std::string bytes = recordOf(hero);
    const int after[] = {hero->hp, hero->mp, hero->secondaryTotal[kStatLife], hero->secondaryBonus[kStatLife],
                         hero->skillLevel[0], hero->primaryTotal[0], hero->dead};
    EXPECT_EQ(std::vector<int>(std::begin(before), std::end(before)), std::vector<int>(std::begin(after), std::end(after)));
    EXPECT_EQ(hero->buffs.size(), 2u);
    // Read back, the buffs put him where he was.
    ReadBack back(bytes);
    ASSERT_TRUE(back.error.empty()) << back.error;
    // Applying the buffs again while loading must not add to his current life and mana: they
    // return as 3 and 1, not raised by the bonuses.
    EXPECT_EQ(back.hp, 3);
    EXPECT_EQ(back.mp, 1);
    EXPECT_EQ(back.buffs, 2u);
    EXPECT_EQ(back.again, bytes);
}

TEST_F(PlayerRecord, AnEmptyPlaceIsOneByteAndNoRecipesSixZeroCounts) {
    Player* hero = newHero({0, 9, 20});
    const std::string empty = recordOf(hero);
    // 11 worn, 9 belt, 10 quick slots, 48 cells: one zero byte each; then six zero counts.
    const std::string tail = std::string(11 + 9 + 10 + 48, '\0') + std::string(6 * 4, '\0');
    // Guards the subtraction below, which would wrap around if the record were shorter than its
    // tail.
    ASSERT_GT(empty.size(), tail.size());
    EXPECT_EQ(empty.substr(empty.size() - tail.size()), tail);
    // A lockpick on the belt's first slot: its presence byte, its type id and its record.
    auto* pick = new Misc(kMiscLockpick);
    hero->belt[0] = pick;
    SaveWriter pickRecord;
    pick->save(pickRecord);
    const std::string withPick = recordOf(hero);
    // The presence byte was there already as a zero, so the record grows only by the four bytes of
    // the type id and the item's own bytes.
    EXPECT_EQ(withPick.size(), empty.size() + 4 + pickRecord.bytes().size());
    // The tail starts with the 11 worn places, so the belt begins 11 bytes into it.
    const size_t beltAt = empty.size() - tail.size() + 11;
    EXPECT_EQ(withPick.substr(beltAt, 5), std::string("\x01", 1) + le32(static_cast<uint32_t>(pick->getTypeId())));
}

TEST_F(PlayerRecord, ADamagedRecordRefusesTheLoad) {
    Player* hero = newHero({0, 9, 20});
    hero->name = "Al";
    // One recipe in the first list puts its count at the start of the recipe part and its index
    // four bytes later. The other five lists are bare counts, which makes 28 bytes in all.
    hero->knownRecipes[0] = {2};
    const std::string good = recordOf(hero);
    // Offsets from the end: the recipe lists (6 counts and one index), the 78 places before them.
    const size_t recipesAt = good.size() - 7 * 4;
    const size_t gridEnd = recipesAt;
    // Counting back over 48 cells, 10 quick slots and 9 belt places works only while each is empty
    // and takes one byte.
    const size_t beltAt = gridEnd - 48 - 10 - 9;
    const size_t wornAt = beltAt - 11;
    SaveWriter thing;
    // A plain object on the map: it can be written and read, but it is no item.
    GameObj standing;
    writeObject(thing, &standing);

    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    std::string facing = good;
    // Type id, creature record: the name follows the buff count.
    const size_t buffCountAt = 4 + 48 + 6 * 4 + 2 * 16 * 4 + 22 * 4 * 4 + 6 * 4 * 4;
    // Past the buff count, the length of the name and its two letters.
    const size_t facingAt = buffCountAt + 4 + 4 + 2;
    // Finding the name where it is expected proves the offsets; without this check the damage
    // might hit some other field and be refused for another reason.
    ASSERT_EQ(good.substr(buffCountAt + 4, 6), le32(2) + "Al");
    facing.replace(facingAt, 4, le32(4));
    std::string hugeBuffs = good;
    // 2147483647 buffs, far more than the bytes that follow could hold.
    hugeBuffs.replace(buffCountAt, 4, le32(0x7fffffff));
    std::string notAnItem = good;
    // One empty byte gives way to a presence byte and a whole object, so the belt place itself is
    // well formed and only the kind of object is wrong.
    notAnItem.replace(beltAt, 1, std::string("\x01", 1) + thing.bytes());
    std::string cannotBeWorn = good;
    {
        SaveWriter pick;
        // A proper item this time, so the refusal must come from the rule about what can be worn.
        Misc lockpick(kMiscLockpick);
        writeObject(pick, &lockpick);
        cannotBeWorn.replace(wornAt, 1, std::string("\x01", 1) + pick.bytes());
    }
    std::string negativeRecipes = good;
    // All bits set reads as -1 in a signed count.
    negativeRecipes.replace(recipesAt, 4, le32(0xffffffffu));
    std::string badRecipe = good;
    // The first list's only index, read as -16; its count of 1 stays valid.
    badRecipe.replace(recipesAt + 4, 4, le32(0xfffffff0u));
    const Case cases[] = {
        {"a facing of 4", facing, "facing"},
        {"a huge buff count", hugeBuffs, "buffs"},
        {"an object that is no item on the belt", notAnItem, "no item"},
        {"a lockpick worn", cannotBeWorn, "cannot be worn"},
        {"a negative recipe count", negativeRecipes, "recipes"},
        {"a negative recipe", badRecipe, "recipe"},
    };
    for (const Case& c : cases) {
        ReadBack back(c.bytes);
        EXPECT_EQ(back.hero, nullptr) << c.what;
        // Matching a word of the message shows that the load was refused for the damage made here.
        EXPECT_NE(back.error.find(c.message), std::string::npos) << c.what << ": " << back.error;
    }
    // Cuts the record short at 0, 7, 14 and so on. As 7 is no multiple of 4, the cuts also fall
    // inside the four-byte numbers and not just between them.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        ReadBack back(good.substr(0, cut));
        EXPECT_EQ(back.hero, nullptr) << cut;
        EXPECT_FALSE(back.error.empty()) << cut;
    }
}

TEST_F(PlayerRecord, ASecondHeroRefusesTheLoad) {
    Player* hero = newHero({0, 9, 20});
    const std::string bytes = recordOf(hero);
    // Read directly and not through ReadBack, which would hide the current hero and let the load
    // succeed.
    SaveReader in(bytes);
    EXPECT_EQ(readObject(in), nullptr);
    EXPECT_NE(in.error().find("two heroes"), std::string::npos) << in.error();
    // The refusal leaves the hero already in play in his place.
    EXPECT_EQ(g_player, hero);
}
