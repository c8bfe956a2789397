#pragma once
// The painted pictures of the menus: the title painting, the victory dawn, the graveyard of the
// high scores and the two pictures that open a new game. Each is built from layered silhouettes
// (sky, hills, the fortress, trees, graves) lit by a few glows.

#include "canvas.h"

namespace gen {

// The villain's fortress on its crag above the mouth of the dungeon, under a stormy dusk.
Image paintFortress(int w, int h, uint32_t seed);
// The same crag at dawn, the fortress broken, light breaking through.
Image paintDawn(int w, int h, uint32_t seed);
// A graveyard at night around a large pale headstone (text is drawn on its face).
Image paintGraveyard(int w, int h, uint32_t seed);
// A village under a darkening sky, the fortress's shadow on the horizon.
Image paintVillage(int w, int h, uint32_t seed);
// Stone steps descending into the dungeon's glowing mouth.
Image paintDescent(int w, int h, uint32_t seed);

}  // namespace gen
