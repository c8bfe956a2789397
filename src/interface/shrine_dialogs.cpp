/*
 * Draws pictures over the live game screen and waits for an answer. The fountain question has its
 * own loop, which ends only on a release inside one of its buttons, while the notices share
 * runNotice and hand it a function that draws their content. For the anvil, the item's stat block
 * is first sorted into rows of non-zero entries, which are then laid out under the verdict text,
 * followed by the item's powers. Backgrounds, icons and colours are shared globals that are not
 * freed here.
 */
#include "interface/shrine_dialogs.h"

#include <SDL.h>

#include "creatures/player.h"
#include "engine/dialog_images.h"
#include "engine/fonts.h"
#include "engine/frame_port.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/tooltip_frame.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/armour.h"
#include "things/item.h"
#include "things/weapon.h"
#include "world/buff.h"
#include "world/damage_types.h"

#include <cstdio>

namespace {

const SDL_Color kBlack = {0, 0, 0, 0};

// The fountain's buttons: a release strictly inside one closes the question.
constexpr int kButtonTop = 360;
constexpr int kButtonBottom = 392;
constexpr int kLeaveLeft = 17;
constexpr int kDrinkLeft = 237;
constexpr int kButtonWidth = 160;

// Each anvil row is this far below the one before it.
constexpr int kAnvilRowStep = 18;

// The values index the vector built by anvilStatRows and select the colours in rowColour, so their
// order is also the order of the rows on the screen.
enum AnvilRow { kDamageRow, kResistRow, kPrimaryRow, kSecondaryRow };

bool closesNotice(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONUP) return true;
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN;
}

// The notice's loop: the game screen, the background at its centred place, the content, until a
// release or Return.
template <typename Content>
void runNotice(SDL_Surface* background, SDL_Surface* placedBy, bool hideTooltips, Content content) {
    // The place is worked out from placedBy, not from the picture drawn, so two backgrounds of
    // different sizes can share one corner.
    int dx, dy;
    dialogOrigin(placedBy, &dx, &dy);
    for (bool open = true; open;) {
        if (hideTooltips) g_tooltipAllowed = 0;
        g_framePort.drawGameScreen();
        blitImageAt(background, g_screen, dx, dy);
        content(dx, dy);
        finishDialogFrame();
        SDL_Event event;
        while (open && pollEventLogged(&event)) open = !closesNotice(event);
    }
}

void drawIconFrame(Item* item, int x, int y) {
    // An empty gift or an item without a cursor icon draws nothing.
    if (item && item->cursorIcon) item->cursorIcon->blitFrame(static_cast<Sint16>(x), static_cast<Sint16>(y), 0);
}

// A release strictly within the button band: 0 leave, 1 drink, -1 neither.
int fountainChoiceAt(int dx, int dy, int x, int y) {
    // With the dialog at 100, 50 the rows 411 to 441 count; columns 118 to 276 then mean leave and
    // 338 to 496 drink. The gap between the buttons gives -1.
    if (!(dy + kButtonTop < y && y < dy + kButtonBottom)) return -1;
    if (dx + kLeaveLeft < x && x < dx + kLeaveLeft + kButtonWidth) return 0;
    if (dx + kDrinkLeft < x && x < dx + kDrinkLeft + kButtonWidth) return 1;
    return -1;
}

// Damage and resistance share one colour table. The index is the entry's place in its own stat
// array, not in the icon table.
SDL_Color rowColour(int row, int index) {
    if (row == kDamageRow || row == kResistRow) return g_damageTypeColours[index];
    if (row == kPrimaryRow) return g_primaryStatColours[index];
    return g_secondaryStatColours[index];
}

// The result points into the item and is not owned by the caller. Items other than weapons and
// armour, and a null item, give null.
const Buff* statsOf(Item* item) {
    if (auto* weapon = dynamic_cast<Weapon*>(item)) return weapon->artifactInfo.stats;
    if (auto* armour = dynamic_cast<Armour*>(item)) return armour->artifactInfo.stats;
    return nullptr;
}

const ArtifactInfo* artifactOf(Item* item) {
    if (auto* weapon = dynamic_cast<Weapon*>(item)) return &weapon->artifactInfo;
    if (auto* armour = dynamic_cast<Armour*>(item)) return &armour->artifactInfo;
    return nullptr;
}

void drawAnvilContent(Item* item, const char* text, int dx, int dy) {
    drawIconFrame(item, dx + 153, dy + 168);
    const int textHeight = drawWrappedText(text, dx + 304, dy + 192, dx + 512, dy + 600, g_fontSmall, kBlack);
    // The rows start below the wrapped text, so a longer verdict pushes them down.
    int y = dy + 210 + textHeight;
    const Buff* stats = statsOf(item);
    // Without a stat block the drawing ends after the icon and the text.
    if (!stats) return;
    const auto rows = anvilStatRows(*stats);
    for (size_t row = 0; row < rows.size(); ++row) {
        const auto& entries = rows[row];
        // An empty row takes no height, so the rows after it move up.
        if (entries.empty()) continue;
        const int n = static_cast<int>(entries.size());
        for (int i = 0; i < n; ++i) {
            const int iconX = anvilRowIconX(dx, i, n);
            blitImageAt(entries[static_cast<size_t>(i)].icon, g_screen, iconX, y);
            char number[16];
            std::snprintf(number, sizeof number, "%i", entries[static_cast<size_t>(i)].value);
            drawText(iconX + 18, y, number, rowColour(static_cast<int>(row), entries[static_cast<size_t>(i)].colourIndex),
                     g_screen, g_fontSmall);
        }
        y += kAnvilRowStep;
    }
    // Not null here: statsOf found a stat block through the same two casts.
    const ArtifactInfo* info = artifactOf(item);
    for (const ItemPower* power : {info->power, info->secondPower}) {
        if (!power) continue;
        const std::string line = "It " + power->description;
        // Each power moves y on by its own wrapped height plus one row step, so the second one
        // starts below the first however many lines that takes.
        y += drawWrappedText(line.c_str(), dx + 304, y, dx + 504, y + 200, g_fontSmall, kBlack) + kAnvilRowStep;
    }
}

}  // namespace

std::string titheLine(int amount) { return "You have tithed " + std::to_string(amount) + " pieces of herring."; }

int anvilRowIconX(int dx, int i, int n) {
    // A row is 208 pixels wide and shared evenly, cut to whole pixels: with n 4 the half step is
    // 26, so entry 1 sits at dx + 356. The test keeps an empty row from dividing by zero.
    const int s = n > 0 ? 208 / (2 * n) : 0;
    return dx + 304 + 2 * i * s;
}

// Only zeros are left out, so negative values are listed too. The result has four rows in AnvilRow
// order even when some are empty, because the row number picks the colours.
std::vector<std::vector<AnvilRowEntry>> anvilStatRows(const Buff& stats) {
    std::vector<std::vector<AnvilRowEntry>> rows(4);
    for (int i = 0; i < kDamageTypeCount; ++i) {
        if (stats.damage[i] != 0) rows[kDamageRow].push_back({g_damageIcons[i], i, stats.damage[i]});
        if (stats.resistance[i] != 0) rows[kResistRow].push_back({g_resistIcons[i], i, stats.resistance[i]});
    }
    for (int i = 0; i < kPrimaryStatCount; ++i) {
        if (stats.primary[i] != 0) rows[kPrimaryRow].push_back({g_statIcons[i], i, stats.primary[i]});
    }
    for (int i = 0; i < kSecondaryStatCount; ++i) {
        // Secondary icons start at index 6 of the table the primary ones use, while the colour
        // index stays i: entry 2 takes icon 8 and colour 2.
        if (stats.secondary[i] != 0) rows[kSecondaryRow].push_back({g_statIcons[6 + i], i, stats.secondary[i]});
    }
    return rows;
}

int showFountainDialog() {
    ImageButton leave, drink;
    leave.load("ui/fountain_dontdrink");
    drink.load("ui/fountain_drink");
    stopHeroForDialog();
    beginModalDialog();
    int dx, dy;
    dialogOrigin(g_fountainDrinkSurface, &dx, &dy);
    for (;;) {
        g_framePort.drawGameScreen();
        blitImageAt(g_fountainDrinkSurface, g_screen, dx, dy);
        leave.draw(dx + kLeaveLeft, dy + kButtonTop, g_screen);
        drink.draw(dx + kDrinkLeft, dy + kButtonTop, g_screen);
        finishDialogFrame();
        SDL_Event event;
        while (pollEventLogged(&event)) {
            if (event.type != SDL_MOUSEBUTTONUP) continue;
            const int choice = fountainChoiceAt(dx, dy, event.button.x, event.button.y);
            // A release beside the buttons is ignored, so the dialog can be left only by choosing.
            if (choice < 0) continue;
            playSound("click");
            // The button pictures are freed by hand before this, the only way out of the loop.
            leave.release();
            drink.release();
            return choice;
        }
    }
}

void showFountainResultDialog(const char* text) {
    // The content may capture by reference, since runNotice returns only after the notice has
    // closed.
    runNotice(g_fountainTextSurface, g_fountainTextSurface, false, [&](int dx, int dy) {
        drawWrappedTextCentred(text, dx + 52, dy + 280, dx + 366, dy + 350, g_fontMedium, kBlack);
    });
}

void showHerringGodDialog(Item* gift) {
    // Fetched once, before the loop; without a gift the name is empty.
    const std::string name = gift ? gift->getDisplayName() : std::string();
    runNotice(g_herringGodSlotSurface, g_herringGodSlotSurface, false, [&](int dx, int dy) {
        drawIconFrame(gift, dx + 227, dy + 164);
        drawWrappedTextCentred(name.c_str(), dx + 32, dy + 331, dx + 488, dy + 381, g_fontMedium, kBlack);
    });
}

void showTitheDialog(int amount) {
    const std::string line = titheLine(amount);
    runNotice(g_herringGodSurface, g_herringGodSurface, false,
              [&](int dx, int dy) { drawTextCentred(dx + 264, dy + 344, line.c_str(), g_fontMedium, kBlack, g_screen); });
}

void showAnvilDialog(Item* item, bool pleased, const char* text) {
    // Both verdicts are placed by the pleased picture, so the content offsets hold for either. A
    // null text is drawn as an empty one.
    SDL_Surface* background = pleased ? g_vorrunPleasedSurface : g_vorrunDispleasedSurface;
    runNotice(background, g_vorrunPleasedSurface, true,
              [&](int dx, int dy) { drawAnvilContent(item, text ? text : "", dx, dy); });
}
