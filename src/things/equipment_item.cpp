/*
 * Answers for an equipment item from its definition and its artifact record.
 */
#include "things/equipment_item.h"

#include "things/item_db.h"

int EquipmentItem::getLevel() { return def ? def->level : 0; }
int EquipmentItem::isArtifact() { return isArtifactFlag; }

std::string EquipmentItem::getPowerText() {
    return isArtifactFlag ? describeArtifactPowers(&artifactInfo, this) : std::string();
}

std::string EquipmentItem::definitionOrArtifactName() const {
    std::string name = def ? def->name : std::string();
    // Without a definition the name stays empty, even for an artifact.
    if (isArtifactFlag && def && !def->artifact) name = artifactInfo.artifactName;
    return name;
}
