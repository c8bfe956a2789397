#pragma once
// A coffin: scenery whose lid the hero can lift from beside it. Only a level's saved record
// makes one.

#include "levels/game_obj.h"

class Coffin : public GameObj {
public:
    // The base record only.
    explicit Coffin(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    void destroy() override;
    // From an orthogonal neighbour the lid opens (frame 1) and 1; else 0.
    int activate() override;
};
