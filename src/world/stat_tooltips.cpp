/*
 * Turns blocks of statistic values into icon-and-colour entries and draws them in a tooltip at the
 * mouse. The block functions share one filter that drops zeros and calls the matching single-entry
 * maker for the rest. The resulting rows go to one drawing routine, which measures the whole box
 * before placing and filling it, then draws downwards from its top. Buff tooltips take this same
 * path.
 */
#include "world/stat_tooltips.h"

#include <algorithm>

#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "world/tweak_db.h"

int tooltipBorder() { return getTweakInt("tooltip border size"); }

// The type indexes the icon and colour tables directly, so it must be a valid damage type.
StatEntry damageStat(int type, int value) { return {g_damageIcons[type], g_damageTypeColours[type], value}; }
StatEntry resistanceStat(int type, int value) { return {g_resistIcons[type], g_damageTypeColours[type], value}; }
StatEntry primaryStat(int stat, int value) { return {g_statIcons[stat], g_primaryStatColours[stat], value}; }
// Secondary icons follow an offset in the icon table shared with primary stats, while their
// colours have a table of their own, indexed from 0.
StatEntry secondaryStat(int stat, int value) {
    return {g_statIcons[kSecondaryStatIconBase + stat], g_secondaryStatColours[stat], value};
}

namespace {

template <typename Make>
std::vector<StatEntry> nonZeroEntries(const int* values, int count, Make make) {
    // The original index goes to the maker, so icons still match after gaps: {0, 5, 0, -2} gives
    // entries for 1 and 3. Negative values are kept.
    std::vector<StatEntry> entries;
    for (int i = 0; i < count; ++i) {
        if (values[i] != 0) entries.push_back(make(i, values[i]));
    }
    return entries;
}

}  // namespace

std::vector<StatEntry> damageEntries(const int values[kDamageTypeCount]) {
    return nonZeroEntries(values, kDamageTypeCount, damageStat);
}
std::vector<StatEntry> resistanceEntries(const int values[kDamageTypeCount]) {
    return nonZeroEntries(values, kDamageTypeCount, resistanceStat);
}
std::vector<StatEntry> primaryEntries(const int values[kPrimaryStatCount]) {
    return nonZeroEntries(values, kPrimaryStatCount, primaryStat);
}
std::vector<StatEntry> secondaryEntries(const int values[kSecondaryStatCount]) {
    return nonZeroEntries(values, kSecondaryStatCount, secondaryStat);
}

TooltipBox showStatsTooltip(const std::string& name, const std::string& description, const CostLine* cost,
                            const std::vector<std::vector<StatEntry>>& rows) {
    if (name.empty()) return {};
    int width = textWidth(name.c_str(), g_fontSmall);
    if (!description.empty()) width = std::max(width, 160);
    // Must agree with the drawing steps below: a cost and two filled rows give 16 + 18 + 36 = 70,
    // and the last row starts at 54.
    int height = 16 + (cost ? 18 : 0);
    for (const std::vector<StatEntry>& row : rows) height += row.empty() ? 0 : 18;
    if (!description.empty()) height += measureWrappedText(description.c_str(), g_fontSmall, width);

    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    const TooltipBox box = placeTooltip(mouseX, mouseY, width, height, 5);
    fillTooltipBox(box, tooltipBorder());
    drawText(box.left + 3, box.top, name.c_str(), kTooltipTitleColour, nullptr, g_fontSmall);
    int y = box.top;
    if (cost) {
        y += 18;
        blitImageAt(cost->icon, g_screen, box.left + 3, y);
        drawText(box.left + 21, y + cost->valueDy, std::to_string(cost->value).c_str(), cost->colour, nullptr, g_fontSmall);
    }
    for (const std::vector<StatEntry>& row : rows) {
        // Empty rows were given no height above, so they must not advance y either.
        if (row.empty()) continue;
        y += 18;
        drawStatRow(row, static_cast<int>(row.size()), box.left, y, width);
    }
    if (!description.empty()) {
        drawWrappedText(description.c_str(), box.left + 3, y + 18, box.right() - 3, box.bottom() - 3, g_fontSmall,
                        kTooltipBodyColour);
    }
    return box;
}

TooltipBox showBuffTooltip(const Buff& buff) {
    return showStatsTooltip(buff.name, buff.description, nullptr,
                            {resistanceEntries(buff.resistance), primaryEntries(buff.primary), secondaryEntries(buff.secondary)});
}
