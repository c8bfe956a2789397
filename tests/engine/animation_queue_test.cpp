/*
 * Checks the queue of animations waiting to be given to Bobs. Entries gather in
 * g_pendingAnimations and no sprite changes until finishAnimationQueue works through them in
 * order, so a Bob queued twice ends with the later sprite. Entries can leave before that by
 * cancelling, by clearing or through the death of their Bob.
 */
#include "engine/animation_queue.h"

#include "engine/bob.h"
#include "engine/sprite.h"
#include "support/picture_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

TEST(AnimationQueue, EntriesStartInOrderWhenFinishedAndCancelledOnesNever) {
    auto hit = testsupport::makeSolidSprite({100, 100});
    auto stagger = testsupport::makeSolidSprite({100});
    Bob monster, hero, gone;
    monster.finished = 1;
    queueAnimation(&monster, hit.get());
    queueAnimation(&monster, stagger.get());
    queueAnimation(&hero, hit.get());
    queueAnimation(&gone, hit.get());
    cancelAnimationsOf(&hero);
    {
        // A Bob destroyed while an entry waits takes the entry with it.
        Bob shortLived;
        queueAnimation(&shortLived, hit.get());
    }
    EXPECT_EQ(monster.sprite, nullptr) << "nothing starts before the queue is finished";
    // Two entries for monster and one for gone are left; hero's was cancelled.
    ASSERT_EQ(g_pendingAnimations.size(), 3u);

    finishAnimationQueue();
    EXPECT_TRUE(g_pendingAnimations.empty());
    EXPECT_EQ(monster.sprite, stagger.get()) << "the later entry wins";
    EXPECT_EQ(monster.finished, 0);
    EXPECT_EQ(monster.loop, 0);
    EXPECT_EQ(hero.sprite, nullptr);
    EXPECT_EQ(gone.sprite, hit.get());

    queueAnimation(&hero, hit.get());
    clearAnimationQueue();
    finishAnimationQueue();
    EXPECT_EQ(hero.sprite, nullptr);
}

TEST(AnimationQueue, LockedBobKeepsItsSprite) {
    auto dying = testsupport::makeSolidSprite({100});
    auto hit = testsupport::makeSolidSprite({100});
    Bob dead;
    dead.setSprite(dying.get());
    // The lock comes after setSprite, as a locked Bob refuses another sprite.
    dead.locked = 1;
    queueAnimation(&dead, hit.get());
    finishAnimationQueue();
    EXPECT_EQ(dead.sprite, dying.get());
}
