/*
 * Feeds short XML texts to the recipe parser and checks which recipes it stores in g_recipes,
 * which it drops with a warning and which faults make it refuse the whole text. Recipes point at
 * item definitions, so the items are parsed before them and freed after them. The last test hands
 * a parsed list to a new hero, who keeps what he knows as lists of recipe indices, one list per
 * tool type.
 */
#include "creatures/game_events.h"
#include "creatures/player.h"
#include "engine/sprite_purge.h"
#include "support/malformed_input.h"
#include "support/test_support.h"
#include "things/craft_db.h"
#include "things/item_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two definitions named "Iron": recipes take the later one.
const char kItems[] = R"(<items>
    <item name="Iron"/><item name="Coal"/><item name="Iron"/><item name="Blade"/><item name="Potion"/>
  </items>)";

struct CraftDbTest : ::testing::Test {
    void SetUp() override {
        freeCraftDB();
        freeItemDB();
        // The size less one leaves out the string's closing zero, which is not part of the XML.
        ASSERT_TRUE(parseItemDB("items", kItems, sizeof kItems - 1, ItemIcons::Skip));
    }
    void TearDown() override {
        freeCraftDB();
        freeItemDB();
    }
    bool parse(const std::string& xml) { return parseCraftDB("game//craftDB.xml", xml.data(), xml.size()); }
    // One craft of the given attributes on the <craft> and its tools, around one input and output.
    static std::string craft(const std::string& craftAttributes, const std::string& tools) {
        // The attributes are pasted in as they stand, so callers pass them whole with their
        // quotes, or an empty string for none.
        return "<craft " + craftAttributes + "><input name='Iron'/><output name='Blade'/>" + tools + "</craft>";
    }
};

}  // namespace

TEST_F(CraftDbTest, HiddenIsAnyNonZeroNumberAndTextLeavesARecipeStandard) {
    const std::pair<const char*, int> cases[] = {{"hidden='0'", 0}, {"hidden='1'", 1}, {"hidden='2'", 1},
                                                 {"hidden='-1'", 1}, {"hidden='x'", 0}, {"", 0}};
    for (const auto& [attribute, hidden] : cases) {
        // Emptied in each round so that recipe 0 is the one just parsed and the size check holds.
        freeCraftDB();
        ASSERT_TRUE(parse(craft(attribute, "<tool tag='alchemy'/>"))) << attribute;
        ASSERT_EQ(g_recipes.size(), 1u);
        // The value is stored as a plain 0 or 1: both 2 and -1 become 1, while 'x' reads as zero
        // without failing the parse.
        EXPECT_EQ(g_recipes[0]->hidden, hidden) << attribute;
    }
}

TEST_F(CraftDbTest, ToolTagsCompareExactlyAndTheLastKnownTagSetsTheType) {
    struct Case {
        const char* tools;
        const char* tag;
        // The tag and the type are set apart from each other. With "ingot" followed by "anvil" the
        // tag becomes "anvil", but the type stays with ingot because anvil is not a known tag.
        int type;
    };
    const Case cases[] = {
        {"<tool tag='Alchemy'/>", "Alchemy", kToolAlchemy},
        {"<tool tag='still'/><tool tag='smithing'/>", "smithing", kToolSmithing},
        {"<tool tag='ingot'/><tool tag='anvil'/>", "anvil", kToolIngot},
    };
    for (const Case& c : cases) {
        freeCraftDB();
        ASSERT_TRUE(parse(craft("", c.tools))) << c.tools;
        EXPECT_EQ(g_recipes[0]->toolTag, c.tag);
        EXPECT_EQ(g_recipes[0]->toolType, c.type) << c.tools;
    }
    // The lookup itself reports the capitalised word as unknown; the recipe above has the alchemy
    // type because it keeps its default.
    EXPECT_EQ(toolTypeOfTag("Alchemy"), -1);
}

TEST_F(CraftDbTest, NamesResolveToTheLaterDefinitionAndOutputsDefaultToOneAtSkillZero) {
    // The mixed case in CRAFT, Input and NAME shows that element and attribute names are matched
    // without regard to case.
    ASSERT_TRUE(parse(R"(<crafts><CRAFT><Input NAME="Iron"/><input name="Coal"/>
        <output name="Blade"/><output name="Iron" amount="3" skill="7"/><tool tag="smithing"/></CRAFT></crafts>)"));
    ASSERT_EQ(g_recipes.size(), 1u);
    const Recipe& recipe = *g_recipes[0];
    EXPECT_EQ(recipe.inputCount, 2);
    // Iron is defined at indices 0 and 2, and the recipe must point at 2.
    EXPECT_EQ(recipe.inputDef[0], g_allItemDefs[2].get());
    EXPECT_EQ(recipe.inputDef[1]->name, "Coal");
    // Places past inputCount stay null.
    EXPECT_EQ(recipe.inputDef[2], nullptr);
    ASSERT_EQ(recipe.outputs.size(), 2u);
    EXPECT_EQ(recipe.outputs[0].amount, 1);
    EXPECT_EQ(recipe.outputs[0].skill, 0);
    EXPECT_EQ(recipe.outputs[1].def, g_allItemDefs[2].get());
    EXPECT_EQ(recipe.outputs[1].amount, 3);
    EXPECT_EQ(recipe.outputs[1].skill, 7);
}

TEST_F(CraftDbTest, RecipesTheWindowsCannotUseAreDroppedAndAFifthInputIsSkipped) {
    struct Case {
        std::string body;
        bool kept;
        // Words looked for in what the parser prints, so that each case fails for its own reason
        // and not for another.
        const char* warning;
    };
    const Case cases[] = {
        {"<input name='Iron'/><input name='Iron'/><input name='Coal'/><input name='Coal'/><input name='Potion'/>"
         "<output name='Blade'/>",
         true, "beyond the fourth"},
        {"<output name='Blade'/>", false, "has no <input>"},
        {"<input name='Iron'/>", false, "has no <output>"},
        {"<input name='Tin'/><output name='Blade'/>", false, "\"Tin\", which no item bears"},
        {"<input name='Iron'/><output name='Tin'/>", false, "\"Tin\", which no item bears"},
    };
    for (const Case& c : cases) {
        freeCraftDB();
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        // A recipe that is dropped does not fail the parse: the call succeeds and g_recipes is
        // simply left empty.
        ASSERT_TRUE(parse("<craft>" + c.body + "<tool tag='tinkerer'/></craft>")) << c.body;
        // Both streams are joined, so the test does not depend on which of them carries the
        // warning.
        const std::string said = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_recipes.size(), c.kept ? 1u : 0u) << c.body;
        EXPECT_NE(said.find(c.warning), std::string::npos) << said;
    }
    freeCraftDB();
    ASSERT_TRUE(parse("<craft>" + cases[0].body + "</craft>"));
    EXPECT_EQ(g_recipes[0]->inputCount, kRecipeMaxInputs);
    // Of the inputs Iron, Iron, Coal, Coal and Potion the first four are kept in order, so the
    // last place holds Coal and Potion is gone.
    EXPECT_EQ(g_recipes[0]->inputName[3], "Coal");
}

TEST_F(CraftDbTest, MalformedDatabasesAreRefusedNamingTheFault) {
    // Each text is paired with a word its error must contain. A bad amount refuses the whole text
    // although a good recipe stands before it, whereas hidden='x' in the earlier test is let
    // through as zero.
    testsupport::expectEachRefused(
        {
            {"", "malformed"},
            {"<crafts><craft><input name='Iron'/>", "malformed"},
            {"<crafts>" + craft("", "") + "<craft><input name='Iron'/><output name='Blade' amount='x'/></craft></crafts>",
             "amount"},
            {"<crafts><craft><input name='Iron'/><output name='Blade' skill='-1'/></craft></crafts>", "skill"},
        },
        "game//craftDB.xml", [this](const std::string& xml) { return parse(xml); }, [] { freeCraftDB(); });
}

TEST_F(CraftDbTest, ANewHeroLearnsEveryStandardRecipeByItsToolType) {
    // Four recipes with indices 0 to 3: a hidden alchemy one, then alchemy, smithing and alchemy.
    ASSERT_TRUE(parse("<crafts>" + craft("hidden='1'", "<tool tag='alchemy'/>") + craft("", "<tool tag='alchemy'/>") +
                      craft("", "<tool tag='smithing'/>") + craft("", "<tool tag='alchemy'/>") + "</crafts>"));
    // A hero of his own, off the game: his new-hero event and his sprites go with the test.
    auto hero = std::make_unique<Player>();
    clearGameEvents();
    learnStandardRecipes(*hero);
    // The lists hold positions in g_recipes, not counts within a type: alchemy gets 1 and 3,
    // smithing 2, and the hidden 0 appears in neither.
    EXPECT_EQ(hero->knownRecipes[kToolAlchemy], (std::vector<int>{1, 3}));
    EXPECT_EQ(hero->knownRecipes[kToolSmithing], std::vector<int>{2});
    for (int type : {kToolStill, kToolGrinder, kToolIngot, kToolTinkerer}) EXPECT_TRUE(hero->knownRecipes[type].empty());
    EXPECT_TRUE(heroKnowsRecipe(*hero, 3));
    EXPECT_FALSE(heroKnowsRecipe(*hero, 0));
    // The hero is destroyed before the sprites, so nothing of his outlives the sprites he used.
    hero.reset();
    freeEverySprite();
}
