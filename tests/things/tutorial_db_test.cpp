/*
 * Checks how lessons are read from XML into g_tutorials, first from small strings and then from
 * the game's own data. The inline tests go through two fixture helpers, one using the parser's
 * default scope and one asking for the stricter whole-database scope, so the same kind of gap can
 * be accepted in one and refused in the other. Because the parser fills a global list, the fixture
 * empties it on both sides of each test. The last test loads spells, rooms, items and skills
 * beside the lessons and cross-checks the names between them.
 */
#include "things/tutorial_db.h"

#include "creatures/skill_db.h"
#include "levels/room_db.h"
#include "things/item_db.h"
#include "world/spell_db.h"
#include "support/malformed_input.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct TutorialDbTest : ::testing::Test {
    void SetUp() override { freeTutorials(); }
    void TearDown() override { freeTutorials(); }
    static bool parse(const std::string& xml) { return parseTutorialDB("test", xml.data(), xml.size()); }
    // With DatabaseScope::Whole the root element and the names are compulsory. The plain parse()
    // above lets an <equip/> without a name through as an empty string.
    static bool parseWhole(const std::string& xml) {
        return parseTutorialDB("game//tutorial.xml", xml.data(), xml.size(), DatabaseScope::Whole);
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(TutorialDbTest, ALessonIsReadFromItsElementsWhateverTheirCaseAndTriggerWordsCompareExactly) {
    // The skill and script placed before the first lesson must leave no trace: id 3 is missing
    // from skillIds below and the first step is "first". Element and attribute names are written
    // in mixed case on purpose, while the trigger words differ in case to show that those must
    // match exactly.
    ASSERT_TRUE(parse(R"(<tutorials>
        <skill id="3"/><script text="outside any lesson"/>
        <TUTORIAL>
          <INFO NAME="Lesson" Description="One line." icon=""/>
          <Room name="Hall" playerStartX="2" PLAYERSTARTY="5"/>
          <skill id="4"/><skill ID="33"/>
          <equip name="Sword"/><equip/><item name="Apple"/><ability name="Spark"/>
          <script text="first"/>
          <script text="second" trigger="killmonster" action="removeblocker" value="Gate"/>
          <script trigger="KillMonster" action="RemoveBlocker" value="Gate"/>
          <script trigger="openequip"/><script trigger="opencharactersheet"/><script trigger="stackitem"/>
          <script trigger="dance"/>
        </TUTORIAL>
        <tutorial/>
      </tutorials>)"));
    // The empty <tutorial/> counts as a lesson too, hence two. This has to be an ASSERT because
    // both entries are indexed below.
    ASSERT_EQ(g_tutorials.size(), 2u);
    const Tutorial& t = *g_tutorials[0];
    EXPECT_EQ(t.name, "Lesson");
    EXPECT_EQ(t.description, "One line.");
    // An empty icon attribute gives no image at all, so the pointer stays null and the parse still
    // succeeds.
    EXPECT_EQ(t.icon, nullptr);
    EXPECT_EQ(t.roomName, "Hall");
    EXPECT_EQ(t.playerStartX, 2);
    EXPECT_EQ(t.playerStartY, 5);
    EXPECT_EQ(t.skillIds, (std::vector<int>{4, 33}));
    EXPECT_EQ(t.equipNames, (Names{"Sword", ""}));
    EXPECT_EQ(t.itemNames, Names{"Apple"});
    EXPECT_EQ(t.abilityNames, Names{"Spark"});
    // One pair per script element, in file order. "killmonster" with "removeblocker" gives {1, 1},
    // but "KillMonster" with "RemoveBlocker" falls back to {0, 0}, as does the unknown word
    // "dance". "openequip" and "opencharactersheet" are two words for the same event, 12.
    const std::vector<std::pair<int, int>> triggerAndAction = {{0, 0}, {1, 1}, {0, 0}, {12, 0}, {12, 0}, {11, 0}, {0, 0}};
    ASSERT_EQ(t.steps.size(), triggerAndAction.size());
    for (size_t i = 0; i < t.steps.size(); ++i) {
        EXPECT_EQ(t.steps[i].trigger, triggerAndAction[i].first) << i;
        EXPECT_EQ(t.steps[i].action, triggerAndAction[i].second) << i;
    }
    EXPECT_EQ(t.steps[1].text, "second");
    EXPECT_EQ(t.steps[1].value, "Gate");
    EXPECT_TRUE(g_tutorials[1]->steps.empty());
}

// Mended: the ids index the hero's 34 skill levels and his seven chosen skills, so any other
// id, or an eighth, would write past them.
TEST_F(TutorialDbTest, SkillIdsOutsideTheSkillsAndPastTheSeventhAreIgnoredWithAWarning) {
    ::testing::internal::CaptureStderr();
    // The three unusable elements come first and take none of the seven places, so 0 to 6 are all
    // kept. Id 7 is a valid skill but the eighth valid one, and is dropped for that reason alone.
    // The parse still returns true, since these cases only warn.
    ASSERT_TRUE(parse(R"(<tutorials><tutorial>
        <skill id="-1"/><skill id="34"/><skill/>
        <skill id="0"/><skill id="1"/><skill id="2"/><skill id="3"/><skill id="4"/><skill id="5"/><skill id="6"/>
        <skill id="7"/>
      </tutorial></tutorials>)"));
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(g_tutorials.size(), 1u);
    EXPECT_EQ(g_tutorials[0]->skillIds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    for (const char* expected : {"id -1 is not a skill", "id 34 is not a skill", "id 7 is past the seventh"}) {
        EXPECT_NE(warnings.find(expected), std::string::npos) << expected << "\n" << warnings;
    }
}

TEST_F(TutorialDbTest, MalformedFilesAreRefusedWithAMessageNamingTheFileAndTheField) {
    // Each pair is an input and a piece of the message it must produce. An id that is no number
    // fails the whole parse, unlike a number out of range, which is only skipped with a warning.
    // Start coordinates have limits of their own: 100 and -1 are both refused.
    testsupport::expectEachRefused(
        {
            {"<tutorials><tutorial>", "malformed"},
            {"<tutorials><tutorial><skill id=\"two\"/></tutorial></tutorials>", "<skill> id is \"two\""},
            {"<tutorials><tutorial><room name=\"Hall\" playerStartX=\"100\"/></tutorial></tutorials>",
             "<room> playerStartX is \"100\""},
            {"<tutorials><tutorial><room name=\"Hall\" playerStartY=\"-1\"/></tutorial></tutorials>",
             "playerStartY is \"-1\""},
        },
        "test", parse, freeTutorials);
    testsupport::expectEachRefused(
        {
            {"<lessons/>", "the root element is <lessons>; it must be <tutorials>"},
            {"<tutorials><tutorial><room playerStartX=\"1\"/></tutorial></tutorials>", "<room> has no \"name\""},
            {"<tutorials><tutorial><item/></tutorial></tutorials>", "<item> has no \"name\""},
        },
        "game//tutorial.xml", parseWhole, freeTutorials);
    std::string errors;
    // The loader must fail when its file is absent and name the path it tried, the same path that
    // parseWhole passes in.
    EXPECT_FALSE(testsupport::loadFromEmptyFolder(loadTutorialDB, errors));
    EXPECT_NE(errors.find("game//tutorial.xml"), std::string::npos) << errors;
}

// The default lessons name only what exists, each in its room with what its steps wait for, and
// together they wait for every event but the stacking one, which nothing reports.
TEST_F(TutorialDbTest, TheDefaultLessonsNameWhatExistsAndEachAwaitedEventCanHappenInTheirRoom) {
    testsupport::GameWorkingFolder folder;
    // The && chain stops at the first loader that fails. All five are needed because the checks
    // below follow names from the lessons into the other databases.
    ASSERT_TRUE(loadSpellDB() && loadRooms() && loadItemDB() && loadSkillDB() && loadTutorialDB());
    EXPECT_EQ(g_tutorials.size(), 7u);
    std::set<int> awaited;
    for (const auto& lesson : g_tutorials) {
        SCOPED_TRACE(lesson->name);
        EXPECT_FALSE(lesson->name.empty());
        EXPECT_FALSE(lesson->description.empty());
        EXPECT_NE(lesson->icon, nullptr);
        EXPECT_LE(lesson->skillIds.size(), 7u);
        RoomDef* room = findRoomDef(lesson->roomName);
        // A fatal check, since the room is dereferenced straight away; the two bounds below are
        // fatal because they guard the index into the layout.
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->connectorCount(), 0) << "a lesson's room never grows a level";
        ASSERT_LT(lesson->playerStartX, room->width);
        ASSERT_LT(lesson->playerStartY, room->height);
        // The layout is stored row by row, so the index is y * width + x: a start at (2, 5) in a
        // room 10 wide would be cell 52. The hero has to begin on plain floor.
        EXPECT_EQ(room->layout[static_cast<size_t>(lesson->playerStartY * room->width + lesson->playerStartX)], kCellFloor);

        std::set<std::string> blockers;
        for (const RoomCustomRecord& blocker : room->customBlockers) blockers.insert(blocker.name);
        std::set<std::string> elements;
        for (const RoomContentRecord& element : room->elements) elements.insert(element.type);
        std::set<int> itemTypes;
        bool thrown = false;
        // The loop goes over pointers to the two lists so that the body can tell them apart by
        // address. Only itemNames feed itemTypes, whereas a thrown weapon counts from either list.
        for (const std::vector<std::string>* names : {&lesson->equipNames, &lesson->itemNames}) {
            for (const std::string& name : *names) {
                ItemDef* def = findItemDefByName(name);
                ASSERT_NE(def, nullptr) << name;
                if (names == &lesson->itemNames) itemTypes.insert(def->type);
                thrown |= def->type == kItemWeapon && def->weaponClass == kWeaponThrown;
            }
        }
        bool castsSpell = false;
        for (const std::string& name : lesson->abilityNames) {
            bool found = false;
            // An ability counts only if it has a spell behind it, so a matching name with an empty
            // spellName fails the check.
            for (const auto& ability : g_abilityDefs) {
                if (ability->name == name && !ability->spellName.empty()) found = true;
            }
            EXPECT_TRUE(found) << name;
            castsSpell |= found;
        }
        for (const TutorialStep& step : lesson->steps) {
            if (step.action == kTutorialActionRemoveBlocker) EXPECT_TRUE(blockers.count(step.value)) << step.value;
            awaited.insert(step.trigger);
            const bool packed = !lesson->itemNames.empty();
            // Each awaited event is matched with something in the lesson or its room that can
            // bring it about; otherwise the player would be stuck at that step. Events that reach
            // the default case have no such requirement checked here.
            switch (step.trigger) {
            case kTutorialKillMonster: EXPECT_FALSE(room->monsters.empty()); break;
            case kTutorialFlipLever: EXPECT_TRUE(elements.count("lever")); break;
            case kTutorialEatFood: EXPECT_TRUE(itemTypes.count(kItemFood)); break;
            case kTutorialDrinkPotion: EXPECT_TRUE(itemTypes.count(kItemPotion)); break;
            // Any one of three things will do: an ability with a spell, a thrown weapon or a wand.
            case kTutorialEquipAbility: EXPECT_TRUE(castsSpell || thrown || itemTypes.count(kItemWand)); break;
            case kTutorialUseAbility: EXPECT_TRUE(castsSpell); break;
            case kTutorialPutItemInInventory:
            case kTutorialPickUpItem: EXPECT_TRUE(packed); break;
            case kTutorialEquipItem:
            case kTutorialDeequipItem: EXPECT_TRUE(itemTypes.count(kItemArmour) || itemTypes.count(kItemWeapon)); break;
            case kTutorialOpenCrafting:
            case kTutorialMakeCraft:
            case kTutorialSetActiveRecipe: EXPECT_TRUE(itemTypes.count(kItemToolkit)); break;
            case kTutorialGetRecipe: EXPECT_TRUE(elements.count("bookshelf")); break;
            default: break;
            }
        }
    }
    // Steps that wait for nothing put this value into the set. It lies outside the range built
    // below, so it would spoil the comparison.
    awaited.erase(kTutorialNoEvent);
    std::set<int> everyEventButStacking;
    for (int event = kTutorialKillMonster; event <= kTutorialSetActiveRecipe; ++event) {
        if (event != kTutorialStackItem) everyEventButStacking.insert(event);
    }
    // Comparing whole sets fails both when an event is awaited by no lesson and when the stacking
    // event is awaited after all.
    EXPECT_EQ(awaited, everyEventButStacking);
    // Released in the reverse of the loading order. The lessons themselves are left to the
    // fixture's TearDown.
    freeSkillDB();
    freeItemDB();
    freeRooms();
    freeSpellDB();
}
