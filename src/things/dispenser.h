#pragma once
// A vending machine in the dungeon: twelve items of one kind (crossbow bolts, food, drinks or
// throwing weapons) stocked when the level is built. Using it opens the vending window (a game
// event the shell answers), which buys through `buy`; a bought slot stays empty for good.

#include "things/furniture.h"

class Item;
struct ItemDef;

enum DispenserKind { kDispenserBolts = 0, kDispenserFood = 1, kDispenserDrink = 2, kDispenserThrown = 3 };

constexpr int kDispenserSlots = 12;

class Dispenser : public ClickFurniture {
public:
    // Fills every slot with goods of the kind; a slot for which nothing fits stays empty.
    explicit Dispenser(int kind);
    // A kind outside 0..3 or a slot that is not an item lying nowhere else refuses the load.
    explicit Dispenser(SaveReader& in);
    ~Dispenser() override;

    // The base record, the kind, then the twelve slots as optional objects.
    void save(SaveWriter& out) override;
    std::string getName() override;
    const char* getActionName() override;
    // Plays its jingle and asks for the vending window; 1.
    int activate() override;

    // The price of the goods in the slot, unrounded (0 for an empty slot).
    float priceOf(int slot) const;
    // The price shown and paid: the unrounded price cut to a whole number.
    int shownPriceOf(int slot) const;
    // The hero buys the slot when his gold covers the unrounded price: he pays the shown price,
    // the goods go onto his cursor and the slot empties. False, nothing changed, otherwise.
    bool buy(int slot);

    int kind = kDispenserBolts;
    Item* stock[kDispenserSlots] = {};

private:
    void setUp();
    Item* makeGoods();
};

// A bolt or thrown-weapon stack from three draws r1, r2, r3 of the C library generator: 1 to 15,
// capped at a positive `maxStack`.
int dispenserStackSize(int r1, int r2, int r3, int maxStack);
// The vending background picture of a kind ("" for a kind outside 0..3).
const char* dispenserBackground(int kind);
