#pragma once
// The look of a dungeon branch: colours of its stone, floor, wall tops, water banks and the
// growth on them (moss, frost, embers, weed), chosen from the words of its tile set's name.

#include "canvas.h"

#include <cstdint>
#include <string>

namespace gen {

struct Theme {
    uint32_t seed = 1;
    Color stone, mortar, top, rim, floor, floorJoint, bank, banner;
    Color topAccent, faceAccent, floorAccent;
    float topAccentAmount = 0, faceAccentAmount = 0, floorAccentAmount = 0;
    int decorShift = 0;
};

// "tilesets/cellars.png" -> the mossy cellar stone; frost, ember and drowned names have looks of
// their own; any other name gets a stone tinted by its hash.
Theme themeFor(const std::string& tilesetPath);

}  // namespace gen
