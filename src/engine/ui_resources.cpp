/*
 * Fills the global pictures, sprites and Bobs that the interface shares, frees them again, and
 * draws the close buttons and mouse cursors from them. Loading starts by freeing, so one call
 * serves both the first load and a reload. Most sprites are objects that stay at a fixed address
 * and lose only their frames, which lets the Bobs pointing at them survive a reload. The menu
 * cursor is allocated instead, so everything that borrows it is cleared before it is deleted. The
 * drawing functions read the mouse position themselves at each call.
 */
#include "engine/ui_resources.h"

#include "engine/eye_candy.h"
#include "engine/image.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "engine/screen.h"

// Index 0 is the resting picture and 1 the one shown under the mouse, here and in the copper pair.
SDL_Surface* g_closeButtonImages[2] = {nullptr, nullptr};
SDL_Surface* g_copperCloseButtonImages[2] = {nullptr, nullptr};

// The owning pointer; g_normalCursorSprite and g_cursorBob only borrow the same sprite and must
// not free it.
Sprite* g_menuCursorSprite = nullptr;
Sprite g_squareCornerSprite;
Bob g_cursorBob;
Sprite* g_normalCursorSprite = nullptr;
Sprite g_attackCursorSprite;

Sprite g_overlaySprites[kOverlaySpriteCount];
Sprite g_heroGlowSprite;
Sprite g_helpfulArrowSprite;
Sprite g_gotoSprite;
Bob g_overlayBobs[kOverlayBobCount];

SDL_Surface* g_liquidsSurface = nullptr;
SDL_Surface* g_tileOverlayImages[kTileOverlayCount] = {nullptr, nullptr, nullptr};
SDL_Surface* g_inventoryPanelImage = nullptr;
SDL_Surface* g_inventorySortImages[3] = {nullptr, nullptr, nullptr};
Sprite g_shadesSprite;
SDL_Surface* g_gameOverImage = nullptr;

namespace {

SDL_Surface* image(const char* name) { return loadImage(dataPath(name).c_str()); }

// The loads below pass true for `noZoom` with the cursors, the square corner and the shades, and
// false for the overlays, the arrow and the goto marker.
void spr(Sprite& sprite, const char* path, bool noZoom) { sprite.loadSpr(dataPath(path), "", -1, false, noZoom); }

void drawButton(SDL_Surface* const images[2], int x, int y) {
    int mx = 0, my = 0;
    getMouseStateLogged(&mx, &my);
    // The hover area is fixed and includes both ends, whatever the picture's size: a button at x =
    // 100 reacts from 100 to 120. Only the picture changes here; clicks are left to the caller.
    bool hovered = mx >= x && mx <= x + 20 && my >= y && my <= y + 20;
    blitImageAt(images[hovered ? 1 : 0], g_screen, x, y);
}

}  // namespace

void freeGlobalUiResources() {
    // Holds the addresses of the globals so the loop can null them as well as free them. A newly
    // added surface global has to be listed here, or each reload leaks its old picture.
    SDL_Surface** const images[] = {&g_closeButtonImages[0], &g_closeButtonImages[1], &g_copperCloseButtonImages[0],
                                    &g_copperCloseButtonImages[1], &g_liquidsSurface, &g_tileOverlayImages[0],
                                    &g_tileOverlayImages[1], &g_tileOverlayImages[2], &g_inventoryPanelImage,
                                    &g_inventorySortImages[0], &g_inventorySortImages[1], &g_inventorySortImages[2],
                                    &g_gameOverImage};
    for (SDL_Surface** image : images) {
        SDL_FreeSurface(*image);
        *image = nullptr;
    }
    // Both borrowed pointers are dropped before the delete, so neither is left pointing at the
    // freed sprite.
    g_cursorBob.sprite = nullptr;
    g_normalCursorSprite = nullptr;
    delete g_menuCursorSprite;
    g_menuCursorSprite = nullptr;
    // The overlay Bobs keep their sprites, which stay in place with no frames.
    for (Sprite* sprite : {&g_squareCornerSprite, &g_attackCursorSprite, &g_heroGlowSprite, &g_helpfulArrowSprite, &g_gotoSprite, &g_shadesSprite}) {
        sprite->freeFrames();
    }
    for (Sprite& overlay : g_overlaySprites) overlay.freeFrames();
}

void loadGlobalUiResources() {
    freeGlobalUiResources();
    loadGlintAnimations();
    g_closeButtonImages[0] = image("ui/button_xclose0.png");
    g_closeButtonImages[1] = image("ui/button_xclose1.png");
    g_copperCloseButtonImages[0] = image("ui/gameplay/xclose_copper0.png");
    g_copperCloseButtonImages[1] = image("ui/gameplay/xclose_copper1.png");

    g_menuCursorSprite = new Sprite();
    spr(*g_menuCursorSprite, "ui/cursor.spr", true);
    spr(g_squareCornerSprite, "ui/cursorcorner.spr", true);
    spr(g_attackCursorSprite, "ui/cursor_attack.spr", true);
    // Freeing cleared the cursor Bob and the normal cursor, so both are pointed at the newly
    // allocated sprite on every load.
    g_cursorBob.setSprite(g_menuCursorSprite);
    g_normalCursorSprite = g_menuCursorSprite;

    spr(g_gotoSprite, "ui/goto_b.spr", false);
    spr(g_helpfulArrowSprite, "ui/helpful_arrow.spr", false);

    spr(g_overlaySprites[kOverlayQuestExclaim], "ui/quest_exclaim.spr", false);
    spr(g_overlaySprites[kOverlayDaze], "sprites/sfx/daze.spr", false);
    g_overlaySprites[kOverlayBurn].loadPngSeries(dataPath("sprites/sfx/burnC/burnC"), 0, 4, 100, true);
    spr(g_overlaySprites[kOverlayOil], "sprites/sfx/oil.spr", false);
    spr(g_overlaySprites[kOverlayOilSlick], "sprites/sfx/oilslick.spr", false);
    spr(g_overlaySprites[kOverlayBleeding], "sprites/sfx/bleeding.spr", false);
    spr(g_overlaySprites[kOverlaySleep], "sprites/sfx/sleep.spr", false);
    spr(g_overlaySprites[kOverlayHearts], "sprites/sfx/hearts.spr", false);
    spr(g_overlaySprites[kOverlayWaterWalking], "sprites/sfx/water_walking.spr", false);
    g_heroGlowSprite.loadPngSeries(dataPath("sprites/sfx/hero_glow/hero_glow"), 0, 3, 150, true);
    g_overlayBobs[kBobHeroGlow].setSprite(&g_heroGlowSprite);

    g_liquidsSurface = loadPngSurface(dataPath("tilesets/liquids.png").c_str());

    // Bobs and overlay sprites have separate index sets: the hero glow and the helpful arrow have
    // Bobs but their sprites live outside g_overlaySprites, while the oil slick sprite gets no Bob
    // here. Pair them by name, not by number.
    g_overlayBobs[kBobDaze].setSprite(&g_overlaySprites[kOverlayDaze]);
    g_overlayBobs[kBobBurn].setSprite(&g_overlaySprites[kOverlayBurn]);
    g_overlayBobs[kBobBleeding].setSprite(&g_overlaySprites[kOverlayBleeding]);
    g_overlayBobs[kBobSleep].setSprite(&g_overlaySprites[kOverlaySleep]);
    g_overlayBobs[kBobHearts].setSprite(&g_overlaySprites[kOverlayHearts]);
    g_overlayBobs[kBobQuestExclaim].setSprite(&g_overlaySprites[kOverlayQuestExclaim]);
    g_overlayBobs[kBobOil].setSprite(&g_overlaySprites[kOverlayOil]);
    g_overlayBobs[kBobWaterWalking].setSprite(&g_overlaySprites[kOverlayWaterWalking]);
    g_overlayBobs[kBobHelpfulArrow].setSprite(&g_helpfulArrowSprite);

    // The digit in each file name is not the array index; the named constant decides which picture
    // serves which purpose.
    g_tileOverlayImages[kTileOverlayMouse] = image("ui/tile_overlay2_64.png");
    g_tileOverlayImages[kTileOverlayMarkedEmpty] = image("ui/tile_overlay1_64.png");
    g_tileOverlayImages[kTileOverlayMarkedObjects] = image("ui/tile_overlay0_64.png");
    g_inventoryPanelImage = image("ui/gameplay/inventory.png");
    g_inventorySortImages[0] = image("ui/gameplay/inventory_sort0.png");
    g_inventorySortImages[1] = image("ui/gameplay/inventory_sort1.png");
    g_inventorySortImages[2] = image("ui/gameplay/inventory_sort2.png");

    // The picture may have failed to load, and SDL_SetAlpha needs a real surface. SDL 1.2 ignores
    // the 0 for a surface with its own alpha channel, whose pixels keep their own transparency;
    // the RLE flag asks for faster blits.
    if (g_inventoryPanelImage) SDL_SetAlpha(g_inventoryPanelImage, SDL_SRCALPHA | SDL_RLEACCEL, 0);

    spr(g_shadesSprite, "dungeon/shades_lg.spr", true);
    // The fog covers most of the map every frame.
    g_shadesSprite.keepScreenCopies();
    g_gameOverImage = image("ui/gameover.png");
}

void drawCloseButton(int x, int y) { drawButton(g_closeButtonImages, x, y); }

void drawCopperCloseButton(int x, int y) { drawButton(g_copperCloseButtonImages, x, y); }


// Events are pumped first because SDL reports the mouse as of the last pump, so the cursor would
// otherwise trail behind the hand. Call it after the rest of the frame is drawn, or later drawing
// covers the cursor.
void drawMouseCursor() {
    pumpEventsLogged();
    int mx = 0, my = 0;
    getMouseStateLogged(&mx, &my);
    g_cursorBob.x = mx;
    g_cursorBob.y = my;
    g_cursorBob.draw();
}

void drawAttackCursor() {
    pumpEventsLogged();
    int mx = 0, my = 0;
    getMouseStateLogged(&mx, &my);
    // Blits frame 0 directly, without a Bob, so this cursor does not animate. The frame count is
    // checked because the sprite has no frames before loading or after freeGlobalUiResources.
    if (g_attackCursorSprite.frameCount > 0 && g_screen) {
        g_attackCursorSprite.blitFrame(static_cast<Sint16>(mx), static_cast<Sint16>(my), 0);
    }
}
