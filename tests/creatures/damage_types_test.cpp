/*
 * Checks the damage type names, the storage of 16-int arrays in a file, and the grouping of weapon
 * kinds into classes. The array tests work on a temporary file, which has to be rewound between
 * writing and reading. No state is shared between the tests.
 */
#include "creatures/damage_types.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(DamageTypes, ParseDamageTypeMatchesTheWordsExactly) {
    const struct {
        const char* word;
        int type;
    } cases[] = {
        {"crushing", 0}, {"slashing", 1},  {"blasting", 2},   {"piercing", 3},  {"toxic", 7},
        {"putrefying", 11}, {"aethereal", 13}, {"existential", 15},
        {"Crushing", -1}, {"CRUSHING", -1}, {"crush", -1}, {"", -1}, {" crushing", -1}, {"crushing ", -1},
        {"putrifying", -1}, {"aetherial", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseDamageType(c.word), c.type) << '"' << c.word << '"';
    }
    // Each name in g_damageTypeNames must give back its own index, while the display names are not
    // accepted as input.
    for (int type = 0; type < kDamageTypeCount; ++type) {
        EXPECT_EQ(parseDamageType(g_damageTypeNames[type]), type);
        EXPECT_EQ(parseDamageType(g_damageTypeDisplayNames[type]), -1);
    }
}

TEST(DamageTypes, IntArrayRoundTripIs64LittleEndianBytes) {
    int written[kDamageTypeCount];
    // The values run from -8000024 to 7000021, so negative numbers make the trip too.
    for (int i = 0; i < kDamageTypeCount; ++i) written[i] = (i - 8) * 1000003;
    // Four different bytes make the byte order visible: 0x04 has to come first and 0x01 fourth.
    written[0] = 0x01020304;
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    writeIntArray16(written, file);
    EXPECT_EQ(std::ftell(file), 64);

    std::rewind(file);
    unsigned char head[4];
    ASSERT_EQ(std::fread(head, 1, 4, file), 4u);
    EXPECT_EQ(head[0], 0x04);
    EXPECT_EQ(head[3], 0x01);

    std::rewind(file);
    int read[kDamageTypeCount] = {};
    EXPECT_TRUE(readIntArray16(read, file));
    for (int i = 0; i < kDamageTypeCount; ++i) EXPECT_EQ(read[i], written[i]) << i;
    std::fclose(file);
}

TEST(DamageTypes, ShortReadOfAnIntArrayLeavesTheRestZero) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // One whole int, 7, and half of a second one, whose two bytes must not show up in read[1].
    const unsigned char bytes[6] = {7, 0, 0, 0, 9, 9};
    std::fwrite(bytes, 1, sizeof bytes, file);
    std::rewind(file);
    int read[kDamageTypeCount];
    // Starting from -5 proves that the zeros are written by readIntArray16.
    for (int& value : read) value = -5;
    EXPECT_FALSE(readIntArray16(read, file));
    EXPECT_EQ(read[0], 7);
    for (int i = 1; i < kDamageTypeCount; ++i) EXPECT_EQ(read[i], 0) << i;
    std::fclose(file);
}

TEST(DamageTypes, WeaponClassOfEachKind) {
    // Kind 6 shares class 4, and 7 falls to class 2 like the out-of-range -1 and 1000.
    const int expected[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 4}, {7, 2}, {-1, 2}, {1000, 2}};
    for (const auto& c : expected) EXPECT_EQ(weaponClassOf(c[0]), c[1]) << c[0];
}
