#pragma once
// A barbecue the hero may search once, from beside it, for a bite of food.

#include "things/furniture.h"

class BBQ : public ClickFurniture {
public:
    BBQ();
    explicit BBQ(SaveReader& in);

    // The base record and the searched flag.
    void save(SaveWriter& out) override;
    std::string getName() override;
    const char* getActionName() override;
    // 0 unless the hero stands beside it; else it opens, maybe with food for an empty hand the
    // first time, and 1.
    int activate() override;

    int searched = 0;

private:
    void setUp();
};
