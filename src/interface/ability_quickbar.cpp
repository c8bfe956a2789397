#include "interface/ability_quickbar.h"

#include "creatures/ability_quick_slots.h"
#include "creatures/player.h"
#include "creatures/skill_db.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "interface/ability_tooltip.h"
#include "interface/hud.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "world/spell_db.h"

int g_abilityPopupOpen = 0;
int g_hoveredQuickSlot = 0;
int g_addSkillButtonShown = 0;

namespace {

constexpr int kQuickbarLeft = 626;
constexpr int kQuickSlotPitch = 36;
constexpr int kPopupBoxSize = 32;

bool boxHolds(const AbilityPopupEntry& entry, int x, int y) {
    return x >= entry.x && x <= entry.x + kPopupBoxSize && y >= entry.y && y <= entry.y + kPopupBoxSize;
}

std::vector<AbilityPopupEntry> heroPopupEntries(int slot) {
    if (!g_player) return {};
    return abilityPopupEntries(slot, g_player->skillLevel, g_hudX, hudBarTop());
}

}  // namespace

std::vector<AbilityPopupEntry> abilityPopupEntries(int slot, const int skillLevels[kSkillCount], int hudX, int barTop) {
    std::vector<AbilityPopupEntry> entries;
    const int rows = countUsableAbilityTrees(skillLevels);
    if (rows == 0) return entries;
    int row = 0;
    for (int tree = 0; tree < kSkillCount; ++tree) {
        if (skillLevels[tree] <= 0) continue;
        int column = 0;
        for (const auto& ability : g_abilityDefs) {
            if (ability->skill != tree || ability->startSkill || ability->level >= skillLevels[tree]) continue;
            const int x = hudX + kQuickbarLeft + kQuickSlotPitch * (slot + column);
            const int y = barTop + 47 + kQuickSlotPitch * (row - rows);
            entries.push_back({ability.get(), x, y});
            if (ability->spell) ++column;
        }
        if (column > 0) ++row;
    }
    return entries;
}

int countUsableAbilityTrees(const int skillLevels[kSkillCount]) {
    bool treeUsable[kSkillCount] = {};
    for (const auto& ability : g_abilityDefs) {
        const int tree = ability->skill;
        if (tree < 0 || tree >= kSkillCount || !ability->spell) continue;
        if (skillLevels[tree] >= 1 && ability->level < skillLevels[tree]) treeUsable[tree] = true;
    }
    int trees = 0;
    for (bool usable : treeUsable) trees += usable ? 1 : 0;
    return trees;
}

int countUsableAbilityTrees() { return g_player ? countUsableAbilityTrees(g_player->skillLevel) : 0; }

void drawAbilityQuickbarPopup(int slot) {
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    for (const AbilityPopupEntry& entry : heroPopupEntries(slot)) {
        SpellDef* spell = entry.ability->spell;
        if (spell && spell->iconSprite) spell->iconSprite->blitFrame(entry.x, entry.y, 0);
        if (boxHolds(entry, mouseX, mouseY)) blitImageAt(g_quickbarSelectImage, g_screen, entry.x, entry.y);
    }
    // The tooltip over every icon, so none hides the next one's picture.
    for (const AbilityPopupEntry& entry : heroPopupEntries(slot)) {
        if (boxHolds(entry, mouseX, mouseY)) {
            showAbilityTooltip(*entry.ability, 0);
            break;
        }
    }
}

void pickAbilityForQuickSlot(int slot) {
    if (countUsableAbilityTrees() == 0) {
        g_abilityPopupOpen = 0;
        return;
    }
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    for (const AbilityPopupEntry& entry : heroPopupEntries(slot)) {
        if (entry.ability->spell && boxHolds(entry, mouseX, mouseY)) placeAbilityInQuickSlot(slot, entry.ability);
    }
    g_addSkillButtonShown = 0;
    g_abilityPopupOpen = 0;
}

bool inQuickbarColumns(int x) {
    const int slot = (x - g_hudX - kQuickbarLeft) / kQuickSlotPitch;
    return slot >= 0 && slot < kQuickSlots;
}

int quickSlotAt(int x, int y) {
    const int barTop = hudBarTop();
    const int left = g_hudX + kQuickbarLeft;
    if (x < left || x > left + kQuickSlotPitch * kQuickSlots || y < barTop + 47 || y > barTop + 83) return -1;
    const int slot = (x - left) / kQuickSlotPitch;
    return slot < kQuickSlots ? slot : -1;
}
