#pragma once
// Toolkits: items that open a crafting window. Every toolkit definition of the item database has
// one window, shared by every toolkit made from it; the items lying in its slots are the hero's
// and are saved with him, window by window in the order the database made them. The window's
// place on the screen, whether it is open and its pictures are the interface's; what a click
// inside it does (moving items, crafting, the herring cube) is here (crafting.cpp).

#include <memory>
#include <string>
#include <vector>

#include "things/item.h"

struct Recipe;

// What a click inside a window asks of the screen besides what it did itself.
struct ToolkitClick {
    // The click was the window's: nothing under it sees it.
    bool taken = false;
    // The window is to close.
    bool close = false;
    // The recipe book is to open on this tool type (-1: not asked).
    int openRecipeBook = -1;
};

struct ToolkitWindow {
    explicit ToolkitWindow(ItemDef* definition) : def(definition) {}

    // Its toolkit definition, whose <toolkit> element lays the window out.
    ItemDef* def;
    const ToolkitLayout& layout() const { return def->toolkit; }

    // Sizes of its pictures, set as the interface loads them; a button of width 0 does not exist.
    int width = 0;
    int height = 0;
    int craftButtonW = 0, craftButtonH = 0;
    int recipeButtonW = 0, recipeButtonH = 0;
    int autoFillW = 0, autoFillH = 0;

    Item* input[kToolkitMaxSlots] = {};
    Item* output = nullptr;

    // A click at (lx, ly) from the window's top-left corner, with the hero's hand g_heldItem.
    ToolkitClick onClick(int lx, int ly);
    // Makes the recipe's result for the hero's crafting level; false when refused (nothing is
    // then to be used up).
    bool makeCraft(const Recipe& recipe);

private:
    // The cube's output slot: the hand's item becomes herring, the cube itself a paradox.
    ToolkitClick onHerringCubeOutput();
    // The selected recipe's inputs fetched from the pack, then the belt, into the empty slots.
    void autoFill();
    // The selected recipe when it is of this tag, else the satisfied recipe using most slots.
    void craft();
};

// One per toolkit definition, in the order the item database made them: the save order.
extern std::vector<std::unique_ptr<ToolkitWindow>> g_toolkitWindows;
// Chosen in the recipe book; null when none. Not saved.
extern Recipe* g_selectedRecipe;

// A window for every toolkit definition of the item database, in index order (the old ones go).
void createToolkitWindows();
// Deletes the windows with what lies in them.
void freeToolkitWindows();
// The window of a toolkit definition; null when it has none.
ToolkitWindow* windowOfDefinition(const ItemDef* def);
// The place of a window in g_toolkitWindows; -1 when not there.
int toolkitWindowIndex(const ToolkitWindow* window);
// Deletes every item lying in any window's slots (the hero who owned them is gone).
void deleteToolkitWindowItems();

// The hero's crafting level for a window's tag: smithing, tinkerer, the larger of both for the
// ingot press, alchemy for every other tag.
int craftingLevelForTag(const std::string& tag);

class Toolkit : public Item {
public:
    explicit Toolkit(ItemDef* definition);
    // The base record and the kind; a kind no toolkit definition has refuses the load.
    explicit Toolkit(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    // Put down from the hand, its window closes.
    void placeAt(int x, int y, Level* level, int flag) override;
    // Opens or closes its window; takes no turn.
    int use() override;
    std::string getDisplayName() override;

    ItemDef* toolkitDef = nullptr;
    ToolkitWindow* window = nullptr;

private:
    void init();
};
