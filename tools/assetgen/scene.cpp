/*
 * Paints the five menu pictures by laying shapes and noise over one another from back to front.
 * Each painter begins with a background that overwrites the whole picture, then adds glows, hills,
 * mist and foreground, so the order of the calls decides what hides what. The two large paintings
 * are drawn at half size and enlarged, while the other three are drawn at full size. All five end
 * with the same vignette and grain. Layers take the caller's seed plus a small offset, so that
 * hills, mist and stones do not share one noise pattern.
 */
#include "scene.h"

#include "noise.h"
#include "rng.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {

namespace {

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Overwrites every pixel, also below the horizon, so it has to be the first layer. Below horizonY
// the base colour stays at `horizon`.
void sky(Image& img, Color top, Color horizon, float horizonY, uint32_t seed, float cloudiness, Color cloud) {
    int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        float t = clamp01(y / std::max(1.0f, horizonY));
        // Squaring t keeps the horizon colour low in the sky: halfway down, t = 0.5 mixes in just
        // a quarter of it.
        Color base = mix(top, horizon, t * t);
        for (int x = 0; x < w; ++x) {
            // The cell sizes are fractions of the picture, so the cloud pattern keeps its layout
            // at another size. Cells are wider than they are tall in a landscape picture, which
            // draws the clouds out sideways.
            float n = fbm(x / (w * 0.18f), y / (h * 0.07f), seed, 4, 0.55f);
            // Noise above 1 - cloudiness becomes cloud and is full a third higher: with cloudiness
            // 0.55, cloud starts at 0.45 and is solid from about 0.78. The last factor thins it to
            // 40% at the horizon.
            float c = clamp01((n - (1 - cloudiness)) * 3.0f) * (1 - 0.6f * t);
            img.set(x, y, mix(base, cloud, c));
        }
    }
}

// Fades from c to the same colour at zero alpha, so the rim melts away without a change of hue.
// The alpha of c sets the strength at the centre.
void glow(Image& img, float cx, float cy, float r, Color c) {
    fillShape(img, circle(cx, cy, r), radial(cx, cy, r, c, withAlpha(c, 0)));
}

// A range of hills or mountains: every column filled from its ridge height down.
void ridge(Image& img, float baseY, float amplitude, float scale, Color c, uint32_t seed, float sharp) {
    int w = img.width(), h = img.height();
    for (int x = 0; x < w; ++x) {
        // The second coordinate is fixed, so the noise is a single line read along x. A larger
        // `scale` gives broader hills.
        float n = fbm(x / scale, 0.5f, seed, 5, 0.5f);
        // An exponent above 1 pushes middling heights down and leaves narrow peaks: 0.5 becomes
        // about 0.33 at sharp 1.6, while 1.0 changes nothing. The clamp comes first because a
        // negative number has no real fractional power.
        float peaks = std::pow(clamp01(n), sharp);
        float top = baseY - amplitude * peaks;
        for (int y = std::max(0, static_cast<int>(top)); y < h; ++y) {
            // Softens the ridge line: with top at 10.3, row 10 gets coverage 0.7 and row 11 and
            // below get 1.
            float cov = clamp01(y + 1 - top);
            float shade = 0.9f + 0.15f * valueNoise(x / 9.0f, y / 9.0f, seed + 3);
            img.blend(x, y, scaled(c, shade), cov);
        }
    }
}

// Blends a band of fog between y0 and y1, strongest halfway and fading to nothing at both edges. A
// band that runs to the bottom of the picture therefore thins out again there.
void mist(Image& img, float y0, float y1, Color c, uint32_t seed) {
    int w = img.width();
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(img.height(), static_cast<int>(y1)); ++y) {
        // The first row can lie a fraction above y0, which makes t and the sine slightly negative;
        // the clamp below turns that into no mist.
        float t = (y - y0) / std::max(1.0f, y1 - y0);
        float band = std::sin(t * 3.14159f);
        for (int x = 0; x < w; ++x) {
            float n = fbm(x / 220.0f, y / 30.0f, seed, 4);
            img.blend(x, y, c, clamp01(band * (0.3f + 0.7f * n)) * c.a);
        }
    }
}

// A fortress silhouette standing on (cx, groundY), about `size` pixels tall; lit windows.
void fortress(Image& img, float cx, float groundY, float size, Color body, Color window, uint32_t seed, bool broken) {
    Rng rng(seed);
    struct Tower {
        // All three are fractions of `size`: x is the tower's centre measured from cx, w its full
        // width and h its height without the roof.
        float x, w, h;
    };
    // The first tower sets the height of the whole: 0.76 of wall plus a roof of 1.6 * 0.16 comes
    // to about 1.02 times `size`. The index matters too, since a broken fortress ruins the towers
    // at even positions.
    std::vector<Tower> towers = {{0, 0.16f, 0.76f},    {-0.32f, 0.12f, 0.48f}, {0.3f, 0.13f, 0.54f},
                                 {-0.55f, 0.1f, 0.34f}, {0.55f, 0.1f, 0.36f},  {-0.15f, 0.09f, 0.6f},
                                 {0.16f, 0.08f, 0.64f}};
    Image& layer = img;
    // Curtain wall.
    fillShape(layer, rect(cx - size * 0.62f, groundY - size * 0.3f, size * 1.24f, size * 0.3f), body);
    // Battlements every tenth of `size` along the wall. They reach 0.01 of `size` down into it, so
    // no gap shows between the two.
    for (int i = -12; i <= 12; i += 2)
        fillShape(layer, rect(cx + i * size * 0.05f, groundY - size * 0.34f, size * 0.03f, size * 0.05f), body);
    for (size_t i = 0; i < towers.size(); ++i) {
        const Tower& t = towers[i];
        float tx = cx + t.x * size, tw = t.w * size, th = t.h * size;
        // A ruined tower keeps 55 to 65% of its height. The roll is made just for ruined towers,
        // so the random stream runs differently in a whole fortress.
        if (broken && i % 2 == 0) th *= 0.55f + 0.1f * static_cast<float>(rng.unit());
        fillShape(layer, rect(tx - tw / 2, groundY - th, tw, th), body);
        if (broken && i % 2 == 0) {
            // A jagged broken top.
            std::vector<float> pts = {tx - tw / 2, groundY - th};
            // Five points at sixths of the width, each raised by up to half the tower's width. The
            // polygon closes along the flat top of the tower, so the teeth stand directly on it.
            for (int k = 1; k < 6; ++k) {
                pts.push_back(tx - tw / 2 + tw * k / 6);
                pts.push_back(groundY - th - static_cast<float>(rng.range(0, tw * 0.5)));
            }
            pts.push_back(tx + tw / 2);
            pts.push_back(groundY - th);
            fillShape(layer, polygon(pts), body);
        } else {
            // A pointed roof.
            fillShape(layer, polygon({tx - tw * 0.62f, groundY - th, tx + tw * 0.62f, groundY - th, tx, groundY - th - tw * 1.6f}), body);
        }
        // Windows.
        int rows = static_cast<int>(th / (size * 0.12f));
        // Row 0 would touch the tower's top, so counting starts at 1. The tallest whole tower has
        // int(0.76 / 0.12) = 6 rows and up to five windows; one lower than 0.24 of `size` has
        // none.
        for (int r = 1; r < rows; ++r) {
            if (!rng.chance(broken ? 0.2 : 0.55)) continue;
            float wy = groundY - th + r * size * 0.12f;
            fillShape(layer, roundRect(tx - tw * 0.12f, wy, tw * 0.24f, size * 0.05f, tw * 0.1f), window);
            glow(layer, tx, wy + size * 0.025f, size * 0.06f, withAlpha(window, 0.25f));
        }
    }
}

// A rock with a flat top of `topWidth` at topY, spreading to the bottom edge; lit from the right.
void crag(Image& img, float cx, float topY, float topWidth, Color c, uint32_t seed) {
    float H = static_cast<float>(img.height());
    Rng rng(seed);
    std::vector<float> left, right;
    int steps = 14;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float y = topY + (H - topY) * t;
        // The power 1.5 keeps the sides steep near the top and flares them lower down. With a top
        // width of 190 and 400 pixels below it, the half width goes from 95 through about 173
        // midway to 315.
        float spread = topWidth / 2 + (H - topY) * 0.55f * std::pow(t, 1.5f);
        float jag = static_cast<float>(rng.range(-1, 1)) * topWidth * 0.12f * (0.3f + t);
        left.push_back(cx - spread + jag);
        left.push_back(y);
        jag = static_cast<float>(rng.range(-1, 1)) * topWidth * 0.08f * (0.3f + t);
        right.push_back(cx + spread + jag);
        right.push_back(y);
    }
    // Goes down the left side and back up the right, so that the outline does not cross itself.
    // Points are stored as x, y pairs, hence the steps of two.
    std::vector<float> pts;
    for (size_t i = 0; i < left.size(); i += 2) {
        pts.push_back(left[i]);
        pts.push_back(left[i + 1]);
    }
    // Counts down from the end and reads at i - 2, so the unsigned index stops at 0 without
    // wrapping round.
    for (size_t i = right.size(); i >= 2; i -= 2) {
        pts.push_back(right[i - 2]);
        pts.push_back(right[i - 1]);
    }
    Shape rock = polygon(pts);
    Image& layer = img;
    fillShape(layer, rock, [&](float x, float y) {
        float n = fbm(x / 30.0f, y / 30.0f, seed + 1, 5);
        // Layers of rock about 44 pixels apart (2 pi * 7), bent by the same noise that mottles the
        // stone.
        float strata = 0.5f + 0.5f * std::sin(y / 7.0f + n * 9);
        // Runs from 0 at 0.6 top widths left of the centre to 1 at 0.9 top widths right of it.
        float lit = clamp01((x - cx) / (topWidth * 1.5f) + 0.4f);
        return scaled(c, (0.6f + 0.55f * n + 0.25f * strata) * (0.75f + 0.5f * lit));
    });
    // Moonlight on the right-hand faces.
    fillShape(layer, subtract(rock, translated(rock, -5, 1)), rgb(0x8a7a9a, 0.3f), 4);
}

// An arched opening whose inside glows.
void caveMouth(Image& img, float cx, float bottomY, float w, float h, Color glowColour) {
    // A rectangle topped by a half circle of radius w / 2, h tall in all; h must be at least w /
    // 2.
    Shape arch = unite(rect(cx - w / 2, bottomY - h + w / 2, w, h - w / 2), ellipse(cx, bottomY - h + w / 2, w / 2, w / 2));
    // The arch grown by 4 goes down first, so a dark rim is left around the glowing inside.
    fillShape(img, offset(arch, 4), rgb(0x0a0808));
    fillShape(img, arch, linear(0, bottomY, scaled(glowColour, 0.7f), 0, bottomY - h, rgb(0x030504)));
    glow(img, cx, bottomY - h * 0.3f, h * 1.2f, withAlpha(glowColour, 0.22f));
}

// Draws one limb and then calls itself for two or three branches from its tip. The angle is in
// degrees from upright, positive to the right. It ends at depth 0 or when a limb is shorter than 2
// pixels. All limbs draw from one rng, depth first, so an extra roll anywhere reshapes the
// branches after it.
void deadTree(Image& img, float x, float y, float len, float angle, float thick, int depth, Rng& rng, Color c) {
    if (depth <= 0 || len < 2) return;
    float rad = angle * 3.14159f / 180;
    float x2 = x + std::sin(rad) * len, y2 = y - std::cos(rad) * len;
    // The tip has 0.65 of the thickness, which is also what the branches start with, so the joints
    // match.
    fillShape(img, taperedCapsule(x, y, thick, x2, y2, thick * 0.65f), c);
    int branches = 2 + (rng.chance(0.3) ? 1 : 0);
    for (int i = 0; i < branches; ++i) {
        // Branches alternate left, right, left.
        float spread = static_cast<float>(rng.range(18, 42)) * (i % 2 ? 1 : -1);
        deadTree(img, x2, y2, len * static_cast<float>(rng.range(0.6, 0.78)), angle + spread, thick * 0.65f, depth - 1, rng, c);
    }
}

void headstone(Image& img, float cx, float groundY, float w, float h, float tilt, Color c, uint32_t seed) {
    Shape s = unite(rect(cx - w / 2, groundY - h + w / 2, w, h - w / 2), circle(cx, groundY - h + w / 2, w / 2));
    // Turns about the middle of the foot, so a leaning stone still stands at (cx, groundY).
    s = rotated(s, tilt, cx, groundY);
    fillBevelled(img, s, [&](float x, float y) {
        float n = fbm(x / 12.0f, y / 12.0f, seed, 4);
        return scaled(c, 0.75f + 0.45f * n);
    }, std::max(2.0f, w * 0.06f), 0.4f);
}

void finish(Image& img, uint32_t seed) {
    vignette(img, 0.55f);
    addGrain(img, seed, 0.018f);
}

// Hands `paint` a picture of half the width and height, a quarter of the pixels, then enlarges it.
// The callback must take its measures from the image it is given and not from w and h.
Image paintAtHalf(int w, int h, const std::function<void(Image&)>& paint) {
    Image half(w / 2, h / 2);
    paint(half);
    return half.resized(w, h);
}

}  // namespace

// The two big paintings are seen through a screen-sized window at their centre; the smallest
// screen shows only the middle 1024 x 768 pixels, so everything that matters sits there.
Image paintFortress(int w, int h, uint32_t seed) {
    Image img = paintAtHalf(w, h, [&](Image& c) {
        float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
        // Offsets are written for a half-size picture 800 high and scaled by u. The horizontal
        // ones use it as well, so the composition keeps its proportions when the width changes.
        float cx = W / 2, cy = H / 2, u = H / 800.0f;
        sky(c, rgb(0x0d0a1c), rgb(0x8a3b2a), cy + 60 * u, seed, 0.55f, rgb(0x2a1f33));
        glow(c, cx, cy + 40 * u, W * 0.4f, rgb(0xff7a3a, 0.35f));
        glow(c, cx + 190 * u, cy - 140 * u, 22 * u, rgb(0xf4e6c8, 0.95f));
        glow(c, cx + 190 * u, cy - 140 * u, 80 * u, rgb(0xbfb6d8, 0.25f));
        ridge(c, cy + 70 * u, 90 * u, W * 0.2f, rgb(0x3a2030), seed + 1, 1.6f);
        mist(c, cy + 10 * u, cy + 100 * u, rgb(0xb06a4a, 0.35f), seed + 2);
        ridge(c, cy + 120 * u, 60 * u, W * 0.15f, rgb(0x24141e), seed + 3, 1.4f);
        float castleX = cx - 70 * u, ground = cy + 45 * u;  // the spires stay clear of the title
        // The crag's top lies 4 units above the fortress's ground line, so the walls are sunk into
        // the rock.
        crag(c, castleX, ground - 4 * u, 190 * u, rgb(0x1d1519), seed + 4);
        fortress(c, castleX, ground, 150 * u, rgb(0x0e0a10), rgb(0xffb347), seed + 5, false);
        caveMouth(c, castleX, cy + 190 * u, 64 * u, 70 * u, rgb(0x5cff8a));
        mist(c, cy + 150 * u, H, rgb(0x2a3a30, 0.5f), seed + 6);
        // Both trees share this generator, so a change to the first also changes the second.
        Rng rng(seed + 7);
        deadTree(c, cx - 330 * u, H, 110 * u, 4, 6 * u, 6, rng, rgb(0x050406));
        deadTree(c, cx + 300 * u, H, 90 * u, -6, 5 * u, 6, rng, rgb(0x050406));
    });
    // Done after the enlargement, so the grain stays one pixel fine and is not blurred by the
    // scaling.
    finish(img, seed);
    return img;
}

Image paintDawn(int w, int h, uint32_t seed) {
    Image img = paintAtHalf(w, h, [&](Image& c) {
        float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
        float cx = W / 2, cy = H / 2, u = H / 800.0f;
        sky(c, rgb(0x3a5a8c), rgb(0xffd28a), cy + 60 * u, seed, 0.45f, rgb(0xffe8c8));
        float sunX = cx + 140 * u, sunY = cy + 20 * u;
        glow(c, sunX, sunY, W * 0.45f, rgb(0xfff0b0, 0.55f));
        glow(c, sunX, sunY, 40 * u, rgb(0xffffff, 1.0f));
        Image& rays = c;
        // Fourteen rays fanned from -80 to about +80 degrees from upright, each 0.06 radians wide.
        // They come before the ridges, which then cover their lower parts.
        for (int i = 0; i < 14; ++i) {
            float rad = (-80 + i * 12.3f) * 3.14159f / 180;
            fillShape(rays, polygon({sunX, sunY, sunX + std::sin(rad - 0.03f) * W, sunY - std::cos(rad - 0.03f) * W,
                                     sunX + std::sin(rad + 0.03f) * W, sunY - std::cos(rad + 0.03f) * W}),
                      rgb(0xfff4cc, 0.08f), 6);
        }
        ridge(c, cy + 80 * u, 90 * u, W * 0.2f, rgb(0x8a6a7a), seed + 1, 1.6f);
        mist(c, cy + 10 * u, cy + 110 * u, rgb(0xffe6c0, 0.45f), seed + 2);
        ridge(c, cy + 130 * u, 60 * u, W * 0.15f, rgb(0x5a4658), seed + 3, 1.4f);
        float castleX = cx - 70 * u, ground = cy + 45 * u;  // the spires stay clear of the title
        // Position, width and seed offset match those in paintFortress, so with the same size and
        // seed the rock has the same outline. Change both together.
        crag(c, castleX, ground - 4 * u, 190 * u, rgb(0x4a3840), seed + 4);
        fortress(c, castleX, ground, 150 * u, rgb(0x2a1e24), rgb(0xffe8a0), seed + 5, true);
        mist(c, cy + 160 * u, H, rgb(0xd8e0c8, 0.4f), seed + 6);
    });
    finish(img, seed);
    return img;
}

Image paintGraveyard(int w, int h, uint32_t seed) {
    Image c(w, h);
    float W = static_cast<float>(w), H = static_cast<float>(h);
    sky(c, rgb(0x060812), rgb(0x2a3450), H * 0.55f, seed, 0.5f, rgb(0x1a2236));
    glow(c, W * 0.82f, H * 0.12f, H * 0.05f, rgb(0xeef2ff));
    glow(c, W * 0.82f, H * 0.12f, H * 0.25f, rgb(0x8aa0d0, 0.3f));
    ridge(c, H * 0.55f, H * 0.12f, W * 0.3f, rgb(0x121624), seed + 1, 1.2f);
    mist(c, H * 0.45f, H * 0.65f, rgb(0x6a7aa0, 0.3f), seed + 2);
    ridge(c, H * 0.72f, H * 0.05f, W * 0.4f, rgb(0x0e1410), seed + 3, 1.0f);
    Rng rng(seed + 4);
    for (int i = 0; i < 9; ++i) {
        float x = static_cast<float>(rng.range(0.03, 0.97)) * W;
        // Leaves the middle to the large headstone: small ones stand only left of 0.14 or right of
        // 0.86 of the width. Rejected tries are not repeated, so there may be fewer than nine.
        if (std::fabs(x - W / 2) < W * 0.36f) continue;
        headstone(c, x, H * static_cast<float>(rng.range(0.74, 0.9)), W * 0.05f, H * 0.11f,
                  static_cast<float>(rng.range(-9, 9)), rgb(0x4a4e58), seed + 10 + i);
    }
    // Comes before the central headstone so that its branches pass behind it.
    deadTree(c, W * 0.08f, H, H * 0.3f, 8, W * 0.012f, 7, rng, rgb(0x040506));
    // The central headstone carries the names; its face is pale for dark and gold text.
    headstone(c, W * 0.5f, H * 0.97f, W * 0.74f, H * 0.9f, 0, rgb(0xb3ada0), seed + 40);
    mist(c, H * 0.86f, H, rgb(0x9aa6c0, 0.45f), seed + 5);
    finish(c, seed);
    return c;
}

Image paintVillage(int w, int h, uint32_t seed) {
    Image c(w, h);
    float W = static_cast<float>(w), H = static_cast<float>(h);
    sky(c, rgb(0x1a1030), rgb(0xd0704a), H * 0.6f, seed, 0.6f, rgb(0x3a2440));
    ridge(c, H * 0.6f, H * 0.15f, W * 0.3f, rgb(0x3a2438), seed + 1, 1.5f);
    crag(c, W * 0.75f, H * 0.36f, W * 0.12f, rgb(0x1c1420), seed + 2);
    fortress(c, W * 0.75f, H * 0.38f, H * 0.16f, rgb(0x120c14), rgb(0xff8a3a), seed + 3, false);
    mist(c, H * 0.5f, H * 0.7f, rgb(0xd08a6a, 0.3f), seed + 4);
    ridge(c, H * 0.78f, H * 0.06f, W * 0.4f, rgb(0x1a1a12), seed + 5, 1.0f);
    // Cottages with warm windows.
    Rng rng(seed + 6);
    for (int i = 0; i < 7; ++i) {
        float x = W * (0.06f + 0.12f * i) + static_cast<float>(rng.range(-10, 10));
        float s = H * static_cast<float>(rng.range(0.08, 0.12));
        float ground = H * 0.86f + static_cast<float>(rng.range(-6, 6));
        fillShape(c, rect(x - s * 0.6f, ground - s * 0.7f, s * 1.2f, s * 0.7f), rgb(0x0c0a08));
        // The eaves start a little below the top of the walls and jut out past them, which hides
        // the join.
        fillShape(c, polygon({x - s * 0.8f, ground - s * 0.65f, x + s * 0.8f, ground - s * 0.65f, x, ground - s * 1.3f}), rgb(0x0a0806));
        fillShape(c, rect(x - s * 0.25f, ground - s * 0.45f, s * 0.18f, s * 0.18f), rgb(0xffc060));
        glow(c, x - s * 0.16f, ground - s * 0.36f, s * 0.4f, rgb(0xffa040, 0.25f));
    }
    // Drawn after the cottages, whose ground lines vary by 6 pixels, to cover the feet of those
    // that sit lower.
    fillShape(c, rect(0, H * 0.86f, W, H * 0.14f), rgb(0x0a0906));
    finish(c, seed);
    return c;
}

Image paintDescent(int w, int h, uint32_t seed) {
    Image c(w, h);
    float W = static_cast<float>(w), H = static_cast<float>(h);
    // Rock walls around a dark opening.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float n = fbm(x / 60.0f, y / 60.0f, seed, 5);
            c.set(x, y, scaled(rgb(0x2a2622), 0.5f + 0.7f * n));
        }
    glow(c, W * 0.5f, H * 0.48f, W * 0.42f, rgb(0x5aff8a, 0.22f));
    fillShape(c, ellipse(W * 0.5f, H * 0.46f, W * 0.26f, H * 0.34f), radial(W * 0.5f, H * 0.4f, H * 0.36f, rgb(0x0a1410), rgb(0x010201)));
    // Steps narrowing into the dark.
    for (int i = 0; i < 9; ++i) {
        // From the first step to the last, t goes from 0 to 8/9: the half width shrinks from 0.42
        // to 0.15 of the picture, the height from 0.06 to 0.023, and the stone darkens to a third.
        float t = i / 9.0f;
        float y = H - t * H * 0.42f;
        float half = W * (0.42f - 0.3f * t);
        float step = H * 0.06f * (1 - t * 0.7f);
        Color stone = scaled(rgb(0x7a7268), 1.0f - 0.75f * t);
        fillBevelled(c, rect(W / 2 - half, y - step, half * 2, step), solid(stone), 3, 0.4f);
    }
    // Added after the steps, so the light also falls on the farthest of them.
    glow(c, W * 0.5f, H * 0.5f, H * 0.1f, rgb(0x9affb8, 0.35f));
    // Torches at both sides.
    for (float x : {W * 0.16f, W * 0.84f}) {
        fillShape(c, rect(x - 4, H * 0.42f, 8, H * 0.12f), rgb(0x2a1a0c));
        glow(c, x, H * 0.4f, H * 0.14f, rgb(0xffa040, 0.45f));
        fillShape(c, ellipse(x, H * 0.4f, 9, 16), rgb(0xffe090));
    }
    finish(c, seed);
    return c;
}

}  // namespace gen
