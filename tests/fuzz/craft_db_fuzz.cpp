// The recipe loader over arbitrary bytes, against a few items to name: it must reject or accept,
// never crash or leak. What it accepted is walked as the windows and the book walk it: every
// recipe has one to four inputs and an output, each resolved, and a tool type in range.
#include <cstdint>
#include <cstdlib>

#include "things/craft_db.h"
#include "things/item_db.h"

namespace {

const char kItems[] = "<items><item name='Iron'/><item name='Coal'/><item name='Blade'/></items>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseItemDB("items", kItems, sizeof kItems - 1, ItemIcons::Skip);
    parseCraftDB("fuzz", reinterpret_cast<const char*>(data), size);
    for (const auto& recipe : g_recipes) {
        if (recipe->inputCount < 1 || recipe->inputCount > kRecipeMaxInputs || recipe->outputs.empty()) std::abort();
        for (int k = 0; k < recipe->inputCount; ++k)
            if (!recipe->inputDef[k] || recipe->inputDef[k]->name != recipe->inputName[k]) std::abort();
        for (const CraftOutput& output : recipe->outputs)
            if (!output.def || output.amount < 1 || output.skill < 0) std::abort();
        if (recipe->toolType < 0 || recipe->toolType >= kToolTypeTags) std::abort();
    }
    freeCraftDB();
    freeItemDB();
    return 0;
}
