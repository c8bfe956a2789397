#pragma once
// The interface pictures, sprites and overlay animations shared across the game, loaded once at
// start-up (loadGlobalUiResources) and kept for the run. A missing picture leaves its global
// null (images) or a placeholder frame (sprites).

#include "engine/bob.h"
#include "engine/sprite.h"

#include <SDL.h>

// The 20 x 20 close buttons, normal and hovered.
extern SDL_Surface* g_closeButtonImages[2];
extern SDL_Surface* g_copperCloseButtonImages[2];

// The mouse cursor: frame 0 of "ui/cursor.spr" (the menus draw it too), the corner drawn over an
// item held on the cursor, the cursor's Bob, and the sprite that casting restores.
extern Sprite* g_menuCursorSprite;
extern Sprite g_squareCornerSprite;
extern Bob g_cursorBob;
extern Sprite* g_normalCursorSprite;
// The cursor over a creature a click would attack: "ui/cursor_attack.spr".
extern Sprite g_attackCursorSprite;

// Status overlays drawn over creatures (and the hero), and the oil slick on squares.
enum OverlaySprite {
    kOverlayQuestExclaim,
    kOverlayDaze,
    kOverlayBurn,
    kOverlayOil,
    kOverlayOilSlick,
    kOverlayBleeding,
    kOverlaySleep,
    kOverlayHearts,
    kOverlayWaterWalking,
    kOverlaySpriteCount
};
extern Sprite g_overlaySprites[kOverlaySpriteCount];
extern Sprite g_heroGlowSprite;
extern Sprite g_helpfulArrowSprite;
// The marker on the square the hero walks to.
extern Sprite g_gotoSprite;

// The animations that show those overlays; advanced every frame (the oil one stays on its
// first frame).
enum OverlayBob {
    kBobDaze,
    kBobBurn,
    kBobBleeding,
    kBobSleep,
    kBobHearts,
    kBobQuestExclaim,
    kBobOil,
    kBobWaterWalking,
    kBobHelpfulArrow,
    kBobHeroGlow,
    kOverlayBobCount
};
extern Bob g_overlayBobs[kOverlayBobCount];

// The four fluids, one row of 64 x 64 frames each: ice, lava, water, goo.
extern SDL_Surface* g_liquidsSurface;
// Square overlays: a marked square holding objects, a marked empty square, the square under
// the mouse.
enum TileOverlay { kTileOverlayMarkedObjects, kTileOverlayMarkedEmpty, kTileOverlayMouse, kTileOverlayCount };
extern SDL_Surface* g_tileOverlayImages[kTileOverlayCount];
extern SDL_Surface* g_inventoryPanelImage;
// Normal, hovered, pressed.
extern SDL_Surface* g_inventorySortImages[3];
// The fog of war and the outline of the map: 18 frames drawn over squares.
extern Sprite g_shadesSprite;
extern SDL_Surface* g_gameOverImage;

// Loading again first frees what the last load took.
void loadGlobalUiResources();
// Frees every picture and sprite frame loaded above and leaves the cursor without a sprite.
void freeGlobalUiResources();

// Puts the cursor's Bob on the mouse and draws it; windows call it after their own drawing.
void drawMouseCursor();
// The attack cursor at the mouse, in the cursor's place.
void drawAttackCursor();

// A close button at (x, y), hovered while the mouse lies in [x, x + 20] x [y, y + 20].
void drawCloseButton(int x, int y);
void drawCopperCloseButton(int x, int y);
