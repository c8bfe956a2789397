#pragma once
// The character panel, a floating window of the game screen at (100, 100): the paper doll with
// the nine equipment slots, where a click equips, swaps or takes off; the hero's name and level,
// his statistics, life and mana, skill-group bars, resistances and melee and ranged damage by
// type, with help markers and hover tooltips. The game screen's key and mouse routing opens it and
// feeds it; it keeps nothing of its own but its pictures and its open flag.

#include <SDL.h>

#include "world/damage_types.h"

class Item;
class Player;

extern Uint8 g_charPanelOpen;

// Where the game screen draws it.
constexpr int kCharPanelX = 100;
constexpr int kCharPanelY = 100;

// The background, its two extensions and the three skill-bar points; loading again first frees
// what the last load took.
void loadCharPanelImages();
void freeCharPanelImages();

// The panel with its origin at (x, y), then its hover tooltips.
void drawCharPanel(int x, int y);
// True when the screen point lies on the background drawn at (kCharPanelX, kCharPanelY).
bool charPanelContains(int x, int y);
// True when the panel-relative point is on its close box (x 266 to 288, y 0 to 16).
bool onCharPanelCloseBox(int x, int y);
// A mouse-button release at the panel-relative point: the slots in their order, then a held item
// goes to the first free slot that takes it (else swaps with the first that takes it), else the
// help marker under the point opens its help box.
void handleCharPanelClick(int x, int y);
// A click on one slot whose square's corner is (slotX, slotY): a held item it takes goes in and
// the former one onto the cursor; with the hand empty the slot's item comes onto the cursor. Each
// change goes through the items' onEquip and onUnequip. True when the click was used.
bool equipSlotClick(int mouseX, int mouseY, int slotX, int slotY, Item** slot, int slotKind);

// The corner of each equipment slot's 32-pixel square, relative to the panel.
struct PanelPoint {
    int x;
    int y;
};
PanelPoint equipSlotCorner(int slot);

// The layout of the resistance column and the damage rows: the icon of entry k of `count`
// resistances; a damage row's width for n types (190, or 305 past six); the x of entry k of n.
PanelPoint resistanceIconCorner(int k, int count);
int damageRowWidth(int typeCount);
int damageRowEntryX(int k, int typeCount, int rowWidth);
// The melee and ranged rows: each type's positive contributions of the hands' weapons (melee:
// neither crossbow, throwing nor ammunition; ranged: crossbow or ammunition, and the launcher),
// the hero's own damage and his slot damage.
void meleeDamageRow(const Player& hero, int values[kDamageTypeCount]);
void rangedDamageRow(const Player& hero, int values[kDamageTypeCount]);
