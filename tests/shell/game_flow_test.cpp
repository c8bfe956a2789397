#include "shell/game_flow.h"
#include "things/item.h"

#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/dungeon_music.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/room_db.h"
#include "platform/input.h"
#include "platform/random.h"
#include "levels/game_obj.h"
#include "world/tweak_db.h"
#include "creatures/world_tick.h"
#include "support/level_fixture.h"
#include "support/screen_support.h"
#include "support/silent_sounds.h"
#include "support/test_support.h"

#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// A seed of the game generator whose next randomBelow(16) is `index`.
uint32_t seedDrawing(int index) {
    for (uint32_t seed = 1;; ++seed) {
        gameSrand(seed);
        if (randomBelow(kDungeonTuneCount) == index) return seed;
    }
}

void drawNext(int index) { gameSrand(seedDrawing(index)); }

// One branch over every depth and the given rooms, a headless screen, and a hero; the game is
// ended and everything released afterwards.
struct GameStart : ::testing::Test {
    void useRooms(const std::string& rooms) {
        const std::string branches = R"(<b><branch id="0" name="All"><leveldata min="0" max="9"/></branch></b>)";
        const std::string all = "<rooms>" + rooms + "</rooms>";
        ASSERT_TRUE(parseBranchDB("b", branches.data(), branches.size()) && parseRooms("r", all.data(), all.size()));
    }
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        testing::internal::CaptureStdout();  // a line per sprite file
        script::begin();
        g_player = new Player();
    }
    void TearDown() override {
        endGameSession();
        script::end();
        freeEverySprite();
        freeRooms();
        freeBranchDB();
        testing::internal::GetCapturedStdout();
    }
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
};

const char* const kLessonRoom =
    R"(<room name="Lesson" width="5" height="4"><row text="#####"/><row text="#...D"/><row text="#...#"/><row text="#####"/></room>)";

struct Rotation : ::testing::Test {
    void SetUp() override {
        script::begin(1000);
        g_musicOverride = false;
        g_currentTune = 0;
        g_lastMusicChange = 1000;
    }
    void TearDown() override { script::end(); }

    testsupport::SilentSoundEffects soundOff;
};

}  // namespace

TEST(SaveFileName, IsAPlainFileNameMadeFromTheNameUpToItsFirstSpace) {
    const char* cases[][2] = {
        {"Bob the Brave", "Bob.sav"},
        {"Gwendolyn", "Gwendo.sav"},
        {"A B", "A.sav"},
        {"Zarkon", "Zarkon.sav"},
        {"Ed", "Ed.sav"},
        // Not a file name a player could steer: separators, dots and control bytes are dropped.
        {"../../etc", "etc.sav"},
        {"..\\..\\x", "x.sav"},
        {"a/b.c:d*e", "abcde.sav"},
        {"Mo\xe9-_x9Q", "Mo-_x9.sav"},
        {"\t\n\r", "hero.sav"},
        // A name that begins with a space, or keeps nothing usable, saves as "hero".
        {" Bob", "hero.sav"},
        {"", "hero.sav"},
        {"....", "hero.sav"},
    };
    for (const auto& c : cases) EXPECT_EQ(saveFileNameForHero(c[0]), c[1]) << c[0];
}

TEST_F(Rotation, ChoosesANewTuneOnlyAfterSixMinutesAndNeverDuringAnEventTune) {
    drawNext(7);
    script::advanceClock(kMusicRotationMs);
    updateBackgroundMusic(false);
    EXPECT_EQ(g_currentTune, 0);
    EXPECT_EQ(g_lastMusicChange, 1000u);

    script::advanceClock(1);
    updateBackgroundMusic(false);
    EXPECT_EQ(g_currentTune, 7);
    EXPECT_EQ(g_lastMusicChange, 1000u + kMusicRotationMs + 1);

    g_musicOverride = true;
    script::advanceClock(10 * kMusicRotationMs);
    drawNext(3);
    updateBackgroundMusic(false);
    EXPECT_EQ(g_currentTune, 7);
    // Forced calls ignore the event tune and the clock.
    updateBackgroundMusic(true);
    EXPECT_EQ(g_currentTune, 3);
    EXPECT_EQ(g_lastMusicChange, getTicksLogged());
}

TEST_F(Rotation, TheSameTuneIsReplayedOnlyWhenForced) {
    // A real mixer and a real tune with an opening show whether the tune was started again:
    // while it plays its opening, its loop waits in the queue.
    testsupport::TempDir dir;
    testsupport::ScopedCwd cwd(dir.path());
    mkdir(dir.file("tunes").c_str(), 0755);
    ASSERT_EQ(std::system("sox -n -r 44100 -c 2 -b 16 -e signed-integer tone.wav synth 0.2 sine 440 2>/dev/null && "
                          "oggenc -Q -o tunes/dervish-open.ogg tone.wav && oggenc -Q -o tunes/dervish-repeat.ogg tone.wav"),
              0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    setSoundEnabled(true);
    initAudio();
    ASSERT_TRUE(audioOpen());

    drawNext(1);
    updateBackgroundMusic(true);
    ASSERT_NE(g_currentMusic, nullptr);
    ASSERT_NE(g_queuedMusic, nullptr);
    onMusicFinished();
    flipScreen(nullptr);
    ASSERT_EQ(g_queuedMusic, nullptr);

    script::advanceClock(kMusicRotationMs + 1);
    drawNext(1);
    updateBackgroundMusic(false);
    EXPECT_EQ(g_queuedMusic, nullptr) << "the tune already playing was started again";
    EXPECT_EQ(g_lastMusicChange, getTicksLogged());

    drawNext(1);
    updateBackgroundMusic(true);
    EXPECT_NE(g_queuedMusic, nullptr) << "a forced call did not replay the tune";
    shutDownAudio();
    SDL_Quit();
}

TEST_F(Rotation, TheInGameLoopRestartsTheSixMinutesWhenItStarts) {
    // The last choice lies long before the game: the loop must not change the tune at once.
    script::advanceClock(5 * kMusicRotationMs);
    Uint32 start = getTicksLogged();
    script::setFrameMs(1000);
    drawNext(9);
    // No input arrives; the game ends after 400 frames of one second.
    script::setExhaustedHandler([] { g_endSession = true; }, 400);
    runGameSession();
    EXPECT_EQ(g_currentTune, 9);
    Uint32 changed = g_lastMusicChange - start;
    EXPECT_GT(changed, kMusicRotationMs);
    EXPECT_LE(changed, kMusicRotationMs + 1000);
    EXPECT_TRUE(g_endSession);
}

TEST(GameState, ResetClearsThePerGameState) {
    g_victory = true;
    g_selectedSpell = reinterpret_cast<SpellDef*>(&g_victory);
    g_targetingItem = reinterpret_cast<Item*>(&g_victory);
    g_heldItem = new Item();
    pushMessageLine("an old game's line");
    g_monsterZooActive = 1;
    g_heroInShop = 1;
    queueMove(nullptr, 1, 1, nullptr);
    testing::internal::CaptureStdout();
    const std::string spells = "<spells><spell name=\"Resting\" downtime=\"9\"/></spells>";
    ASSERT_TRUE(parseSpellDB("test", spells.data(), spells.size(), SpellPictures::Skip));
    g_spellDefs[0]->downtimeLeft = 7;
    resetGameState();
    EXPECT_EQ(g_spellDefs[0]->downtimeLeft, 0);
    freeSpellDB();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_monsterZooActive, 0);
    EXPECT_EQ(g_heroInShop, 0);
    EXPECT_TRUE(g_pendingMoves.empty());
    EXPECT_FALSE(g_victory);
    EXPECT_EQ(g_selectedSpell, nullptr);
    EXPECT_EQ(g_targetingItem, nullptr);
    EXPECT_EQ(g_heldItem, nullptr);
    EXPECT_TRUE(g_messageLog.empty());
}

TEST(GameState, EndingTheGameDropsTheSpritesMarkedForPurging) {
    Sprite* kept = new Sprite();
    Sprite* purged = new Sprite();
    purged->purgeOnLevelChange = 1;
    cacheSprite("kept", kept);
    cacheSprite("purged", purged);
    endGameSession();
    EXPECT_EQ(findCachedSprite("kept"), kept);
    EXPECT_EQ(findCachedSprite("purged"), nullptr);
    freeEverySprite();
}

TEST(GameState, EndingAGameReleasesItsLevelsAndWhatIsQueued) {
    Level* level = testsupport::makeLevel({"..."});
    g_levels.push_back(level);
    g_levels.push_back(testsupport::makeLevel({"."}, 1));
    g_currentLevel = level;
    GameObj* standing = new GameObj;
    standing->placeAt(1, 0, level, 0);
    GameObj* loose = new GameObj;
    queueDestroy(loose);
    queueMove(standing, 2, 0, level);
    // The spell readied last stayed selected until the next game, pointing into a spell list
    // freed meanwhile.
    SpellDef readied;
    g_selectedSpell = &readied;
    endGameSession();
    EXPECT_TRUE(g_levels.empty());
    EXPECT_EQ(g_currentLevel, nullptr);
    EXPECT_TRUE(g_pendingDestroy.empty());
    EXPECT_TRUE(g_pendingMoves.empty());
    EXPECT_EQ(g_selectedSpell, nullptr);
}

TEST(GameState, EndingAGameForgetsTheItemKindsItIdentified) {
    // A saved game does not keep them, so a game loaded next would start knowing them.
    Item potion;
    potion.type = kItemPotion;
    potion.kind = 3;
    markKindIdentified(&potion);
    ASSERT_TRUE(isKindIdentified(&potion));
    endGameSession();
    EXPECT_FALSE(isKindIdentified(&potion));
}

TEST_F(GameStart, ATutorialLessonIsItsOneRoomWithTheHeroAtItsCornerUnderItsOwnTune) {
    useRooms(kLessonRoom);
    g_musicOverride = false;
    pushMessageLine("an old game's line");
    ASSERT_TRUE(startTutorial("Lesson", 2, 1));
    ASSERT_EQ(g_levels.size(), 1u);
    Level* level = g_levels[0];
    EXPECT_EQ(g_currentLevel, level);
    EXPECT_EQ(level->depth, 0);
    ASSERT_EQ(level->roomNodes.size(), 1u);
    EXPECT_EQ(g_player->GameObj::level, level);
    EXPECT_EQ(g_player->x, level->roomNodes[0]->x0 + 2);
    EXPECT_EQ(g_player->y, level->roomNodes[0]->y0 + 1);
    EXPECT_TRUE(g_musicOverride);  // the rotation leaves the tutorial's tune alone
    // The old game's lines are gone; the lesson's room is discovered as the hero looks round.
    ASSERT_EQ(g_messageLog.size(), 1u);
    EXPECT_EQ(g_messageLog.front().text.rfind("You have discovered ", 0), 0u);
}

TEST_F(GameStart, AGameReadsTheTuningOfItsHerosDifficultyUntilItEnds) {
    useRooms(kLessonRoom);
    g_player->difficulty = 2;
    ASSERT_TRUE(startTutorial("Lesson", 2, 1));
    EXPECT_EQ(tweakDifficulty(), 2);
    endGameSession();
    EXPECT_EQ(tweakDifficulty(), 0);
}

TEST_F(GameStart, NoLevelIsLeftBehindWhenTheFirstLevelCannotBeMade) {
    // One small room can never grow a whole level; the lesson's room name is unknown.
    useRooms(kLessonRoom);
    struct Case {
        const char* what;
        std::function<bool()> start;
    };
    const Case cases[] = {
        {"new game", [] { return startNewGame(); }},
        {"tutorial", [] { return startTutorial("No Such Room", 0, 0); }},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        EXPECT_FALSE(c.start()) << c.what;
        EXPECT_EQ(g_currentLevel, nullptr) << c.what;
        EXPECT_TRUE(g_levels.empty()) << c.what;
        EXPECT_EQ(g_player->GameObj::level, nullptr) << c.what;
    }
    testing::internal::GetCapturedStderr();
}
