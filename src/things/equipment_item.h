#pragma once
// What weapons and armour share: the artifact record and its flag, and what an item tells of
// them (its level, whether it is an artifact, its power text, the name it shows).

#include <string>

#include "things/artifact.h"
#include "things/item.h"

class EquipmentItem : public Item {
public:
    // The definition's level; 0 without one.
    int getLevel() override;
    int isArtifact() override;
    // The artifact's powers; empty for an item that is not one.
    std::string getPowerText() override;

    int isArtifactFlag = 0;
    ArtifactInfo artifactInfo;

protected:
    EquipmentItem() = default;
    explicit EquipmentItem(SaveReader& in) : Item(in) {}

    // The definition's name, or a random artifact's own (a named artifact keeps its definition's).
    std::string definitionOrArtifactName() const;
};
