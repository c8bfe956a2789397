#pragma once
// The Anvil of Vorrun, a one-use shrine for equipment: a weapon or armour dropped on it is
// blessed with more artifact powers (the hero's first use always) or, two times in seven later
// on, cursed with fewer. Any item dropped on it uses it up. The Ancient Vorrunic Ritual may
// restore a used anvil, once.

#include "levels/game_obj.h"

class ArtifactInfo;

class Anvil : public GameObj {
public:
    Anvil();
    explicit Anvil(SaveReader& in);

    // The base record, used and dead.
    void save(SaveWriter& out) override;
    int getTypeId() override;
    bool isAnvil() override;
    std::string getName() override;
    const char* getActionName() override;
    void destroy() override;
    // 0 unless the hero stands beside it; else its greeting or its depleted notice, and 1.
    int activate() override;
    // Blesses or curses equipment, wastes anything else, and is used up; always true.
    bool useItemOn(Item* item) override;
    // The ritual: a used anvil is fresh again, once; a second ritual only says so.
    void performRitual();

    int used = 0;
    // The ritual was performed on it.
    int dead = 0;

private:
    void setUp();
    void bless(Item* item, ArtifactInfo& info, int& artifactFlag);
    void curse(Item* item, ArtifactInfo& info, int& artifactFlag);
};

// The hero's use number `uses` (counted from 1) with the draw r of 0..6: blessed on his first
// use, else when r is below 5.
bool anvilBlesses(int uses, int r);
