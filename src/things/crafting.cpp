// What a click inside a toolkit's window does: items move between the hand and the slots, the
// result is taken, auto-fill fetches the selected recipe's inputs from the pack and the belt, and
// the craft button matches the slots against the recipes of the window's tag. The herring cube
// turns whatever is dropped on its output into herring.

#include "things/toolkit.h"
#include "creatures/world_tick.h"
#include "things/tutorial_db.h"
#include "things/tutorial_steps.h"

#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "levels/object_queues.h"
#include "magic/spell_casting.h"
#include "platform/input.h"
#include "platform/random.h"
#include "things/craft_db.h"
#include "things/inventory.h"
#include "things/item_factory.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <cmath>

namespace {

constexpr char kHerringCubeTag[] = "herring";
constexpr char kHerringName[] = "Herring";
constexpr char kHerringCubeName[] = "Hermetic Herring Cube";
// The close box reacts a little beyond the 20 pixels it is drawn in.
constexpr int kCloseBoxReach = 24;

bool inside(int x, int y, int x1, int y1, int x2, int y2) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }

// The name of the definition an item was made from, a toolkit's included; empty without one.
std::string definitionName(const Item* item) {
    if (!item) return "";
    if (item->def) return item->def->name;
    if (const auto* toolkit = dynamic_cast<const Toolkit*>(item)) return toolkit->toolkitDef ? toolkit->toolkitDef->name : "";
    return "";
}

// A single item of the definition, stackable, as a slot takes one off a stack; null when the
// definition makes none.
Item* singleOf(ItemDef* def, const Item* from) {
    Item* one = createItem(def);
    if (!one) return nullptr;
    one->stackable = 1;
    one->count = 1;
    one->unpaid = from->unpaid;
    one->craftedMark = from->craftedMark;
    return one;
}

void destroyItem(Item* item) { queueDestroy(item); }

// The held item and the slot's trade places, merge, or one is split off onto an empty slot.
void dropIntoSlot(Item*& slot) {
    Item* held = g_heldItem;
    if (!slot) {
        Item* one = held->count > 1 && held->def ? singleOf(held->def, held) : nullptr;
        if (one) {
            slot = one;
            held->count -= 1;
        } else {
            slot = held;
            g_heldItem = nullptr;
        }
        return;
    }
    if (held->stackable && canMergeStacks(slot, held)) {
        slot->count += held->count;
        g_heldItem = nullptr;
        destroyItem(held);
        return;
    }
    g_heldItem = slot;
    slot = held;
}

// One item of the definition from the pack's cells in order, else from the belt; null when the
// hero carries none.
Item* takeOneCarried(ItemDef* def) {
    for (Item* item : g_inventoryGrid) {
        if (!item || item->def != def) continue;
        if (item->stackable && item->count > 1) {
            Item* one = singleOf(def, item);
            if (one) item->count -= 1;
            return one;
        }
        removeItemFromInventory(item);
        return item;
    }
    if (!g_player) return nullptr;
    for (Item*& slot : g_player->belt) {
        Item* item = slot;
        if (!item || item->def != def) continue;
        if (item->stackable && item->count > 1) {
            Item* one = singleOf(def, item);
            if (one) item->count -= 1;
            return one;
        }
        slot = nullptr;
        item->inInventory = 0;
        return item;
    }
    return nullptr;
}

// Which slots satisfy the recipe's inputs, each slot used once; empty when it is not satisfied.
std::vector<int> matchRecipe(const Recipe& recipe, Item* const slots[kToolkitMaxSlots]) {
    bool used[kToolkitMaxSlots] = {};
    std::vector<int> picked;
    for (int k = 0; k < recipe.inputCount; ++k) {
        if (recipe.inputName[k].empty()) continue;
        int found = -1;
        for (int s = 0; s < kToolkitMaxSlots && found < 0; ++s) {
            if (!used[s] && slots[s] && slots[s]->def && slots[s]->def->name == recipe.inputName[k]) found = s;
        }
        if (found < 0) return {};
        used[found] = true;
        picked.push_back(found);
    }
    // A recipe of only empty names would make something of nothing.
    return picked;
}

void useUpInputs(Item* slots[kToolkitMaxSlots], const std::vector<int>& used) {
    for (int s : used) {
        Item* item = slots[s];
        item->count -= 1;
        if (item->count > 0) continue;
        slots[s] = nullptr;
        destroyItem(item);
    }
}

// How many herring the held item makes in the cube.
int herringYield(const Item& held) {
    if (definitionName(&held) == kHerringName) return held.count;
    if (!held.stackable) return 1;
    const int divider = std::max(1, getTweakInt("herring divider"));
    return static_cast<int>(std::ceil(static_cast<float>(held.count) / static_cast<float>(divider)));
}

}  // namespace

ToolkitClick ToolkitWindow::onClick(int lx, int ly) {
    ToolkitClick click;
    if (lx < 0 || lx > width || ly < 0 || ly > height) return click;
    const ToolkitLayout& l = layout();
    click.taken = true;
    if (inside(lx, ly, l.closeX, l.closeY, l.closeX + kCloseBoxReach, l.closeY + kCloseBoxReach)) {
        click.close = true;
        g_selectedRecipe = nullptr;
        return click;
    }
    const bool onOutput = inside(lx, ly, l.outputX1, l.outputY1, l.outputX2, l.outputY2);
    if (l.tag == kHerringCubeTag) {
        if (onOutput) click = onHerringCubeOutput();
        return click;
    }
    for (int i = 0; i < l.numSlots; ++i) {
        if (!inside(lx, ly, l.slotX1[i], l.slotY1[i], l.slotX2[i], l.slotY2[i])) continue;
        if (!g_heldItem) {
            g_heldItem = input[i];
            input[i] = nullptr;
        } else {
            dropIntoSlot(input[i]);
        }
        return click;
    }
    if (onOutput && output && !g_heldItem) {
        if (!(getModStateLogged() & KMOD_SHIFT)) {
            g_heldItem = output;
        } else if (!addItemToInventory(output, 0)) {
            click.taken = false;
            return click;
        }
        output = nullptr;
        return click;
    }
    if (autoFillW > 0 && inside(lx, ly, l.autoFillX, l.autoFillY, l.autoFillX + autoFillW, l.autoFillY + autoFillH)) {
        autoFill();
    }
    if (recipeButtonW > 0 &&
        inside(lx, ly, l.recipeButtonX, l.recipeButtonY, l.recipeButtonX + recipeButtonW, l.recipeButtonY + recipeButtonH)) {
        click.openRecipeBook = toolTypeOfTag(l.tag);
    }
    if (inside(lx, ly, l.craftButtonX, l.craftButtonY, l.craftButtonX + craftButtonW, l.craftButtonY + craftButtonH)) {
        craft();
    }
    return click;
}

ToolkitClick ToolkitWindow::onHerringCubeOutput() {
    ToolkitClick click;
    click.taken = true;
    if (!g_heldItem) {
        g_heldItem = output;
        output = nullptr;
        return click;
    }
    Item* held = g_heldItem;
    const bool isCube = definitionName(held) == kHerringCubeName;
    const int yield = herringYield(*held);
    g_heldItem = nullptr;
    destroyItem(held);
    if (isCube) {
        click.close = true;
        SpellDef* paradox = findSpellDefByName("Herring Paradox");
        if (paradox && g_player) castSpell(paradox, g_player->x, g_player->y, g_player->x, g_player->y, g_player, "by the Herring Paradox");
        return click;
    }
    if (yield == 0) {
        click.taken = false;
        return click;
    }
    if (!output) {
        output = createItemByName(kHerringName);
        if (output) {
            output->stackable = 1;
            output->count = yield;
        }
    } else {
        output->count += yield;
    }
    playSound("herring");
    return click;
}

void ToolkitWindow::autoFill() {
    const Recipe* recipe = g_selectedRecipe;
    if (!recipe || recipe->toolTag != layout().tag) return;
    for (int j = 0; j < kToolkitMaxSlots; ++j) {
        if (input[j] && input[j]->def != recipe->inputDef[j]) return;
    }
    for (int j = 0; j < layout().numSlots; ++j) {
        if (recipe->inputDef[j] && !input[j]) input[j] = takeOneCarried(recipe->inputDef[j]);
    }
}

void ToolkitWindow::craft() {
    const std::string& tag = layout().tag;
    if (g_selectedRecipe && g_selectedRecipe->toolTag == tag) {
        const std::vector<int> used = matchRecipe(*g_selectedRecipe, input);
        if (!used.empty() && makeCraft(*g_selectedRecipe)) useUpInputs(input, used);
        return;
    }
    const Recipe* best = nullptr;
    std::vector<int> bestUsed;
    for (const auto& recipe : g_recipes) {
        if (recipe->toolTag != tag) continue;
        std::vector<int> used = matchRecipe(*recipe, input);
        if (used.empty() || used.size() <= bestUsed.size()) continue;
        best = recipe.get();
        bestUsed = std::move(used);
    }
    if (best && !output && makeCraft(*best)) useUpInputs(input, bestUsed);
}

bool ToolkitWindow::makeCraft(const Recipe& recipe) {
    const int level = craftingLevelForTag(layout().tag);
    int best = -1;
    for (const CraftOutput& candidate : recipe.outputs) {
        if (candidate.skill <= level && candidate.skill >= best) best = candidate.skill;
    }
    std::vector<const CraftOutput*> candidates;
    for (const CraftOutput& candidate : recipe.outputs) {
        if (candidate.skill == best) candidates.push_back(&candidate);
    }
    if (best < 0 || candidates.empty()) {
        addMessage("You are not yet crafty enough to craft this craft!");
        return false;
    }
    const CraftOutput& chosen = *candidates[randomBelow(static_cast<int>(candidates.size()))];
    if (output && definitionName(output) == chosen.name) {
        output->count += chosen.amount;
    } else if (output) {
        // The result already there is another item, which must not be lost.
        return false;
    } else {
        if (!layout().craftSound.empty()) playSound(layout().craftSound.c_str());
        output = createItemByName(chosen.name.c_str());
        if (output) {
            output->stackable = 1;
            output->count = chosen.amount;
        }
    }
    if (output) {
        if (g_tutorialMode) tutorialTrigger(kTutorialMakeCraft, chosen.name.c_str());
        output->craftedMark = 1;
    }
    return true;
}
