#pragma once
// The question a shop pedestal asks when the hero buys from it or sells to it: the good's icon,
// its name with the price, its description and two or three image buttons side by side. With a
// third button it is a purchase and shows the buying price, without one a sale at the selling
// price. Modal over the live game screen.

class Item;

// 0, 1 or 2 for the first, second or third button; `thirdButtonBase` may be null.
int showShopDialog(Item* item, const char* firstButtonBase, const char* secondButtonBase, const char* thirdButtonBase);
// The title the dialog shows: "name (price groats)".
void shopDialogTitle(Item* item, bool purchase, char* out, int size);
