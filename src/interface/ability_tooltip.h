#pragma once
// The tooltip of an ability at the mouse: its name, what using its spell costs (the downtime, or
// the mana the hero pays), in the full form its damage, resistance, primary and secondary rows,
// and its description. The skill tome and the quick bar's pop-up show the full form; the active
// item box the short one, without rows.

#include "world/stat_tooltips.h"

struct AbilityDef;
struct SpellDef;

// The line under the name: a resting spell's downtime beside the cooldown icon, else minus the
// mana the hero pays beside the mana icon.
CostLine abilityCostLine(const SpellDef& spell);

// `shortForm` 0 gives the full form, anything else the short one.
TooltipBox showAbilityTooltip(const AbilityDef& ability, int shortForm);
