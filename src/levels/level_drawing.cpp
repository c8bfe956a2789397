// Drawing a level around the camera: terrain tiles, animated fluids, marks and the objects by
// draw layer (Level::drawFluids); then, after the glints, the wall tops, the fog of war with the
// map's outline, and the objects' overlays (Level::drawOverlayAndFog). Squares never seen stay
// black; squares seen before but out of view show their terrain and remembered furniture under
// shade; squares in view show everything.

#include "levels/level.h"

#include "engine/bob.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "levels/branch_db.h"
#include "engine/eye_candy.h"
#include "levels/game_obj.h"
#include "levels/map_picture.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "world/serializable.h"
#include "engine/ui_resources.h"
#include "world/spell_db.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Frames of the shade sprite.
enum ShadeFrame {
    kShadeFull = 0,
    kShadeUp = 1,
    kShadeDown = 2,
    kShadeLeft = 3,
    kShadeRight = 4,
    kShadeDownRight = 5,
    kShadeDownLeft = 6,
    kShadeUpLeft = 7,
    kShadeUpRight = 8,
    kOutlineLeft = 9,
    kOutlineUp = 10,
    kOutlineRight = 11,
    kOutlineDown = 12,
    kOutlinePiece = 13,
    kOutlineDownLeft = 14,
    kOutlineUpRight = 15,
    kOutlineUpLeft = 16,
    kOutlineDownRight = 17,
};

// Rows of the liquids sheet.
enum LiquidRow { kRowIce = 0, kRowLava = 1, kRowWater = 2, kRowGoo = 3 };

void blitPart(SDL_Surface* source, int sx, int sy, int sw, int sh, int x, int y) {
    if (source == nullptr || g_screen == nullptr) return;
    SDL_Rect src = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(sw), static_cast<Uint16>(sh)};
    SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    blitSurface(source, &src, g_screen, &dst);
}

// A tile stands on the bottom of its square, so a tile taller than a square rises over the
// squares above it. Returns the tile's height in pixels.
int blitTile(SDL_Surface* tileset, const TileAnim* tile, int x, int y, bool animated) {
    const int t = g_tileWidth;
    const int w = (tile->endX - tile->startX + 1) * t;
    const int h = (tile->endY - tile->startY + 1) * t;
    int srcX = tile->startX * t;
    if (animated && tile->numframes != -1) srcX += tile->skip * tile->frame * t;
    blitPart(tileset, srcX, tile->startY * t, w, h, x, y + t - h);
    return h;
}

struct FluidFrames {
    int ice = 0, lava = 0, water = 0, goo = 0;
};

int frameOf(BranchDef* branch, const char* name) {
    TileAnim* tile = branch ? branch->findTileAnimation(name) : nullptr;
    return tile ? tile->frame : 0;
}

// The liquids-sheet row of a fluid terrain, -1 for any other terrain.
int liquidRow(int terrain) {
    switch (terrain) {
    case kTerrainIce: return kRowIce;
    case kTerrainLava: return kRowLava;
    case kTerrainWater: return kRowWater;
    case kTerrainGoo: return kRowGoo;
    default: return -1;
    }
}

int typeIdOf(const char* className) { return getSerializableRegistry()->findTypeId(className); }

// The mines of a shown square that belong to this draw layer and do not sparkle: the current
// frame of each, centred on the square and standing on its bottom edge.
void drawMines(Square* square, int layer, int sx, int sy) {
    const int t = g_tileWidth;
    for (SquareSpell* mine : square->spells) {
        const SpellDef* spell = mine->spell;
        if (spell == nullptr || spell->mineUseGlints || spell->mineSpriteDrawOrder != layer) continue;
        Sprite* picture = spell->mineSpriteRes;
        if (picture == nullptr) continue;
        picture->blitFrame(static_cast<Sint16>(sx - picture->width / 2 + t / 2), static_cast<Sint16>(sy + t - picture->height),
                           spell->mineBob.frame);
    }
}

// The visible block: columns -1 .. width / T, rows -1 .. height / T + 1 around the camera.
template <class F>
void forVisibleSquares(Level* level, int camX, int camY, int scrollX, int scrollY, F&& visit) {
    const int t = g_tileWidth;
    const int lastRow = g_screenHeight / t + 1;
    const int lastCol = g_screenWidth / t;
    for (int r = -1; r <= lastRow; ++r) {
        const int y = camY + r;
        if (y < 0 || y >= level->height) continue;
        for (int c = -1; c <= lastCol; ++c) {
            const int x = camX + c;
            if (x < 0 || x >= level->width) continue;
            visit(x, y, c * t - scrollX, r * t - scrollY);
        }
    }
}

// The fog of war and the map's outline on square (x, y) at (sx, sy), from the level's two maps.
void drawFog(Level* level, int x, int y, int sx, int sy) {
    Sprite& shades = g_shadesSprite;
    const int width = level->width, height = level->height;
    const std::vector<uint8_t>& shownMap = level->shownMap;
    const std::vector<uint8_t>& tileDrawnMap = level->tileDrawnMap;
    const size_t index = static_cast<size_t>(y) * width + x;
    const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    const size_t up = index - width, down = index + width;
    if (shownMap[index] == 0) {
        shades.blitFrame(sx, sy, kShadeFull);
    } else if (!border) {
        struct Edge {
            size_t at;
            int frame;
        };
        const Edge edges[] = {{up, kShadeUp},           {down, kShadeDown},         {index - 1, kShadeLeft},
                              {index + 1, kShadeRight}, {up - 1, kShadeUpLeft},     {down - 1, kShadeDownLeft},
                              {down + 1, kShadeDownRight}, {up + 1, kShadeUpRight}};
        for (const Edge& edge : edges) {
            if (shownMap[edge.at] == 0) shades.blitFrame(sx, sy, edge.frame);
        }
    }
    if (border) return;
    struct Edge {
        size_t at;
        int frame;
    };
    const Edge edges[] = {{up, kOutlineUp},           {down, kOutlineDown},         {index + 1, kOutlineRight},
                          {index - 1, kOutlineLeft},  {up - 1, kOutlineUpLeft},     {down - 1, kOutlineDownLeft},
                          {down + 1, kOutlineDownRight}, {up + 1, kOutlineUpRight}};
    if (tileDrawnMap[index] == 0) {
        for (const Edge& edge : edges) {
            if (tileDrawnMap[edge.at]) {
                shades.blitFrame(sx, sy, kOutlinePiece);
                break;
            }
        }
    } else {
        for (const Edge& edge : edges) {
            if (tileDrawnMap[edge.at] == 0) shades.blitFrame(sx, sy, edge.frame);
        }
    }
}

}  // namespace

bool isDrawnWhenRemembered(GameObj* object) {
    static const int doorId = typeIdOf("Door");
    static const int blockerId = typeIdOf("Blocker");
    if (object->blocksSight && !object->isMonster()) return true;
    const int id = object->getTypeId();
    return id != -1 && (id == doorId || id == blockerId);
}

void Level::drawFluids(int camX, int camY, int scrollX, int scrollY, const std::vector<SDL_Rect>& covered) {
    if (usesMapPicture()) {
        drawFluidsFromPicture(camX, camY, scrollX, scrollY, covered);
        return;
    }
    const size_t cells = static_cast<size_t>(width) * height;
    shownMap.assign(cells, 0);
    tileDrawnMap.assign(cells, 0);
    BranchDef* branch = getBranch();
    FluidFrames fluids;
    fluids.ice = frameOf(branch, "fluid_ice");
    fluids.lava = frameOf(branch, "fluid_lava");
    fluids.water = frameOf(branch, "fluid_water");
    fluids.goo = frameOf(branch, "fluid_goo");
    if (tileset == nullptr || tileset->surface == nullptr) return;
    SDL_Surface* tiles = tileset->surface;
    const int t = g_tileWidth;
    const bool haveBase = baseTiles.size() == cells;
    const bool haveWalls = wallTiles.size() == cells;

    // A tile taller than its square rises into the one above; when its square is in view, so is
    // what rises (as for tall objects), or a wall's face would stand half in shade under its top.
    auto markDrawn = [&](int x, int y, int tileHeight, bool shown) {
        tileDrawnMap[static_cast<size_t>(y) * width + x] = 1;
        if (tileHeight > t && y > 0) {
            const size_t above = static_cast<size_t>(y - 1) * width + x;
            tileDrawnMap[above] = 1;
            if (shown) shownMap[above] = 1;
        }
    };

    forVisibleSquares(this, camX, camY, scrollX, scrollY, [&](int x, int y, int sx, int sy) {
        Square* square = squareAt(x, y);
        if (!square->mapped) return;
        const size_t index = static_cast<size_t>(y) * width + x;
        shownMap[index] = square->shown ? 1 : 0;
        const int row = liquidRow(square->terrain);
        if (row >= 0) {
            const int frames[] = {fluids.ice, fluids.lava, fluids.water, fluids.goo};
            blitPart(g_liquidsSurface, frames[row] * t, row * t, t, t, sx, sy);
        }
        const bool shown = square->shown != 0;
        if (haveBase && baseTiles[index]) markDrawn(x, y, blitTile(tiles, baseTiles[index], sx, sy, true), shown);
        if (haveWalls && wallTiles[index]) markDrawn(x, y, blitTile(tiles, wallTiles[index], sx, sy, false), shown);
    });

    drawSquareLayers(camX, camY, scrollX, scrollY);
}

// The square under the mouse, the objects by draw layer with marks and mines, and the square
// animations: everything of the first drawing that moves or plays.
void Level::drawSquareLayers(int camX, int camY, int scrollX, int scrollY) {
    const size_t cells = static_cast<size_t>(width) * height;
    const int t = g_tileWidth;
    // The walkable square under the mouse.
    int mx = 0, my = 0;
    getMouseStateLogged(&mx, &my);
    const int hoverX = (mx + g_scrollPixelX) / t + g_cameraX;
    const int hoverY = (my + g_scrollPixelY) / t + g_cameraY;
    if (inMap(hoverX, hoverY) && hoverY >= 1) {
        Square* square = squareAt(hoverX, hoverY);
        const int terrain = square->terrain;
        const int c = hoverX - camX;
        const int r = hoverY - camY;
        const bool inBlock = c >= -1 && c <= g_screenWidth / t && r >= -1 && r <= g_screenHeight / t + 1;
        if ((terrain == kTerrainFloor || terrain == kTerrainShopFloor || terrain == kTerrainZooFloor) && square->mapped &&
            inBlock) {
            blitImageAt(g_tileOverlayImages[kTileOverlayMouse], g_screen, c * t - scrollX, r * t - scrollY);
        }
    }

    const bool haveMarks = targetMarks.size() == cells;
    for (int layer = 0; layer <= 2; ++layer) {
        forVisibleSquares(this, camX, camY, scrollX, scrollY, [&](int x, int y, int sx, int sy) {
            Square* square = squareAt(x, y);
            if (!square->shown) {
                if (!square->mapped) return;
                for (GameObj* object : square->objects) {
                    if (object->drawLayer == layer && isDrawnWhenRemembered(object)) object->draw();
                }
                return;
            }
            if (layer == 0 && square->oiled) g_overlaySprites[kOverlayOilSlick].blitFrame(sx, sy, 0);
            drawMines(square, layer, sx, sy);
            const size_t index = static_cast<size_t>(y) * width + x;
            if (haveMarks && targetMarks[index]) {
                TileOverlay mark = square->objects.empty() ? kTileOverlayMarkedEmpty : kTileOverlayMarkedObjects;
                blitImageAt(g_tileOverlayImages[mark], g_screen, sx, sy);
            }
            for (GameObj* object : square->objects) {
                if (object->drawLayer != layer) continue;
                object->draw();
                if (object->tall && y > 0) {
                    const size_t above = index - width;
                    shownMap[above] = 1;
                    tileDrawnMap[above] = 1;
                }
            }
        });
    }

    // Square animations play on whatever the visibility; finished self-deleting ones go.
    forVisibleSquares(this, camX, camY, scrollX, scrollY, [&](int x, int y, int, int) {
        Square* square = squareAt(x, y);
        for (Bob* bob : square->bobs) {
            if (bob->sprite) {
                const int w = bob->sprite->width;
                const int h = bob->sprite->height;
                bob->x = (x - g_cameraX) * t - g_scrollPixelX + t / 2 - w / 2;
                bob->y = (y - g_cameraY) * t - g_scrollPixelY + (bob->centreVertically ? t / 2 - h / 2 : t - h);
            }
            bob->draw();
        }
        square->dropFinishedBobs();
    });
}

void Level::drawOverlayAndFog(int camX, int camY, int scrollX, int scrollY) {
    const size_t cells = static_cast<size_t>(width) * height;
    if (tileset == nullptr || tileset->surface == nullptr || topTiles.size() != cells) return;
    if (shownMap.size() != cells || tileDrawnMap.size() != cells) return;
    if (usesMapPicture()) {
        drawOverlayAndFogFromPicture(camX, camY, scrollX, scrollY);
        return;
    }
    SDL_Surface* tiles = tileset->surface;
    const int t = g_tileWidth;

    forVisibleSquares(this, camX, camY, scrollX, scrollY, [&](int x, int y, int sx, int sy) {
        const size_t index = static_cast<size_t>(y) * width + x;
        TileAnim* top = topTiles[index];
        Square* square = squareAt(x, y);
        if (!square->explored || top == nullptr) return;
        if (y > 0 && shownMap[index - width] == 0) shownMap[index - width] = square->lit ? 1 : 0;
        blitTile(tiles, top, sx, sy - t, false);
        if (y > 0) tileDrawnMap[index - width] = 1;
    });

    forVisibleSquares(this, camX, camY, scrollX, scrollY, [&](int x, int y, int sx, int sy) { drawFog(this, x, y, sx, sy); });

    forVisibleSquares(this, camX, camY, scrollX, scrollY, [&](int x, int y, int, int) {
        Square* square = squareAt(x, y);
        if (!square->shown) return;
        for (GameObj* object : square->objects) object->drawOverlay();
    });
}

// ---- The kept picture of the map ----

MapPicture::~MapPicture() {
    SDL_FreeSurface(terrain);
    SDL_FreeSurface(finished);
}

namespace {

uint64_t mixDigest(uint64_t digest, uint64_t value) {
    digest ^= value + 0x9e3779b97f4a7c15ull + (digest << 6) + (digest >> 2);
    return digest * 0x100000001b3ull;
}

uint64_t tileDigest(const TileAnim* tile, bool animated) {
    if (tile == nullptr) return 0;
    uint64_t digest = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(tile));
    if (animated && tile->numframes != -1) digest = mixDigest(digest, static_cast<uint64_t>(tile->frame) + 1);
    return digest;
}

int wrapped(int value, int span) { return ((value % span) + span) % span; }

// Squares whose tiles rise into the square above them by at most this many squares.
constexpr int kTallestTileRise = 2;

// The first and last rows and columns of the visible block, relative to the camera square.
struct Block {
    int lastCol, lastRow;
    int columns() const { return lastCol + 2; }
    int rows() const { return lastRow + 2; }
};

Block visibleBlock() { return Block{g_screenWidth / g_tileWidth, g_screenHeight / g_tileWidth + 1}; }

// The square in the screen's top-left corner, copied to (x, y) of the picture.
void copyScreenCorner(SDL_Surface* picture, int x, int y) {
    SDL_Rect corner = {0, 0, static_cast<Uint16>(g_tileWidth), static_cast<Uint16>(g_tileWidth)};
    SDL_Rect to = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(g_screen, &corner, picture, &to);
}

SDL_Surface* surfaceLikeScreen(int width, int height) {
    const SDL_PixelFormat* f = g_screen->format;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    // Copied as it stands, never blended: it holds finished pixels.
    if (surface) SDL_SetAlpha(surface, 0, SDL_ALPHA_OPAQUE);
    return surface;
}

bool sameFormat(const SDL_Surface* a, const SDL_Surface* b) {
    return a->format->BitsPerPixel == b->format->BitsPerPixel && a->format->Rmask == b->format->Rmask &&
           a->format->Gmask == b->format->Gmask && a->format->Bmask == b->format->Bmask &&
           a->format->Amask == b->format->Amask;
}

// Copies a rectangle of a picture to the screen (same pixel format) row by row, cut to the
// screen's clip rectangle: the library's own copy is far slower on large rectangles.
void copyPixels(SDL_Surface* picture, int u, int v, int w, int h, int x, int y) {
    const SDL_Rect& clip = g_screen->clip_rect;
    const int left = std::max<int>(x, clip.x), top = std::max<int>(y, clip.y);
    const int right = std::min<int>(x + w, clip.x + clip.w), bottom = std::min<int>(y + h, clip.y + clip.h);
    if (left >= right || top >= bottom) return;
    const int bytes = g_screen->format->BytesPerPixel;
    if (SDL_LockSurface(g_screen) != 0) return;
    for (int row = top; row < bottom; ++row) {
        const Uint8* from = static_cast<const Uint8*>(picture->pixels) + static_cast<size_t>(v + row - y) * picture->pitch +
                            static_cast<size_t>(u + left - x) * bytes;
        Uint8* to = static_cast<Uint8*>(g_screen->pixels) + static_cast<size_t>(row) * g_screen->pitch + static_cast<size_t>(left) * bytes;
        std::memcpy(to, from, static_cast<size_t>(right - left) * bytes);
    }
    SDL_UnlockSurface(g_screen);
}

// Copies the wrapped picture's pixels of map pixel rectangle (mx, my, w, h) to screen (sx, sy).
void blitWrapped(SDL_Surface* picture, int mx, int my, int w, int h, int sx, int sy) {
    const int pw = picture->w, ph = picture->h;
    int y = 0;
    while (y < h) {
        const int v = wrapped(my + y, ph);
        const int rowsHere = std::min(h - y, ph - v);
        int x = 0;
        while (x < w) {
            const int u = wrapped(mx + x, pw);
            const int colsHere = std::min(w - x, pw - u);
            copyPixels(picture, u, v, colsHere, rowsHere, sx + x, sy + y);
            x += colsHere;
        }
        y += rowsHere;
    }
}

// Copies the wrapped picture over the whole screen from map pixel (mx, my), but for the screen
// areas `covered` lies over: band by band between their top and bottom edges, the gaps between
// the areas that span the band.
void blitWrappedUncovered(SDL_Surface* picture, int mx, int my, const std::vector<SDL_Rect>& covered) {
    const int screenW = g_screenWidth, screenH = g_screenHeight;
    std::vector<int> edges = {0, screenH};
    for (const SDL_Rect& area : covered) {
        edges.push_back(std::clamp<int>(area.y, 0, screenH));
        edges.push_back(std::clamp<int>(area.y + area.h, 0, screenH));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band], bottom = edges[band + 1];
        std::vector<std::pair<int, int>> spans;
        for (const SDL_Rect& area : covered) {
            if (area.w > 0 && area.y <= top && area.y + area.h >= bottom) spans.push_back({area.x, area.x + area.w});
        }
        std::sort(spans.begin(), spans.end());
        int x = 0;
        for (auto [left, right] : spans) {
            if (left > x) blitWrapped(picture, mx + x, my + top, std::min(left, screenW) - x, bottom - top, x, top);
            x = std::max(x, right);
            if (x >= screenW) break;
        }
        if (x < screenW) blitWrapped(picture, mx + x, my + top, screenW - x, bottom - top, x, top);
    }
}

}  // namespace

bool Level::usesMapPicture() {
    if (!keepsMapPicture || g_screen == nullptr || tileset == nullptr || tileset->surface == nullptr) return false;
    const size_t cells = static_cast<size_t>(width) * height;
    if (baseTiles.size() != cells || wallTiles.size() != cells || topTiles.size() != cells) return false;
    // The fog's frames must keep to their square for a cell to be drawn alone.
    const int t = g_tileWidth;
    if (g_shadesSprite.frames.empty() || g_shadesSprite.width > t || g_shadesSprite.height > t) return false;
    const Block block = visibleBlock();
    MapPicture* picture = mapPicture.get();
    if (picture && picture->columns == block.columns() && picture->rows == block.rows() &&
        sameFormat(picture->terrain, g_screen)) {
        return true;
    }
    mapPicture.reset();
    auto made = std::make_unique<MapPicture>();
    made->columns = block.columns();
    made->rows = block.rows();
    made->terrain = surfaceLikeScreen(made->columns * t, made->rows * t);
    made->finished = surfaceLikeScreen(made->columns * t, made->rows * t);
    if (made->terrain == nullptr || made->finished == nullptr) return false;
    const size_t count = static_cast<size_t>(made->columns) * made->rows;
    made->terrainDigests.assign(count, 0);
    made->finishedDigests.assign(count, 0);
    mapPicture = std::move(made);
    return true;
}

bool Level::drawingCoversScreen() { return usesMapPicture(); }

// shownMap and tileDrawnMap as the whole drawing leaves them: tiles that rise, tall objects in
// view, then the wall tops.
void Level::markDrawnSquares(int camX, int camY) {
    const size_t cells = static_cast<size_t>(width) * height;
    shownMap.assign(cells, 0);
    tileDrawnMap.assign(cells, 0);
    const int t = g_tileWidth;
    auto markTile = [&](int x, int y, const TileAnim* tile, bool shown) {
        const size_t index = static_cast<size_t>(y) * width + x;
        tileDrawnMap[index] = 1;
        if ((tile->endY - tile->startY + 1) * t > t && y > 0) {
            tileDrawnMap[index - width] = 1;
            if (shown) shownMap[index - width] = 1;
        }
    };
    forVisibleSquares(this, camX, camY, 0, 0, [&](int x, int y, int, int) {
        Square* square = squareAt(x, y);
        if (!square->mapped) return;
        const size_t index = static_cast<size_t>(y) * width + x;
        shownMap[index] = square->shown ? 1 : 0;
        if (baseTiles[index]) markTile(x, y, baseTiles[index], square->shown != 0);
        if (wallTiles[index]) markTile(x, y, wallTiles[index], square->shown != 0);
    });
    for (int layer = 0; layer <= 2; ++layer) {
        forVisibleSquares(this, camX, camY, 0, 0, [&](int x, int y, int, int) {
            Square* square = squareAt(x, y);
            if (!square->shown || y == 0) return;
            for (GameObj* object : square->objects) {
                if (object->drawLayer != layer || !object->tall) continue;
                const size_t above = static_cast<size_t>(y - 1) * width + x;
                shownMap[above] = 1;
                tileDrawnMap[above] = 1;
            }
        });
    }
    forVisibleSquares(this, camX, camY, 0, 0, [&](int x, int y, int, int) {
        const size_t index = static_cast<size_t>(y) * width + x;
        Square* square = squareAt(x, y);
        if (!square->explored || topTiles[index] == nullptr || y == 0) return;
        if (shownMap[index - width] == 0) shownMap[index - width] = square->lit ? 1 : 0;
        tileDrawnMap[index - width] = 1;
    });
}

// Draws again every cell of the two pictures whose inputs changed since it was drawn. A cell
// shows its square's terrain and what rises into it from the squares below inside the visible
// block, then (in the finished picture) the wall tops of the squares below and its fog.
void Level::refreshMapPicture(int camX, int camY) {
    MapPicture& picture = *mapPicture;
    const Block block = visibleBlock();
    const int t = g_tileWidth;
    BranchDef* branch = getBranch();
    const int fluidFrames[] = {frameOf(branch, "fluid_ice"), frameOf(branch, "fluid_lava"), frameOf(branch, "fluid_water"),
                               frameOf(branch, "fluid_goo")};
    SDL_Surface* tiles = tileset->surface;
    const Uint32 black = SDL_MapRGB(picture.terrain->format, 0, 0, 0);

    auto terrainDigestOf = [&](int x, int y, int lastY) {
        uint64_t digest = mixDigest(mixDigest(1, static_cast<uint64_t>(x) + 7), static_cast<uint64_t>(y) + 13);
        digest = mixDigest(digest, static_cast<uint64_t>(lastY - y));
        if (!inMap(x, y)) return digest;
        for (int below = y; below <= lastY && below < height; ++below) {
            Square* square = squareAt(x, below);
            const size_t index = static_cast<size_t>(below) * width + x;
            digest = mixDigest(digest, square->mapped);
            if (!square->mapped) continue;
            const int row = liquidRow(square->terrain);
            digest = mixDigest(digest, static_cast<uint64_t>(row + 1));
            if (row >= 0) digest = mixDigest(digest, static_cast<uint64_t>(fluidFrames[row]));
            digest = mixDigest(digest, tileDigest(baseTiles[index], true));
            digest = mixDigest(digest, tileDigest(wallTiles[index], false));
        }
        return digest;
    };
    auto drawTerrainOf = [&](int x, int y, int lastY, int px, int py) {
        SDL_Rect cell = {static_cast<Sint16>(px), static_cast<Sint16>(py), static_cast<Uint16>(t), static_cast<Uint16>(t)};
        SDL_SetClipRect(g_screen, &cell);
        SDL_FillRect(g_screen, &cell, black);
        if (!inMap(x, y)) return;
        for (int below = y; below <= lastY && below < height; ++below) {
            Square* square = squareAt(x, below);
            if (!square->mapped) continue;
            const size_t index = static_cast<size_t>(below) * width + x;
            const int sy = py + (below - y) * t;
            const int row = liquidRow(square->terrain);
            if (row >= 0) blitPart(g_liquidsSurface, fluidFrames[row] * t, row * t, t, t, px, sy);
            if (baseTiles[index]) blitTile(tiles, baseTiles[index], px, sy, true);
            if (wallTiles[index]) blitTile(tiles, wallTiles[index], px, sy, false);
        }
    };
    auto finishedDigestOf = [&](uint64_t digest, int x, int y, int lastY) {
        if (!inMap(x, y)) return digest;
        for (int below = y + 1; below <= lastY && below < height; ++below) {
            const size_t index = static_cast<size_t>(below) * width + x;
            digest = mixDigest(digest, squareAt(x, below)->explored);
            digest = mixDigest(digest, tileDigest(topTiles[index], false));
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                uint64_t look = 3;
                if (inMap(x + dx, y + dy)) {
                    const size_t index = static_cast<size_t>(y + dy) * width + x + dx;
                    look = static_cast<uint64_t>(shownMap[index]) * 2 + tileDrawnMap[index];
                }
                digest = mixDigest(digest, look);
            }
        }
        return digest;
    };
    auto drawTopsAndFogOf = [&](int x, int y, int lastY, int px, int py) {
        if (!inMap(x, y)) return;
        for (int below = y + 1; below <= lastY && below < height; ++below) {
            const size_t index = static_cast<size_t>(below) * width + x;
            if (squareAt(x, below)->explored && topTiles[index]) blitTile(tiles, topTiles[index], px, py + (below - y - 1) * t, false);
        }
        drawFog(this, x, y, px, py);
    };

    for (int r = -1; r <= block.lastRow; ++r) {
        const int y = camY + r;
        // Only squares inside the visible block are drawn, so what rises from below stops there.
        const int lastY = camY + std::min(block.lastRow, r + kTallestTileRise);
        for (int c = -1; c <= block.lastCol; ++c) {
            const int x = camX + c;
            const size_t slot = static_cast<size_t>(wrapped(y, picture.rows)) * picture.columns + wrapped(x, picture.columns);
            const int px = wrapped(x, picture.columns) * t;
            const int py = wrapped(y, picture.rows) * t;
            const uint64_t terrainDigest = terrainDigestOf(x, y, lastY);
            const uint64_t finishedDigest = finishedDigestOf(terrainDigest, x, y, lastY);
            const bool terrainChanged = picture.terrainDigests[slot] != terrainDigest;
            const bool finishedChanged = picture.finishedDigests[slot] != finishedDigest;
            if (!terrainChanged && !finishedChanged) continue;
            // Drawn in the screen's corner and copied: blits from the tile set and the sprites
            // keep going to the one surface, which SDL would otherwise prepare them for anew at
            // every change of target. The screen is covered whole afterwards.
            drawTerrainOf(x, y, lastY, 0, 0);
            SDL_SetClipRect(g_screen, nullptr);
            if (terrainChanged) {
                copyScreenCorner(picture.terrain, px, py);
                picture.terrainDigests[slot] = terrainDigest;
            }
            if (finishedChanged) {
                SDL_Rect corner = {0, 0, static_cast<Uint16>(t), static_cast<Uint16>(t)};
                SDL_SetClipRect(g_screen, &corner);
                drawTopsAndFogOf(x, y, lastY, 0, 0);
                SDL_SetClipRect(g_screen, nullptr);
                copyScreenCorner(picture.finished, px, py);
                picture.finishedDigests[slot] = finishedDigest;
            }
        }
    }
}

// The cells of the visible block that something moving or playing is drawn over this frame:
// objects (creatures with room for their marks), marks, mines, the square under the mouse,
// square animations and glints.
void Level::markLiveCells(int camX, int camY, int scrollX, int scrollY) {
    MapPicture& picture = *mapPicture;
    const Block block = visibleBlock();
    const int t = g_tileWidth;
    picture.live.assign(static_cast<size_t>(block.columns()) * block.rows(), 0);
    auto markArea = [&](int left, int top, int w, int h) {
        if (w <= 0 || h <= 0) return;
        const int c0 = std::max(-1, (left + scrollX + 4 * t) / t - 4);
        const int c1 = std::min(block.lastCol, (left + w - 1 + scrollX + 4 * t) / t - 4);
        const int r0 = std::max(-1, (top + scrollY + 4 * t) / t - 4);
        const int r1 = std::min(block.lastRow, (top + h - 1 + scrollY + 4 * t) / t - 4);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) picture.live[static_cast<size_t>(r + 1) * block.columns() + c + 1] = 1;
        }
    };
    auto markSquare = [&](int x, int y, int extraRight, int extraDown) {
        markArea((x - camX) * t - scrollX, (y - camY) * t - scrollY, t + extraRight, t + extraDown);
    };
    auto markObject = [&](GameObj* object) {
        if (!object->bob.sprite) return;
        if (object->isCreature()) {
            // Slides, glows, halos and status marks reach round the creature's picture.
            const int w = object->bob.sprite->width, h = object->bob.sprite->height;
            const int sx = (object->x - camX) * t - scrollX + t / 2 - w / 2;
            const int foot = (object->y - camY + 1) * t - scrollY;
            markArea(sx - 2 * t, foot - h - 3 * t, w + 4 * t, h + 4 * t);
            return;
        }
        const SDL_Rect area = object->placedArea();
        markArea(area.x, area.y, area.w, area.h);
        // An item may throw a glint on its square as it is drawn.
        if (object->isItem()) markSquare(object->x, object->y, t, t);
    };
    const size_t cells = static_cast<size_t>(width) * height;
    const bool haveMarks = targetMarks.size() == cells;
    forVisibleSquares(this, camX, camY, scrollX, scrollY, [&](int x, int y, int sx, int sy) {
        Square* square = squareAt(x, y);
        for (Bob* bob : square->bobs) {
            if (!bob->sprite) continue;
            const int w = bob->sprite->width, h = bob->sprite->height;
            markArea(sx + t / 2 - w / 2, sy + (bob->centreVertically ? t / 2 - h / 2 : t - h), w + 2, h + 2);
        }
        for (SquareSpell* mine : square->spells) {
            const SpellDef* spell = mine->spell;
            if (spell == nullptr) continue;
            // Glints may spring up anywhere on the square.
            if (spell->mineUseGlints) markSquare(x, y, t, t);
            if (Sprite* sprite = spell->mineSpriteRes) markArea(sx - sprite->width / 2 + t / 2, sy + t - sprite->height, sprite->width, sprite->height);
        }
        if (!square->mapped) return;
        if (!square->shown) {
            for (GameObj* object : square->objects) {
                if (object->drawLayer >= 0 && object->drawLayer <= 2 && isDrawnWhenRemembered(object)) markObject(object);
            }
            return;
        }
        if (square->oiled) markArea(sx, sy, g_overlaySprites[kOverlayOilSlick].width, g_overlaySprites[kOverlayOilSlick].height);
        if (haveMarks && targetMarks[static_cast<size_t>(y) * width + x]) markSquare(x, y, 0, 0);
        for (GameObj* object : square->objects) {
            if (object->drawLayer >= 0 && object->drawLayer <= 2) markObject(object);
        }
    });
    for (const Glint& glint : g_glints) {
        if (!glint.active) continue;
        markSquare(glint.squareX, glint.squareY, t, t);
    }
    int mx = 0, my = 0;
    getMouseStateLogged(&mx, &my);
    markSquare((mx + g_scrollPixelX) / t + g_cameraX, (my + g_scrollPixelY) / t + g_cameraY, 0, 0);
}

void Level::drawFluidsFromPicture(int camX, int camY, int scrollX, int scrollY, const std::vector<SDL_Rect>& covered) {
    markDrawnSquares(camX, camY);
    refreshMapPicture(camX, camY);
    markLiveCells(camX, camY, scrollX, scrollY);
    MapPicture& picture = *mapPicture;
    const Block block = visibleBlock();
    const int t = g_tileWidth;
    const int mapLeft = camX * t + scrollX, mapTop = camY * t + scrollY;
    blitWrappedUncovered(picture.finished, mapLeft, mapTop, covered);
    // Under what moves, the terrain alone; the tops and the fog go over it afterwards.
    for (int r = -1; r <= block.lastRow; ++r) {
        for (int c = -1; c <= block.lastCol; ++c) {
            if (!picture.live[static_cast<size_t>(r + 1) * block.columns() + c + 1]) continue;
            int run = 1;
            while (c + run <= block.lastCol && picture.live[static_cast<size_t>(r + 1) * block.columns() + c + run + 1]) ++run;
            blitWrapped(picture.terrain, (camX + c) * t, (camY + r) * t, run * t, t, c * t - scrollX, r * t - scrollY);
            c += run - 1;
        }
    }
    drawSquareLayers(camX, camY, scrollX, scrollY);
}

void Level::drawOverlayAndFogFromPicture(int camX, int camY, int scrollX, int scrollY) {
    MapPicture& picture = *mapPicture;
    const Block block = visibleBlock();
    const int t = g_tileWidth;
    SDL_Surface* tiles = tileset->surface;
    for (int r = -1; r <= block.lastRow; ++r) {
        const int y = camY + r;
        const int lastY = camY + std::min(block.lastRow, r + kTallestTileRise);
        for (int c = -1; c <= block.lastCol; ++c) {
            if (!picture.live[static_cast<size_t>(r + 1) * block.columns() + c + 1]) continue;
            const int x = camX + c;
            if (!inMap(x, y)) continue;
            const int sx = c * t - scrollX, sy = r * t - scrollY;
            SDL_Rect cell = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(t), static_cast<Uint16>(t)};
            SDL_SetClipRect(g_screen, &cell);
            for (int below = y + 1; below <= lastY && below < height; ++below) {
                const size_t index = static_cast<size_t>(below) * width + x;
                if (squareAt(x, below)->explored && topTiles[index]) blitTile(tiles, topTiles[index], sx, sy + (below - y - 1) * t, false);
            }
            drawFog(this, x, y, sx, sy);
        }
    }
    SDL_SetClipRect(g_screen, nullptr);
    forVisibleSquares(this, camX, camY, scrollX, scrollY, [&](int x, int y, int, int) {
        Square* square = squareAt(x, y);
        if (!square->shown) return;
        for (GameObj* object : square->objects) object->drawOverlay();
    });
}
