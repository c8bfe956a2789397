#pragma once
// Side quests: the records of "game//quests.xml" (the quest blockers every level carries and the
// artifacts quests send the hero after), the quests the hero accepted at a statue, their step
// machine and reward, and the quest blocker on which artifacts are used. A quest has up to two
// steps; finishing the first makes the second's target where it was finished, finishing the
// last hands out an artifact weapon or armour (the quest-complete dialog shows it).

#include "levels/game_obj.h"
#include "platform/xml_database.h"

#include <cstddef>
#include <string>
#include <vector>

class Item;
class Misc;
class Monster;
class Sprite;

inline constexpr char kQuestsPath[] = "game//quests.xml";

enum QuestKind {
    kQuestNone = 0,
    kQuestNamedMonster = 1,
    kQuestHorde = 2,
    kQuestFindArtifact = 3,
    kQuestFindGuardedArtifact = 4,
    kQuestUseArtifact = 5,
};
constexpr int kQuestKindCount = 6;
constexpr int kQuestTemplateCount = 16;
constexpr int kQuestDone = 2;

struct QuestBlockerDef {
    std::string name;
    std::string spriteName;
    Sprite* sprite = nullptr;
    std::string text;
};

struct QuestItemDef {
    std::string name;
    std::string spriteName;
    Sprite* sprite = nullptr;
};

// File order; a record's index is what saves store. Kept for the run.
extern std::vector<QuestBlockerDef> g_questBlockerDefs;
extern std::vector<QuestItemDef> g_questItemDefs;

// Loads "game//quests.xml". False, with a message naming the file, when it is missing or
// malformed or holds no blocker or no item record.
bool loadQuests();
// The same over bytes in memory (tests and fuzzing), appending to the lists.
bool parseQuests(const char* name, const char* data, size_t size, DatabaseScope scope = DatabaseScope::Fragment);
// False, with a message naming `name`, when either list is empty.
bool checkQuestRecords(const char* name);
void freeQuests();

class QuestBlocker;

class Quest {
public:
    Quest();

    void save(SaveWriter& out);
    // Fails the reader for kinds outside 0..5 or a stage outside 0..2.
    void load(SaveReader& in);
    // Moves the quest one step on; (x, y) is where the step was finished.
    static void advance(Quest* quest, int x, int y);
    // After a load: the quest's artifact is to be used on the quest's blocker again.
    void relinkItem();
    // Gives the quest up: its artifact stays a keepsake without quest or blocker, its monsters
    // lose their link, and it leaves g_quests and is deleted.
    static void abandon(Quest* quest);
    // The kind of the step now open (none once done).
    int currentKind() const;

    // A quest horde's members still alive.
    int reserved = 0;
    int firstKind = kQuestNone;
    int secondKind = kQuestNone;
    std::string name = "unnamed quest";
    std::string unused;
    std::string description = "unnamed quest description";
    std::string monsterName;
    std::string hordeName;
    std::string artifactName;
    int level = 0;
    int stage = 0;
    Item* questItem = nullptr;
    QuestBlocker* blocker = nullptr;
};

// Acceptance order; an index is what saves store. The quests own themselves through it.
extern std::vector<Quest*> g_quests;
// Deletes every quest (a new game, a game's end).
void clearQuests();
// The index of a quest in g_quests, -1 for none.
int questIndex(const Quest* quest);

// index = rand() / 2048 and its pair of kinds.
void pickRandomQuestTemplate(int* firstKind, int* secondKind, int* index);
void questTemplateKinds(int index, int* firstKind, int* secondKind);
// An artifact weapon or armour of depth + 2 powers, shown in the quest-complete dialog, then in
// the hand or the pack.
void giveQuestReward();
// A quest artifact named `name` of a random quest-item record, linked to the quest both ways.
Misc* makeQuestArtifact(Quest* quest, const std::string& name);
// A monster's quest step is done: a named monster's death, or one fewer of a quest horde.
void noteQuestMonsterDeath(Monster* monster);

class QuestBlocker : public GameObj {
public:
    // Of record `defIndex` of g_questBlockerDefs.
    explicit QuestBlocker(int defIndex);
    // The record index must name a record, else the load is refused.
    explicit QuestBlocker(SaveReader& in);
    // Off its level and the quests that name it.
    ~QuestBlocker() override;

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    int activate() override;
    // A quest artifact of this blocker whose quest is not done is handed in; always 1.
    bool useItemOn(Item* item) override;
    // The base placement; on a level it becomes the level's quest blocker.
    void placeAt(int x, int y, Level* level, int flag) override;

    int defIndex = 0;

private:
    void setUp();
};

// The quest blocker of a new level: a random record on a random free square.
void placeQuestBlocker(Level& level);
