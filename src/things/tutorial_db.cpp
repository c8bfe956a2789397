/*
 * Reads the tutorial lessons from XML into g_tutorials. The parser calls the handler for each
 * element: an opening tutorial element starts a lesson, the elements inside fill it, and the
 * closing one hands it over to the list. Script elements become the lesson's steps, with their
 * trigger words turned into event numbers through a table. Both the file loader and the in-memory
 * parser use this handler, but they treat a fault differently.
 */
#include "things/tutorial_db.h"

#include "creatures/hero_skills.h"
#include "platform/platform.h"

#include <climits>

std::vector<std::unique_ptr<Tutorial>> g_tutorials;
int g_tutorialsLoaded = 0;

namespace {

// A lesson's hero has seven places for chosen skills.
constexpr size_t kMostTutorialSkills = 7;
// The start square lies inside the 100 x 100 level.
constexpr int kMostStartOffset = 99;

struct TriggerWord {
    const char* word;
    int event;
};
// Two words, opencharactersheet and openequip, stand for the same event. The words are compared
// exactly, so case matters.
const TriggerWord kTriggerWords[] = {
    {"killmonster", kTutorialKillMonster},
    {"fliplever", kTutorialFlipLever},
    {"eatfood", kTutorialEatFood},
    {"equipability", kTutorialEquipAbility},
    {"useability", kTutorialUseAbility},
    {"openinventory", kTutorialOpenInventory},
    {"putitemininventory", kTutorialPutItemInInventory},
    {"pickupitem", kTutorialPickUpItem},
    {"equipitem", kTutorialEquipItem},
    {"deequipitem", kTutorialDeequipItem},
    {"stackitem", kTutorialStackItem},
    {"opencharactersheet", kTutorialOpenCharacterSheet},
    {"openequip", kTutorialOpenCharacterSheet},
    {"drinkpotion", kTutorialDrinkPotion},
    {"opencrafting", kTutorialOpenCrafting},
    {"makecraft", kTutorialMakeCraft},
    {"getrecipe", kTutorialGetRecipe},
    {"setactiverecipe", kTutorialSetActiveRecipe},
};

// Holds at most one lesson at a time in current_, and it owns that lesson until the closing
// element.
class TutorialHandler : public XmlDatabaseHandler {
public:
    explicit TutorialHandler(DatabaseScope scope) { setScope(scope, "tutorials"); }

    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "tutorial")) {
            // A lesson still open is abandoned.
            current_ = std::make_unique<Tutorial>();
            return;
        }
        Tutorial* t = current_.get();
        // Elements outside a lesson are ignored.
        if (!t) return;
        if (namesEqual(name, "skill")) {
            readSkill(*t, a);
        } else if (namesEqual(name, "equip")) {
            if (requireAttribute(a, "name")) t->equipNames.push_back(a.getString("name"));
        } else if (namesEqual(name, "item")) {
            if (requireAttribute(a, "name")) t->itemNames.push_back(a.getString("name"));
        } else if (namesEqual(name, "ability")) {
            if (requireAttribute(a, "name")) t->abilityNames.push_back(a.getString("name"));
        } else if (namesEqual(name, "info")) {
            readInfo(*t, a);
        } else if (namesEqual(name, "script")) {
            TutorialStep step;
            step.text = a.getString("text");
            // A word not in the table gives kTutorialNoEvent without a warning, and the step is
            // still added.
            step.trigger = tutorialEventOfWord(a.getString("trigger"));
            step.value = a.getString("value");
            step.action = a.getString("action") == "removeblocker" ? kTutorialActionRemoveBlocker : kTutorialActionNone;
            t->steps.push_back(step);
        } else if (namesEqual(name, "room")) {
            // A room without a name changes nothing, not even the start square.
            if (!requireAttribute(a, "name")) return;
            t->roomName = a.getString("name");
            t->playerStartX = readInt(a, "playerStartX", 0, kMostStartOffset, 0);
            t->playerStartY = readInt(a, "playerStartY", 0, kMostStartOffset, 0);
        }
    }

    void endElement(const char* name) override {
        // Moving the lesson out leaves current_ null, so whatever follows is ignored until the
        // next lesson opens. A lesson that is never closed does not reach the list.
        if (namesEqual(name, "tutorial") && current_) g_tutorials.push_back(std::move(current_));
    }

private:
    // The hero's skill levels exist for 0..33 and he remembers seven chosen skills: any other id,
    // and any past the seventh, would write outside them.
    void readSkill(Tutorial& t, const XmlAttributes& a) {
        // The full int range is allowed so that a wrong id reaches the checks below, which warn
        // and skip it instead of rejecting it as out of range here.
        const int id = readInt(a, "id", INT_MIN, INT_MAX, -1);
        if (faulted()) return;
        // Id 33 is the last one accepted; -1 and 34 are both ignored with a warning.
        if (id < 0 || id >= kSkillCount) {
            warn("<skill> id " + std::to_string(id) + " is not a skill from 0 to 33; it is ignored");
        } else if (t.skillIds.size() >= kMostTutorialSkills) {
            warn("<skill> id " + std::to_string(id) + " is past the seventh skill of its lesson; it is ignored");
        } else {
            t.skillIds.push_back(id);
        }
    }

    void readInfo(Tutorial& t, const XmlAttributes& a) {
        t.name = a.getString("name");
        t.description = a.getString("description");
        t.iconFile = a.getString("icon");
        // A second info element in one lesson replaces the first, so the earlier picture is freed.
        // The pointer is cleared before the early return below; otherwise the destructor would
        // free the same surface again.
        if (t.icon) SDL_FreeSurface(t.icon);
        t.icon = nullptr;
        if (t.iconFile.empty()) return;
        if (isSafeDataPath(t.iconFile)) {
            t.icon = loadImage(dataPath(t.iconFile).c_str());
        } else {
            warn("<info> icon \"" + t.iconFile + "\" is not a path inside the data folder; it is not shown");
        }
    }

    std::unique_ptr<Tutorial> current_;
};

}  // namespace

// Each lesson owns its icon surface, so removing a lesson from g_tutorials frees the picture too.
Tutorial::~Tutorial() {
    if (icon) SDL_FreeSurface(icon);
}

int tutorialEventOfWord(const std::string& word) {
    for (const TriggerWord& t : kTriggerWords) {
        if (word == t.word) return t.event;
    }
    return kTutorialNoEvent;
}

bool parseTutorialDB(const char* name, const char* data, size_t size, DatabaseScope scope) {
    // Lessons are added to those already in g_tutorials, and ones completed before a fault stay
    // there, unlike in loadTutorialDB().
    TutorialHandler handler(scope);
    return parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
}

bool loadTutorialDB() {
    TutorialHandler handler(DatabaseScope::Whole);
    const bool ok = loadXmlDatabase(kTutorialDbPath, handler);
    // Half a file would give half a menu: a fault leaves none.
    if (!ok) g_tutorials.clear();
    return ok;
}

void freeTutorials() {
    g_tutorials.clear();
    g_tutorialsLoaded = 0;
}
