#pragma once
// Short decorative animations that are not objects of a level: eye candy (one-shot animations at
// a screen position or following a creature's Bob, optionally rising, such as the status pop-ups
// of combat and floating damage numbers), the pop-up icons they show, and a pool of 64 sparkles
// ("glints") on map squares. endFrame advances both; the game screen draws the glints after the
// level's floor and objects and the eye candy near the end of the frame.

#include <SDL.h>

#include <list>
#include <memory>

#include "engine/bob.h"

class Sprite;

class EyeCandy : public Bob {
public:
    EyeCandy() = default;
    // Releases the sprite when it owns it.
    ~EyeCandy() override;

    // Follows the target while the target is on screen, animates, and rises 1 pixel per 20 ms.
    void update(int ms);

    int riseElapsed = 0;
    int rises = 0;
    // Set once the position has been taken from the target; a follower is drawn only then.
    int placed = 0;
    int ownsSprite = 0;
    Bob* target = nullptr;
    // From the target's y; rises with the eye candy.
    int offsetY = 0;
};

// Every live eye candy, in creation order. It is never destroyed, so Bobs destroyed as the
// program exits can still look for their followers in it.
extern std::list<std::unique_ptr<EyeCandy>>& g_eyeCandy;

// A new eye candy at a screen position. Returns null (and owns nothing) for a null sprite or one
// without frames, which could never finish; an owned sprite is then deleted at once.
EyeCandy* spawnEyeCandyAt(int x, int y, Sprite* sprite, int rises, int ownsSprite);
// A new eye candy following the target, centred on it horizontally; never owns its sprite.
// Null for a null target, sprite, or a sprite without frames.
EyeCandy* spawnEyeCandyOn(Bob* target, Sprite* sprite, int rises, int centreVertically);
// Advances every eye candy, then releases those that have finished.
void updateEyeCandy(int ms);
// Draws the eye candies that are not waiting for their target to come on screen.
void drawEyeCandy();
// Removes and releases every eye candy following the target (Bob's destructor calls it).
void removeEyeCandyFor(Bob* target);
void clearEyeCandy();
// Removes and releases every eye candy that shows a sprite marked for purging or follows a Bob
// showing one, and frees the glints showing one: the sprite cache is about to drop them.
void releaseEyeCandyOfPurgedSprites();

// The status pop-up icons, loaded by loadStatusIcons from the sprite cache (not doubled).
extern Sprite* g_iconDodge;
extern Sprite* g_iconResist;
extern Sprite* g_iconCounter;
extern Sprite* g_iconTheft;
extern Sprite* g_iconAlert;
extern Sprite* g_iconCrit;
extern Sprite* g_iconLockpicked;
extern Sprite* g_iconHaywire;
extern Sprite* g_iconCorruption;
extern Sprite* g_iconBlock;
extern Sprite* g_iconOutOfAmmo;
extern Sprite* g_iconNoCrossbow;
extern Sprite* g_iconHeroicVandalism;
// The marker of a tooltip hot spot, normal and hovered.
extern SDL_Surface* g_tooltipHotspotImages[2];

// The icons above and the two hot-spot pictures, once at start-up.
void loadStatusIcons();

constexpr int kGlintSlots = 64;

// One slot of the glint pool; free while `active` is 0.
struct Glint {
    int squareX = 0;
    int squareY = 0;
    // Pixels inside the square, 0 to 63.
    int offsetX = 0;
    int offsetY = 0;
    int active = 0;
    Bob bob;
};

extern Glint g_glints[kGlintSlots];
// The default glint, and two more kept loaded.
extern Sprite* g_glintSprite;
extern Sprite* g_zalgoGlintSprite;
extern Sprite* g_raindropGlintSprite;

// Starts a glint in the first free slot with `sprite` (the default glint when null) at a random
// pixel inside square (x, y); does nothing when all slots are busy.
void spawnGlint(int x, int y, Sprite* sprite);
void updateGlints(int ms);
// Draws the active glints whose squares lie in the visible map window (edges included).
void drawGlints();
void clearGlints();
// Before the whole sprite cache goes: no eye candy, glint or status icon keeps a sprite of it.
void forgetCachedEyeCandySprites();
// Frees every slot and loads the three glint animations.
void loadGlintAnimations();
