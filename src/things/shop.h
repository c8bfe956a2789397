#pragma once
// A shop: the pedestals its room is furnished with, each holding one good for sale, and the
// shopkeeper who guards it. Goods carry the unpaid mark until they are bought; the hero may carry
// them off and settle the bill with the keeper, and sells his own things on an empty pedestal or
// to the keeper. Theft or a blow raises the level's shop alarm: every keeper of the level turns
// hostile and keeps calling up bailiffs near the hero. The buying and selling questions are the
// shop dialog's, which the shell opens for a posted game event and answers through
// answerShopPurchase and answerShopSale.

#include "creatures/monster.h"
#include "levels/game_obj.h"

class Item;
class Level;
struct PlacedRoom;

// The shop dialog's buttons, by position.
enum ShopAnswer { kShopAnswerFirst = 0, kShopAnswerSecond = 1, kShopAnswerThird = 2 };

// trunc(value x "store buy price scaler") and trunc(value x "store sell price scaler"); the
// value counts the whole stack.
int buyingPrice(Item* item);
int sellingPrice(Item* item);
// The buying prices of every unpaid item the hero carries (pack, belt, the first eight worn
// entries, the cursor).
int unpaidBill();

class ShopPedestal : public GameObj {
public:
    // Empty; the furnishing puts an unpaid good into it.
    ShopPedestal();
    // The base record and the stock as an optional object; anything but an item, or an item that
    // also lies on a square, refuses the load.
    explicit ShopPedestal(SaveReader& in);
    ~ShopPedestal() override;

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    std::string getDescription() override;
    void destroy() override;
    void draw() override;
    // Unpaid goods go back at once (1); the hero's own item is offered for sale through the shop
    // dialog (0). A stocked pedestal refuses (0).
    bool useItemOn(Item* item) override;
    const char* getActionName() override;
    // Asks the shop dialog whether to buy the stock (0); nothing when empty.
    int activate() override;

    // The player's answer to the purchase question: buy, leave or pick up unpaid. Non-zero when
    // it took the hero's turn.
    int answerPurchase(int answer);
    // The player's answer to the sale of `item`: sell or keep.
    void answerSale(Item* item, int answer);

    // Owned until it goes to the cursor; null when empty.
    Item* stock = nullptr;

private:
    void setUp();
};

class Shopkeeper : public Monster {
public:
    // Of the definition shown as "Fenwick", named "Fenwick", friendly and at no post. Null when
    // the monster database has no such definition.
    static Shopkeeper* create();
    explicit Shopkeeper(MonsterDef* definition);
    // The monster's record and the hostile word; post and home are not saved, but found again
    // from the shop room he stands in, and he joins his level's list of keepers.
    explicit Shopkeeper(SaveReader& in);
    // Leaves its level's list of shopkeepers.
    ~Shopkeeper() override;

    void save(SaveWriter& out) override;
    int getTypeId() override;
    // The body and status marks only: no glow of a named monster, no outline of an invisible one.
    void draw() override;
    bool takeDamage(int amount, std::string cause, int, int) override;
    bool takeDamage2(Hittable* attacker, int amount, std::string cause, int, int) override;
    bool useItemOn(Item* item) override;
    const char* getActionName() override;
    int activate() override;
    void onTurn() override;
    int isAllyTargetable() override;

    // The bill of the unpaid goods the hero carries, else the next greeting.
    void talk();
    // Turns hostile for good; the first blow raises the alarm of its level.
    void turnHostile();

    int hostile = 0;
    int postX = 0;
    int postY = 0;
    int posted = 0;
    int homeX = 0;
    int homeY = 0;
};

// Where the keepers are in their greeting cycle (0..10), shared by all of them for the run.
extern int g_shopGreetingCounter;

// Sets the level's alarm and turns every keeper of its list hostile.
void raiseShopAlarm(Level* level);
// While the hero is in the shop with unpaid goods every keeper stands on his post, else at home.
void updateShopkeeperPosts(Level* level);
// The alarm of the hero carrying goods out: music, the message, the thief tune.
void catchThiefLeavingShop();
// A shop room's keeper at his home cell and a good on a pedestal at every item position.
void furnishShop(Level& level, const PlacedRoom& placed);
// A thief's spell on a square of the current level: the good of a stocked pedestal drops there
// paid for and the pedestal goes; unpaid items lying there lose the mark. Each good stolen may be
// seen: min(90, 10 x its level) in 100, and the shop alarm is raised.
void stealShopGoodsAt(int x, int y);
// The keeper of the current level that `object` is, or null.
Shopkeeper* shopkeeperOfCurrentLevel(GameObj* object);
// The pedestal still standing on the current level, or null (a posted question may outlive it).
ShopPedestal* livePedestal(GameObj* object);
