#pragma once
// A jointed figure drawn from shapes in three views (side, front, back), posed frame by frame:
// the hero's animations and the man-shaped monsters come from it. Figures are drawn at the
// stored size of map sprites (doubled at load); feet stand on the picture's bottom row.

#include "canvas.h"

#include <string>

namespace gen {

enum class View { Side, Front, Back };  // Side faces right; left is the mirror image

enum class Held { None, Sword, Axe, Mace, Staff, Crossbow, Dagger, Wand, Bottle, Food };

enum class Head { Hair, Hood, Helmet, Skull, Horns, Bald };

struct Look {
    Color skin = rgb(0xe0ae88), hair = rgb(0x5a3418), tunic = rgb(0x9a2a22), trousers = rgb(0x5a4030);
    Color boots = rgb(0x3a2a1e), armour = rgb(0x8a8a94), belt = rgb(0x4a3018), cloak = rgb(0x7a1e1a), eyes = rgb(0x1a1a1a);
    Head head = Head::Hair;
    bool cape = true;         // a cloak of colour `cloak` down the back
    bool mail = true;         // chain mail shirt under the tunic
    float scale = 1.0f;       // 1: the hero's height (about 34 of 48 pixels)
    float width = 1.0f;       // build
    bool glowEyes = false;
};

struct Pose {
    float bob = 0;            // whole body up (negative) or down
    float lean = 0;           // degrees, forward positive
    float stride = 0;         // -1..1: legs apart (walk phase)
    float armFrontShoulder = 10, armFrontElbow = -10;  // degrees from hanging down, forward positive
    float armBackShoulder = -10, armBackElbow = -10;
    float weaponAngle = 0;    // degrees added to the forearm's direction
    Held held = Held::None;
    Held heldBack = Held::None;  // something in the other hand (a bottle, food)
    float lie = 0;            // 0 standing .. 1 lying on the ground (death, sleep)
    float crouch = 0;         // 0..1 knees bent
    float headTilt = 0;       // degrees
    float mouthOpen = 0;
    Color tint = Color{1, 1, 1, 0};  // a colour washed over the figure by its alpha (red flash, poison)
    float fade = 0;           // 0 solid .. 1 gone (dithered away, the picture format has no alpha)
    float sink = 0;           // pixels sunk below the bottom (drowning)
};

// Draws the figure into a w x h picture, feet centred at the bottom.
Image drawFigure(int w, int h, View view, const Look& look, const Pose& pose);

}  // namespace gen
