// The item database loader over arbitrary bytes, against a few spells to name: it must reject or
// accept, never crash or leak. What it accepted is then walked as the item factory and the random
// pickers walk it: every list holds what its name says, the level lists only their own level, and
// every definition is found again by its name; an item of each is valued and saved and read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "levels/game_obj.h"
#include "platform/save_io.h"
#include "things/item.h"
#include "things/item_db.h"
#include "world/spell_db.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Each item read back announces itself; the fuzzer's figures and the sanitizers' reports
    // still come through standard error.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

namespace {

void expectAll(const std::vector<ItemDef*>& list, int type) {
    for (const ItemDef* d : list)
        if (d->type != type) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string spells =
        "<spells><spell name=\"Spark\" type=\"missile\"/><spell name=\"Mend\" type=\"self\"/></spells>";
    parseSpellDB("spells", spells.data(), spells.size(), SpellPictures::Skip);
    parseItemDB("fuzz", reinterpret_cast<const char*>(data), size, ItemIcons::Skip);
    static volatile long long sink;
    long long total = 0;
    for (auto& def : g_allItemDefs) {
        const ItemDef* found = findItemDefByName(def->name);
        if (!found || found->name != def->name) std::abort();
        if (def->spell && def->spell != findSpellDefByName(def->spellName)) std::abort();
        for (int v : def->damage) total += v;
        for (int v : def->resistances) total += v;
        for (int v : def->secondaryBonus) total += v;
        for (int v : def->skillBonus) total += v;
        total += static_cast<long long>(def->price) * def->maxStack + def->hp + def->mp + def->quality;
        // A toolkit's window has room for its slots.
        const ToolkitLayout& t = def->toolkit;
        if (t.numSlots < 0 || t.numSlots > kToolkitMaxSlots) std::abort();
        for (int i = 0; i < t.numSlots; ++i) total += t.slotX2[i] - t.slotX1[i] + t.slotY2[i] - t.slotY1[i];
        Item item;
        item.def = def.get();
        item.type = def->type;
        item.kind = def->index;
        item.stackable = 1;
        item.count = def->maxStack;
        total += item.getValue() + static_cast<long long>(item.getDescription().size());
        SaveWriter out;
        writeObject(out, &item);
        SaveReader in(out.bytes());
        GameObj* loaded = readObject(in);
        if (!loaded || in.failed() || static_cast<Item*>(loaded)->count != item.count) std::abort();
        delete loaded;
    }
    expectAll(g_weaponDefs, kItemWeapon);
    expectAll(g_armourDefs, kItemArmour);
    expectAll(g_potionDefs, kItemPotion);
    expectAll(g_wandDefs, kItemWand);
    expectAll(g_foodDefs, kItemFood);
    expectAll(g_gemDefs, kItemGem);
    expectAll(g_mushroomDefs, kItemMushroom);
    expectAll(g_toolkitDefs, kItemToolkit);
    expectAll(g_trapDefs, kItemTrap);
    for (const ItemDef* d : g_ammoDefs)
        if (d->weaponClass != kWeaponAmmunition || d->special) std::abort();
    for (const ItemDef* d : g_alchemicalDefs)
        if (!d->alchemical) std::abort();
    for (int level = 0; level < kItemLevelListCount; ++level) {
        for (const ItemDef* d : g_weaponDefsByLevel[level])
            if (d->level != level || d->type != kItemWeapon || d->special) std::abort();
        for (const ItemDef* d : g_armourDefsByLevel[level])
            if (d->level != level || d->type != kItemArmour || d->special) std::abort();
    }
    for (auto& power : g_itemPowers) total += static_cast<long long>(power->description.size()) + (power->spell ? 1 : 0);
    sink = total;
    freeItemDB();
    freeSpellDB();
    return 0;
}
