/*
 * Offers the hero one quest per statue, in two steps. activate asks for the prayer, rolls a
 * template and names, keeps them in the statue and posts an event; answerOffer later spends the
 * statue and, on acceptance, builds the quest from those same fields and puts its first target
 * into the world. The fields are not saved, only whether a prayer is left. The template index ties
 * together the offer text, the objective text and the quest kinds.
 */
#include "things/statue.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/monster.h"
#include "creatures/player.h"
#include "creatures/population.h"
#include "engine/modal_dialog.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "things/artifact.h"
#include "things/furniture.h"
#include "things/inventory.h"
#include "things/misc_item.h"
#include "things/quest.h"
#include "world/text_generators.h"

#include <algorithm>
#include <cstdio>

namespace {

const SerializableRegistrar<Statue> registerStatue("Statue");

constexpr int kSpentFrame = 1;

// Each text with its names in order: m monster, h horde, a artifact, b blocker.
struct QuestTexts {
    const char* offer;
    const char* offerNames;
};

// A row's position is its template index, so rows must keep the order of the cases in
// questObjective. The letters follow the order of the %s in the text: "hm" names the horde before
// its commander.
const QuestTexts kOffers[kQuestTemplateCount] = {
    {"The monstrous horde, %s, must be stopped!", "h"},
    {"The vile monster, %s, has seized control of the Dungeons!", "m"},
    {"The magical artifact, %s, has been lost! Will you seek it?", "a"},
    {"The magical artifact, %s, has been lost! Will you take on the challenge of finding it, for the glory of "
     "Minutia?",
     "a"},
    {"The magical artifact, %s, must be found and used on the %s!", "ab"},
    {"The monster %s, and his horde of underlings, %s, must be defeated!", "mh"},
    {"The monster %s must be defeated, and the artifact %s must be recovered!", "ma"},
    {"The monster %s must be defeated, and the artifact %s must be used on %s!", "mab"},
    {"The monstrous regiment, %s, and their commander, the vile %s, must be stopped at all costs!", "hm"},
    {"The monstrous regiment, %s, has recently come into possession of the artifact %s and must be stopped!", "ha"},
    {"The monstrous regiment, %s, has recently claimed possession of the artifact %s. Too powerful for any man, it "
     "must be taken to the %s to be destroyed!",
     "hab"},
    {"You must find the item %s - but be warned, it is guarded by %s!", "ah"},
    {"You must find the item %s - but be warned, it is guarded by Lord Vashkel's trusted servant, %s!", "am"},
    {"You must find the item %s and take it to the %s!", "ab"},
    {"You must use the item %s on the %s - only then can Lord Vashkel's servant, %s, be summoned and defeated!", "abm"},
    {"You must use the item %s on the %s - only then can %s, be summoned and defeated!", "abh"},
};

// Each %s takes the next letter of the order: with "ab" the first becomes the artifact and the
// second the blocker. A %s left over once the letters run out is copied as it stands, and inserted
// names are not searched for %s. Any letter but m, h and a counts as the blocker.
std::string fill(const char* format, const char* order, const std::string& monster, const std::string& horde,
                 const std::string& artifact, const std::string& blocker) {
    std::string out;
    const char* next = order;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && *next) {
            switch (*next++) {
            case 'm': out += monster; break;
            case 'h': out += horde; break;
            case 'a': out += artifact; break;
            default: out += blocker; break;
            }
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string currentBlockerName() {
    Level* level = g_currentLevel;
    return level && level->questBlocker ? level->questBlocker->getName() : std::string();
}

// Acts on the first kind alone; the quest's kinds and names must be filled in before the call.
// What it makes is linked to the quest by pointer, so the quest has to outlive it.
void makeFirstTarget(Quest* quest) {
    Level* level = g_currentLevel;
    switch (quest->firstKind) {
    // The artifact is given to the hero at once: into his hand if it is empty, else into the pack.
    // It also remembers the level's blocker, the thing it is to be used on.
    case kQuestUseArtifact: {
        Misc* artifact = makeQuestArtifact(quest, quest->artifactName);
        artifact->questBlocker = level ? level->questBlocker : nullptr;
        if (!g_heldItem) {
            g_heldItem = artifact;
        } else if (!addItemToInventory(artifact, 1) && g_player && level) {
            // The pack is full: it lies at his feet rather than being lost.
            artifact->placeAt(g_player->x, g_player->y, level, 0);
        }
        break;
    }
    case kQuestNamedMonster: {
        if (!level) break;
        Monster* monster = createNamedMonster(level, quest->monsterName, 2);
        int x, y;
        if (!monster) break;
        // The monster stands on no level yet, so without a free square it is simply deleted here.
        if (!findRandomFreeFloor(&x, &y, level)) {
            delete monster;
            break;
        }
        monster->placeAt(x, y, level, 0);
        monster->quest = quest;
        monster->recomputeStats();
        break;
    }
    case kQuestHorde:
        if (level) spawnHorde(level, -1, -1, nullptr, quest);
        break;
    // Both kinds are handled alike here: the artifact lies on a random free square, and it is
    // deleted when there is no level or no free square, as nothing else would own it.
    case kQuestFindArtifact:
    case kQuestFindGuardedArtifact: {
        Misc* artifact = makeQuestArtifact(quest, quest->artifactName);
        int x, y;
        if (level && findRandomFreeFloor(&x, &y, level)) {
            artifact->placeAt(x, y, level, 0);
        } else {
            delete artifact;
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace

std::string questOfferText(int index, const std::string& monster, const std::string& horde, const std::string& artifact,
                           const std::string& blocker) {
    // Clamped to the table: -1 gives the first row, and an index past the end gives the last.
    index = std::max(0, std::min(index, kQuestTemplateCount - 1));
    return fill(kOffers[index].offer, kOffers[index].offerNames, monster, horde, artifact, blocker);
}

// Templates 2 and 3 differ only in their offer and share one objective. Template 15 is the default
// case, so this switch does not clamp as questOfferText does.
std::string questObjective(int index, const std::string& m, const std::string& h, const std::string& a,
                           const std::string& b) {
    switch (index) {
    case 0: return "Defeat the monstrous horde " + h + "!";
    case 1: return "Defeat " + m + "!";
    case 2:
    case 3: return "Find the magical artifact " + a + "!";
    case 4: return "Use " + a + " on the " + b + "!";
    case 5: return "Defeat " + m + " and all members of " + h + "!";
    case 6: return "Defeat " + m + " and recover the artifact " + a + "!";
    case 7: return "Defeat " + m + " and use " + a + " on the " + b + "!";
    case 8: return "Eliminate " + h + " and their commander, " + m + "!";
    case 9: return "Eliminate " + h + " and recover the artifact " + a + "!";
    case 10: return "Eliminate " + h + ", claim " + a + " and destroy it at the " + b + "!";
    case 11: return "Find " + a + " and defeat its guardians, the " + h + "!";
    case 12: return "Find " + a + " and defeat its guardian, " + m + "!";
    case 13: return "Find " + a + " and take it to the " + b + "!";
    case 14: return "Summon " + m + " by using " + a + " on the " + b + ", and defeat it!";
    default: return "Summon " + h + " by using " + a + " on the " + b + ", and defeat them!";
    }
}

Statue::Statue() { setUp(); }

// Any non-zero word counts as one prayer. It must be read before setUp, which picks the frame from
// it: a saved 0 comes back with the spent frame.
Statue::Statue(SaveReader& in) : GameObj(in) {
    prayersLeft = in.readInt() != 0 ? 1 : 0;
    if (in.failed()) return;
    setUp();
}

void Statue::setUp() {
    anchorMode = 1;
    blocksMovement = 1;
    tall = 1;
    bob.setSprite(loadFurnitureSpr("dungeon/statue_quest.spr"));
    bob.frame = prayersLeft ? 0 : kSpentFrame;
    bob.animating = 0;
}

void Statue::save(SaveWriter& out) { saveWithStateWord(out, prayersLeft); }
int Statue::getTypeId() { return getSerializableRegistry()->findTypeId("Statue"); }
std::string Statue::getName() { return "Statue of Minutia"; }
const char* Statue::getActionName() { return prayersLeft ? "Pray" : nullptr; }
bool Statue::isSpellTarget() { return false; }

void Statue::spend() {
    prayersLeft = 0;
    bob.frame = kSpentFrame;
    bob.animating = 0;
}

// Returns 0 only when the statue is spent; declining the prayer still returns 1.
int Statue::activate() {
    if (!prayersLeft) return 0;
    stopHeroForDialog();
    // The first button answers 0. Anything else leaves the prayer unspent, so the hero may come
    // back and ask again.
    if (showMessageDialog("Pray to Minutia, the Goddess of Sidequests?", "ui/dialog_but_Yea", "ui/dialog_but_Nay") != 0) {
        return 1;
    }
    playSound("prayer");
    // The two kinds are dropped here; answerOffer derives them again from templateIndex, which is
    // kept in the statue.
    int firstKind, secondKind;
    pickRandomQuestTemplate(&firstKind, &secondKind, &templateIndex);
    monsterName = makeRandomName();
    artifactName = randomArtifactName();
    hordeName = makeHordeName();
    offerText = questOfferText(templateIndex, monsterName, hordeName, artifactName, currentBlockerName());
    // The offer is answered later through answerOffer, so the names and the index must stay
    // untouched until then.
    postGameEvent({GameEventKind::kQuestOffer, this, nullptr});
    return 1;
}

// The check makes a second answer do nothing, so one prayer yields at most one quest. The statue
// is spent before the answer is looked at: refusing the offer uses up the prayer too.
void Statue::answerOffer(int answer) {
    if (!prayersLeft) return;
    spend();
    if (answer != 0) return;
    Quest* quest = new Quest();
    const int depth = g_currentLevel ? g_currentLevel->depth : 0;
    // Depth counts from 0 but is shown from 1: at depth 4 the text ends in "[Level 5]", while
    // quest->level keeps 4.
    quest->description = questObjective(templateIndex, monsterName, hordeName, artifactName, currentBlockerName()) +
                         " [Level " + std::to_string(depth + 1) + "]";
    questTemplateKinds(templateIndex, &quest->firstKind, &quest->secondKind);
    quest->monsterName = monsterName;
    quest->hordeName = hordeName;
    quest->artifactName = artifactName;
    quest->level = depth;
    quest->blocker = g_currentLevel ? g_currentLevel->questBlocker : nullptr;
    g_quests.push_back(quest);
    // Comes last because it reads the kind and names set above.
    makeFirstTarget(quest);
}

// The pointer may belong to a statue already deleted, so it is first compared by address with the
// level's objects. Only a listed object reaches the dynamic_cast, which has to read it; a listed
// object of another class gives null.
Statue* liveStatue(GameObj* object) {
    Level* level = g_currentLevel;
    if (!level || !object) return nullptr;
    if (std::find(level->allObjects.begin(), level->allObjects.end(), object) == level->allObjects.end()) return nullptr;
    return dynamic_cast<Statue*>(object);
}
