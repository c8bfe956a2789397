/*
 * Carries side quests from their XML records to the reward. The record lists must be filled before
 * a save is read, because a loaded QuestBlocker checks its index against them. Kills arrive
 * through noteQuestMonsterDeath and artifacts through QuestBlocker::useItemOn; both end in
 * Quest::advance, which makes the second step's target or gives the reward. g_quests owns the
 * quests, while monsters, artifacts and blockers are tied to them by raw pointers that have to be
 * cut or checked when one side goes.
 */
#include "things/quest.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/monster.h"
#include "creatures/player.h"
#include "creatures/population.h"
#include "engine/message_log.h"
#include "engine/modal_dialog.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "things/armour.h"
#include "things/inventory.h"
#include "things/item_factory.h"
#include "things/misc_item.h"
#include "things/weapon.h"

#include <algorithm>

std::vector<QuestBlockerDef> g_questBlockerDefs;
std::vector<QuestItemDef> g_questItemDefs;
std::vector<Quest*> g_quests;

namespace {

const SerializableRegistrar<QuestBlocker> registerQuestBlocker("QuestBlocker");

// Each row is a pair of QuestKind values, first step then second; a second of 0 makes a one-step
// quest. Row 7, {1, 5}, asks for a named monster's death and then for an artifact to be used.
constexpr int kTemplates[kQuestTemplateCount][2] = {{2, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 0}, {1, 2}, {1, 3}, {1, 5},
                                                      {2, 1}, {2, 3}, {2, 5}, {4, 2}, {4, 1}, {4, 5}, {5, 1}, {5, 2}};

Sprite* loadRecordSprite(const std::string& spriteName) {
    if (spriteName.empty()) return nullptr;
    return getOrLoadSprSprite(spriteName.c_str(), dataPath(spriteName).c_str(), nullptr, false, false, false);
}

class QuestsHandler : public XmlDatabaseHandler {
public:
    explicit QuestsHandler(DatabaseScope scope) { setScope(scope, "quests"); }
    // Records are appended in the order they are read, which fixes the index that blockers and
    // artifacts keep. Elements of other names are passed over.
    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "blocker")) {
            QuestBlockerDef def;
            def.name = a.getString("name");
            def.spriteName = a.getString("sprite");
            def.text = a.getString("text");
            def.sprite = loadRecordSprite(def.spriteName);
            g_questBlockerDefs.push_back(def);
        } else if (namesEqual(name, "item")) {
            QuestItemDef def;
            def.name = a.getString("name");
            def.spriteName = a.getString("sprite");
            def.sprite = loadRecordSprite(def.spriteName);
            g_questItemDefs.push_back(def);
        }
    }
};

// Puts the item in the empty hand, else into the pack (never the belt).
void handToHero(Item* item) {
    if (!g_heldItem) {
        g_heldItem = item;
    } else if (!addItemToInventory(item, 1)) {
        // A full pack: it lies at the hero's feet instead of being lost.
        if (g_player && g_player->GameObj::level) queueMove(item, g_player->x, g_player->y, g_player->GameObj::level);
    }
}

void placeNamedQuestMonster(Quest* quest, int x, int y) {
    Level* level = g_currentLevel;
    if (!level) return;
    Monster* monster = createNamedMonster(level, quest->monsterName, 2);
    if (!monster) return;
    // The link is what lets noteQuestMonsterDeath credit the kill to this quest.
    monster->quest = quest;
    int mx, my;
    // No room near the step's square: anywhere on the level.
    if (!findFreeFloorNear(&mx, &my, x, y) && !findRandomFreeFloor(&mx, &my, level)) {
        // With no free floor anywhere the step's own square serves, so the monster still arrives
        // and the quest can go on.
        mx = x;
        my = y;
    }
    queueMove(monster, mx, my, level);
}

}  // namespace

bool parseQuests(const char* name, const char* data, size_t size, DatabaseScope scope) {
    QuestsHandler handler(scope);
    const bool ok = parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
    // A fragment may bring just one sort of record, so the test for empty lists is left to the
    // caller; a whole database has to pass it here.
    return ok && (scope == DatabaseScope::Fragment || checkQuestRecords(name));
}

bool checkQuestRecords(const char* name) {
    if (g_questBlockerDefs.empty()) {
        logLine(std::string("The database ") + name + " has no <blocker>; every level needs one");
        return false;
    }
    if (g_questItemDefs.empty()) {
        logLine(std::string("The database ") + name + " has no <item>; the quest artifacts need one");
        return false;
    }
    return true;
}

bool loadQuests() {
    QuestsHandler handler(DatabaseScope::Whole);
    return loadXmlDatabase(kQuestsPath, handler) && checkQuestRecords(kQuestsPath);
}

// The handler only appends, so the lists must be emptied before a reload or the records would
// stand twice. A blocker still alive afterwards finds its index out of range: it is then called
// "Shrine" and has no text to show.
void freeQuests() {
    g_questBlockerDefs.clear();
    g_questItemDefs.clear();
}

// ---- Quest ----

Quest::Quest() = default;

// The order must match load exactly. The pointers to the artifact and the blocker are not written:
// the blocker's loading constructor and relinkItem restore them.
void Quest::save(SaveWriter& out) {
    out.writeInt(reserved);
    out.writeInt(firstKind);
    out.writeInt(secondKind);
    for (const std::string* text : {&name, &unused, &description, &monsterName, &hordeName, &artifactName}) {
        writeString(out, *text);
    }
    out.writeInt(level);
    out.writeInt(stage);
}

void Quest::load(SaveReader& in) {
    reserved = in.readInt();
    firstKind = in.readInt();
    secondKind = in.readInt();
    for (std::string* text : {&name, &unused, &description, &monsterName, &hordeName, &artifactName}) {
        *text = readString(in);
    }
    level = in.readInt();
    stage = in.readInt();
    // Leaves before the checks, so that values from a broken read are not reported as a bad kind
    // or stage.
    if (in.failed()) return;
    const auto kindOk = [](int kind) { return kind >= 0 && kind < kQuestKindCount; };
    if (!kindOk(firstKind) || !kindOk(secondKind)) {
        in.fail("the save file holds a quest of kinds " + std::to_string(firstKind) + "," + std::to_string(secondKind) +
                ", which do not exist");
    } else if (stage < 0 || stage > kQuestDone) {
        in.fail("the save file holds a quest at stage " + std::to_string(stage) + ", which does not exist");
    }
}

// For a quest of kinds {1, 5} this gives 1 at stage 0, 5 at stage 1 and 0 at stage 2.
int Quest::currentKind() const {
    if (stage == 0) return firstKind;
    if (stage == 1) return secondKind;
    return kQuestNone;
}

// Kinds {1, 0} go from stage 0 to 1 and straight on to 2, with the reward in the same call. Kinds
// {1, 5} stop at 1, where the artifact is made, and need a second call to reach 2. A finished
// quest is turned away at once, so its reward is not given twice.
void Quest::advance(Quest* quest, int x, int y) {
    if (!quest || quest->stage >= kQuestDone) return;
    ++quest->stage;
    if (quest->stage == 1 && quest->secondKind == kQuestNone) quest->stage = kQuestDone;
    if (quest->stage == 1) {
        switch (quest->secondKind) {
        case kQuestNamedMonster:
            placeNamedQuestMonster(quest, x, y);
            break;
        case kQuestHorde:
            if (g_currentLevel) spawnHorde(g_currentLevel, x, y, nullptr, quest);
            break;
        // Every artifact kind ends up here. kQuestNone can't, since such a quest was moved to
        // kQuestDone above.
        default: {
            Misc* artifact = makeQuestArtifact(quest, quest->artifactName);
            // useItemOn accepts an artifact only at the blocker stored here, so the item is bound
            // to the level on which the first step ended.
            artifact->questBlocker = g_currentLevel ? g_currentLevel->questBlocker : nullptr;
            if (g_currentLevel) queueMove(artifact, x, y, g_currentLevel);
            break;
        }
        }
    }
    if (quest->stage == kQuestDone) giveQuestReward();
}

// Needs both ends: the artifact must have been found again and the blocker read. Until then it
// changes nothing.
void Quest::relinkItem() {
    if (questItem && blocker) questItem->questBlocker = blocker;
}

// The pointer is looked up in g_quests before it is followed, so an unknown quest is left alone.
// The links are cut before the delete because the artifact and the monsters would otherwise keep
// the address of a freed quest.
void Quest::abandon(Quest* quest) {
    auto at = std::find(g_quests.begin(), g_quests.end(), quest);
    if (!quest || at == g_quests.end()) return;
    if (quest->questItem) {
        quest->questItem->quest = nullptr;
        quest->questItem->questBlocker = nullptr;
    }
    for (Level* level : g_levels) {
        for (Monster* monster : level->monsters) {
            if (monster->quest == quest) monster->quest = nullptr;
        }
    }
    g_quests.erase(at);
    delete quest;
}

void clearQuests() {
    for (Quest* quest : g_quests) {
        // The artifact may outlive the quest, so it loses both links before the quest is freed.
        if (quest->questItem) {
            quest->questItem->quest = nullptr;
            quest->questItem->questBlocker = nullptr;
        }
        delete quest;
    }
    g_quests.clear();
}

// Compares addresses and never follows the pointer, which lets callers ask whether a stored quest
// still exists before they read it.
int questIndex(const Quest* quest) {
    if (!quest) return -1;
    auto at = std::find(g_quests.begin(), g_quests.end(), quest);
    return at == g_quests.end() ? -1 : static_cast<int>(at - g_quests.begin());
}

// The index is clamped to the table: -1 gives the first row, {2, 0}, and 16 the last, {5, 2}.
void questTemplateKinds(int index, int* firstKind, int* secondKind) {
    index = std::max(0, std::min(index, kQuestTemplateCount - 1));
    *firstKind = kTemplates[index][0];
    *secondKind = kTemplates[index][1];
}

void pickRandomQuestTemplate(int* firstKind, int* secondKind, int* index) {
    *index = gameRand() / 2048;
    // A draw of 32767 divided by 2048 gives 15, the last row; a draw of 2047 gives 0.
    questTemplateKinds(*index, firstKind, secondKind);
}

// An even draw decides between weapon and armour. If the chosen sort has no definition to offer,
// there is no reward and no event; the other sort is not tried.
void giveQuestReward() {
    const int depth = g_currentLevel ? g_currentLevel->depth : 0;
    Item* reward = nullptr;
    if (oneChanceIn(2)) {
        if (ItemDef* def = pickRandomWeaponDef(false, 0)) {
            Weapon* weapon = new Weapon(def);
            // On a level of depth 3 this asks for 5; without a current level depth counts as 0,
            // which gives 2.
            makeArtifact(&weapon->artifactInfo, depth + 2, weapon);
            weapon->isArtifactFlag = 1;
            reward = weapon;
        }
    } else if (ItemDef* def = pickRandomArmourDef(0)) {
        Armour* armour = new Armour(def);
        makeArtifact(&armour->artifactInfo, depth + 2, armour);
        armour->isArtifactFlag = 1;
        reward = armour;
    }
    if (!reward) return;
    handToHero(reward);
    postGameEvent({GameEventKind::kQuestComplete, nullptr, reward});
}

// The item comes back unplaced and without a blocker; the caller sets both. A quest's questItem is
// overwritten, so any earlier artifact must be dealt with first.
Misc* makeQuestArtifact(Quest* quest, const std::string& name) {
    Misc* artifact = new Misc(kMiscQuestArtifact);
    artifact->name = name;
    artifact->recordIndex = g_questItemDefs.empty() ? 0 : randomBelow(static_cast<int>(g_questItemDefs.size()));
    artifact->setupSprite();
    artifact->quest = quest;
    if (quest) quest->questItem = artifact;
    return artifact;
}

void noteQuestMonsterDeath(Monster* monster) {
    Quest* quest = monster ? monster->quest : nullptr;
    // The stored pointer is checked against g_quests before the quest is read, as it may have been
    // deleted.
    if (!quest || questIndex(quest) < 0) return;
    // Cut before anything else, so a second report of the same death counts for nothing.
    monster->quest = nullptr;
    const int kind = quest->currentKind();
    // The death has to fit the step now open: a horde member does not finish a named-monster step,
    // nor the reverse.
    if (kind == kQuestNamedMonster && monster->hasCustomName && !monster->hordeMember) {
        addMessage("You have defeated " + quest->monsterName + "!");
        Quest::advance(quest, monster->x, monster->y);
    } else if (kind == kQuestHorde && monster->hordeMember) {
        // With 3 members left, two deaths report 2 and then 1 remaining, and the third brings the
        // count to 0 and advances the quest. A count already at 0 finishes as well and is stored
        // as 0, not -1.
        if (--quest->reserved <= 0) {
            quest->reserved = 0;
            addMessage("You have annihilated " + quest->hordeName + "!");
            Quest::advance(quest, monster->x, monster->y);
        } else {
            addMessage("There are " + std::to_string(quest->reserved) + " members of " + quest->hordeName +
                       " remaining...");
        }
    }
}

// ---- QuestBlocker ----

QuestBlocker::QuestBlocker(int index) : defIndex(index) { setUp(); }

QuestBlocker::QuestBlocker(SaveReader& in) : GameObj(in) {
    defIndex = in.readInt();
    if (in.failed()) return;
    // Checked before the blocker registers with its level, so a bad index leaves no links behind.
    if (defIndex < 0 || defIndex >= static_cast<int>(g_questBlockerDefs.size())) {
        in.fail("the save file holds a quest blocker of record " + std::to_string(defIndex) +
                ", which the game does not have");
        return;
    }
    if (level) {
        level->questBlocker = this;
        // Quests know their level by depth alone. Only those already in g_quests are linked, so
        // they have to be read before the blocker.
        for (Quest* quest : g_quests) {
            if (quest->level == level->depth) quest->blocker = this;
        }
    }
    setUp();
}

QuestBlocker::~QuestBlocker() {
    // Only its own level names it; the others of g_levels may already be freed while a game is let go.
    if (level && level->questBlocker == this) level->questBlocker = nullptr;
    // Both the quests and their artifacts may point here, so each of the two links is tested on
    // its own.
    for (Quest* quest : g_quests) {
        if (quest->blocker == this) quest->blocker = nullptr;
        if (quest->questItem && quest->questItem->questBlocker == this) quest->questItem->questBlocker = nullptr;
    }
}

void QuestBlocker::setUp() {
    blocksMovement = 1;
    blocksSight = 1;
    tall = 1;
    anchorMode = 1;
    // The plain constructor takes any index, so the range is tested here too; outside it the
    // blocker has no picture.
    if (defIndex >= 0 && defIndex < static_cast<int>(g_questBlockerDefs.size())) {
        bob.setSprite(g_questBlockerDefs[defIndex].sprite);
    }
}

void QuestBlocker::save(SaveWriter& out) {
    GameObj::save(out);
    out.writeInt(defIndex);
}

int QuestBlocker::getTypeId() { return getSerializableRegistry()->findTypeId("QuestBlocker"); }

std::string QuestBlocker::getName() {
    if (defIndex < 0 || defIndex >= static_cast<int>(g_questBlockerDefs.size())) return "Shrine";
    return g_questBlockerDefs[defIndex].name;
}

int QuestBlocker::activate() {
    if (defIndex < 0 || defIndex >= static_cast<int>(g_questBlockerDefs.size())) return 1;
    stopHeroForDialog();
    showMessageDialog(g_questBlockerDefs[defIndex].text.c_str(), "ui/dialog_but_OK", nullptr);
    return 1;
}

// True is returned even when nothing happens, as for an item that belongs to another blocker or
// has no quest.
bool QuestBlocker::useItemOn(Item* item) {
    if (!item || item->questBlocker != this || !item->quest) return true;
    Quest* quest = item->quest;
    if (questIndex(quest) < 0 || quest->stage == kQuestDone) return true;
    if (g_heldItem == item) g_heldItem = nullptr;
    clearItemReferences(item);
    // Must be cleared before advance runs, because advance may store the second step's artifact in
    // this same field.
    quest->questItem = nullptr;
    item->quest = nullptr;
    // The deletion is only queued, so the item can still give its name to the message below.
    queueDestroy(item);
    const std::string blockerName = g_currentLevel && g_currentLevel->questBlocker ? g_currentLevel->questBlocker->getName()
                                                                                    : getName();
    addMessage("You have transported the item " + item->getDisplayName() + " to the " + blockerName +
               "! It vanishes in a puff of smoke!");
    // The blocker's own square is where the step ended, so the next target appears on it or near
    // it.
    Quest::advance(quest, x, y);
    return true;
}

void QuestBlocker::placeAt(int px, int py, Level* where, int flag) {
    GameObj::placeAt(px, py, where, flag);
    if (where) where->questBlocker = this;
}

void placeQuestBlocker(Level& level) {
    if (g_questBlockerDefs.empty()) return;
    QuestBlocker* blocker = new QuestBlocker(randomBelow(static_cast<int>(g_questBlockerDefs.size())));
    int x, y;
    if (!findRandomFreeFloor(&x, &y, &level)) {
        // It was never placed, so no level or queue holds it and it can be deleted directly.
        delete blocker;
        return;
    }
    queueMove(blocker, x, y, &level);
    // Set at once, since the move is only queued and placeAt has not yet registered the blocker.
    level.questBlocker = blocker;
}
