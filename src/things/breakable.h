#pragma once
// Decorations the hero can smash: a breakable of the level's branch (a crate, an urn: what the
// branch database names), sometimes hiding a treasure, and a statue of the villain that he may
// vandalise for experience.

#include "levels/game_obj.h"

#include <string>

class Level;
struct BreakableEntry;

class Breakable : public GameObj {
public:
    // A whole breakable of the branch entry `entryIndex` of the level's branch.
    Breakable(Level* level, int entryIndex);
    // Fails the load for an entry the level's branch lacks, or contents that are not an item.
    explicit Breakable(SaveReader& in);
    ~Breakable() override;

    // The base record, broken, the entry index, the contents as an optional object.
    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    void destroy() override;
    void onStruck() override;
    // Broken without the hero's blow: what it held lands at the next world tick.
    void shatter() override;
    const char* getActionName() override;
    // The hero smashes it: what it held lands at once. 0 when it is broken already.
    int activate() override;

    // Owned until it is placed on the map.
    GameObj* contents = nullptr;
    int entryIndex = 0;
    int broken = 0;
    std::string soundName;
    std::string name;

private:
    BreakableEntry* entry();
    void setUp();
    void breakOpen(bool byHero);
};

class VashkelStatue : public GameObj {
public:
    VashkelStatue();
    explicit VashkelStatue(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    void onStruck() override;
    // Broken for good: the hero gains experience by the depth, once.
    void shatter() override;
    const char* getActionName() override;
    int activate() override;

    int broken = 0;

private:
    void setUp();
};
