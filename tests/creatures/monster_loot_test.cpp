// What a dead monster leaves besides its corpse: the fruit of a kill with the Fruitful Staff, and
// the mushroom its spored corpse grows into.
#include <gtest/gtest.h>

#include <string>

#include "creatures/hero_skills.h"
#include "creatures/monster.h"
#include "creatures/monster_fight_fixture.h"
#include "levels/object_queues.h"
#include "platform/random.h"
#include "things/consumables.h"
#include "things/item_db.h"
#include "things/weapon.h"
#include "world/buff.h"

namespace {

// Adds a small item table to the monster fight: two staves alike but for their names, three foods
// and a mushroom. Drops are counted by class, so it does not matter which of the foods fell.
struct MonsterLoot : MonsterFight {
    void SetUp() override {
        MonsterFight::SetUp();
        const std::string items = R"(<items>
            <item name="Fruitful Staff" type="3"><weapon level="1" crushing="2"/></item>
            <item name="Plain Staff" type="3"><weapon level="1" crushing="2"/></item>
            <item name="Apple"><food hp="2"/></item> <item name="Plum"><food hp="2"/></item>
            <item name="Pear"><food hp="2"/></item> <item name="Ink Cap"><mushroom/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
    }
    void TearDown() override {
        clearPendingMoves();
        world.reset();
        // The levels go before the definitions, since their squares may still hold items made from
        // them.
        freeItemDB();
        MonsterFight::TearDown();
    }
    template <typename T>
    static int countOn(const Square& square) {
        int count = 0;
        // The cast also succeeds for classes derived from T, so those are counted too.
        for (GameObj* object : square.objects) count += dynamic_cast<T*>(object) ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST_F(MonsterLoot, AKillWithTheFruitfulStaffDropsAFruitAndAPlainStaffNone) {
    // The same kill is played twice, and only the staff's name differs between the rounds.
    for (const char* staff : {"Fruitful Staff", "Plain Staff"}) {
        levelOf({"....."});
        // A hero of the staff, so no penalty blunts his blow.
        Player* hero = newHero({kSkillStaves});
        hero->placeAt(1, 0, g_currentLevel, 0);
        ASSERT_TRUE(hero->equipInSlot(new Weapon(findItemDefByName(staff)), kEquipFirstHand));
        Buff* strength = new Buff("Strength", "");
        strength->permanent = 1;
        // Far above the single point of life the monster is left with below.
        strength->damage[kCrushing] = 500;
        hero->applyBuff(strength);
        Monster* m = monsterAt(define("Gnasher"), 2, 0);
        // It neither dodges, counters nor blocks: the blow kills.
        for (int stat : {kStatDodge, kStatCounter, kStatBlock, kStatArmourAbsorption}) m->secondaryTotal[stat] = 0;
        m->hp = 1;
        // Activating a monster on the square next to the hero makes him strike it, with the
        // equipped staff.
        EXPECT_EQ(m->activate(), 1);
        ASSERT_EQ(m->dead, 1);
        const bool fruitful = std::string(staff) == "Fruitful Staff";
        EXPECT_EQ(countOn<Food>(*g_currentLevel->squareAt(2, 0)), fruitful ? 1 : 0) << staff;
        // Unequipping hands the staff back, and the test deletes it.
        delete hero->unequipSlot(kEquipFirstHand);
        delete g_player;
        // A null hero keeps the teardown from touching the deleted one after the last round.
        g_player = nullptr;
        clearPendingMoves();
        world = std::make_unique<testsupport::LevelFixture>();
    }
}

TEST_F(MonsterLoot, ASporedCorpseGrowsAMushroomWhereItLayAndGoes) {
    levelOf({"....."});
    heroAt(0, 0);
    Monster* m = monsterAt(define("Gnasher"), 3, 0);
    m->hp = 0;
    m->dead = 1;
    m->mushroomPending = 1;
    // The first turn counts down and leaves the square bare; the second brings the mushroom.
    m->mushroomTurns = 2;
    m->onTurn();
    flushMoves();
    EXPECT_EQ(countOn<Mushroom>(*g_currentLevel->squareAt(3, 0)), 0);
    m->onTurn();
    flushMoves();
    EXPECT_EQ(countOn<Mushroom>(*g_currentLevel->squareAt(3, 0)), 1);
}
