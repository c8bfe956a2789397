#pragma once
// Gems and reagents: stackable goods made from a definition of the item database. Gems are sold
// and traded; reagents, like every definition flagged alchemical, are what crafting takes. Both
// save the base record and their kind, by which a loaded one finds its definition again.

#include "things/item.h"

class Gem : public Item {
public:
    explicit Gem(ItemDef* definition);
    // Finds the first gem definition of the saved kind; none refuses the load.
    explicit Gem(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getDescriptionText() override;
    std::string getTypeName() override;
    std::string getDisplayName() override;
};

class Reagent : public Item {
public:
    explicit Reagent(ItemDef* definition);
    // Finds the first alchemical definition of the saved kind. A reagent made by name from a
    // definition without that flag saved that definition's index, so the whole database is asked
    // next; only a kind no definition has refuses the load.
    explicit Reagent(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getDescriptionText() override;
    std::string getTypeName() override;
    std::string getDisplayName() override;
};
