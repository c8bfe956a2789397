#pragma once
// The ability quick bar's pop-up: over the bar's ten slots (whose filling is the rules', in
// creatures/ability_quick_slots.h) it lists every learned ability with a spell, one row per skill
// tree, growing upwards from the bar with its columns running right from the slot it serves, and
// puts the one picked in the slot it serves.

#include "creatures/hero_skills.h"

#include <vector>

struct AbilityDef;

// Shared with the game screen: the pop-up is open; the quick-bar slot under the mouse, which the
// pop-up serves; the add-skill button over an empty slot was shown this frame. The belt drawing
// sets the last two every frame.
extern int g_abilityPopupOpen;
extern int g_hoveredQuickSlot;
extern int g_addSkillButtonShown;

// A place of the pop-up: its ability and the top-left corner of its 32 x 32 box. An ability
// without a spell takes no column: it shares its box with the next one of its tree.
struct AbilityPopupEntry {
    AbilityDef* ability;
    int x;
    int y;
};

// The pop-up served by quick slot `slot`, over the abilities of the database learned at these
// skill levels (start abilities aside), for a bar whose left edge is `hudX` and top `barTop`.
// Empty when no tree has a learned ability with a spell.
std::vector<AbilityPopupEntry> abilityPopupEntries(int slot, const int skillLevels[kSkillCount], int hudX, int barTop);
// The pop-up's rows: the trees with a learned ability with a spell, start abilities included (so
// a tree whose only such ability is its start ability counts a row that shows nothing).
int countUsableAbilityTrees(const int skillLevels[kSkillCount]);
// The same for the hero; 0 without one.
int countUsableAbilityTrees();

// The pop-up over the bar: each ability's spell icon, and the frame on the box under the mouse.
void drawAbilityQuickbarPopup(int slot);
// A left-button release while the pop-up is open: the ability under the mouse takes quick slot
// `slot`, readied for casting; the pop-up closes whatever the release hit.
void pickAbilityForQuickSlot(int slot);
// Whether x lies in the columns of the ten quick slots, counted by (x - left edge - 626) / 36
// truncated toward zero, which takes in up to 35 pixels left of the first slot too.
bool inQuickbarColumns(int x);
// The quick slot (0 to 9) under screen point (x, y): the bar's ten 36-pixel boxes from 626 pixels
// right of the bar's left edge, rows 47 to 83 below its top; -1 elsewhere.
int quickSlotAt(int x, int y);
