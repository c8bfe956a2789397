// The level drawing checked on a small hand-made scene at a few pixels: each picture in the
// scene is one flat colour, and each fog frame leaves a marker of its own, so a sample says
// which picture or frame ended up where.

#include "levels/level.h"

#include "engine/bob.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "levels/branch_db.h"
#include "levels/game_obj.h"
#include "platform/input.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "world/serializable.h"
#include "engine/ui_resources.h"
#include "support/level_fixture.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::fillRgb;
using testsupport::makeSurface;
using testsupport::pixelRgb;

namespace {

const Uint32 kFloor = 0x20a020;
const Uint32 kWallTop = 0x6060c0;
const Uint32 kFace = 0xa06040;
const Uint32 kShade = 0x101010;
const Uint32 kWater = 0x2040ff;
const Uint32 kMouse = 0xffff00;
const Uint32 kMarkEmpty = 0x00ff80;
const Uint32 kKey = 0xff00ff;

// Fog frame k leaves a 2 x 2 marker of this colour at (3k, 30) of its square.
Uint32 markerColour(int frame) { return 0x800000u | static_cast<Uint32>(frame); }

SDL_Surface* solid(int w, int h, Uint32 rgb) {
    SDL_Surface* s = makeSurface(w, h);
    fillRgb(s, rgb);
    return s;
}

void fillRect(SDL_Surface* s, int x, int y, int w, int h, Uint32 rgb) {
    SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff));
}

// Frame 0 shades every other pixel (a checkerboard); the others draw their marker only.
void makeShades() {
    g_shadesSprite.freeFrames();
    for (int k = 0; k < 18; ++k) {
        SDL_Surface* frame = solid(64, 64, kKey);
        if (k == 0) {
            for (int y = 0; y < 64; ++y) {
                for (int x = (y % 2); x < 64; x += 2) fillRect(frame, x, y, 1, 1, kShade);
            }
        } else {
            fillRect(frame, 3 * k, 30, 2, 2, markerColour(k));
        }
        SDL_SetColorKey(frame, SDL_SRCCOLORKEY, SDL_MapRGB(frame->format, 0xff, 0x00, 0xff));
        g_shadesSprite.frames.push_back(frame);
        g_shadesSprite.frameDelays.push_back(100);
    }
    g_shadesSprite.frameCount = 18;
    g_shadesSprite.width = 64;
    g_shadesSprite.height = 64;
}

class Painted : public GameObj {
public:
    Painted(Sprite* sprite, int layer, int sight, int monster = 0, int typeId = -1) : monster_(monster), typeId_(typeId) {
        bob.setSprite(sprite);
        drawLayer = layer;
        blocksSight = sight;
        anchorMode = 3;
    }
    int isMonster() override { return monster_; }
    int getTypeId() override { return typeId_; }

private:
    int monster_;
    int typeId_;
};

class LevelDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
        script::begin(0);

        std::vector<std::string> rows(15, std::string(20, '.'));
        rows[8][2] = '~';
        level = levels.add(rows);
        level->tileset = &tileset;
        tileset.surface = makeSurface(4 * 64, 2 * 64);
        fillRect(tileset.surface, 0, 0, 64, 64, kFloor);
        fillRect(tileset.surface, 64, 0, 64, 64, kWallTop);
        fillRect(tileset.surface, 128, 0, 64, 128, kFace);
        floorTile.startX = floorTile.endX = 0;
        floorTile.startY = floorTile.endY = 0;
        topTile.startX = topTile.endX = 1;
        topTile.startY = topTile.endY = 0;
        faceTile.startX = faceTile.endX = 2;
        faceTile.startY = 0;
        faceTile.endY = 1;
        const size_t cells = static_cast<size_t>(level->width) * level->height;
        level->baseTiles.assign(cells, nullptr);
        level->wallTiles.assign(cells, nullptr);
        level->topTiles.assign(cells, nullptr);

        g_liquidsSurface = makeSurface(2 * 64, 4 * 64);
        fillRgb(g_liquidsSurface, 0x444444);
        fillRect(g_liquidsSurface, 0, 2 * 64, 64, 64, kWater);
        g_tileOverlayImages[kTileOverlayMouse] = solid(64, 64, kMouse);
        g_tileOverlayImages[kTileOverlayMarkedEmpty] = solid(64, 64, kMarkEmpty);
        makeShades();
    }

    void TearDown() override {
        script::end();
        level->tileset = nullptr;
        SDL_FreeSurface(g_liquidsSurface);
        g_liquidsSurface = nullptr;
        for (SDL_Surface*& image : g_tileOverlayImages) {
            SDL_FreeSurface(image);
            image = nullptr;
        }
        g_shadesSprite.freeFrames();
    }

    Square* at(int x, int y) { return level->squareAt(x, y); }
    void floorAt(int x, int y) { level->baseTiles[static_cast<size_t>(y) * level->width + x] = &floorTile; }
    void see(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                at(x, y)->mapped = at(x, y)->shown = at(x, y)->explored = at(x, y)->lit = 1;
                floorAt(x, y);
            }
        }
    }
    void remember(int x, int y) {
        at(x, y)->mapped = at(x, y)->explored = 1;
        floorAt(x, y);
    }
    Sprite* spriteOf(Uint32 rgb, int w = 16, int h = 16) {
        sprites.push_back(std::make_unique<Sprite>());
        sprites.back()->fromSurface(solid(w, h, rgb));
        return sprites.back().get();
    }
    Painted* put(int x, int y, Painted* object) {
        object->placeAt(x, y, level, 0);
        return object;
    }
    void draw() {
        fillRgb(g_screen, 0x000000);
        level->drawFluids(g_cameraX, g_cameraY, g_scrollPixelX, g_scrollPixelY);
        level->drawOverlayAndFog(g_cameraX, g_cameraY, g_scrollPixelX, g_scrollPixelY);
    }
    // A pixel of square (x, y) that frame 0's checkerboard leaves alone.
    Uint32 clearPixel(int x, int y) { return pixelRgb(g_screen, x * 64 + 5, y * 64 + 4); }
    // A pixel of square (x, y) that frame 0's checkerboard covers.
    Uint32 shadedPixel(int x, int y) { return pixelRgb(g_screen, x * 64 + 4, y * 64 + 4); }
    bool hasFrame(int x, int y, int frame) { return pixelRgb(g_screen, x * 64 + 3 * frame, y * 64 + 30) == markerColour(frame); }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    std::vector<std::unique_ptr<Sprite>> sprites;
    TilesetImage tileset;
    TileAnim floorTile;
    TileAnim topTile;
    TileAnim faceTile;  // two squares high
    testsupport::LevelFixture levels;
    Level* level = nullptr;
};

}  // namespace

TEST_F(LevelDrawing, VisibilityDecidesTerrainShadeAndObjects) {
    see(1, 1, 6, 6);
    for (int x = 8; x <= 11; ++x) remember(x, 2), remember(x, 3);
    const int doorId = getSerializableRegistry()->findTypeId("Door");
    ASSERT_NE(doorId, -1);
    put(8, 3, new Painted(spriteOf(0xff0000), 1, 1, 1));           // a monster, remembered
    put(9, 3, new Painted(spriteOf(0x8b4513), 1, 0, 0, doorId));   // an open door, remembered
    put(10, 3, new Painted(spriteOf(0xc0c0c0), 1, 1));             // a statue, remembered
    put(11, 3, new Painted(spriteOf(0xffd700), 1, 0));             // an item, remembered
    put(12, 3, new Painted(spriteOf(0xaa00aa), 1, 1));             // a statue never seen
    put(3, 3, new Painted(spriteOf(0xffd700), 1, 0));              // an item in view
    put(4, 3, new Painted(spriteOf(0xff00aa), 3, 1));              // a layer no pass draws
    draw();

    // In view: the floor, no shade; the item lying there is drawn.
    EXPECT_EQ(clearPixel(2, 2), kFloor);
    EXPECT_EQ(shadedPixel(2, 2), kFloor);
    EXPECT_EQ(clearPixel(3, 3), 0xffd700u);
    EXPECT_EQ(clearPixel(4, 3), kFloor);
    // Remembered: the floor under full shade; doors and sight blockers, never creatures or items.
    EXPECT_EQ(clearPixel(8, 2), kFloor);
    EXPECT_EQ(shadedPixel(8, 2), kShade);
    EXPECT_EQ(clearPixel(8, 3), kFloor);
    EXPECT_EQ(clearPixel(9, 3), 0x8b4513u);
    EXPECT_EQ(clearPixel(10, 3), 0xc0c0c0u);
    EXPECT_EQ(clearPixel(11, 3), kFloor);
    // Never seen: black under full shade, nothing on it drawn.
    EXPECT_EQ(clearPixel(12, 3), 0x000000u);
    EXPECT_EQ(shadedPixel(12, 3), kShade);
}

TEST_F(LevelDrawing, FogEdgesAndOutlineFollowTheNeighbours) {
    see(1, 1, 6, 6);
    draw();
    // (1, 3): out-of-view neighbours left, up-left and down-left; no floor tile left of it.
    for (int frame : {3, 7, 6, 9, 16, 14}) EXPECT_TRUE(hasFrame(1, 3, frame)) << frame;
    for (int frame : {1, 2, 4, 5, 8, 10, 11, 12, 13, 15, 17}) EXPECT_FALSE(hasFrame(1, 3, frame)) << frame;
    // Inside the region nothing but the floor.
    for (int frame = 1; frame < 18; ++frame) EXPECT_FALSE(hasFrame(3, 3, frame)) << frame;
    // (7, 3): no tile of its own beside drawn tiles gets the outline piece.
    EXPECT_TRUE(hasFrame(7, 3, 13));
    EXPECT_FALSE(hasFrame(8, 3, 13));
    // Squares on the map's border get the full shade only.
    for (int frame = 1; frame < 18; ++frame) EXPECT_FALSE(hasFrame(0, 3, frame)) << frame;
}

TEST_F(LevelDrawing, WallTopsRiseOneRowAndLightTheSquareAbove) {
    see(1, 1, 6, 6);
    level->topTiles[static_cast<size_t>(5) * level->width + 5] = &topTile;
    // Two wall tops whose squares above the shadow casting did not reach; one of them lit.
    for (int x : {12, 14}) {
        at(x, 5)->explored = at(x, 5)->mapped = 1;
        level->topTiles[static_cast<size_t>(5) * level->width + x] = &topTile;
        at(x, 4)->mapped = 1;
    }
    at(12, 5)->lit = 1;
    draw();

    EXPECT_EQ(clearPixel(5, 4), kWallTop);
    EXPECT_EQ(clearPixel(5, 5), kFloor);
    EXPECT_EQ(shadedPixel(12, 4), kWallTop) << "lit: drawn without full shade";
    EXPECT_EQ(shadedPixel(14, 4), kShade) << "not lit: under full shade";
}

TEST_F(LevelDrawing, FluidsMouseSquareAndTargetMarks) {
    see(1, 1, 6, 9);
    level->baseTiles[static_cast<size_t>(8) * level->width + 2] = nullptr;
    level->targetMarks.assign(static_cast<size_t>(level->width) * level->height, 0);
    level->targetMarks[static_cast<size_t>(6) * level->width + 5] = 1;
    script::mouseMove(4 * 64 + 10, 2 * 64 + 10);
    flipScreen(nullptr);
    draw();

    EXPECT_EQ(clearPixel(2, 8), kWater);
    EXPECT_EQ(clearPixel(4, 2), kMouse);
    EXPECT_EQ(clearPixel(5, 6), kMarkEmpty);
    EXPECT_EQ(clearPixel(3, 2), kFloor);
}

TEST_F(LevelDrawing, TallObjectsLiftTheShadeAbove) {
    see(2, 10, 2, 10);
    Painted* statue = put(2, 10, new Painted(spriteOf(0xc0c0c0), 1, 1));
    statue->tall = 1;
    draw();
    EXPECT_NE(shadedPixel(2, 9), kShade);
    EXPECT_EQ(shadedPixel(3, 9), kShade);
}

// A wall's face rises into the square above; in view, it is drawn whole (mended: the upper half
// stood under full shade between the bright lower half and the wall's top above it).
TEST_F(LevelDrawing, FaultAWallFaceInViewStoodHalfInShade) {
    see(2, 10, 2, 10);
    remember(4, 10);
    for (int x : {2, 4}) level->baseTiles[static_cast<size_t>(10) * level->width + x] = &faceTile;
    draw();
    EXPECT_EQ(shadedPixel(2, 9), kFace);
    EXPECT_EQ(shadedPixel(2, 10), kFace);
    EXPECT_EQ(clearPixel(4, 9), kFace);
    EXPECT_EQ(shadedPixel(4, 9), kShade) << "remembered: all of it under shade";
}

TEST_F(LevelDrawing, SquareAnimationsDrawOnTheirSquareAndFinishedOnesGo) {
    see(1, 1, 6, 9);
    Bob* staying = new Bob();
    staying->setSprite(spriteOf(0x00ffff, 16, 16));
    level->addBobToTile(staying, 3, 8);
    Bob* going = new Bob();
    going->setSprite(spriteOf(0xff8800, 16, 16));
    going->centreVertically = 1;
    going->deleteWhenFinished = 1;
    going->finished = 1;
    level->addBobToTile(going, 4, 8);
    // Out of view squares keep their animations too.
    Bob* hidden = new Bob();
    hidden->setSprite(spriteOf(0x00ffff, 16, 16));
    level->addBobToTile(hidden, 12, 8);
    draw();

    // Centred across the square, standing on its bottom edge or centred on it.
    EXPECT_EQ(pixelRgb(g_screen, 3 * 64 + 24, 8 * 64 + 48), 0x00ffffu);
    EXPECT_EQ(pixelRgb(g_screen, 3 * 64 + 23, 8 * 64 + 48), kFloor);
    EXPECT_EQ(pixelRgb(g_screen, 4 * 64 + 24, 8 * 64 + 24), 0xff8800u);
    EXPECT_EQ(at(3, 8)->bobs.size(), 1u);
    EXPECT_TRUE(at(4, 8)->bobs.empty());
    EXPECT_EQ(at(12, 8)->bobs.size(), 1u);
}

TEST_F(LevelDrawing, MinesShowOnShownSquaresOnTheirLayerUnlessTheySparkle) {
    see(1, 1, 6, 6);
    remember(8, 2);
    SpellDef low, high, sparkling;
    low.mineSpriteRes = spriteOf(0xff0000, 16, 16);
    low.mineSpriteDrawOrder = 0;
    high.mineSpriteRes = spriteOf(0x0000ff, 16, 16);
    high.mineSpriteDrawOrder = 2;
    sparkling.mineSpriteRes = spriteOf(0xffffff, 16, 16);
    sparkling.mineUseGlints = 1;
    auto lay = [&](SpellDef* spell, int x, int y) {
        SquareSpell* mine = new SquareSpell;
        mine->spell = spell;
        mine->square = at(x, y);
        at(x, y)->spells.push_back(mine);
        level->spells.push_back(mine);
    };
    lay(&low, 2, 2);
    lay(&high, 3, 2);
    lay(&sparkling, 4, 2);
    lay(&low, 8, 2);
    // A layer-1 object on each of the first two squares: the low mine lies under it, the high one
    // over it.
    put(2, 2, new Painted(spriteOf(0x00ff00, 64, 64), 1, 0));
    put(3, 2, new Painted(spriteOf(0x00ff00, 64, 64), 1, 0));
    put(5, 2, new Painted(spriteOf(0x00ff00, 64, 64), 1, 0));
    lay(&low, 5, 3);
    draw();

    // Centred across the square, standing on its bottom edge.
    EXPECT_EQ(pixelRgb(g_screen, 3 * 64 + 24, 2 * 64 + 63), 0x0000ffu);
    EXPECT_EQ(pixelRgb(g_screen, 3 * 64 + 24, 2 * 64 + 47), 0x00ff00u);
    EXPECT_EQ(pixelRgb(g_screen, 3 * 64 + 23, 2 * 64 + 63), 0x00ff00u);
    EXPECT_EQ(pixelRgb(g_screen, 2 * 64 + 24, 2 * 64 + 63), 0x00ff00u);
    EXPECT_EQ(pixelRgb(g_screen, 5 * 64 + 24, 3 * 64 + 63), 0xff0000u);
    EXPECT_EQ(pixelRgb(g_screen, 4 * 64 + 32, 2 * 64 + 60), kFloor);
    // A square only remembered shows no mine.
    EXPECT_NE(pixelRgb(g_screen, 8 * 64 + 33, 2 * 64 + 60), 0xff0000u);
}

TEST_F(LevelDrawing, NoTilesetDrawsNothing) {
    see(1, 1, 6, 6);
    level->tileset = nullptr;
    fillRgb(g_screen, 0x123456);
    level->drawFluids(0, 0, 0, 0);
    level->drawOverlayAndFog(0, 0, 0, 0);
    EXPECT_EQ(clearPixel(2, 2), 0x123456u);
    EXPECT_EQ(shadedPixel(12, 3), 0x123456u);
}
