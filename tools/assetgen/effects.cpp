// Effects and overlays: the cursors and map markers, the status overlays over creatures, the
// impact animations of the sixteen damage types, glints and spell pictures, the fog shades, the
// status pop-ups and the square overlays. Series are numbered PNGs ("%04d.png"); animations
// drawn on the map are stored at half size and doubled at load unless the game loads them
// unzoomed (cursors, numerals, shades).

#include "modules.h"
#include "noise.h"
#include "props.h"
#include "rng.h"
#include "sprite_out.h"
#include "text.h"
#include "ui_style.h"

#include <cmath>
#include <functional>

namespace gen {

namespace {

// Draws small effect pictures from circles, polygons, capsules and text, and registers them in the
// catalogue under their paths. Registration goes through addEffectAssets, which pairs a path with
// a drawing function; addAnimatedSpr and addSeries wrap that function in a job that calls it once
// per frame with a time t and writes the frames out. The helpers sparkle, star5, heart, drop,
// burst and impact share no state, only the image they are given. Because random generators are
// seeded inside the drawing code, a picture depends on its seed and t and not on the order in
// which jobs run.
constexpr float kPi = 3.14159265f;

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// A sprite file of `frames` frames drawn by `draw(img, t)` with t from 0 (inclusive) to 1.
void addAnimatedSpr(Catalogue& cat, const std::string& path, int w, int h, int frames, int delay,
                    std::function<void(Image&, float)> draw, bool outline = true) {
    // The job captures by value, so it owns its path, sizes and drawing function and can still run
    // after this call has returned and the caller's temporaries are gone.
    cat.add(path, [=](Output& out) {
        SpriteFrames sf;
        for (int f = 0; f < frames; ++f) {
            Image img(w, h);
            // The division is by the frame count, so t stops short of 1. Four frames get 0, 0.25,
            // 0.5 and 0.75, and an effect with a period of 1 loops without showing its first frame
            // twice. A single frame gets 0.
            draw(img, static_cast<float>(f) / frames);
            // Callers switch the outline off where a contour would swamp the picture, as with the
            // oil drop, which is little more than three pixels wide.
            sf.frames.push_back(outline ? outlineSprite(img) : img);
        }
        sf.delays = {delay};
        writeSprite(out, path, sf);
    });
}

// A numbered PNG series (RGBA, soft edges allowed) of `frames` frames, t from 0 to 1 inclusive
// of the last frame when `toEnd` (one-shot animations end on their final state).
void addSeries(Catalogue& cat, const std::string& base, int first, int frames, int w, int h,
               std::function<void(Image&, float)> draw, bool toEnd = true) {
    // The claimed range and the frames written below must agree, so both use the same first and
    // frames values. The job itself is registered under base plus 0000, whatever first is.
    cat.claimSeries(base, first, frames);
    cat.add(base + "0000", [=](Output& out) {
        std::vector<Image> imgs;
        for (int f = 0; f < frames; ++f) {
            Image img(w, h);
            // Five frames give 0, 0.25, 0.5, 0.75, 1 with toEnd and 0, 0.2, 0.4, 0.6, 0.8 without
            // it. The test for more than one frame avoids a division by zero; a lone frame takes
            // the other branch and gets t = 0.
            float t = toEnd && frames > 1 ? static_cast<float>(f) / (frames - 1) : static_cast<float>(f) / frames;
            draw(img, t);
            imgs.push_back(img);
        }
        writeSeries(out, base, first, imgs);
    });
}

// Lays a soft halo first and two crossed thin diamonds over it, so the points stay crisp. With r =
// 4 the arms reach 4 pixels, are 1 pixel wide to each side at the middle, and the halo fades out
// at 6.4.
void sparkle(Image& img, float x, float y, float r, Color c) {
    fillShape(img, circle(x, y, r * 1.6f), radial(x, y, r * 1.6f, withAlpha(c, 0.5f), withAlpha(c, 0)));
    fillShape(img, polygon({x, y - r, x + r * 0.25f, y, x, y + r, x - r * 0.25f, y}), c);
    fillShape(img, polygon({x - r, y, x, y - r * 0.25f, x + r, y, x, y + r * 0.25f}), c);
}

// Walks ten corners in steps of 36 degrees, alternating between the full radius and 0.45 of it.
// The start angle is a quarter turn back because y grows downwards, which puts the first point at
// the top.
void star5(Image& img, float cx, float cy, float r, Color c) {
    std::vector<float> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + i * kPi / 5;
        float rr = i % 2 ? r * 0.45f : r;
        pts.push_back(cx + rr * std::cos(a));
        pts.push_back(cy + rr * std::sin(a));
    }
    fillShape(img, polygon(pts), c);
}

void heart(Image& img, float cx, float cy, float r, Color c) {
    // The two lobes overlap slightly in the middle (centres 0.5 r out, radius 0.55 r). Lobes and
    // point are united and filled once, so a translucent colour would not darken where the parts
    // overlap.
    Shape h = unite(circle(cx - r * 0.5f, cy - r * 0.2f, r * 0.55f), circle(cx + r * 0.5f, cy - r * 0.2f, r * 0.55f));
    h = unite(h, polygon({cx - r * 1.02f, cy, cx + r * 1.02f, cy, cx, cy + r * 1.1f}));
    fillShape(img, h, c);
}

// The triangle's base lies inside the circle, so the sides run into the round bottom without a
// step, and the tip stands 2.2 r above the centre. The white highlight has its own fixed alpha and
// does not follow the alpha of c.
void drop(Image& img, float cx, float cy, float r, Color c) {
    fillShape(img, unite(circle(cx, cy, r), polygon({cx - r * 0.9f, cy - r * 0.3f, cx + r * 0.9f, cy - r * 0.3f, cx, cy - r * 2.2f})), c);
    fillShape(img, circle(cx - r * 0.35f, cy - r * 0.2f, r * 0.3f), rgb(0xffffff, 0.6f));
}

// A burst of particles from the centre at time t (0..1): shards or motes of the given colours.
void burst(Image& img, float t, int count, uint64_t seed, Color a, Color b, float speed, float size, bool streaks) {
    // Reseeding with the same value on each call is what makes the animation hang together:
    // particle i draws the same angle, speed, size factor and colour in each frame, and only t
    // moves it. The number and order of draws inside the loop must therefore not depend on t, or
    // particles would jump between frames.
    Rng rng(seed);
    float cx = img.width() / 2.0f, cy = img.height() / 2.0f;
    for (int i = 0; i < count; ++i) {
        float ang = static_cast<float>(rng.range(0, 2 * kPi));
        float v = speed * static_cast<float>(rng.range(0.5, 1.0));
        // Distance grows linearly with time. A speed of 14 sends particles 7 to 14 pixels out by t
        // = 1, which stays inside a 32 pixel picture with its centre at 16.
        float d = v * t;
        float x = cx + std::cos(ang) * d, y = cy + std::sin(ang) * d;
        float s = size * (1 - t * 0.7f) * static_cast<float>(rng.range(0.6, 1.2));
        // The squared time keeps particles bright for longer than a linear fade would: alpha is
        // still 0.75 at t = 0.5 and reaches 0 at t = 1.
        Color c = withAlpha(mix(a, b, static_cast<float>(rng.unit())), 1 - t * t);
        // A streak runs from 60 percent of the travelled distance to the particle's position, so
        // it has no length at t = 0 and stretches as the particle flies outwards.
        if (streaks) fillShape(img, capsule(cx + std::cos(ang) * d * 0.6f, cy + std::sin(ang) * d * 0.6f, x, y, s * 0.5f), c);
        else fillShape(img, circle(x, y, s), c);
    }
}

// ---- the sixteen impacts, one look per damage type

void impact(Image& img, int type, float t, uint64_t seed) {
    // Both centre coordinates come from the width, while burst uses the height for its own. The
    // two agree only on square pictures, so callers pass 32 x 32.
    float W = static_cast<float>(img.width()), cx = W / 2, cy = W / 2;
    // Most looks multiply their alpha by this. In a series that runs to t = 1 the last frame has
    // therefore faded out completely, while a sprite file of six frames stops at t = 5/6 with a
    // sixth of the strength left.
    float fade = 1 - t;
    // The case numbers are the indices of the impacts table in addEffectAssets, so the two lists
    // must be reordered together. Type 15, like any number without a case, takes the default
    // branch.
    switch (type) {
        case 0:  // crushing: a dust ring and grit
            // The added half pixel keeps the ring from reaching zero thickness: it goes from 3.5
            // down to 0.5 while the radius grows from 4 to 14.
            fillShape(img, ring(cx, cy + 4, 4 + 10 * t, 3 * fade + 0.5f), rgb(0xc8b090, fade));
            burst(img, t, 10, seed, rgb(0x8a7a60), rgb(0xc8b898), 14, 1.6f, false);
            break;
        case 1: {  // slashing: a bright arc sweeping across
            // The visible wedge starts at this angle and spans 1.6 radians. It turns from -2.4 to
            // 0.2, so the lit part of the crescent travels clockwise on screen, where y points
            // down.
            float a0 = -2.4f + 2.6f * t;
            // Cutting a smaller, shifted disc out of a larger one leaves a crescent that is
            // thickest at the upper right. The wedge's far corners lie 40 pixels out so that its
            // straight outer side, about 28 pixels from the centre, never clips the crescent,
            // which reaches about 17.
            Shape arc = intersect(subtract(circle(cx - 3, cy + 3, 13), circle(cx - 6, cy + 6, 12)),
                                  polygon({cx, cy, cx + 40 * std::cos(a0), cy + 40 * std::sin(a0), cx + 40 * std::cos(a0 + 1.6f),
                                           cy + 40 * std::sin(a0 + 1.6f)}));
            fillShape(img, arc, rgb(0xf0f8ff, fade));
            break;
        }
        case 2:  // blasting: a fiery ball growing and breaking up
            fillShape(img, circle(cx, cy, 4 + 10 * t), radial(cx, cy, 4 + 10 * t, rgb(0xfff0a0, fade), rgb(0xff6a1a, fade * 0.8f)));
            burst(img, t, 12, seed, rgb(0xff8a2a), rgb(0x5a4a40), 15, 1.8f, false);
            break;
        case 3:  // piercing: a sharp star
            for (int k = 0; k < 4; ++k) {
                float a = k * kPi / 2 + 0.4f;
                float l = 5 + 10 * t;
                fillShape(img, taperedCapsule(cx, cy, 1.8f * fade + 0.3f, cx + std::cos(a) * l, cy + std::sin(a) * l, 0.2f), rgb(0xfff8e0, fade));
            }
            break;
        case 4:  // fire
            // The glow keeps its radius of 12 and loses only brightness. Its colour is fully
            // transparent at the rim, so no hard edge shows.
            fillShape(img, circle(cx, cy, 12), radial(cx, cy, 12, rgb(0xff9a2a, 0.6f * fade), rgb(0xff4a0a, 0)));
            burst(img, t, 14, seed, rgb(0xffd24a), rgb(0xff3a0a), 12, 2.2f, false);
            break;
        case 5:  // ice: crystals spreading
            for (int k = 0; k < 6; ++k) {
                float a = k * kPi / 3;
                // The arms reach their full 13 pixels at t = 2/3 and then stand still while they
                // fade; at t = 0.25 they are 6.75 long. The side twigs are measured in fractions
                // of the same length and grow along.
                float l = 3 + 10 * std::min(1.0f, t * 1.5f);
                fillShape(img, capsule(cx, cy, cx + std::cos(a) * l, cy + std::sin(a) * l, 1.0f), rgb(0xd8f4ff, fade));
                fillShape(img, capsule(cx + std::cos(a) * l * 0.6f, cy + std::sin(a) * l * 0.6f, cx + std::cos(a + 0.5f) * l * 0.8f,
                                       cy + std::sin(a + 0.5f) * l * 0.8f, 0.6f),
                          rgb(0x8ad0ff, fade));
            }
            break;
        case 6: {  // voltaic: jagged bolts
            // Unlike burst, the seed changes with time so that the bolts jump. Six frames at t =
            // 0, 0.2, 0.4 and so on add 0, 2, 4, 6, 8 and 10 to the seed.
            Rng rng(seed + static_cast<uint64_t>(t * 10));
            for (int k = 0; k < 3; ++k) {
                float x = cx, y = cy;
                float a = static_cast<float>(rng.range(0, 2 * kPi));
                for (int s = 0; s < 4; ++s) {
                    // Each segment advances 4 pixels along the bolt's fixed heading plus up to 2
                    // pixels of jitter on either axis. The next one starts from the jittered end,
                    // so the bolt stays connected while it wanders.
                    float nx = x + std::cos(a) * 4 + static_cast<float>(rng.range(-2, 2)), ny = y + std::sin(a) * 4 + static_cast<float>(rng.range(-2, 2));
                    fillShape(img, capsule(x, y, nx, ny, 0.9f), rgb(0xe0f8ff, fade));
                    x = nx;
                    y = ny;
                }
            }
            fillShape(img, circle(cx, cy, 5), radial(cx, cy, 5, rgb(0xffffff, fade), rgb(0x8ae8ff, 0)));
            break;
        }
        case 7:  // toxic: green bubbles rising
            burst(img, t, 10, seed, rgb(0x8ad02a), rgb(0x4a8a1a), 10, 2.2f, false);
            fillShape(img, circle(cx, cy + 3, 8 * fade + 2), rgb(0x6aa02a, 0.5f * fade));
            break;
        case 8:  // righteous: a golden cross of light
            fillShape(img, rect(cx - 1.5f, cy - 12 * t - 2, 3, 24 * t + 4), rgb(0xfff4c0, fade));
            // The bar sits from 4 to 1 pixels above the centre, which gives the cross its longer
            // lower arm. At t = 1 it is 20 pixels wide against a height of 28 for the upright.
            fillShape(img, rect(cx - 8 * t - 2, cy - 4, 16 * t + 4, 3), rgb(0xfff4c0, fade));
            fillShape(img, circle(cx, cy, 10), radial(cx, cy, 10, rgb(0xfff0a0, 0.6f * fade), rgb(0xfff0a0, 0)));
            break;
        case 9:  // necromantic: dark wisps and a skull-like shade
            burst(img, t, 12, seed, rgb(0x7a4aa0), rgb(0x1a0a2a), 12, 2.4f, true);
            fillShape(img, circle(cx, cy - 2, 5 * fade + 1), rgb(0xc0b0d8, 0.6f * fade));
            break;
        case 10:  // acidic: green splash
            burst(img, t, 14, seed, rgb(0x3ac06a), rgb(0xa0ff8a), 14, 1.8f, false);
            break;
        case 11:  // putrefying: brown ooze and flies
            fillShape(img, ellipse(cx, cy + 4, 9 * (0.5f + t * 0.5f), 5), rgb(0x6a4a1a, fade));
            burst(img, t, 8, seed, rgb(0x1a1a1a), rgb(0x3a3a20), 12, 1.0f, false);
            break;
        case 12:  // transmutative: a rainbow ring
            // The six rings are 60 degrees of hue apart, which covers the colour circle once, and
            // the time term turns the whole set by a further 120 degrees during the effect.
            for (int k = 0; k < 6; ++k)
                fillShape(img, ring(cx, cy, 3 + 10 * t - k * 0.8f, 1.0f), withAlpha(shiftHsl(rgb(0xff4a4a), k * 60.0f + t * 120), fade));
            break;
        case 13:  // aethereal: violet motes spiralling
            for (int k = 0; k < 8; ++k) {
                float a = k * kPi / 4 + t * 3;
                float r = 3 + 10 * t;
                sparkle(img, cx + std::cos(a) * r, cy + std::sin(a) * r, 2.5f * fade + 0.5f, rgb(0xd8c8ff, fade));
            }
            break;
        case 14:  // asphyxiative: grey choking puffs
            for (int k = 0; k < 5; ++k) {
                float a = k * 1.3f;
                fillShape(img, circle(cx + std::cos(a) * 6 * t, cy + std::sin(a) * 6 * t - 4 * t, 4 + 3 * t), rgb(0x8a8890, 0.7f * fade));
            }
            break;
        default: {  // existential: the picture tears into nothing
            // The hole opens and closes again: the radius is 2 at the start, 14 at t = 0.5 and 2
            // at the end. The white disc, 2 pixels larger, has to be drawn first so that it
            // remains as a rim around the black one.
            float r = 2 + 12 * std::sin(t * kPi);
            fillShape(img, circle(cx, cy, r + 2), rgb(0xffffff, 0.8f * fade));
            fillShape(img, circle(cx, cy, r), rgb(0x000000, fade));
            burst(img, t, 8, seed, rgb(0x9a9090), rgb(0x3a3030), 14, 1.2f, true);
            break;
        }
    }
}

// ---- fog shades: black in an ordered dither (sprite files have no partial transparency). The
// full shade covers three pixels in four, so remembered squares show under it; the edge shades
// start at that density on their edge and fade away from it. The outline frames draw a dark
// border line.

// The part of the pixels the full shade blackens.
constexpr float kFullShade = 0.75f;

// Builds one 64 x 64 shade by deciding for each pixel whether it is black or left clear. Frame 0
// is the full shade, 1 to 4 fade from an edge, 5 to 8 from a corner, 9 to 12 are border lines, 13
// is solid black and 14 to 17 are corner dots. The numbers are positions in the sprite file, so
// they cannot be rearranged freely.
Image shadeFrame(int frame) {
    const int S = 64;
    Image img(S, S);
    auto set = [&](int x, int y) { img.set(x, y, rgb(0x000000)); };
    auto ditherLevel = [&](int x, int y, float density) {
        // Ordered dither on 2 x 2 blocks (the art is chunky, doubled).
        static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        // With 2 x 2 blocks the pattern repeats every 8 pixels. As 64 is a multiple of 8,
        // neighbouring squares join without a break in the dither.
        int bx = (x / 2) % 4, by = (y / 2) % 4;
        // A density of 0.75 becomes 12, which exceeds the thresholds 0 to 11, so 12 of 16 blocks
        // turn black. A density of zero or below passes no threshold, so callers need not clamp
        // it.
        return density * 16 > bayer[by][bx] + 0.5f;
    };
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float du = static_cast<float>(y), dd = static_cast<float>(S - 1 - y), dl = static_cast<float>(x), dr = static_cast<float>(S - 1 - x);
            float depth = 16.0f;
            bool on = false;
            // On the edge itself the density equals the full shade. Eight pixels in it is 0.375,
            // or 6 blocks of 16, and from 16 pixels on it is zero or negative and nothing is set.
            auto fade = [&](float distance) { return ditherLevel(x, y, kFullShade * (1 - distance / depth)); };
            switch (frame) {
                case 0: on = ditherLevel(x, y, kFullShade); break;
                case 1: on = fade(du); break;
                case 2: on = fade(dd); break;
                case 3: on = fade(dl); break;
                case 4: on = fade(dr); break;
                // The corner shades measure the straight distance to the corner pixel, so they
                // fade in a quarter circle. A pixel 8 across and 6 down is 10 away, which gives a
                // level of 4.5 and blackens 4 blocks of 16.
                case 7: on = fade(std::hypot(dl, du)); break;
                case 6: on = fade(std::hypot(dl, dd)); break;
                case 5: on = fade(std::hypot(dr, dd)); break;
                case 8: on = fade(std::hypot(dr, du)); break;
                case 13: on = true; break;
                case 10: on = y < 2; break;
                // The last two rows are 62 and 63, so the line is as thick as the one given by y <
                // 2 on the opposite side.
                case 12: on = y > S - 3; break;
                case 11: on = x > S - 3; break;
                case 9: on = x < 2; break;
                case 16: on = x < 2 && y < 2; break;
                case 14: on = x < 2 && y > S - 3; break;
                case 17: on = x > S - 3 && y > S - 3; break;
                case 15: on = x > S - 3 && y < 2; break;
                default: break;
            }
            if (on) set(x, y);
        }
    if (frame >= 1 && frame <= 17 && frame != 13) {
        // Keep every frame non-empty so its palette has a colour.
        img.set(frame == 0 ? 0 : 0, 0, img.get(0, 0));
    }
    return img;
}

// ---- status pop-ups (rising over creatures; not doubled)

Image popup(const std::string& word, Color top, Color bottom, int size) {
    // No picture size is passed in: renderText returns the image for the word, so longer words and
    // larger type sizes need no change here.
    TextStyle st;
    st.size = size;
    st.bold = true;
    st.top = top;
    st.bottom = bottom;
    st.outline = rgb(0x140a04);
    st.outlineWidth = 2;
    st.shadow = rgb(0x000000, 0.6f);
    st.shadowDx = 1;
    st.shadowDy = 2;
    return renderText(word, st);
}

Image tileOverlay(int kind) {
    Image img(64, 64);
    // Kinds 0 and 1 are orange and blue; any other kind is white. Kind 2 also gets weaker alphas
    // below, 0.55 for the line and 0.08 for the fill, where the others use 0.8 and 0.16.
    Color c = kind == 0 ? rgb(0xffb040) : kind == 1 ? rgb(0x60c8ff) : rgb(0xffffff);
    strokeShape(img, roundRect(3, 3, 58, 58, 6), withAlpha(c, kind == 2 ? 0.55f : 0.8f), 2.5f);
    fillShape(img, roundRect(4, 4, 56, 56, 6), withAlpha(c, kind == 2 ? 0.08f : 0.16f));
    for (float x : {3.0f, 61.0f})
        for (float y : {3.0f, 61.0f}) fillShape(img, circle(x, y, 3), withAlpha(c, 0.9f));
    return img;
}

Image gameOver() {
    Image img(520, 150);
    Image p = panel(520, 150, 801, PanelFill::Slate, 8, 12);
    img.draw(p, 0, 0);
    // The title style is borrowed for its other settings, and its two gradient colours are then
    // replaced by reds. The x of 260 used for both texts is half the panel's width and must follow
    // it.
    TextStyle st = goldTitle(54);
    st.top = rgb(0xff8a7a);
    st.bottom = rgb(0x8a0a0a);
    drawTextCentred(img, "You Have Died", 260, 62, st);
    TextStyle sub = buttonLabel(16, 0);
    sub.bold = false;
    drawTextCentred(img, "Click to see how it ended", 260, 118, sub);
    return img;
}

}  // namespace

// Registers the effects of this group. The context parameter has no name because the pictures are
// built from constants here and nothing is read from it.
void addEffectAssets(Catalogue& cat, const Context&) {
    // Cursors (not zoomed): a gauntlet-pointer and the corner shown over a held item.
    addAnimatedSpr(cat, "ui/cursor.spr", 24, 24, 1, 1000, [](Image& img, float) {
        Shape tip = polygon({2, 1, 2, 20, 7, 15, 11, 23, 14, 21, 10, 14, 17, 14});
        fillShape(img, tip, linear(0, 0, rgb(0xfff0b0), 16, 22, rgb(0xc08a2a)));
        fillShape(img, polygon({4, 5, 4, 14, 8, 11}), rgb(0xffffff, 0.8f));
    });
    addAnimatedSpr(cat, "ui/cursorcorner.spr", 12, 12, 1, 1000, [](Image& img, float) {
        fillShape(img, polygon({1, 1, 10, 1, 1, 10}), rgb(0xffe070));
    });
    // The attack cursor: a short blade whose point is the hot spot, a crossguard and a red grip.
    addAnimatedSpr(cat, "ui/cursor_attack.spr", 24, 24, 1, 1000, [](Image& img, float) {
        fillShape(img, polygon({1, 1, 6, 2, 16, 12, 12, 16, 2, 6}), linear(1, 1, rgb(0xffffff), 14, 14, rgb(0x9aa6b4)));
        fillShape(img, capsule(2.5f, 2.5f, 13, 13, 0.6f), rgb(0x5a6270, 0.8f));
        fillShape(img, capsule(11, 18, 18, 11, 1.6f), rgb(0xd0a040));
        // The grip is drawn after the crossguard so that it covers the guard's middle, and the
        // pommel comes last to cap the grip's end.
        fillShape(img, capsule(15, 15, 21, 21, 1.8f), rgb(0xa01818));
        fillShape(img, circle(21.5f, 21.5f, 1.8f), rgb(0xd0a040));
    });
    addAnimatedSpr(cat, "ui/goto_b.spr", 16, 16, 1, 1000, [](Image& img, float) {
        strokeShape(img, circle(8, 8, 5.5f), rgb(0x5ab0ff), 2);
        fillShape(img, circle(8, 8, 1.8f), rgb(0xd0ecff));
    });
    addAnimatedSpr(cat, "ui/no_goto_r.spr", 16, 16, 1, 1000, [](Image& img, float) {
        strokeShape(img, circle(8, 8, 5.5f), rgb(0xff4a3a), 2);
        // The bar's ends lie about 5 pixels from the centre, so they meet the ring of radius 5.5
        // without sticking out beyond it.
        fillShape(img, capsule(4.5f, 4.5f, 11.5f, 11.5f, 1), rgb(0xff4a3a));
    });
    // Map markers of the minimap: the hero, a floor-variant square, the stairs down and up. Doubled
    // to 4 x 4 and drawn a pixel up and left of a square's block, they sit on the square at every
    // size of the map.
    cat.add("ui/mini_icons.spr", [](Output& out) {
        SpriteFrames sf;
        // The position in this list is the frame number of the marker, so new colours belong at
        // the end. The squares are written without an outline, which leaves the flat colour as the
        // whole marker.
        const Color colours[4] = {rgb(0xffffff), rgb(0xc08040), rgb(0xff4030), rgb(0x40ff60)};
        for (const Color& c : colours) {
            Image img(2, 2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) img.set(x, y, c);
            sf.frames.push_back(img);
        }
        sf.delays = {1000};
        writeSprite(out, "ui/mini_icons.spr", sf);
    });
    // Quality numerals and the artifact mark over item icons (not zoomed).
    auto badge = [](const std::string& text, Color fill) {
        // The text and colour are captured by value because the returned function outlives the
        // temporary string that the loop below passes in.
        return [text, fill](Image& img, float) {
            fillShape(img, roundRect(0, 0, 12, 11, 3), fill);
            TextStyle st;
            st.size = 8;
            st.bold = true;
            st.top = st.bottom = rgb(0xffffff);
            drawTextCentred(img, text, 6, 5.5f, st);
        };
    };
    for (int n = 0; n <= 10; ++n) {
        // Numerals 0 to 2 are grey, 3 to 5 green, 6 to 8 blue, and 9 and 10 purple.
        Color tier = n <= 2 ? rgb(0x6a6a6a) : n <= 5 ? rgb(0x3a8a3a) : n <= 8 ? rgb(0x2a5aa8) : rgb(0x8a3ab0);
        addAnimatedSpr(cat, "ui/numeral_" + std::to_string(n) + ".spr", 12, 11, 1, 1000, badge(std::to_string(n), tier));
    }
    addAnimatedSpr(cat, "ui/numeral_question.spr", 12, 11, 1, 1000, badge("?", rgb(0x6a6a6a)));
    addAnimatedSpr(cat, "ui/numeral_exclamation.spr", 12, 11, 1, 1000, badge("!", rgb(0xc8901a)));

    // Overlays over creatures (zoomed: 32 x 32 stored, drawn over the head).
    addAnimatedSpr(cat, "ui/helpful_arrow.spr", 32, 32, 4, 120, [](Image& img, float t) {
        // The four frames put the arrow at 10, 13, 10 and 7. The shaft drawn below ends one pixel
        // inside the head, so no gap opens as the two move together.
        float y = 10 + 3 * std::sin(t * 2 * kPi);
        fillShape(img, polygon({9, y, 23, y, 16, y + 10}), rgb(0xffe040));
        fillShape(img, rect(13, y - 8, 6, 9), rgb(0xffe040));
    });
    addAnimatedSpr(cat, "ui/quest_exclaim.spr", 32, 32, 4, 150, [](Image& img, float t) {
        float y = 4 + 2 * std::sin(t * 2 * kPi);
        fillShape(img, roundRect(13, y, 6, 14, 3), rgb(0xffd020));
        fillShape(img, circle(16, y + 19, 3), rgb(0xffd020));
    });
    addAnimatedSpr(cat, "sprites/sfx/daze.spr", 32, 32, 6, 100, [](Image& img, float t) {
        for (int k = 0; k < 3; ++k) {
            // The stars keep 120 degrees between them and make one full turn per cycle on a
            // flattened orbit, 60 degrees a frame. That is why the last frame leads back into the
            // first.
            float a = t * 2 * kPi + k * 2 * kPi / 3;
            star5(img, 16 + 10 * std::cos(a), 22 + 4 * std::sin(a), 3.5f, rgb(0xffe860));
        }
    });
    addAnimatedSpr(cat, "sprites/sfx/oil.spr", 4, 12, 4, 150, [](Image& img, float t) {
        float y = 2 + 8 * t;
        fillShape(img, circle(2, y, 1.6f), rgb(0x2a2418));
    }, false);
    addAnimatedSpr(cat, "sprites/sfx/oilslick.spr", 32, 32, 1, 1000, [](Image& img, float) {
        fillShape(img, ellipse(16, 24, 13, 6), rgb(0x1a160e));
        fillShape(img, ellipse(12, 22, 5, 2), rgb(0x5a4a7a));
        fillShape(img, ellipse(20, 25, 4, 1.5f), rgb(0x3a6a5a));
    }, false);
    addAnimatedSpr(cat, "sprites/sfx/bleeding.spr", 32, 32, 4, 120, [](Image& img, float t) {
        for (int k = 0; k < 3; ++k) {
            // The three drops run a third of a cycle apart, and fmod sends a drop that has reached
            // the bottom back to the top. At t = 0.5 the third one is at 0.167 of its fall, so y
            // is 11.
            float y = 8 + std::fmod(t + k / 3.0f, 1.0f) * 18;
            drop(img, 10 + k * 6.0f, y, 2.0f, rgb(0xc01010));
        }
    });
    addAnimatedSpr(cat, "sprites/sfx/sleep.spr", 32, 32, 4, 250, [](Image& img, float t) {
        TextStyle st;
        st.bold = true;
        st.top = st.bottom = rgb(0xd8e8ff);
        for (int k = 0; k < 2; ++k) {
            float p = std::fmod(t + k * 0.5f, 1.0f);
            // The letter grows as it rises: size 8 at the start, 11 halfway and 12 at three
            // quarters, as the cast drops the fraction. The style object is reused, so the size
            // must be set before each draw.
            st.size = 8 + static_cast<int>(p * 6);
            drawTextCentred(img, "z", 12 + p * 10, 26 - p * 18, st);
        }
    });
    addAnimatedSpr(cat, "sprites/sfx/hearts.spr", 32, 32, 4, 150, [](Image& img, float t) {
        for (int k = 0; k < 2; ++k) {
            float p = std::fmod(t + k * 0.5f, 1.0f);
            heart(img, 10 + k * 12.0f, 26 - p * 16, 3.5f, rgb(0xff5a8a));
        }
    });
    addAnimatedSpr(cat, "sprites/sfx/water_walking.spr", 64, 24, 4, 150, [](Image& img, float t) {
        strokeShape(img, ellipse(32, 12, 16 + 10 * t, 5 + 3 * t), rgb(0xa8e0ff), 1.4f);
        // At the end of a cycle the inner ripple has reached 16 by 5, the size at which the outer
        // one starts. The next cycle's outer ripple takes over from it, so the waves seem to keep
        // spreading.
        strokeShape(img, ellipse(32, 12, 8 + 8 * t, 3 + 2 * t), rgb(0xe0f6ff), 1.0f);
    }, false);
    addAnimatedSpr(cat, "sprites/sfx/buffborder.spr", 32, 32, 1, 1000, [](Image& img, float) {
        // Both strokes follow the same path. The wide dark one goes first and the thin bright one
        // on top, which reads as a metal edge.
        strokeShape(img, roundRect(1, 1, 30, 30, 4), rgb(0xc8962a), 2);
        strokeShape(img, roundRect(1, 1, 30, 30, 4), rgb(0xffe8a0), 0.7f);
    }, false);
    addAnimatedSpr(cat, "sprites/sfx/explode.spr", 32, 32, 6, 70, [](Image& img, float t) {
        impact(img, 2, t, 901);
    });
    addAnimatedSpr(cat, "sprites/sfx/purplehaze.spr", 32, 48, 4, 160, [](Image& img, float t) {
        for (int k = 0; k < 6; ++k) {
            float a = k * 1.1f + t * 2 * kPi;
            // The puffs are stacked from the bottom up, each 3 pixels higher, half a pixel smaller
            // and lighter than the one before, so the later ones must be painted over the earlier.
            fillShape(img, circle(16 + 7 * std::cos(a), 30 - k * 3.0f + 2 * std::sin(a), 7 - k * 0.5f),
                      mix(rgb(0x5a2a7a), rgb(0xa070c0), k / 6.0f));
        }
    });
    addAnimatedSpr(cat, "sprites/sfx/roots.spr", 32, 32, 4, 160, [](Image& img, float t) {
        for (int k = 0; k < 5; ++k) {
            float x = 5 + k * 5.5f, sway = 2 * std::sin(t * 2 * kPi + k);
            // The foot stays at x while only the tip sways by up to 2 pixels, with a phase that
            // differs from root to root. The leaf starts at half the sway so that it stays
            // attached partway up the root.
            fillShape(img, taperedCapsule(x, 31, 2.2f, x + sway, 10 + (k % 2) * 6.0f, 0.6f), rgb(0x6a4a22));
            fillShape(img, taperedCapsule(x + sway * 0.5f, 20, 1.0f, x + sway + 4, 16, 0.4f), rgb(0x5a8a2a));
        }
    });
    addAnimatedSpr(cat, "sprites/sfx/ring_of_protection.spr", 96, 96, 4, 150, [](Image& img, float t) {
        strokeShape(img, ellipse(48, 56, 44, 30), rgb(0x8ad8ff), 3);
        for (int k = 0; k < 8; ++k) {
            // A cycle turns the sparkles by 90 degrees, which is two of their 45 degree gaps. At
            // the wrap each one lands where another stood, so a quarter turn is enough for a
            // smooth loop.
            float a = k * kPi / 4 + t * kPi / 2;
            sparkle(img, 48 + 44 * std::cos(a), 56 + 30 * std::sin(a), 4, rgb(0xe0f8ff));
        }
    });
    for (auto [dir, dx, dy] : {std::tuple<const char*, float, float>{"n", 0, -1}, {"s", 0, 1}, {"e", 1, 0}, {"w", -1, 0}}) {
        // Plain copies are made because structured bindings cannot be captured by a lambda before
        // C++20.
        float ddx = dx, ddy = dy;
        addAnimatedSpr(cat, std::string("sprites/sfx/arrow_") + dir + ".spr", 16, 16, 1, 1000, [ddx, ddy](Image& img, float) {
            float cx = 8, cy = 8;
            fillShape(img, capsule(cx - ddx * 6, cy - ddy * 6, cx + ddx * 3, cy + ddy * 3, 0.8f), rgb(0x8a6a3a));
            // The arrow is built from its direction (dx, dy) and the perpendicular (-dy, dx), so
            // one formula serves four headings. For east the tip is at (15, 8) and the head's back
            // corners are at (11, 10.5) and (11, 5.5).
            fillShape(img, polygon({cx + ddx * 7, cy + ddy * 7, cx + ddx * 3 - ddy * 2.5f, cy + ddy * 3 + ddx * 2.5f,
                                    cx + ddx * 3 + ddy * 2.5f, cy + ddy * 3 - ddx * 2.5f}),
                      rgb(0xc8c8d0));
            fillShape(img, polygon({cx - ddx * 6, cy - ddy * 6, cx - ddx * 8 - ddy * 2, cy - ddy * 8 + ddx * 2, cx - ddx * 8 + ddy * 2,
                                    cy - ddy * 8 - ddx * 2}),
                      rgb(0xe8e0d0));
        });
    }
    // Fog of war shades, unzoomed, 64 x 64: full, edges, corners, then the outline pieces.
    cat.add("dungeon/shades_lg.spr", [](Output& out) {
        SpriteFrames sf;
        // The file index is the frame number of shadeFrame, so this count must cover the highest
        // case there, 17.
        for (int f = 0; f < 18; ++f) sf.frames.push_back(shadeFrame(f));
        sf.delays = {1000};
        writeSprite(out, "dungeon/shades_lg.spr", sf);
    });

    // PNG series, doubled at load.
    addSeries(cat, "sprites/sfx/burnC/burnC", 0, 4, 32, 32, [](Image& img, float t) {
        Image f = drawProp("firepit", t);
        img.draw(f.crop(0, 14, 32, 32), 0, 0);
    }, false);
    addSeries(cat, "sprites/sfx/hero_glow/hero_glow", 0, 3, 32, 48, [](Image& img, float t) {
        float a = 0.35f + 0.15f * std::sin(t * 2 * kPi);
        fillShape(img, ellipse(16, 26, 14, 22), radial(16, 26, 22, rgb(0xfff0a0, a), rgb(0xfff0a0, 0)));
    }, false);
    addSeries(cat, "sprites/sfx/glintA/glintA", 0, 5, 8, 8, [](Image& img, float t) {
        // The sine swells the glint from nothing to 3.8 pixels and back. The added 0.3 keeps a
        // small point visible in the first and last frames, where the sine is about zero.
        sparkle(img, 4, 4, 3.5f * std::sin(t * kPi) + 0.3f, rgb(0xffffff, 0.95f));
    });
    addSeries(cat, "sprites/sfx/zalgoA/zalgoA", 0, 10, 16, 16, [](Image& img, float t) {
        // The ten frames get different seeds, from 3 up to 100, so the strokes are drawn afresh
        // each time and flicker instead of moving.
        Rng rng(static_cast<uint64_t>(t * 97) + 3);
        for (int k = 0; k < 5; ++k)
            fillShape(img, capsule(static_cast<float>(rng.range(2, 14)), static_cast<float>(rng.range(2, 14)),
                                   static_cast<float>(rng.range(2, 14)), static_cast<float>(rng.range(2, 14)), 0.7f),
                      rgb(0x9a3aff, 1 - t * 0.8f));
    });
    addSeries(cat, "sprites/sfx/raindrop/raindrop", 0, 6, 8, 16, [](Image& img, float t) {
        // Of the six frames, those at 0, 0.2 and 0.4 show the falling streak and those from 0.6 on
        // the ripple. The ripple subtracts 0.6 so that it starts at 1 pixel and reaches 4.2 at the
        // end.
        if (t < 0.6f) fillShape(img, capsule(4, t * 20, 4, t * 20 + 4, 0.7f), rgb(0xa8d8ff, 0.9f));
        else strokeShape(img, ellipse(4, 13, 1 + (t - 0.6f) * 8, 1 + (t - 0.6f) * 3), rgb(0xa8d8ff, 1.4f - t), 0.8f);
    });
    addSeries(cat, "sprites/sfx/bloodmagic/bloodmagic", 0, 7, 32, 32, [](Image& img, float t) {
        for (int k = 0; k < 8; ++k) {
            float a = k * kPi / 4 + t * 4;
            // The radius shrinks to zero at t = 1, so the drops spiral inwards and meet at the
            // centre in the last frame.
            float r = 14 * (1 - t);
            drop(img, 16 + r * std::cos(a), 16 + r * std::sin(a), 1.6f, rgb(0xb00a1a, 1 - t * 0.5f));
        }
    });
    addSeries(cat, "sprites/sfx/manafount/manafont", 0, 7, 32, 48, [](Image& img, float t) {
        // The fixed seed gives each sparkle the same column and base height in every frame; only
        // its phase moves it upwards, by up to 34 pixels before it wraps.
        Rng rng(77);
        for (int k = 0; k < 10; ++k) {
            float x = static_cast<float>(rng.range(6, 26)), y0 = static_cast<float>(rng.range(30, 46));
            float y = y0 - 34 * std::fmod(t + k / 10.0f, 1.0f);
            sparkle(img, x, y, 2.2f, rgb(0x8ac8ff));
        }
    });
    addSeries(cat, "sprites/sfx/smallfireexplosion/smallfireexplosion", 0, 9, 32, 32, [](Image& img, float t) { impact(img, 2, t, 902); });
    addSeries(cat, "sprites/sfx/tenebrous_rift/tenebrous_rift", 0, 15, 32, 48, [](Image& img, float t) {
        float open = std::sin(t * kPi) * 0.3f + 0.7f;
        Shape tear = ellipse(16, 24, 6 * open, 20);
        fillShape(img, offset(tear, 3), rgb(0x6a2aa0, 0.6f));
        fillShape(img, tear, rgb(0x05020a));
        for (int k = 0; k < 6; ++k) {
            // Two whole turns per cycle bring the sparks back to their starting places, and the
            // opening's sine also returns to its start value, so this series loops although it is
            // a PNG series.
            float a = t * 2 * kPi * 2 + k;
            sparkle(img, 16 + 9 * std::cos(a), 24 + 20 * std::sin(a), 1.8f, rgb(0xc08aff));
        }
    }, false);
    const char* impacts[16] = {"impact_crushing", "impact_slash", "impact_blast", "impact_piercing", "impact_fire", "impact_ice",
                               "impact_electrical", "impact_toxic", "impact_divine", "impact_necromatic", "impact_acid",
                               "impact_putrifying", "impact_transmutative", "impact_aethereal", "impact_asphyxiative",
                               "impact_existential"};
    // Runs parallel to the impacts table: entry i is the frame count for name i. The piercing
    // impact, with 3 frames, is drawn at t = 0, 0.5 and 1.
    const int impactFrames[16] = {4, 6, 5, 3, 5, 5, 6, 5, 5, 5, 5, 6, 6, 6, 6, 9};
    for (int i = 0; i < 16; ++i) {
        std::string base = std::string("sprites/sfx/") + impacts[i] + "/" + impacts[i];
        // The index is captured by value since the loop variable is gone when the job runs. It
        // also goes into the seed, so that two types using burst do not scatter their particles
        // alike.
        addSeries(cat, base, 0, impactFrames[i], 32, 32, [i](Image& img, float t) { impact(img, i, t, 910 + i); });
    }

    // Status pop-ups, at their drawn size.
    const std::tuple<const char*, const char*, uint32_t, uint32_t, int> popups[] = {
        {"ui/dodge.png", "Dodge!", 0xd8f4ff, 0x5a9ad8, 18},       {"ui/resist.png", "Resist!", 0xe8d8ff, 0x7a5ac8, 18},
        {"ui/counter.png", "Counter!", 0xfff0c0, 0xd08a2a, 18},   {"ui/theft.png", "Thief!", 0xffe0a0, 0xc0501a, 20},
        {"ui/alert.png", "!", 0xffe060, 0xd04010, 28},            {"ui/crit.png", "Critical!", 0xffe080, 0xe0301a, 20},
        {"ui/lockpicked.png", "Unlocked!", 0xf0ffd0, 0x6aa02a, 18}, {"ui/haywire.png", "Haywire!", 0xf0c0ff, 0xa02ad0, 18},
        {"ui/corruption.png", "Corrupted!", 0xd0ffd0, 0x3a8a3a, 18}, {"ui/block.png", "Block!", 0xe8e8f0, 0x7a7a8a, 18},
        {"ui/outofammo.png", "Out of ammo", 0xffd0c0, 0xc04a3a, 16}, {"ui/no_crossbow.png", "No crossbow", 0xffd0c0, 0xc04a3a, 16},
        {"ui/heroic_vandalism.png", "Heroic Vandalism!", 0xfff0a0, 0xd08010, 20},
    };
    for (auto [path, word, top, bottom, size] : popups) {
        // The bindings are copied into ordinary variables for the capture, and the word becomes a
        // string owned by the job.
        std::string w = word;
        uint32_t tp = top, bt = bottom;
        int sz = size;
        cat.png(path, [w, tp, bt, sz] { return popup(w, rgb(tp), rgb(bt), sz); });
    }
    cat.png("ui/icons/xp_medal.png", [] {
        Image img(16, 16);
        fillShape(img, polygon({4, 0, 7, 0, 8, 6, 5, 6}), rgb(0xc02020));
        fillShape(img, polygon({12, 0, 9, 0, 8, 6, 11, 6}), rgb(0x2040c0));
        // The disc's top lies at 5.5 and the ribbons end at 6, so drawing it after them hides
        // their lower ends.
        fillBevelled(img, circle(8, 10.5f, 5), linear(0, 5, rgb(0xfff0a0), 0, 16, rgb(0xc08010)), 1.5f, 0.5f);
        return outlineSprite(img);
    });
    cat.png("ui/tile_overlay0_64.png", [] { return tileOverlay(0); });
    cat.png("ui/tile_overlay1_64.png", [] { return tileOverlay(1); });
    cat.png("ui/tile_overlay2_64.png", [] { return tileOverlay(2); });
    cat.png("ui/gameover.png", gameOver, 2);
}

}  // namespace gen
