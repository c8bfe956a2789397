/*
 * Looks sprites up by key in one global map and loads them on a miss. The getOrLoad functions
 * differ just in the load step they hand to the shared template, which creates the sprite, fills
 * it and gives it to the map. Callers get plain pointers that stay valid until a purge or
 * freeAllSprites destroys the entry.
 */
#include "engine/sprite_cache.h"

#include <vector>

std::unordered_map<std::string, std::unique_ptr<Sprite>> g_spriteCache;

namespace {

// The last dot decides and case matters: "hero.png" passes, "hero.PNG" and "dir.png/run" do not.
bool hasPngExtension(const char* path) {
    std::string text = path;
    size_t dot = text.rfind('.');
    return dot != std::string::npos && text.compare(dot, std::string::npos, ".png") == 0;
}

}  // namespace

Sprite* findCachedSprite(const char* key) {
    auto found = g_spriteCache.find(key);
    return found == g_spriteCache.end() ? nullptr : found->second.get();
}

void cacheSprite(const char* key, Sprite* sprite) {
    if (sprite && g_spriteCache.find(key) == g_spriteCache.end()) {
        g_spriteCache.emplace(key, std::unique_ptr<Sprite>(sprite));
    }
}

namespace {

// The cached sprite of the key; on a miss a new sprite, filled by `load` and cached.
template <class Load>
Sprite* getOrLoad(const char* key, Load load) {
    if (Sprite* cached = findCachedSprite(key)) {
        return cached;
    }
    Sprite* sprite = new Sprite();
    load(*sprite);
    // The key was missing just above, so the map takes ownership here and the returned pointer is
    // a borrowed one.
    cacheSprite(key, sprite);
    return sprite;
}

}  // namespace

Sprite* getOrLoadSprSprite(const char* key, const char* path, const char* palettePath, bool whiteSilhouette,
                           bool noZoom, bool purgeOnLevelChange) {
    return getOrLoad(key, [&](Sprite& sprite) {
        sprite.loadSpr(path, palettePath, -1, whiteSilhouette, noZoom);
        sprite.purgeOnLevelChange = purgeOnLevelChange ? 1 : 0;
    });
}

Sprite* getOrLoadPngSprite(const char* key, const char* path, bool doubled) {
    return getOrLoad(key, [&](Sprite& sprite) { sprite.loadPng(path, doubled); });
}

Sprite* getOrLoadAnimation(const char* key, const char* basePath, int frameCount, int first, int frameTimeMs,
                           bool doubled) {
    if (hasPngExtension(basePath)) {
        return getOrLoadPngSprite(key, basePath, doubled);
    }
    return getOrLoad(key, [&](Sprite& sprite) {
        sprite.loadPngSeries(basePath, first, frameCount, static_cast<Uint16>(frameTimeMs), doubled);
    });
}

void purgeSpriteCache() { purgeSpriteCacheExcept({}); }

void purgeSpriteCacheExcept(const std::set<std::string>& kept) {
    // Keys are gathered first because erasing an entry inside the range-for would invalidate the
    // iterator it stands on. Erasing destroys the Sprite, whose destructor releases its frames.
    std::vector<std::string> marked;
    for (const auto& entry : g_spriteCache) {
        if (entry.second->purgeOnLevelChange && kept.count(entry.first) == 0) {
            marked.push_back(entry.first);
        }
    }
    for (const std::string& key : marked) {
        g_spriteCache.erase(key);
    }
}

void freeAllSprites() { g_spriteCache.clear(); }
