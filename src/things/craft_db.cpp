/*
 * Reads crafting recipes from XML into g_recipes and answers questions about them. The handler
 * builds one recipe at a time: the opening craft element starts it, nested elements fill it, and
 * the closing one checks it and either stores it or drops it with a warning. Item names are
 * resolved to definitions during parsing, so the item database must be loaded first. A recipe's
 * place in g_recipes then serves as its number in the hero's lists of known recipes.
 */
#include "things/craft_db.h"

#include "creatures/player.h"
#include "things/item_db.h"

#include <algorithm>

// Each recipe is allocated on its own, so its address stays valid while the vector grows and
// recipeIndex() can search by pointer.
std::vector<std::unique_ptr<Recipe>> g_recipes;

namespace {

// A tag's position is its tool type, so "alchemy" is 0 and "still" is 1. Reordering them changes
// the number toolTypeOfTag() gives and the list a recipe is learnt into.
const char* const kToolTags[kToolTypeTags] = {"alchemy", "still", "grinder", "ingot", "tinkerer", "smithing"};

constexpr int kMostAmount = 999;
constexpr int kMostSkill = 100;

// The last definition bearing the name exactly: a later definition of the same name wins.
ItemDef* lastDefinitionNamed(const std::string& name) {
    ItemDef* found = nullptr;
    for (const auto& definition : g_allItemDefs) {
        if (definition->name == name) found = definition.get();
    }
    return found;
}

class CraftHandler : public XmlDatabaseHandler {
public:
    explicit CraftHandler(DatabaseScope scope) { setScope(scope, "crafts"); }

    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "craft")) {
            current_ = std::make_unique<Recipe>();
            current_->hidden = readHidden(a);
            return;
        }
        // Inputs, outputs and tools outside a craft have no recipe to fill.
        if (!current_) return;
        if (namesEqual(name, "input")) {
            // Keeps the write below inside the fixed input arrays; an extra input is skipped while
            // the recipe itself goes on.
            if (current_->inputCount >= kRecipeMaxInputs) {
                warn("<input> beyond the fourth of a <craft> is skipped; a window has four slots");
                return;
            }
            current_->inputName[current_->inputCount++] = a.getString("name");
        } else if (namesEqual(name, "output")) {
            CraftOutput output;
            output.name = a.getString("name");
            output.amount = readInt(a, "amount", 1, kMostAmount, 1);
            output.skill = readInt(a, "skill", 0, kMostSkill, 0);
            output.def = lastDefinitionNamed(output.name);
            current_->outputs.push_back(output);
        } else if (namesEqual(name, "tool")) {
            current_->toolTag = a.getString("tag");
            const int type = toolTypeOfTag(current_->toolTag);
            // An unknown tag leaves the recipe's type as it was, although its text is still
            // stored.
            if (type >= 0) current_->toolType = type;
        }
    }

    void endElement(const char* name) override {
        if (!namesEqual(name, "craft") || !current_) return;
        // Inputs are resolved only here, when all their names are in, while outputs were resolved
        // as they were read. Both must be done before unusable() looks for missing definitions.
        for (int k = 0; k < current_->inputCount; ++k) current_->inputDef[k] = lastDefinitionNamed(current_->inputName[k]);
        const std::string why = unusable(*current_);
        if (why.empty()) {
            g_recipes.push_back(std::move(current_));
        } else {
            warn("<craft> " + why + "; the recipe is dropped");
        }
        // Clears a rejected recipe and returns to the state between crafts, in which stray inputs,
        // outputs and tools are ignored.
        current_.reset();
    }

private:
    // Any non-zero number hides the recipe; a value that is no number leaves it standard.
    int readHidden(const XmlAttributes& a) {
        const char* text = a.find("hidden");
        if (!text) return 0;
        long long value = 0;
        if (!parseWholeNumber(text, value)) {
            warn(std::string("<craft> hidden is \"") + text + "\", not a number; the recipe is standard");
            return 0;
        }
        return value != 0 ? 1 : 0;
    }

    // Why the windows, the book and the dialog could not use the recipe; empty when they can.
    static std::string unusable(const Recipe& recipe) {
        if (recipe.inputCount == 0) return "has no <input>";
        if (recipe.outputs.empty()) return "has no <output>";
        for (int k = 0; k < recipe.inputCount; ++k) {
            if (!recipe.inputDef[k]) return "names the input \"" + recipe.inputName[k] + "\", which no item bears";
        }
        for (const CraftOutput& output : recipe.outputs) {
            if (!output.def) return "names the output \"" + output.name + "\", which no item bears";
        }
        return "";
    }

    std::unique_ptr<Recipe> current_;
};

}  // namespace

int toolTypeOfTag(const std::string& tag) {
    for (int i = 0; i < kToolTypeTags; ++i) {
        if (tag == kToolTags[i]) return i;
    }
    return -1;
}

const char* toolTagOfType(int toolType) {
    return toolType >= 0 && toolType < kToolTypeTags ? kToolTags[toolType] : "";
}

bool parseCraftDB(const char* name, const char* data, size_t size, DatabaseScope scope) {
    CraftHandler handler(scope);
    return parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
}

bool loadCraftDB() {
    CraftHandler handler(DatabaseScope::Whole);
    return loadXmlDatabase(kCraftDBPath, handler);
}

// Recipe pointers dangle after this, and numbers held in a hero's lists no longer lead to a
// recipe.
void freeCraftDB() { g_recipes.clear(); }

// Appends without looking for duplicates, so it is meant for a hero whose lists are still empty.
// Each number goes into the list of the recipe's own tool type, the one list heroKnowsRecipe()
// searches.
void learnStandardRecipes(Player& hero) {
    for (size_t i = 0; i < g_recipes.size(); ++i) {
        const Recipe& recipe = *g_recipes[i];
        if (!recipe.hidden) hero.knownRecipes[recipe.toolType].push_back(static_cast<int>(i));
    }
}

bool heroKnowsRecipe(const Player& hero, int index) {
    // The range check must come first, because the index is used to look up the tool type; a stale
    // or negative number simply counts as unknown.
    if (index < 0 || index >= static_cast<int>(g_recipes.size())) return false;
    const std::vector<int>& known = hero.knownRecipes[g_recipes[index]->toolType];
    return std::find(known.begin(), known.end(), index) != known.end();
}

// Compares addresses, not contents, so a copy of a stored recipe gives -1, as does null.
int recipeIndex(const Recipe* recipe) {
    for (size_t i = 0; i < g_recipes.size(); ++i) {
        if (g_recipes[i].get() == recipe) return static_cast<int>(i);
    }
    return -1;
}
