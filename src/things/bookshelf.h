#pragma once
// A bookshelf, searched once from beside it with an empty hand: it teaches the hero a crafting
// recipe, the one its room names or else a hidden one drawn at random, and is empty afterwards.

#include "things/furniture.h"

#include <string>

class Bookshelf : public ClickFurniture {
public:
    Bookshelf();
    // Read or not; the recipe it was to teach is not saved, so it draws one.
    explicit Bookshelf(SaveReader& in);

    void save(SaveWriter& out) override;
    std::string getName() override;
    const char* getActionName() override;
    int activate() override;

    int read = 0;
    // The first output's name of the recipe it teaches; empty: a random hidden one.
    std::string recipeName;

private:
    void setUp();
    // The index of the recipe it teaches; -1 for none.
    int chooseRecipe() const;
};
