#pragma once
// A grand chest holds an artifact and stays locked until the lever linked to it is pulled. Its
// lock and the lever's link are not saved: a loaded grand chest that still holds its treasure
// stands unlocked, so the treasure is never lost with the link.

#include "things/furniture.h"

class GrandChest : public ClickFurniture {
public:
    GrandChest();
    // The contents must be an item lying nowhere else.
    explicit GrandChest(SaveReader& in);
    ~GrandChest() override;

    // The base record and the contents as an optional object.
    void save(SaveWriter& out) override;
    std::string getName() override;
    const char* getActionName() override;
    // 0 when empty; locked it says so; unlocked it opens and hands out the treasure.
    int activate() override;

    // Frame 0 locked, 1 unlocked, 2 open and empty.
    void setUp();

    // Owned until handed out.
    GameObj* contents = nullptr;
    int locked = 1;
};
