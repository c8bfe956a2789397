/*
 * Builds an ability's tooltip from its texts, its buff rows and one cost line, and hands them to
 * showStatsTooltip to be shown.
 */
#include "interface/ability_tooltip.h"

#include "creatures/ability_def.h"
#include "creatures/hittable.h"
#include "creatures/player.h"
#include "world/spell_db.h"
#include "world/stat_tooltips.h"

CostLine abilityCostLine(const SpellDef& spell) {
    CostLine line;
    // Downtime wins: a spell that has one shows no mana cost. The value is the full downtime, not
    // the turns still left.
    if (spell.hasDowntime) {
        line.icon = g_cooldownIcon;
        line.colour = kTooltipTitleColour;
        line.value = spell.downtime;
        line.valueDy = -1;
        return line;
    }
    // Without a hero the cost is worked out for a magic power of 0.
    const int magicPower = g_player ? g_player->secondaryTotal[kStatMagicPower] : 0;
    line.icon = g_statIcons[kSecondaryStatIconBase + kStatMana];
    line.colour = g_secondaryStatColours[kStatMana];
    // Shown as a loss: a cost of 12 reads -12.
    line.value = -spell.manaCost(magicPower);
    return line;
}

TooltipBox showAbilityTooltip(const AbilityDef& ability, int shortForm) {
    std::vector<std::vector<StatEntry>> rows;
    if (shortForm == 0) {
        rows = {damageEntries(ability.damageBuffs), resistanceEntries(ability.resistBuffs),
                primaryEntries(ability.primaryBuffs), secondaryEntries(ability.secondaryBuffs)};
    }
    // An ability without a spell has nothing to pay, so no cost line is passed.
    if (ability.spell == nullptr) return showStatsTooltip(ability.name, ability.description, nullptr, rows);
    const CostLine cost = abilityCostLine(*ability.spell);
    return showStatsTooltip(ability.name, ability.description, &cost, rows);
}
