/*
 * Shows spell, missile and explosion effects on the current level. Most of them block their
 * caller: a loop draws the game screen, puts the sprite over it and ends the frame, until the
 * animation has played or the flight is over. Lines for beams and explosions come from walkLine,
 * areas for cones and fireballs from forEachOffset, and the spell effects also return the squares
 * they covered. Sprites are placed by the camera and scroll globals.
 */
#include "levels/visual_effects.h"

#include "engine/animation_queue.h"
#include "engine/bob.h"
#include "engine/frame_port.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "world/spell_db.h"
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// How long the sprite plays once at the current animation speed, in milliseconds: what Bob's
// stepping counts (each frame at least 1 ms). 0 for no sprite or one without frames.
Uint32 playLength(const Sprite* sprite) {
    if (!sprite) return 0;
    const int speed = std::max(1, g_animationSpeed);
    Uint32 length = 0;
    for (size_t i = 0; i < sprite->frameCount && i < sprite->frameDelays.size(); ++i) {
        // A delay of 100 at speed 3 counts 33 ms; one of 2 at speed 5 would count 0 and is raised
        // to 1.
        length += static_cast<Uint32>(std::max(1, sprite->frameDelays[i] / speed));
    }
    return length;
}

// Runs `frame` until the Bob has finished or the sprite's length has passed in game time.
template <class Frame>
void runFramesUntilFinished(const Bob& bob, const Sprite* sprite, Frame frame) {
    const Uint32 start = getTicksLogged();
    // Taken once, this bounds the loop even if the Bob never reports that it has finished. A null
    // sprite has length 0, so no frame is run.
    const Uint32 length = playLength(sprite);
    while (!bob.finished && getTicksLogged() - start < length) frame();
}

// A Bob of an effect's own: nothing else advances it, so it is advanced by the game time since
// its previous advance.
class EffectBob {
public:
    explicit EffectBob(Sprite* sprite, bool looping) : last_(getTicksLogged()) {
        startAnimation(&bob, sprite);
        bob.loop = looping ? 1 : 0;
    }
    void advance() {
        const Uint32 now = getTicksLogged();
        bob.animate(static_cast<int>(now - last_));
        last_ = now;
    }
    Bob bob;

private:
    Uint32 last_;
};

bool isWall(Level* level, int x, int y) { return level->squareAt(x, y)->terrain == kTerrainWall; }

// The squares from (x1, y1) towards (x2, y2) in 100 steps of a hundredth of the way, each
// position rounded to the nearest square (a half rounds down); squares a step stays in are passed
// over and the start is never among them. `handle` gets each square; the walk ends after a square
// for which `stops` held, after the target, or before a square outside the level.
template <class Stops, class Handle>
void walkLine(int x1, int y1, int x2, int y2, Stops stops, Handle handle) {
    Level* level = g_currentLevel;
    if (!level) return;
    int lastX = x1;
    int lastY = y1;
    for (int step = 1; step <= 100; ++step) {
        // From (0, 0) to (4, 2), step 13 is at (0.52, 0.26), which rounds to (1, 0), the first
        // square handled; (1, 1), (2, 1), (3, 1), (3, 2) and (4, 2) follow.
        const float px = x1 + static_cast<float>(x2 - x1) * step / 100.0f;
        const float py = y1 + static_cast<float>(y2 - y1) * step / 100.0f;
        const int x = static_cast<int>(std::ceil(px - 0.5f));
        const int y = static_cast<int>(std::ceil(py - 0.5f));
        if (x == lastX && y == lastY) continue;
        if (!level->inMap(x, y)) return;
        // Asked before the square is handled but acted on afterwards, so the square that ends the
        // walk is still handed over.
        const bool stop = stops(level, x, y);
        handle(x, y);
        if (stop || (x == x2 && y == y2)) return;
        lastX = x;
        lastY = y;
    }
}

// A numbered picture series named by a spell; null for an empty name (no animation).
Sprite* spellAnimation(const char* name, int frameCount, int first, int frameTimeMs) {
    if (!name || !*name) return nullptr;
    return getOrLoadAnimation(name, name, frameCount, first, frameTimeMs, true);
}

// The whole numbers from the truncation of -radius up to radius.
template <class Visit>
void forEachOffset(float radius, Visit visit) {
    // A radius of 2.5 gives -2 to 2 both ways, 25 offsets with (0, 0) among them; callers cut
    // their shape out of this square.
    const int low = static_cast<int>(-radius);
    for (int i = low; i <= radius; ++i) {
        for (int j = low; j <= radius; ++j) visit(i, j);
    }
}

bool inCurrentLevel(int x, int y) { return g_currentLevel && g_currentLevel->inMap(x, y); }

}  // namespace

// One Bob serves all the squares, so they show the same frame. An empty list still takes the
// animation's time, while a null animation ends without a frame.
void playAnimationOnSquares(Sprite* animation, const std::vector<SquarePos>& squares) {
    EffectBob effect(animation, false);
    runFramesUntilFinished(effect.bob, animation, [&] {
        g_framePort.drawGameScreen();
        for (const SquarePos& square : squares) {
            drawSpriteAtTile(square.first, square.second, effect.bob.sprite, effect.bob.frame);
        }
        g_framePort.endFrame();
        effect.advance();
    });
}

void drawSpriteAtTile(int x, int y, Sprite* sprite, int frame) {
    if (!sprite) return;
    const int t = g_tileWidth;
    // The sprite is centred across its square and stands on the square's lower edge. With 32-pixel
    // tiles and no camera offset or scroll, a 48 x 64 sprite on (5, 5) goes to x = 160 + 16 - 24 =
    // 152 and y = 192 - 64 = 128.
    const int screenX = (x - g_cameraX) * t + t / 2 - sprite->width / 2 - g_scrollPixelX;
    const int screenY = (y - g_cameraY + 1) * t - sprite->height - g_scrollPixelY;
    sprite->blitFrame(static_cast<Sint16>(screenX), static_cast<Sint16>(screenY), frame);
}

void spawnEffectAt(int x, int y, const char* name, int frameCount, int frameTimeMs, int centreVertically, int blocking) {
    if (!name || !*name || !inCurrentLevel(x, y)) return;
    Sprite* sprite = getOrLoadAnimation(name, name, frameCount, 0, frameTimeMs, true);
    Bob* bob = new Bob();
    startAnimation(bob, sprite);
    if (centreVertically) bob->centreVertically = 1;
    g_currentLevel->addBobToTile(bob, x, y);
    // Without blocking, the Bob stays on its tile after the return, flagged for deletion at its
    // end; only the blocking path deletes it here.
    if (!blocking) {
        bob->deleteWhenFinished = 1;
        return;
    }
    runFramesUntilFinished(*bob, sprite, [] {
        g_framePort.drawGameScreen();
        g_framePort.endFrame();
    });
    delete bob;
}

// Plays the sprite once on a Bob the caller owns, then sets its loop to 1, whatever it was before.
void playAnimationBlocking(Bob* bob, Sprite* sprite) {
    startAnimation(bob, sprite);
    runFramesUntilFinished(*bob, sprite, [] {
        g_framePort.drawGameScreen();
        g_framePort.endFrame();
    });
    bob->loop = 1;
}

void playAnimationForTime(Bob* bob, Sprite* sprite, int ms) {
    startAnimation(bob, sprite);
    const Uint32 start = getTicksLogged();
    // The animation speed shortens the wait: 600 ms at speed 3 is 200 ms. The loop tests at its
    // end, so even a wait of 0 shows one frame.
    const Uint32 wait = static_cast<Uint32>(std::max(0, ms / std::max(1, g_animationSpeed)));
    do {
        g_framePort.drawGameScreen();
        g_framePort.endFrame();
        pumpEventsLogged();
    } while (getTicksLogged() - start < wait);
    bob->loop = 1;
}

void playExplosionEffect(int x1, int y1, int x2, int y2) {
    Sprite* sprite = getOrLoadSprSprite("explode", "sprites/sfx/explode.spr", "", false, false, false);
    EffectBob effect(sprite, false);
    auto stops = [](Level* level, int x, int y) { return isWall(level, x, y) || level->isSquareOccupied(x, y, false); };
    runFramesUntilFinished(effect.bob, sprite, [&] {
        g_framePort.drawGameScreen();
        walkLine(x1, y1, x2, y2, stops, [&](int x, int y) { drawSpriteAtTile(x, y, effect.bob.sprite, effect.bob.frame); });
        effect.advance();
        g_framePort.endFrame();
    });
}

void playMissileEffect(int x1, int y1, int x2, int y2, int* outX, int* outY, Sprite* sprite) {
    Level* level = g_currentLevel;
    // The outputs are left unwritten on this return, so the caller must give them values
    // beforehand.
    if ((x1 == x2 && y1 == y2) || !level) return;
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    // The longer axis sets the count, so a step moves at most one square either way: 4 across and
    // 2 down is four steps of (1, 0.5).
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Point k of the flight; exact at the target.
    auto pointX = [&](int k) { return x1 + static_cast<float>(dx) * k / steps; };
    auto pointY = [&](int k) { return y1 + static_cast<float>(dy) * k / steps; };
    EffectBob missile(sprite, true);
    const int t = g_tileWidth;
    const int spriteW = sprite ? sprite->width : 0;
    const int spriteH = sprite ? sprite->height : 0;
    int landX = x1;
    int landY = y1;
    for (int k = 0; k < steps; ++k) {
        // Takes the values 0 and 0.8, so a step is two frames.
        for (float along = 0.0f; along < 1.0f; along += 0.8f) {
            const float px = pointX(k) + along * (pointX(k + 1) - pointX(k));
            const float py = pointY(k) + along * (pointY(k + 1) - pointY(k));
            g_framePort.drawGameScreen();
            missile.bob.x = static_cast<int>(t * px - (g_cameraX * t + g_scrollPixelX)) - spriteW / 2 + t / 2;
            missile.bob.y = static_cast<int>(g_tileHeight * py - (g_cameraY * g_tileHeight + g_scrollPixelY)) -
                            spriteH / 2 + g_tileHeight / 2;
            missile.bob.draw();
            missile.advance();
            g_framePort.endFrame();
        }
        // Truncated, not rounded as in walkLine: from (2, 2) to (6, 4) the squares are (3, 2), (4,
        // 3), (5, 3) and (6, 4).
        const int x = static_cast<int>(pointX(k + 1));
        const int y = static_cast<int>(pointY(k + 1));
        // Leaving before landX and landY change keeps the landing inside the map; a wall or an
        // occupied square is recorded first and becomes the landing square.
        if (!level->inMap(x, y)) break;
        landX = x;
        landY = y;
        if (isWall(level, x, y) || level->isSquareOccupied(x, y, false)) break;
    }
    *outX = landX;
    *outY = landY;
}

std::vector<SquarePos> playConeSpellEffect(int x1, int y1, int x2, int y2, float radius, float cosineLimit,
                                           const char* name, int frameCount, int frameTimeMs) {
    const float aimX = static_cast<float>(x2 - x1);
    const float aimY = static_cast<float>(y2 - y1);
    const float aimLength = std::sqrt(aimX * aimX + aimY * aimY);
    if (aimLength == 0.0f) return {};
    const float ux = aimX / aimLength;
    const float uy = aimY / aimLength;
    std::vector<SquarePos> cone;
    forEachOffset(radius, [&](int i, int j) {
        const float d = std::sqrt(static_cast<float>(i * i + j * j));
        // The quotient is the cosine of the angle to the aim. Aiming along x with a limit of 0.7,
        // offset (2, 1) gives 0.89 and is in, (1, 2) gives 0.45 and is out. The starting square is
        // left out. The extra 1 only admits diagonal squares, as the offsets stop at the radius on
        // both axes.
        if (d == 0.0f || d > radius + 1.0f || (i * ux + j * uy) / d <= cosineLimit) return;
        if (inCurrentLevel(x1 + i, y1 + j)) cone.emplace_back(x1 + i, y1 + j);
    });
    playAnimationOnSquares(spellAnimation(name, frameCount, 0, frameTimeMs), cone);
    return cone;
}

std::vector<SquarePos> playFireballSpellEffect(int x, int y, float radius, const char* name, int frameCount,
                                               int frameTimeMs) {
    std::vector<SquarePos> area;
    forEachOffset(radius, [&](int i, int j) {
        // Radius 2 takes 13 squares: (2, 0) with 4 is in, (2, 1) with 5 is out. The centre belongs
        // to the area, and walls are not considered.
        if (i * i + j * j > radius * radius) return;
        if (inCurrentLevel(x + i, y + j)) area.emplace_back(x + i, y + j);
    });
    playAnimationOnSquares(spellAnimation(name, frameCount, 1, frameTimeMs), area);
    return area;
}

std::vector<std::pair<int, int>> beamSquares(int x1, int y1, int x2, int y2, bool digging) {
    std::vector<std::pair<int, int>> squares;
    // A digging beam goes on through walls to its target; another beam ends on the first wall,
    // which is still in the list.
    auto stops = [digging](Level* level, int x, int y) { return !digging && isWall(level, x, y); };
    walkLine(x1, y1, x2, y2, stops, [&](int x, int y) { squares.emplace_back(x, y); });
    return squares;
}

std::vector<SquarePos> playBeamSpellEffect(int x1, int y1, int x2, int y2, const char* name, int frameCount,
                                           int frameTimeMs, const SpellDef* spell) {
    // walkLine never yields its start, so a beam aimed at its own square is handled apart, with an
    // effect that does not block.
    if (x1 == x2 && y1 == y2) {
        spawnEffectAt(x1, y1, name, frameCount, frameTimeMs, 0, 0);
        if (!inCurrentLevel(x1, y1)) return {};
        return {SquarePos(x1, y1)};
    }
    const std::vector<SquarePos> beam = beamSquares(x1, y1, x2, y2, spell && spell->targetType == kTargetDiggingBeam);
    playAnimationOnSquares(spellAnimation(name, frameCount, 0, frameTimeMs), beam);
    return beam;
}
