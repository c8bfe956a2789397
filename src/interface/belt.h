#pragma once
// The hero's belt in the bottom bar: nine slots of 36 pixels whose items are drawn with their
// counts, taken into the hand and put back with a left click, and used with a right click.

// The belt slot under the screen point, -1 for none.
int beltSlotAt(int x, int y);
// The belt's items over the bottom bar; nothing without a hero.
void drawBeltItems();
// A left click on the slot: an empty hand takes its item, a held item goes into it, joins its
// like stack or changes places with it.
void clickBeltSlot(int slot);
// A right click on the slot uses its item; the world moves on when that took his turn.
void useBeltSlot(int slot);
// The item in the hand drawn on the mouse pointer, with the corner mark over it.
void drawHeldItemAtMouse(int mouseX, int mouseY);
