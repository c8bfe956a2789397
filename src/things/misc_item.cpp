/*
 * Handles small carried items whose kind decides their picture, name, value and what a click does.
 * A quest artifact and its quest point at each other: loading ties the two links, while collecting
 * or destroying the artifact clears the quest's side so that it does not keep a pointer to a dead
 * item. The other kinds leave picking up to Item.
 */
#include "things/misc_item.h"

#include "creatures/hero_hand.h"
#include "engine/message_log.h"
#include "levels/object_queues.h"
#include "things/quest.h"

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

// The name and quest index follow only for a quest artifact, just as save() writes them. Both
// indexes are checked before the quest is linked, so a refused load leaves no quest pointing at
// this item.
Misc::Misc(SaveReader& in) : Item(in) {
    kind = in.readInt();
    flagWord = in.readInt();
    recordIndex = in.readInt();
    if (kind == kMiscQuestArtifact) {
        name = readString(in);
        const int savedQuest = in.readInt();
        if (in.failed()) return;
        if (savedQuest < -1 || savedQuest >= static_cast<int>(g_quests.size())) {
            in.fail("the save file holds a quest artifact of quest " + std::to_string(savedQuest) +
                    ", which the game does not have");
            return;
        }
        if (recordIndex < 0 || recordIndex >= static_cast<int>(g_questItemDefs.size())) {
            in.fail("the save file holds a quest artifact of record " + std::to_string(recordIndex) +
                    ", which the game does not have");
            return;
        }
        if (savedQuest != kNoQuest) {
            quest = g_quests[savedQuest];
            quest->questItem = this;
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
        out.writeInt(questIndex(quest));
    }
}

Misc::~Misc() {
    // The quest's link is cleared only if it still names this item, so another artifact that has
    // taken its place keeps its link.
    if (quest && questIndex(quest) >= 0 && quest->questItem == this) quest->questItem = nullptr;
}

int Misc::activate() {
    if (kind != kMiscQuestArtifact || !quest || questIndex(quest) < 0) return Item::activate();
    const int step = quest->currentKind();
    if (step != kQuestFindArtifact && step != kQuestFindGuardedArtifact) return Item::activate();
    addMessage("You have found the item, " + name + "!");
    // The quest and the square are copied out first, because the link is cut and the item queued
    // for destruction before the quest advances. Clearing the held item keeps the hand from
    // pointing at something about to be destroyed.
    Quest* found = quest;
    const int atX = x, atY = y;
    if (g_heldItem == this) g_heldItem = nullptr;
    found->questItem = nullptr;
    quest = nullptr;
    queueDestroy(this);
    Quest::advance(found, atX, atY);
    return 1;
}

int Misc::getTypeId() { return getSerializableRegistry()->findTypeId("Misc"); }

int Misc::getValue() {
    if (kind != kMiscLockpick) return 1;
    // Multiplies in 64 bits and clamps, since a large count would overflow an int: 3 lockpicks
    // give 30, while 214748365 would give 2147483650 and is held at 2147483647.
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

// Needs kind and recordIndex set beforehand. An artifact turns stacking off here, overriding the
// constructor's default, and a record index outside the table leaves its icon unset.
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
        if (recordIndex >= 0 && recordIndex < static_cast<int>(g_questItemDefs.size())) {
            icon = cursorIcon = g_questItemDefs[recordIndex].sprite;
            bob.setSprite(icon);
        }
        break;
    default:
        break;
    }
}
