/*
 * Checks a monster through its whole life: stats and sprites at construction, name and
 * description, the save record, its place in a level's lists, queued moves, drawing and
 * destruction. A scrap of XML becomes a definition, a monster is built from it, and exact results
 * are compared. The tuning values, the definitions, the hero, the sprite cache and the random
 * generators are global, so the fixture clears or reseeds them around each test, and a test sets
 * its tweaks before it builds the monster that reads them. Levels are locals of the tests and end
 * before the fixture's teardown, so a hero put on one is deleted in the test itself.
 */
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "engine/ui_resources.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/level_fixture.h"
#include "support/picture_fixtures.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using testsupport::LevelFixture;

namespace {

// Monsters of hand-written definitions in a working folder of the built data; the tuning values
// given, both generators seeded. Monster and sprite lines on standard output are kept out.
struct MonsterTest : ::testing::Test {
    void SetUp() override {
        ::testing::internal::CaptureStdout();
        clearTweakDB();
        gameSrand(1);
        seedRandomMT(1);
    }
    // A test that already deleted the hero left g_player null, which makes the first delete
    // harmless. The captured output is collected last, so that lines printed while freeing are
    // held back too, and it reaches stderr only when the test failed.
    void TearDown() override {
        delete g_player;
        g_player = nullptr;
        freeMonDB();
        clearTweakDB();
        freeEverySprite();
        freeGlobalUiResources();
        std::string output = ::testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    void tweaks(const std::string& xml) {
        std::string all = "<t>" + xml + "</t>";
        // A failed ASSERT returns from this helper alone; the calling test carries on with the
        // tweaks it has.
        ASSERT_TRUE(parseTweakDB("tweaks", all.data(), all.size()));
    }
    // Returns the last definition of the list, so XML with several monsters yields the final one.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    MonsterDef* define(const std::string& xml) {
        std::string all = "<monsters>" + xml + "</monsters>";
        EXPECT_TRUE(parseMonDB("monsters", all.data(), all.size()));
        return g_monsterDefs.empty() ? nullptr : g_monsterDefs.back().get();
    }
    // As a member it is built before SetUp and destroyed after TearDown, so sprites are loaded and
    // freed while the folder exists.
    testsupport::GameWorkingFolder folder;
};

// The bytes start with a four-byte type id, which readObject needs to choose the class, and the
// monster's own record follows. Saving is not free of effects: it clears the monster's tameTarget,
// hence the non-const reference.
std::string saved(Monster& m) {
    SaveWriter out;
    writeObject(out, &m);
    return out.bytes();
}

}  // namespace

TEST_F(MonsterTest, StatsFromTheGroupsOfThreeFightersAndOneWizard) {
    Monster m(define(R"(<monster name="M"><stats numFig="3" numWiz="1" numRog="0"/></monster>)"));
    // Brawn comes first. Brawn 7 and guile 2 add up to the life of 9 expected below.
    const int primary[kPrimaryStatCount] = {7, 5, 4, 2, 8, 2};
    for (int i = 0; i < kPrimaryStatCount; ++i) EXPECT_EQ(m.primaryTotal[i], primary[i]) << i;
    const std::pair<int, int> secondary[] = {
        {kStatLife, 9},  {kStatMana, 10},  {kStatMeleePower, 0}, {kStatMagicPower, 2}, {kStatCrit, 1},
        {kStatHaywire, 1}, {kStatDodge, 2}, {kStatBlock, 2}, {kStatCounter, 0}, {kStatEnemyDodgeReduction, 1},
        {kStatMagicResistance, 4}, {kStatArmourAbsorption, 0}, {kStatSight, 0},
    };
    for (auto [stat, value] : secondary) EXPECT_EQ(m.secondaryTotal[stat], value) << stat;
    // A new monster starts with full life and mana.
    EXPECT_EQ(m.hp, 9);
    EXPECT_EQ(m.mp, 10);
    EXPECT_EQ(m.xpValue, 20);
    EXPECT_EQ(m.tall, 1);
    EXPECT_EQ(m.anchorMode, 1);
    EXPECT_EQ(m.blocksSight, 0);
    // Construction does not put the monster on a level; placeAt does.
    EXPECT_EQ(m.level, nullptr);
}

TEST_F(MonsterTest, DefinitionBuffsPercentagesAndDamageJoinTheStats) {
    Monster m(define(R"(<monster name="M"><stats numFig="3" numWiz="1" xpValue="7"/><primarybuff id="0" amount="5"/>
        <secondarybuff id="17" amount="4"/><damage toxic="3"/><resistances voltaic="-2"/></monster>)"));
    // The buff of 5 joins the 7 from the groups, and what depends on brawn follows: life is 12 + 2
    // = 14, and melee power rises from 0 to 2.
    EXPECT_EQ(m.primaryTotal[kStatBrawn], 12);
    EXPECT_EQ(m.secondaryTotal[kStatLife], 14);
    EXPECT_EQ(m.secondaryTotal[kStatMeleePower], 2);
    EXPECT_EQ(m.secondaryTotal[kStatTrapSense], 4);
    EXPECT_EQ(m.damage[kToxic], 3);
    EXPECT_EQ(m.resistance[kVoltaic], -2);
    // The value given in the definition replaces the 20 that these groups yield by themselves.
    EXPECT_EQ(m.xpValue, 7);
    // The percentage scales the finished total instead of adding to it: 12 at 50 percent is 6. The
    // totals change when recomputeStats runs, not when the field is set.
    m.primaryPercent[kStatBrawn] = 50;
    m.recomputeStats();
    EXPECT_EQ(m.primaryTotal[kStatBrawn], 6);
}

TEST_F(MonsterTest, LifeGrowsWithTheDepthOfTheCurrentLevelOnly) {
    tweaks(R"(<tweak name="monster HP global scale" fval="1.0"/><tweak name="monster additional HP percent per level" fval="0.1"/>
              <tweak name="monster additional HP per level" ival="2"/>)");
    // Brawn 7 and guile 2, and one more: a life of 10 before the depth counts.
    MonsterDef* def = define(R"(<monster name="M"><stats numFig="3" numWiz="1"/><secondarybuff id="0" amount="1"/></monster>)");
    // There is no level yet, so no depth is counted.
    EXPECT_EQ(Monster(def).secondaryTotal[kStatLife], 10);
    LevelFixture world;
    world.add({"..."}, 3);
    // Depth 3: 10 x 1.0 = 10, then x (1 + 0.1 x 3) = 13, then + 2 x 3 = 19.
    EXPECT_EQ(Monster(def).secondaryTotal[kStatLife], 19);
    // The depth is read while the monster is built, from g_currentLevel and not from a level it
    // stands on: these monsters are never placed.
    g_currentLevel = world.add({"..."}, 0);
    EXPECT_EQ(Monster(def).secondaryTotal[kStatLife], 10);
}

TEST_F(MonsterTest, TheLevelAdderSpreadsOverTheGroupsAndNeverDrivesOneBelowZero) {
    MonsterDef* def = define(R"(<monster name="M"><stats numFig="1" numWiz="0" numRog="0"/></monster>)");
    tweaks(R"(<tweak name="monster level adder" ival="4"/>)");
    for (uint32_t seed = 1; seed < 30; ++seed) {
        gameSrand(seed);
        Monster m(def);
        // Where the four extra land depends on the seed, but their sum with the one fighter does
        // not: 1 + 4 = 5.
        EXPECT_EQ(m.groupF + m.groupW + m.groupR, 5);
    }
    // The earlier adder is removed before a second one of the same name is read.
    clearTweakDB();
    tweaks(R"(<tweak name="monster level adder" ival="-6"/>)");
    for (uint32_t seed = 1; seed < 30; ++seed) {
        gameSrand(seed);
        Monster m(def);
        // Six off a single fighter would give -5. Groups stop at zero instead, and the two that
        // began empty stay empty for all 29 seeds.
        EXPECT_GE(m.groupF, 0);
        EXPECT_EQ(m.groupW, 0);
        EXPECT_EQ(m.groupR, 0);
    }
}

TEST_F(MonsterTest, AnActionHasSpritesOnlyWhenItsLeftNameIsGiven) {
    const std::string idle = "sprites/monsters/burrowling/burrowling_idle_down.spr";
    // The attack sprites lack a left name while the hit sprites have nothing else, so the two show
    // both sides of the rule. The idle sprites do not follow it: other tests here give a down name
    // alone, and that sprite is loaded.
    Monster m(define(R"(<monster name="M"><idleSprite left=")" + idle + R"(" right=")" + idle + R"(" up=")" + idle +
                     R"(" down=")" + idle + R"("/><attackSprite right=")" + idle + R"(" up=")" + idle + R"(" down=")" + idle +
                     R"("/><hitSprite left=")" + idle + R"("/><dieSprite name=")" + idle + R"("/></monster>)"));
    for (Sprite* s : m.idleSprites) EXPECT_NE(s, nullptr);
    for (Sprite* s : m.attackSprites) EXPECT_EQ(s, nullptr);
    EXPECT_NE(m.hitSprites[kRludLeft], nullptr);
    EXPECT_EQ(m.hitSprites[kRludRight], nullptr);
    EXPECT_EQ(m.beamSprites[kRludLeft], nullptr);
    EXPECT_EQ(m.castSprite, nullptr);
    EXPECT_NE(m.dieSprite, nullptr);
    // A fresh monster faces down, both in what it shows and in the sprite it returns to at rest.
    EXPECT_EQ(m.bob.sprite, m.idleSprites[kLrudDown]);
    EXPECT_EQ(m.restSprite, m.idleSprites[kLrudDown]);
    // Through the palette file's cache entry, marked to go at the next level change.
    EXPECT_EQ(findCachedSprite(idle.c_str()), m.idleSprites[kLrudLeft]);
    EXPECT_EQ(m.idleSprites[kLrudLeft]->purgeOnLevelChange, 1);
}

TEST_F(MonsterTest, ATintedDefinitionLoadsHueVariantsCachedByPathAndVariant) {
    const std::string idle = "sprites/monsters/burrowling/burrowling_idle_down.spr";
    Monster m(define(R"(<monster name="M"><palette tint="120"/><idleSprite down=")" + idle + R"("/></monster>)"));
    // The cache key is the path, an underscore and the tint, so one picture can be cached in
    // several hues side by side.
    Sprite* variant = findCachedSprite((idle + "_120").c_str());
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(m.idleSprites[kLrudDown], variant);
    EXPECT_EQ(m.bob.sprite, variant);
    // Asking again for the same path and tint returns the cached sprite, not a second copy.
    EXPECT_EQ(loadPalettedSprite(idle.c_str(), 120), variant);
    // A random variant is one of 0 .. 356.
    gameSrand(3);
    // The draw is foretold: seed, draw once, then seed alike so that the loader meets the same
    // number. This holds as long as the loader's choice of variant is its first draw after the
    // seeding. The argument -1 asks for a random variant.
    int expected = gameRand() / 92;
    gameSrand(3);
    m.loadPalettedSprites(-1);
    EXPECT_NE(findCachedSprite((idle + "_" + std::to_string(expected)).c_str()), nullptr);
}

TEST_F(MonsterTest, AStruckMonsterTellsHowHurtItIs) {
    Monster m(define(R"(<monster name="M"><stats numFig="4"/><secondarybuff id="0" amount="12"/></monster>)"));
    // The groups give 8 and the buff 12. A round 20 puts the bounds on whole numbers: half (10)
    // still counts as lightly injured, a quarter (5) as somewhat injured, and the last step lies
    // between 3 and 2.
    ASSERT_EQ(m.secondaryTotal[kStatLife], 20);
    const std::pair<int, const char*> cases[] = {
        {20, ""}, {19, "It is lightly injured. "}, {10, "It is lightly injured. "}, {9, "It is somewhat injured. "},
        {5, "It is somewhat injured. "}, {4, "It is very injured. "}, {3, "It is very injured. "},
        {2, "It is critically injured. "}, {0, "It is dead. "},
    };
    for (auto [hp, text] : cases) {
        m.hp = hp;
        EXPECT_EQ(m.getInjuryText(), text) << hp;
    }
    m.hp = 20;
    // The dead flag wins over the life left: at a full 20 points the text still says dead.
    m.dead = 1;
    EXPECT_EQ(m.getInjuryText(), "It is dead. ");
}

TEST_F(MonsterTest, NamesAndDescriptions) {
    Monster m(define(R"(<monster name="inner" displayName="Gnawer"><info text="It gnaws."/><stats numFig="2"/></monster>)"));
    EXPECT_EQ(m.getName(), "Gnawer");
    // A custom name goes before the display name, which itself goes before the inner name.
    m.hasCustomName = 1;
    m.customName = "Grobul the Bold Owls";
    EXPECT_EQ(m.getName(), "Grobul the Bold Owls");
    EXPECT_EQ(m.getDescription(), "It gnaws. This monster has not noticed your presence. ");
    m.aware = 1;
    // The sentences come in a fixed order, whichever way the states are set: confused, blinded,
    // asleep, paralyzed.
    m.statusBits = kStatusConfused | kStatusAsleep;
    m.paralysedTurns = 2;
    m.blindTurns = 1;
    EXPECT_EQ(m.getDescription(),
              "It gnaws. This monster is trying to kill you! This monster is confused. This monster is blinded. "
              "This monster is asleep. This monster is paralyzed and unable to move or act. ");
    // The assignment also drops the confused and asleep bits. Peace silences the sentence about
    // trying to kill the hero although aware is still 1, and insolence adds no text.
    m.statusBits = kStatusPeaceful;
    m.paralysedTurns = m.blindTurns = 0;
    m.insolent = 1;
    EXPECT_EQ(m.getDescription(), "It gnaws. It is peaceful and not attacking you at the moment. ");
    Monster member(m.def);
    m.groupMembers.push_back(&member);
    member.commander = &m;
    m.groupName = "the Damp Owls";
    // At no life the peaceful sentence goes, while the one about the command stays. The
    // description does not carry the injury text either.
    m.hp = 0;
    EXPECT_EQ(m.getDescription(), "It gnaws. This monster is the commander of the Damp Owls. ");
    EXPECT_EQ(m.getActionName(), nullptr);
    // Both monsters are locals, and the member is destroyed first. The links are cut beforehand so
    // that neither destructor can follow one to the other.
    m.groupMembers.clear();
    member.commander = nullptr;
}

TEST_F(MonsterTest, SavedAndLoadedWithAndWithoutAName) {
    LevelFixture world;
    Level* level = world.add({"....", "...."}, 2);
    MonsterDef* def = define(R"(<monster name="A"/><monster name="B"><stats numFig="2" numRog="1"/></monster>)");
    size_t sizes[2] = {};
    for (bool named : {false, true}) {
        // The definition is B, the last of the two, so the record has to carry a kind that is not
        // simply the first.
        Monster* m = new Monster(def);
        m->placeAt(2, 1, level, 0);
        m->hp = 3;
        m->aware = 1;
        m->tame = 1;
        // A pointer has no meaning in a save. Pointing the monster at itself gives the save
        // something to clear, which is checked after writing.
        m->tameTarget = m;
        m->burning = 1;
        m->burningTurns = 4;
        m->zooMonster = 1;
        m->statusBits = kStatusAsleep;
        m->hasCustomName = named ? 1 : 0;
        // Without the flag the text must not reach the record, so the copy ends up with an empty
        // name.
        m->customName = named ? "Snagith the Last Eels" : "ignored";
        std::string bytes = saved(*m);
        sizes[named] = bytes.size();
        EXPECT_EQ(m->tameTarget, nullptr);
        SaveReader in(bytes);
        // Loading also places the copy: it is entered once in the monster list of the level,
        // beside the original, which still stands there.
        GameObj* loaded = readObject(in);
        ASSERT_NE(loaded, nullptr) << in.error();
        EXPECT_TRUE(in.atEnd());
        Monster* copy = dynamic_cast<Monster*>(loaded);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->def, def);
        EXPECT_EQ(copy->hp, 3);
        EXPECT_EQ(copy->groupF, 2);
        EXPECT_EQ(copy->secondaryTotal[kStatLife], m->secondaryTotal[kStatLife]);
        EXPECT_EQ(copy->aware, 1);
        EXPECT_EQ(copy->tame, 1);
        EXPECT_EQ(copy->burningTurns, 4);
        EXPECT_EQ(copy->zooMonster, 1);
        // Not saved: the status bits start clear.
        EXPECT_EQ(copy->statusBits, 0);
        EXPECT_EQ(copy->customName, named ? "Snagith the Last Eels" : "");
        EXPECT_EQ(copy->level, level);
        EXPECT_EQ(std::count(level->monsters.begin(), level->monsters.end(), copy), 1);
        // Saving the copy gives the same bytes. The lost status bits make no difference, since
        // they are not written.
        EXPECT_EQ(saved(*copy), bytes);
        delete copy;
        delete m;
    }
    // The name costs its length and its bytes, and nothing at all when there is none.
    EXPECT_EQ(sizes[1] - sizes[0], 4 + std::string("Snagith the Last Eels").size());
    // Deleting a placed monster takes it off its level's list, so nothing of the four remains.
    EXPECT_TRUE(level->monsters.empty());
}

TEST_F(MonsterTest, FaultAnUnknownKindOrQuestRefusesTheLoad) {
    MonsterDef* def = define(R"(<monster name="A"/>)");
    Monster m(def);
    std::string bytes = saved(m);
    // After the type id and the creature's record: the definition index, then the quest byte.
    SaveWriter base;
    m.Hittable::save(base);
    // The first 4 are the type id. From here come four bytes of definition index and one quest
    // byte.
    const size_t at = 4 + base.bytes().size();
    std::string unknownKind = bytes;
    // Integers are stored low byte first, so this turns index 0 into 7, while only one kind is
    // defined.
    unknownKind[at] = 7;
    // The quest byte becomes 1, which announces a quest number, and the number 2 is inserted after
    // it. The explicit length of 5 matters: without it the string would stop at the first zero
    // byte.
    std::string withQuest = bytes.substr(0, at + 4) + std::string("\x01\x02\x00\x00\x00", 5) + bytes.substr(at + 5);
    // The groups follow the fourteen words after the quest byte, then the experience value.
    std::string hugeGroup = bytes;
    // The replacement is 2147483647 in the same byte order. A group that large must be refused
    // before anything is calculated from it.
    hugeGroup.replace(at + 5 + 14 * 4, 4, std::string("\xff\xff\xff\x7f", 4));
    const std::pair<std::string, const char*> cases[] = {{unknownKind, "kind 7"},
                                                         {withQuest, "quest 2"},
                                                         {hugeGroup, "stat group of 2147483647"},
                                                         {bytes.substr(0, bytes.size() - 3), ""}};
    for (const auto& [data, what] : cases) {
        SaveReader in(data);
        EXPECT_EQ(readObject(in), nullptr);
        EXPECT_TRUE(in.failed());
        EXPECT_NE(in.error().find(what), std::string::npos) << in.error();
    }
}

namespace {

// Something lying on a square that counts who steps on it.
struct Tripwire : GameObj {
    // It must not block, or no creature could share its square and step on it.
    Tripwire() { blocksMovement = 0; }
    void onSteppedOnBy(GameObj* creature) override { steppedOnBy.push_back(creature); }
    std::vector<GameObj*> steppedOnBy;
};

}  // namespace

TEST_F(MonsterTest, PlacingKeepsTheListsAndOutsideTheMapLeavesEverySquare) {
    LevelFixture world;
    Level* a = world.add({"...", "..."});
    Level* b = world.add({"...", "..."});
    MonsterDef* def = define(R"(<monster name="A"/>)");
    Tripwire* wire = new Tripwire();
    wire->placeAt(2, 1, a, 0);
    Monster* m = new Monster(def);
    m->placeAt(1, 1, a, 0);
    // Placing a monster that already stands on the level moves it: the old square lets go of it,
    // and the level's lists still hold it once.
    m->placeAt(2, 1, a, 0);
    // What lies on the square notices the step, unless the move was a queued one.
    EXPECT_EQ(wire->steppedOnBy, std::vector<GameObj*>{m});
    // The last argument marks a queued move. Placed again on its own square, the monster is
    // neither reported to the wire nor entered twice.
    m->placeAt(2, 1, a, 1);
    EXPECT_EQ(wire->steppedOnBy.size(), 1u);
    a->removeObjectFromSquare(wire);
    a->removeObject(wire);
    delete wire;
    EXPECT_EQ(a->allObjects, std::vector<GameObj*>{m});
    EXPECT_EQ(a->monsters, std::vector<Monster*>{m});
    EXPECT_TRUE(a->squareAt(1, 1)->objects.empty());
    EXPECT_EQ(a->squareAt(2, 1)->objects.size(), 1u);
    // The map is 3 by 2, so (5, 5) lies outside. The monster then has no square but still belongs
    // to the level, and a later placeAt can bring it back.
    m->placeAt(5, 5, a, 0);
    EXPECT_EQ(m->square, nullptr);
    EXPECT_TRUE(a->squareAt(2, 1)->objects.empty());
    EXPECT_EQ(a->monsters, std::vector<Monster*>{m});
    // Moving to another level also removes the monster from both lists of the old one, which would
    // otherwise keep a pointer to it.
    m->placeAt(0, 0, b, 0);
    EXPECT_TRUE(a->monsters.empty());
    EXPECT_TRUE(a->allObjects.empty());
    EXPECT_EQ(b->monsters, std::vector<Monster*>{m});
    EXPECT_EQ(b->squareAt(0, 0)->objects.front(), m);
    // The destructor takes it off its square and its level by itself.
    delete m;
    EXPECT_TRUE(b->monsters.empty());
    EXPECT_TRUE(b->squareAt(0, 0)->objects.empty());
}

TEST_F(MonsterTest, FaultAMonsterThatStepsIntoTheHerosSightHidesWhatLiesBehindIt) {
    LevelFixture world;
    Level* level = world.add({".....", "....."});
    MonsterDef* def = define(R"(<monster name="A"/>)");
    g_player = new Player();
    g_player->placeAt(0, 0, level, 0);
    Monster* m = new Monster(def);
    // Monsters let sight through by default, but the flag is any object's and a save keeps it.
    m->blocksSight = 1;
    // One row below the line from the hero to (3, 0), where it hides nothing of that line.
    m->placeAt(1, 1, level, 0);
    level->computeFov(0, 0, g_player->sightRadius());
    EXPECT_TRUE(level->squareAt(3, 0)->inView);
    m->placeAt(2, 0, level, 0);
    // The view is worked out anew after each move. The square entered must have become opaque for
    // it, and the square left must have become clear again, as the last step shows.
    level->computeFov(0, 0, g_player->sightRadius());
    EXPECT_FALSE(level->squareAt(3, 0)->inView);
    m->placeAt(2, 1, level, 0);
    level->computeFov(0, 0, g_player->sightRadius());
    EXPECT_TRUE(level->squareAt(3, 0)->inView);
    delete g_player;
    g_player = nullptr;
}

TEST_F(MonsterTest, FaultADestroyedMonsterLeavesNoPointerBehind) {
    LevelFixture world;
    Level* level = world.add({"....", "...."});
    MonsterDef* def = define(R"(<monster name="A"/>)");
    g_player = new Player();
    g_player->placeAt(0, 0, level, 0);
    Monster* caster = new Monster(def);
    Monster* other = new Monster(def);
    caster->placeAt(1, 0, level, 0);
    other->placeAt(2, 0, level, 0);
    // From here on each kind of reference to the caster is set up: a target, the hero's ally,
    // timed spells on both creatures, a spell lying on a square, and both ends of a group link.
    other->tameTarget = caster;
    g_player->charmedAlly = caster;
    g_player->timedSpells.push_back(TimedSpell{3, 0, nullptr, caster});
    // This spell belongs to the other monster and must survive, which shows that the cleanup goes
    // by caster and does not empty the whole list.
    g_player->timedSpells.push_back(TimedSpell{3, 0, nullptr, other});
    other->timedSpells.push_back(TimedSpell{2, 1, nullptr, caster});
    SquareSpell* mine = new SquareSpell{level->squareAt(3, 1), nullptr, 0, caster, 5};
    // A spell on a square is entered twice, with the square and with the level, and must leave
    // both.
    mine->square->spells.push_back(mine);
    level->spells.push_back(mine);
    caster->commander = other;
    other->groupMembers.push_back(caster);

    queueDestroy(caster);
    // Destruction happens here, not when it is queued. After this line the caster pointer must not
    // be used.
    flushDestroyed();
    EXPECT_EQ(other->tameTarget, nullptr);
    EXPECT_EQ(g_player->charmedAlly, nullptr);
    ASSERT_EQ(g_player->timedSpells.size(), 1u);
    EXPECT_EQ(g_player->timedSpells.front().caster, other);
    EXPECT_TRUE(other->timedSpells.empty());
    EXPECT_TRUE(level->spells.empty());
    EXPECT_TRUE(level->squareAt(3, 1)->spells.empty());
    EXPECT_TRUE(other->groupMembers.empty());
    EXPECT_EQ(level->monsters, std::vector<Monster*>{other});
    // The hero goes while his level still stands.
    delete g_player;
    g_player = nullptr;
}

TEST_F(MonsterTest, AQueuedMoveWaitsForTheSquaresAnimationsAndAFreeSquare) {
    LevelFixture world;
    Level* level = world.add({"...."});
    MonsterDef* def = define(R"(<monster name="A"><stats numFig="1"/></monster>)");
    Monster* m = new Monster(def);
    Monster* blocker = new Monster(def);
    m->placeAt(0, 0, level, 0);
    blocker->placeAt(2, 0, level, 0);
    m->moveQueued = 1;
    m->moveX = 1;
    m->moveY = 0;
    Bob effect;
    // An effect still playing on the monster's square holds the move back, and the request stays
    // queued.
    level->squareAt(0, 0)->bobs.push_back(&effect);
    m->animate(10);
    EXPECT_EQ(m->x, 0);
    EXPECT_EQ(m->moveQueued, 1);
    // The effect is a local of the test, so the square must not keep its address.
    level->squareAt(0, 0)->bobs.clear();
    m->animate(10);
    EXPECT_EQ(m->x, 1);
    EXPECT_EQ(m->moveQueued, 0);
    m->moveQueued = 1;
    // Square 2 is taken by the blocker. Unlike the wait for an effect, this drops the request: the
    // monster stays at 1 and does not try again.
    m->moveX = 2;
    m->animate(10);
    EXPECT_EQ(m->x, 1);
    EXPECT_EQ(m->moveQueued, 0);
}

namespace {

// A 16 x 16 sprite (32 x 32 on screen) of one colour, written into the working folder.
const char* const kBlockSprite = "fixture_block.spr";
constexpr Uint32 kBackground = 0x000000;

// Packs the palette colour as 0xRRGGBB, the form in which pixelRgb's results are compared.
Uint32 fixtureRgb(int index) {
    SDL_Color c = testsupport::fixtureColour(index);
    return (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
}

// Whether any pixel of the rectangle differs from the background.
bool inked(int x0, int y0, int w, int h) {
    // The rectangle is clipped to the screen, so it may reach past the edges. One that is empty or
    // wholly outside counts as not inked.
    for (int y = std::max(0, y0); y < std::min(g_screen->h, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(g_screen->w, x0 + w); ++x)
            if (testsupport::pixelRgb(g_screen, x, y) != kBackground) return true;
    return false;
}

}  // namespace

// One frame of a named, a sleeping and an invisible monster on a small level, camera at its
// corner: each monster at its square, the glow and the sleep mark where they belong, and the
// invisible one only as a red outline, and only within the hero's trap sense.
TEST_F(MonsterTest, AFrameShowsTheNamedTheSleepingAndOnlyTheOutlineOfTheInvisible) {
    testsupport::HeadlessScreen screen(640, 480);
    ASSERT_TRUE(screen.ok());
    loadGlobalUiResources();
    testsupport::writeSpr(kBlockSprite, testsupport::makeSpr(16, 16, {std::vector<uint8_t>(256, 1)}));
    const std::string block = std::string(R"(<idleSprite down=")") + kBlockSprite + R"("/>)";
    MonsterDef* plain = define(R"(<monster name="Plain"><stats numFig="1"/>)" + block + "</monster>");
    MonsterDef* unseen = define(R"(<monster name="Unseen"><stats numFig="1"/><ai invisible="1"/>)" + block + "</monster>");
    LevelFixture world;
    Level* level = world.add({"........", "........", "........", "........", "........"});
    // With the camera at the corner, square (x, y) starts at pixel (64x, 64y), on which the
    // positions below rely.
    g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
    g_player = new Player();
    g_player->skillLevel[0] = 1;
    g_player->chooseSkill();
    g_player->placeAt(7, 4, level, 0);

    Monster* named = new Monster(plain);
    named->hasCustomName = 1;
    named->customName = "Grobul the Bold Owls";
    named->placeAt(1, 1, level, 0);
    Monster* sleeper = new Monster(plain);
    sleeper->statusBits = kStatusAsleep;
    sleeper->placeAt(4, 1, level, 0);
    Monster* ghost = new Monster(unseen);
    // One column and one row from the hero, 2 counted together, which is more than his trap sense
    // of 1.
    ghost->placeAt(6, 3, level, 0);

    auto frame = [&] {
        testsupport::fillRgb(g_screen, kBackground);
        for (Monster* m : level->monsters) m->draw();
    };
    frame();
    // A 32 x 32 block centred on its square's width and standing on its foot: x + 16 .. x + 48.
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 64 + 32, 64 + 48), fixtureRgb(1));
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 4 * 64 + 32, 64 + 48), fixtureRgb(1));
    // The glow hangs from the named monster's top, wider than the monster: look beside it. The
    // sleeper's mark rises above its head.
    const int glowW = g_heroGlowSprite.width, glowH = g_heroGlowSprite.height;
    // The strip checked beside the block is glowW / 2 - 16 wide. At 32 or less it would be empty
    // and could not show a glow.
    ASSERT_GT(glowW, 32);
    auto besideNamed = [&] { return inked(96 - glowW / 2, 96, glowW / 2 - 16, glowH); };
    EXPECT_TRUE(besideNamed());
    // The mark is sought in rows 0 to 63, while the sleeper's block begins at row 96, so ink found
    // here cannot be the monster itself.
    EXPECT_TRUE(inked(4 * 64 + 32 - 32, 64 + 64 - 128, 64, 64));
    // The invisible monster is four squares from the hero, beyond his trap sense of 1.
    EXPECT_EQ(g_player->secondaryTotal[kStatTrapSense], 1);
    EXPECT_FALSE(inked(6 * 64, 3 * 64, 64, 64));
    EXPECT_EQ(ghost->getName(), "");

    // His trap sense is raised for this check.
    g_player->secondaryTotal[kStatTrapSense] = 2;
    // Now one square from the hero, within the raised trap sense.
    ghost->placeAt(6, 4, level, 0);
    frame();
    const int left = 6 * 64 + 16, top = 4 * 64 + 32;
    // The outline runs one pixel outside the block's left edge, at 400 - 1, and the middle of the
    // block stays background: the body itself is not drawn.
    EXPECT_EQ(testsupport::pixelRgb(g_screen, left - 1, top + 10), 0xff0000u);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, left + 16, top + 16), kBackground);
    EXPECT_EQ(ghost->getName(), "Unseen");

    // Without its name the first monster draws no glow.
    named->hasCustomName = 0;
    frame();
    EXPECT_FALSE(besideNamed());
    // The hero goes while his level still stands.
    delete g_player;
    g_player = nullptr;
}

TEST_F(MonsterTest, FaultAMonsterWithoutLifeDrawsAnEmptyHealthBar) {
    testsupport::HeadlessScreen screen(320, 240);
    ASSERT_TRUE(screen.ok());
    testsupport::writeSpr(kBlockSprite, testsupport::makeSpr(16, 16, {std::vector<uint8_t>(256, 1)}));
    MonsterDef* def = define(std::string(R"(<monster name="M"><stats numFig="1"/><idleSprite down=")") + kBlockSprite +
                             R"("/></monster>)");
    LevelFixture world;
    Level* level = world.add({"....", "...."});
    g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
    Monster* m = new Monster(def);
    m->placeAt(1, 1, level, 0);
    script::begin(0);
    // The pointer rests at (74, 74), inside the monster's square, which spans 64 to 127 both ways.
    script::mouseMove(64 + 10, 64 + 10);
    flipScreen(nullptr);
    m->hp = 5;
    // With 5 of 10 points, half of the 62 columns are red: 0 to 30, and 31 onwards is black. A
    // life of 0 must not be divided by, and leaves the whole bar black.
    for (int life : {10, 0}) {
        m->secondaryTotal[kStatLife] = life;
        // Neither black nor red, so a black pixel proves that the bar was drawn there.
        testsupport::fillRgb(g_screen, 0x123456);
        m->draw();
        m->drawOverlay();
        // The bar starts at the sprite's middle less 31, just above its head: the picture is
        // filled, so its top row (32 above its foot).
        const int barX = 64 + 32 - 31, barY = 64 + 64 - 32 - 4 - 3;
        EXPECT_EQ(testsupport::pixelRgb(g_screen, barX + 61, barY + 1), 0x000000u) << life;
        EXPECT_EQ(testsupport::pixelRgb(g_screen, barX, barY + 1), life > 0 ? 0xff0000u : 0x000000u) << life;
        EXPECT_EQ(testsupport::pixelRgb(g_screen, barX + 30, barY + 1), life > 0 ? 0xff0000u : 0x000000u) << life;
        EXPECT_EQ(testsupport::pixelRgb(g_screen, barX + 31, barY + 1), 0x000000u) << life;
    }
    // Ends the scripted input, so it does not carry over into later tests.
    script::end();
}
