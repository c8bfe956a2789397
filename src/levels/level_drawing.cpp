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
#include "levels/game_obj.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "world/serializable.h"
#include "engine/ui_resources.h"
#include "world/spell_db.h"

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

}  // namespace

bool isDrawnWhenRemembered(GameObj* object) {
    static const int doorId = typeIdOf("Door");
    static const int blockerId = typeIdOf("Blocker");
    if (object->blocksSight && !object->isMonster()) return true;
    const int id = object->getTypeId();
    return id != -1 && (id == doorId || id == blockerId);
}

void Level::drawFluids(int camX, int camY, int scrollX, int scrollY) {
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

    Sprite& shades = g_shadesSprite;
    forVisibleSquares(this, camX, camY, scrollX, scrollY, [&](int x, int y, int sx, int sy) {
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
    });

    forVisibleSquares(this, camX, camY, scrollX, scrollY, [&](int x, int y, int, int) {
        Square* square = squareAt(x, y);
        if (!square->shown) return;
        for (GameObj* object : square->objects) object->drawOverlay();
    });
}
