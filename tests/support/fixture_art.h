#pragma once
// Pictures of known sizes and plain colours in place of the game's interface art, so screen
// tests do not depend on how the art looks or whether it has been made yet.

#include "support/test_support.h"

#include <SDL.h>

#include <string>

namespace testsupport {

// Replaces the working folder's link to the built "ui" folder by an empty folder of its own.
void useFixtureUi(const GameWorkingFolder& folder);
// An opaque PNG of one colour (0xRRGGBB) at a path relative to the current folder, with its
// folders made as needed.
void writeFixturePicture(const std::string& path, int width, int height, Uint32 rgb);
// The same with its first `leftColumns` columns in another colour, to tell where it was cut, or
// transparent when that colour is kFixtureClear.
constexpr Uint32 kFixtureClear = 0xff000000;
void writeFixturePicture(const std::string& path, int width, int height, Uint32 rgb, int leftColumns, Uint32 leftRgb);

}  // namespace testsupport
