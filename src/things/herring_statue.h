#pragma once
// The statue of the herring god. Herring dropped on it are tithed; every offering may move him to
// give an artifact, the likelier and the richer the more herring were tithed since. He gives one
// gift only; other offerings get a shrug.

#include "things/furniture.h"

class HerringStatue : public ClickFurniture {
public:
    HerringStatue();
    explicit HerringStatue(SaveReader& in);

    // The base record and the spent flag.
    void save(SaveWriter& out) override;
    std::string getName() override;
    // 0 once spent; else a prayer and the tithe so far, and 1.
    int activate() override;
    // 0 once spent. Herring are taken and may earn the gift; anything else is refused with one
    // of his answers.
    bool useItemOn(Item* item) override;

    int spent = 0;

private:
    void setUp();
    void giveGift();
};

// The number of artifact powers of the gift for a tithe of `tithe` herring: 1 to 5.
int herringGiftPowers(int tithe);
