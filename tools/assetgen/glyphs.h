#pragma once
// Symbols drawn from shapes: weapons, tools, creatures' marks, elements and body parts. Icons of
// skills, statistics, damage types, spells and items are built from them, so every icon of the
// game speaks the same pictorial language. Each glyph fits a square of `size` centred on (cx, cy).

#include "canvas.h"

#include <string>
#include <vector>

namespace gen {

// Draws the named glyph ("sword", "flame", "skull", ...); returns false for an unknown name.
bool drawGlyph(Image& img, const std::string& name, float cx, float cy, float size, Color c);
// Every glyph name, for choosing one by a word.
const std::vector<std::string>& glyphNames();
// The glyph whose name (or a word standing for it) appears in `text`; empty when none does.
std::string glyphForText(const std::string& text);

// An icon: a bevelled medallion of the given colour with the glyph on it.
Image medallionIcon(int size, const std::string& glyph, Color base, Color ink, bool round = false);

}  // namespace gen
