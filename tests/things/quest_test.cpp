// Side quests on drawn levels: the template draw, the step machine through monster deaths, horde
// deaths, artifacts found and handed in at the blocker, abandoning, the statue's prayer and offer,
// the save records, and the quest database's malformed input. Records have no pictures here.

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/monster_fight_fixture.h"
#include "creatures/population.h"
#include "engine/message_log.h"
#include "engine/screen_layout.h"
#include "levels/object_queues.h"
#include "platform/random.h"
#include "support/malformed_input.h"
#include "things/inventory.h"
#include "things/item_db.h"
#include "things/misc_item.h"
#include "things/quest.h"
#include "things/statue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>
#include <memory>

namespace {

// There is one blocker and one item, so 0 is the only valid index into either list.
const char* const kRecords = R"(<quests><blocker name="Toll Idol" sprite="" text="It waits."/>
    <item name="Salt Crown" sprite=""/></quests>)";

// Gives each test an 8 by 4 floor with the hero at (0, 0) and the blocker in the opposite corner.
// Tests hang quests, monsters and artifacts on it through the helpers, then drive them by kills,
// clicks and hand-ins.
struct QuestTest : MonsterFight {
    void SetUp() override {
        MonsterFight::SetUp();
        computeScreenLayout();
        ASSERT_TRUE(parseQuests("quests", kRecords, std::string(kRecords).size()));
        const std::string items = R"(<items><item name="Sword"><weapon level="1"/></item>
            <item name="Cap"><armour type="head" level="1"/></item></items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        // This works on the definitions just parsed, so it has to follow parseItemDB.
        buildItemDefsByLevel();
        ghoul = define("Ghoul");
        map = levelOf({"........", "........", "........", "........"});
        hero = heroAt(0, 0);
        blocker = new QuestBlocker(0);
        blocker->placeAt(7, 3, map, 0);
        // The new hero's own notice is not the quests' business.
        clearGameEvents();
    }
    void TearDown() override {
        clearGameEvents();
        // A reward or artifact may still be in the hand, where no level would free it. The global
        // is cleared before the delete so that it never points at a dead item.
        if (g_heldItem) {
            Item* held = g_heldItem;
            g_heldItem = nullptr;
            delete held;
        }
        clearQuests();
        // Restored only if a test saved them; otherwise the empty savedLists would wipe the real
        // ones.
        if (listsSaved) g_monsterDefsByLevel = savedLists;
        scriptGameRand({});
        clearMessageLog();
        MonsterFight::TearDown();
        freeItemDB();
        freeQuests();
    }
    // Puts a quest into g_quests as if it had been accepted, without a statue or an offer. It
    // starts at stage 0, and clearQuests in TearDown disposes of it.
    Quest* accept(int firstKind, int secondKind) {
        Quest* quest = new Quest();
        quest->firstKind = firstKind;
        quest->secondKind = secondKind;
        quest->artifactName = "Salt Crown of Doubt";
        quest->hordeName = "the Damp Ones";
        quest->monsterName = "Grizzik";
        quest->blocker = blocker;
        g_quests.push_back(quest);
        return quest;
    }
    // Ties a monster to the quest so that its death counts there. Exactly one of the two marks is
    // set: named target or horde member.
    Monster* questMonster(Quest* quest, int x, int y, bool named) {
        Monster* monster = monsterAt(ghoul, x, y);
        monster->quest = quest;
        monster->hasCustomName = named ? 1 : 0;
        monster->hordeMember = named ? 0 : 1;
        return monster;
    }
    void kill(Monster* monster) {
        monster->takeDamage2(hero, 1000, "by a test", 0, 0);
        // Runs whatever the death put in the move queue, so that a dropped artifact is on its
        // square before a test looks for it.
        flushMoves();
    }
    // The completion event counts only if it carries an item.
    static bool rewardShown() {
        const auto& events = pendingGameEvents();
        return std::any_of(events.begin(), events.end(),
                           [](const GameEvent& e) { return e.kind == GameEventKind::kQuestComplete && e.item; });
    }
    // Returns the first Misc on the square, passing over other objects, or null if there is none.
    static Misc* artifactOn(Level* level, int x, int y) {
        for (GameObj* object : level->squareAt(x, y)->objects) {
            if (Misc* misc = dynamic_cast<Misc*>(object)) return misc;
        }
        return nullptr;
    }

    MonsterDef* ghoul = nullptr;
    std::array<std::vector<MonsterDef*>, kMonsterLevelCount> savedLists;
    bool listsSaved = false;
    Level* map = nullptr;
    Player* hero = nullptr;
    QuestBlocker* blocker = nullptr;
};

TEST_F(QuestTest, TheTemplateIsTheDrawDividedBy2048) {
    struct Case {
        int draw, index, first, second;
    };
    // The draws sit at the ends of the first and last template: 2047 / 2048 is 0, 30720 / 2048 is
    // exactly 15, and 32767 / 2048 still rounds down to 15.
    const Case cases[] = {{0, 0, 2, 0}, {2047, 0, 2, 0}, {30720, 15, 5, 2}, {32767, 15, 5, 2}};
    for (const Case& c : cases) {
        scriptGameRand({c.draw});
        int first = -1, second = -1, index = -1;
        pickRandomQuestTemplate(&first, &second, &index);
        EXPECT_EQ(index, c.index) << c.draw;
        EXPECT_EQ(first, c.first) << c.draw;
        EXPECT_EQ(second, c.second) << c.draw;
    }
}

TEST_F(QuestTest, KillingTheNamedMonsterOfAOneStepQuestEndsItWithTheReward) {
    Quest* quest = accept(kQuestNamedMonster, kQuestNone);
    kill(questMonster(quest, 3, 2, true));
    // With no second step, the kill takes the quest straight to done, and the reward lands in the
    // empty hand.
    EXPECT_EQ(quest->stage, kQuestDone);
    ASSERT_NE(g_heldItem, nullptr);
    EXPECT_EQ(g_heldItem->isArtifact(), 1);
    EXPECT_TRUE(rewardShown());
}

TEST_F(QuestTest, TheLastHordeDeathDropsTheArtifactWhichTheBlockerTakes) {
    Quest* quest = accept(kQuestHorde, kQuestUseArtifact);
    // For a horde step this field holds the members still alive: 2, then 1 after the first kill.
    // The death of the last one moves the stage on.
    quest->reserved = 2;
    Monster* first = questMonster(quest, 2, 1, false);
    Monster* last = questMonster(quest, 4, 2, false);
    kill(first);
    EXPECT_EQ(quest->stage, 0);
    EXPECT_EQ(quest->reserved, 1);
    kill(last);
    EXPECT_EQ(quest->stage, 1);
    // The artifact falls where the last member died, at (4, 2).
    Misc* artifact = artifactOn(map, 4, 2);
    ASSERT_NE(artifact, nullptr);
    EXPECT_EQ(artifact->getDisplayName(), "Salt Crown of Doubt");
    EXPECT_EQ(artifact->questBlocker, blocker);

    // Another item, or the artifact at another blocker, changes nothing.
    Item other;
    // useItemOn returns true even when the item achieves nothing, so the unchanged stage below is
    // the real check.
    EXPECT_TRUE(blocker->useItemOn(&other));
    QuestBlocker elsewhere(0);
    EXPECT_TRUE(elsewhere.useItemOn(artifact));
    EXPECT_EQ(quest->stage, 1);

    EXPECT_EQ(artifact->activate(), 1);
    EXPECT_EQ(g_heldItem, artifact);
    EXPECT_TRUE(blocker->useItemOn(artifact));
    EXPECT_EQ(quest->stage, kQuestDone);
    EXPECT_TRUE(rewardShown());
    EXPECT_NE(g_heldItem, nullptr);
    // The hand now holds the reward in place of the artifact. The destroy queue is flushed after
    // this because the check still compares against the artifact's pointer.
    EXPECT_NE(g_heldItem, artifact);
    flushDestroyed();
}

TEST_F(QuestTest, ASecondStepMonsterWithNoRoomNearTheStepGoesAnywhereFree) {
    savedLists = g_monsterDefsByLevel;
    listsSaved = true;
    // With the ghoul alone in every level's list, any level the quest picks gives a monster this
    // fixture has defined.
    for (auto& list : g_monsterDefsByLevel) list.assign(1, ghoul);
    // Walls over the whole 7 x 7 block around (1, 1); free floor remains east of it.
    for (int y = 0; y < map->height; ++y)
        for (int x = 0; x <= 4; ++x) map->squareAt(x, y)->terrain = kTerrainWall;
    // The hero's old square has just become wall, so he moves to the free part.
    hero->placeAt(7, 0, map, 0);
    Quest* quest = accept(kQuestHorde, kQuestNamedMonster);
    // Ends the horde step as if it had finished at (1, 1), which starts the search for a place for
    // the named monster there. Nothing within three squares is free.
    Quest::advance(quest, 1, 1);
    flushMoves();
    Monster* named = nullptr;
    for (Monster* monster : map->monsters) {
        if (monster->quest == quest) named = monster;
    }
    ASSERT_NE(named, nullptr);
    // Columns 5 to 7 are the only floor left.
    EXPECT_GE(named->x, 5);
    EXPECT_EQ(named->getName(), "Grizzik");
}

TEST_F(QuestTest, AnAbandonedQuestIsNeverAdvancedThroughItsTargets) {
    Quest* quest = accept(kQuestNamedMonster, kQuestFindArtifact);
    Monster* target = questMonster(quest, 3, 1, true);
    Misc* keepsake = makeQuestArtifact(quest, "Salt Crown of Doubt");
    keepsake->questBlocker = blocker;
    keepsake->placeAt(5, 1, map, 0);
    Quest::abandon(quest);
    EXPECT_TRUE(g_quests.empty());
    // Abandoning has to cut the links held by the monster and the artifact; otherwise the kill
    // below would reach the dropped quest through target->quest.
    EXPECT_EQ(target->quest, nullptr);
    EXPECT_EQ(keepsake->quest, nullptr);
    EXPECT_EQ(keepsake->questBlocker, nullptr);
    kill(target);
    // Picked up like any item, the keepsake stays.
    EXPECT_EQ(keepsake->activate(), 1);
    EXPECT_EQ(g_heldItem, keepsake);
    EXPECT_FALSE(rewardShown());
}

TEST_F(QuestTest, ThePrayerAndTheOfferSpendTheStatueAsAnswered) {
    Statue* statue = new Statue();
    statue->placeAt(5, 0, map, 0);
    // "Nay": usable still, nothing offered.
    testsupport::clickMessageDialogButton("ui/dialog_but_Yea", false);
    EXPECT_EQ(statue->activate(), 1);
    EXPECT_EQ(statue->prayersLeft, 1);
    EXPECT_TRUE(pendingGameEvents().empty());
    // "Yea": the offer is posted; declining spends the statue without a quest.
    testsupport::clickMessageDialogButton("ui/dialog_but_Yea", true);
    EXPECT_EQ(statue->activate(), 1);
    ASSERT_EQ(pendingGameEvents().size(), 1u);
    EXPECT_EQ(pendingGameEvents()[0].kind, GameEventKind::kQuestOffer);
    // 1 declines the offer; the next test accepts with 0.
    statue->answerOffer(1);
    EXPECT_EQ(statue->prayersLeft, 0);
    EXPECT_EQ(statue->bob.frame, 1);
    // A spent statue has no action name, and activating it returns 0.
    EXPECT_EQ(statue->getActionName(), nullptr);
    EXPECT_EQ(statue->activate(), 0);
    EXPECT_TRUE(g_quests.empty());
}

TEST_F(QuestTest, AnAcceptedUseQuestGivesTheArtifactToTheHandOrThePack) {
    for (bool handFull : {false, true}) {
        Statue* statue = new Statue();
        statue->placeAt(5, 0, map, 0);
        Item* held = handFull ? new Item() : nullptr;
        g_heldItem = held;
        // The template and the name are set by hand, skipping the prayer and its random draw.
        // Template 4 begins with using an artifact.
        statue->templateIndex = 4;
        statue->artifactName = "Salt Crown of Doubt";
        statue->answerOffer(0);
        ASSERT_FALSE(g_quests.empty());
        // The quest from the first pass is still in the list, so the newest is taken from the
        // back.
        Quest* quest = g_quests.back();
        EXPECT_EQ(quest->firstKind, kQuestUseArtifact);
        EXPECT_EQ(quest->description, "Use Salt Crown of Doubt on the Toll Idol! [Level 1]");
        Item* artifact = quest->questItem;
        ASSERT_NE(artifact, nullptr);
        EXPECT_EQ(artifact->questBlocker, blocker);
        if (handFull) {
            EXPECT_EQ(g_heldItem, held);
            EXPECT_TRUE(isInInventoryGrid(artifact));
            // The test deletes the item itself, so the hand is emptied first; TearDown would
            // otherwise delete it again.
            g_heldItem = nullptr;
            delete held;
        } else {
            EXPECT_EQ(g_heldItem, artifact);
            g_heldItem = nullptr;
            delete artifact;
        }
    }
}

TEST_F(QuestTest, SavedQuestsAndBlockersAreCheckedAndRelinked) {
    Quest* quest = accept(kQuestUseArtifact, kQuestHorde);
    quest->stage = 0;
    quest->level = 0;
    Misc* artifact = makeQuestArtifact(quest, "Salt Crown of Doubt");
    artifact->questBlocker = blocker;
    artifact->placeAt(2, 2, map, 0);

    // The artifact comes back linked to its quest, the blocker to the quests of its depth.
    std::unique_ptr<GameObj> copy = testsupport::reloadObject(artifact);
    Misc* loaded = dynamic_cast<Misc*>(copy.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->quest, quest);
    // Cleared so that the link seen below can only come from loading the blocker.
    quest->blocker = nullptr;
    std::unique_ptr<GameObj> blockerCopy = testsupport::reloadObject(blocker);
    ASSERT_NE(blockerCopy, nullptr);
    EXPECT_EQ(quest->blocker, blockerCopy.get());
    quest->relinkItem();
    // The reloaded artifact, not the original, receives the blocker, so loading it also made it
    // the quest's item.
    EXPECT_EQ(loaded->questBlocker, blockerCopy.get());
    blockerCopy.reset();
    copy.reset();

    struct Case {
        int first, second, stage;
        bool loads;
    };
    // The first row is valid. Each other row breaks one thing: first kind 6, second kind -1, stage
    // 3, stage -1.
    const Case cases[] = {{5, 2, 1, true}, {6, 0, 0, false}, {1, -1, 0, false}, {1, 0, 3, false}, {1, 0, -1, false}};
    for (const Case& c : cases) {
        Quest saved;
        saved.firstKind = c.first;
        saved.secondKind = c.second;
        saved.stage = c.stage;
        SaveWriter out;
        saved.save(out);
        const std::string bytes = out.bytes();
        SaveReader in(bytes.data(), bytes.size());
        Quest read;
        read.load(in);
        EXPECT_EQ(!in.failed(), c.loads) << c.first << "," << c.second << " stage " << c.stage;
    }
    // Only blocker 0 exists, so index 5 must refuse the load. The index is put back afterwards
    // because this blocker stays on the map.
    blocker->defIndex = 5;
    std::string error;
    EXPECT_EQ(testsupport::reloadObject(blocker, &error), nullptr);
    blocker->defIndex = 0;
}

TEST(QuestDatabase, MalformedInputIsRefusedWithAMessage) {
    // Each case pairs an input with text its message must contain. Empty and cut-off input need
    // only name the database, while a well-formed one lacking a part must name the missing
    // element.
    const std::vector<testsupport::MalformedCase> cases = {
        {"", "quests"},
        {"<quests><blocker name=\"a\"", "quests"},
        {"<quests><item name=\"Crown\" sprite=\"\"/></quests>", "no <blocker>"},
        {"<quests><blocker name=\"Idol\" sprite=\"\" text=\"t\"/></quests>", "no <item>"},
    };
    testsupport::expectEachRefused(
        cases, "quests",
        [](const std::string& xml) { return parseQuests("quests", xml.data(), xml.size(), DatabaseScope::Whole); },
        freeQuests);
}

}  // namespace
