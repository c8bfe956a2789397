#pragma once
// Displacement glyphs, placed in pairs, each sending the hero who steps on it to the other's
// square; and the dark rift a spell opens, which blocks its square for a few turns.

#include "levels/game_obj.h"

class Teleporter : public GameObj {
public:
    // A glyph leading to (destX, destY); (-1, -1), the default, leads nowhere.
    explicit Teleporter(int destX = -1, int destY = -1);
    explicit Teleporter(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    // The hero is placed on the destination when it is floor of this level; nothing otherwise.
    void onPlayerStep() override;

    int destX = -1;
    int destY = -1;

private:
    void setUp();
};

class Rift : public GameObj {
public:
    // Stands through turns + 1 world ticks.
    explicit Rift(int turns);
    // The record holds no turns: a loaded rift closes at the first world tick.
    explicit Rift(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    void destroy() override;
    void onTurn() override;

    int turnsLeft = 0;

private:
    void setUp();
};
