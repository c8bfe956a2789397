#pragma once
// Writing the game's sprite files (".spr") and palette files with the game's own writer: frames
// drawn as pictures are reduced to one shared palette (index 0 transparent) and encoded.

#include "canvas.h"
#include "catalogue.h"

#include <string>
#include <vector>

namespace gen {

struct SpriteFrames {
    std::vector<Image> frames;  // all the same size, drawn at the stored (half) size
    std::vector<int> delays;    // milliseconds per frame; one value repeats for all
};

// The bytes of a sprite file from frames already reduced to palette indices (all of one size).
Bytes encodeIndexedSprite(const std::vector<IndexedImage>& frames, const std::vector<int>& delays, std::string& error);
// The bytes of a sprite file (empty with an error written to `error` when it breaks the format).
Bytes encodeSprite(const SpriteFrames& sprite, std::string& error);
void writeSprite(Output& out, const std::string& path, const SpriteFrames& sprite);
// A 768-byte palette file holding the shared palette that `sprite` reduces to, hue-turned by
// `hueShift` degrees: a recolouring that keeps every frame's indices.
Bytes encodePaletteFor(const SpriteFrames& sprite, float hueShift);

// A numbered PNG series: base + "%04d.png" from `first`.
void writeSeries(Output& out, const std::string& base, int first, const std::vector<Image>& frames);

}  // namespace gen
