#pragma once
// A staircase: no picture of its own (the level's tiles show it), it sends the hero one level
// down or up the moment he steps onto its square, onto the staircase of the same index there.

#include "levels/game_obj.h"

class Level;

class Stairs : public GameObj {
public:
    explicit Stairs(int leadsUp);
    explicit Stairs(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    void onPlayerStep() override;
    // Spells never pick a staircase as their target object.
    bool isSpellTarget() override;

    int up = 0;

private:
    void setUp();
};

// A Stairs on every staircase square of the level: a down staircase above depth 10, an up one
// below the top. Run once the staircases are chosen.
void placeStairObjects(Level& level);
