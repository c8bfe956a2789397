#pragma once
// Tooltips of the game's statistics on the tooltip widget: rows of damage, resistance, primary
// and secondary values with their icons and colours, the box of a name, an optional cost line,
// such rows and a description (abilities and buffs share it), and the buff's own tooltip.

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/tooltip_frame.h"
#include "world/buff.h"
#include "world/damage_types.h"

// The border every bordered tooltip grows by ("tooltip border size").
int tooltipBorder();

// One entry of each kind: its icon and the colour its value is drawn in.
StatEntry damageStat(int type, int value);
StatEntry resistanceStat(int type, int value);
StatEntry primaryStat(int stat, int value);
StatEntry secondaryStat(int stat, int value);

// The non-zero entries of a block, in index order.
std::vector<StatEntry> damageEntries(const int values[kDamageTypeCount]);
std::vector<StatEntry> resistanceEntries(const int values[kDamageTypeCount]);
std::vector<StatEntry> primaryEntries(const int values[kPrimaryStatCount]);
std::vector<StatEntry> secondaryEntries(const int values[kSecondaryStatCount]);

// The line under the name that says what using it costs: an icon, then the value 18 pixels to
// its right and `valueDy` lower.
struct CostLine {
    SDL_Surface* icon = nullptr;
    SDL_Color colour = {255, 255, 255, 0};
    int value = 0;
    int valueDy = 0;
};

// At the mouse: the name (nothing for an empty one), the cost line when given, each non-empty
// row a line of 18 pixels spaced over the content width, then the description wrapped below.
// The content is as wide as the name, at least 160 with a description; long rows do not widen it.
TooltipBox showStatsTooltip(const std::string& name, const std::string& description, const CostLine* cost,
                            const std::vector<std::vector<StatEntry>>& rows);

// The buff's name, its resistance, primary and secondary rows (no damage row) and description.
TooltipBox showBuffTooltip(const Buff& buff);
