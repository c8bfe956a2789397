#pragma once
// The ability quick bar in the bottom bar: its ten slots (whose filling is the rules', in
// creatures/ability_quick_slots.h) drawn with their abilities, the rest each spell must wait,
// the readied one lit and their keys; the add-skill button over the slot under the mouse; and
// its pop-up, which lists every learned ability with a spell, one row per skill tree, growing
// upwards from the bar with its columns running right from the slot it serves, and puts the one
// picked in the slot it serves.

#include "creatures/hero_skills.h"

#include <SDL.h>

#include <vector>

struct AbilityDef;

// Shared with the game screen: the pop-up is open; the quick-bar slot under the mouse at the last
// frame (-1 for none), which the pop-up serves; the mouse is on the add-skill button and the hero
// has an ability to offer. The belt drawing sets the last two every frame.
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

// The cooldown shade and the digits "ui/digit_0.png" to "ui/digit_9.png" drawn over a resting
// ability. Loading again first frees the last load.
void loadQuickBarImages();
void freeQuickBarImages();

// One digit of a spell's rest over a quick slot: which, and the left edge of its picture.
struct CooldownDigit {
    int digit;
    int x;
};
// The digits of `downtime` turns (at most 99 are shown) over the slot whose left edge is
// `slotX`, the pictures `digitWidths` wide: one digit centred on the slot, halves rounded toward
// zero; two with the tens ending at the slot's centre line and the units starting there.
std::vector<CooldownDigit> cooldownDigits(int downtime, int slotX, const int digitWidths[10]);
// The label of quick slot `slot` (0 to 9): its key, "1" to "9" then "0".
int quickSlotKeyLabel(int slot);

// The ten slots: each ability's icon, the shade and turns of a spell at rest, the highlight over
// the readied one, and every slot's key label.
void drawQuickBar();
// The add-skill button over the quick slot under the mouse, from the second frame the mouse rests
// on it and never with an item in the hand; marks it hovered when the mouse is on it and the hero
// has an ability to offer.
void drawAddSkillButton();
