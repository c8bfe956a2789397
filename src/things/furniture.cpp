/*
 * Backs the furniture classes with cached picture loading, checks on values read from a save, and
 * lookups of the hero. The checks report by failing the reader, not by a return value, and the two
 * check functions do nothing once it has failed, so a caller can run several and test in.failed()
 * once before using the values. heroDistanceTo goes through heroOn, so both agree on when there is
 * a hero to act for.
 */
#include "things/furniture.h"

#include "creatures/player.h"
#include "engine/sprite_cache.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/platform.h"
#include "world/serializable.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr int kMaxSavedFirstFrame = 9999;
constexpr int kMaxSavedFrameCount = 64;
constexpr int kMaxSavedFrameTime = 10000;

}  // namespace

// The id is looked up by name on each call, so typeName_ must match the name given to the class's
// SerializableRegistrar.
int ClickFurniture::getTypeId() { return getSerializableRegistry()->findTypeId(typeName_); }
void ClickFurniture::destroy() { queueDestroy(this); }

BranchDef* branchOfLevel(Level* level) { return level ? level->getBranch() : nullptr; }

Sprite* loadFurnitureSpr(const std::string& path) {
    const std::string file = dataPath(path);
    return getOrLoadSprSprite(file.c_str(), file.c_str(), "", false, false, false);
}

Sprite* loadFurniturePng(const std::string& path) {
    const std::string file = dataPath(path);
    return getOrLoadPngSprite(file.c_str(), file.c_str(), true);
}

Sprite* loadFurnitureSeries(const char* key, const std::string& path, int frameCount, int firstFrame, int frameTimeMs) {
    const std::string file = dataPath(path);
    return getOrLoadAnimation(key, file.c_str(), frameCount, firstFrame, frameTimeMs, true);
}

std::string readSavedPicturePath(SaveReader& in, const char* owner) {
    std::string path = readString(in);
    // An empty path is passed on without a check, as a record without a picture. A refused path
    // also comes back empty, so the caller never gets hold of it.
    if (in.failed() || path.empty()) return path;
    if (!isSafeDataPath(path)) {
        in.fail(std::string("the save file gives a ") + owner + " the picture \"" + path +
                "\", which lies outside the game's data");
        return std::string();
    }
    return path;
}

void checkSavedSeries(SaveReader& in, const char* owner, int firstFrame, int frameCount, int frameTimeMs) {
    if (in.failed()) return;
    // The bounds are inclusive: 64 frames from 9999 pass, 65 frames fail.
    if (firstFrame < 0 || firstFrame > kMaxSavedFirstFrame || frameCount < 1 || frameCount > kMaxSavedFrameCount ||
        frameTimeMs < 1 || frameTimeMs > kMaxSavedFrameTime) {
        in.fail(std::string("the save file gives a ") + owner + " an animation of " + std::to_string(frameCount) +
                " frames from " + std::to_string(firstFrame) + " at " + std::to_string(frameTimeMs) + " ms");
    }
}

void checkSavedIndex(SaveReader& in, const char* what, int index, int count, bool noneAllowed) {
    if (in.failed()) return;
    if (index >= 0 && index < count) return;
    if (noneAllowed && index == -1) return;
    in.fail(std::string("the save file names ") + what + " " + std::to_string(index) + ", and its branch has " +
            std::to_string(count));
}

int heroDistanceTo(Level* level, int x, int y) {
    Player* hero = heroOn(level);
    // INT_MAX makes every "is he beside it" test fail without a hero. Adding to the result would
    // overflow, so compare it only.
    if (!hero) return INT_MAX;
    return std::abs(hero->x - x) + std::abs(hero->y - y);
}

Player* heroOn(Level* level) {
    Player* hero = g_player;
    // The qualified name takes the map level held by the base class, whatever Player itself may
    // declare under that name.
    if (!hero || !level || hero->GameObj::level != level) return nullptr;
    return hero;
}
