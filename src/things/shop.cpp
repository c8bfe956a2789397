/*
 * Runs the shops of a level: furnishing, trade, theft and the keeper's temper. The item flag
 * `unpaid` ties it together: goods start with it, unpaidBill adds up those the hero carries,
 * updateShopkeeperPosts moves the keepers by it, and paying or stealing clears it. Trade at a
 * pedestal has two halves: activate or useItemOn posts an event, and answerPurchase or answerSale
 * carries out the deal once the answer is known. Trade with the keeper is settled inside his own
 * dialogs. An attack or a theft that is noticed raises the level's alarm, which makes the keepers
 * hostile.
 */
#include "things/shop.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/world_tick.h"
#include "engine/dungeon_music.h"
#include "engine/modal_dialog.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "platform/statistics_log.h"
#include "things/furniture.h"
#include "things/inventory.h"
#include "things/item.h"
#include "things/item_factory.h"
#include "world/tweak_db.h"

#include <algorithm>
#include <cstdio>

int g_shopGreetingCounter = 0;

namespace {

const SerializableRegistrar<ShopPedestal> registerShopPedestal("ShopPedestal");
const SerializableRegistrar<Shopkeeper> registerShopkeeper("Shopkeeper");

constexpr const char* kOkButton = "ui/dialog_but_OK";
constexpr const char* kNoMoney = "You don't have the money, punk!";
// Must equal kShortGreetings plus the number of long greetings, 8 + 3, or talk would index past
// the end of the long ones.
constexpr int kGreetingCycle = 11;
constexpr int kShortGreetings = 8;

const char* const kLongGreetings[] = {
    "There's rusty keys, candle stubs, Vashkel statues, aqua regia, piles of spores and old fedoras, three uncursed "
    "scrolls of forgetting, pressure plates and copper wires, brass goggles, cart wheels, chipped goblets, iron "
    "mallets, damp maps...",
    "Battered kite shields, ancient maps, waffle irons, spring traps, tin tubes and herring tins and wizard staves "
    "with matching caps, voltaic cells, bottled sneezes, travel stills, mysterious rashes, gnarled roots, blue velvet "
    "boots, all forty thousand kinds of cheeses...",
    "Fizzing cordials, statues made from driftwood, burrowling eggs and jelly legs and clockwork goblin polishers, "
    "boards with nails, wizard gowns, an old knight's helm, used tea leaves, some magic crowns, explosive rounds, and "
    "don't forget the Shield of Tartbury!",
};

// The cast drops the fraction: a value of 15 with a scaler of 0.5 is 7.5 and becomes 7. A cheap
// item can come out at 0, which the keeper refuses to buy. No item costs 0.
int scaledPrice(Item* item, const char* scaler) {
    if (!item) return 0;
    return static_cast<int>(static_cast<float>(item->getValue()) * getTweakFloat(scaler));
}

void notify(const char* text) {
    stopHeroForDialog();
    showMessageDialog(text, kOkButton, nullptr);
}

// Off the cursor when it was held there.
void letGoOfHeld(Item* item) {
    if (g_heldItem == item) g_heldItem = nullptr;
}

bool isStackedGood(ItemDef* def) {
    return def->type == kItemWeapon && (def->weaponClass == kWeaponThrown || def->weaponClass == kWeaponAmmunition);
}

// One good in four is drawn from all definitions; the rest split evenly, so weapons and armour get
// three eighths each. Null means that nothing could be drawn, and furnishShop leaves that place
// empty.
ItemDef* drawShopGoodDef() {
    if (oneChanceIn(4)) {
        if (g_allItemDefs.empty()) return nullptr;
        return g_allItemDefs[randomBelow(static_cast<int>(g_allItemDefs.size()))].get();
    }
    if (oneChanceIn(2)) return pickRandomWeaponDef(true, 1);
    return pickRandomArmourDef(0);
}

}  // namespace

int buyingPrice(Item* item) { return scaledPrice(item, "store buy price scaler"); }
int sellingPrice(Item* item) { return scaledPrice(item, "store sell price scaler"); }

// The sum is kept in 64 bits and capped: two goods of 1500000000 groats would overflow an int, and
// give 2147483647 instead. A wrapped, negative bill would count as affordable.
int unpaidBill() {
    long long bill = 0;
    for (Item* item : carriedItems()) {
        if (item->unpaid) bill += buyingPrice(item);
    }
    return static_cast<int>(std::min<long long>(bill, 2147483647LL));
}

// ---- ShopPedestal ----

ShopPedestal::ShopPedestal() { setUp(); }

ShopPedestal::ShopPedestal(SaveReader& in) : GameObj(in) {
    GameObj* saved = readOptionalObject(in);
    stock = saved && saved->isItem() ? static_cast<Item*>(saved) : nullptr;
    // Nothing else owns the object just read, so it is deleted before the load is refused.
    if (saved && !stock) {
        delete saved;
        in.fail("the save file puts something that is not an item on a shop pedestal");
        return;
    }
    // A pedestal's stock belongs to it alone and has no level. An item with one is also held by a
    // square, so it would have two owners.
    if (stock && stock->level) {
        in.fail("the save file puts an item on a shop pedestal that also lies on a square");
        return;
    }
    setUp();
}

// Whoever takes the stock away must set the pointer to null, or the item dies with the pedestal.
ShopPedestal::~ShopPedestal() { delete stock; }

void ShopPedestal::setUp() {
    anchorMode = 1;
    bob.setSprite(loadFurniturePng("dungeon/store_pedestal.png"));
    bob.animating = 0;
    bob.frame = 0;
    blocksMovement = 1;
    blocksSight = 0;
}

void ShopPedestal::save(SaveWriter& out) {
    GameObj::save(out);
    writeOptionalObject(out, stock);
}

int ShopPedestal::getTypeId() { return getSerializableRegistry()->findTypeId("ShopPedestal"); }
std::string ShopPedestal::getName() { return "Shop Pedestal"; }

std::string ShopPedestal::getDescription() {
    if (!stock) return "Drop an item on the Pedestal to sell it!";
    return stock->getName() + " (cost: " + std::to_string(buyingPrice(stock)) + " groats)";
}

// Queued rather than deleted on the spot, because this runs as a method of the object itself.
void ShopPedestal::destroy() { queueDestroy(this); }

void ShopPedestal::draw() {
    GameObj::draw();
    // Drawn after the base so that the icon lies over the pedestal.
    if (stock && stock->icon && bob.sprite) stock->icon->blitFrame(bob.x, bob.y + 32, 0);
}

const char* ShopPedestal::getActionName() { return stock ? "Perform Feats of Shopping" : ""; }

// Nothing changes hands yet: the event carries the pedestal and its stock, and answerPurchase does
// the rest.
int ShopPedestal::activate() {
    if (!stock) return 0;
    postGameEvent({GameEventKind::kShopPurchase, this, stock});
    return 0;
}

// The first answer pays, the third takes the good along unpaid, and others leave it where it is.
// Stock and hero are tested again because time has passed since the event was posted.
int ShopPedestal::answerPurchase(int answer) {
    Player* hero = g_player;
    if (!stock || !hero) return 0;
    if (answer == kShopAnswerFirst) {
        const int price = buyingPrice(stock);
        // Exact money is enough: 50 groats buy a good priced at 50.
        if (hero->gold < price) {
            notify(kNoMoney);
            return 0;
        }
        logEvent("Player bought items from a shop");
        addStatistic("Total Purchases", price);
        hero->gold -= price;
        stock->unpaid = 0;
        g_heldItem = stock;
        // Ownership passes to the hand, so the pedestal must forget the item or its destructor
        // would delete it.
        stock = nullptr;
        return 0;
    }
    if (answer == kShopAnswerThird) {
        g_heldItem = stock;
        stock = nullptr;
        // The good left with its unpaid flag still set, so the keeper may now have to go to his
        // post.
        updateShopkeeperPosts(g_currentLevel);
    }
    return 1;
}

// An occupied pedestal takes nothing. An unpaid good goes back without groats changing hands,
// while the hero's own item only starts a sale, and false tells the caller that it has not moved.
bool ShopPedestal::useItemOn(Item* item) {
    if (stock || !item) return false;
    if (item->unpaid) {
        letGoOfHeld(item);
        // The item has to leave the hand, the pack and other references before the pedestal
        // becomes its owner.
        if (isInInventoryGrid(item)) removeItemFromInventory(item);
        clearItemReferences(item);
        stock = item;
        // If this was the last unpaid good, the keeper can go home.
        updateShopkeeperPosts(g_currentLevel);
        return true;
    }
    postGameEvent({GameEventKind::kShopSale, this, item});
    return false;
}

void ShopPedestal::answerSale(Item* item, int answer) {
    Player* hero = g_player;
    // The pedestal may have been filled since the question was asked; the sale is then dropped and
    // no groats are paid.
    if (stock || !item || !hero || answer != kShopAnswerFirst) return;
    const int price = sellingPrice(item);
    clearItemReferences(item);
    stock = item;
    // The item is now the shop's, so taking it back costs the buying price.
    item->unpaid = 1;
    hero->gold += price;
}

Shopkeeper* shopkeeperOfCurrentLevel(GameObj* object) {
    Level* level = g_currentLevel;
    if (!level || !object) return nullptr;
    // The object may be gone by the time an event is answered, so its address is compared and not
    // followed.
    for (Shopkeeper* keeper : level->shopkeepers) {
        if (keeper == object) return keeper;
    }
    return nullptr;
}

ShopPedestal* livePedestal(GameObj* object) {
    Level* level = g_currentLevel;
    if (!level || !object) return nullptr;
    // The address must be found among the level's objects first, since dynamic_cast reads the
    // object and would fail on one already freed.
    if (std::find(level->allObjects.begin(), level->allObjects.end(), object) == level->allObjects.end()) return nullptr;
    return dynamic_cast<ShopPedestal*>(object);
}

// ---- Shopkeeper ----

Shopkeeper* Shopkeeper::create() {
    // Without this monster in the database there is no keeper; furnishShop still sets out the
    // goods.
    MonsterDef* definition = findMonsterDefByDisplayName("Fenwick");
    return definition ? new Shopkeeper(definition) : nullptr;
}

Shopkeeper::Shopkeeper(MonsterDef* definition) : Monster(definition) {
    hasCustomName = 1;
    customName = "Fenwick";
}

namespace {

// A keeper read back with his level: his post and home come again from the shop room he stands
// in, as the furnishing set them (he may stand on his post); his own square for both when he
// stands in none, so the posts never move him anywhere strange.
void findKeeperCells(Shopkeeper& keeper, const Level& level) {
    keeper.homeX = keeper.postX = keeper.x;
    keeper.homeY = keeper.postY = keeper.y;
    for (const auto& node : level.roomNodes) {
        const RoomDef* room = node->room;
        if (!room || !room->shop) continue;
        // The lower edges belong to the room and the upper ones don't: from 10 to 16 covers
        // squares 10 to 15.
        if (keeper.x < node->x0 || keeper.x >= node->x1 || keeper.y < node->y0 || keeper.y >= node->y1) continue;
        // The room record counts from the room's corner, so a home at 3 in a room that starts at
        // 10 is square 13.
        keeper.homeX = node->x0 + room->shopkeeperHomeX;
        keeper.homeY = node->y0 + room->shopkeeperHomeY;
        keeper.postX = node->x0 + room->shopkeeperPostX;
        keeper.postY = node->y0 + room->shopkeeperPostY;
        const bool onPost = keeper.x == keeper.postX && keeper.y == keeper.postY;
        const bool postIsHome = keeper.postX == keeper.homeX && keeper.postY == keeper.homeY;
        // Without this a keeper saved on his post would count as being at home, and
        // updateShopkeeperPosts would not send him back. Where post and home are one square he
        // counts as at home.
        keeper.posted = onPost && !postIsHome ? 1 : 0;
        return;
    }
}

}  // namespace

// The level's list of keepers is not saved: each joins it again as he is read, so the alarm and
// the posts reach him as they did before the game was saved.
Shopkeeper::Shopkeeper(SaveReader& in) : Monster(in) {
    hostile = in.readInt() != 0 ? 1 : 0;
    Level* home = GameObj::level;
    // A keeper without a level has no room to search and no list to join.
    if (in.failed() || !home) return;
    findKeeperCells(*this, *home);
    home->shopkeepers.push_back(this);
}

Shopkeeper::~Shopkeeper() {
    // Only its own level lists it; the others of g_levels may already be freed while a game is let go.
    if (!level) return;
    auto& keepers = level->shopkeepers;
    keepers.erase(std::remove(keepers.begin(), keepers.end(), this), keepers.end());
}

void Shopkeeper::save(SaveWriter& out) {
    Monster::save(out);
    out.writeInt(hostile);
}

int Shopkeeper::getTypeId() { return getSerializableRegistry()->findTypeId("Shopkeeper"); }

void Shopkeeper::draw() {
    if (!bob.sprite) return;
    // The bob is placed before it is drawn, and the status overlays come last so that they lie on
    // top.
    placeBob();
    Hittable::draw();
    drawStatusOverlays();
}

void Shopkeeper::turnHostile() {
    // The alarm is raised just once, on the change from peaceful to hostile. It also reaches the
    // level's other keepers; the line below covers a keeper who has no level or is not in its
    // list.
    if (!hostile) raiseShopAlarm(GameObj::level);
    hostile = 1;
}

bool Shopkeeper::takeDamage(int amount, std::string cause, int a, int b) {
    // Comes before the damage, so even a blow that kills him raises the alarm.
    turnHostile();
    return Monster::takeDamage(amount, std::move(cause), a, b);
}

bool Shopkeeper::takeDamage2(Hittable* attacker, int amount, std::string cause, int a, int b) {
    turnHostile();
    return Monster::takeDamage2(attacker, amount, std::move(cause), a, b);
}

bool Shopkeeper::useItemOn(Item* item) {
    if (hostile) return Monster::useItemOn(item);
    Player* hero = g_player;
    if (!item || !hero) return false;
    // Unpaid goods are the shop's already, so he does not pay for them.
    if (item->unpaid) {
        notify("Quit wavin' that thing at me. You gonna buy it or aincha?");
        return false;
    }
    const int price = sellingPrice(item);
    if (price < 1) {
        notify("I ain't buying that!");
        return false;
    }
    char text[96];
    std::snprintf(text, sizeof text, "I'll give you %i groats for it.", price);
    stopHeroForDialog();
    // Only the answer 1, the Sell button, goes on; every other one keeps the item with the hero.
    if (showMessageDialog(text, "ui/dialog_but_DontSell", "ui/dialog_but_Sell") != 1) return false;
    letGoOfHeld(item);
    clearItemReferences(item);
    // Unlike a sale at a pedestal, the item is destroyed and can't be bought back.
    queueDestroy(item);
    hero->gold += price;
    return true;
}

const char* Shopkeeper::getActionName() { return hostile ? Monster::getActionName() : "Purchase Goods"; }

int Shopkeeper::activate() {
    // A hostile or dead keeper is handled like an ordinary monster.
    if (hostile || dead || hp <= 0) return Monster::activate();
    talk();
    return 1;
}

// With unpaid goods in the hero's possession he asks for the whole bill at once; there is no
// paying for a part. Otherwise he greets.
void Shopkeeper::talk() {
    Player* hero = g_player;
    if (!hero) return;
    if (hasUnpaidItems()) {
        const int bill = unpaidBill();
        char text[160];
        std::snprintf(text, sizeof text, "That'll be %i groats. You have %i groats. You want it or don'tcha?", bill,
                      hero->gold);
        stopHeroForDialog();
        if (showMessageDialog(text, "ui/dialog_but_DontBuy", "ui/dialog_but_Buy") != 1) return;
        if (hero->gold < bill) {
            notify(kNoMoney);
            return;
        }
        logEvent("Player bought items from a shop");
        addStatistic("Total Purchases", bill);
        hero->gold -= bill;
        // Must come before the posts are updated, because those look for unpaid items to decide
        // whether he may go home.
        clearUnpaidFlags();
        updateShopkeeperPosts(GameObj::level);
        return;
    }
    const int step = g_shopGreetingCounter;
    notify(step < kShortGreetings ? "Buy something, will ya?" : kLongGreetings[step - kShortGreetings]);
    // Steps 0 to 7 give the short greeting, 8 to 10 the long ones at index 0 to 2, and after 10
    // the counter returns to 0.
    g_shopGreetingCounter = (step + 1) % kGreetingCycle;
}

void Shopkeeper::onTurn() {
    addAmbientMessage("You hear the sounds of a cash register.");
    Level* home = GameObj::level;
    // Picks up an alarm that was raised without reaching this keeper directly.
    if (home && home->shopAlarm) hostile = 1;
    // A peaceful keeper takes no monster's turn, so he stays where he was put.
    if (!hostile) return;
    Monster::onTurn();
    // Tested after the base turn, which may have killed him. While he lives and is hostile, one
    // turn in three on average calls another monster to the hero's side, if there is free floor
    // near him.
    if (dead || !oneChanceIn(3) || !g_player || !g_currentLevel) return;
    MonsterDef* bailiff = findMonsterDefByDisplayName("Grim Bailiff");
    int bx, by;
    if (!bailiff || !findFreeFloorNear(&bx, &by, g_player->x, g_player->y)) return;
    queueMove(new Monster(bailiff), bx, by, g_currentLevel);
}

int Shopkeeper::isAllyTargetable() { return 0; }

// ---- the shop's level ----

void raiseShopAlarm(Level* level) {
    if (!level) return;
    // The flag stays on the level, so a keeper missing from the list now still turns hostile on
    // his next turn.
    level->shopAlarm = 1;
    for (Shopkeeper* keeper : level->shopkeepers) keeper->hostile = 1;
}

void updateShopkeeperPosts(Level* level) {
    if (!level) return;
    // Both must hold: an unpaid good outside the shop, or a hero inside with nothing unpaid, sends
    // the keepers home.
    const bool guard = g_heroInShop && hasUnpaidItems();
    for (Shopkeeper* keeper : level->shopkeepers) {
        // The posted flag limits the move to a change of state, so repeated calls don't put him
        // back on his square each time.
        if (guard && !keeper->posted) {
            keeper->placeAt(keeper->postX, keeper->postY, level, 0);
            keeper->posted = 1;
        } else if (!guard && keeper->posted) {
            keeper->placeAt(keeper->homeX, keeper->homeY, level, 0);
            keeper->posted = 0;
        }
    }
}

void catchThiefLeavingShop() {
    stopMusic();
    raiseShopAlarm(g_currentLevel);
    // The old music has stopped by now, and the thief's tune starts once this dialog is closed.
    notify("You have stolen merchandise from a shop! You're in trouble now...");
    playMusic("tunes/thief-open.ogg", "tunes/thief-repeat.ogg");
    g_musicOverride = true;
}

void furnishShop(Level& level, const PlacedRoom& placed) {
    if (!placed.isShop || !placed.room) return;
    if (Shopkeeper* keeper = Shopkeeper::create()) {
        // The constructor for a new keeper does not join the level's list, while the loading one
        // does, so it is done here. Without it neither the alarm nor the posts would reach him
        // through the list.
        level.shopkeepers.push_back(keeper);
        keeper->postX = placed.shopkeeperPostX;
        keeper->postY = placed.shopkeeperPostY;
        keeper->homeX = placed.shopkeeperHomeX;
        keeper->homeY = placed.shopkeeperHomeY;
        keeper->placeAt(keeper->homeX, keeper->homeY, &level, 0);
    }
    for (const auto& position : placed.room->itemPositions) {
        ItemDef* def = drawShopGoodDef();
        // A good whose definition makes no item leaves its place empty.
        Item* good = def ? createItem(def) : nullptr;
        if (!good) continue;
        good->unpaid = 1;
        if (isStackedGood(def)) {
            good->stackable = 1;
            // A draw of 32767 gives 6 + 2 = 8 and a draw of 0 gives 2; a largest stack of 5 then
            // cuts the 8 to 5.
            good->count = gameRand() / 4682 + 2;
            if (def->maxStack > 0) good->count = std::min(good->count, def->maxStack);
        }
        ShopPedestal* pedestal = new ShopPedestal();
        pedestal->stock = good;
        // Item positions count from the room's corner, whereas the keeper's squares above are used
        // as they stand.
        pedestal->placeAt(placed.x0 + position.first, placed.y0 + position.second, &level, 0);
    }
}

namespace {

void rollCaughtStealing(Item* item) {
    const int level = item && item->def ? item->def->level : 0;
    const int chance = std::min(90, 10 * level);
    // A good of level 3 has a chance of 30, so rolls of 70 to 99 are caught. Level 0 is never
    // caught, and from level 9 up the chance stays at 90.
    if (randomBelow(100) < 100 - chance) return;
    notify("You've been caught!");
    raiseShopAlarm(g_currentLevel);
    playMusic("tunes/thief-open.ogg", "tunes/thief-repeat.ogg");
    g_musicOverride = true;
}

}  // namespace

void stealShopGoodsAt(int x, int y) {
    Level* level = g_currentLevel;
    if (!level || !level->inMap(x, y)) return;
    // A copy, so that changes to the square's own list can't upset the loop.
    const std::vector<GameObj*> objects(level->squareAt(x, y)->objects.begin(), level->squareAt(x, y)->objects.end());
    for (GameObj* object : objects) {
        ShopPedestal* pedestal = dynamic_cast<ShopPedestal*>(object);
        if (pedestal && pedestal->stock) {
            Item* good = pedestal->stock;
            good->unpaid = 0;
            // The good is queued to the floor and taken off the pedestal before the pedestal is
            // queued for deletion, as its destructor would delete the stock too.
            queueMove(good, pedestal->x, pedestal->y, level);
            pedestal->stock = nullptr;
            queueDestroy(pedestal);
            rollCaughtStealing(good);
            // One stocked pedestal ends the search, while loose unpaid items are taken one after
            // another, each with its own roll.
            return;
        }
        if (object->isItem() && static_cast<Item*>(object)->unpaid == 1) {
            Item* item = static_cast<Item*>(object);
            item->unpaid = 0;
            rollCaughtStealing(item);
        }
    }
}
