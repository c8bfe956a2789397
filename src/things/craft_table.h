#pragma once
// A forge, an alchemy still or a plain craft table. Nothing in the game makes one: the class
// keeps its place among the saved classes, so a save file that holds one still loads, and the
// loaded table stands in the way and does nothing.

#include "levels/game_obj.h"

class CraftTable : public GameObj {
public:
    // The record holds no kind: a loaded table is a plain craft table (kind 2).
    explicit CraftTable(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    void destroy() override;
    const char* getActionName() override;
    // Does nothing, and says it acted.
    int activate() override;

    // 0 forge, 1 alchemy still, anything else a craft table.
    int kind = 2;

private:
    void setUp();
};
