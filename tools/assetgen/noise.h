#pragma once
// Smooth value noise and its fractal sum, optionally periodic so that textures tile seamlessly.

#include <cstdint>

namespace gen {

// Value noise in [0, 1] at (x, y); lattice cells are one unit wide. A period > 0 wraps the lattice
// in that axis (in lattice units), which makes the noise tile.
float valueNoise(float x, float y, uint32_t seed, int periodX = 0, int periodY = 0);
// Sum of `octaves` layers of value noise, each twice the frequency and `gain` times the weight of
// the one before; normalised to [0, 1].
float fbm(float x, float y, uint32_t seed, int octaves, float gain = 0.5f, int periodX = 0,
          int periodY = 0);
// Distance to the nearest and second-nearest feature point of a jittered grid (cellular noise),
// in lattice units; also reports a stable id of the nearest cell.
void cellular(float x, float y, uint32_t seed, float* nearest, float* second, uint32_t* cellId,
              int periodX = 0, int periodY = 0);

}  // namespace gen
