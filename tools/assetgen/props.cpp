/*
 * Paints the game's props as small sprites from code, choosing the picture by words found in the
 * prop's name. drawProp hashes the name into a seed and hands it to a drawer, so a name gives the
 * same picture each time. The drawers stack shapes from back to front, later fills covering
 * earlier ones, and nearly all finish with outlineSprite. Animation time matters just to the
 * burning props. shatterFrames works on a finished sprite instead, moving its pixels in blocks,
 * and brokenProp keeps its last frame as the wreck.
 */
#include "props.h"

#include "noise.h"
#include "rng.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

bool has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Builds a paint that varies the base brightness evenly around 1: an amount of 0.3 gives factors
// from 0.85 to 1.15. scale is the size of a noise cell in pixels, so larger values give broader
// blotches. The lambda captures by value because it is called after this function has returned.
Paint textured(Color base, uint32_t seed, float scale = 4.0f, float amount = 0.25f) {
    return [=](float x, float y) { return scaled(base, 1 - amount / 2 + amount * valueNoise(x / scale, y / scale, seed)); };
}

// A soft shadow on the floor under an object standing at (cx, bottom).
void groundShadow(Image& img, float cx, float bottom, float rx) {
    fillShape(img, ellipse(cx, bottom - 2, rx, rx * 0.35f), rgb(0x000000, 0.45f));
}

// The parts are united into one body before filling, so a single bevel and gradient cover the
// whole vessel. The same body is then used as a mask for the band and the frost.
Image pot(Color clay, int shape, Color band, uint32_t seed, bool frosted = false) {
    Image img(32, 32);
    groundShadow(img, 16, 31, 10);
    Shape body;
    switch (shape) {
        case 0:  // urn: round belly, narrow neck
            body = unite(ellipse(16, 20, 9, 9.5f), roundRect(12, 6, 8, 8, 2));
            body = unite(body, roundRect(10, 4, 12, 3.5f, 1.5f));
            break;
        case 1:  // amphora: tall with handles
            body = unite(ellipse(16, 18, 7.5f, 11), roundRect(13, 3, 6, 6, 1.5f));
            body = unite(body, unite(ring(9.5f, 10, 3, 1.6f), ring(22.5f, 10, 3, 1.6f)));
            body = unite(body, roundRect(11, 2, 10, 3, 1));
            break;
        default:  // jar: squat and wide
            body = unite(roundRect(7, 10, 18, 20, 6), roundRect(10, 6, 12, 5, 2));
            break;
    }
    fillBevelled(img, body, radial(12, 14, 18, scaled(clay, 1.25f), scaled(clay, 0.7f)), 3, 0.4f);
    // A painted band.
    Image bandLayer(32, 32);
    // The band spans the full image width and is cut to the body afterwards, so it needs no width
    // of its own for each shape. It sits two pixels higher on the amphora.
    fillShape(bandLayer, rect(0, shape == 1 ? 15 : 17, 32, 3), band);
    Image clipped(32, 32);
    // Distances are negative inside the body. Sampling at pixel centres and asking for half a
    // pixel of depth keeps the band off the very edge.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (body.dist(x + 0.5f, y + 0.5f) < -0.5f) clipped.set(x, y, bandLayer.get(x, y));
    img.draw(clipped, 0, 0);
    if (frosted) {
        Rng rng(seed);
        for (int i = 0; i < 14; ++i) {
            float x = static_cast<float>(rng.range(8, 24)), y = static_cast<float>(rng.range(6, 28));
            // Spots that land outside or too near the edge are skipped, not rolled again, so fewer
            // than 14 may show.
            if (body.dist(x, y) < -1) fillShape(img, circle(x, y, static_cast<float>(rng.range(0.8, 1.8))), rgb(0xeaf6ff, 0.85f));
        }
    }
    fillShape(img, ellipse(12, 14, 2, 4), rgb(0xffffff, 0.25f));
    return outlineSprite(img);
}

Image crate(Color wood, bool charred, uint32_t seed) {
    Image img(32, 32);
    groundShadow(img, 16, 31, 13);
    // Front face and top face in a three-quarter view.
    Shape top = polygon({5, 10, 27, 10, 29, 6, 7, 6});
    Shape front = rect(5, 10, 22, 20);
    fillShape(img, front, textured(wood, seed, 3, 0.3f));
    // The lighter colour makes the top read as lit from above, and the shifted seed keeps its
    // grain from repeating the front's.
    fillShape(img, top, textured(scaled(wood, 1.3f), seed + 1, 3, 0.2f));
    for (float y : {16.0f, 22.0f}) fillShape(img, rect(5, y, 22, 1), scaled(wood, 0.55f));
    // The corner posts go over the plank seams, and the diagonal brace goes over both.
    fillShape(img, rect(5, 10, 3, 20), scaled(wood, 0.75f));
    fillShape(img, rect(24, 10, 3, 20), scaled(wood, 0.75f));
    fillShape(img, capsule(8, 12, 24, 28, 1.2f), scaled(wood, 0.8f));
    if (charred) {
        Rng rng(seed);
        for (int i = 0; i < 26; ++i) {
            float x = static_cast<float>(rng.range(5, 27)), y = static_cast<float>(rng.range(7, 30));
            fillShape(img, circle(x, y, static_cast<float>(rng.range(1, 2.6))), rgb(0x140a06, 0.8f));
        }
        // Embers come after the soot, which would otherwise cover them.
        for (int i = 0; i < 5; ++i)
            fillShape(img, circle(static_cast<float>(rng.range(7, 25)), static_cast<float>(rng.range(12, 29)), 0.9f), rgb(0xff8a2a));
    }
    return outlineSprite(img);
}

Image barrel(Color wood, uint32_t seed) {
    Image img(32, 32);
    groundShadow(img, 16, 31, 11);
    Shape body = roundRect(7, 6, 18, 24, 6);
    // The gradient runs across the barrel's own width, x 7 to 25, from dark to light, which makes
    // the flat shape look round.
    fillBevelled(img, body, linear(7, 0, scaled(wood, 0.7f), 25, 0, scaled(wood, 1.2f)), 3, 0.35f);
    for (float y : {10.0f, 24.0f}) fillShape(img, rect(7, y, 18, 2), rgb(0x4a4a50));
    fillShape(img, ellipse(16, 7, 8.5f, 2.5f), scaled(wood, 0.9f));
    fillShape(img, ellipse(16, 7, 6.5f, 1.6f), scaled(wood, 0.6f));
    (void)seed;
    return outlineSprite(img);
}

Image sack(Color cloth, bool frosted, uint32_t seed) {
    Image img(32, 32);
    groundShadow(img, 16, 31, 11);
    Shape body = unite(ellipse(16, 21, 10, 9), polygon({12, 8, 20, 8, 22, 16, 10, 16}));
    body = unite(body, ellipse(16, 7, 4, 2.5f));
    fillBevelled(img, body, textured(cloth, seed, 2, 0.25f), 3, 0.4f);
    fillShape(img, rect(12, 9, 8, 1.5f), scaled(cloth, 0.5f));
    if (frosted) {
        // Intersecting with the body makes the snow cap follow the sack's outline; it covers the
        // rows above y 15.
        fillShape(img, intersect(body, rect(0, 0, 32, 15)), rgb(0xeaf6ff, 0.6f));
        Rng rng(seed);
        for (int i = 0; i < 10; ++i)
            fillShape(img, circle(static_cast<float>(rng.range(8, 24)), static_cast<float>(rng.range(12, 28)), 1.2f), rgb(0xffffff, 0.8f));
    }
    return outlineSprite(img);
}

Image basket(uint32_t seed) {
    Image img(32, 32);
    groundShadow(img, 16, 31, 12);
    Shape body = roundRect(6, 13, 20, 17, 5);
    fillShape(img, body, [&](float x, float y) {
        // Checks of three pixels: at (4, 14) the cell sum is 1 + 4, odd and dark, while at (7, 14)
        // it is 2 + 4, even and light.
        bool weave = (static_cast<int>(x / 3) + static_cast<int>(y / 3)) % 2 == 0;
        return scaled(rgb(0xa07a40), weave ? 1.15f : 0.8f);
    });
    // Kelp spilling over the rim.
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {
        float x = 9 + i * 3.5f;
        fillShape(img, taperedCapsule(x, 14, 1.6f, x + static_cast<float>(rng.range(-4, 4)), static_cast<float>(rng.range(3, 8)), 0.6f), rgb(0x3a7a3a));
    }
    // Drawn after the kelp to hide the strands' lower ends at y 14, so that they seem to come out
    // of the opening.
    fillShape(img, ellipse(16, 13.5f, 10, 2.5f), rgb(0x5a3a18));
    return outlineSprite(img);
}

// Scatters pieces over the lower part of the tile. With bones set, only colour a is used and size
// is ignored; otherwise each rock takes a random mix of a and b.
Image flatScatter(Color a, Color b, int count, float size, uint64_t seed, bool bones) {
    Image img(32, 32);
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(rng.range(5, 27)), y = static_cast<float>(rng.range(14, 29));
        if (bones) {
            // Half a turn covers every direction, because a bone looks the same from either end.
            float ang = static_cast<float>(rng.range(0, 3.14159));
            float l = static_cast<float>(rng.range(3, 6));
            // The vertical reach is halved so that the bone seems to lie on the floor, not stand
            // upright.
            float dx = std::cos(ang) * l, dy = std::sin(ang) * l * 0.5f;
            fillShape(img, capsule(x - dx, y - dy, x + dx, y + dy, 1.1f), a);
            fillShape(img, circle(x - dx, y - dy, 1.6f), a);
            fillShape(img, circle(x + dx, y + dy, 1.6f), a);
        } else {
            Shape rock = ellipse(x, y, size * static_cast<float>(rng.range(0.6, 1.2)), size * static_cast<float>(rng.range(0.4, 0.8)));
            fillBevelled(img, rock, solid(mix(a, b, static_cast<float>(rng.unit()))), 1.5f, 0.4f);
        }
    }
    return outlineSprite(img);
}

Image moss(Color c, uint64_t seed) {
    Image img(32, 32);
    Rng rng(seed);
    for (int i = 0; i < 40; ++i) {
        float x = static_cast<float>(rng.range(4, 28)), y = static_cast<float>(rng.range(12, 30));
        float r = static_cast<float>(rng.range(1.2, 3.2));
        fillShape(img, circle(x, y, r), scaled(c, static_cast<float>(rng.range(0.7, 1.3))));
    }
    // Returned without outlineSprite, so the patch has no drawn rim around its ragged edge.
    return img;
}

// Fire at animation time t: tongues of flame that sway and flicker.
void flames(Image& img, float cx, float base, float height, float width, Color outer, Color inner, float t, uint32_t seed) {
    for (int k = 0; k < 3; ++k) {
        // One unit of t is a full cycle. The sines run at whole multiples of it, so t = 0 and t =
        // 1 match and the animation loops. The tongues are offset by about a third of a cycle
        // each, which keeps them from swaying together.
        float phase = t * 6.2832f + k * 2.1f;
        // Height swings between half and all of the requested height, twice per cycle.
        float h = height * (0.75f + 0.25f * std::sin(phase * 2 + k));
        float sway = std::sin(phase) * width * 0.25f;
        float x = cx + (k - 1) * width * 0.3f;
        Shape tongue = unite(ellipse(x, base - h * 0.3f, width * 0.35f, h * 0.35f),
                             polygon({x - width * 0.3f, base - h * 0.3f, x + width * 0.3f, base - h * 0.3f, x + sway, base - h}));
        fillShape(img, tongue, outer);
    }
    // The inner flame goes on last, over all the tongues, and its tip reaches only 0.65 of the
    // height: 13 pixels when height is 20.
    Shape core = unite(ellipse(cx, base - height * 0.2f, width * 0.25f, height * 0.22f),
                       polygon({cx - width * 0.2f, base - height * 0.2f, cx + width * 0.2f, base - height * 0.2f,
                                cx + std::sin(t * 6.2832f) * width * 0.15f, base - height * 0.65f}));
    fillShape(img, core, inner);
    (void)seed;
}

Image flameProp(int kind, float t, uint32_t seed) {
    // kind 0 brazier, 1 cold fire, 2 fire pit, 3 lantern
    Image img(32, 48);
    // The lantern returns early because its flame is a small pulsing ellipse behind glass and does
    // not use flames().
    if (kind == 3) {
        fillShape(img, circle(16, 22, 14), radial(16, 22, 14, rgb(0xffd070, 0.4f + 0.1f * std::sin(t * 6.28f)), rgb(0xffd070, 0)));
        fillShape(img, rect(15.5f, 0, 1, 12), rgb(0x3a3a3a));
        fillBevelled(img, roundRect(10, 12, 12, 18, 3), solid(rgb(0x4a4038)), 2, 0.4f);
        fillShape(img, roundRect(12, 15, 8, 12, 2), rgb(0xffe8a0));
        fillShape(img, ellipse(16, 22, 2, 3.5f + std::sin(t * 6.28f)), rgb(0xffffff));
        fillShape(img, polygon({10, 12, 22, 12, 16, 8}), rgb(0x3a3430));
        return outlineSprite(img);
    }
    Color outer = kind == 1 ? rgb(0x4aa0ff) : rgb(0xff7a1a);
    Color inner = kind == 1 ? rgb(0xd8f4ff) : rgb(0xffe070);
    // The glow fades to zero alpha at its rim and is drawn before the solid parts, so that it lies
    // behind them.
    fillShape(img, circle(16, 30, 15), radial(16, 30, 15, withAlpha(outer, 0.35f), withAlpha(outer, 0)));
    groundShadow(img, 16, 47, 11);
    if (kind == 2) {
        for (int i = 0; i < 7; ++i) {
            // Seven steps of 0.9 radians make about one full turn, which spaces the stones around
            // a flattened ring.
            float a = i * 0.9f;
            fillBevelled(img, ellipse(16 + std::cos(a) * 9, 41 + std::sin(a) * 3, 3.2f, 2.4f), solid(rgb(0x6a625a)), 1.2f, 0.4f);
        }
        fillShape(img, capsule(10, 40, 22, 38, 1.5f), rgb(0x3a2010));
        flames(img, 16, 40, 22, 14, outer, inner, t, seed);
    } else {
        fillShape(img, rect(11, 34, 2, 12), rgb(0x2a2420));
        fillShape(img, rect(19, 34, 2, 12), rgb(0x2a2420));
        fillBevelled(img, polygon({6, 28, 26, 28, 22, 35, 10, 35}), solid(kind == 1 ? rgb(0x8aa0b8) : rgb(0x5a5048)), 2, 0.4f);
        // The base lies one pixel below the bowl's rim at y 28, so the fire appears to rise from
        // inside it.
        flames(img, 16, 29, 20, 14, outer, inner, t, seed);
    }
    return outlineSprite(img);
}

Image rockSpire(Color c, uint32_t seed, bool glassy) {
    Image img(32, 48);
    groundShadow(img, 16, 47, 12);
    // The outline is a lopsided spike with its foot at y 46 and its peak at y 4. Glassy rock gets
    // a stronger bevel and two pale streaks on the same shape.
    Shape s = polygon({6, 46, 9, 24, 13, 10, 17, 4, 21, 14, 25, 26, 27, 46});
    fillBevelled(img, s, textured(c, seed, 3, 0.35f), 3, glassy ? 0.7f : 0.4f);
    if (glassy) {
        fillShape(img, capsule(14, 12, 11, 36, 0.8f), rgb(0x9a8ab8, 0.7f));
        fillShape(img, capsule(19, 16, 22, 40, 0.6f), rgb(0x6a5a8a, 0.7f));
    }
    return outlineSprite(img);
}

Image icicles(uint32_t seed) {
    Image img(32, 48);
    groundShadow(img, 16, 47, 12);
    Rng rng(seed);
    for (int i = 0; i < 6; ++i) {
        // Centres are about 4 pixels apart while each base is 5 wide, so neighbours mostly merge
        // into a cluster.
        float x = 6 + i * 4.0f + static_cast<float>(rng.range(-1, 1));
        float h = static_cast<float>(rng.range(16, 40));
        // The gradient starts at this icicle's own tip, so short and tall ones both go from pale
        // tip to blue foot.
        fillBevelled(img, polygon({x - 2.5f, 46, x + 2.5f, 46, x, 46 - h}), linear(0, 46 - h, rgb(0xf0fbff), 0, 46, rgb(0x7ab0d8)), 1.5f, 0.6f);
    }
    return outlineSprite(img, rgb(0x1a2a3a));
}

Image snowdrift(uint32_t seed) {
    Image img(32, 32);
    Rng rng(seed);
    for (int i = 0; i < 5; ++i)
        fillBevelled(img, ellipse(static_cast<float>(rng.range(9, 23)), static_cast<float>(rng.range(22, 27)), static_cast<float>(rng.range(5, 9)), 4),
                     solid(rgb(0xeef6ff)), 2, 0.4f);
    return outlineSprite(img, rgb(0x5a7a9a));
}

Image idol(Color stone, Color eyes, uint32_t seed) {
    Image img(32, 48);
    groundShadow(img, 16, 47, 12);
    fillBevelled(img, rect(8, 38, 16, 9), textured(scaled(stone, 0.8f), seed, 3), 2, 0.4f);
    // The torso, head and two pointed pieces on top are joined before the fill, so no bevel shows
    // where they meet. The eyes must follow this fill or it would cover them.
    Shape body = unite(roundRect(10, 16, 12, 23, 4), ellipse(16, 13, 6, 6.5f));
    body = unite(body, polygon({10, 8, 13, 11, 11, 3}));
    body = unite(body, polygon({22, 8, 19, 11, 21, 3}));
    fillBevelled(img, body, textured(stone, seed + 1, 3), 2.5f, 0.45f);
    fillShape(img, circle(13.5f, 13, 1.3f), eyes);
    fillShape(img, circle(18.5f, 13, 1.3f), eyes);
    fillShape(img, rect(12, 24, 8, 1), scaled(stone, 0.6f));
    return outlineSprite(img);
}

Image coral(uint32_t seed) {
    Image img(32, 48);
    groundShadow(img, 16, 47, 11);
    Rng rng(seed);
    // The lambda calls itself, so it needs a named std::function that it can capture by reference.
    // Angles are in degrees from straight up, which is why y subtracts the cosine.
    std::function<void(float, float, float, float, int)> branch = [&](float x, float y, float len, float ang, int depth) {
        float rad = ang * 3.14159f / 180;
        float x2 = x + std::sin(rad) * len, y2 = y - std::cos(rad) * len;
        fillShape(img, capsule(x, y, x2, y2, 1.8f + depth * 0.4f), mix(rgb(0xe86a5a), rgb(0xffb09a), static_cast<float>(rng.unit())));
        if (depth > 0) {
            // The left subtree is finished before the right angle is rolled, so swapping these
            // calls would change the coral for a given seed.
            branch(x2, y2, len * 0.7f, ang - static_cast<float>(rng.range(20, 40)), depth - 1);
            branch(x2, y2, len * 0.7f, ang + static_cast<float>(rng.range(20, 40)), depth - 1);
        }
    };
    // Depth 3 gives 1 + 2 + 4 + 8 = 15 segments, with lengths falling from 13 to about 4.5 and
    // thickness values from 3.0 to 1.8.
    branch(16, 46, 13, 0, 3);
    return outlineSprite(img);
}

Image anchorProp() {
    Image img(32, 48);
    groundShadow(img, 16, 47, 12);
    Color iron = rgb(0x5a6068);
    fillShape(img, ring(16, 8, 3.5f, 2.2f), iron);
    fillShape(img, rect(14.5f, 11, 3, 30), iron);
    fillShape(img, rect(9, 16, 14, 2.5f), iron);
    // Cutting a smaller, higher ellipse out of a larger one leaves a crescent that is thickest at
    // the bottom. The next step drops everything above y 34, leaving only the curved arms.
    Shape hook = subtract(ellipse(16, 36, 12, 9), ellipse(16, 33, 9.5f, 8));
    hook = intersect(hook, rect(0, 34, 32, 20));
    fillShape(img, hook, iron);
    fillShape(img, polygon({2, 35, 7, 33, 5, 40}), iron);
    fillShape(img, polygon({30, 35, 25, 33, 27, 40}), iron);
    fillShape(img, rect(14.5f, 11, 1, 30), rgb(0x9aa0a8));
    return outlineSprite(img);
}

}  // namespace

// The shared outline settings live here, so a change affects the drawers that call it and the
// moving frames of shatterFrames.
Image outlineSprite(const Image& img, Color outline) { return outlined(img, outline, 1, 0.5f); }

// Removes partial transparency in place: alpha 0.4 becomes the default Color, while 0.6 becomes
// fully opaque. The tint's alpha is the strength of the tint, not an opacity, and zero leaves the
// colours alone.
void solidify(Image& img, Color tint) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Color c = img.get(x, y);
            if (c.a < 0.45f) {
                img.set(x, y, Color{});
                continue;
            }
            if (tint.a > 0) c = mix(c, withAlpha(tint, 1), tint.a);
            img.set(x, y, withAlpha(c, 1));
        }
}

bool isFlatProp(const std::string& name) {
    // Keep these words in step with drawProp. A cinder name counts only without "crate", because
    // drawProp draws a cindercrate as an upright box.
    return has(name, "moss") || has(name, "bone") || (has(name, "cinder") && !has(name, "crate")) || has(name, "rubble") ||
           has(name, "snowdrift");
}

// The first match wins and matches may fall anywhere in the name, so specific words must come
// before the shorter ones they contain: "cindercrate" before "crate" and "cinder", "icejar" before
// "jar", "fishbone" before "bone". The result is 32 pixels wide and either 32 or 48 high,
// depending on the drawer.
Image drawProp(const std::string& name, float t) {
    // Names that differ only in a suffix get different seeds, which gives variants of one prop
    // wherever the drawer uses its seed.
    uint32_t seed = static_cast<uint32_t>(hashString(name));
    if (has(name, "cindercrate")) return crate(rgb(0x4a3020), true, seed);
    if (has(name, "crate") || has(name, "box")) return crate(rgb(0x9a6a3a), false, seed);
    if (has(name, "ashurn")) return pot(rgb(0x5a4a44), 0, rgb(0xd0601a), seed);
    if (has(name, "icejar")) return pot(rgb(0x8ab4d4), 2, rgb(0x2a5a9a), seed, true);
    if (has(name, "amphora")) return pot(rgb(0xb86a3a), 1, rgb(0x1a1a1a), seed);
    if (has(name, "urn") || has(name, "vase") || has(name, "pot") || has(name, "jar")) return pot(rgb(0xa8744a), 0, rgb(0x6a2a1a), seed);
    if (has(name, "basket")) return basket(seed);
    if (has(name, "sack") || has(name, "bag")) return sack(has(name, "frozen") ? rgb(0x9aa8b0) : rgb(0xb09a6a), has(name, "frozen"), seed);
    if (has(name, "barrel") || has(name, "keg")) return barrel(rgb(0x8a5a30), seed);
    if (has(name, "rubble")) return flatScatter(rgb(0x7a7268), rgb(0x4a443e), 9, 3.5f, seed, false);
    if (has(name, "cinder")) return flatScatter(rgb(0x2a2220), rgb(0xc0501a), 14, 2.2f, seed, false);
    if (has(name, "fishbone")) return flatScatter(rgb(0xd8d0c0), rgb(0xd8d0c0), 5, 2, seed, true);
    if (has(name, "bone")) return flatScatter(rgb(0xe0d8c4), rgb(0xe0d8c4), 9, 2, seed, true);
    if (has(name, "moss")) return moss(rgb(0x4a7a2a), seed);
    if (has(name, "snowdrift") || has(name, "snow")) return snowdrift(seed);
    if (has(name, "brazier")) return flameProp(0, t, seed);
    if (has(name, "coldfire")) return flameProp(1, t, seed);
    if (has(name, "firepit") || has(name, "campfire")) return flameProp(2, t, seed);
    if (has(name, "lantern") || has(name, "lamp")) return flameProp(3, t, seed);
    if (has(name, "coral")) return coral(seed);
    if (has(name, "anchor")) return anchorProp();
    if (has(name, "icicle")) return icicles(seed);
    if (has(name, "idol")) return idol(has(name, "frozen") ? rgb(0x9ab8d0) : rgb(0x8a8070), has(name, "frozen") ? rgb(0x7ad8ff) : rgb(0xff4a2a), seed);
    if (has(name, "obsidian")) return rockSpire(rgb(0x2a2230), seed, true);
    if (has(name, "rock") || has(name, "stone") || has(name, "boulder")) return rockSpire(rgb(0x6a645c), seed, false);
    // Anything else: a pot or a rock of its own colour.
    Rng rng(seed);
    Color c = shiftHsl(rgb(0xa8744a), static_cast<float>(rng.range(0, 360)));
    return rng.chance(0.5) ? pot(c, rng.below(3), scaled(c, 0.5f), seed) : rockSpire(scaled(c, 0.6f), seed, false);
}

Image brokenProp(const Image& whole, uint64_t seed) {
    // Two frames are the fewest that include a broken one, since frame 0 is the whole sprite. The
    // last frame does not depend on the frame count, so it matches the end of a longer animation
    // made with the same seed.
    std::vector<Image> frames = shatterFrames(whole, 2, seed);
    return frames.back();
}

// Frame 0 is an untouched copy and the last frame is the settled heap. Zero or fewer frames give
// an empty list, and one frame gives just the whole sprite.
std::vector<Image> shatterFrames(const Image& whole, int frames, uint64_t seed) {
    // Pieces: cells of a jittered grid over the picture; each flies out and falls to the floor.
    int w = whole.width(), h = whole.height();
    std::vector<Image> out;
    Rng rng(seed);
    const int cells = 6;
    struct Piece {
        float vx, vy, landY;
    };
    std::vector<Piece> pieces(cells * cells);
    // All pieces are rolled before any frame is drawn, so each keeps one path throughout. vx is
    // the total sideways shift in pixels, vy the height of the arc with negative meaning up, and
    // landY the row where the piece's centre comes down.
    for (Piece& p : pieces) {
        p.vx = static_cast<float>(rng.range(-8, 8));
        p.vy = static_cast<float>(rng.range(-6, 2));
        p.landY = static_cast<float>(rng.range(h - 7, h - 2));
    }
    for (int f = 0; f < frames; ++f) {
        // The single-frame case avoids dividing by zero.
        float t = frames == 1 ? 1.0f : static_cast<float>(f) / (frames - 1);
        if (f == 0) {
            out.push_back(whole);
            continue;
        }
        Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Pixels are read from the whole sprite each time, not from the previous frame, so
                // rounding errors do not build up.
                Color c = whole.get(x, y);
                if (c.a < 0.5f) continue;
                // Integer division assigns the cell: at width 32, x = 5 gives 30 / 32 = 0 and x =
                // 6 gives 36 / 32 = 1.
                int cx = std::min(cells - 1, x * cells / w), cy = std::min(cells - 1, y * cells / h);
                const Piece& p = pieces[static_cast<size_t>(cy * cells + cx)];
                float dx = p.vx * t;
                float fall = (p.landY - (static_cast<float>(cy) + 0.5f) * h / cells);
                // The first term is an arc that is zero at both ends and reaches vy at t = 0.5.
                // The second grows with t squared, like a fall, and reaches the landing row at t =
                // 1.
                float dy = p.vy * t * (1 - t) * 4 + fall * t * t;
                int nx = static_cast<int>(std::lround(x + dx)), ny = static_cast<int>(std::lround(y + dy));
                if (t >= 1) {
                    // Squash the heap so it lies low.
                    ny = h - 1 - static_cast<int>((h - 1 - ny) * 0.6f);
                }
                // Pixels thrown outside the image are dropped, and the settled heap is darkened to
                // 0.8.
                if (nx >= 0 && ny >= 0 && nx < w && ny < h) img.set(nx, ny, scaled(c, t >= 1 ? 0.8f : 1.0f));
            }
        // The outline is added after the move, so it follows the scattered pieces.
        out.push_back(outlineSprite(img));
    }
    return out;
}

}  // namespace gen
