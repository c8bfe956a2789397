#pragma once
// Small levels for tests, drawn as rows of terrain characters:
//   ' ' void   '.' floor   '#' wall    '<' stairs up   '>' stairs down   ',' floor variant
//   'D' doorway  '~' water  'L' lava   'g' goo   'i' ice   's' shop floor   'z' zoo floor
//   'X' floor marked blocked
// Rows must be of equal length.

#include "levels/level.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A new level of the given depth with the drawn terrain; the caller owns it.
Level* makeLevel(const std::vector<std::string>& rows, int depth = 0);

// Owns the levels a test builds: each is appended to g_levels, the first becomes
// g_currentLevel. On destruction every level is deleted and the world's globals (levels,
// current level, queues, ambient messages) are emptied again.
class LevelFixture {
public:
    LevelFixture() = default;
    ~LevelFixture();
    LevelFixture(const LevelFixture&) = delete;
    LevelFixture& operator=(const LevelFixture&) = delete;

    Level* add(const std::vector<std::string>& rows, int depth = 0);
    // Owns a level made elsewhere (buildLevel) the same way; null stays null.
    Level* keep(std::unique_ptr<Level> level);
};

// The object written as its container writes it and read back (placed again where it stood);
// null when the load is refused, with the reader's message in `error`.
std::unique_ptr<GameObj> reloadObject(GameObj* object, std::string* error = nullptr);

}  // namespace testsupport
