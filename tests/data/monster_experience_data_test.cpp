// The experience the shipped monsters give: every kind names its own, and a deeper kind placed at
// random is worth more than any shallower one, so a hero who fights what he meets keeps rising.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "creatures/monster_db.h"
#include "support/test_support.h"
#include "world/spell_db.h"

TEST(ShippedMonsterExperience, EveryKindNamesItsOwnAndTheKindsPlacedAtRandomRiseWithTheirLevel) {
    const std::string spells = testsupport::readFile(testsupport::sourceFolder() + "/data/game/spellDB.xml");
    const std::string xml = testsupport::readFile(testsupport::sourceFolder() + "/data/game/monDB.xml");
    // The spells first, as at start-up: the monsters name them.
    ASSERT_TRUE(parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip));
    ASSERT_TRUE(parseMonDB("monDB.xml", xml.data(), xml.size()));
    int least[kMaxMonsterLevel + 1], most[kMaxMonsterLevel + 1];
    std::fill(std::begin(least), std::end(least), INT_MAX);
    std::fill(std::begin(most), std::end(most), INT_MIN);
    for (const auto& def : g_monsterDefs) {
        // 0 would fall back to the same value for every kind.
        EXPECT_GT(def->xpValue, 0) << def->name;
        if (def->special) continue;
        least[def->level] = std::min(least[def->level], def->xpValue);
        most[def->level] = std::max(most[def->level], def->xpValue);
    }
    for (int level = 1; level <= kMaxMonsterLevel; ++level) {
        ASSERT_NE(least[level], INT_MAX) << "no kind of level " << level;
        EXPECT_GT(least[level], most[level - 1]) << "level " << level;
    }
    freeMonDB();
    freeSpellDB();
}
