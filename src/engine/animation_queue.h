#pragma once
// Animations asked for during a turn that start only when the turn's work is done: a creature
// struck in the middle of the monsters' pass shows its hit animation once the world tick has
// finished, so one creature's blow does not cut another's animation short.

#include <list>

class Bob;
class Sprite;

struct PendingAnimation {
    Bob* bob = nullptr;
    Sprite* sprite = nullptr;
};

// In request order. Never destroyed, so Bobs destroyed as the program exits can still take their
// entries out.
extern std::list<PendingAnimation>& g_pendingAnimations;

// Plays the sprite once on the Bob: finished cleared, animating, not looping, then the sprite
// by Bob::setSprite's rules (nothing changes while the Bob is locked; the sprite it already
// shows goes on where it is).
void startAnimation(Bob* bob, Sprite* sprite);

void queueAnimation(Bob* bob, Sprite* sprite);
// Removes every entry of the Bob (a creature that dies; Bob's destructor).
void cancelAnimationsOf(Bob* bob);
// Removes the entries that would show a sprite marked for purging or start on a Bob showing one:
// the sprite cache is about to drop them.
void cancelAnimationsOfPurgedSprites();
// Starts every entry in order (so of two for one Bob the later wins), then empties the list.
void finishAnimationQueue();
void clearAnimationQueue();
