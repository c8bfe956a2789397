/*
 * Lays out, draws and hit-tests the hero's buffs. Nothing about the layout is stored: drawing,
 * clicks and tooltips each call layOutBuffColumn on the current list, so they agree as long as the
 * list is unchanged. The places it returns borrow their Buff pointers and must not be kept once a
 * buff is removed. clickBuffColumn is the one function here that changes the list and deletes a
 * buff.
 */
#include "interface/buff_column.h"

#include "creatures/player.h"
#include "engine/fonts.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/tooltip_frame.h"
#include "engine/ui_resources.h"
#include "platform/platform.h"
#include "world/buff.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kColumnLeft = 2;
constexpr int kColumnTop = 96;
constexpr int kRowStep = 68;
constexpr int kColumnStep = 80;
constexpr int kPerColumn = 5;
// From the 16th buff on, the fourth column runs on down.
constexpr int kLastColumnStart = 15;

constexpr int kCloseLeft = 44;
constexpr int kCloseStripWidth = 20;
constexpr int kCloseStripHeight = 64;

constexpr int kCounterRowStep = 20;

constexpr SDL_Color kShadow = {0, 0, 0, 0};
constexpr SDL_Color kTurnsGold = {247, 218, 118, 0};

struct CounterLook {
    const char* path;
    SDL_Color colour;
};
// By BuffCounterKind.
const CounterLook kCounterLooks[] = {
    {"ui/icons/buff_brittle.png", {222, 242, 144, 0}},
    {"ui/icons/buff_attacks.png", {255, 204, 132, 0}},
    {"ui/icons/buff_manacost.png", {150, 200, 255, 0}},
};

// The border and the counters' icons, ours rather than the sprite cache's, which a level change
// or the end of a game may empty.
Sprite g_borderSprite;
// Sized from kCounterLooks, so a new kind of counter needs its row there, at the place its enum
// value gives.
Sprite g_counterSprites[std::size(kCounterLooks)];

// A text with its black shadow one pixel right and down.
void drawShadowed(int x, int y, const std::string& text, SDL_Color colour) {
    drawText(x + 1, y + 1, text.c_str(), kShadow, nullptr, g_fontMedium);
    drawText(x, y, text.c_str(), colour, nullptr, g_fontMedium);
}

void drawColumnBuff(const BuffColumnPlace& place) {
    const Buff& buff = *place.buff;
    const int x = place.x, y = place.y;
    g_borderSprite.blitFrame(static_cast<Sint16>(x), static_cast<Sint16>(y), 0);
    // Past this point iconSprite is known not to be null, because the layout sets iconShown from
    // it.
    if (!place.iconShown) return;
    buff.iconSprite->blitFrame(static_cast<Sint16>(x), static_cast<Sint16>(y), 0);
    const std::string turns = buffTurnsText(buff);
    if (!turns.empty()) drawShadowed(x + 48, y + 41, turns, kTurnsGold);
    int row = 0;
    for (const BuffCounter& counter : buffCounters(buff)) {
        const int kind = static_cast<int>(counter.kind);
        g_counterSprites[kind].blitFrame(static_cast<Sint16>(x + 67), static_cast<Sint16>(y + row + 3), 0);
        drawShadowed(x + 85, y + row, counter.text, kCounterLooks[kind].colour);
        // Only counters that run take a row, so a buff with attacks alone shows them at the top,
        // not one row down.
        row += kCounterRowStep;
    }
    if (buff.removable) drawCopperCloseButton(x + kCloseLeft, y);
}

}  // namespace

void loadBuffColumnSprites() {
    g_borderSprite.loadSpr(dataPath("sprites/sfx/buffborder.spr"), "", -1, false, false);
    for (size_t i = 0; i < std::size(kCounterLooks); ++i) {
        g_counterSprites[i].loadPng(dataPath(kCounterLooks[i].path), false);
    }
}

void freeBuffColumnSprites() {
    g_borderSprite.freeFrames();
    for (Sprite& sprite : g_counterSprites) sprite.freeFrames();
}

std::vector<BuffColumnPlace> layOutBuffColumn(const std::vector<Buff*>& buffs) {
    std::vector<BuffColumnPlace> column;
    std::vector<const Sprite*> iconsShown;
    int x = kColumnLeft, y = kColumnTop, shown = 0;
    for (Buff* buff : buffs) {
        const Sprite* icon = buff->iconSprite;
        if (buff->fromItem) continue;
        // Only real icons are compared; several buffs without one all pass, and they share a
        // corner.
        if (icon && std::find(iconsShown.begin(), iconsShown.end(), icon) != iconsShown.end()) continue;
        column.push_back({buff, x, y, icon != nullptr});
        // Leaving before the step keeps x and y for the next buff and leaves this one out of the
        // count of five.
        if (!icon) continue;
        iconsShown.push_back(icon);
        ++shown;
        y += kRowStep;
        // The first five stand at y = 96, 164, 232, 300 and 368, and the sixth starts again at
        // (82, 96). The 16th starts at (242, 96); after the 20th the upper limit stops a further
        // move, so the 21st goes on below it.
        if (shown % kPerColumn == 0 && shown <= kLastColumnStart) {
            x += kColumnStep;
            y = kColumnTop;
        }
    }
    return column;
}

std::string buffTurnsText(const Buff& buff) {
    if (buff.statusCount > 0) return std::to_string(buff.statusCount);
    // turnsLeft counts from 0, so a buff with 0 left shows "1" for its last turn. A negative value
    // shows nothing.
    if (buff.turnsLeft >= 0 && !buff.status) return std::to_string(buff.turnsLeft + 1);
    return "";
}

std::vector<BuffCounter> buffCounters(const Buff& buff) {
    std::vector<BuffCounter> counters;
    if (buff.brittle > 0) counters.push_back({BuffCounterKind::Brittle, std::to_string(buff.brittle)});
    if (buff.attacks > 0) counters.push_back({BuffCounterKind::Attacks, std::to_string(buff.attacks)});
    if (buff.manaUpkeep > 0) {
        // An upkeep of 5 with 3 left reads "3/5".
        const std::string upkeep = std::to_string(buff.manaUpkeepLeft) + "/" + std::to_string(buff.manaUpkeep);
        counters.push_back({BuffCounterKind::ManaUpkeep, upkeep});
    }
    return counters;
}

Buff* buffUnderCloseStrip(const std::vector<BuffColumnPlace>& column, int x, int y) {
    for (const BuffColumnPlace& place : column) {
        if (!place.iconShown) continue;
        const int left = place.x + kCloseLeft;
        // Right and bottom edges are left out: the first icon's strip covers x 46 to 65 and y 96
        // to 159. The strip counts even where no close button is drawn, and telling those buffs
        // apart is left to clickBuffColumn.
        if (x >= left && x < left + kCloseStripWidth && y >= place.y && y < place.y + kCloseStripHeight) {
            return place.buff;
        }
    }
    return nullptr;
}

bool clickBuffColumn(int x, int y) {
    Player* hero = g_player;
    if (!hero) return false;
    Buff* hit = buffUnderCloseStrip(layOutBuffColumn(hero->buffs), x, y);
    if (!hit) return false;
    if (hit->isRemovableByPlayer()) {
        // The order matters: the hero drops the buff while it still exists, then it leaves the
        // list, then it is freed. removeBuff has to leave it in the list, as erase needs find to
        // succeed.
        hero->removeBuff(hit);
        hero->buffs.erase(std::find(hero->buffs.begin(), hero->buffs.end(), hit));
        delete hit;
    }
    // A buff that may not be ended still uses up the click.
    return true;
}

void drawBuffColumn() {
    if (!g_player) return;
    for (const BuffColumnPlace& place : layOutBuffColumn(g_player->buffs)) drawColumnBuff(place);
}

Buff* buffIconAt(int x, int y) {
    if (!g_player) return nullptr;
    for (const BuffColumnPlace& place : layOutBuffColumn(g_player->buffs)) {
        if (!place.iconShown) continue;
        const Sprite* icon = place.buff->iconSprite;
        // Measured by the sprite's own size, unlike the fixed close strip, so an icon of another
        // size has another hover area.
        if (x < place.x || x > place.x + icon->width || y < place.y || y > place.y + icon->height) continue;
        return place.buff;
    }
    return nullptr;
}

int showBuffColumnTooltip(int mouseX, int mouseY) {
    if (!g_tooltipAllowed) return 0;
    Buff* buff = buffIconAt(mouseX, mouseY);
    if (!buff) return 0;
    buff->drawTooltip();
    // Uses up the frame's permission, so later code that checks the flag shows no second tooltip.
    g_tooltipAllowed = 0;
    return 1;
}
