#include "creatures/world_tick.h"

#include "engine/animation_queue.h"
#include "engine/message_log.h"
#include "engine/sprite.h"
#include "levels/level.h"
#include "shell/game_flow.h"
#include "levels/game_obj.h"
#include "platform/platform_client.h"
#include "platform/random.h"
#include "world/tweak_db.h"
#include "support/level_fixture.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::LevelFixture;

namespace {

// Global so that destructors can write to it too. It is cleared when a test starts, because
// objects deleted after the previous test may still have added lines.
std::vector<std::string> g_events;

// Writes what happens to it into g_events.
struct Recorder : GameObj {
    explicit Recorder(std::string n) : name(std::move(n)) {}
    ~Recorder() override { g_events.push_back("delete " + name); }
    void onTurn() override {
        g_events.push_back("turn " + name);
        // Runs after the turn is logged, so whatever it causes comes later in the log.
        if (onTurnDo) onTurnDo(this);
    }
    void endAttackAnimation() override { g_events.push_back("rest " + name); }
    // Logs the call and then really moves the object. Tests set up their objects with the
    // qualified GameObj::placeAt, which bypasses this override and keeps the log free of setup
    // moves.
    void placeAt(int px, int py, Level* l, int flag) override {
        g_events.push_back("move " + name + " " + std::to_string(px) + "," + std::to_string(py) + " flag " +
                           std::to_string(flag));
        GameObj::placeAt(px, py, l, flag);
    }
    std::string name;
    std::function<void(Recorder*)> onTurnDo;
};

// Only runCallbacks leaves a trace, which marks its place in the tick; the other overrides are
// there to make the class complete.
struct CallbackCounter : PlatformClient {
    bool init() override { return false; }
    bool hasUserStats() override { return false; }
    void runCallbacks() override { g_events.push_back("callbacks"); }
    void setAchievement(const char*) override {}
    void storeStats() override {}
    void findLeaderboard(const char*, LeaderboardFound) override {}
    void uploadLeaderboardScore(uint64_t, int) override {}
};

class WorldTick : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        setPlatformClient(&client);
    }
    // The client is a member of the fixture, so it is unregistered before it is destroyed.
    void TearDown() override { setPlatformClient(nullptr); }
    CallbackCounter client;
    LevelFixture world;
};

}  // namespace

TEST_F(WorldTick, QueueingTheSameObjectTwiceDeletesItOnceAndDropsItsMoves) {
    Level* level = world.add({"...."});
    Recorder* doomed = new Recorder("doomed");
    Recorder* mover = new Recorder("mover");
    doomed->GameObj::placeAt(0, 0, level, 0);
    mover->GameObj::placeAt(1, 0, level, 0);
    queueMove(doomed, 2, 0, level);
    queueDestroy(doomed);
    queueDestroy(doomed);
    queueMove(mover, 3, 0, level);
    queueMove(mover, 2, 0, level);
    flushMoves();
    // flushMoves applies the deletions before the moves, so the move queued earlier for doomed is
    // never made. The two moves of mover are not merged: both run in queue order and the last
    // decides where it stands.
    EXPECT_EQ(g_events, (std::vector<std::string>{"delete doomed", "move mover 3,0 flag 1", "move mover 2,0 flag 1"}));
    EXPECT_TRUE(g_pendingDestroy.empty());
    EXPECT_TRUE(g_pendingMoves.empty());
    EXPECT_TRUE(level->squareAt(0, 0)->objects.empty());
    EXPECT_EQ(level->allObjects, (std::vector<GameObj*>{mover}));
    EXPECT_EQ(mover->square, level->squareAt(2, 0));
}

TEST_F(WorldTick, AnObjectQueuedByADestructorIsDeletedInTheSameFlush) {
    Level* level = world.add({".."});
    Recorder* second = new Recorder("second");
    second->GameObj::placeAt(1, 0, level, 0);
    struct Chain : Recorder {
        using Recorder::Recorder;
        // This body runs before the Recorder destructor logs "delete first", so second is queued
        // while first is still being destroyed. The flush must therefore go on until the queue is
        // empty, not just through what it held at the start.
        ~Chain() override { queueDestroy(next); }
        GameObj* next = nullptr;
    };
    Chain* first = new Chain("first");
    first->next = second;
    first->GameObj::placeAt(0, 0, level, 0);
    queueDestroy(first);
    flushDestroyed();
    EXPECT_EQ(g_events, (std::vector<std::string>{"delete first", "delete second"}));
    EXPECT_TRUE(level->allObjects.empty());
    EXPECT_TRUE(g_pendingDestroy.empty());
}

TEST_F(WorldTick, WithoutACurrentLevelOnlyTheQueuesAreApplied) {
    Level* level = world.add({".."});
    g_currentLevel = nullptr;
    Recorder* o = new Recorder("o");
    o->GameObj::placeAt(0, 0, level, 0);
    queueMove(o, 1, 0, level);
    endTurn();
    // The queued move names its own level and needs no current one. No turn, rest or callback is
    // logged, so the tick stops after the queues.
    EXPECT_EQ(g_events, (std::vector<std::string>{"move o 1,0 flag 1"}));
}

TEST_F(WorldTick, RunsItsStepsInOrder) {
    Level* level = world.add({".....", "....."});
    Recorder* a = new Recorder("a");
    Recorder* b = new Recorder("b");
    a->GameObj::placeAt(0, 0, level, 0);
    b->GameObj::placeAt(1, 0, level, 0);
    Recorder* queuedBefore = new Recorder("queued");
    queuedBefore->GameObj::placeAt(2, 0, level, 0);
    queueDestroy(queuedBefore);
    queueMove(a, 0, 1, level);
    // a summons c during the pass (c acts in the same pass), queues b for deletion and b's move.
    a->onTurnDo = [&](Recorder* self) {
        Recorder* c = new Recorder("c");
        c->GameObj::placeAt(4, 1, level, 0);
        queueDestroy(b);
        queueMove(b, 3, 1, level);
        // Has to stay the last statement: clearing the function destroys the lambda that is
        // running.
        self->onTurnDo = nullptr;
    };
    endTurn();
    // b still acts although a has already queued its deletion, because deletions wait for the end
    // of the pass. c joins the level's list during the pass and is still reached. The move queued
    // for b disappears with it.
    EXPECT_EQ(g_events, (std::vector<std::string>{
                            "delete queued", "move a 0,1 flag 1",                   // queued work first
                            "turn a", "turn b", "turn c",                          // every object acts
                            "delete b",                                            // then the deletions
                            "rest a", "rest c",                                    // back to rest
                            "callbacks",
                        }));
    EXPECT_EQ(level->allObjects.size(), 2u);
}

TEST_F(WorldTick, AnimationsAskedForDuringTheTurnStartBeforeObjectsRest) {
    Level* level = world.add({"....."});
    Sprite hit;
    hit.fromSurface(SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 32, 0, 0, 0, 0));
    Recorder* struck = new Recorder("struck");
    struck->GameObj::placeAt(1, 0, level, 0);
    struck->onTurnDo = [&](Recorder* self) {
        queueAnimation(&self->bob, &hit);
        // queueAnimation only notes the request; the sprite changes after the objects have acted.
        EXPECT_EQ(self->bob.sprite, nullptr) << "not before the turn's work is done";
    };
    endTurn();
    // Recorder's endAttackAnimation only logs, so the rest step leaves the sprite in place for
    // this check.
    EXPECT_EQ(struck->bob.sprite, &hit);
    EXPECT_TRUE(g_pendingAnimations.empty());
}

TEST_F(WorldTick, MovesQueuedDuringTheTickAreAppliedAtItsEndWithoutAFlush) {
    Level* level = world.add({"....."});
    Recorder* a = new Recorder("a");
    Recorder* b = new Recorder("b");
    a->GameObj::placeAt(0, 0, level, 0);
    b->GameObj::placeAt(1, 0, level, 0);
    // Queued after the deletion flush of the tick: the move still happens, the deletion waits.
    struct LateQueuer : Recorder {
        using Recorder::Recorder;
        void endAttackAnimation() override {
            Recorder::endAttackAnimation();
            if (target) {
                queueMove(target, 4, 0, level);
                queueDestroy(target);
                // Queues b once only. The next tick deletes b and then brings late to rest again,
                // when a kept pointer would queue a deleted object.
                target = nullptr;
            }
        }
        GameObj* target = nullptr;
    };
    LateQueuer* late = new LateQueuer("late");
    late->GameObj::placeAt(2, 0, level, 0);
    late->target = b;
    endTurn();
    EXPECT_EQ(g_events.back(), "callbacks");
    // Moves queued this late are applied without deleting first, unlike in flushMoves. So b still
    // moves to 4,0 while its deletion stays queued until the next tick begins.
    EXPECT_EQ(g_events[g_events.size() - 2], "move b 4,0 flag 1");
    EXPECT_EQ(g_pendingDestroy, (std::vector<GameObj*>{b}));
    g_events.clear();
    endTurn();
    EXPECT_EQ(g_events.front(), "delete b");
}

TEST_F(WorldTick, SquareSpellsRunOutButNotThoseThatNeverDo) {
    Level* level = world.add({"...", "..."});
    struct Laid {
        int x, y, turns;
    };
    const Laid laid[] = {{0, 0, 1}, {0, 0, -1}, {2, 1, 3}, {2, 1, 1}};
    std::vector<SquareSpell*> spells;
    for (const Laid& l : laid) {
        SquareSpell* s = new SquareSpell;
        s->square = level->squareAt(l.x, l.y);
        s->turnsLeft = l.turns;
        // A spell is listed both on its square and on its level, and one that runs out has to
        // leave both lists.
        s->square->spells.push_back(s);
        level->spells.push_back(s);
        spells.push_back(s);
    }
    endTurn();
    // After one turn the two spells with 1 turn left are gone, the -1 is untouched and the 3 has
    // become 2. From here on the test reads only the spells that remain.
    EXPECT_EQ(level->squareAt(0, 0)->spells, (std::list<SquareSpell*>{spells[1]}));
    EXPECT_EQ(level->squareAt(2, 1)->spells, (std::list<SquareSpell*>{spells[2]}));
    EXPECT_EQ(level->spells, (std::list<SquareSpell*>{spells[1], spells[2]}));
    EXPECT_EQ(spells[1]->turnsLeft, -1);
    EXPECT_EQ(spells[2]->turnsLeft, 2);
    // Two more turns take the remaining count from 2 to 0, which removes that spell and leaves
    // only the endless one.
    endTurn();
    endTurn();
    EXPECT_EQ(level->spells, (std::list<SquareSpell*>{spells[1]}));
    EXPECT_TRUE(level->squareAt(2, 1)->spells.empty());
}

TEST_F(WorldTick, SpellDowntimesRunDownOneATurn) {
    world.add({"..."});
    testing::internal::CaptureStdout();
    const std::string spells = "<spells><spell name=\"Resting\" downtime=\"5\"/><spell name=\"Ready\"/></spells>";
    ASSERT_TRUE(parseSpellDB("test", spells.data(), spells.size(), SpellPictures::Skip));
    // Set directly so that it differs from the full downtime of 5. Over three turns it goes 2, 1,
    // 0 and then stays at 0, as the ready spell does throughout.
    g_spellDefs[0]->downtimeLeft = 2;
    endTurn();
    EXPECT_EQ(g_spellDefs[0]->downtimeLeft, 1);
    EXPECT_EQ(g_spellDefs[1]->downtimeLeft, 0);
    endTurn();
    endTurn();
    EXPECT_EQ(g_spellDefs[0]->downtimeLeft, 0);
    freeSpellDB();
    testing::internal::GetCapturedStdout();
}

TEST_F(WorldTick, AmbientMessageComesOnceInAboutFiveHundredTurnsAndCandidatesLastOneTurn) {
    world.add({"."});
    seedRandomMT(12345);
    int shown = 0;
    // At one chance in 500, 5000 turns give about 10 messages, and the bounds below leave wide
    // room around that. A candidate is added every turn because the tick empties the list whether
    // or not it shows one.
    for (int turn = 0; turn < 5000; ++turn) {
        addAmbientMessage("The floor hums.");
        size_t before = g_messageLog.size();
        endTurn();
        EXPECT_TRUE(g_ambientMessages.empty());
        if (g_messageLog.size() > before) ++shown;
    }
    EXPECT_GT(shown, 2);
    EXPECT_LT(shown, 25);
    std::string all;
    for (const MessageLine& line : g_messageLog) all += line.text + " ";
    EXPECT_NE(all.find("hums"), std::string::npos);

    // Without candidates nothing is shown however the draw falls.
    g_messageLog.clear();
    for (int turn = 0; turn < 2000; ++turn) endTurn();
    EXPECT_TRUE(g_messageLog.empty());
}

TEST(RollMonsterLevel, OneDeeperWithTheBoostChanceAtMostNine) {
    LevelFixture world;
    Level* level = world.add({"."}, 3);
    // One chance in 1 always boosts, so depth 3 gives 4, while depth 9 stays at 9 because of the
    // cap.
    g_tweakInts[0]["monster boost chance"] = 1;
    EXPECT_EQ(level->rollMonsterLevel(), 4);
    level->depth = 9;
    EXPECT_EQ(level->rollMonsterLevel(), 9);
    g_tweakInts[0]["monster boost chance"] = 4;
    level->depth = 2;
    seedRandomMT(99);
    int boosted = 0;
    for (int i = 0; i < 4000; ++i) {
        int rolled = level->rollMonsterLevel();
        ASSERT_TRUE(rolled == 2 || rolled == 3);
        boosted += rolled == 3;
    }
    // One chance in 4 over 4000 rolls gives about 1000 boosts, so the bounds allow a fifth either
    // way.
    EXPECT_GT(boosted, 800);
    EXPECT_LT(boosted, 1200);
}

TEST_F(WorldTick, TheTutorialDrawsTheAmbientChanceButShowsNothing) {
    // What earlier tests of the run wrote is not this test's.
    clearMessageLog();
    world.add({"."});
    g_tutorialMode = 1;
    seedRandomMT(5);
    // Outside the tutorial, 3000 turns would show about 6 messages, so an empty log here is no
    // accident.
    for (int turn = 0; turn < 3000; ++turn) {
        addAmbientMessage("A draught.");
        endTurn();
    }
    EXPECT_TRUE(g_messageLog.empty());
    uint32_t afterTicks = randomU32();
    seedRandomMT(5);
    for (int turn = 0; turn < 3000; ++turn) oneChanceIn(500);
    // Replaying the seed with one draw of oneChanceIn(500) a turn ends at the same next number.
    // The tick must therefore make that draw even when it shows nothing, or the random sequence
    // would shift.
    EXPECT_EQ(randomU32(), afterTicks);
    // The mode is global and would otherwise carry over into later tests.
    g_tutorialMode = 0;
}
