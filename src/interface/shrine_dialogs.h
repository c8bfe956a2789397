#pragma once
// The shrines' dialogs over the live game screen: the fountain's question (two picture buttons),
// and four notices closed by any mouse-button release or Return: what the fountain's water did,
// the herring god's gift, the tithe so far, and the anvil's verdict with the item's powers.

#include <string>
#include <vector>

class Buff;
class Item;
struct SDL_Color;
struct SDL_Surface;

// 0 leave it (the left button), 1 drink (the right one); the keyboard is ignored.
int showFountainDialog();
void showFountainResultDialog(const char* text);
void showHerringGodDialog(Item* gift);
void showTitheDialog(int amount);
void showAnvilDialog(Item* item, bool pleased, const char* text);

// The tithe notice's line.
std::string titheLine(int amount);

// One row of the anvil's verdict: the stat block's non-zero entries of one array, in order.
struct AnvilRowEntry {
    SDL_Surface* icon;
    int colourIndex;
    int value;
};
// The four rows (damage, resistance, primary, secondary) of a stat block; empty rows included.
std::vector<std::vector<AnvilRowEntry>> anvilStatRows(const Buff& stats);
// The x of entry i's icon in a row of n entries of a dialog at dx; its number is 18 further right.
int anvilRowIconX(int dx, int i, int n);
