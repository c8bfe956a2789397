#include "creatures/ability_quick_slots.h"

#include "creatures/player.h"
#include "creatures/skill_db.h"

namespace {

// Skill items come with the items; until then none is made and the quick bar stays as it is.
Item* newSkillItem(AbilityDef*) { return nullptr; }

}  // namespace

void addNewAbilitiesToQuickbar() {
    if (!g_player) return;
    for (const auto& ability : g_abilityDefs) {
        if (ability->startSkill || !ability->spell) continue;
        if (g_player->skillLevel[ability->skill] == ability->level + 1) addAbilityToFreeQuickSlot(ability.get());
    }
}

void addAbilityToQuickbarByName(const char* name) {
    if (!name) return;
    for (const auto& ability : g_abilityDefs) {
        if (ability->spell && ability->name == name) addAbilityToFreeQuickSlot(ability.get());
    }
}

void addAbilityToFreeQuickSlot(AbilityDef* ability) {
    if (!g_player) return;
    for (Item*& slot : g_player->quickSlots) {
        if (slot) continue;
        slot = newSkillItem(ability);
        return;
    }
}

void placeAbilityInQuickSlot(int slot, AbilityDef* ability) {
    if (!g_player || slot < 0 || slot >= kQuickSlots) return;
    // Readying it for casting comes with the skill items.
    if (Item* item = newSkillItem(ability)) g_player->quickSlots[slot] = item;
}
