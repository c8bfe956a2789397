#pragma once
// One global cache of sprites by key, so every object, creature and effect showing the same
// animation shares one Sprite. The first load of a key decides everything about that sprite
// (file, palette, silhouette, zoom, frame time, purge mark); later calls with the same key get
// it unchanged whatever else they pass. Sprites marked for purging are dropped at level changes
// (but those the level change keeps) and at the end of a game: their users fetch them again
// afterwards.

#include "engine/sprite.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

// Keys compare as byte strings; hashed, since a level's monsters look up theirs by the hundred
// and the paths share long beginnings. The cache owns the sprites stored in it.
extern std::unordered_map<std::string, std::unique_ptr<Sprite>> g_spriteCache;

// The cached sprite, or null.
Sprite* findCachedSprite(const char* key);
// Stores the sprite under the key when the key is absent (the cache then owns it). When the key
// is present the existing entry stays and the caller keeps the given sprite. A sprite object is
// stored under at most one key.
void cacheSprite(const char* key, Sprite* sprite);
// On a miss: a sprite file (or a ".png") read with no hue shift, cached with the given purge mark.
Sprite* getOrLoadSprSprite(const char* key, const char* path, const char* palettePath, bool whiteSilhouette,
                           bool noZoom, bool purgeOnLevelChange);
// On a miss: one PNG, purge mark 0.
Sprite* getOrLoadPngSprite(const char* key, const char* path, bool doubled);
// A base path whose extension is ".png" exactly is one PNG (getOrLoadPngSprite); anything else
// is a numbered series "%s%04d.png" from `first`. Purge mark 0.
Sprite* getOrLoadAnimation(const char* key, const char* basePath, int frameCount, int first, int frameTimeMs,
                           bool doubled);
// Releases every sprite with the purge mark and forgets its key. Play purges through
// purgeLevelSprites (sprite_purge.h), which first lets the engine's own holders go.
void purgeSpriteCache();
// The same, but the marked sprites under the `kept` keys stay cached.
void purgeSpriteCacheExcept(const std::set<std::string>& kept);
// Releases every cached sprite; once at shut-down, after the game's objects are gone.
void freeAllSprites();
