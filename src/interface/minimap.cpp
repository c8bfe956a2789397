#include "interface/minimap.h"

#include "creatures/player.h"
#include "engine/alpha_blend.h"
#include "engine/fonts.h"
#include "engine/message_log.h"
#include "engine/screen.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "levels/level.h"
#include "platform/input.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int g_minimapZoom = 0;

namespace {

// Missing art draws nothing; the data checks make sure it is there.
SDL_Surface* loadPicture(const char* path) { return loadImage(dataPath(path).c_str()); }

constexpr int kZoomCount = 4;
constexpr int kButtonSize = 14;

enum MinimapColour : Uint8 {
    kTransparent = 0,
    kFloorColour = 2,
    kZooFloorColour = 3,
    kWallColour = 4,
    kShopFloorColour = 5,
};

// The marker sprite's frames.
enum MinimapMarker { kMarkerHero = 0, kMarkerFloorVariant = 1, kMarkerStairsDown = 2, kMarkerStairsUp = 3 };

constexpr SDL_Color kWhite = {255, 255, 255, 0};

struct MinimapResources {
    bool loaded = false;
    SDL_Surface* backgrounds[kZoomCount] = {};
    // Normal and under the mouse.
    SDL_Surface* zoomInButtons[2] = {};
    SDL_Surface* zoomOutButtons[2] = {};
    // One 8-bit image a zoom, 100 x (zoom + 1) pixels square, entry 0 transparent.
    SDL_Surface* maps[kZoomCount] = {};
};
MinimapResources g_resources;
// A marker over the map image: its square and its frame.
struct PlacedMarker {
    int x;
    int y;
    int frame;
};
// What each zoom's map image shows: for each square (row by row, `columns` wide) the colour
// painted and the marker frame shown over it (as squareLook packs them), so that a frame repaints
// only the squares whose colour changed and gathers the markers again only when one changed; -1
// before a first paint.
struct PaintedMap {
    int columns = -1;
    int rows = -1;
    std::vector<Uint8> looks;
    // In the order they are drawn: column by column, each from the top.
    std::vector<PlacedMarker> markers;
    // The background's pixels that the map image leaves showing, found again after the image
    // changes.
    std::vector<PictureSpan> backgroundShowing;
    bool imageChanged = true;
};
PaintedMap g_painted[kZoomCount];
// Ours rather than the sprite cache's, which a level change or the end of a game may empty.
Sprite g_markerSprite;

SDL_Surface* makeMapSurface(int size) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 8, 0, 0, 0, 0);
    if (!surface) return nullptr;
    // Floor stays black, as every entry not named here.
    SDL_Color colours[256] = {};
    colours[kZooFloorColour] = {255, 0, 0, 0};
    colours[kWallColour] = {32, 32, 32, 0};
    colours[kShopFloorColour] = {0, 255, 255, 0};
    SDL_SetColors(surface, colours, 0, 256);
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, kTransparent);
    return surface;
}

// A picture named by a pattern with one number in it.
SDL_Surface* loadNumbered(const char* pattern, int number) {
    char path[64];
    std::snprintf(path, sizeof path, pattern, number);
    return loadPicture(path);
}

void loadResources() {
    if (g_resources.loaded) return;
    g_resources.loaded = true;
    for (int zoom = 0; zoom < kZoomCount; ++zoom) {
        g_resources.backgrounds[zoom] = loadNumbered("ui/gameplay/minimap_bg%ix.png", zoom + 1);
        g_resources.maps[zoom] = makeMapSurface(kMinimapSquares * (zoom + 1));
    }
    for (int hover = 0; hover < 2; ++hover) {
        g_resources.zoomInButtons[hover] = loadNumbered("ui/gameplay/minimap_but_maximize%i.png", hover);
        g_resources.zoomOutButtons[hover] = loadNumbered("ui/gameplay/minimap_but_minimize%i.png", hover);
    }
    g_markerSprite.loadSpr(dataPath("ui/mini_icons.spr"), "", -1, false, false);
}


// The buttons' squares, edges included: the column they share belongs to both.
bool onButtonRow(int y) { return y >= 0 && y <= kButtonSize; }
bool onZoomIn(int x, int y) {
    return x >= g_screenWidth - 2 * kButtonSize && x <= g_screenWidth - kButtonSize && onButtonRow(y);
}
bool onZoomOut(int x, int y) { return x >= g_screenWidth - kButtonSize && x <= g_screenWidth && onButtonRow(y); }

bool isSeen(const Square& square) { return square.mapped || square.explored; }

// The squares of the level that the map image has room for.
int shownColumns(const Level& level) { return std::min(level.width, kMinimapSquares); }
int shownRows(const Level& level) { return std::min(level.height, kMinimapSquares); }

// A square's block of the image.
void fillBlock(Uint8* pixels, int pitch, int x, int y, int scale, Uint8 colour) {
    for (int dy = 0; dy < scale; ++dy) {
        std::memset(pixels + static_cast<size_t>(y * scale + dy) * pitch + static_cast<size_t>(x * scale), colour,
                    static_cast<size_t>(scale));
    }
}

int markerFrame(Uint8 terrain) {
    switch (terrain) {
    case kTerrainFloorVariant:
        return kMarkerFloorVariant;
    case kTerrainStairsUp:
        return kMarkerStairsUp;
    case kTerrainStairsDown:
        return kMarkerStairsDown;
    default:
        return -1;
    }
}

// The marker shown over a square, or -1.
int shownMarkerFrame(const Square& square) {
    const int frame = markerFrame(square.terrain);
    return frame >= 0 && isSeen(square) ? frame : -1;
}

// A square's colour in the low bits, its marker frame plus one above them.
Uint8 squareLook(const Square& square) {
    return static_cast<Uint8>(minimapColourIndex(square) | (shownMarkerFrame(square) + 1) << 4);
}
Uint8 lookColour(Uint8 look) { return look & 0x0f; }

void gatherMarkers(PaintedMap& painted) {
    painted.markers.clear();
    for (int x = 0; x < painted.columns; ++x) {
        for (int y = 0; y < painted.rows; ++y) {
            const int frame = (painted.looks[static_cast<size_t>(y) * painted.columns + x] >> 4) - 1;
            if (frame >= 0) painted.markers.push_back({x, y, frame});
        }
    }
}

// Painted whole when the level's shown size changed since the image's last paint (or it has none),
// else square by square where the colour changed: a step reveals a few, another level of the same
// size repaints what differs.
void renderMap(Level& level, int zoom) {
    // Without its image the map still has its markers.
    SDL_Surface* map = g_resources.maps[zoom];
    const bool locked = map && SDL_LockSurface(map) == 0;
    Uint8* pixels = locked ? static_cast<Uint8*>(map->pixels) : nullptr;
    const int scale = zoom + 1, size = locked ? std::min(map->w, map->h) : kMinimapSquares * scale;
    const int columns = std::min(level.width, size / scale), rows = std::min(level.height, size / scale);
    PaintedMap& painted = g_painted[zoom];
    bool markersChanged = false;
    if (painted.columns != columns || painted.rows != rows) {
        if (pixels) paintMinimap(level, scale, pixels, map->pitch, size);
        painted.imageChanged = true;
        painted.columns = columns;
        painted.rows = rows;
        painted.looks.assign(static_cast<size_t>(columns) * rows, kTransparent);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) painted.looks[static_cast<size_t>(y) * columns + x] = squareLook(*level.squareAt(x, y));
        }
        markersChanged = true;
    } else {
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                Uint8& shown = painted.looks[static_cast<size_t>(y) * columns + x];
                const Uint8 look = squareLook(*level.squareAt(x, y));
                if (look == shown) continue;
                if (pixels && lookColour(look) != lookColour(shown)) {
                    fillBlock(pixels, map->pitch, x, y, scale, lookColour(look));
                    painted.imageChanged = true;
                }
                if ((look ^ shown) >> 4) markersChanged = true;
                shown = look;
            }
        }
    }
    if (locked) SDL_UnlockSurface(map);
    if (markersChanged) gatherMarkers(painted);
}

// The background's rows in runs of the pixels the map image (drawn `inset` pixels right of and
// below the background's corner) does not paint over: those of its colour key.
std::vector<PictureSpan> spansShowingAround(SDL_Surface* background, SDL_Surface* map, int inset) {
    std::vector<PictureSpan> spans;
    const bool locked = SDL_LockSurface(map) == 0;
    for (int row = 0; row < background->h; ++row) {
        const int mapRow = row - inset;
        if (!locked || mapRow < 0 || mapRow >= map->h) {
            spans.push_back({row, 0, background->w});
            continue;
        }
        const Uint8* keys = static_cast<const Uint8*>(map->pixels) + static_cast<size_t>(mapRow) * map->pitch;
        auto painted = [&](int column) {
            const int mapColumn = column - inset;
            return mapColumn >= 0 && mapColumn < map->w && keys[mapColumn] != kTransparent;
        };
        for (int column = 0; column < background->w;) {
            while (column < background->w && painted(column)) ++column;
            const int from = column;
            while (column < background->w && !painted(column)) ++column;
            if (column > from) spans.push_back({row, from, column});
        }
    }
    if (locked) SDL_UnlockSurface(map);
    return spans;
}

// Each marker sits one pixel up and left of its square's block.
void drawMarkers(Level& level, int zoom) {
    const int scale = zoom + 1;
    const int left = g_screenWidth - (kMinimapSquares * scale + 6);
    const int top = 4;
    auto draw = [&](int x, int y, int frame) {
        g_markerSprite.blitFrame(static_cast<Sint16>(left + scale * x), static_cast<Sint16>(top + scale * y), frame);
    };
    for (const PlacedMarker& marker : g_painted[zoom].markers) draw(marker.x, marker.y, marker.frame);
    const Player* hero = g_player;
    if (hero && hero->x >= 0 && hero->y >= 0 && hero->x < shownColumns(level) && hero->y < shownRows(level)) {
        draw(hero->x, hero->y, kMarkerHero);
    }
}

void drawZoomButtons() {
    int mx = 0, my = 0;
    getMouseStateLogged(&mx, &my);
    blitImageAt(g_resources.zoomInButtons[onZoomIn(mx, my) ? 1 : 0], g_screen, g_screenWidth - 2 * kButtonSize, 0);
    blitImageAt(g_resources.zoomOutButtons[onZoomOut(mx, my) ? 1 : 0], g_screen, g_screenWidth - kButtonSize, 0);
}

// White, in the small font, ending 16 pixels from the right edge.
void drawRightAligned(int y, const std::string& text) {
    drawText(g_screenWidth - textWidth(text.c_str(), g_fontSmall) - 16, y, text.c_str(), kWhite, nullptr, g_fontSmall);
}

std::string heroRoomName(Level& level) {
    const Player* hero = g_player;
    if (!hero || !level.inMap(hero->x, hero->y)) return "";
    const size_t room = level.squareAt(hero->x, hero->y)->roomIndex;
    return room < level.roomNames.size() ? level.roomNames[room] : "";
}

}  // namespace

Uint8 minimapColourIndex(const Square& square) {
    if (!isSeen(square)) return kTransparent;
    switch (square.terrain) {
    case kTerrainFloor:
        return kFloorColour;
    case kTerrainShopFloor:
        return kShopFloorColour;
    case kTerrainZooFloor:
        return kZooFloorColour;
    case kTerrainWall:
        return kWallColour;
    default:
        return kTransparent;
    }
}

void paintMinimap(Level& level, int scale, Uint8* pixels, int pitch, int size) {
    for (int row = 0; row < size; ++row) {
        std::memset(pixels + static_cast<size_t>(row) * pitch, kTransparent, static_cast<size_t>(size));
    }
    if (scale <= 0) return;
    // Only squares whose whole block fits: a level wider or taller than the image is cut off.
    const int columns = std::min(level.width, size / scale);
    const int rows = std::min(level.height, size / scale);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const Uint8 colour = minimapColourIndex(*level.squareAt(x, y));
            if (colour != kTransparent) fillBlock(pixels, pitch, x, y, scale, colour);
        }
    }
}

bool clickMinimapZoom(int x, int y) {
    // The zoom-in button is tested first: the pixel column the two share raises the zoom.
    if (onZoomIn(x, y)) {
        g_minimapZoom = std::min(g_minimapZoom + 1, kZoomCount - 1);
        return true;
    }
    if (onZoomOut(x, y)) {
        g_minimapZoom = std::max(g_minimapZoom - 1, 0);
        return true;
    }
    return false;
}

void drawMinimap() {
    loadResources();
    const int zoom = std::max(0, std::min(g_minimapZoom, kZoomCount - 1));
    const int scale = zoom + 1;
    const int side = kMinimapSquares * scale;
    Level* level = g_currentLevel;
    if (level) renderMap(*level, zoom);
    // Translucent and drawn every frame: blended faster than SDL blends it, to the same pixels,
    // and not under the map image's squares, which are drawn over it.
    SDL_Surface* background = g_resources.backgrounds[zoom];
    SDL_Surface* map = g_resources.maps[zoom];
    PaintedMap& painted = g_painted[zoom];
    if (level && background && map) {
        if (painted.imageChanged) {
            painted.backgroundShowing = spansShowingAround(background, map, 5);
            painted.imageChanged = false;
        }
        blitBlendedSpansAt(background, g_screen, g_screenWidth - (side + 10), 0, painted.backgroundShowing);
    } else {
        blitBlendedAt(background, g_screen, g_screenWidth - (side + 10), 0);
    }
    if (level) {
        blitImageAt(g_resources.maps[zoom], g_screen, g_screenWidth - (side + 5), 5);
        drawMarkers(*level, zoom);
        const std::string number = "LEVEL " + std::to_string(level->depth + 1);
        drawText(g_screenWidth - (side + 4), 7, number.c_str(), kWhite, nullptr, g_fontTiny);
    }
    drawZoomButtons();
    drawMessageLog();
    if (!level) return;
    drawRightAligned(side + 16, heroRoomName(*level));
    if (g_player && g_player->zooMonstersLeft > 0) {
        drawRightAligned(side + 34, std::to_string(g_player->zooMonstersLeft) + " monsters left in zoo");
    }
}

void freeMinimapResources() {
    for (SDL_Surface*& surface : g_resources.backgrounds) SDL_FreeSurface(surface);
    for (SDL_Surface*& surface : g_resources.zoomInButtons) SDL_FreeSurface(surface);
    for (SDL_Surface*& surface : g_resources.zoomOutButtons) SDL_FreeSurface(surface);
    for (SDL_Surface*& surface : g_resources.maps) SDL_FreeSurface(surface);
    g_resources = MinimapResources();
    for (PaintedMap& painted : g_painted) painted = PaintedMap();
    g_markerSprite.freeFrames();
}
