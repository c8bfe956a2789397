/*
 * Checks how a buff starts out, how it is saved and loaded, and when its tooltip shows. Most tests
 * write a buff to a SaveWriter, sometimes change the bytes, and build a second buff from a
 * SaveReader over them. Byte positions in the record are written out by hand, so a change of the
 * save layout must be followed here. The fixture supplies icon files and holds back standard
 * output, while icon sprites come from the shared sprite cache, which is emptied after each
 * fixture test.
 */
#include "world/buff.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "world/spell_db.h"
#include "support/picture_fixtures.h"

using testsupport::makeSpr;
using testsupport::PictureFolder;
using testsupport::writeSpr;

namespace {

// A folder with two icon files; the buffs' "deleting buff" lines are kept out of the output.
struct BuffFixture : testing::Test {
    // Both icons are 1 by 1 pictures, so a size change made on loading would show at once. The
    // capture begins before a test builds its first buff.
    void SetUp() override {
        writeSpr(folder.file("icon.spr"), makeSpr(1, 1, {{1}}));
        writeSpr(folder.file("small.spr"), makeSpr(1, 1, {{2}}));
        testing::internal::CaptureStdout();
    }
    // The buffs local to a test are gone by now, so their lines are already in the captured text.
    // The capture must be ended in each case, even though the text is printed just for a failed
    // test.
    void TearDown() override {
        freeEverySprite();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    PictureFolder folder;
};

// Every saved field set to a value of its own.
Buff busyBuff() {
    // Values differ from a fresh buff's wherever they can: usetimer, applyToPlayer and
    // allowStacking start at 1 and are set to 0 here, and self starts true and becomes false. A
    // field that loading forgot would fall back to its default and be noticed.
    Buff buff("Stoneskin", "icon.spr");
    // With six primary stats this gives -3 to 2, so negative numbers pass through the record too.
    // The ranges of the five arrays barely overlap, which makes a block read in the wrong place
    // visible.
    for (int i = 0; i < kPrimaryStatCount; ++i) buff.primary[i] = i - 3;
    for (int i = 0; i < kSecondaryStatCount; ++i) buff.secondary[i] = 100 + i;
    for (int i = 0; i < kBuffSkillCount; ++i) buff.skill[i] = -i;
    for (int i = 0; i < kDamageTypeCount; ++i) {
        buff.damage[i] = 200 + i;
        buff.resistance[i] = -300 - i;
    }
    buff.fromItem = 1;
    buff.penalty = 1;
    buff.usetimer = 0;
    buff.bad = 1;
    buff.removeNow = 1;
    buff.removable = 1;
    buff.targetHitEffectPercentage = 35;
    buff.playerHitEffectPercentage = 45;
    buff.multiBuff = 3;
    buff.applyToPlayer = 0;
    buff.permanent = 1;
    buff.artifact = 1;
    buff.allowStacking = 0;
    buff.stackSize = 4;
    buff.brittle = 5;
    buff.attacks = 6;
    buff.manaUpkeep = 7;
    buff.manaUpkeepLeft = 8;
    buff.description = "hard as rock";
    buff.gameplayText = "+armour";
    buff.invisible = 1;
    buff.status = 9;
    buff.destroyOnMove = 1;
    buff.self = false;
    buff.extraText = "extra";
    buff.turnsLeft = 11;
    buff.statusCount = 12;
    buff.smallIcon = "small.spr";
    return buff;
}

}  // namespace

TEST_F(BuffFixture, FreshBuffDefaults) {
    Buff buff("Bad Weapon!", "");
    EXPECT_EQ(buff.name, "Bad Weapon!");
    EXPECT_EQ(buff.usetimer, 1);
    EXPECT_TRUE(buff.self);
    EXPECT_EQ(buff.allowStacking, 1);
    EXPECT_EQ(buff.applyToPlayer, 1);
    EXPECT_EQ(buff.targetHitEffectPercentage, 100);
    EXPECT_EQ(buff.playerHitEffectPercentage, 100);
    EXPECT_EQ(buff.iconSprite, nullptr);
    EXPECT_EQ(buff.smallIconSprite, nullptr);
    EXPECT_EQ(buff.halo, nullptr);
    // The two tables run in parallel: entry a of sizes is the length of entry a of zeroed. Damage
    // and resistance share one length, hence the repeated last entry.
    const int* zeroed[] = {buff.secondary, buff.primary, buff.skill, buff.damage, buff.resistance};
    const int sizes[] = {kSecondaryStatCount, kPrimaryStatCount, kBuffSkillCount, kDamageTypeCount, kDamageTypeCount};
    for (int a = 0; a < 5; ++a) {
        for (int i = 0; i < sizes[a]; ++i) EXPECT_EQ(zeroed[a][i], 0) << a << ' ' << i;
    }
    const int counters[] = {
        buff.fromItem,  buff.penalty,   buff.removeNow,   buff.removable, buff.permanent,    buff.artifact,
        buff.bad,       buff.stackSize, buff.brittle,     buff.attacks,   buff.manaUpkeep,   buff.manaUpkeepLeft,
        buff.invisible, buff.turnsLeft, buff.statusCount, buff.multiBuff, buff.destroyOnMove};
    for (int value : counters) EXPECT_EQ(value, 0);

    // The constructor itself finds the sprite by path, whereas the empty path above leaves the
    // pointer null.
    Buff withIcon("Stoneskin", "icon.spr");
    EXPECT_EQ(withIcon.iconSprite, findCachedSprite("icon.spr"));
    EXPECT_NE(withIcon.iconSprite, nullptr);
}

TEST_F(BuffFixture, FaultIconsWereDoubledLikeMapPictures) {
    Buff buff("Stoneskin", "icon.spr");
    ASSERT_NE(buff.iconSprite, nullptr);
    // The file's picture is 1 by 1. A doubled one would measure 2 by 2.
    EXPECT_EQ(buff.iconSprite->width, 1);
    EXPECT_EQ(buff.iconSprite->height, 1);
}

TEST_F(BuffFixture, SaveThenLoadKeepsEverySavedField) {
    Buff original = busyBuff();
    // The halo is set before saving to show that it is not part of the record: the loaded buff has
    // none, though the bytes agree.
    original.halo = getOrLoadSprSprite("halo", "icon.spr", nullptr, false, false, false);
    SaveWriter out;
    original.save(out);
    // The fixed head of 272 bytes, then the absent target-hit spell's presence byte.
    ASSERT_GT(out.bytes().size(), 273u);
    // A zero presence byte stands for no spell, and no name follows it.
    EXPECT_EQ(out.bytes()[272], '\0');

    SaveReader in(out.bytes());
    Buff loaded(in);
    EXPECT_FALSE(in.failed()) << in.error();
    EXPECT_TRUE(in.atEnd());

    // Saving the loaded buff again compares the whole record in one step, so a saved field needs
    // no check of its own. The checks below cover flags stored twice and pointers, which bytes
    // alone do not prove.
    SaveWriter again;
    loaded.save(again);
    EXPECT_EQ(again.bytes(), out.bytes());
    EXPECT_EQ(loaded.usetimer, 0);
    EXPECT_EQ(loaded.removeNow, 1);
    EXPECT_FALSE(loaded.self);
    EXPECT_EQ(loaded.targetHitEffect, nullptr);
    EXPECT_EQ(loaded.playerHitEffect, nullptr);
    EXPECT_EQ(loaded.halo, nullptr);
    EXPECT_EQ(loaded.iconSprite, findCachedSprite("icon.spr"));
    EXPECT_EQ(loaded.smallIconSprite, findCachedSprite("small.spr"));
}

TEST_F(BuffFixture, SecondCopiesOfUsetimerAndRemoveNowWin) {
    Buff original("Haste", "");
    SaveWriter out;
    original.save(out);
    std::string bytes = out.bytes();
    // First copies (head words 2 and 4 after the 62 stat words) say 0; the second copies, after
    // the two hit-effect entries, say 1.
    const size_t firstUsetimer = (6 + 22 + 34 + 2) * 4;
    // After the 272-byte head come a presence byte and a four-byte percentage for each of the two
    // hit effects: 272 + 1 + 4 + 1 + 4 = 282. The second removeNow is the next word, at 286.
    const size_t secondUsetimer = 272 + 1 + 4 + 1 + 4;
    // Changing one byte is enough, because words are stored low byte first and the other three
    // bytes of these small values are zero.
    bytes[firstUsetimer] = 0;
    bytes[firstUsetimer + 8] = 0;
    bytes[secondUsetimer] = 1;
    bytes[secondUsetimer + 4] = 1;
    SaveReader in(bytes);
    Buff loaded(in);
    EXPECT_EQ(loaded.usetimer, 1);
    EXPECT_EQ(loaded.removeNow, 1);
}

TEST_F(BuffFixture, SavedHitEffectSpellThatNoLongerExistsLoadsAsNone) {
    Buff original("Venom", "");
    SaveWriter out;
    original.save(out);
    std::string bytes = out.bytes();
    // Replace the absent target-hit spell by a named one.
    SaveWriter named;
    named.writeByte(1);
    writeString(named, "Forgotten Curse");
    // The record grows here: one zero byte becomes a presence byte of 1 and a name. The loader
    // must still consume the name when the lookup fails, or the percentage after it would be read
    // from the wrong place; atEnd below confirms that it did.
    bytes.replace(272, 1, named.bytes());
    SaveReader in(bytes);
    Buff loaded(in);
    EXPECT_FALSE(in.failed()) << in.error();
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(loaded.targetHitEffect, nullptr);
    EXPECT_EQ(loaded.name, "Venom");
}

TEST_F(BuffFixture, SavedHitEffectSpellsComeBackByName) {
    const std::string spells = "<spells><spell name=\"Venom Sting\"/><spell name=\"Thorn Guard\"/></spells>";
    ASSERT_TRUE(parseSpellDB("test", spells.data(), spells.size(), SpellPictures::Skip));
    Buff original("Venom", "");
    // The second spell of the database is chosen, so a loader that took the first one whatever the
    // name would be caught.
    original.targetHitEffect = findSpellDefByName("Thorn Guard");
    SaveWriter out;
    original.save(out);
    EXPECT_EQ(out.bytes()[272], '\1');
    SaveReader in(out.bytes());
    Buff loaded(in);
    EXPECT_FALSE(in.failed()) << in.error();
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(loaded.targetHitEffect, findSpellDefByName("Thorn Guard"));
    EXPECT_EQ(loaded.playerHitEffect, nullptr);
    // The fixture's TearDown frees sprites but not spells, so the database is emptied here for the
    // tests that follow.
    freeSpellDB();
}

TEST_F(BuffFixture, SavedIconPathsOutsideTheDataFolderAreNotOpened) {
    // An absolute path, a direct step up, a step up hidden behind a folder (one down, two up), and
    // a backslash as separator.
    const char* paths[] = {"/etc/passwd", "../icon.spr", "sprites/../../icon.spr", "ui\\icon.spr"};
    for (const char* path : paths) {
        Buff original("Sly", "");
        // The paths are set after construction with an empty icon, so the constructor has nothing
        // to open and what is tested is the load.
        original.icon = path;
        original.smallIcon = path;
        SaveWriter out;
        original.save(out);
        SaveReader in(out.bytes());
        Buff loaded(in);
        // The text of the path is kept as saved; what is refused is opening it.
        EXPECT_EQ(loaded.icon, path);
        EXPECT_EQ(loaded.iconSprite, nullptr) << path;
        EXPECT_EQ(loaded.smallIconSprite, nullptr) << path;
        EXPECT_EQ(findCachedSprite(path), nullptr) << path;
    }
}

TEST_F(BuffFixture, TruncatedRecordFailsTheLoad) {
    Buff original = busyBuff();
    SaveWriter out;
    original.save(out);
    // The cuts fall at nothing at all, inside the stat words, exactly after the fixed head, and
    // one byte before the end. In each case the load must fail without fetching an icon.
    for (size_t cut : {size_t(0), size_t(100), size_t(272), out.bytes().size() - 1}) {
        std::string bytes = out.bytes().substr(0, cut);
        SaveReader in(bytes);
        Buff loaded(in);
        EXPECT_TRUE(in.failed()) << cut;
        EXPECT_EQ(loaded.iconSprite, nullptr) << cut;
    }
}

TEST(BuffTooltip, TheIconBoxCountsItsRightAndBottomEdgesAndNeedsABuff) {
    Buff buff("Haste", "");
    Buff* slot = &buff;
    Buff* empty = nullptr;
    struct Case {
        int x, y;
        bool over;
    };
    // The icon at (100, 200).
    const Case cases[] = {{100, 200, true}, {132, 232, true}, {116, 216, true}, {99, 200, false},
                          {133, 210, false}, {110, 199, false}, {110, 233, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(showBuffTooltipIfHovered(c.x, c.y, 100, 200, &slot), c.over ? 1 : 0) << c.x << "," << c.y;
    }
    EXPECT_EQ(showBuffTooltipIfHovered(110, 210, 100, 200, &empty), 0);
}
