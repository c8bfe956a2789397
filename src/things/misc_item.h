#pragma once
// The small carried things made without a definition: lockpicks, pouches of fungal spores, and
// the artifacts the side quests send the hero after.

#include <string>

#include "things/item.h"

enum MiscKind {
    kMiscLockpick = 0,
    kMiscSpores = 1,
    kMiscQuestArtifact = 3,
};

class Misc : public Item {
public:
    // A single item of the kind; lockpicks and spores stack, a quest artifact does not.
    explicit Misc(int miscKind);
    // The base record, the kind, the flag word, the record index, and for a quest artifact its
    // name and quest. A quest or record the game does not have refuses the load.
    explicit Misc(SaveReader& in);
    // A quest artifact lets go of its quest.
    ~Misc() override;

    void save(SaveWriter& out) override;
    int getTypeId() override;
    // Ten a lockpick; one for anything else.
    int getValue() override;
    std::string getDisplayName() override;
    // A quest artifact the open step asks to find is collected and the quest advances (1); any
    // other is picked up as any item.
    int activate() override;
    void setupSprite();

    // A quest artifact's own name.
    std::string name;
    // A quest artifact's quest-item record; -1 for the other kinds.
    int recordIndex = -1;
    // Saved and loaded, never otherwise read.
    int flagWord = 0;
};
