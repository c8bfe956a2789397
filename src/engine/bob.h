#pragma once
// One on-screen instance of a Sprite: where it is drawn, which frame it shows, how long that
// frame has been shown, and whether it loops, has finished or may be replaced. Every object on
// a square holds one; eye candy, effects, buffs and the mouse cursor are Bobs too. Many Bobs
// share one Sprite, which they do not own.

#include <SDL.h>

#include <list>
#include <vector>

class Sprite;

// Divides every frame delay (and scales the hero's slide between squares): 1, 2, 4 or 8.
extern int g_animationSpeed;

class Bob {
public:
    Bob();
    // Also removes the eye candy that follows it and its pending animations.
    virtual ~Bob();

    // Shows another sprite from its first frame; the same sprite again, or any sprite while
    // `locked`, changes nothing, so a running animation is not restarted.
    void setSprite(Sprite* newSprite);
    // Advances the animation by `ms` milliseconds of game time, skipping frames when much time
    // has passed. An effective delay (delay / g_animationSpeed) below 1 ms
    // counts as 1 ms.
    void animate(int ms);
    // Blits the current frame at (x, y) onto g_screen, and the red outline one pixel up and left
    // of it once after highlight(). A frame index past the end is clamped; no sprite, or a
    // sprite without frames, draws nothing.
    void draw();
    // Blits only the red outline of the current frame, one pixel up and left of (x, y): how an
    // invisible creature shows. Nothing for a sprite without outlines.
    void drawOutline();
    void highlight();
    // Lists this Bob on a square's Bob list (Level::addBobToTile finds the square's), which then
    // draws it with the square.
    void addToTile(std::list<Bob*>& squareBobs);
    // Takes it off every square it is listed on (every listing).
    void removeFromTiles();

    int x;
    int y;
    Uint8 animating;
    Uint8 loop;
    // Set once the last frame has been entered; only setSprite with another sprite clears it.
    Uint8 finished;
    Uint8 deleteWhenFinished;
    // While set the sprite cannot be changed (a dead hero keeps his death animation).
    Uint8 locked;
    Uint8 centreVertically;
    int frame;
    int timer;
    Sprite* sprite;
    // The Bob lists of the squares that hold this Bob, once per listing.
    std::vector<std::list<Bob*>*> squares;
    // Draw the outline at the next draw, then clear; stays pending while the sprite has none.
    Uint8 highlightOnce;

private:
    int effectiveDelay(int frameIndex) const;
};
