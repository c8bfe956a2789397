#include "engine/sprite_purge.h"

#include "engine/animation_queue.h"
#include "engine/eye_candy.h"
#include "engine/sprite_cache.h"

void purgeLevelSprites() {
    releaseEyeCandyOfPurgedSprites();
    cancelAnimationsOfPurgedSprites();
    purgeSpriteCache();
}

void freeEverySprite() {
    forgetCachedEyeCandySprites();
    clearAnimationQueue();
    freeAllSprites();
}
