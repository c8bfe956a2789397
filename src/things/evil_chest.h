#pragma once
// A chest of evil holds nothing of its own: opening it once either releases a named monster onto
// its square or hands the hero a dark artifact weapon.

#include "levels/game_obj.h"

class EvilChest : public GameObj {
public:
    EvilChest();
    explicit EvilChest(SaveReader& in);

    // The base record and the opened flag.
    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    bool isLockable() override;
    const char* getActionName() override;
    void destroy() override;
    // 0 once opened; else opens it, with a monster or an artifact, and 1.
    int activate() override;

    int opened = 0;

private:
    void setUp();
    void releaseMonster();
    void giveDarkArtifact();
};
