#pragma once
// A sign post. Nothing in the game puts one up; the class keeps its place among the saved classes
// so a save holding one still loads, and it stands there blank.

#include "levels/game_obj.h"

#include <string>

class SignPost : public GameObj {
public:
    explicit SignPost(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    const char* getActionName() override;
    void destroy() override;

    std::string lines[10];
};
