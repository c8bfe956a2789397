#include "engine/sprite_purge.h"

#include "engine/animation_queue.h"
#include "engine/dialog_images.h"
#include "engine/eye_candy.h"
#include "engine/sprite_cache.h"

void purgeLevelSprites() { purgeLevelSpritesExcept({}); }

void purgeLevelSpritesExcept(const std::set<std::string>& kept) {
    releaseEyeCandyOfPurgedSprites();
    cancelAnimationsOfPurgedSprites();
    purgeSpriteCacheExcept(kept);
}

void freeEverySprite() {
    forgetCachedEyeCandySprites();
    // The level-up tome is the cache's; the next load of the dialog pictures fetches it again.
    g_levelUpTomeAnimation = nullptr;
    clearAnimationQueue();
    freeAllSprites();
}
