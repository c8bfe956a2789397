/*
 * Keeps the crafting windows and the toolkit items that open them. The windows are built from the
 * item database first; a toolkit then looks up its window by definition when it is constructed or
 * loaded, and keeps the raw pointer. Using a toolkit or putting it down from the hand does not
 * touch the window directly: it posts an event carrying the window's index.
 */
#include "things/toolkit.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "things/craft_db.h"

#include <algorithm>

std::vector<std::unique_ptr<ToolkitWindow>> g_toolkitWindows;
Recipe* g_selectedRecipe = nullptr;

namespace {

const SerializableRegistrar<Toolkit> registerToolkit("Toolkit");

// Nulls the slot before deleting, so nothing run by the item's destructor can reach the dying item
// through the window. An empty slot is harmless, as deleting null does nothing.
void emptySlot(Item*& slot) {
    Item* item = slot;
    slot = nullptr;
    delete item;
}

}  // namespace

void createToolkitWindows() {
    freeToolkitWindows();
    // Sorts a copy, leaving g_toolkitDefs in its own order; the stable sort keeps definitions of
    // equal index in that order too.
    std::vector<ItemDef*> definitions = g_toolkitDefs;
    std::stable_sort(definitions.begin(), definitions.end(),
                     [](const ItemDef* a, const ItemDef* b) { return a->index < b->index; });
    for (ItemDef* def : definitions) g_toolkitWindows.push_back(std::make_unique<ToolkitWindow>(def));
}

void freeToolkitWindows() {
    // Must precede the clear: the slots are raw pointers, and a window does not delete its items
    // when destroyed. Toolkits made earlier still point at the old windows afterwards.
    deleteToolkitWindowItems();
    g_toolkitWindows.clear();
    g_selectedRecipe = nullptr;
}

ToolkitWindow* windowOfDefinition(const ItemDef* def) {
    for (const auto& window : g_toolkitWindows) {
        if (window->def == def) return window.get();
    }
    return nullptr;
}

int toolkitWindowIndex(const ToolkitWindow* window) {
    for (size_t i = 0; i < g_toolkitWindows.size(); ++i) {
        if (g_toolkitWindows[i].get() == window) return static_cast<int>(i);
    }
    return -1;
}

void deleteToolkitWindowItems() {
    for (const auto& window : g_toolkitWindows) {
        emptySlot(window->output);
        for (Item*& slot : window->input) emptySlot(slot);
    }
}

int craftingLevelForTag(const std::string& tag) {
    if (!g_player) return 0;
    const int* total = g_player->secondaryTotal;
    if (tag == "smithing") return total[kStatSmithing];
    if (tag == "ingot") return std::max(total[kStatSmithing], total[kStatTinkerer]);
    if (tag == "grinder" || tag == "tinkerer") return total[kStatTinkerer];
    return total[kStatAlchemy];
}

Toolkit::Toolkit(ItemDef* definition) : toolkitDef(definition), window(windowOfDefinition(definition)) {
    kind = definition ? definition->index : 0;
    stackable = 1;
    count = 1;
    init();
}

Toolkit::Toolkit(SaveReader& in) : Item(in) {
    readKind(in, g_toolkitDefs, KindMatch::First, "Toolkit");
    // The kind finds the definition; the item itself keeps none, as a new toolkit does.
    toolkitDef = def;
    // From here on the definition must be reached through toolkitDef, as def is null for new and
    // loaded toolkits alike.
    def = nullptr;
    window = windowOfDefinition(toolkitDef);
    init();
}

void Toolkit::init() {
    dropSound = "potion_drop";
    pickUpSound = "potion_get";
    if (toolkitDef && !toolkitDef->iconFile.empty()) {
        setIcon(toolkitDef->iconFile);
        showIconFrame(0);
    }
}

void Toolkit::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
}

int Toolkit::getTypeId() { return getSerializableRegistry()->findTypeId("Toolkit"); }

void Toolkit::placeAt(int x, int y, Level* level, int flag) {
    // Tested before the base class places the item, while the hand can still be compared with it.
    if (this == g_heldItem && window) postGameEvent(numberedEvent(GameEventKind::kCloseToolkitWindow, toolkitWindowIndex(window)));
    Item::placeAt(x, y, level, flag);
}

int Toolkit::use() {
    if (window) postGameEvent(numberedEvent(GameEventKind::kToggleToolkitWindow, toolkitWindowIndex(window)));
    return 0;
}

std::string Toolkit::getDisplayName() { return toolkitDef ? toolkitDef->name : std::string(); }
