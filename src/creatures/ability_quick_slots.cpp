/*
 * Fills the hero's quick slots with skill items and readies them for casting. Learning or granting
 * an ability searches for a null slot, while a player's pick overwrites a given one. Digit keys
 * and the wheel both end in readyItem, which records the item in g_targetingItem, where the next
 * wheel step starts.
 */
#include "creatures/ability_quick_slots.h"

#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "creatures/skill_db.h"
#include "things/skill_item.h"

void addNewAbilitiesToQuickbar() {
    if (!g_player) return;
    for (const auto& ability : g_abilityDefs) {
        if (ability->startSkill || !ability->spell) continue;
        const int skill = ability->skill;
        if (skill < 0 || skill >= kSkillCount) continue;
        // Equality, not "at least", adds an ability just once as the skill climbs: one of level 2
        // matches at skill level 3 and no longer at 4.
        if (g_player->skillLevel[skill] == ability->level + 1) addAbilityToFreeQuickSlot(ability.get());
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
    Item*& held = g_player->quickSlots[slot];
    // The token it replaces stands for nothing any more; deleting it unreadies it.
    delete held;
    held = newSkillItem(ability);
    held->use();
}

void clearQuickSlots(Player* hero) {
    if (!hero) return;
    for (Item*& slot : hero->quickSlots) {
        delete slot;
        // Null marks a slot as free, and keeps a second clearing from deleting the token again.
        slot = nullptr;
    }
}

namespace {

void readyItem(Item* item) {
    g_targetingItem = item;
    item->use();
}

// A null item matches the first empty slot; -1 then means every slot is full.
int slotHolding(const Player& hero, const Item* item) {
    for (int slot = 0; slot < kQuickSlots; ++slot) {
        if (hero.quickSlots[slot] == item) return slot;
    }
    return -1;
}

}  // namespace

void readyQuickSlot(int slot) {
    if (!g_player || slot < 0 || slot >= kQuickSlots) return;
    Item* item = g_player->quickSlots[slot];
    if (item && item->isSkillItem()) readyItem(item);
}

void cycleQuickSlots(int step) {
    if (!g_player) return;
    const Player& hero = *g_player;
    const int from = slotHolding(hero, g_targetingItem);
    if (from < 0) {
        for (Item* item : hero.quickSlots) {
            if (item) return readyItem(item);
        }
        return;
    }
    for (int distance = 1; distance <= kQuickSlots; ++distance) {
        // The second remainder keeps the index positive: from slot 0 with step -1, -1 becomes 9.
        // The last distance returns to the starting slot, so a lone item is readied again.
        const int slot = ((from + step * distance) % kQuickSlots + kQuickSlots) % kQuickSlots;
        if (Item* item = hero.quickSlots[slot]) return readyItem(item);
    }
}
