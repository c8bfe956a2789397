#pragma once
// Combat and magic shown on the map: an animation played once on a square, the blocking
// operations that play an animation on a Bob and wait for it, a missile's flight from square to
// square, a line of explosion frames, and the spell areas (cone, round burst, beam) that play
// their animation over every square of the shape and return those squares, for the caster to
// strike (spell casting, on the rules floor).
//
// Every blocking operation runs game-screen frames of its own (drawGameScreen, its own drawing,
// endFrame) until its animation is over, reading time only through the input wrappers, so it
// runs headless under the virtual clock. None can hang: each also ends once its animation's
// length has passed in game time, whether or not anything advanced the Bob. No flight, line or
// area reads a square outside the current level.

#include <utility>
#include <vector>

class Bob;
class Sprite;
struct SpellDef;

// A map square (x, y).
using SquarePos = std::pair<int, int>;

// Blits that frame of the sprite centred on the square and standing on its bottom edge.
void drawSpriteAtTile(int x, int y, Sprite* sprite, int frame);
// Plays the numbered picture series `name` (doubled, from frame 0) once on square (x, y): listed
// on the square, so the level drawing shows it (centred vertically when asked). Not blocking: the
// level drawing deletes it after its last frame. Blocking: frames run until it has finished. An
// empty name, no current level or a square outside it does nothing.
void spawnEffectAt(int x, int y, const char* name, int frameCount, int frameTimeMs, int centreVertically, int blocking);
// Plays the sprite once over every square, frame by frame and blocking, until it has finished or
// its length has passed.
void playAnimationOnSquares(Sprite* animation, const std::vector<SquarePos>& squares);
// Plays the sprite once on the Bob (which the frame end should advance: an object of the current
// level or the hero) and waits until it has finished; the Bob loops again afterwards.
void playAnimationBlocking(Bob* bob, Sprite* sprite);
// Plays the sprite on the Bob for `ms` divided by the animation speed; the Bob loops again after.
void playAnimationForTime(Bob* bob, Sprite* sprite, int ms);
// The "explode" animation along the line from the first square towards the second, up to and
// including the first wall or occupied square (the hero does not stop it).
void playExplosionEffect(int x1, int y1, int x2, int y2);
// A missile flies from the first square towards the second, two frames a square, and stops on
// the first wall or occupied square (the hero's does not count), at the target, or at the last
// square inside the level. The out values receive the square where it stopped; when both
// squares are the same nothing happens and they are not written, so callers set them first.
void playMissileEffect(int x1, int y1, int x2, int y2, int* outX, int* outY, Sprite* sprite);
// The cone from (x1, y1) towards (x2, y2): every square (x1 + i, y1 + j) of the level, i and j
// whole from -radius to radius, at most radius + 1 away and whose direction from the caster is
// within the cosine limit of the aim; the caster's square is never in it, and a cone aimed at its
// own square holds nothing and plays nothing. The animation plays over the cone (blocking); the
// squares come back in striking order (i outer, j inner).
std::vector<SquarePos> playConeSpellEffect(int x1, int y1, int x2, int y2, float radius, float cosineLimit,
                                           const char* name, int frameCount, int frameTimeMs);
// The same over every square of the level within `radius` of (x, y), centre included; its
// animation is numbered from 1.
std::vector<SquarePos> playFireballSpellEffect(int x, int y, float radius, const char* name, int frameCount,
                                               int frameTimeMs);
// The squares a beam from (x1, y1) aimed at (x2, y2) passes over, in order: up to the target, or
// up to and including the first wall unless it digs; never the start, never past the level's edge.
std::vector<std::pair<int, int>> beamSquares(int x1, int y1, int x2, int y2, bool digging);
// The beam of `spell` from (x1, y1) towards (x2, y2): beamSquares, digging when the spell is a
// "diggingbeam"; creatures do not stop it. The animation plays along it (blocking) and the
// squares come back in order. Aimed at its own square, it plays there without waiting and that
// square alone comes back (none outside the level).
std::vector<SquarePos> playBeamSpellEffect(int x1, int y1, int x2, int y2, const char* name, int frameCount,
                                           int frameTimeMs, const SpellDef* spell);
