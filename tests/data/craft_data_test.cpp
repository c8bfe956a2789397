// The recipes the game ships: they load against the shipped items, every name resolves, every
// tool type has recipes, a few are hidden for the bookshelves to teach, and the results' skills
// lie in the range the recipe book shows.

#include "support/test_support.h"
#include "things/craft_db.h"
#include "things/item_db.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShippedRecipes, LoadWithEveryNameResolvedOverEveryToolType) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::string folder = testsupport::sourceFolder() + "/data/game/";
    const std::string spells = testsupport::readFile(folder + "spellDB.xml");
    const std::string items = testsupport::readFile(folder + "itemDB.xml");
    const std::string crafts = testsupport::readFile(folder + "craftDB.xml");
    const bool spellsLoaded = parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip);
    const bool itemsLoaded = parseItemDB("itemDB.xml", items.data(), items.size(), ItemIcons::Skip);
    const bool craftsLoaded = parseCraftDB(kCraftDBPath, crafts.data(), crafts.size(), DatabaseScope::Whole);
    const std::string log = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(spellsLoaded && itemsLoaded && craftsLoaded) << log;
    // A dropped recipe would shift every later index of the saved heroes.
    EXPECT_EQ(log.find("dropped"), std::string::npos) << log;
    int perType[kToolTypeTags] = {};
    int hidden = 0;
    for (const auto& recipe : g_recipes) {
        EXPECT_GE(toolTypeOfTag(recipe->toolTag), 0) << recipe->toolTag;
        ++perType[recipe->toolType];
        hidden += recipe->hidden;
        for (const CraftOutput& output : recipe->outputs) {
            EXPECT_GE(output.skill, 0);
            EXPECT_LE(output.skill, 10) << output.name;
        }
    }
    for (int count : perType) EXPECT_GE(count, 5);
    EXPECT_EQ(hidden, 8);
    freeCraftDB();
    freeItemDB();
    freeSpellDB();
}
