#pragma once
// The tooltip widget: black boxes of text drawn beside the mouse pointer over everything drawn
// before them, at most one hover tooltip a frame. It holds what every tooltip shares (the
// placement rule, the fonts and colours, the stat and damage icons, the quality stars, rows of
// icons with numbers), the plain text tooltip, the tooltip with a quality-star bar and the modal
// help box. It knows nothing of the game: callers pass the icons, colours and values of a row,
// and the border the box grows by ("tooltip border size", read by the callers).
//
// Every drawer returns the box it drew (width 0 when it drew nothing), so its layout can be
// checked without looking at pixels.

#include <SDL.h>

#include <vector>

// One hover tooltip a frame: endFrame sets it, the first tooltip drawn clears it, modal windows
// clear it before they draw the game screen.
extern int g_tooltipAllowed;

constexpr int kStatIconCount = 28;
constexpr int kDamageIconCount = 16;
constexpr int kPrimaryStatColourCount = 6;
constexpr int kSecondaryStatColourCount = 22;
// The first secondary statistic's entry among the stat icons (the six primaries come first).
constexpr int kSecondaryStatIconBase = 6;

// Loaded by loadTooltipIcons, kept for the run; a missing picture stays null and is not drawn.
extern SDL_Surface* g_cooldownIcon;
extern SDL_Surface* g_statIcons[kStatIconCount];
extern SDL_Surface* g_damageIcons[kDamageIconCount];
extern SDL_Surface* g_resistIcons[kDamageIconCount];
extern SDL_Surface* g_qualityStarFull;
extern SDL_Surface* g_qualityStarEmpty;

extern const SDL_Color g_primaryStatColours[kPrimaryStatColourCount];
extern const SDL_Color g_secondaryStatColours[kSecondaryStatColourCount];

extern const SDL_Color kTooltipTitleColour;
extern const SDL_Color kTooltipSubtitleColour;
extern const SDL_Color kTooltipBodyColour;
// The second text of the star tooltip and the power text of equipment.
extern const SDL_Color kTooltipPowerColour;

// Loading again first frees what the last load took.
void loadTooltipIcons();
void freeTooltipIcons();

// A box on the screen, corners as drawn (without the border); width 0 means nothing was drawn.
struct TooltipBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

// The box of content width W and height H beside a pointer at (mouseX, mouseY): W + 6 wide and
// H + extraHeight high (3 for plain tooltips, 5 for the others), right of and below the pointer,
// flipped to its left or above it where it would leave the screen.
TooltipBox placeTooltip(int mouseX, int mouseY, int contentWidth, int contentHeight, int extraHeight);
// Fills the box black, `border` pixels further on every side.
void fillTooltipBox(const TooltipBox& box, int border);

// One entry of a row of icons with numbers.
struct StatEntry {
    SDL_Surface* icon = nullptr;
    SDL_Color colour = {255, 255, 255, 0};
    int value = 0;
};
// The x of entry k in a row counted as n in a box of content width W whose left edge is L:
// L + 3 + 2k (W / 2n); L + 3 for a row counted as nothing.
int statRowEntryX(int left, int k, int count, int contentWidth);
// The row at line y: at most `count` entries, each icon with its value 18 pixels to its right.
void drawStatRow(const std::vector<StatEntry>& entries, int count, int left, int y, int contentWidth);

// Ten stars at (left + 1 + 9 i, y): full while i is below `stars`; none for a negative count.
void drawQualityStars(int left, int y, int stars);

// The plain tooltip at the mouse: title (nothing for an empty one), subtitle and body (null to
// leave out). A body, even empty, makes the box at least 160 wide. Grown by `border`.
TooltipBox showTextTooltip(const char* title, const char* subtitle, const char* body, int border);
// The tooltip with a quality-star bar (stars below 0: none) and a second text under it, without
// a border.
TooltipBox drawTooltipBox(const char* title, const char* subtitle, const char* body, int stars, const char* text);
// A help box of 200 pixels' width at (x, y), moved up when it would leave the screen's bottom,
// shown frame after frame over the game screen until Return or a mouse-button release.
void showModalTooltip(const char* text, int x, int y, int border);
