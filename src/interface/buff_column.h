#pragma once
// The hero's buffs as a column of framed icons down the left edge of the game screen: each with
// the turns it has left, counters beside it (blows it still takes, attacks it still lends, its
// mana upkeep) and a close button when the player may end it. One layout walk places them; the
// drawing and the click that ends a buff both read it, so a click always ends the buff drawn
// under it.

#include <string>
#include <vector>

class Buff;

// Where one buff of the column goes: its corner, and whether its icon shows. A buff without an
// icon leaves only its border, which the next buff covers: it takes no place of its own.
struct BuffColumnPlace {
    Buff* buff = nullptr;
    int x = 0;
    int y = 0;
    bool iconShown = false;
};

// The column of these buffs, in order: an item's buffs never show, and of two buffs with one
// icon only the first. The first corner is (2, 96), each icon 68 below the last, and after the
// 5th, 10th and 15th the column moves 80 to the right (the fourth takes every buff after).
std::vector<BuffColumnPlace> layOutBuffColumn(const std::vector<Buff*>& buffs);

// The turns shown on an icon: a status's own count while above 0, else turnsLeft + 1 for a timed
// buff that is not a status; "" for none (a permanent buff).
std::string buffTurnsText(const Buff& buff);

// A counter beside an icon, each kind with an icon and colour of its own.
enum class BuffCounterKind { Brittle, Attacks, ManaUpkeep };
struct BuffCounter {
    BuffCounterKind kind;
    std::string text;
};
// The blows, attacks and mana upkeep ("left/upkeep") that run, in that order, one row each.
std::vector<BuffCounter> buffCounters(const Buff& buff);

// The buff whose close-button strip (20 x 64 at the icon's corner + (44, 0)) holds the point;
// null when none does.
Buff* buffUnderCloseStrip(const std::vector<BuffColumnPlace>& column, int x, int y);

// A click on the close strip of one of the hero's buffs: it ends when the player may end it.
// True when the click was on a strip, whether or not the buff ended.
bool clickBuffColumn(int x, int y);

// The border drawn round each icon and the counters' icons; loading again first frees the last
// load. Until they are loaded the column draws icons and numbers only.
void loadBuffColumnSprites();
void freeBuffColumnSprites();

// The hero's column; nothing without a hero.
void drawBuffColumn();

// The hero's buff whose drawn icon (from its corner, the sprite's size, edges included) holds the
// point; null for none.
Buff* buffIconAt(int x, int y);
// While the frame may show a tooltip: the tooltip of the first drawn buff whose icon (from its
// corner, the icon's size, edges included) holds the point. 1 when one was shown.
int showBuffColumnTooltip(int mouseX, int mouseY);
