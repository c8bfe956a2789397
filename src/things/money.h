#pragma once
// Money on the floor: a pile of groats that goes to the hero's purse when he steps on it or
// clicks it, its picture chosen by its amount; and the piles a new level is strewn with.

#include <string>

#include "things/item.h"

class Level;

class Groats : public Item {
public:
    explicit Groats(int amount);
    // The base record, then the amount.
    explicit Groats(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    std::string getDisplayName() override;
    // Both put the pile in the hero's purse and queue it for deletion.
    int activate() override;
    void onPlayerStep() override;
    // The picture of its amount, unless its Bob is locked.
    void setupSprite();

    int amount = 0;

private:
    void giveToHero();
};

// The cache key and image of a pile of that amount: bigger piles look richer.
struct MoneyPicture {
    const char* key;
    const char* image;
};
MoneyPicture moneyPictureFor(int amount);

// `amount` coins shared at random among `piles` piles, each placed on a free floor square
// (empty ones too).
void scatterGroats(Level& level, int amount, int piles);
// A pile of `amount` queued to arrive on (x, y) of the level, with the coin sound.
void dropGroatsAt(Level* level, int x, int y, int amount);
