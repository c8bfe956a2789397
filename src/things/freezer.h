#pragma once
// A mini fridge the hero may raid once, from beside it, for a potion.

#include "things/furniture.h"

class Freezer : public ClickFurniture {
public:
    Freezer();
    // The base record only: a loaded fridge stands closed.
    explicit Freezer(SaveReader& in);

    void save(SaveWriter& out) override;
    std::string getName() override;
    const char* getActionName() override;
    // 0 unless the hero stands beside it; else it opens, maybe with a potion for an empty hand
    // while still closed, and 1.
    int activate() override;

private:
    void setUp();
};
