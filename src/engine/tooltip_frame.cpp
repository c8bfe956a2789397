/*
 * Lays out and draws black text boxes straight onto g_screen in the small font. Both hover
 * tooltips follow one path: settle the width, measure the wrapped text at that width, place the
 * box by the mouse, fill it, then draw the lines over the fill. The order matters because the
 * height depends on the width and the flip at the screen edge depends on both. Stat rows and
 * quality stars use the icon globals, so loadTooltipIcons has to run before they show pictures.
 * The modal box instead takes its position from the caller and runs its own frame loop until it is
 * dismissed.
 */
#include "engine/tooltip_frame.h"

#include "engine/fonts.h"
#include "engine/frame_port.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "engine/ui_resources.h"
#include "platform/input.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <string>

// Within these functions only showModalTooltip writes this, and none of them tests it, so a caller
// that wants one hover tooltip a frame has to check it first.
int g_tooltipAllowed = 1;

SDL_Surface* g_cooldownIcon = nullptr;
SDL_Surface* g_statIcons[kStatIconCount] = {};
SDL_Surface* g_damageIcons[kDamageIconCount] = {};
SDL_Surface* g_resistIcons[kDamageIconCount] = {};
SDL_Surface* g_qualityStarFull = nullptr;
SDL_Surface* g_qualityStarEmpty = nullptr;

const SDL_Color g_primaryStatColours[kPrimaryStatColourCount] = {
    {232, 45, 45, 0}, {86, 158, 255, 0}, {255, 220, 24, 0}, {248, 137, 29, 0}, {208, 106, 255, 0}, {55, 193, 37, 0},
};
const SDL_Color g_secondaryStatColours[kSecondaryStatColourCount] = {
    {255, 150, 150, 0}, {150, 200, 255, 0}, {228, 83, 69, 0},   {134, 184, 212, 0}, {255, 173, 148, 0},
    {143, 202, 255, 0}, {228, 202, 133, 0}, {226, 155, 86, 0},  {255, 137, 147, 0}, {242, 236, 167, 0},
    {235, 215, 197, 0}, {200, 147, 190, 0}, {208, 237, 130, 0}, {250, 125, 125, 0}, {130, 185, 255, 0},
    {151, 95, 255, 0},  {233, 132, 59, 0},  {215, 198, 38, 0},  {216, 216, 216, 0}, {198, 100, 86, 0},
    {222, 193, 104, 0}, {159, 181, 175, 0},
};

const SDL_Color kTooltipTitleColour = {255, 255, 255, 0};
const SDL_Color kTooltipSubtitleColour = {247, 247, 152, 0};
const SDL_Color kTooltipBodyColour = {180, 180, 180, 0};
const SDL_Color kTooltipPowerColour = {210, 185, 100, 0};

namespace {

// The position of a word is the index of its icon in g_statIcons, so reordering the words moves
// the pictures under other statistics. A list shorter than kStatIconCount would still compile,
// leaving null words for iconName to format.
const char* const kStatIconWords[kStatIconCount] = {
    "brawn",     "acumen",         "agility",  "guile",     "grit",       "savvy",     "life",
    "mana",      "meleepower",     "magicpower", "crit",    "haywire",    "dodge",     "block",
    "counter",   "edr",            "armourabsorption", "magicresistance", "sneakiness", "liferegen", "manaregen",
    "wandburn",  "traplevel",      "trapsense", "sight",    "smithing",   "tinkerer",  "alchemy",
};

// The damage icons' file words; three are spelt otherwise than the damage types.
const char* const kDamageIconWords[kDamageIconCount] = {
    "crushing", "slashing", "blast",    "piercing",   "conflagratory", "hyperborean",  "voltaic",   "toxic",
    "righteous", "necromatic", "acidic", "putrefying", "transmutative", "aethereal", "aphyxiative", "existential",
};

// Keeps a body under a short title from being wrapped into a narrow column.
constexpr int kBodyMinimumWidth = 160;
constexpr int kModalWidth = 200;

SDL_Surface* loadIcon(const std::string& name) { return loadImage(dataPath(name).c_str()); }

// The result is cut at 95 characters, so a longer path would name a different file rather than
// overrun the buffer. The pattern must hold exactly one %s: "ui/icons/dmg_%s_resist.png" with
// "toxic" gives "ui/icons/dmg_toxic_resist.png".
std::string iconName(const char* pattern, const char* word) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, word);
    return name;
}

// Takes the pointer by reference so that the global itself becomes null; SDL_FreeSurface accepts
// null, which makes a repeated call harmless.
void freeSurface(SDL_Surface*& surface) {
    SDL_FreeSurface(surface);
    surface = nullptr;
}

bool hasText(const char* text) { return text != nullptr && text[0] != '\0'; }

// An absent text measures 0 here and in the two helpers below, so layouts can add up optional
// parts without testing each one.
int smallWidth(const char* text) { return hasText(text) ? textWidth(text, g_fontSmall) : 0; }
int smallHeight(const char* text) { return hasText(text) ? textHeight(text, g_fontSmall) : 0; }
int wrappedHeight(const char* text, int width) { return hasText(text) ? measureWrappedText(text, g_fontSmall, width) : 0; }

void drawLine(int x, int y, const char* text, SDL_Color colour) {
    if (hasText(text)) drawText(x, y, text, colour, nullptr, g_fontSmall);
}

// The 3-pixel margins undo the 6 that placeTooltip adds, so text wraps at the width it was
// measured with: content 160 makes a box 166 wide and leaves 160 between the margins. If the two
// drifted apart, lines could break differently from the measured height.
void drawWrapped(const char* text, const TooltipBox& box, int y, SDL_Color colour) {
    if (!hasText(text)) return;
    drawWrappedText(text, box.left + 3, y, box.right() - 3, box.bottom() - 3, g_fontSmall, colour);
}

TooltipBox mouseBox(int contentWidth, int contentHeight, int extraHeight) {
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    return placeTooltip(mouseX, mouseY, contentWidth, contentHeight, extraHeight);
}

}  // namespace

void loadTooltipIcons() {
    freeTooltipIcons();
    g_cooldownIcon = loadIcon("ui/icons/cooldown.png");
    for (int i = 0; i < kStatIconCount; ++i) g_statIcons[i] = loadIcon(iconName("ui/icons/stat_%s.png", kStatIconWords[i]));
    // Each word supplies two pictures, so a damage type has the same index in g_damageIcons and
    // g_resistIcons.
    for (int t = 0; t < kDamageIconCount; ++t) {
        g_damageIcons[t] = loadIcon(iconName("ui/icons/dmg_%s.png", kDamageIconWords[t]));
        g_resistIcons[t] = loadIcon(iconName("ui/icons/dmg_%s_resist.png", kDamageIconWords[t]));
    }
    g_qualityStarFull = loadIcon("ui/quality_star_full.png");
    g_qualityStarEmpty = loadIcon("ui/quality_star_empty.png");
}

// StatEntry holds a bare pointer to its icon, so rows built before this call must not be drawn
// after it.
void freeTooltipIcons() {
    freeSurface(g_cooldownIcon);
    for (SDL_Surface*& icon : g_statIcons) freeSurface(icon);
    for (SDL_Surface*& icon : g_damageIcons) freeSurface(icon);
    for (SDL_Surface*& icon : g_resistIcons) freeSurface(icon);
    freeSurface(g_qualityStarFull);
    freeSurface(g_qualityStarEmpty);
}

// Each axis flips on its own. On a screen 800 wide, a pointer at 700 with content 160 gives 884,
// past the edge, so left becomes 700 - 166 - 8 = 526 and the box ends 8 pixels short of the
// pointer. On a screen 600 high, a pointer at 580 with content 48 and 3 extra gives 655, so top
// becomes 580 - 48 - 5 = 527.
TooltipBox placeTooltip(int mouseX, int mouseY, int contentWidth, int contentHeight, int extraHeight) {
    TooltipBox box;
    box.width = contentWidth + 6;
    box.height = contentHeight + extraHeight;
    box.left = mouseX + 24;
    if (mouseX + contentWidth + 24 > g_screenWidth) box.left = mouseX - box.width - 8;
    box.top = mouseY + 24;
    if (mouseY + 24 + box.height > g_screenHeight) box.top = mouseY - contentHeight - 5;
    return box;
}

// The border widens only the filled rectangle; the box stays as it was, so text positions don't
// depend on it. Negative borders count as 0, and the sizes are held at 0 or more because a
// negative one would become huge as a Uint16.
void fillTooltipBox(const TooltipBox& box, int border) {
    if (g_screen == nullptr) return;
    const int b = std::max(0, border);
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(box.left - b);
    rect.y = static_cast<Sint16>(box.top - b);
    rect.w = static_cast<Uint16>(std::max(0, box.width + 2 * b));
    rect.h = static_cast<Uint16>(std::max(0, box.height + 2 * b));
    SDL_FillRect(g_screen, &rect, SDL_MapRGB(g_screen->format, 0, 0, 0));
}

int statRowEntryX(int left, int k, int count, int contentWidth) {
    // A row counted as nothing has no spacing to divide by.
    if (count <= 0) return left + 3;
    // Dividing before multiplying keeps the steps equal. With content 160 and count 3 the half
    // step is 160 / 6 = 26, so entries stand at left + 3, + 55 and + 107, and the remainder stays
    // at the right end.
    return left + 3 + 2 * k * (contentWidth / (2 * count));
}

// Spacing follows `count`, not the number of entries, so two entries in a row counted as four fill
// only its left half and line up with fuller rows.
void drawStatRow(const std::vector<StatEntry>& entries, int count, int left, int y, int contentWidth) {
    const int shown = std::min<int>(count, static_cast<int>(entries.size()));
    for (int k = 0; k < shown; ++k) {
        const int x = statRowEntryX(left, k, count, contentWidth);
        blitImageAt(entries[k].icon, g_screen, x, y);
        drawLine(x + 18, y, std::to_string(entries[k].value).c_str(), entries[k].colour);
    }
}

// Zero draws ten empty stars, while a negative count draws none; above ten all are full.
void drawQualityStars(int left, int y, int stars) {
    if (stars < 0) return;
    for (int i = 0; i < 10; ++i) blitImageAt(i < stars ? g_qualityStarFull : g_qualityStarEmpty, g_screen, left + 1 + 9 * i, y);
}

// Null and empty differ here: an empty subtitle still reserves its 16 pixels, and an empty body
// still widens the box. With a title 90 wide, no subtitle and a body wrapping to 30 high, the
// width is 160, the content height 46 and the box 166 by 49.
TooltipBox showTextTooltip(const char* title, const char* subtitle, const char* body, int border) {
    if (!hasText(title)) return {};
    int width = smallWidth(title);
    if (body != nullptr) width = std::max(width, kBodyMinimumWidth);
    if (subtitle != nullptr) width = std::max(width, smallWidth(subtitle));
    const int height = 16 + (subtitle != nullptr ? 16 : 0) + wrappedHeight(body, width);

    const TooltipBox box = mouseBox(width, height, 3);
    fillTooltipBox(box, border);
    drawLine(box.left + 3, box.top, title, kTooltipTitleColour);
    int line = box.top;
    if (subtitle != nullptr) {
        line += smallHeight(title);
        drawLine(box.left + 3, line, subtitle, kTooltipSubtitleColour);
    }
    drawWrapped(body, box, line + 18, kTooltipBodyColour);
    return box;
}

// Unlike in showTextTooltip, an empty body does not widen the box. The star row adds 11 to the
// height only when `stars` is 0 or more.
TooltipBox drawTooltipBox(const char* title, const char* subtitle, const char* body, int stars, const char* text) {
    if (!hasText(title)) return {};
    int width = smallWidth(title);
    if (hasText(body)) width = std::max(width, kBodyMinimumWidth);
    if (subtitle != nullptr) width = std::max(width, smallWidth(subtitle));
    const int starHeight = stars >= 0 ? 11 : 0;
    const int height = 16 + starHeight + wrappedHeight(body, width) + wrappedHeight(text, width) + wrappedHeight(subtitle, width);

    const TooltipBox box = mouseBox(width, height, 5);
    fillTooltipBox(box, 0);
    drawLine(box.left + 3, box.top, title, kTooltipTitleColour);
    drawQualityStars(box.left, box.top + smallHeight(subtitle) + 19, stars);
    const int subtitleLine = box.top + smallHeight(title);
    drawLine(box.left + 3, subtitleLine, subtitle, kTooltipSubtitleColour);
    if (hasText(text)) {
        drawWrapped(text, box, subtitleLine + 18 + starHeight, kTooltipPowerColour);
        // The 29 is the usual 18 plus the 11 of the star row. With stars and a power text 30 high,
        // that text starts 29 below subtitleLine and the body 59 below it, directly underneath.
        drawWrapped(body, box, subtitleLine + wrappedHeight(text, width) + 29, kTooltipBodyColour);
    } else {
        drawWrapped(body, box, subtitleLine + 18 + starHeight, kTooltipBodyColour);
    }
    return box;
}

void showModalTooltip(const char* text, int x, int y, int border) {
    const int b = std::max(0, border);
    const int height = hasText(text) ? measureWrappedText(text, g_fontSmall, kModalWidth) : 0;
    // Done once before the loop, so the box stays put: height 60 at y 580 on a screen 600 high
    // moves to 520.
    if (height + y > g_screenHeight) y -= height;
    for (;;) {
        // Cleared on every pass because endFrame sets it again; otherwise the game screen could
        // draw a hover tooltip under the box.
        g_tooltipAllowed = 0;
        g_framePort.drawGameScreen();
        if (g_screen != nullptr) {
            SDL_Rect rect = {static_cast<Sint16>(x - b), static_cast<Sint16>(y - b), static_cast<Uint16>(kModalWidth + 2 * b),
                             static_cast<Uint16>(std::max(0, height + 2 * b))};
            SDL_FillRect(g_screen, &rect, SDL_MapRGB(g_screen->format, 0, 0, 0));
            if (hasText(text)) drawWrappedText(text, x, y, x + kModalWidth, y + height, g_fontSmall, kTooltipTitleColour);
        }
        // Drawn after the box so that the pointer stays on top of it.
        drawMouseCursor();
        g_framePort.endFrame();
        SDL_Event event;
        // Polled after the frame, so the box is shown at least once even if a closing event is
        // already queued. Other events read here are discarded; those behind the closing one stay
        // queued for the caller.
        while (pollEventLogged(&event)) {
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN) return;
            if (event.type == SDL_MOUSEBUTTONUP) return;
        }
    }
}
