/*
 * Checks the damage type tables, the 16-word array format used in saves, the mapping to weapon
 * classes and the loading of impact animations. The first three are plain calls with expected
 * results. The animation test builds picture files on disk, loads them into global sprite pointers
 * and the shared cache, and must clear both before it ends.
 */
#include "world/damage_types.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "support/picture_fixtures.h"

// The match is exact: another case, a shortened word, a space at either end or a near spelling
// gives -1.
TEST(DamageTypes, ParseDamageTypeMatchesTheWordsExactly) {
    const struct {
        const char* word;
        int type;
    } cases[] = {
        {"crushing", 0},   {"slashing", 1},    {"blasting", 2},    {"piercing", 3},
        {"toxic", 7},      {"putrefying", 11}, {"aethereal", 13},  {"existential", 15},
        {"Crushing", -1},  {"CRUSHING", -1},   {"crush", -1},      {"", -1},
        {" crushing", -1}, {"crushing ", -1},  {"putrifying", -1}, {"aetherial", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseDamageType(c.word), c.type) << '"' << c.word << '"';
    }
    // Each internal name must lead back to its own index. The display names must not parse, so the
    // two tables cannot be exchanged.
    for (int type = 0; type < kDamageTypeCount; ++type) {
        EXPECT_EQ(parseDamageType(g_damageTypeNames[type]), type);
        EXPECT_EQ(parseDamageType(g_damageTypeDisplayNames[type]), -1);
    }
}

TEST(DamageTypes, IntArrayRoundTripIs64LittleEndianBytes) {
    int written[kDamageTypeCount];
    // Gives numbers from -8000024 to 7000021 with a zero at index 8, so both signs and several
    // bytes of a word are used.
    for (int i = 0; i < kDamageTypeCount; ++i) written[i] = (i - 8) * 1000003;
    written[0] = 0x01020304;
    SaveWriter out;
    writeIntArray16(written, out);
    ASSERT_EQ(out.bytes().size(), 64u);
    // 0x01020304 must come out low byte first, as 04 03 02 01.
    EXPECT_EQ(out.bytes().substr(0, 4), std::string("\x04\x03\x02\x01", 4));

    SaveReader in(out.bytes());
    int read[kDamageTypeCount] = {};
    readIntArray16(read, in);
    EXPECT_FALSE(in.failed());
    EXPECT_TRUE(in.atEnd());
    for (int i = 0; i < kDamageTypeCount; ++i) EXPECT_EQ(read[i], written[i]) << i;
}

TEST(DamageTypes, WeaponClassOfEachKind) {
    // Kinds 0 to 5 map to themselves and 6 shares class 4. Anything else tried, from 7 and 1000 to
    // a negative kind, falls back to class 2.
    const int expected[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 4}, {7, 2}, {-1, 2}, {1000, 2}};
    for (const auto& c : expected) EXPECT_EQ(weaponClassOf(c[0]), c[1]) << c[0];
}

TEST(DamageTypes, ImpactAnimationsLoadEveryFrameOfTheirSeries) {
    testsupport::PictureFolder folder;
    testing::internal::CaptureStdout();
    // Series of 3 (piercing) and 9 (existential) frames; the other types' files are missing.
    for (const auto& series : {std::make_pair("impact_piercing", 3), std::make_pair("impact_existential", 9)}) {
        folder.makeFolder("sprites");
        folder.makeFolder("sprites/sfx");
        folder.makeFolder(std::string("sprites/sfx/") + series.first);
        for (int frame = 0; frame < series.second; ++frame) {
            char name[128];
            // Frames are numbered from 0 with four digits, as in impact_piercing0002.png for the
            // last of three, inside a folder named like the series.
            std::snprintf(name, sizeof name, "sprites/sfx/%s/%s%04d.png", series.first, series.first, frame);
            // 2 by 2 pixels of 4 channels need the 16 bytes given.
            testsupport::writePng(folder.file(name), 2, 2, 4, std::vector<uint8_t>(16, 200));
        }
    }
    loadImpactAnimations();
    // Even a type whose files are missing gets a sprite, so the pointer is never null after
    // loading. The frame counts below show that the two series on disk were really read.
    for (int type = 0; type < kDamageTypeCount; ++type) EXPECT_NE(g_impactAnimations[type], nullptr) << type;
    EXPECT_EQ(g_impactAnimations[kPiercing]->frameCount, 3);
    EXPECT_EQ(g_impactAnimations[kExistential]->frameCount, 9);
    EXPECT_EQ(g_impactAnimations[kExistential]->frameDelays[0], 150);
    // The cache key is a short word of its own, not the folder or file name of the series.
    EXPECT_EQ(g_impactAnimations[kPiercing], findCachedSprite("pierce"));
    freeEverySprite();
    // They pointed into the cache just freed; a later test that resolves combat must not find them.
    for (Sprite*& impact : g_impactAnimations) impact = nullptr;
    testing::internal::GetCapturedStdout();
}
