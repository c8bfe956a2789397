/*
 * Draws small pictograms by name onto an image and picks a fitting one for a piece of free text. A
 * request goes through drawGlyph, which looks the name up in a table of drawing functions, builds
 * a Pen for the wanted place and size, and hands it over; the function then lays coloured shapes
 * on top of each other, so later fills cover earlier ones. glyphForText works apart from that,
 * scanning an ordered word list and returning a glyph name that can be passed on to drawGlyph.
 * medallionIcon combines a bevelled badge with one glyph. The table, word list and name list are
 * built on first use and only read afterwards.
 */
#include "glyphs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;

// Carries the target image, placement and main colour through a glyph function, and turns design
// coordinates into image coordinates. It refers to the image without owning it, so it must not
// outlive it. With cx = 32 and s = 2 (a 64-pixel glyph), design x 24 becomes 32 + (24 - 16) * 2 =
// 48.
struct Pen {
    Image& img;
    float cx, cy, s;  // s: size / 32 (glyphs are designed on a 32-pixel square centred at 16, 16)
    Color c;
    float X(float x) const { return cx + (x - 16) * s; }
    float Y(float y) const { return cy + (y - 16) * s; }
    void fill(const Shape& sh, Color col) { fillShape(img, sh, col); }
    void fill(const Shape& sh) { fillShape(img, sh, c); }
    // In this and the following shape builders, positions go through X and Y while radii, widths
    // and heights are only multiplied by s, because a length must not pick up the centre offset.
    Shape circ(float x, float y, float r) const { return circle(X(x), Y(y), r * s); }
    Shape ell(float x, float y, float rx, float ry) const { return ellipse(X(x), Y(y), rx * s, ry * s); }
    Shape box(float x, float y, float w, float h, float r = 0) const { return roundRect(X(x), Y(y), w * s, h * s, r * s); }
    Shape line(float x1, float y1, float x2, float y2, float r) const { return capsule(X(x1), Y(y1), X(x2), Y(y2), r * s); }
    // Takes the points as a flat x, y, x, y list, by value so that they can be converted in place.
    // The count must be even, since the loop reads p[i + 1] for each i.
    Shape poly(std::vector<float> p) const {
        for (size_t i = 0; i < p.size(); i += 2) {
            p[i] = X(p[i]);
            p[i + 1] = Y(p[i + 1]);
        }
        return polygon(p);
    }
    // Turns a shape that is already in image coordinates about the pen's centre, which is design
    // point 16, 16 and not the shape's own middle. Parts off that centre therefore move as well as
    // turn, and parts given the same angle keep their places relative to each other.
    Shape rot(const Shape& sh, float deg) const { return rotated(sh, deg, cx, cy); }
};

Color darker(Color c) { return scaled(c, 0.55f); }
// Moves each channel 40% of the way to white and keeps alpha: 0 becomes 0.4, 0.5 becomes 0.7 and 1
// stays 1. Black ink thus still gives a visible grey highlight, which plain multiplication could
// not.
Color lighter(Color c) { return Color{std::min(1.0f, c.r * 0.6f + 0.4f), std::min(1.0f, c.g * 0.6f + 0.4f), std::min(1.0f, c.b * 0.6f + 0.4f), c.a}; }

// Every part gets the same turn, so the sword stays in one piece at any angle. The guard and grip
// are filled after the blade because they cover its lower point, which runs down to y = 24.
void sword(Pen& p, float deg) {
    Shape blade = p.poly({15, 2, 17, 2, 17.5f, 21, 16, 24, 14.5f, 21});
    p.fill(p.rot(blade, deg), lighter(p.c));
    p.fill(p.rot(p.box(10, 21, 12, 2.5f, 1), deg), darker(p.c));
    p.fill(p.rot(p.box(15, 23, 2, 6, 0.5f), deg), rgb(0x6a4020));
    p.fill(p.rot(p.circ(16, 30, 1.8f), deg), darker(p.c));
}

void axe(Pen& p, float deg) {
    p.fill(p.rot(p.line(16, 4, 16, 30, 1.3f), deg), rgb(0x7a4a22));
    Shape head = p.poly({16, 6, 26, 3, 28, 12, 26, 20, 16, 15});
    p.fill(p.rot(head, deg), lighter(p.c));
}

void mace(Pen& p, float deg) {
    p.fill(p.rot(p.line(16, 12, 16, 30, 1.4f), deg), rgb(0x6a4020));
    p.fill(p.rot(p.circ(16, 9, 6), deg), p.c);
    // Six spikes stand 60 degrees apart around the head at (16, 9). Their bases lie at radius 5,
    // inside the ball of radius 6, so no gap shows; the tips reach radius 9, the first one at (25,
    // 9).
    for (int k = 0; k < 6; ++k) {
        float a = k * kPi / 3;
        p.fill(p.rot(p.poly({16 + 5 * std::cos(a - 0.35f), 9 + 5 * std::sin(a - 0.35f), 16 + 9 * std::cos(a), 9 + 9 * std::sin(a),
                            16 + 5 * std::cos(a + 0.35f), 9 + 5 * std::sin(a + 0.35f)}),
                     deg),
               lighter(p.c));
    }
}

// The inner flame is smaller and must be filled second, or the outer one would hide it. Each layer
// joins an ellipse and a jagged polygon into one shape before filling.
void flame(Pen& p, Color outer, Color inner) {
    p.fill(unite(p.ell(16, 21, 9, 8), p.poly({7.5f, 20, 24.5f, 20, 20, 8, 17, 12, 15, 2, 12, 12, 10, 9})), outer);
    p.fill(unite(p.ell(16, 23, 5, 5), p.poly({11, 22, 21, 22, 16, 11})), inner);
}

void skull(Pen& p) {
    p.fill(unite(p.circ(16, 13, 10), p.box(10, 18, 12, 9, 2)));
    p.fill(p.ell(12, 14, 2.8f, 3.2f), rgb(0x100808));
    p.fill(p.ell(20, 14, 2.8f, 3.2f), rgb(0x100808));
    p.fill(p.poly({16, 17, 14.5f, 21, 17.5f, 21}), rgb(0x100808));
    // Dark gaps at x = 12, 15 and 18, each 1.2 wide, split the jaw into teeth. They end at y = 27,
    // level with the bottom of the jaw box.
    for (int k = 0; k < 3; ++k) p.fill(p.box(12 + k * 3.0f, 24, 1.2f, 3), rgb(0x100808));
}

void heartShape(Pen& p, Color col) {
    // The triangle's upper corners sit almost on the outer edges of the two lobes: at y = 14 the
    // left circle ends at 11 - sqrt(36 - 4), about 5.34. Changing the lobes without moving 5.3 and
    // 26.7 would leave notches or corners in the outline.
    p.fill(unite(unite(p.circ(11, 12, 6), p.circ(21, 12, 6)), p.poly({5.3f, 14, 26.7f, 14, 16, 28})), col);
    p.fill(p.ell(10, 10, 2, 1.4f), rgb(0xffffff, 0.5f));
}

void dropShape(Pen& p, Color col) {
    // The point's base corners, 8.6 and 23.4 at y = 18, lie just inside the circle, whose edge
    // there is at about 8.25 and 23.75, so the join shows no corners.
    p.fill(unite(p.circ(16, 20, 8), p.poly({8.6f, 18, 23.4f, 18, 16, 3})), col);
    p.fill(p.ell(13, 19, 2, 3), rgb(0xffffff, 0.45f));
}

void eye(Pen& p) {
    // Two circles of radius 17 centred 22 units apart overlap in an almond from y = 10 to 22 and
    // from about x = 3 to 29. The iris of radius 5.5 just fits in the half height of 6.
    p.fill(intersect(p.circ(16, 27, 17), p.circ(16, 5, 17)), rgb(0xf4f0e6));
    p.fill(p.circ(16, 16, 5.5f), p.c);
    p.fill(p.circ(16, 16, 2.5f), rgb(0x0a0a0a));
    p.fill(p.circ(14.5f, 14.5f, 1.2f), rgb(0xffffff));
}

// Walks 2 * points corners around the centre, alternating between the radii r1 and r2. The start
// angle of -90 degrees puts the first r1 corner straight up, as y grows downwards: with r1 = 13 it
// is (16, 3).
void star(Pen& p, float r1, float r2, int points, Color col) {
    std::vector<float> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = -kPi / 2 + i * kPi / points;
        float r = i % 2 ? r2 : r1;
        pts.push_back(16 + r * std::cos(a));
        pts.push_back(16 + r * std::sin(a));
    }
    p.fill(p.poly(pts), col);
}

// Paints the full outline in col, a lighter inset that leaves a rim, and then the inset's right
// half in col again, so only the left half stays light.
void shield(Pen& p, Color col) {
    Shape sh = p.poly({5, 5, 27, 5, 27, 15, 16, 29, 5, 15});
    p.fill(sh, col);
    p.fill(p.poly({8, 8, 24, 8, 24, 15, 16, 25, 8, 15}), lighter(col));
    p.fill(p.poly({16, 8, 24, 8, 24, 15, 16, 25}), col);
}

void bolt(Pen& p, Color col) { p.fill(p.poly({19, 2, 8, 18, 15, 18, 11, 30, 24, 12, 17, 12, 21, 2}), col); }

void gear(Pen& p, Color col) {
    Shape g = p.circ(16, 16, 9);
    // The tooth spans y = 3 to 9 and the wheel's top is at y = 7, so each tooth overlaps the wheel
    // by 2 units and joins it without a seam. Eight steps of 45 degrees close the circle.
    for (int k = 0; k < 8; ++k) g = unite(g, p.rot(p.box(14, 3, 4, 6, 1), k * 45.0f));
    // The hole is cut after all the teeth are joined, and the result is filled once, so whatever
    // lies behind the gear shows through the hole.
    p.fill(subtract(g, p.circ(16, 16, 3.5f)), col);
}

void hammer(Pen& p, Color col) {
    p.fill(p.line(9, 26, 19, 12, 1.4f), rgb(0x7a4a22));
    // The head is turned about the glyph's centre, which also shifts it towards its place on the
    // slanted handle. Its box coordinates are those before the turn.
    p.fill(p.rot(p.box(14, 4, 14, 8, 1.5f), 35), col);
}

void flask(Pen& p, Color liquid) {
    Shape glass = unite(p.circ(16, 21, 9), p.box(13, 4, 6, 12, 1));
    p.fill(glass, rgb(0xd8eef8, 0.85f));
    // A circle one unit smaller than the bulb leaves a rim of glass around the liquid, and the box
    // starting at y = 17 cuts it flat to form the surface. Raise or lower that 17 to change the
    // fill level.
    p.fill(intersect(p.circ(16, 21, 8), p.box(0, 17, 32, 15)), liquid);
    p.fill(p.box(12, 2, 8, 3, 1), rgb(0x8a5a2a));
    p.fill(p.ell(12, 18, 1.5f, 3), rgb(0xffffff, 0.6f));
}

void mushroom(Pen& p, Color cap) {
    p.fill(p.box(13, 15, 6, 13, 2), rgb(0xeee4cc));
    // Keeps the upper half of the ellipse, down to y = 16. The stem begins at y = 15 and was
    // filled earlier, so the cap overlaps its top by one unit.
    p.fill(intersect(p.ell(16, 16, 13, 11), p.box(0, 0, 32, 16)), cap);
    for (int k = 0; k < 4; ++k) p.fill(p.circ(9.0f + k * 5, 10 + (k % 2) * 2.0f, 1.6f), rgb(0xfff8e8));
}

void moonStars(Pen& p) {
    // Subtracting a slightly smaller circle shifted up and to the right leaves a crescent that is
    // thickest at the lower left.
    p.fill(subtract(p.circ(13, 16, 10), p.circ(18, 13, 9)), rgb(0xfff0b0));
    star(p, 4, 1.6f, 4, rgb(0xffffff));
}

void fist(Pen& p, Color col) {
    p.fill(p.box(8, 10, 16, 15, 4), col);
    // Four fingers of width 3.5 at a pitch of 4 run from x = 8.5 to 24, ending level with the
    // right side of the palm.
    for (int k = 0; k < 4; ++k) p.fill(p.box(8.5f + k * 4, 7, 3.5f, 7, 1.7f), lighter(col));
    p.fill(p.box(5, 14, 5, 8, 2), col);
    p.fill(p.box(10, 24, 12, 6, 1), darker(col));
}

void wand(Pen& p, Color tip) {
    p.fill(p.line(8, 26, 22, 8, 1.3f), rgb(0x5a3a1a));
    star(p, 0, 0, 4, tip);
    // A second pen centred on design point (23, 7) at half scale lets star, which always draws
    // around 16, 16, land on the wand's tip. The radius 9 passed to it then counts as 4.5 in the
    // outer pen's units.
    Pen q{p.img, p.X(23), p.Y(7), p.s * 0.5f, tip};
    star(q, 9, 3, 4, tip);
}

void cloud(Pen& p, Color col) {
    p.fill(unite(unite(p.circ(11, 17, 6), p.circ(18, 13, 7.5f)), unite(p.circ(23, 18, 5.5f), p.box(8, 16, 18, 7, 3))), col);
}

void snowflake(Pen& p, Color col) {
    // Each line runs right through the centre, so three of them, 60 degrees apart, make all six
    // arms.
    for (int k = 0; k < 3; ++k) p.fill(p.rot(p.line(16, 3, 16, 29, 1.3f), k * 60.0f), col);
    for (int k = 0; k < 6; ++k) {
        // Starting at -90 degrees in steps of 60 keeps the side twigs on the arms drawn above. For
        // k = 0 the twigs branch from (16, 8), 8 units out, and lean about 46 degrees to either
        // side.
        float a = k * kPi / 3 - kPi / 2;
        float x = 16 + 8 * std::cos(a), y = 16 + 8 * std::sin(a);
        p.fill(p.line(x, y, x + 4 * std::cos(a + 0.8f), y + 4 * std::sin(a + 0.8f), 0.9f), col);
        p.fill(p.line(x, y, x + 4 * std::cos(a - 0.8f), y + 4 * std::sin(a - 0.8f), 0.9f), col);
    }
}

void spiral(Pen& p, Color col) {
    // Sixty dots move outwards from radius 1 to 12.8 over about 2.3 turns. With the dot radius of
    // 1.3 the figure ends near 14.1, inside the 16-unit half square. Dots merge near the middle
    // but separate at the rim, where a step of about 3.2 exceeds their 2.6 diameter.
    for (int i = 0; i < 60; ++i) {
        float a = i * 0.25f, r = 1 + i * 0.2f;
        p.fill(p.circ(16 + r * std::cos(a), 16 + r * std::sin(a), 1.3f), col);
    }
}

using GlyphFn = std::function<void(Pen&)>;

// Built on the first call and shared by reference from then on. Being a map, it keeps one entry
// for a name and iterates in alphabetical order. Entries that use p.c follow the caller's colour,
// while those with only fixed rgb values, such as "flame", ignore it.
const std::map<std::string, GlyphFn>& table() {
    static const std::map<std::string, GlyphFn> t = {
        {"sword", [](Pen& p) { sword(p, 0); }},
        {"swords", [](Pen& p) { sword(p, -35); sword(p, 35); }},
        {"dagger", [](Pen& p) {
             p.fill(p.poly({15, 6, 17, 6, 17.5f, 19, 16, 22, 14.5f, 19}), lighter(p.c));
             p.fill(p.box(11, 19, 10, 2.5f, 1), darker(p.c));
             p.fill(p.box(15, 21, 2, 6, 0.5f), rgb(0x6a4020));
         }},
        {"daggers", [](Pen& p) {
             // The same dagger is drawn three times at different turns, and each later one covers
             // the earlier ones where they cross.
             for (float d : {-25.0f, 0.0f, 25.0f}) {
                 p.fill(p.rot(p.poly({15, 5, 17, 5, 17.5f, 17, 16, 19, 14.5f, 17}), d), lighter(p.c));
                 p.fill(p.rot(p.box(14, 18, 4, 9, 1), d), rgb(0x6a4020));
             }
         }},
        {"axe", [](Pen& p) { axe(p, 0); }},
        {"mace", [](Pen& p) { mace(p, 0); }},
        {"staff", [](Pen& p) {
             p.fill(p.line(9, 29, 21, 6, 1.4f), rgb(0x7a5028));
             p.fill(p.circ(22, 6, 4), lighter(p.c));
             p.fill(p.circ(22, 6, 2), rgb(0xffffff));
         }},
        {"crossbow", [](Pen& p) {
             p.fill(p.line(16, 6, 16, 29, 1.5f), rgb(0x7a5028));
             // Subtracting a circle whose centre is 2 units lower leaves an arc 3 units thick at
             // the top and about 1.4 at the ends. The box drops everything below y = 16.
             p.fill(intersect(subtract(p.circ(16, 17, 12), p.circ(16, 19, 11)), p.box(0, 0, 32, 16)), darker(p.c));
             p.fill(p.line(5, 14, 27, 14, 0.5f), rgb(0xe0e0e0));
             p.fill(p.poly({16, 2, 19, 8, 13, 8}), lighter(p.c));
         }},
        {"bow", [](Pen& p) {
             // The offset circles leave a crescent that is 4 units thick at x = 19 to 23 and
             // tapers to points near x = 4.3, which gives the bow's curve without a separate arc
             // shape.
             p.fill(subtract(p.circ(10, 16, 13), p.circ(7, 16, 12)), rgb(0x8a5a28));
             p.fill(p.line(14, 4, 14, 28, 0.4f), rgb(0xe0e0e0));
             p.fill(p.line(6, 16, 28, 16, 0.8f), rgb(0x7a5028));
             p.fill(p.poly({30, 16, 25, 13, 25, 19}), lighter(p.c));
         }},
        {"arrow", [](Pen& p) {
             p.fill(p.line(5, 27, 24, 8, 1.0f), rgb(0x8a5a28));
             p.fill(p.poly({27, 5, 19, 9, 23, 13}), lighter(p.c));
             p.fill(p.poly({5, 27, 4, 21, 8, 24}), rgb(0xe8e0d0));
             p.fill(p.poly({5, 27, 11, 28, 8, 24}), rgb(0xe8e0d0));
         }},
        {"fist", [](Pen& p) { fist(p, rgb(0xe0a880)); }},
        {"shield", [](Pen& p) { shield(p, p.c); }},
        {"helm", [](Pen& p) {
             // The dome is cut at y = 18 and the lower box starts at 16, so they overlap by 2
             // units and form one outline.
             p.fill(unite(intersect(p.circ(16, 17, 11), p.box(0, 0, 32, 18)), p.box(5, 16, 22, 8, 1)), p.c);
             p.fill(p.box(9, 17, 14, 2.5f), rgb(0x101010));
             p.fill(p.box(15, 17, 2, 8), rgb(0x101010));
             p.fill(p.poly({16, 2, 18, 7, 14, 7}), rgb(0xc02020));
         }},
        {"armour", [](Pen& p) {
             p.fill(p.poly({6, 6, 12, 4, 16, 8, 20, 4, 26, 6, 28, 14, 24, 14, 24, 28, 8, 28, 8, 14, 4, 14}), p.c);
             p.fill(p.box(11, 12, 10, 2), darker(p.c));
             p.fill(p.box(11, 18, 10, 2), darker(p.c));
         }},
        {"boot", [](Pen& p) {
             p.fill(p.poly({9, 4, 19, 4, 19, 20, 28, 22, 28, 28, 7, 28}), p.c);
             p.fill(p.box(7, 25, 21, 3), darker(p.c));
         }},
        {"ring", [](Pen& p) {
             p.fill(subtract(p.circ(16, 19, 9), p.circ(16, 19, 6)), rgb(0xf0c040));
             p.fill(p.poly({16, 4, 21, 10, 16, 14, 11, 10}), lighter(p.c));
         }},
        {"amulet", [](Pen& p) {
             // The two ellipses differ by 1.5 in both radii, which leaves a thin chain. The
             // pendant is filled later and covers the chain's lowest part.
             p.fill(subtract(p.ell(16, 10, 10, 9), p.ell(16, 10, 8.5f, 7.5f)), rgb(0xd0a040));
             p.fill(p.circ(16, 22, 6), rgb(0xd0a040));
             p.fill(p.circ(16, 22, 4), lighter(p.c));
         }},
        {"flame", [](Pen& p) { flame(p, rgb(0xff6a1a), rgb(0xffe070)); }},
        {"bluefire", [](Pen& p) { flame(p, rgb(0x3a8aff), rgb(0xd8f4ff)); }},
        {"snowflake", [](Pen& p) { snowflake(p, rgb(0xd8f4ff)); }},
        {"bolt", [](Pen& p) { bolt(p, rgb(0xfff080)); }},
        {"skull", [](Pen& p) { skull(p); }},
        {"heart", [](Pen& p) { heartShape(p, rgb(0xe02a3a)); }},
        {"drop", [](Pen& p) { dropShape(p, p.c); }},
        {"blood", [](Pen& p) { dropShape(p, rgb(0xb00a1a)); }},
        {"eye", [](Pen& p) { eye(p); }},
        {"star", [](Pen& p) { star(p, 13, 5.5f, 5, p.c); }},
        {"sun", [](Pen& p) {
             star(p, 14, 8, 12, lighter(p.c));
             p.fill(p.circ(16, 16, 7), p.c);
         }},
        {"moon", [](Pen& p) { moonStars(p); }},
        {"gear", [](Pen& p) { gear(p, p.c); }},
        {"hammer", [](Pen& p) { hammer(p, p.c); }},
        {"anvil", [](Pen& p) {
             p.fill(p.poly({4, 10, 28, 10, 28, 14, 22, 16, 20, 22, 24, 27, 8, 27, 12, 22, 10, 16, 2, 13}), p.c);
             p.fill(p.box(4, 10, 24, 2), lighter(p.c));
         }},
        {"flask", [](Pen& p) { flask(p, p.c); }},
        {"mushroom", [](Pen& p) { mushroom(p, p.c); }},
        {"wand", [](Pen& p) { wand(p, p.c); }},
        {"cloud", [](Pen& p) { cloud(p, p.c); }},
        {"storm", [](Pen& p) {
             cloud(p, rgb(0x6a6a7a));
             // The half-scale pen at (17, 24) maps bolt's y range of 2 to 30 onto 17 to 31 here,
             // so the lightning starts over the cloud's base and reaches below it. The cloud must
             // be drawn first.
             Pen q{p.img, p.X(17), p.Y(24), p.s * 0.5f, p.c};
             bolt(q, rgb(0xfff080));
         }},
        {"spiral", [](Pen& p) { spiral(p, p.c); }},
        {"book", [](Pen& p) {
             p.fill(p.box(5, 6, 22, 21, 2), p.c);
             p.fill(p.box(8, 8, 17, 17, 1), rgb(0xf0e2c0));
             p.fill(p.box(5, 6, 4, 21, 1), darker(p.c));
             for (int k = 0; k < 4; ++k) p.fill(p.box(11, 11 + k * 3.5f, 11, 1.2f), rgb(0x8a7a5a));
         }},
        {"scroll", [](Pen& p) {
             p.fill(p.box(7, 6, 18, 20, 1), rgb(0xf0e2c0));
             p.fill(p.box(5, 4, 22, 4, 2), rgb(0xd8c8a0));
             p.fill(p.box(5, 24, 22, 4, 2), rgb(0xd8c8a0));
             for (int k = 0; k < 4; ++k) p.fill(p.box(10, 10 + k * 3.5f, 12, 1.2f), rgb(0x8a7a5a));
         }},
        {"key", [](Pen& p) {
             p.fill(subtract(p.circ(10, 10, 6), p.circ(10, 10, 3)), rgb(0xe0b040));
             p.fill(p.line(14, 14, 27, 27, 1.6f), rgb(0xe0b040));
             p.fill(p.box(22, 22, 3, 6), rgb(0xe0b040));
         }},
        {"lockpick", [](Pen& p) {
             p.fill(p.line(6, 26, 22, 10, 1.0f), rgb(0xb0b0b8));
             p.fill(p.line(22, 10, 26, 10, 0.9f), rgb(0xb0b0b8));
             p.fill(p.box(4, 24, 6, 5, 1.5f), rgb(0x7a4a22));
         }},
        {"coin", [](Pen& p) {
             p.fill(p.circ(16, 16, 11), rgb(0xe8b830));
             p.fill(p.circ(16, 16, 8), rgb(0xf8d860));
             p.fill(p.box(14.5f, 10, 3, 12, 1), rgb(0xb88a20));
         }},
        {"gem", [](Pen& p) {
             p.fill(p.poly({8, 12, 13, 6, 19, 6, 24, 12, 16, 27}), p.c);
             // The dark triangle covers the whole part below y = 12, and the light one then covers
             // the middle of the crown. The original colour is left only in the two side facets.
             p.fill(p.poly({8, 12, 24, 12, 16, 27}), darker(p.c));
             p.fill(p.poly({13, 6, 16, 12, 19, 6}), lighter(p.c));
         }},
        {"food", [](Pen& p) {
             p.fill(p.ell(16, 18, 11, 8), rgb(0xc87a3a));
             p.fill(p.ell(14, 15, 6, 3), rgb(0xe8a05a));
             p.fill(p.line(24, 10, 28, 5, 1.5f), rgb(0xf0e8d8));
         }},
        {"apple", [](Pen& p) {
             p.fill(unite(p.circ(12, 18, 8), p.circ(20, 18, 8)), p.c);
             p.fill(p.line(16, 10, 17, 5, 0.9f), rgb(0x5a3a1a));
             p.fill(p.ell(20, 7, 4, 2), rgb(0x3a9a2a));
         }},
        {"fish", [](Pen& p) {
             p.fill(unite(p.ell(14, 16, 10, 6), p.poly({22, 16, 29, 10, 29, 22})), rgb(0x9ab0c8));
             p.fill(p.circ(9, 15, 1.2f), rgb(0x101010));
         }},
        {"bottle", [](Pen& p) {
             p.fill(unite(p.box(10, 12, 12, 16, 3), p.box(14, 4, 4, 10, 1)), p.c);
             p.fill(p.box(13, 2, 6, 3, 1), rgb(0x7a5a2a));
             p.fill(p.box(12, 16, 3, 8, 1), rgb(0xffffff, 0.4f));
         }},
        {"bag", [](Pen& p) {
             p.fill(unite(p.circ(16, 20, 10), p.poly({12, 6, 20, 6, 22, 14, 10, 14})), rgb(0xb0905a));
             p.fill(p.box(12, 9, 8, 2), rgb(0x5a3a1a));
         }},
        {"trap", [](Pen& p) {
             p.fill(subtract(p.ell(16, 18, 13, 9), p.ell(16, 18, 9, 5)), rgb(0x7a7a82));
             // Seven teeth, 3.2 wide at a pitch of 3.3, run from x = 6 to 29, the full width of
             // the jaw ring.
             for (int k = 0; k < 7; ++k) p.fill(p.poly({6.0f + k * 3.3f, 12, 7.6f + k * 3.3f, 6, 9.2f + k * 3.3f, 12}), rgb(0xd0d0d8));
         }},
        {"brain", [](Pen& p) {
             p.fill(unite(p.ell(12, 15, 8, 9), p.ell(20, 15, 8, 9)), rgb(0xe8a0b0));
             p.fill(p.line(16, 7, 16, 24, 0.7f), rgb(0xa05060));
             p.fill(p.line(9, 12, 13, 15, 0.6f), rgb(0xa05060));
             p.fill(p.line(23, 12, 19, 15, 0.6f), rgb(0xa05060));
         }},
        {"fang", [](Pen& p) {
             p.fill(p.box(5, 8, 22, 6, 3), rgb(0xa02030));
             p.fill(p.poly({9, 13, 13, 13, 11, 24}), rgb(0xf8f4ec));
             p.fill(p.poly({19, 13, 23, 13, 21, 24}), rgb(0xf8f4ec));
             p.fill(p.circ(21, 27, 2), rgb(0xc00a1a));
         }},
        {"golem", [](Pen& p) {
             p.fill(p.box(7, 6, 18, 20, 3), rgb(0x8a7a6a));
             p.fill(p.box(10, 12, 4, 3), rgb(0x5ad8ff));
             p.fill(p.box(18, 12, 4, 3), rgb(0x5ad8ff));
             p.fill(p.box(11, 20, 10, 2), rgb(0x3a3028));
         }},
        {"stitch", [](Pen& p) {
             // heartShape resets nothing on the pen, so the seam and the cross stitches can simply
             // be laid over it in the same coordinates.
             heartShape(p, rgb(0xc04a5a));
             p.fill(p.line(11, 10, 21, 22, 0.7f), rgb(0x2a1a1a));
             for (int k = 0; k < 4; ++k) p.fill(p.line(12 + k * 3.0f, 14 + k * 3.0f, 15 + k * 3.0f, 11 + k * 3.0f, 0.5f), rgb(0x2a1a1a));
         }},
        {"numbers", [](Pen& p) {
             p.fill(p.box(7, 6, 4, 18, 1));
             p.fill(subtract(p.circ(20, 12, 6), p.circ(20, 12, 3.5f)));
             p.fill(p.line(14, 26, 26, 18, 1.3f));
         }},
        {"lines", [](Pen& p) {
             // The end heights run in opposite directions: 8 to 24, 16 to 16, then 24 to 8. All
             // three lines therefore meet at (16, 16).
             for (int k = 0; k < 3; ++k) p.fill(p.line(4, 8 + k * 8.0f, 28, 24 - k * 8.0f, 0.8f));
             for (int k = 0; k < 4; ++k) p.fill(p.circ(8 + k * 5.0f, 16, 2), lighter(p.c));
         }},
        {"mask", [](Pen& p) {
             p.fill(p.poly({4, 10, 28, 10, 26, 20, 18, 20, 16, 17, 14, 20, 6, 20}), rgb(0x2a2a30));
             p.fill(p.ell(11, 14, 3, 2), rgb(0x0a0a0a));
             p.fill(p.ell(21, 14, 3, 2), rgb(0x0a0a0a));
         }},
        {"hat", [](Pen& p) {
             p.fill(p.ell(16, 22, 14, 4), rgb(0x7a5a3a));
             p.fill(p.box(9, 9, 14, 13, 4), rgb(0x8a6a42));
             p.fill(p.box(9, 16, 14, 3), rgb(0x3a2414));
         }},
        {"dice", [](Pen& p) {
             p.fill(p.box(5, 5, 22, 22, 4), rgb(0xf0ece0));
             for (auto [x, y] : {std::pair<float, float>{10, 10}, {22, 10}, {16, 16}, {10, 22}, {22, 22}}) p.fill(p.circ(x, y, 2), rgb(0x1a1a1a));
         }},
        {"cycle", [](Pen& p) {
             // The box cuts the ring open on its right side, between y = 14 and 20, and the
             // triangle filled next sits at the upper end of that gap as an arrowhead.
             p.fill(subtract(subtract(p.circ(16, 16, 11), p.circ(16, 16, 7.5f)), p.box(16, 14, 16, 6)), p.c);
             p.fill(p.poly({22, 8, 30, 13, 20, 16}), p.c);
         }},
        {"feather", [](Pen& p) {
             p.fill(p.rot(p.ell(16, 14, 5, 12), 35), rgb(0xe0e8f0));
             p.fill(p.line(9, 27, 22, 6, 0.6f), rgb(0x8a8a8a));
         }},
        {"wind", [](Pen& p) {
             for (int k = 0; k < 3; ++k) p.fill(p.line(4 + k * 2.0f, 9 + k * 7.0f, 22 - k * 2.0f, 9 + k * 7.0f, 1.2f), rgb(0xd8e8f0));
             p.fill(subtract(p.circ(22, 12, 4), p.circ(22, 12, 2.4f)), rgb(0xd8e8f0));
         }},
        {"target", [](Pen& p) {
             p.fill(p.circ(16, 16, 12), rgb(0xe8e0d0));
             p.fill(p.circ(16, 16, 8.5f), rgb(0xc02020));
             p.fill(p.circ(16, 16, 5), rgb(0xe8e0d0));
             p.fill(p.circ(16, 16, 2), rgb(0xc02020));
         }},
        {"burst", [](Pen& p) { star(p, 14, 6, 8, p.c); }},
        {"footprints", [](Pen& p) {
             p.fill(p.ell(11, 20, 3, 5), p.c);
             p.fill(p.ell(21, 11, 3, 5), p.c);
             p.fill(p.circ(11, 13.5f, 1.6f), p.c);
             p.fill(p.circ(21, 4.5f, 1.6f), p.c);
         }},
        {"plus", [](Pen& p) {
             p.fill(p.box(13, 5, 6, 22, 2));
             p.fill(p.box(5, 13, 22, 6, 2));
         }},
        {"hourglass", [](Pen& p) {
             p.fill(p.poly({7, 4, 25, 4, 17, 16, 25, 28, 7, 28, 15, 16}), rgb(0xe0d0a0));
             p.fill(p.poly({11, 24, 21, 24, 16, 18}), rgb(0xd0a040));
             p.fill(p.box(6, 2, 20, 3, 1), rgb(0x7a5028));
             p.fill(p.box(6, 27, 20, 3, 1), rgb(0x7a5028));
         }},
        {"chest", [](Pen& p) {
             p.fill(p.box(5, 12, 22, 15, 2), rgb(0x8a5a2a));
             // Only the upper half of the ellipse is kept, down to y = 13, which makes a domed lid
             // overlapping the body's top edge by one unit.
             p.fill(intersect(p.ell(16, 13, 11, 7), p.box(0, 5, 32, 8)), rgb(0xa06a34));
             p.fill(p.box(14, 13, 4, 5, 1), rgb(0xe0b040));
         }},
        {"rock", [](Pen& p) { p.fill(p.poly({5, 24, 8, 12, 15, 6, 24, 9, 28, 20, 24, 27, 10, 28}), p.c); }},
        {"leaf", [](Pen& p) {
             p.fill(p.rot(p.ell(16, 16, 6, 12), 40), rgb(0x5aa03a));
             p.fill(p.line(9, 24, 23, 8, 0.6f), rgb(0x2a5a1a));
         }},
        {"web", [](Pen& p) {
             // Four lines through the centre give eight spokes. They reach 13 units out, the same
             // as the radius of the largest ring below.
             for (int k = 0; k < 4; ++k) p.fill(p.rot(p.line(16, 3, 16, 29, 0.5f), k * 45.0f), rgb(0xe8e8e8));
             for (float r : {5.0f, 9.0f, 13.0f}) p.fill(subtract(p.circ(16, 16, r), p.circ(16, 16, r - 0.9f)), rgb(0xe8e8e8));
         }},
        {"void", [](Pen& p) {
             p.fill(p.circ(16, 16, 12), rgb(0xe8e0f0));
             p.fill(p.circ(16, 16, 10), rgb(0x050208));
         }},
        {"ooze", [](Pen& p) {
             p.fill(unite(p.ell(16, 22, 12, 7), p.circ(13, 15, 6)), p.c);
             p.fill(p.circ(11, 14, 2), rgb(0xffffff, 0.6f));
         }},
        {"fly", [](Pen& p) {
             p.fill(p.ell(16, 18, 4, 6), rgb(0x2a2a20));
             p.fill(p.ell(10, 13, 5, 3), rgb(0xd8e0e8, 0.8f));
             p.fill(p.ell(22, 13, 5, 3), rgb(0xd8e0e8, 0.8f));
         }},
    };
    return t;
}

// Words that stand for glyphs (first match wins, longer words first in each entry).
const std::vector<std::pair<const char*, const char*>>& synonyms() {
    static const std::vector<std::pair<const char*, const char*>> s = {
        {"crossbow", "crossbow"}, {"bolt", "arrow"}, {"arrow", "arrow"}, {"quarrel", "arrow"}, {"dagger", "dagger"},
        {"knife", "dagger"}, {"shuriken", "star"}, {"dart", "arrow"}, {"javelin", "arrow"}, {"sword", "sword"},
        {"blade", "sword"}, {"sabre", "sword"}, {"saber", "sword"}, {"axe", "axe"}, {"hatchet", "axe"}, {"mace", "mace"},
        {"club", "mace"}, {"hammer", "hammer"}, {"flail", "mace"}, {"staff", "staff"}, {"stave", "staff"}, {"rod", "staff"},
        {"wand", "wand"}, {"shield", "shield"}, {"buckler", "shield"}, {"helm", "helm"}, {"hat", "hat"}, {"cap", "helm"},
        {"hood", "helm"}, {"crown", "ring"}, {"boot", "boot"}, {"shoe", "boot"}, {"greave", "boot"}, {"ring", "ring"},
        {"amulet", "amulet"}, {"necklace", "amulet"}, {"pendant", "amulet"}, {"talisman", "amulet"}, {"armour", "armour"},
        {"armor", "armour"}, {"mail", "armour"}, {"plate", "armour"}, {"robe", "armour"}, {"tunic", "armour"},
        {"vest", "armour"}, {"potion", "flask"}, {"elixir", "flask"}, {"tonic", "flask"}, {"draught", "flask"},
        {"flask", "flask"}, {"vial", "flask"}, {"bottle", "bottle"}, {"ale", "bottle"}, {"wine", "bottle"},
        {"drink", "bottle"}, {"juice", "bottle"}, {"mushroom", "mushroom"}, {"fung", "mushroom"}, {"spore", "mushroom"},
        {"shroom", "mushroom"}, {"apple", "apple"}, {"plum", "apple"}, {"pear", "apple"}, {"berry", "apple"},
        {"fruit", "apple"}, {"herring", "fish"}, {"fish", "fish"}, {"meat", "food"}, {"bread", "food"}, {"cheese", "food"},
        {"pie", "food"}, {"ration", "food"}, {"food", "food"}, {"gem", "gem"}, {"ruby", "gem"}, {"sapphire", "gem"},
        {"emerald", "gem"}, {"diamond", "gem"}, {"crystal", "gem"}, {"jewel", "gem"}, {"stone", "rock"}, {"ore", "rock"},
        {"ingot", "anvil"}, {"anvil", "anvil"}, {"gear", "gear"}, {"cog", "gear"}, {"spring", "spiral"},
        {"clockwork", "gear"}, {"trap", "trap"}, {"key", "key"}, {"lockpick", "lockpick"}, {"pick", "lockpick"},
        {"coin", "coin"}, {"gold", "coin"}, {"cash", "coin"}, {"groat", "coin"}, {"book", "book"}, {"tome", "book"},
        {"scroll", "scroll"}, {"map", "scroll"}, {"note", "scroll"}, {"bag", "bag"}, {"pouch", "bag"}, {"sack", "bag"},
        {"kit", "chest"}, {"box", "chest"}, {"chest", "chest"}, {"cube", "dice"}, {"herb", "leaf"}, {"leaf", "leaf"},
        {"root", "leaf"}, {"moss", "leaf"}, {"feather", "feather"}, {"fang", "fang"}, {"tooth", "fang"}, {"claw", "fang"},
        {"bone", "skull"}, {"skull", "skull"}, {"eye", "eye"}, {"heart", "heart"}, {"blood", "blood"}, {"fire", "flame"},
        {"flame", "flame"}, {"burn", "flame"}, {"ember", "flame"}, {"pyro", "flame"}, {"heat", "flame"},
        {"frost", "snowflake"}, {"ice", "snowflake"}, {"cold", "snowflake"}, {"freez", "snowflake"}, {"snow", "snowflake"},
        {"lightning", "bolt"}, {"shock", "bolt"}, {"spark", "bolt"}, {"thunder", "storm"}, {"storm", "storm"},
        {"volt", "bolt"}, {"poison", "drop"}, {"venom", "drop"}, {"acid", "ooze"}, {"slime", "ooze"}, {"goo", "ooze"},
        {"toxic", "drop"}, {"heal", "heart"}, {"life", "heart"}, {"mana", "drop"}, {"holy", "sun"}, {"bless", "sun"},
        {"light", "sun"}, {"sun", "sun"}, {"star", "star"}, {"moon", "moon"}, {"astral", "moon"}, {"dark", "skull"},
        {"death", "skull"}, {"necro", "skull"}, {"curse", "skull"}, {"shadow", "mask"}, {"sneak", "footprints"},
        {"stealth", "footprints"}, {"haste", "wind"}, {"speed", "wind"}, {"wind", "wind"}, {"air", "wind"},
        {"smoke", "cloud"}, {"cloud", "cloud"}, {"gas", "cloud"}, {"rot", "fly"}, {"plague", "fly"}, {"decay", "fly"},
        {"void", "void"}, {"existen", "void"}, {"mind", "brain"}, {"psi", "brain"}, {"thought", "brain"},
        {"golem", "golem"}, {"summon", "golem"}, {"flesh", "stitch"}, {"graft", "stitch"}, {"number", "numbers"},
        {"ley", "lines"}, {"time", "hourglass"}, {"slow", "hourglass"}, {"web", "web"}, {"spider", "web"},
        {"punch", "fist"}, {"fist", "fist"}, {"strength", "fist"}, {"might", "fist"}, {"armor", "armour"},
        {"protect", "shield"}, {"ward", "shield"}, {"guard", "shield"}, {"aim", "target"}, {"target", "target"},
        {"crit", "burst"}, {"blast", "burst"}, {"explo", "burst"}, {"mask", "mask"}, {"random", "dice"},
        {"chaos", "spiral"}, {"change", "spiral"}, {"trans", "spiral"}, {"teleport", "spiral"}, {"vampir", "fang"},
    };
    return s;
}

}  // namespace

// Centres the glyph on cx, cy in a square of side size; size 64 gives the pen a scale of 2. An
// unknown name returns false before anything is drawn, so the image stays as it was.
bool drawGlyph(Image& img, const std::string& name, float cx, float cy, float size, Color c) {
    auto it = table().find(name);
    if (it == table().end()) return false;
    Pen p{img, cx, cy, size / 32.0f, c};
    it->second(p);
    return true;
}

// Copies the table's keys once, in the map's alphabetical order, and returns the same list on
// later calls.
const std::vector<std::string>& glyphNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [k, v] : table()) n.push_back(k);
        return n;
    }();
    return names;
}

// Returns the glyph of the first listed word found anywhere in the text, whatever its position
// there: "Crossbow Bolt" gives "crossbow", since that entry comes before "bolt". Text without a
// listed word gives an empty string.
std::string glyphForText(const std::string& text) {
    std::string lower;
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII bytes, hence the cast to unsigned char first.
    for (char ch : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& [word, glyph] : synonyms())
        if (lower.find(word) != std::string::npos) return glyph;
    return "";
}

// Builds a square icon of size pixels: a bevelled body in base, a gilt line, a dark edge, and the
// glyph in ink on top. Most measures are fractions of the size, with lower limits so that lines
// don't fade away on small icons: the edge is 1.92 wide at 64 pixels but held at 1 for 32, where
// 3% would give 0.96.
Image medallionIcon(int size, const std::string& glyph, Color base, Color ink, bool round) {
    Image img(size, size);
    float s = static_cast<float>(size);
    // Leaves a margin of one pixel on each side. At size 64 the round body has radius 31, and the
    // square one spans 1 to 63 with corners of about 9.
    Shape body = round ? circle(s / 2, s / 2, s / 2 - 1) : roundRect(1, 1, s - 2, s - 2, s * 0.14f);
    fillBevelled(img, body, radial(s * 0.35f, s * 0.3f, s * 0.9f, scaled(base, 1.35f), scaled(base, 0.6f)), std::max(1.5f, s * 0.07f), 0.5f);
    strokeShape(img, offset(body, -s * 0.04f), withAlpha(rgb(0xf0cf7a), 0.8f), std::max(1.0f, s * 0.035f));
    // The edge is stroked after the gilt line, so it stays dark where the two come close.
    strokeShape(img, body, rgb(0x100a06), std::max(1.0f, s * 0.03f));
    // The glyph gets an image of its own so that outlined works from the glyph's shape alone and
    // not from the badge behind it.
    Image g(size, size);
    // The result is not checked: with an unknown name nothing is drawn into g, and the caller
    // still gets the badge. The factor 0.72 keeps the glyph clear of the rim, about 46 pixels wide
    // on a 64-pixel icon.
    drawGlyph(g, glyph, s / 2, s / 2, s * 0.72f, ink);
    img.draw(outlined(g, rgb(0x100a06, 0.9f), 1, 0.4f), 0, 0);
    return img;
}

}  // namespace gen
