#pragma once
// The crafting recipes, "game//craftDB.xml": what a toolkit's window makes of the items laid into
// its slots. Read once at start-up, after the item database whose names the recipes resolve, and
// kept for the run. A recipe is known by its place in the file: the hero's known recipes and his
// saved record hold those places, so recipes are appended, never inserted, moved or removed.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/xml_database.h"

struct ItemDef;
class Player;

inline constexpr char kCraftDBPath[] = "game//craftDB.xml";

// The most inputs a recipe takes: a window has at most four slots.
constexpr int kRecipeMaxInputs = 4;

// A recipe's tool tag as a number: the hero's known-recipe lists and the recipe book's tabs.
enum ToolType {
    kToolAlchemy = 0,
    kToolStill = 1,
    kToolGrinder = 2,
    kToolIngot = 3,
    kToolTinkerer = 4,
    kToolSmithing = 5,
};
constexpr int kToolTypeTags = 6;

struct CraftOutput {
    std::string name;
    int amount = 1;
    // Null when no definition bears the name.
    ItemDef* def = nullptr;
    // The crafting level the hero needs for this result.
    int skill = 0;
};

struct Recipe {
    int inputCount = 0;
    int hidden = 0;
    std::string inputName[kRecipeMaxInputs];
    ItemDef* inputDef[kRecipeMaxInputs] = {};
    std::vector<CraftOutput> outputs;
    // Compared exactly with a window's tag.
    std::string toolTag;
    int toolType = kToolAlchemy;
};

// File order; a recipe's index is its place here.
extern std::vector<std::unique_ptr<Recipe>> g_recipes;

// The tool type of a tag, by exact comparison; -1 for none of the six.
int toolTypeOfTag(const std::string& tag);
// The tag of a tool type; empty outside 0..5.
const char* toolTagOfType(int toolType);

// Loads "game//craftDB.xml" as a whole database. False, with a message naming the file, when it
// is missing or malformed. A fifth input is skipped with a warning; a recipe without an input or
// an output, or with a name no item definition bears, is dropped with a warning.
bool loadCraftDB();
// The same over bytes in memory (tests and fuzzing); appends to g_recipes.
bool parseCraftDB(const char* name, const char* data, size_t size, DatabaseScope scope = DatabaseScope::Fragment);
void freeCraftDB();

// A new game: the hero learns every recipe that is not hidden, in index order.
void learnStandardRecipes(Player& hero);
// Whether the hero's list of the recipe's tool type holds its index.
bool heroKnowsRecipe(const Player& hero, int recipeIndex);
// The recipe's index in g_recipes; -1 when it is not there.
int recipeIndex(const Recipe* recipe);
