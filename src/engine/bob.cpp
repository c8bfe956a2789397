/*
 * Steps a Bob through its sprite's frames by elapsed time and blits the current one. setSprite
 * resets the frame state that animate advances and draw reads. A Bob and the squares it is listed
 * on point at each other, so the destructor undoes those links.
 */
#include "engine/bob.h"

#include "engine/animation_queue.h"
#include "engine/eye_candy.h"
#include "engine/sprite.h"
#include "platform/platform.h"
#include "engine/screen.h"

#include <algorithm>

int g_animationSpeed = 1;

Bob::Bob()
    : x(-1),
      y(-1),
      animating(1),
      loop(1),
      finished(0),
      deleteWhenFinished(0),
      locked(0),
      centreVertically(0),
      frame(0),
      timer(0),
      sprite(nullptr),
      highlightOnce(0) {}

// Its followers and pending animations go first and it leaves its squares, so nothing keeps a
// pointer to a Bob that is gone.
Bob::~Bob() {
    removeEyeCandyFor(this);
    cancelAnimationsOf(this);
    removeFromTiles();
}

void Bob::setSprite(Sprite* newSprite) {
    if (locked || newSprite == sprite) {
        return;
    }
    sprite = newSprite;
    frame = 0;
    timer = 0;
    finished = 0;
}

int Bob::effectiveDelay(int frameIndex) const {
    // Needs a sprite with at least one frame, which animate has checked; with none, the index
    // would still come out as 0.
    const int last = sprite->frameCount - 1;
    const int index = std::max(0, std::min(frameIndex, last));
    // The division drops the remainder: a delay of 100 at speed 8 lasts 12 ms, and a delay of 5
    // gives 0, raised to 1.
    const int speed = std::max(1, g_animationSpeed);
    // A zero delay, or one below the speed, would never let the stepping loop end.
    return std::max(1, sprite->frameDelays[index] / speed);
}

// Time left over carries into the next call. With three frames of 100 ms at speed 1, animate(250)
// from the start goes to frame 1 with 150 left, then to frame 2 with 50 left, and sets finished.
void Bob::animate(int ms) {
    if (!sprite || !animating || sprite->frameCount == 0) {
        return;
    }
    const int count = sprite->frameCount;
    timer += ms;
    if (timer < effectiveDelay(frame)) {
        return;
    }
    do {
        // The delay is taken off before the frame advances, so each frame is charged its own
        // delay.
        timer -= effectiveDelay(frame);
        if (frame < count - 1 || loop) {
            ++frame;
        }
        // Tested before the wrap below, so a looping Bob also gets finished, and keeps it while it
        // goes on looping.
        if (frame >= count - 1) {
            finished = 1;
        }
        if (timer < 0) {
            timer = 0;
        }
        if (frame >= count && loop) {
            frame = 0;
        }
    } while (timer >= effectiveDelay(frame));
}

void Bob::draw() {
    if (!sprite || sprite->frames.empty()) {
        return;
    }
    const int index = std::max(0, std::min(frame, static_cast<int>(sprite->frames.size()) - 1));
    SDL_Rect where = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    blitSurface(sprite->frames[index], nullptr, g_screen, &where);
    if (highlightOnce && static_cast<size_t>(index) < sprite->outlines().size()) {
        drawOutline();
        highlightOnce = 0;
    }
}

void Bob::drawOutline() {
    if (!sprite || sprite->outlines().empty()) {
        return;
    }
    const std::vector<SDL_Surface*>& outlines = sprite->outlines();
    const int index = std::max(0, std::min(frame, static_cast<int>(outlines.size()) - 1));
    SDL_Rect around = {static_cast<Sint16>(x - 1), static_cast<Sint16>(y - 1), 0, 0};
    blitSurface(outlines[index], nullptr, g_screen, &around);
}

void Bob::highlight() { highlightOnce = 1; }

void Bob::addToTile(std::list<Bob*>& squareBobs) {
    squareBobs.push_back(this);
    // The address of the square's list is kept, so that list must stay in place until
    // removeFromTiles has run.
    squares.push_back(&squareBobs);
}

void Bob::removeFromTiles() {
    for (std::list<Bob*>* bobs : squares) bobs->remove(this);
    squares.clear();
}
