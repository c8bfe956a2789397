#pragma once
// A patch of dirt, where the hero plants a spore pouch and a mushroom grows five turns later (a
// hero skilled in the Fungal Arts keeps the patch for the next harvest); and the smoke and roots
// of older games, which only a save file makes.

#include "levels/game_obj.h"

class Dirt : public GameObj {
public:
    Dirt();
    explicit Dirt(SaveReader& in);

    // The base record, planted, then the growth timer.
    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    void destroy() override;
    // A spore pouch, planted in an empty patch: one spore spent, the mushroom five turns off.
    bool useItemOn(Item* item) override;
    bool canUseItemOn(Item* item) override;
    int activate() override;
    // The growth: at the last turn the harvest comes and, without the Fungal Arts at 2, the patch
    // goes with it.
    void onTurn() override;

    int growthTimer = 0;
    int planted = 0;

private:
    void setUp();
};

// The turns from planting to harvest.
constexpr int kDirtGrowthTurns = 5;

class Smoke : public GameObj {
public:
    explicit Smoke(SaveReader& in);
    void save(SaveWriter& out) override;
    int getTypeId() override;
    // Confuses a monster that walks into it.
    void onSteppedOnBy(GameObj* creature) override;

    int word = 0;
};

class Roots : public GameObj {
public:
    explicit Roots(SaveReader& in);
    void save(SaveWriter& out) override;
    int getTypeId() override;

    int word = 0;
};
