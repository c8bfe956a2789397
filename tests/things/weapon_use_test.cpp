// Throwing and firing from the belt on a small level: the crossbow bolts need, the last shot of a
// stack, where a throw lands, invisibility ending, and bolts found again.
#include "things/weapon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "creatures/hero_hand.h"
#include "creatures/hero_test_fixture.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "engine/message_log.h"
#include "levels/object_queues.h"
#include "magic/cast_marks.h"
#include "platform/random.h"
#include "things/item_db.h"
#include "world/spell_db.h"

namespace {

// The hero stands at (1, 1) on an open level of 7 by 3. Bolt and Pebble carry a hit spell that
// leaves a mark, and tests read those marks to learn where a shot landed.
struct WeaponUse : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
        testsupport::addMarkerSpell("Landing Mark");
        const std::string items = R"(<items>
            <item name="Bolt" type="6"><weapon level="1" piercing="2" hit="Landing Mark"/></item>
            <item name="Crossbow" type="4"><weapon level="1" piercing="3"/></item>
            <item name="Pebble" type="5"><weapon level="1" crushing="2" hit="Landing Mark"/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        // Recovered ammunition is a matter of chance, so it is switched off by default and a test
        // that wants it asks for 100.
        setDropPercent(0);
        level = world.add({".......", ".......", "......."});
        hero = heroOn(level, 1, 1);
        monsterDef.name = "Mole";
        clearMessageLog();
    }
    void TearDown() override {
        // Objects waiting in this queue can be weapons that point at their item definitions, so
        // they go before freeItemDB.
        clearPendingMoves();
        HeroOnLevel::TearDown();
        freeItemDB();
        freeSpellDB();
    }
    void setDropPercent(int percent) {
        // Empties the tweak database first, so the given percentage is the only tweak in it. A
        // later call replaces the earlier value.
        clearTweakDB();
        const std::string xml = "<t><tweak name=\"hit ammo drop percent\" ival=\"" + std::to_string(percent) + "\"/></t>";
        ASSERT_TRUE(parseTweakDB("test", xml.data(), xml.size()));
    }
    // Writes straight into the first belt slot, past any rule about what may go there. The tests
    // look at the same slot to see whether the stack is gone.
    Weapon* stack(const char* name, int count) {
        Weapon* weapon = new Weapon(findItemDefByName(name));
        weapon->count = count;
        hero->belt[0] = weapon;
        return weapon;
    }
    Monster* monsterAt(int x, int y) {
        auto* monster = new Monster(&monsterDef);
        // Far more than these weak weapons can take off, so the monster survives being hit.
        monster->hp = 1000;
        monster->placeAt(x, y, level, 0);
        return monster;
    }
    bool markedAt(int x, int y) const {
        const auto marks = testsupport::castMarks(*level);
        return std::any_of(marks.begin(), marks.end(), [&](const testsupport::CastMark& m) { return m.x == x && m.y == y; });
    }
    // Matches a whole message line, not a part of one.
    bool logSays(const std::string& text) const {
        return std::any_of(g_messageLog.begin(), g_messageLog.end(),
                           [&](const MessageLine& line) { return line.text == text; });
    }
    MonsterDef monsterDef;
    Level* level = nullptr;
    Player* hero = nullptr;
};

}  // namespace

TEST_F(WeaponUse, BoltsWithoutACrossbowSayItAndAreNotUsedUp) {
    Weapon* bolts = stack("Bolt", 5);
    Monster* mole = monsterAt(4, 1);
    // A refused shot returns 0. Both ways of aiming, at a square and at a monster, have to refuse
    // before a bolt is taken or the hit spell is cast.
    EXPECT_EQ(bolts->useAtSquare(4, 1, hero), 0);
    EXPECT_TRUE(logSays("You have no crossbow!"));
    EXPECT_EQ(bolts->useOn(mole, hero), 0);
    EXPECT_EQ(bolts->count, 5);
    EXPECT_FALSE(markedAt(4, 1));
}

TEST_F(WeaponUse, TheLastBoltRunsOutAndEndsTheStack) {
    ASSERT_TRUE(hero->equipInSlot(new Weapon(findItemDefByName("Crossbow")), kEquipLauncher));
    Weapon* bolts = stack("Bolt", 2);
    EXPECT_EQ(bolts->useAtSquare(4, 1, hero), 1);
    EXPECT_EQ(bolts->count, 1);
    EXPECT_TRUE(markedAt(4, 1));
    EXPECT_FALSE(logSays("You have run out of ammunition!"));
    // This uses the last bolt of two. The first shot left one and gave no message, so the message
    // belongs to the shot that empties the stack.
    EXPECT_EQ(bolts->useAtSquare(4, 2, hero), 1);
    EXPECT_TRUE(logSays("You have run out of ammunition!"));
    // The empty stack is only queued for destruction by the shot and leaves the belt here.
    // Afterwards the bolts pointer must not be used, which is why its count is not checked again.
    flushDestroyed();
    EXPECT_EQ(hero->belt[0], nullptr);
}

TEST_F(WeaponUse, AThrowWithoutAMissileLandsOnTheMonstersSquareAndEndsInvisibility) {
    Weapon* pebbles = stack("Pebble", 3);
    Monster* mole = monsterAt(4, 2);
    Buff* hidden = new Buff("Hidden", "");
    hidden->invisible = 1;
    hero->applyBuff(hidden);
    // Pebbles need no launcher, so the throw works with that slot empty. The mark must appear on
    // the mole's own square, (4, 2).
    EXPECT_EQ(pebbles->useOn(mole, hero), 1);
    EXPECT_EQ(pebbles->count, 2);
    EXPECT_TRUE(markedAt(4, 2));
    EXPECT_TRUE(std::none_of(hero->buffs.begin(), hero->buffs.end(), [](const Buff* b) { return b->invisible; }));
}

TEST_F(WeaponUse, OnlyAShotAtAMonsterDropsItsBoltAgainAndOnlyOnFreeFloor) {
    // At 100 the drop is certain, so an empty queue below is due to the kind of shot or the square
    // and not to luck.
    setDropPercent(100);
    ASSERT_TRUE(hero->equipInSlot(new Weapon(findItemDefByName("Crossbow")), kEquipLauncher));
    Weapon* bolts = stack("Bolt", 5);
    bolts->useAtSquare(4, 1, hero);
    // This shot was aimed at a square with nobody on it, and such a bolt is not given back.
    EXPECT_TRUE(g_pendingMoves.empty());
    // Where the monster stands, the square is taken; free floor gets a single bolt.
    monsterAt(5, 1);
    dropRecoveredMissile(bolts->def, level, 5, 1);
    EXPECT_TRUE(g_pendingMoves.empty());
    // Called directly, as a hit on a monster would need a missile in flight. The bolt is not on
    // the level yet: it waits in g_pendingMoves with its target square.
    dropRecoveredMissile(bolts->def, level, 4, 2);
    ASSERT_EQ(g_pendingMoves.size(), 1u);
    // The queue holds general objects, so the pointer is cast to Item before asWeapon tests
    // whether it is a weapon.
    Weapon* found = asWeapon(static_cast<Item*>(g_pendingMoves.front().object));
    ASSERT_NE(found, nullptr);
    // A recovered bolt is a new stack of one with the same definition, whatever the size of the
    // stack it was shot from.
    EXPECT_EQ(found->count, 1);
    EXPECT_EQ(found->def, bolts->def);
    EXPECT_EQ(std::make_pair(g_pendingMoves.front().x, g_pendingMoves.front().y), std::make_pair(4, 2));
}
