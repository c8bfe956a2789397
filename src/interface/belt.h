#pragma once
// The hero's belt in the bottom bar: nine slots of 36 pixels whose items are drawn with their
// counts, taken into the hand and put back with a left click, and used with a right click; and
// the drawing of both belts, this one and the ability quick bar, with the readied item's box.

// "ui/game_popup_items.png", the belt's tab under the bar. Loading again first frees the last
// load.
void loadBeltImages();
void freeBeltImages();
// Both belts over the bottom bar, in their order: the tab, the belt's items, the quick bar, the
// readied item's box, then the ability pop-up when it is open, else the add-skill button.
void drawBelts();

// The belt slot under the screen point, -1 for none.
int beltSlotAt(int x, int y);
// The belt's items over the bottom bar, counts above 1 beside them and the readied one lit;
// nothing without a hero.
void drawBeltItems();
// The readied item or ability in the box left of the quick bar.
void drawActiveItem();
// A left click on the slot: an empty hand takes its item, a held item goes into it, joins its
// like stack or changes places with it.
void clickBeltSlot(int slot);
// A right click on the slot uses its item; the world moves on when that took his turn.
void useBeltSlot(int slot);
// The item in the hand drawn on the mouse pointer, with the corner mark over it.
void drawHeldItemAtMouse(int mouseX, int mouseY);
