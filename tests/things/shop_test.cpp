// Shop pedestals and shopkeepers on a drawn shop: prices, buying, picking up unpaid and putting
// back, selling, the bill, greetings, the alarm, leaving the shop floor and its tunes, and the
// save records. The message dialogs are answered by scripted input (no pictures: Return closes a
// notice, a release left of the centre answers a question's left button).

#include "creatures/event_music.h"
#include "creatures/hero_hand.h"
#include "creatures/level_change.h"
#include "creatures/monster_fight_fixture.h"
#include "engine/dungeon_music.h"
#include "engine/screen_layout.h"
#include "interface/shop_dialog.h"
#include "levels/object_queues.h"
#include "levels/room_db.h"
#include "platform/input.h"
#include "platform/random.h"
#include "things/consumables.h"
#include "things/item.h"
#include "things/item_db.h"
#include "things/shop.h"
#include "things/wand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Walks a hero through a small shop and checks what buying, carrying goods unpaid, selling,
// stealing and leaving do to the goods, the gold, the keepers and the music. The shop floor covers
// x 1 to 6 on rows 1 and 2, so a step from (2, 2) to (2, 3) leaves it. Much of the state is
// shared: the held item, the in-shop flag, the music override and the greeting counter are global,
// and the alarm belongs to the level. checkHeroTile brings that state up to date after the hero is
// moved. A call that opens a dialog needs its answer queued beforehand.
struct ShopTest : MonsterFight {
    void SetUp() override {
        MonsterFight::SetUp();
        computeScreenLayout();
        // The scalers go into every tweak table, so the prices do not depend on which one is in
        // force. Five arrows at 10 are worth 50, which makes 100 to buy and 25 to sell.
        for (auto& table : g_tweakFloats) {
            table["store buy price scaler"] = 2.0f;
            table["store sell price scaler"] = 0.5f;
        }
        arrowsDef.name = "Arrows";
        arrowsDef.price = 10;
        fenwick = define("Fenwick");
        bailiff = define("Grim Bailiff");
        shop = levelOf({"........", ".ssssss.", ".ssssss.", "........"});
        hero = heroAt(2, 2);
        g_shopGreetingCounter = 0;
    }
    void TearDown() override {
        // The held item lies on no square, so it is freed here. The hand is emptied before the
        // delete, so that it never points at a destroyed item.
        if (g_heldItem) {
            Item* held = g_heldItem;
            g_heldItem = nullptr;
            delete held;
        }
        g_heroInShop = 0;
        g_musicOverride = false;
        g_shopGreetingCounter = 0;
        MonsterFight::TearDown();
    }
    // Five arrows worth 50 together.
    Item* arrows(int unpaid = 1) {
        Item* item = new Item();
        // The definition is a member of the fixture, so an item made here must not outlive the
        // test.
        item->def = &arrowsDef;
        item->stackable = 1;
        item->count = 5;
        item->unpaid = unpaid;
        return item;
    }
    // A null stock makes an empty pedestal, the kind that takes goods for sale or unpaid goods
    // being put back.
    ShopPedestal* pedestalAt(int x, int y, Item* stock) {
        ShopPedestal* pedestal = new ShopPedestal();
        pedestal->stock = stock;
        pedestal->placeAt(x, y, shop, 0);
        return pedestal;
    }
    Shopkeeper* keeperAt(int x, int y) {
        Shopkeeper* keeper = new Shopkeeper(fenwick);
        // The level's list of keepers is filled by hand here, and so are the home and post cells.
        // Reading a keeper back from a save, as keeperReadBackAt does, has to restore both without
        // this help.
        shop->shopkeepers.push_back(keeper);
        keeper->homeX = x;
        keeper->homeY = y;
        keeper->postX = 3;
        keeper->postY = 0;
        keeper->placeAt(x, y, shop, 0);
        return keeper;
    }
    // A keeper as a saved game holds him, read back onto (x, y) of a shop room stamped as the
    // generator stamps it (its top-left at 1,1; home 6,2 and post 3,2): neither his cells nor the
    // level's list of keepers are in the record.
    Shopkeeper* keeperReadBackAt(int x, int y) {
        stall = std::make_unique<RoomDef>("Stall", 6, 2);
        stall->shop = 1;
        // Home and post are offsets inside the template. With the room's corner at (1, 1), home
        // (5, 1) becomes (6, 2) and post (2, 1) becomes (3, 2).
        stall->shopkeeperHomeX = 5;
        stall->shopkeeperHomeY = 1;
        stall->shopkeeperPostX = 2;
        stall->shopkeeperPostY = 1;
        shop->roomNodes.push_back(std::make_unique<RoomNode>(0));
        RoomNode& room = *shop->roomNodes.back();
        // The node keeps a plain pointer to the template, which is why the template is a member of
        // the fixture and not a local variable.
        room.room = stall.get();
        room.x0 = 1;
        room.y0 = 1;
        // The far corner lies one past the room: 1 + 6 = 7 across and 1 + 2 = 3 down.
        room.x1 = 7;
        room.y1 = 3;
        Shopkeeper* saved = new Shopkeeper(fenwick);
        saved->placeAt(x, y, shop, 0);
        std::unique_ptr<GameObj> loaded = testsupport::reloadObject(saved);
        // The original is destroyed once its record has been read back, so the loaded keeper is
        // the one that remains on the level.
        delete saved;
        // The level owns what is read onto it.
        return dynamic_cast<Shopkeeper*>(loaded.release());
    }
    static void answerNotice() { script::key(SDLK_RETURN, '\r'); }
    // Both helpers name the same button picture, and the flag chooses the side that is clicked. On
    // the question about the bill, left declines and right pays.
    static void answerLeft() { testsupport::clickMessageDialogButton("ui/dialog_but_DontBuy", true); }
    static void answerRight() { testsupport::clickMessageDialogButton("ui/dialog_but_DontBuy", false); }

    ItemDef arrowsDef;
    std::unique_ptr<RoomDef> stall;
    MonsterDef* fenwick = nullptr;
    MonsterDef* bailiff = nullptr;
    Level* shop = nullptr;
    Player* hero = nullptr;
};

// Follows one stack of arrows through the whole cycle, bought, sold back, taken unpaid and
// returned to another pedestal, with the hero's gold checked along the way.
TEST_F(ShopTest, GoodsAreBoughtTakenUnpaidPutBackAndSoldAtTheirPrices) {
    ShopPedestal* first = pedestalAt(2, 1, arrows());
    ShopPedestal* second = pedestalAt(4, 1, nullptr);
    ShopPedestal* third = pedestalAt(5, 1, arrows());
    Item* good = first->stock;

    // The description, the dialog and the charge agree.
    EXPECT_EQ(first->getDescription(), good->getName() + " (cost: 100 groats)");
    char title[128];
    shopDialogTitle(good, true, title, sizeof title);
    EXPECT_EQ(std::string(title), good->getName() + " (100 groats)");
    EXPECT_EQ(second->getDescription(), "Drop an item on the Pedestal to sell it!");
    EXPECT_STREQ(second->getActionName(), "");

    // Short of money nothing changes; exact money leaves 0.
    hero->gold = 99;
    // The refusal opens a notice, so its answer is queued first. The purchase with enough gold
    // needs none.
    answerNotice();
    // The answer is 0 for a refused purchase and for a completed one alike, so the stock, the gold
    // and the hand have to tell them apart.
    EXPECT_EQ(first->answerPurchase(kShopAnswerFirst), 0);
    EXPECT_EQ(first->stock, good);
    hero->gold = 100;
    EXPECT_EQ(first->answerPurchase(kShopAnswerFirst), 0);
    EXPECT_EQ(hero->gold, 0);
    EXPECT_EQ(g_heldItem, good);
    // Paying clears the mark, and that mark is what makes the pedestal treat the arrows below as
    // the hero's own.
    EXPECT_EQ(good->unpaid, 0);
    EXPECT_EQ(first->stock, nullptr);

    // Paid goods are the hero's own: offered on an empty pedestal they are for sale (a question).
    EXPECT_FALSE(first->useItemOn(good));
    // The sale pays 50 x 0.5 = 25 and moves the arrows from the hand to the pedestal. They are
    // marked unpaid again, since they now belong to the shop.
    first->answerSale(good, kShopAnswerFirst);
    EXPECT_EQ(first->stock, good);
    EXPECT_EQ(good->unpaid, 1);
    EXPECT_EQ(hero->gold, 25);
    EXPECT_EQ(g_heldItem, nullptr);

    // Picked up unpaid: back on any empty pedestal without payment, never on a stocked one.
    EXPECT_EQ(first->answerPurchase(kShopAnswerThird), 1);
    EXPECT_EQ(g_heldItem, good);
    EXPECT_EQ(good->unpaid, 1);
    // The third pedestal still holds its own arrows, and accepting more would lose one of the two
    // stacks.
    EXPECT_FALSE(third->useItemOn(good));
    // The second pedestal never held these arrows, which shows that goods need not go back to the
    // place they came from.
    EXPECT_TRUE(second->useItemOn(good));
    EXPECT_EQ(second->stock, good);
    EXPECT_EQ(g_heldItem, nullptr);
    // Gold is still the 25 from the sale, so neither taking the goods nor putting them back moved
    // any money.
    EXPECT_EQ(hero->gold, 25);
    // Leaving the question changes nothing.
    EXPECT_EQ(third->answerPurchase(kShopAnswerSecond), 1);
    EXPECT_NE(third->stock, nullptr);
}

TEST_F(ShopTest, TheBillCountsTheHandAndIgnoresTheLauncherEntry) {
    Shopkeeper* keeper = keeperAt(6, 2);
    g_heldItem = arrows();
    Item* launcher = arrows();
    hero->equipment[8] = launcher;
    // The arrows in the hand cost 100 and those in equipment slot 8 would cost another 100. A bill
    // of 100 shows that the slot is left out.
    EXPECT_EQ(unpaidBill(), 100);
    // The slot is cleared before the delete so that the hero does not keep a pointer to the freed
    // arrows.
    hero->equipment[8] = nullptr;
    delete launcher;

    // A bill declined leaves the greeting cycle where it was; a bill paid clears every mark.
    hero->gold = 150;
    answerLeft();
    // While something is owed, talking asks about the bill instead of giving a greeting, so the
    // counter stays at 0.
    keeper->talk();
    EXPECT_EQ(g_heldItem->unpaid, 1);
    EXPECT_EQ(g_shopGreetingCounter, 0);
    answerRight();
    keeper->talk();
    // The bill of 100 is taken from the 150 set above and leaves 50.
    EXPECT_EQ(hero->gold, 50);
    EXPECT_EQ(g_heldItem->unpaid, 0);
    EXPECT_EQ(g_shopGreetingCounter, 0);
}

TEST_F(ShopTest, GreetingsCycleThroughElevenTalks) {
    Shopkeeper* keeper = keeperAt(6, 2);
    // The counter runs from 0 to 10. The eleventh talk brings it back to 0, and a twelfth shows
    // that the cycle starts again.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1};
    for (int after : expected) {
        // Each greeting is a notice that waits for input, so a fresh Return is queued for every
        // talk.
        answerNotice();
        EXPECT_EQ(keeper->activate(), 1);
        EXPECT_EQ(g_shopGreetingCounter, after);
    }
    EXPECT_STREQ(keeper->getActionName(), "Purchase Goods");
    EXPECT_EQ(keeper->getName(), "Fenwick");
}

TEST_F(ShopTest, HittingOneKeeperTurnsEveryKeeperOfTheLevelHostile) {
    Shopkeeper* first = keeperAt(6, 2);
    Shopkeeper* second = keeperAt(6, 1);
    // One blow from the hero at the first keeper is enough. The alarm is kept on the level, and
    // the second keeper turns hostile without having been touched.
    first->takeDamage2(hero, 1, "by a test", 0, 0);
    EXPECT_EQ(shop->shopAlarm, 1);
    EXPECT_EQ(first->hostile, 1);
    EXPECT_EQ(second->hostile, 1);
    // The action offered changes with the mood, from buying goods to attacking.
    EXPECT_STREQ(second->getActionName(), "Attack Monster");
    EXPECT_EQ(second->isAllyTargetable(), 0);
}

TEST_F(ShopTest, LeavingTheShopFloorAndTheTunesOfItsCauses) {
    struct Case {
        const char* what;
        bool unpaid, alarmBefore;
        bool alarmAfter, overrideAfter;
    };
    const Case cases[] = {
        {"paid up: the dungeon comes back", false, false, false, false},
        {"with unpaid goods: caught, the thief tune holds", true, false, true, true},
        {"alarm raised: no shop tune on the way in", false, true, true, false},
    };
    for (const Case& c : cases) {
        // The alarm and the override are set anew for each case, because the theft in the second
        // one leaves both of them on.
        shop->shopAlarm = c.alarmBefore ? 1 : 0;
        g_musicOverride = false;
        if (c.unpaid) g_heldItem = arrows();
        hero->placeAt(2, 2, shop, 0);
        checkHeroTile();
        // With the alarm raised, stepping onto the shop floor does not count as being in the shop,
        // and the shop tune does not start.
        EXPECT_EQ(g_heroInShop, c.alarmBefore ? 0 : 1) << c.what;
        EXPECT_EQ(g_musicOverride, !c.alarmBefore) << c.what;
        // Only the theft opens a notice on the way out. It must be queued before the step that
        // sets it off.
        if (c.unpaid) answerNotice();
        hero->placeAt(2, 3, shop, 0);
        // This step off the floor is where an unpaid item in the hand raises the alarm.
        checkHeroTile();
        EXPECT_EQ(shop->shopAlarm, c.alarmAfter ? 1 : 0) << c.what;
        EXPECT_EQ(g_musicOverride, c.overrideAfter) << c.what;
        EXPECT_EQ(g_heroInShop, 0) << c.what;
        // Deleting a null pointer does nothing, so the cases without goods can go through the same
        // clean-up.
        delete g_heldItem;
        g_heldItem = nullptr;
    }
}

// The first case has no cause left and the tune ends. Each of the others leaves exactly one cause
// standing, which must be enough to hold the tune.
TEST_F(ShopTest, AnEventTuneEndsOnlyWhenNoOtherCauseHoldsIt) {
    struct Case {
        const char* what;
        int zooLeft, inShop, alarm;
        bool overrideAfter;
    };
    const Case cases[] = {
        {"zoo emptied", 0, 0, 0, false},
        {"zoo still full", 3, 0, 0, true},
        {"still in the shop", 0, 1, 0, true},
        {"the alarm goes on", 0, 0, 1, true},
    };
    // The fixture does not reset this flag, so the test keeps the old value and puts it back at
    // the end.
    const uint8_t savedZoo = g_monsterZooActive;
    for (const Case& c : cases) {
        g_musicOverride = true;
        // The zoo counts as active in all the cases, so the number of monsters left decides
        // whether it still holds the tune.
        g_monsterZooActive = 1;
        hero->zooMonstersLeft = c.zooLeft;
        g_heroInShop = c.inShop;
        shop->shopAlarm = static_cast<uint8_t>(c.alarm);
        endEventTune();
        EXPECT_EQ(g_musicOverride, c.overrideAfter) << c.what;
    }
    // Whatever held it, leaving the level gives the dungeon back.
    g_musicOverride = true;
    // The last case left the alarm on, which would hold the tune against endEventTune. Resuming
    // the level's music clears the override all the same.
    resumeLevelMusic(0);
    EXPECT_FALSE(g_musicOverride);
    g_monsterZooActive = savedZoo;
}

TEST_F(ShopTest, PedestalsAndKeepersKeepTheirSavedState) {
    ShopPedestal* pedestal = pedestalAt(2, 1, arrows());
    // The arrows' definition belongs to the fixture and not to a loaded item database, so the
    // stock is saved without one.
    pedestal->stock->def = nullptr;
    std::unique_ptr<GameObj> copy = testsupport::reloadObject(pedestal);
    ShopPedestal* loaded = dynamic_cast<ShopPedestal*>(copy.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->stock, nullptr);
    EXPECT_EQ(loaded->stock->unpaid, 1);
    EXPECT_EQ(loaded->stock->count, 5);
    // The loaded pedestal is destroyed here, and the pointers into it must not be used afterwards.
    copy.reset();

    Shopkeeper* keeper = keeperAt(6, 2);
    // A hostile keeper is saved because a friendly one would not show whether the value was read
    // or merely started at 0.
    keeper->hostile = 1;
    std::unique_ptr<GameObj> keeperCopy = testsupport::reloadObject(keeper);
    Shopkeeper* loadedKeeper = dynamic_cast<Shopkeeper*>(keeperCopy.get());
    ASSERT_NE(loadedKeeper, nullptr);
    EXPECT_EQ(loadedKeeper->hostile, 1);
    EXPECT_EQ(loadedKeeper->getName(), "Fenwick");
}

}  // namespace

namespace {

// Friendly keepers refuse everything. Hostile ones take food and drink, but a wand used on them
// this way still does nothing.
TEST_F(ShopTest, AKeeperMindingHisShopTakesNoFoodOrDrinkAndNoWandIsZappedAtHim) {
    const std::string items = R"(<items><item name="Rye Loaf"><food hp="12"/></item>
        <item name="Waters of Mending"><potion/></item><item name="Rod of Sparks"><wand/></item></items>)";
    ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
    // The destructor cleans up even when a failed assertion leaves the test early. The fixture's
    // own TearDown does not free the item database.
    struct ItemsLoaded {
        ~ItemsLoaded() {
            resetIdentification();
            freeItemDB();
        }
    } loaded;
    Shopkeeper* keeper = keeperAt(6, 2);
    const int fullHp = keeper->hp;
    struct Case {
        const char* what;
        const char* item;
        int hostile;
        int result;
        int countAfter;
    };
    const Case cases[] = {
        {"food to a friendly keeper", "Rye Loaf", 0, 0, 2},
        {"a potion to a friendly keeper", "Waters of Mending", 0, 0, 2},
        {"a wand at a friendly keeper", "Rod of Sparks", 0, 0, 1},
        {"food to a hostile keeper", "Rye Loaf", 1, 1, 1},
        {"a potion to a hostile keeper", "Waters of Mending", 1, 1, 1},
        {"a wand at a hostile keeper", "Rod of Sparks", 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mood is set directly and not by an attack, so the alarm stays at 0 and can be
        // checked after each case.
        keeper->hostile = c.hostile;
        ItemDef* def = findItemDefByName(c.item);
        ASSERT_NE(def, nullptr);
        std::unique_ptr<Item> item;
        // The class has to match the definition's type, because the test relies on each class's
        // own useOn.
        if (def->type == kItemFood) item = std::make_unique<Food>(def);
        else if (def->type == kItemPotion) item = std::make_unique<Potion>(def);
        else item = std::make_unique<Wand>(def);
        // Starting from two shows whether one was used up: 2 means refused and 1 means taken. A
        // wand does not stack and stays at 1.
        if (item->stackable) item->count = 2;
        EXPECT_EQ(item->useOn(keeper, hero), c.result);
        EXPECT_EQ(item->count, c.countAfter);
        EXPECT_FALSE(isKindIdentified(item.get()));
        // Entropy still at 0 shows that the wand was not discharged, which its count alone could
        // not tell.
        if (Wand* wand = dynamic_cast<Wand*>(item.get())) EXPECT_EQ(wand->entropy, 0);
        EXPECT_EQ(keeper->hp, fullHp);
        EXPECT_EQ(shop->shopAlarm, 0);
    }
}

TEST_F(ShopTest, AKeeperReadBackWithASavedGameGuardsTheDoorAndCatchesTheThiefAgain) {
    Shopkeeper* keeper = keeperReadBackAt(6, 2);
    ASSERT_NE(keeper, nullptr);
    // The record holds no list entry, so loading must add the keeper again, once, and without a
    // trace of the deleted original.
    EXPECT_EQ(shop->shopkeepers, std::vector<Shopkeeper*>{keeper});

    // In the shop with unpaid goods he stands on his post; carried out, the alarm turns him at once.
    hero->placeAt(2, 2, shop, 0);
    checkHeroTile();
    g_heldItem = arrows();
    // The in-shop flag and the unpaid goods both have to be in place before this call, as together
    // they send him from his home at (6, 2) to his post at (3, 2).
    updateShopkeeperPosts(shop);
    EXPECT_EQ(keeper->x, 3);
    EXPECT_EQ(keeper->y, 2);
    answerNotice();
    hero->placeAt(2, 3, shop, 0);
    checkHeroTile();
    EXPECT_EQ(shop->shopAlarm, 1);
    // The alarm reaches him through the level's list of keepers, so this also depends on the entry
    // restored on loading.
    EXPECT_EQ(keeper->hostile, 1);
}

TEST_F(ShopTest, AKeeperSavedOnHisPostGoesHomeOnceNothingIsOwed) {
    // He is read back standing on his post at (3, 2). Nothing is unpaid, so the update must send
    // him to (6, 2), a cell that his record does not hold and that has to come from the room.
    Shopkeeper* keeper = keeperReadBackAt(3, 2);
    ASSERT_NE(keeper, nullptr);
    updateShopkeeperPosts(shop);
    EXPECT_EQ(keeper->x, 6);
    EXPECT_EQ(keeper->y, 2);
}

TEST_F(ShopTest, AThiefsSpellTakesAPedestalsGoodAndMayBeSeen) {
    arrowsDef.level = 5;
    struct Case {
        const char* what;
        int draw;
        bool caught;
    };
    // min(90, 10 x level 5) = 50 in 100: seen from the draw of 50 up.
    const Case cases[] = {{"unseen", 0, false}, {"seen", 32767, true}};
    // A draw of 0 rolls 0 and goes unseen. A draw of 32767 rolls 32767 / 328 = 99, well past 50,
    // and is seen.
    for (const Case& c : cases) {
        shop->shopAlarm = 0;
        ShopPedestal* pedestal = pedestalAt(3, 1, arrows());
        // The pointer is taken beforehand, because the pedestal is gone by the time the arrows are
        // checked.
        Item* good = pedestal->stock;
        scriptGameRand({c.draw});
        // Being seen opens a notice, so only that case queues an answer.
        if (c.caught) answerNotice();
        stealShopGoodsAt(3, 1);
        // Moves and removals wait in queues, so both are carried out before the square is
        // examined.
        flushMoves();
        flushDestroyed();
        // The stolen arrows no longer count as owed, even when the theft was seen and the alarm
        // went off.
        EXPECT_EQ(good->unpaid, 0) << c.what;
        EXPECT_EQ(good->x, 3) << c.what;
        EXPECT_EQ(shop->shopAlarm, c.caught ? 1 : 0) << c.what;
        // The pedestal itself has to be gone, while the arrows stay behind on its square.
        for (GameObj* object : shop->squareAt(3, 1)->objects) {
            EXPECT_EQ(dynamic_cast<ShopPedestal*>(object), nullptr) << c.what;
        }
        scriptGameRand({});
    }
}

}  // namespace
