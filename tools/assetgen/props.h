#pragma once
// Small objects of the dungeon drawn at their stored size (map pictures are doubled at load):
// pots, crates, barrels, flames, rocks, bones, plants and the like, each from a few shapes with
// a dark outline so it reads against any floor. A name picks the object by its words.

#include "canvas.h"

#include <string>
#include <vector>

namespace gen {

// Finishes a map picture: a one-pixel dark outline around its opaque pixels.
Image outlineSprite(const Image& img, Color outline = rgb(0x120c08));
// Binary transparency for the sprite format: pixels of alpha under 0.45 become clear, the rest
// opaque, washed with `tint` by the tint's alpha.
void solidify(Image& img, Color tint);

// The decoration a name stands for ("dungeon/breakables/crate.png" -> a crate), at animation
// time t (0..1, for flames and glows). Unknown names get a pot or a rock chosen by their hash.
Image drawProp(const std::string& name, float t = 0.0f);
// True when the named prop is a low, flat one (moss, bones, cinders): drawn flat on the floor.
bool isFlatProp(const std::string& name);
// The broken remains of a prop (its pieces heaped on the floor).
Image brokenProp(const Image& whole, uint64_t seed);
// The frames of a prop shattering: from whole (first) to its remains (last).
std::vector<Image> shatterFrames(const Image& whole, int frames, uint64_t seed);

}  // namespace gen
