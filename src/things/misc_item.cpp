#include "things/misc_item.h"

namespace {

const SerializableRegistrar<Misc> registerMisc("Misc");

constexpr int kNoQuest = -1;

}  // namespace

Misc::Misc(int miscKind) {
    type = kItemMisc;
    kind = miscKind;
    stackable = 1;
    // The quest-item records come with the quests; until then an artifact has the first.
    recordIndex = kind == kMiscQuestArtifact ? 0 : -1;
    setupSprite();
}

Misc::Misc(SaveReader& in) : Item(in) {
    kind = in.readInt();
    flagWord = in.readInt();
    recordIndex = in.readInt();
    if (kind == kMiscQuestArtifact) {
        name = readString(in);
        const int questIndex = in.readInt();
        if (in.failed()) return;
        // The game has no side quests yet, and so no quest-item records either.
        if (questIndex != kNoQuest) {
            in.fail("the save file holds a quest artifact of quest " + std::to_string(questIndex) +
                    ", which the game does not have");
            return;
        }
        if (recordIndex != 0) {
            in.fail("the save file holds a quest artifact of record " + std::to_string(recordIndex) +
                    ", which the game does not have");
            return;
        }
    }
    setupSprite();
}

void Misc::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
    out.writeInt(flagWord);
    out.writeInt(recordIndex);
    if (kind == kMiscQuestArtifact) {
        writeString(out, name);
        out.writeInt(kNoQuest);
    }
}

int Misc::getTypeId() { return getSerializableRegistry()->findTypeId("Misc"); }

int Misc::getValue() {
    if (kind != kMiscLockpick) return 1;
    const long long value = 10LL * count;
    return value > 2147483647LL ? 2147483647 : value < -2147483647LL ? -2147483647 : static_cast<int>(value);
}

std::string Misc::getDisplayName() {
    switch (kind) {
    case kMiscLockpick:
        return nameWithCount(count == 1 ? "Lockpick" : "Lockpicks ");
    case kMiscSpores:
        return nameWithCount("Spores");
    case kMiscQuestArtifact:
        return name;
    default:
        return "MISC. BUG";
    }
}

void Misc::setupSprite() {
    switch (kind) {
    case kMiscLockpick:
        setIcon("items/lockpick.png");
        break;
    case kMiscSpores:
        setIcon("items/fungus_spores.png");
        break;
    case kMiscQuestArtifact:
        stackable = 0;
        break;
    default:
        break;
    }
}
