/*
 * Holds requested animations as plain Bob and Sprite pointers until the turn's end starts them in
 * order. Since an entry owns neither, entries must be cancelled before their Bob or sprite goes.
 */
#include "engine/animation_queue.h"

#include "engine/bob.h"
#include "engine/sprite.h"

std::list<PendingAnimation>& g_pendingAnimations = *new std::list<PendingAnimation>;

void startAnimation(Bob* bob, Sprite* sprite) {
    // Cleared here as well, because setSprite returns early when the Bob already shows this
    // sprite.
    bob->finished = 0;
    bob->animating = 1;
    bob->loop = 0;
    bob->setSprite(sprite);
}

void queueAnimation(Bob* bob, Sprite* sprite) {
    if (bob) g_pendingAnimations.push_back(PendingAnimation{bob, sprite});
}

void cancelAnimationsOf(Bob* bob) {
    g_pendingAnimations.remove_if([bob](const PendingAnimation& entry) { return entry.bob == bob; });
}

void cancelAnimationsOfPurgedSprites() {
    auto purgeable = [](const Sprite* sprite) { return sprite && sprite->purgeOnLevelChange; };
    g_pendingAnimations.remove_if([&](const PendingAnimation& entry) {
        return purgeable(entry.sprite) || (entry.bob && purgeable(entry.bob->sprite));
    });
}

void finishAnimationQueue() {
    std::list<PendingAnimation> entries;
    // With the entries swapped out first, a request made while they start goes into the emptied
    // global list, not into this loop.
    entries.swap(g_pendingAnimations);
    for (const PendingAnimation& entry : entries) startAnimation(entry.bob, entry.sprite);
}

void clearAnimationQueue() { g_pendingAnimations.clear(); }
