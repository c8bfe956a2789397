#pragma once
// The token of an ability on the hero's quick bar: an item, so that it sits in an item slot and is
// used like one, though it is no thing of the world. Using it readies its spell for the next
// right release on the map. It shows the spell's icon and saves the spell's place in the spell
// list, finding its ability again by that spell.

#include "things/item.h"

struct AbilityDef;
struct SpellDef;

class SkillItem : public Item {
public:
    // Stands for `ability` and casts its spell (none for a passive ability or a null one).
    explicit SkillItem(AbilityDef* ability);
    // The base record and the spell's place in the spell list; a place outside the list leaves it
    // without a spell (and so without an ability).
    explicit SkillItem(SaveReader& in);
    // A readied token that goes away is readied no more.
    ~SkillItem() override;

    // The base record, then the spell's place in the spell list, -1 for none.
    void save(SaveWriter& out) override;
    int getTypeId() override;
    int isSkillItem() override;
    // The spell's name and description; "Bug!" for both without a spell.
    std::string getDisplayName() override;
    std::string getDescription() override;
    // Readies the spell: it becomes the spell to cast and this the item awaiting a target. The
    // token stays where it is. Always 1; the quick bar ignores it and no turn passes.
    int use() override;

    SpellDef* spell = nullptr;
    AbilityDef* ability = nullptr;

private:
    // The spell's icon, frame 0, on the bar and on the cursor.
    void showSpellIcon();
};

// A new token for the ability, owned by whoever places it (the hero's quick slots).
SkillItem* newSkillItem(AbilityDef* ability);
// The place of `spell` in the spell list; -1 for none or one not in the list.
int spellListIndex(const SpellDef* spell);
