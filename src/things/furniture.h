#pragma once
// What the furniture classes share: their pictures by data path, the checked reads of the
// pictures and indices their save records name, and the hero they act for. A save file is
// outside input, so a record naming an entry its level's branch lacks, or a picture path outside
// the data folder, refuses the load instead of being trusted.

#include "levels/game_obj.h"

#include <string>

class Level;
class Player;
class Sprite;
struct BranchDef;

// Furniture the hero uses by clicking it from beside it. Saved games know it by the name its
// class is registered under; it goes through the destroy queue.
class ClickFurniture : public GameObj {
public:
    int getTypeId() override;
    void destroy() override;

protected:
    // `typeName` is the registered name, a string that lives for the run.
    explicit ClickFurniture(const char* typeName) : typeName_(typeName) {}
    // The base record; the class reads its own words after it.
    ClickFurniture(const char* typeName, SaveReader& in) : GameObj(in), typeName_(typeName) {}

private:
    const char* typeName_;
};

// The branch of the level, null for no level or a branch the database does not know.
BranchDef* branchOfLevel(Level* level);

// A ".spr" sprite file, cached under its path.
Sprite* loadFurnitureSpr(const std::string& path);
// One PNG picture (doubled, as map pictures are), cached under its path.
Sprite* loadFurniturePng(const std::string& path);
// A numbered PNG series "<path>0000.png"..., doubled, cached under `key`.
Sprite* loadFurnitureSeries(const char* key, const std::string& path, int frameCount, int firstFrame, int frameTimeMs);
// A picture path of a save record: empty, or one the data folder may serve (isSafeDataPath);
// any other fails the load.
std::string readSavedPicturePath(SaveReader& in, const char* owner);
// The animation numbers of a saved picture series: a first frame of 0 to 9999, 1 to 64 frames
// and 1 to 10000 ms a frame, else the load fails.
void checkSavedSeries(SaveReader& in, const char* owner, int firstFrame, int frameCount, int frameTimeMs);
// An index of a save record that must name an entry of a list of `count` (or be -1 when
// `noneAllowed`); anything else fails the load.
void checkSavedIndex(SaveReader& in, const char* what, int index, int count, bool noneAllowed);

// Manhattan distance from the hero to (x, y); a large number without a hero on that level.
int heroDistanceTo(Level* level, int x, int y);
// The hero when he stands on `level`, else null.
Player* heroOn(Level* level);
