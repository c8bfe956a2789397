/*
 * Draws the surfaces and controls of the interface from noise, shapes and text. The material
 * functions fill a whole rectangle pixel by pixel; panel picks one of them, clips it to a rounded
 * outline and puts the bronze frame and studs on top. Controls are built in layers, from shadow to
 * body to outline to label, and each layer covers part of the one before, so the order of the
 * calls is part of the look. Parchment, leather and most slate are cut from large textures that
 * are made at first use and then shared. The last two functions enter one picture per control
 * state in the catalogue.
 */
#include "ui_style.h"

#include "noise.h"
#include "rng.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {

namespace {

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Splits `total` into `parts` positive widths of similar size.
std::vector<int> splitWidths(Rng& rng, int total, int parts) {
    // Each part gets a random weight, and its width is that weight's share of the total. The
    // callers pass at least one part.
    std::vector<double> weights;
    double sum = 0;
    for (int i = 0; i < parts; ++i) {
        weights.push_back(rng.range(0.7, 1.3));
        sum += weights.back();
    }
    std::vector<int> out;
    int used = 0;
    for (int i = 0; i < parts; ++i) {
        // The last part takes what is left, so rounding never changes the sum: 10 in three equal
        // shares gives 3, 3 and 4.
        int wdt = i + 1 == parts ? total - used : static_cast<int>(std::lround(total * weights[i] / sum));
        out.push_back(wdt);
        used += wdt;
    }
    return out;
}

}  // namespace

// Lays rows of blocks, then shades each pixel by its block, its distance to the block's edges and
// noise. rowHeight must not be zero, as it divides h. The random draws run in a fixed order (row
// heights, then block count, widths and shift for each row); reordering them changes the picture a
// seed gives.
Image stoneBlocks(int w, int h, uint32_t seed, int rowHeight, Color base, bool tileable) {
    Image img(w, h);
    Rng rng(seed);
    int rows = std::max(1, h / rowHeight);
    std::vector<std::vector<int>> edges(rows);  // block start x per row
    std::vector<int> rowTop(rows + 1);
    std::vector<int> heights = splitWidths(rng, h, rows);
    for (int r = 0, y = 0; r < rows; ++r) {
        rowTop[r] = y;
        y += heights[r];
        // Blocks are about 1.4 to 2.2 times as wide as a row is high: with w = 256 and rowHeight =
        // 32 a row gets 4 to 6 of them.
        int blocks = std::max(1, static_cast<int>(std::lround(w / (rowHeight * rng.range(1.4, 2.2)))));
        std::vector<int> widths = splitWidths(rng, w, blocks);
        // A random start for each row keeps the upright joints of neighbouring rows from lining
        // up; blocks pushed past the right side come back in on the left.
        int shift = rng.below(std::max(1, w));
        int x = shift;
        for (int b = 0; b < blocks; ++b) {
            edges[r].push_back(x % w);
            x += widths[b];
        }
        // Wrapping breaks the order: w = 100, shift 80 and two widths of 50 give 80, 30. The
        // search below needs them ascending, with the lowest start in front and the highest at the
        // back.
        std::sort(edges[r].begin(), edges[r].end());
    }
    // An extra entry closes the last row, so that every row can read its bottom from the next
    // entry.
    rowTop[rows] = h;
    // Periods count noise cells, not pixels: a tileable width of 240 gives 240 / 24 = 10 cells,
    // after which the pattern starts again. Zero is passed for a picture that need not repeat.
    int periodX = tileable ? std::max(1, w / 24) : 0, periodY = tileable ? std::max(1, h / 24) : 0;
    // The width grows with the row, 3 pixels for a rowHeight of 50, and stays at 1.5 for rows of
    // 25 or less so that joints don't vanish.
    const float mortar = std::max(1.5f, rowHeight * 0.06f);
    for (int y = 0; y < h; ++y) {
        int r = 0;
        while (r + 1 < rows && y >= rowTop[r + 1]) ++r;
        float top = static_cast<float>(rowTop[r]), bottom = static_cast<float>(rowTop[r + 1]);
        for (int x = 0; x < w; ++x) {
            const std::vector<int>& e = edges[r];
            // The block holding x (edges wrap around the picture).
            int left = e.back() - w, right = e.front();
            // With w = 100 and starts 30 and 80, x = 10 keeps the preset left of 80 - 100 = -20
            // and finds right = 30, while x = 90 ends with left = 80 and right = 30 + 100 = 130.
            // Both describe the same wrapped block, 50 wide.
            for (size_t i = 0; i < e.size(); ++i) {
                if (e[i] <= x) left = e[i];
                if (e[i] > x) {
                    right = e[i];
                    break;
                }
                if (i + 1 == e.size()) right = e.front() + w;
            }
            float px = x + 0.5f, py = y + 0.5f;
            float dl = px - left, dr = right - px, dt = py - top, db = bottom - py;
            float edge = std::min(std::min(dl, dr), std::min(dt, db));
            // left is brought back into 0..w-1 first, so the two halves of a wrapped block (left
            // -20 and left 80 when w is 100) share one id and thus one shade.
            uint32_t blockId = static_cast<uint32_t>(r * 7919 + ((left % w) + w) % w * 31);
            float blockShade = 0.82f + 0.3f * ((mix64(blockId + seed) & 1023) / 1023.0f);
            float n = fbm(px / 24.0f, py / 24.0f, seed, 4, 0.55f, periodX, periodY);
            float fine = valueNoise(px / 3.0f, py / 3.0f, seed + 7, tileable ? w / 3 : 0, tileable ? h / 3 : 0);
            float k = blockShade * (0.75f + 0.5f * n) * (0.92f + 0.16f * fine);
            // Edges of a block: lit on the top-left, shaded on the bottom-right.
            float bevel = mortar * 2.2f;
            // The factors multiply, so a corner takes both of its sides. The strip is 2.2 mortar
            // widths deep; the mortar painted afterwards hides the outer part and leaves the rest
            // as a visible bevel.
            if (dt < bevel) k *= 1 + 0.25f * (1 - dt / bevel);
            if (dl < bevel) k *= 1 + 0.12f * (1 - dl / bevel);
            if (db < bevel) k *= 1 - 0.35f * (1 - db / bevel);
            if (dr < bevel) k *= 1 - 0.2f * (1 - dr / bevel);
            Color c = scaled(base, k);
            if (edge < mortar) {
                // Solid mortar up to 1.2 pixels before the limit, then a fade: with mortar = 3, an
                // edge distance of 1.8 gives 1 and 2.4 gives 0.5. The block next door does the
                // same, so a joint is two such strips wide.
                float m = clamp01((mortar - edge) / 1.2f);
                c = mix(c, scaled(base, 0.28f + 0.1f * n), m);
            }
            // A few cracks.
            float crack = std::fabs(fbm(px / 40.0f, py / 40.0f, seed + 99, 3, 0.5f, tileable ? std::max(1, w / 40) : 0,
                                        tileable ? std::max(1, h / 40) : 0) -
                                    0.5f);
            float crackZone = valueNoise(px / 70.0f, py / 70.0f, seed + 123, tileable ? std::max(1, w / 70) : 0,
                                         tileable ? std::max(1, h / 70) : 0);
            // Noise passes through 0.5 along thin winding lines, and those are the cracks. The
            // zone noise confines them to patches. Darkening eases from 0.62 on the line to 0.92
            // at its rim, which softens the border.
            if (crackZone > 0.62f && crack < 0.006f) c = scaled(c, 0.62f + 50 * crack);
            img.set(x, y, c);
        }
    }
    return img;
}

namespace {

// Large textures made once per run and cut to size: most windows are parchment, slate or leather,
// and drawing their grain afresh for each would cost more than everything else put together.
constexpr int kTextureSide = 1024;

// The lambda runs once, at the first call, and C++ makes other threads wait for it to finish.
// Callers share the one picture by reference and copy from it through cut.
const Image& parchmentGrain() {
    static const Image tex = [] {
        Image t(kTextureSide, kTextureSide);
        Color base = palette::kParchment;
        for (int y = 0; y < kTextureSide; ++y)
            for (int x = 0; x < kTextureSide; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float stain = fbm(px / 160.0f, py / 160.0f, 901, 3, 0.5f);
                // Noise cells 3 pixels wide and 14 high draw out into upright fibres.
                float fibre = valueNoise(px / 3.0f, py / 14.0f, 903);
                Color c = scaled(base, 0.86f + 0.22f * stain + 0.05f * (fibre - 0.5f));
                float spot = fbm(px / 50.0f, py / 50.0f, 921, 2);
                // Spots start from nothing at the threshold, so they have no hard rim: a value of
                // 0.85 mixes in (0.85 - 0.7) * 1.6 = 0.24 of the brown.
                if (spot > 0.7f) c = mix(c, rgb(0x9c7441), clamp01((spot - 0.7f) * 1.6f));
                t.set(x, y, c);
            }
        return t;
    }();
    return tex;
}

const Image& slateGrain() {
    static const Image tex = [] {
        Image t(kTextureSide, kTextureSide);
        int p = kTextureSide / 40;
        for (int y = 0; y < kTextureSide; ++y)
            for (int x = 0; x < kTextureSide; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float n = fbm(px / 40.0f, py / 40.0f, 911, 4, 0.55f, p, p);
                // Cells ten times wider than high give level streaks, like the layers in split
                // slate.
                float streak = fbm(px / 90.0f, py / 9.0f, 916, 2, 0.5f, kTextureSide / 90, kTextureSide / 9);
                t.set(x, y, mix(palette::kSlate, palette::kSlateLight, clamp01(0.15f + 0.7f * n * n + 0.2f * (streak - 0.5f))));
            }
        addGrain(t, 912, 0.012f);
        return t;
    }();
    return tex;
}

const Image& leatherGrain() {
    static const Image tex = [] {
        Image t(kTextureSide, kTextureSide);
        for (int y = 0; y < kTextureSide; ++y)
            for (int x = 0; x < kTextureSide; ++x) {
                float n = fbm((x + 0.5f) / 6.0f, (y + 0.5f) / 6.0f, 931, 2, 0.6f);
                float broad = fbm((x + 0.5f) / 70.0f, (y + 0.5f) / 70.0f, 933, 2, 0.5f);
                // The fine 6-pixel grain weighs more than the broad 70-pixel patches, so the hide
                // looks pebbled first and uneven second.
                t.set(x, y, scaled(rgb(0x4a2a1a), 0.75f + 0.35f * n + 0.2f * broad));
            }
        return t;
    }();
    return tex;
}

// A w x h piece of a shared texture at an offset chosen by the seed (wrapping around).
Image cut(const Image& tex, int w, int h, uint32_t seed) {
    // Returns a copy, so a caller can paint on its piece without touching the shared texture.
    Image out(w, h);
    // The piece stays inside the texture when it fits, so it has no seam.
    int ox = static_cast<int>(mix64(seed) % static_cast<uint64_t>(std::max(1, kTextureSide - w + 1)));
    // A second hash keeps the two offsets independent. For h = 300 the remainder is taken by 725,
    // so oy is at most 724 and the last row read is 1023. A piece larger than the texture gets
    // offset 0 and repeats through the modulo below.
    int oy = static_cast<int>(mix64(seed + 1) % static_cast<uint64_t>(std::max(1, kTextureSide - h + 1)));
    const std::vector<float>& src = tex.data();
    std::vector<float>& dst = out.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels lie row by row with four floats each, hence the factor 4. The row is widened
            // to size_t before it is multiplied.
            const float* s = &src[(static_cast<size_t>((y + oy) % kTextureSide) * kTextureSide + (x + ox) % kTextureSide) * 4];
            float* d = &dst[(static_cast<size_t>(y) * w + x) * 4];
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = s[3];
        }
    return out;
}

}  // namespace

Image parchment(int w, int h, uint32_t seed) {
    Image img = cut(parchmentGrain(), w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Darker, warmer towards the edges, as old paper browns there.
            float ex = std::min(px, w - px), ey = std::min(py, h - py);
            float edge = std::min(ex, ey);
            float reach = std::min(w, h) * 0.12f;
            // The middle of the sheet stays as cut, which also spares it the noise call; for a 200
            // x 100 sheet only the outer 12 pixels are browned.
            if (edge >= reach) continue;
            float burn = clamp01(1 - edge / reach);
            // Squaring holds the browning close to the edge: halfway in, 0.5 becomes 0.25. The
            // noise then makes the border uneven.
            burn = burn * burn * (0.7f + 0.6f * fbm(px / 30.0f, py / 30.0f, seed + 11, 3));
            img.set(x, y, mix(img.get(x, y), rgb(0x6b4523), clamp01(burn * 0.75f)));
        }
    return img;
}

Image slate(int w, int h, uint32_t seed, bool tileable) {
    // A cut piece has no matching opposite edges and a larger picture would show the texture
    // repeating, so both cases are drawn afresh below.
    if (!tileable && w <= kTextureSide && h <= kTextureSide) return cut(slateGrain(), w, h, seed);
    Image img(w, h);
    int px0 = tileable ? std::max(1, w / 40) : 0, py0 = tileable ? std::max(1, h / 40) : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float n = fbm(px / 40.0f, py / 40.0f, seed, 5, 0.55f, px0, py0);
            float streak = fbm(px / 90.0f, py / 9.0f, seed + 5, 3, 0.5f, tileable ? std::max(1, w / 90) : 0,
                               tileable ? std::max(1, h / 9) : 0);
            // Squaring n keeps the surface mostly dark and lets only peaks lighten it: before the
            // streak, n = 0.5 gives 0.325 and n = 0.9 gives about 0.72.
            Color c = mix(palette::kSlate, palette::kSlateLight, clamp01(0.15f + 0.7f * n * n + 0.2f * (streak - 0.5f)));
            img.set(x, y, c);
        }
    addGrain(img, seed + 1, 0.012f);
    return img;
}

// Each plank has its own height, brightness, grain and one butt joint. plankHeight must not be
// zero, as it divides h.
Image woodPlanks(int w, int h, uint32_t seed, int plankHeight, Color base) {
    Image img(w, h);
    Rng rng(seed);
    int planks = std::max(1, h / plankHeight);
    std::vector<int> heights = splitWidths(rng, h, planks);
    std::vector<float> shade;
    std::vector<int> seams;
    for (int i = 0; i < planks; ++i) {
        shade.push_back(static_cast<float>(rng.range(0.85, 1.12)));
        seams.push_back(rng.below(std::max(1, w)));
    }
    // p and top only move forward as y grows. The heights add up to exactly h, so the last plank
    // reaches the bottom row.
    for (int y = 0, p = 0, top = 0; y < h; ++y) {
        while (p + 1 < planks && y >= top + heights[p]) top += heights[p++];
        float dy = static_cast<float>(y - top), ph = static_cast<float>(heights[p]);
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f;
            // Grain is stretched along the plank, 60 pixels against 3. The shift by p * 17 and the
            // seed of its own stop it from running on across a joint into the next plank.
            float grain = fbm(px / 60.0f, (y + 0.5f) / 3.0f + p * 17, seed + p, 4, 0.5f);
            // The sine folds smooth noise into bands: a rise from 0 to 1 passes through nearly
            // three light and dark cycles.
            float ring = 0.5f + 0.5f * std::sin(grain * 18.0f);
            float k = shade[p] * (0.78f + 0.3f * ring);
            Color c = scaled(base, k);
            float edge = std::min(dy + 0.5f, ph - dy - 0.5f);
            // Distances here run 0.5, 1.5 and so on, so just the outermost row on each side is
            // darkened, to 0.45 + 0.15 = 0.6. The two rows below the top one get the highlight.
            if (edge < 1.5f) c = scaled(c, 0.45f + 0.3f * edge);
            else if (dy < 3) c = scaled(c, 1.08f);
            // With whole numbers this holds for a single column, the seam itself.
            if (std::abs(x - seams[p]) < 1) c = scaled(c, 0.5f);
            img.set(x, y, c);
        }
    }
    return img;
}

Image metalPlate(int w, int h, uint32_t seed, Color base) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cells 80 wide and 1.5 high give the level scratches of brushed metal.
            float brushed = fbm((x + 0.5f) / 80.0f, (y + 0.5f) / 1.5f, seed, 3, 0.5f);
            float broad = fbm((x + 0.5f) / 50.0f, (y + 0.5f) / 50.0f, seed + 1, 3, 0.5f);
            float k = 0.8f + 0.25f * brushed + 0.15f * broad - 0.2f * (static_cast<float>(y) / std::max(1, h));
            img.set(x, y, scaled(base, k));
        }
    return img;
}

// Paints over what the picture already holds, so the fill has to be there first, as panel does it.
void bronzeFrame(Image& img, float x, float y, float w, float h, float t, float radius) {
    Shape outer = roundRect(x, y, w, h, radius);
    // The inner radius shrinks by the thickness, which keeps the band equally wide around the
    // corners: radius 10 and t = 6 leave 4. It stops at 0 when the band is thicker than the
    // radius.
    Shape inner = roundRect(x + t, y + t, w - 2 * t, h - 2 * t, std::max(0.0f, radius - t));
    Shape band = subtract(outer, inner);
    // A soft shadow inside the frame.
    fillShape(img, subtract(offset(inner, 0), offset(inner, -t * 0.9f)), rgb(0x000000, 0.45f), t * 0.8f);
    // The gradient is measured from the frame's own top, so a frame placed low in a picture still
    // runs from light to dark over its full height.
    Paint metal = [=](float px, float py) {
        float n = valueNoise(px / 5.0f, py / 5.0f, 77);
        float v = clamp01((py - y) / std::max(1.0f, h));
        Color c = mix(palette::kBronzeLight, palette::kBronze, clamp01(0.25f + 0.6f * v));
        return scaled(c, 0.9f + 0.2f * n);
    };
    fillBevelled(img, band, metal, t * 0.5f, 0.55f);
    // A dark groove along the middle of the band.
    strokeShape(img, roundRect(x + t * 0.5f, y + t * 0.5f, w - t, h - t, std::max(0.0f, radius - t * 0.5f)),
                withAlpha(palette::kBronzeDark, 0.7f), std::max(1.0f, t * 0.12f));
    // The outlines come last to give crisp borders over the bevelled metal.
    strokeShape(img, outer, rgb(0x1a1006, 0.9f), 1.2f);
    strokeShape(img, inner, rgb(0x1a1006, 0.8f), 1.0f);
}

void cornerStud(Image& img, float x, float y, float r) {
    fillShape(img, circle(x + 1, y + 1.5f, r), rgb(0x000000, 0.5f));
    // The highlight sits up and to the left of the centre, 3.5 pixels each way for r = 10, which
    // agrees with the light on the bevelled blocks.
    fillShape(img, circle(x, y, r), radial(x - r * 0.35f, y - r * 0.35f, r * 1.4f, rgb(0xfff0b8), rgb(0x7a5418)));
    strokeShape(img, circle(x, y, r), rgb(0x2a1a08, 0.9f), 1.0f);
}

Image panel(int w, int h, uint32_t seed, PanelFill fill, float frame, float radius) {
    Image img(w, h);
    Image body;
    switch (fill) {
        case PanelFill::Parchment: body = parchment(w, h, seed); break;
        case PanelFill::Wood: body = woodPlanks(w, h, seed, 28, rgb(0x6e4a2a)); break;
        case PanelFill::Leather: body = cut(leatherGrain(), w, h, seed); break;
        default: body = slate(w, h, seed); break;
    }
    Shape outer = roundRect(0, 0, static_cast<float>(w), static_cast<float>(h), radius);
    // The body is a full rectangle; painting it through the rounded shape leaves the corners
    // outside the outline clear.
    fillShape(img, outer, [&](float px, float py) { return body.get(static_cast<int>(px), static_cast<int>(py)); });
    // Without a frame there are no studs either; titleBanner relies on this to get plain leather.
    if (frame <= 0) return img;
    bronzeFrame(img, 0, 0, static_cast<float>(w), static_cast<float>(h), frame, radius);
    float s = std::max(3.0f, frame * 0.55f);
    // Studs need room: with frame = 10 both sides must exceed 60. Then s is 5.5 and each centre
    // lies 5 + 1.65 + 1 = 7.65 pixels in from its two sides.
    if (w > 6 * frame && h > 6 * frame) {
        cornerStud(img, frame * 0.5f + s * 0.3f + 1, frame * 0.5f + s * 0.3f + 1, s);
        cornerStud(img, w - frame * 0.5f - s * 0.3f - 1, frame * 0.5f + s * 0.3f + 1, s);
        cornerStud(img, frame * 0.5f + s * 0.3f + 1, h - frame * 0.5f - s * 0.3f - 1, s);
        cornerStud(img, w - frame * 0.5f - s * 0.3f - 1, h - frame * 0.5f - s * 0.3f - 1, s);
    }
    return img;
}

void inset(Image& img, float x, float y, float w, float h, float radius, Color fillColour) {
    Shape box = roundRect(x, y, w, h, radius);
    // Darker at the top than at the bottom, the reverse of a raised button, so the box looks
    // sunken.
    fillShape(img, box, linear(0, y, scaled(fillColour, 0.7f), 0, y + h, fillColour));
    // Shadow along the top and left inner edges, light along the bottom and right outer edges.
    fillShape(img, subtract(box, translated(box, 2, 2)), rgb(0x000000, 0.6f));
    // The light line is shifted half a pixel down and right, and the dark outline drawn next
    // covers much of it, leaving a glint on the lower right.
    strokeShape(img, translated(box, 0.5f, 0.5f), rgb(0xffe9b0, 0.22f), 1.0f);
    strokeShape(img, box, rgb(0x000000, 0.75f), 1.0f);
}

void divider(Image& img, float x, float y, float w) {
    // A dark line directly above a light one reads as a groove; together they take two pixels of
    // height.
    fillShape(img, rect(x, y, w, 1), rgb(0x000000, 0.6f));
    fillShape(img, rect(x, y + 1, w, 1), rgb(0xe8c77a, 0.45f));
}

// State 1 is brighter and glows, 2 looks pushed in, 3 is grey, and other values give the plain
// look.
Image button(int w, int h, const std::string& label, int state, int fontSize) {
    Image img(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    float r = std::min(fh * 0.3f, 10.0f);
    Shape body = roundRect(1, 1, fw - 2, fh - 2, r);
    Color top, bottom;
    switch (state) {
        case 1: top = rgb(0x7b5a2c); bottom = rgb(0x3e2810); break;
        case 2: top = rgb(0x2e1d0b); bottom = rgb(0x4a3216); break;
        case 3: top = rgb(0x4a4440); bottom = rgb(0x2c2826); break;
        default: top = rgb(0x5e4220); bottom = rgb(0x2a1a0a); break;
    }
    fillShape(img, translated(body, 0, 1.5f), rgb(0x000000, 0.5f));
    // The negative bevel swaps lit and shaded edges, which together with the reversed gradient
    // makes state 2 look pressed.
    fillBevelled(img, body, linear(0, 0, top, 0, fh, bottom), std::max(2.0f, fh * 0.12f), state == 2 ? -0.3f : 0.45f);
    Color rim = state == 3 ? rgb(0x8a8278) : (state == 1 ? rgb(0xffe29a) : palette::kBronze);
    strokeShape(img, offset(body, -1.5f), withAlpha(rim, 0.85f), 1.6f);
    strokeShape(img, body, rgb(0x120a03), 1.2f);
    if (state == 1) {
        Image glow(w, h);
        fillShape(glow, offset(body, -3), radial(fw / 2, fh / 2, fw * 0.6f, rgb(0xffd47a, 0.35f), rgb(0xffd47a, 0.0f)));
        img.draw(glow, 0, 0);
    }
    if (!label.empty()) {
        // Without a given size the text takes half the height, held between 8 and 22: a height of
        // 32 gives 16, while 60 is limited to 22.
        int size = fontSize > 0 ? fontSize : std::max(8, std::min(static_cast<int>(fh * 0.5f), 22));
        // The shift is used for both axes, so the pressed label moves one pixel right and down
        // with its face.
        float dy = state == 2 ? 1.0f : 0.0f;
        drawTextCentred(img, label, fw / 2 + dy, fh / 2 + dy, buttonLabel(size, state), w - 12);
    }
    return img;
}

Image glyphButton(int w, int h, int state, bool round, const std::function<void(Image&, int)>& glyph) {
    Image img(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Shape body = round ? ellipse(fw / 2, fh / 2, fw / 2 - 1, fh / 2 - 1) : roundRect(1, 1, fw - 2, fh - 2, std::min(fw, fh) * 0.2f);
    Color top = state == 1 ? rgb(0x8a6634) : state == 2 ? rgb(0x2e1d0b) : state == 3 ? rgb(0x4a4440) : rgb(0x6a4a22);
    Color bottom = state == 2 ? rgb(0x4a3216) : state == 3 ? rgb(0x2c2826) : rgb(0x2a1a0a);
    fillBevelled(img, body, linear(0, 0, top, 0, fh, bottom), std::max(1.5f, fh * 0.12f), state == 2 ? -0.3f : 0.45f);
    strokeShape(img, body, rgb(0x120a03), 1.0f);
    // The glyph is drawn over the finished face and gets the state to adapt to it. Calling an
    // empty function would throw, so the test allows a blank button.
    if (glyph) glyph(img, state);
    return img;
}

Image titleBanner(int w, int h, const std::string& title, uint32_t seed) {
    Image img(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // A plate with notched ends hanging from the top edge.
    float notch = fh * 0.35f;
    // For fh = 100 the sides end at y = 65, and the lower edge slopes to shoulders at 96 and a tip
    // at 100 in the middle.
    std::vector<float> pts = {8, 0, fw - 8, 0, fw - 8, fh - notch, fw / 2 + fw * 0.08f, fh - 4, fw / 2, fh,
                              fw / 2 - fw * 0.08f, fh - 4, 8, fh - notch};
    Shape plate = polygon(pts);
    // The shadow gets a picture of its own so that the blur touches nothing else.
    Image shadow(w, h);
    fillShape(shadow, translated(plate, 3, 4), rgb(0x000000, 0.6f), 4);
    img.draw(blurred(shadow, 2), 0, 0);
    Image body = panel(w, h, seed, PanelFill::Leather, 0, 0);
    fillShape(img, plate, [&](float px, float py) { return body.get(static_cast<int>(px), static_cast<int>(py)); });
    // Moving the trim inwards by 3 keeps it clear of the dark outline; the thin light line then
    // runs along the middle of the wider bronze one.
    strokeShape(img, offset(plate, -3), withAlpha(palette::kBronze, 0.9f), 3);
    strokeShape(img, offset(plate, -3), withAlpha(palette::kBronzeLight, 0.5f), 1);
    strokeShape(img, plate, rgb(0x140a03), 1.5f);
    drawTextCentred(img, title, fw / 2, fh * 0.42f, goldTitle(static_cast<int>(fh * 0.38f)), w - 60);
    return img;
}

Image checkMark(int size, Color c) {
    Image img(size, size);
    float s = static_cast<float>(size);
    // Both strokes share the point (0.42, 0.78), where their round ends merge into the bend.
    // Coordinates are fractions of the size, so the mark scales with it.
    Shape tick = unite(capsule(s * 0.18f, s * 0.52f, s * 0.42f, s * 0.78f, s * 0.09f),
                       capsule(s * 0.42f, s * 0.78f, s * 0.84f, s * 0.2f, s * 0.09f));
    fillShape(img, translated(tick, 1, 1.5f), rgb(0x000000, 0.6f));
    fillBevelled(img, tick, solid(c), s * 0.06f, 0.5f);
    return img;
}

Image crossMark(int size, Color c) {
    Image img(size, size);
    float s = static_cast<float>(size);
    Shape x = unite(capsule(s * 0.2f, s * 0.2f, s * 0.8f, s * 0.8f, s * 0.1f),
                    capsule(s * 0.8f, s * 0.2f, s * 0.2f, s * 0.8f, s * 0.1f));
    fillShape(img, translated(x, 1, 1.5f), rgb(0x000000, 0.6f));
    fillBevelled(img, x, solid(c), s * 0.06f, 0.5f);
    return img;
}

}  // namespace gen

#include "catalogue.h"

namespace gen {

void addButtonStates(Catalogue& cat, const std::string& base, const std::string& label, int w, int h, int count,
                     int fontSize) {
    // Files are numbered from 0: base "ok" and count 3 give ok0.png, ok1.png and ok2.png. The
    // lambda copies its values, as the loop variable and the references may be gone when it runs.
    for (int s = 0; s < count; ++s)
        cat.png(base + std::to_string(s) + ".png", [=] { return button(w, h, label, s, fontSize); });
}

void addDrawnStates(Catalogue& cat, const std::string& base, int count, const std::function<Image(int)>& draw) {
    // The number in the file name is also the state handed to draw, and each entry keeps its own
    // copy of that function.
    for (int s = 0; s < count; ++s) cat.png(base + std::to_string(s) + ".png", [=] { return draw(s); });
}

}  // namespace gen
