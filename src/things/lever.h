#pragma once
// A lever on a square, pulled by the hero from beside it. It merely flips (scenery), opens the
// wall square of a lever vault, scatters traps around itself, or unlocks the chest it is linked
// to; all but the flipping kind work once and are stuck afterwards.

#include "levels/game_obj.h"

enum LeverKind { kLeverToggle = 0, kLeverOpensWall = 1, kLeverSpringsTraps = 2, kLeverUnlocks = 3 };

class Lever : public GameObj {
public:
    Lever();
    // A lever that unlocked something comes back as a plain toggle: its link is not saved. A
    // wall-opening lever whose target lies off its level's map refuses the load.
    explicit Lever(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    const char* getActionName() override;
    int skipsTileClick() override;
    void destroy() override;
    // 0, doing nothing, unless the hero stands on an orthogonal neighbour with an empty hand.
    int activate() override;

    int kind = kLeverToggle;
    int targetX = 0;
    int targetY = 0;
    int used = 0;
    // What a kind-3 lever unlocks; not owned.
    GameObj* linkedObject = nullptr;

private:
    void setUp();
    void unlockLinkedObject();
    void springTraps();
    void openTargetWall();
};
