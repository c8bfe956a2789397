#pragma once
// The game's look, shared by every interface picture: stone, parchment, slate, wood and bronze
// textures, framed panels, buttons and marks. Colours and shapes are chosen here once, so every
// window of the game belongs to the same family.

#include "canvas.h"
#include "text.h"

#include <cstdint>
#include <string>

namespace gen {

namespace palette {
const Color kGoldText = rgb(0xf7da76);
const Color kInk = rgb(0x2b1a0e);
const Color kBronzeLight = rgb(0xf0cf7a);
const Color kBronze = rgb(0xb8862b);
const Color kBronzeDark = rgb(0x5a3b12);
const Color kSlate = rgb(0x24201d);
const Color kSlateLight = rgb(0x3a342f);
const Color kParchment = rgb(0xe2cda0);
const Color kBlood = rgb(0x8e1b1b);
const Color kMana = rgb(0x2457c8);
const Color kShadow = rgb(0x000000, 0.55f);
}  // namespace palette

// Masonry of irregular blocks; tiles seamlessly when `tileable`.
Image stoneBlocks(int w, int h, uint32_t seed, int rowHeight, Color base, bool tileable);
// Aged paper.
Image parchment(int w, int h, uint32_t seed);
// Dark slate filling of windows; tiles seamlessly when `tileable`.
Image slate(int w, int h, uint32_t seed, bool tileable = false);
// Planks running horizontally.
Image woodPlanks(int w, int h, uint32_t seed, int plankHeight, Color base);
// Brushed metal.
Image metalPlate(int w, int h, uint32_t seed, Color base);

// A bronze frame of the given thickness around the rectangle (drawn over what is there).
void bronzeFrame(Image& img, float x, float y, float w, float h, float thickness, float radius);
// A studded corner ornament centred on (x, y).
void cornerStud(Image& img, float x, float y, float r);

enum class PanelFill { Slate, Parchment, Wood, Leather };
// A window background: filled, framed, with studs in the corners and a soft inner shadow.
Image panel(int w, int h, uint32_t seed, PanelFill fill = PanelFill::Slate, float frame = 8, float radius = 10);
// A recessed well (a slot, a text field, a gauge track) drawn into a picture.
void inset(Image& img, float x, float y, float w, float h, float radius, Color fill = rgb(0x120f0d));
// A horizontal separator line with a bright edge under a dark one.
void divider(Image& img, float x, float y, float w);

// A push button with its label: state 0 normal, 1 under the mouse, 2 pressed, 3 disabled.
Image button(int w, int h, const std::string& label, int state, int fontSize = 0);
// A round or square icon button holding a glyph drawn by `glyph` (given the picture and state).
Image glyphButton(int w, int h, int state, bool round, const std::function<void(Image&, int)>& glyph);
// A banner plate carrying a title (the screens' title images).
Image titleBanner(int w, int h, const std::string& title, uint32_t seed);
// A check mark (for boxes) of the given size.
Image checkMark(int size, Color c);
// An X mark.
Image crossMark(int size, Color c);

}  // namespace gen

namespace gen {
class Catalogue;
// Adds the jobs for a button's state pictures base + "0.png" ... base + (count - 1) + ".png":
// normal, under the mouse, pressed, disabled, in that order.
void addButtonStates(Catalogue& cat, const std::string& base, const std::string& label, int w, int h,
                     int count = 3, int fontSize = 0);
// The same for a button drawn by a function of its state.
void addDrawnStates(Catalogue& cat, const std::string& base, int count, const std::function<Image(int)>& draw);
}  // namespace gen
