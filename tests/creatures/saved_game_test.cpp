// Saved games in a save folder of the test's own: a game saved and loaded comes back the same;
// each hero keeps a file of his own; a permadeath save is used once; a damaged save refuses the
// load and leaves no game; a save that cannot be written leaves the old one and the list; and the
// list of saved games keeps only names of the form the game gives.
#include "creatures/saved_game.h"

#include "creatures/hero_test_fixture.h"
#include "creatures/level_change.h"
#include "levels/dungeon_data.h"
#include "levels/object_queues.h"
#include "things/misc_item.h"
#include "things/quest.h"
#include "things/shop.h"
#include "world/buff.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

using testsupport::LevelFixture;

namespace {

// A hero on a small level of the game's branches, spells loaded, saving into a folder of its own.
struct SavedGame : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        ASSERT_TRUE(branches.ok);
        const std::string spells = testsupport::readFile(testsupport::sourceFolder() + "/data/game/spellDB.xml");
        ASSERT_TRUE(parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip));
        g_heroSaveFile.clear();
        g_saveSlots.clear();
    }
    void TearDown() override {
        releaseGame();
        freeSpellDB();
        g_heroSaveFile.clear();
        g_saveSlots.clear();
        HeroFixture::TearDown();
    }
    // A hero of that name on a new level of depth 0.
    Player* heroOnLevel(const std::string& name, int permadeath = 0) {
        Level* level = world.add({"#####", "#...#", "#...#", "#####"});
        Player* hero = newHero({0, 9, 20});
        hero->name = name;
        hero->permadeath = permadeath;
        hero->placeAt(2, 1, level, 0);
        return hero;
    }
    // The running game's end, as the loop's end would release it.
    static void endGame() {
        releaseGame();
        g_heroSaveFile.clear();
    }
    std::string folder() const { return documents.path() + "/Korreth/Murkdelve/"; }
    std::string fileText(const std::string& name) const { return testsupport::readFile(folder() + name); }

    DefaultBranches branches;
    testsupport::TempDir documents;
    testsupport::ScopedEnv documentsEnv{"XDG_DOCUMENTS_DIR", documents.path()};
    LevelFixture world;
};

std::vector<std::string> slotNames() {
    std::string error;
    EXPECT_TRUE(readSaveSlots(&error)) << error;
    std::vector<std::string> names;
    for (const SaveSlot& slot : g_saveSlots) names.push_back(slot.fileName);
    return names;
}

}  // namespace

TEST_F(SavedGame, AGameSavedAndLoadedComesBackAsItWas) {
    Player* hero = heroOnLevel("Bob the Brave");
    Level* level = g_currentLevel;
    hero->gold = 77;
    (new Misc(kMiscLockpick))->placeAt(3, 2, level, 0);
    auto* mine = new SquareSpell;
    mine->square = level->squareAt(1, 2);
    mine->spellIndex = 2;
    mine->spell = g_spellDefs[2].get();
    mine->caster = hero;
    mine->turnsLeft = 6;
    level->squareAt(1, 2)->spells.push_back(mine);
    level->spells.push_back(mine);
    g_spellDefs[1]->downtimeLeft = 4;

    const SaveOutcome saved = saveGame();
    ASSERT_TRUE(saved.ok) << saved.message;
    EXPECT_TRUE(saved.message.empty()) << saved.message;
    const std::string bytes = fileText("Bob.sav");
    EXPECT_EQ(bytes.substr(0, 4), "VSKL");
    ASSERT_EQ(slotNames(), std::vector<std::string>{"Bob.sav"});
    EXPECT_EQ(g_saveSlots[0].heroLine, "Bob the Brave the " + hero->getTitle());
    EXPECT_EQ(g_saveSlots[0].placeLine, "on Floor 0 of " + level->getBranch()->name);
    EXPECT_EQ(g_saveSlots[0].skills[0], 0);

    endGame();
    g_spellDefs[1]->downtimeLeft = 0;
    const SaveOutcome loaded = loadGame("Bob.sav");
    ASSERT_TRUE(loaded.ok) << loaded.message;
    ASSERT_NE(g_player, nullptr);
    EXPECT_EQ(g_player->name, "Bob the Brave");
    EXPECT_EQ(g_player->gold, 77);
    EXPECT_EQ(g_currentLevel, g_player->GameObj::level);
    EXPECT_EQ(g_currentLevel->hero, g_player);
    EXPECT_EQ(g_player->x, 2);
    EXPECT_EQ(g_spellDefs[1]->downtimeLeft, 4);
    ASSERT_EQ(g_currentLevel->spells.size(), 1u);
    EXPECT_EQ(g_currentLevel->spells.front()->caster, g_player);
    EXPECT_EQ(g_currentLevel->squareAt(3, 2)->objects.size(), 1u);
    EXPECT_EQ(g_heroSaveFile, "Bob.sav");
    // Saved again, the same bytes; the file and its one entry stay.
    EXPECT_EQ(savedGameBytes(), bytes);
    EXPECT_TRUE(saveGame().ok);
    EXPECT_EQ(fileText("Bob.sav"), bytes);
    EXPECT_EQ(slotNames(), std::vector<std::string>{"Bob.sav"});
}

TEST_F(SavedGame, EachHeroKeepsAFileOfHisOwn) {
    // The two Bobs keep two files and two entries, the later first.
    heroOnLevel("Bob the Brave");
    ASSERT_TRUE(saveGame().ok);
    const std::string first = fileText("Bob.sav");
    endGame();
    heroOnLevel("Bob the Bold");
    g_player->gold = 5;
    ASSERT_TRUE(saveGame().ok);
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Bob2.sav", "Bob.sav"}));
    EXPECT_EQ(fileText("Bob.sav"), first);
    // Saving twice keeps one file and one entry.
    ASSERT_TRUE(saveGame().ok);
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Bob2.sav", "Bob.sav"}));
    endGame();

    // A file nobody listed is never overwritten.
    testsupport::writeFile(folder() + "Ann.sav", "kept");
    heroOnLevel("Ann");
    ASSERT_TRUE(saveGame().ok);
    EXPECT_EQ(fileText("Ann.sav"), "kept");
    EXPECT_EQ(slotNames()[0], "Ann2.sav");
    endGame();

    // A loaded permadeath hero keeps his file: his next save goes there again.
    heroOnLevel("Gwendolyn", 1);
    ASSERT_TRUE(saveGame().ok);
    endGame();
    ASSERT_TRUE(loadGame("Gwendo.sav").ok);
    EXPECT_FALSE(testsupport::exists(folder() + "Gwendo.sav"));
    ASSERT_TRUE(saveGame().ok);
    EXPECT_TRUE(testsupport::exists(folder() + "Gwendo.sav"));
    EXPECT_EQ(slotNames()[0], "Gwendo.sav");
}

TEST_F(SavedGame, APermadeathSaveIsUsedOnceAndADamagedOneStays) {
    heroOnLevel("Kai", 1);
    ASSERT_TRUE(saveGame().ok);
    testsupport::writeFile(folder() + "bitmap_Kai.sav", "picture");
    const std::string bytes = fileText("Kai.sav");
    endGame();

    // Damaged: refused, file and entry stay.
    testsupport::writeFile(folder() + "Kai.sav", bytes.substr(0, bytes.size() - 9));
    EXPECT_FALSE(loadGame("Kai.sav").ok);
    EXPECT_TRUE(testsupport::exists(folder() + "Kai.sav"));
    EXPECT_EQ(slotNames(), std::vector<std::string>{"Kai.sav"});

    testsupport::writeFile(folder() + "Kai.sav", bytes);
    ASSERT_TRUE(loadGame("Kai.sav").ok);
    EXPECT_FALSE(testsupport::exists(folder() + "Kai.sav"));
    EXPECT_TRUE(slotNames().empty());
    EXPECT_TRUE(testsupport::exists(folder() + "bitmap_Kai.sav"));
}

TEST_F(SavedGame, ADamagedSaveRefusesTheLoadAndLeavesNoGame) {
    heroOnLevel("Al");
    const std::string good = savedGameBytes();
    endGame();
    // Two levels, each holding a hero: the hero saved on depth 0, then moved to depth 1 and saved.
    std::string twoHeroes;
    {
        heroOnLevel("Al");
        SaveWriter first;
        g_currentLevel->save(first);
        Level* deeper = world.add({"#####", "#...#", "#####"}, 1);
        g_player->placeAt(2, 1, deeper, 0);
        SaveWriter second;
        deeper->save(second);
        const size_t levelCountAt = 8 + 4 * g_spellDefs.size();
        twoHeroes = good.substr(0, levelCountAt);
        twoHeroes += std::string("\x02\0\0\0\0\0\0\0", 8) + first.bytes() + second.bytes();
    }
    endGame();

    auto withWord = [&](size_t offset, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[offset + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
        return bytes;
    };
    const size_t spells = g_spellDefs.size();
    const size_t levelCountAt = 8 + 4 * spells;
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a wrong magic", "VSKM" + good.substr(4), "no saved game"},
        {"more downtimes than spells", withWord(4, static_cast<uint32_t>(spells + 1)), "downtimes"},
        {"a negative level count", withWord(levelCountAt, 0xffffffffu), "levels"},
        {"eleven levels", withWord(levelCountAt, 11), "levels"},
        {"no levels, so no hero", withWord(levelCountAt, 0), "no hero"},
        {"more quests than a game can hold", withWord(levelCountAt + 4, 20000), "quests"},
        {"bytes after the last level", good + "x", "goes on"},
        {"a cut in the middle", good.substr(0, good.size() / 2), "ends early"},
        {"two heroes", twoHeroes, "two heroes"},
    };
    for (const Case& c : cases) {
        const SaveOutcome outcome = loadGameFromBytes(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << c.what << ": " << outcome.message;
        EXPECT_EQ(g_player, nullptr) << c.what;
        EXPECT_TRUE(g_levels.empty()) << c.what;
        EXPECT_EQ(g_currentLevel, nullptr) << c.what;
    }
    for (size_t cut = 0; cut < good.size(); cut += good.size() / 97 + 1) {
        EXPECT_FALSE(loadGameFromBytes(good.data(), cut).ok) << cut;
        EXPECT_EQ(g_player, nullptr);
        EXPECT_TRUE(g_levels.empty());
    }
    EXPECT_TRUE(loadGameFromBytes(good.data(), good.size()).ok);
}

TEST_F(SavedGame, ASaveThatCannotBeWrittenLeavesTheOldSaveAndList) {
    heroOnLevel("Bob");
    ASSERT_TRUE(saveGame().ok);
    const std::string list = fileText("loadsave.dat");
    const std::string old = fileText("Bob.sav");
    g_player->gold = 1000;
    // The folder cannot be written into.
    ASSERT_EQ(chmod(folder().c_str(), 0555), 0);
    const SaveOutcome outcome = saveGame();
    chmod(folder().c_str(), 0755);
    if (geteuid() != 0) {
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.message.find("could not be saved"), std::string::npos) << outcome.message;
    }
    EXPECT_EQ(fileText("loadsave.dat"), list);
    EXPECT_EQ(fileText("Bob.sav").empty(), false);
    if (!outcome.ok) EXPECT_EQ(fileText("Bob.sav"), old);

    // The list cannot be read: the game is saved, the list left alone, the player told.
    testsupport::removeTree(folder() + "loadsave.dat");
    ASSERT_EQ(mkdir((folder() + "loadsave.dat").c_str(), 0755), 0);
    const SaveOutcome unlisted = saveGame();
    EXPECT_TRUE(unlisted.ok);
    EXPECT_NE(unlisted.message.find("list of saved games"), std::string::npos) << unlisted.message;
    EXPECT_TRUE(testsupport::exists(folder() + "loadsave.dat/"));
}

TEST(SaveFileNames, OnlyTheFormTheGameGivesIsASaveName) {
    const std::pair<const char*, bool> cases[] = {
        {"Bob.sav", true},     {"Gwendo.sav", true},  {"Bob2.sav", true},    {"Gwendo99.sav", true},
        {"hero.sav", true},    {"123.sav", true},     {"a-b_c.sav", true},   {".sav", false},
        {"Bob.SAV", false},    {"Bob", false},        {"../Bob.sav", false}, {"Bob/x.sav", false},
        {"Gwendol.sav", false}, {"Bob100.sav", false}, {"Bob02.sav", false}, {"B b.sav", false},
    };
    for (auto [name, ok] : cases) EXPECT_EQ(isSaveFileName(name), ok) << name;
}

TEST(SaveSlotList, KeepsWellFormedEntriesAndDropsTheRest) {
    std::vector<SaveSlot> slots(2);
    slots[0].fileName = "Bob.sav";
    slots[0].heroLine = "Bob the Brave the Squire";
    slots[0].placeLine = "on Floor 3 of the Caves";
    slots[0].skills[0] = 0;
    slots[0].skills[1] = 33;
    slots[1].fileName = "Ann2.sav";
    EXPECT_EQ(parseSaveSlots(formatSaveSlots(slots)).size(), 2u);
    const std::string text = formatSaveSlots(slots);
    EXPECT_EQ(text.substr(0, 2), "2\n");

    // A name of another form is left out; skills outside 0..33 become -1; a line is at most 255
    // characters; a count beyond the entries there reads what is there.
    std::string crafted = "3\n../../etc.sav\nx\ny\n0\n0\n0\n0\n0\n0\n0\n"
                          "Cy.sav\n" + std::string(400, 'h') + "\nz\n34\n-1\n5\n0\n0\n0\n0\n";
    std::vector<SaveSlot> read = parseSaveSlots(crafted);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].fileName, "Cy.sav");
    EXPECT_EQ(read[0].heroLine.size(), 255u);
    EXPECT_EQ(read[0].skills[0], -1);
    EXPECT_EQ(read[0].skills[1], -1);
    EXPECT_EQ(read[0].skills[2], 5);
    EXPECT_TRUE(parseSaveSlots("").empty());
    EXPECT_TRUE(parseSaveSlots("-4\n").empty());
    EXPECT_TRUE(parseSaveSlots("999999999\nBob.sav\n").empty());
}

// The fuzz target's seeds are saves this game writes: small games made here. They are written
// again with MURK_UPDATE_FUZZ_SEEDS=1 when the format legitimately changes, and each must load.
TEST_F(SavedGame, TheSaveLoaderFuzzSeedsAreSavesThisGameWritesAndLoad) {
    std::vector<std::pair<std::string, std::string>> seeds;
    heroOnLevel("Al");
    seeds.push_back({"hero_alone.sav", savedGameBytes()});
    g_player->belt[0] = new Misc(kMiscLockpick);
    g_player->quickSlots[3] = new Misc(kMiscSpores);
    auto* buff = new Buff("Vigour", "");
    buff->secondary[kStatLife] = 5;
    buff->turnsLeft = 9;
    g_player->applyBuff(buff);
    g_player->knownRecipes[2] = {1, 3};
    (new Misc(kMiscLockpick))->placeAt(3, 2, g_currentLevel, 0);
    auto* mine = new SquareSpell;
    mine->square = g_currentLevel->squareAt(1, 2);
    mine->spell = g_spellDefs[0].get();
    mine->turnsLeft = -1;
    g_currentLevel->squareAt(1, 2)->spells.push_back(mine);
    g_currentLevel->spells.push_back(mine);
    world.add({"####", "#..#", "#..#", "####"}, 1);
    seeds.push_back({"hero_carrying_two_levels.sav", savedGameBytes()});
    endGame();

    const std::string corpus = testsupport::sourceFolder() + "/tests/fuzz/corpus/saved_game/";
    const char* update = std::getenv("MURK_UPDATE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : seeds) {
        if (update && *update) testsupport::writeFile(corpus + name, bytes);
        EXPECT_EQ(testsupport::readFile(corpus + name), bytes) << name;
    }
    for (const std::string& path : testsupport::filesBelow(corpus)) {
        const std::string bytes = testsupport::readFile(corpus + path);
        const SaveOutcome loaded = loadGameFromBytes(bytes.data(), bytes.size());
        EXPECT_TRUE(loaded.ok) << path << ": " << loaded.message;
        endGame();
    }
}

// Killed at any moment while saving over and over (between the files of one save too), the game
// leaves the folder holding whole saves only: every save file there and every listed one loads.
TEST_F(SavedGame, AKillWhileSavingLeavesWholeSavesOnly) {
    heroOnLevel("Bob the Brave");
    ASSERT_TRUE(saveGame().ok);
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int gold = 0;; ++gold) {
                g_player->gold = gold;
                saveGame();
            }
        }
        usleep(static_cast<useconds_t>(2000 + random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    }
    endGame();
    std::vector<std::string> loadable;
    for (const std::string& name : testsupport::filesBelow(folder())) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sav") == 0) loadable.push_back(name);
    }
    // Two heroes never came into it: one file, listed once, which loads.
    EXPECT_EQ(loadable, std::vector<std::string>{"Bob.sav"});
    EXPECT_EQ(slotNames(), std::vector<std::string>{"Bob.sav"});
    const SaveOutcome loaded = loadGame("Bob.sav");
    EXPECT_TRUE(loaded.ok) << loaded.message;
}

TEST_F(SavedGame, QuestsShopGoodsAndTheirLinksComeBackWithTheGame) {
    const std::string records = R"(<quests><blocker name="Toll Idol" sprite="" text="It waits."/>
        <item name="Salt Crown" sprite=""/></quests>)";
    ASSERT_TRUE(parseQuests("quests", records.data(), records.size()));
    heroOnLevel("Quester");
    Level* level = g_currentLevel;
    (new QuestBlocker(0))->placeAt(1, 1, level, 0);
    Quest* quest = new Quest();
    quest->firstKind = kQuestFindArtifact;
    quest->secondKind = kQuestHorde;
    quest->description = "Find the magical artifact Salt Crown of Doubt! [Level 1]";
    quest->artifactName = "Salt Crown of Doubt";
    g_quests.push_back(quest);
    Misc* artifact = makeQuestArtifact(quest, quest->artifactName);
    artifact->questBlocker = level->questBlocker;
    artifact->placeAt(3, 1, level, 0);
    ShopPedestal* pedestal = new ShopPedestal();
    pedestal->stock = new Misc(kMiscLockpick);
    pedestal->stock->unpaid = 1;
    pedestal->placeAt(3, 2, level, 0);

    const std::string bytes = savedGameBytes();
    releaseGame();
    EXPECT_TRUE(g_quests.empty());
    const SaveOutcome loaded = loadGameFromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.ok) << loaded.message;
    ASSERT_EQ(g_quests.size(), 1u);
    Quest* back = g_quests[0];
    EXPECT_EQ(back->description, "Find the magical artifact Salt Crown of Doubt! [Level 1]");
    EXPECT_EQ(back->secondKind, kQuestHorde);
    ASSERT_NE(g_currentLevel->questBlocker, nullptr);
    EXPECT_EQ(back->blocker, g_currentLevel->questBlocker);
    ASSERT_NE(back->questItem, nullptr);
    EXPECT_EQ(back->questItem->quest, back);
    EXPECT_EQ(back->questItem->questBlocker, g_currentLevel->questBlocker);
    ShopPedestal* shop = nullptr;
    for (GameObj* object : g_currentLevel->squareAt(3, 2)->objects) shop = shop ? shop : dynamic_cast<ShopPedestal*>(object);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->stock, nullptr);
    EXPECT_EQ(shop->stock->unpaid, 1);
    EXPECT_EQ(savedGameBytes(), bytes);

    // A quest of a kind or stage the game does not have refuses the load.
    releaseGame();
    std::string damaged = bytes;
    const size_t questsAt = 4 + 4 + 4 * g_spellDefs.size() + 4 + 4;
    damaged[questsAt + 4] = 9;
    EXPECT_FALSE(loadGameFromBytes(damaged.data(), damaged.size()).ok);
    EXPECT_TRUE(g_quests.empty());
    freeQuests();
}

// Every square a level shows has its tiles: a base tile or a top, and a base tile where one walks.
void expectTiledWhole(Level* level) {
    const size_t cells = static_cast<size_t>(level->width) * level->height;
    ASSERT_EQ(level->baseTiles.size(), cells);
    ASSERT_EQ(level->topTiles.size(), cells);
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            const size_t i = static_cast<size_t>(y) * level->width + x;
            EXPECT_TRUE(level->baseTiles[i] || level->topTiles[i]) << x << "," << y;
            if (isFloorLikeTerrain(level->squareAt(x, y)->terrain)) EXPECT_NE(level->baseTiles[i], nullptr) << x << "," << y;
        }
    }
}

TEST_F(SavedGame, ALoadedGameShowsItsLevelsTiledWhereverTheHeroGoes) {
    heroOnLevel("Wanderer");
    world.add({"#####", "#.<.#", "#...#", "#####"}, 1);
    const std::string bytes = savedGameBytes();
    releaseGame();
    const SaveOutcome loaded = loadGameFromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.ok) << loaded.message;
    ASSERT_EQ(g_levels.size(), 2u);
    Level* start = g_currentLevel;
    Level* below = g_levels[0] == start ? g_levels[1] : g_levels[0];
    expectTiledWhole(start);
    descendToLevel(0, below->branchId, 1);
    ASSERT_EQ(g_currentLevel, below);
    expectTiledWhole(below);
}
