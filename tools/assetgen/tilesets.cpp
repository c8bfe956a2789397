// Tile sets of the dungeon branches and the liquids sheet. A tile set is drawn cell by cell from
// the branch database: every `<tile>` of a branch names the tile and the cells it covers, so the
// picture always matches the layout the database gives. Cells are 32 x 32 (doubled at load);
// tiles two cells tall are wall faces and stairs. The theme (stone, floor, moss, frost, embers)
// follows the tile set's name. The result is a paletted PNG, index 0 transparent.

#include "image_io.h"
#include "modules.h"
#include "noise.h"
#include "rng.h"
#include "tileset_theme.h"
#include "xml_scan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace gen {

namespace {

constexpr int C = 32;  // stored cell size

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

struct Sides {
    bool u = false, d = false, l = false, r = false;          // open (banked) sides
    bool ul = false, ur = false, dl = false, dr = false;      // inner corners
};

// A side code: the open sides in capitals ("UDLR"), then after a comma the inner corners ("ul,dr").
Sides decodeSides(const std::string& code) {
    Sides s;
    size_t comma = code.find(',');
    std::string orth = code.substr(0, comma);
    s.u = orth.find('U') != std::string::npos;
    s.d = orth.find('D') != std::string::npos;
    s.l = orth.find('L') != std::string::npos;
    s.r = orth.find('R') != std::string::npos;
    std::string diag = comma == std::string::npos ? "" : code.substr(comma);
    s.ul = diag.find("ul") != std::string::npos;
    s.ur = diag.find("ur") != std::string::npos;
    s.dl = diag.find("dl") != std::string::npos;
    s.dr = diag.find("dr") != std::string::npos;
    return s;
}

// Which neighbours of a wall top are open, by the top's name.
Sides topSides(const std::string& name) {
    static const std::map<std::string, std::string> table = {
        {"top_allfour", "UDLR"},  {"top_cup_lur", "ULR"},     {"top_cup_dlu", "UDL"},   {"top_cup_dru", "UDR"},
        {"top_cup_ldr", "DLR"},   {"top_adj_ul", "UL,dr"},    {"top_adj_ur", "UR,dl"},  {"top_adj_dr", "DR,ul"},
        {"top_adj_dl", "DL,ur"},  {"top_ul", "UL"},           {"top_ur", "UR"},         {"top_dr", "DR"},
        {"top_dl", "DL"},         {"top_l_add_ud", "L,ur,dr"}, {"top_r_add_ud", "R,ul,dl"}, {"top_u_add_lr", "U,dl,dr"},
        {"top_d_add_lr", "D,ul,ur"}, {"top_lr", "LR"},        {"top_ud", "UD"},         {"top_r_add_u", "R,ul"},
        {"top_r_add_d", "R,dl"},  {"top_l_add_u", "L,ur"},    {"top_l_add_d", "L,dr"},  {"top_u_add_r", "U,dr"},
        {"top_u_add_l", "U,dl"},  {"top_d_add_r", "D,ur"},    {"top_d_add_l", "D,ul"},  {"top_u", "U"},
        {"top_l", "L"},           {"top_r", "R"},             {"top_d", "D"},           {"top_dia_ul_ur", ",ul,ur"},
        {"top_dia_ur_dr", ",ur,dr"}, {"top_dia_ul_dl", ",ul,dl"}, {"top_dia_dl_dr", ",dl,dr"}, {"top_dia_ul", ",ul"},
        {"top_dia_ur", ",ur"},    {"top_dia_dl", ",dl"},      {"top_dia_dr", ",dr"},    {"top_c", ""},
    };
    auto it = table.find(name);
    return it == table.end() ? Sides{} : decodeSides(it->second);
}

// Which sides of a water square are banks, and which corners hold an inner bank, by name.
Sides waterSides(const std::string& name) {
    static const std::map<std::string, std::string> table = {
        {"water", ""},                 {"water_vert_cap_t", "ULR"},   {"water_vert_cap_b", "DLR"},
        {"water_horiz_cap_l", "UDL"},  {"water_horiz_cap_r", "UDR"},  {"water_vert", "LR"},
        {"water_horiz", "UD"},         {"water_cap_corner_ul", "DR,ul"}, {"water_cap_corner_ur", "DL,ur"},
        {"water_cap_corner_dl", "UR,dl"}, {"water_cap_corner_dr", "UL,dr"}, {"water_ul", "UL"},
        {"water_ur", "UR"},            {"water_dl", "DL"},            {"water_dr", "DR"},
        {"water_u", "U"},              {"water_d", "D"},              {"water_l", "L"},
        {"water_r", "R"},              {"water_r_ul_dl", "R,ul,dl"},  {"water_l_ur_dr", "L,ur,dr"},
        {"water_u_dl_dr", "U,dl,dr"},  {"water_d_ul_ur", "D,ul,ur"},  {"water_l_dr", "L,dr"},
        {"water_l_ur", "L,ur"},        {"water_corner_ul", ",ul"},    {"water_corner_ur", ",ur"},
        {"water_corner_dl", ",dl"},    {"water_corner_dr", ",dr"},    {"water_corner_ul_ur", ",ul,ur"},
        {"water_corner_dl_dr", ",dl,dr"}, {"water_corner_ul_dl", ",ul,dl"}, {"water_corner_ur_dr", ",ur,dr"},
    };
    auto it = table.find(name);
    return it == table.end() ? Sides{} : decodeSides(it->second);
}

// The dark rock top of walls and solid stone, tiling seamlessly with its neighbours (global
// coordinates feed the noise so adjacent tops join).
Color rockTop(const Theme& th, float gx, float gy) {
    float n = fbm(gx / 9.0f, gy / 9.0f, th.seed + 5, 4, 0.55f, 0, 0);
    float grain = valueNoise(gx / 2.2f, gy / 2.2f, th.seed + 6);
    Color c = scaled(th.top, 0.75f + 0.45f * n + 0.12f * grain);
    if (th.topAccentAmount > 0) {
        float a = fbm(gx / 14.0f, gy / 14.0f, th.seed + 7, 3);
        if (a > 1 - th.topAccentAmount) c = mix(c, th.topAccent, clamp01((a - (1 - th.topAccentAmount)) * 4) * 0.8f);
    }
    return c;
}

// Periodic noise on the 32-pixel cell so every tile of a kind joins any other of its kind.
float cellNoise(float x, float y, uint32_t seed, float scale, int octaves) {
    int period = std::max(1, static_cast<int>(C / scale));
    return fbm(x / scale, y / scale, seed, octaves, 0.55f, period, period);
}

// A wall top: solid rock with rims on its open sides; an open top side leaves the upper part
// of the cell clear, so the wall's top covers only the lower part of the square behind it.
Image topTile(const Theme& th, const Sides& s, int cellX, int cellY) {
    Image img(C, C);
    const int marginU = 13;
    for (int y = 0; y < C; ++y)
        for (int x = 0; x < C; ++x) {
            if (s.u && y < marginU) continue;
            float gx = cellX * C + x + 0.5f, gy = cellY * C + y + 0.5f;
            Color c = rockTop(th, gx, gy);
            // Distance to the nearest open edge.
            float d = 99;
            if (s.u) d = std::min(d, static_cast<float>(y - marginU));
            if (s.d) d = std::min(d, static_cast<float>(C - 1 - y));
            if (s.l) d = std::min(d, static_cast<float>(x));
            if (s.r) d = std::min(d, static_cast<float>(C - 1 - x));
            // An open diagonal neighbour: the rims of the two tops beside this corner run along
            // its edges, and a quarter ring joins them. Beside an upper corner the top above
            // ends level with this cell's upper edge, the one beside it at the margin.
            const float fromLeft = static_cast<float>(x), fromRight = static_cast<float>(C - 1 - x);
            const float belowMargin = std::max(0.0f, static_cast<float>(y - marginU));
            if (s.ul) d = std::min(d, std::hypot(fromLeft, belowMargin));
            if (s.ur) d = std::min(d, std::hypot(fromRight, belowMargin));
            if (s.dl) d = std::min(d, std::hypot(fromLeft, static_cast<float>(C - 1 - y)));
            if (s.dr) d = std::min(d, std::hypot(fromRight, static_cast<float>(C - 1 - y)));
            if (d < 1) {
                c = scaled(th.rim, 0.45f);
            } else if (d < 2.2f) {
                c = th.rim;
            } else if (d < 3.5f) {
                c = mix(c, th.rim, 0.45f);
            }
            img.set(x, y, c);
        }
    return img;
}

// Bricks of a wall face, seen from the front.
Color brick(const Theme& th, float x, float y, float gx) {
    const int rowH = 8;
    int row = static_cast<int>(y) / rowH;
    float off = (row % 2) * 8.0f;
    float bx = std::fmod(x + off + 64, 16.0f);
    float by = std::fmod(y, static_cast<float>(rowH));
    bool mortar = bx < 1.0f || by < 1.0f;
    uint32_t id = static_cast<uint32_t>(row * 131 + static_cast<int>((x + off + 64) / 16) * 17 + static_cast<int>(gx / C) * 7);
    float shade = 0.85f + 0.25f * ((mix64(id + th.seed) & 255) / 255.0f);
    float n = valueNoise(x / 3.0f + gx, y / 3.0f, th.seed + 9);
    Color c = scaled(th.stone, shade * (0.88f + 0.2f * n));
    if (by >= 1 && by < 2.2f) c = scaled(c, 1.15f);       // lit top edge of each brick
    if (by > rowH - 1.5f) c = scaled(c, 0.8f);           // shaded lower edge
    if (mortar) c = th.mortar;
    return c;
}

// A wall face two cells tall: the wall's top surface above, its front below.
Image faceTile(const Theme& th, bool openLeft, bool openRight, int decor, int cellX, bool stairs, bool down) {
    Image img(C, 2 * C);
    Sides topSide;
    topSide.l = openLeft;
    topSide.r = openRight;
    for (int y = 0; y < C; ++y)
        for (int x = 0; x < C; ++x) {
            float gx = cellX * C + x + 0.5f, gy = y + 0.5f;
            Color c = rockTop(th, gx, gy);
            float d = 99;
            if (openLeft) d = std::min(d, static_cast<float>(x));
            if (openRight) d = std::min(d, static_cast<float>(C - 1 - x));
            d = std::min(d, static_cast<float>(C - 1 - y));  // the front edge
            if (d < 1) c = scaled(th.rim, 0.5f);
            else if (d < 2.2f) c = th.rim;
            else if (d < 3.5f) c = mix(c, th.rim, 0.4f);
            img.set(x, y, c);
        }
    for (int y = 0; y < C; ++y)
        for (int x = 0; x < C; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            Color c = brick(th, fx, fy, static_cast<float>(cellX * C));
            // Darker toward the floor, lighter under the lip.
            float k = 1.0f - 0.35f * clamp01((fy - 18) / 14.0f) + 0.1f * clamp01(1 - fy / 4);
            c = scaled(c, k);
            if (openLeft && x < 2) c = scaled(c, x == 0 ? 0.55f : 1.25f);
            if (openRight && x > C - 3) c = scaled(c, x == C - 1 ? 0.4f : 0.7f);
            if (th.faceAccentAmount > 0) {
                float a = cellNoise(fx + cellX * 7, fy, th.seed + 31, 6, 3);
                if (a > 1 - th.faceAccentAmount && fy > 6) c = mix(c, th.faceAccent, clamp01((a - (1 - th.faceAccentAmount)) * 5) * 0.85f);
            }
            img.set(x, y + C, c);
        }
    Rng rng(th.seed * 31 + decor * 7 + cellX);
    if (stairs) {
        // An archway in the face; steps rise into it (up) or sink into the dark (down).
        Shape arch = unite(rect(7, C + 9, 18, 23), ellipse(16, C + 10, 9, 7));
        fillShape(img, offset(arch, 1.5f), scaled(th.mortar, 0.8f));
        fillShape(img, arch, down ? rgb(0x050404) : scaled(th.floor, 0.35f));
        for (int i = 0; i < 5; ++i) {
            float t = i / 5.0f;
            float y = down ? C + 30 - i * 3.2f : C + 30 - i * 4.2f;
            float w = down ? 18 - i * 2.2f : 18 - i * 1.0f;
            Color step = down ? scaled(th.floor, 0.9f - 0.17f * i) : scaled(th.floor, 0.55f + 0.12f * i);
            fillShape(img, rect(16 - w / 2, y - 2.5f, w, down ? 2.6f : 3.4f), step);
            fillShape(img, rect(16 - w / 2, y - 2.5f, w, 0.8f), scaled(step, 1.3f));
            (void)t;
        }
        // A marker glyph on the lintel: an arrow up or down.
        Shape arrow = down ? polygon({12, C + 1.5f, 20, C + 1.5f, 16, C + 6}) : polygon({12, C + 6, 20, C + 6, 16, C + 1.5f});
        fillShape(img, arrow, down ? rgb(0xd04a2a) : rgb(0x7ad04a));
    } else if (decor > 0) {
        switch ((decor - 1 + th.decorShift) % 4) {
            case 0: {
                // A torch in a bracket, lighting the bricks around it.
                fillShape(img, circle(16, C + 11, 11), radial(16, C + 11, 11, rgb(0xffb040, 0.45f), rgb(0xffb040, 0)));
                fillShape(img, rect(14.5f, C + 13, 3, 9), rgb(0x4a2c14));
                fillShape(img, rect(12, C + 20, 8, 2), rgb(0x2a2a2a));
                fillShape(img, ellipse(16, C + 10, 3, 5), rgb(0xff8a20));
                fillShape(img, ellipse(16, C + 11, 1.6f, 3), rgb(0xfff2a0));
                break;
            }
            case 1: {
                // A hanging banner in the theme's colour.
                fillShape(img, rect(9, C + 3, 14, 1.5f), rgb(0x3a2a1a));
                fillShape(img, polygon({10, C + 4, 22, C + 4, 22, C + 22, 16, C + 18, 10, C + 22}), th.banner);
                fillShape(img, polygon({12, C + 6, 20, C + 6, 20, C + 16, 16, C + 14, 12, C + 16}), scaled(th.banner, 1.3f));
                fillShape(img, circle(16, C + 10, 2.2f), rgb(0xe8c060));
                break;
            }
            case 2: {
                // A barred grate near the floor.
                fillShape(img, roundRect(8, C + 14, 16, 12, 3), rgb(0x0a0807));
                for (int i = 0; i < 4; ++i) fillShape(img, rect(10 + i * 4.0f, C + 14, 1.5f, 12), rgb(0x6a6460));
                fillShape(img, rect(8, C + 19, 16, 1.2f), rgb(0x5a5450));
                break;
            }
            default: {
                // Cracked stone with a spill of the theme's growth.
                Shape crack = unite(capsule(10, C + 3, 14, C + 12, 0.7f), capsule(14, C + 12, 11, C + 22, 0.6f));
                crack = unite(crack, capsule(14, C + 12, 21, C + 16, 0.5f));
                fillShape(img, crack, scaled(th.mortar, 0.6f));
                for (int i = 0; i < 12; ++i)
                    fillShape(img, circle(static_cast<float>(rng.range(4, 28)), C + static_cast<float>(rng.range(18, 31)),
                                          static_cast<float>(rng.range(1.0, 2.4))),
                              scaled(th.faceAccent, static_cast<float>(rng.range(0.8, 1.2))));
                break;
            }
        }
    }
    return img;
}

// A floor tile: flagstones whose joints lie on the cell's edges, so any two tiles meet cleanly.
Image floorTile(const Theme& th, int variant) {
    Image img(C, C);
    Rng rng(th.seed * 97 + variant);
    // Joint patterns inside the cell: vertical and horizontal cuts.
    std::vector<Shape> stones;
    switch (variant % 4) {
        case 0: stones = {rect(0, 0, 32, 32)}; break;
        case 1: stones = {rect(0, 0, 16, 16), rect(16, 0, 16, 16), rect(0, 16, 16, 16), rect(16, 16, 16, 16)}; break;
        case 2: stones = {rect(0, 0, 32, 13), rect(0, 13, 20, 19), rect(20, 13, 12, 19)}; break;
        default: stones = {rect(0, 0, 12, 32), rect(12, 0, 20, 18), rect(12, 18, 20, 14)}; break;
    }
    for (size_t i = 0; i < stones.size(); ++i) {
        float shade = static_cast<float>(rng.range(0.85, 1.1));
        const Shape& st = stones[i];
        for (int y = static_cast<int>(st.y0); y < static_cast<int>(st.y1); ++y)
            for (int x = static_cast<int>(st.x0); x < static_cast<int>(st.x1); ++x) {
                float fx = x + 0.5f, fy = y + 0.5f;
                float n = cellNoise(fx, fy, th.seed + 41 + variant, 8, 3);
                float grain = valueNoise(fx / 2.0f, fy / 2.0f, th.seed + 43 + variant);
                Color c = scaled(th.floor, shade * (0.82f + 0.3f * n + 0.1f * grain));
                float ex = std::min(fx - st.x0, st.x1 - fx), ey = std::min(fy - st.y0, st.y1 - fy);
                float e = std::min(ex, ey);
                if (e < 1.0f) c = th.floorJoint;
                else if (fy - st.y0 < 2.0f || fx - st.x0 < 2.0f) c = scaled(c, 1.12f);
                else if (st.y1 - fy < 2.0f || st.x1 - fx < 2.0f) c = scaled(c, 0.86f);
                if (th.floorAccentAmount > 0) {
                    float a = cellNoise(fx, fy, th.seed + 51 + variant * 3, 7, 3);
                    if (a > 1 - th.floorAccentAmount) c = mix(c, th.floorAccent, clamp01((a - (1 - th.floorAccentAmount)) * 5) * 0.85f);
                }
                img.set(x, y, c);
            }
    }
    if (variant == 3) {
        // A hairline crack.
        fillShape(img, unite(capsule(14, 20, 22, 24, 0.5f), capsule(22, 24, 27, 30, 0.45f)), scaled(th.floorJoint, 1.1f));
    }
    return img;
}

// A water square's banks: the animated liquid under it shows through the clear middle.
Image waterTile(const Theme& th, const Sides& s) {
    Image img(C, C);
    const float bank = 5.5f;
    for (int y = 0; y < C; ++y)
        for (int x = 0; x < C; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float d = 99;
            if (s.u) d = std::min(d, fy);
            if (s.d) d = std::min(d, C - fy);
            if (s.l) d = std::min(d, fx);
            if (s.r) d = std::min(d, C - fx);
            auto corner = [&](bool on, float cx, float cy) {
                if (on) d = std::min(d, std::hypot(fx - cx, fy - cy) - 0.5f);
            };
            corner(s.ul, 0, 0);
            corner(s.ur, C, 0);
            corner(s.dl, 0, C);
            corner(s.dr, C, C);
            // A wavy shore line.
            float wob = 1.2f * (valueNoise(fx / 3.0f, fy / 3.0f, th.seed + 61) - 0.5f);
            d += wob;
            if (d >= bank + 2.5f) continue;
            Color c;
            if (d < bank - 1.2f) {
                float n = cellNoise(fx, fy, th.seed + 63, 5, 3);
                c = scaled(th.bank, 0.8f + 0.35f * n);
                if (d < 1.2f) c = scaled(c, 1.1f);
            } else if (d < bank) {
                c = scaled(th.bank, 0.45f);  // the wet lip
            } else {
                // A soft dark ring in the water along the shore.
                c = withAlpha(rgb(0x081018), 0.55f * (1 - (d - bank) / 2.5f));
            }
            img.set(x, y, c);
        }
    return img;
}

struct TileRecord {
    std::string name;
    int x0, y0, x1, y1;
};

Image drawTileset(const std::string& path, const std::vector<TileRecord>& tiles) {
    Theme th = themeFor(path);
    int cols = 1, rows = 1;
    for (const TileRecord& t : tiles) {
        cols = std::max(cols, t.x1 + 1);
        rows = std::max(rows, t.y1 + 1);
    }
    Image sheet(cols * C, rows * C);
    int decor = 0, floorVariant = 0;
    for (const TileRecord& t : tiles) {
        int w = t.x1 - t.x0 + 1, h = t.y1 - t.y0 + 1;
        Image tile;
        const std::string& n = t.name;
        if (n.compare(0, 4, "top_") == 0) {
            tile = topTile(th, topSides(n), t.x0, t.y0);
        } else if (n == "wall" || n == "wall_l" || n == "wall_r" || n == "wall_lr") {
            tile = faceTile(th, n == "wall_l" || n == "wall_lr", n == "wall_r" || n == "wall_lr", 0, t.x0, false, false);
        } else if (n == "wallDecor") {
            tile = faceTile(th, false, false, ++decor, t.x0, false, false);
        } else if (n == "stairsup" || n == "stairsdown") {
            tile = faceTile(th, false, false, 0, t.x0, true, n == "stairsdown");
        } else if (n == "floor") {
            tile = floorTile(th, floorVariant++);
        } else if (n.compare(0, 5, "water") == 0) {
            tile = waterTile(th, waterSides(n));
        } else if (n.compare(0, 6, "fluid_") == 0) {
            // Only the frame count of these records is used; the cell shows a swatch of the fluid.
            tile = Image(C, C, n == "fluid_lava" ? rgb(0xd0501a) : n == "fluid_ice" ? rgb(0xb8d8f0)
                                : n == "fluid_goo" ? rgb(0x5a8a2a) : rgb(0x2a5a8a));
        } else {
            tile = floorTile(th, 0);
        }
        if (tile.height() == C && h == 2) {
            // A one-cell drawing in a two-cell record: put it in the lower cell.
            Image tall(C, 2 * C);
            tall.paste(tile, 0, C);
            tile = tall;
        }
        sheet.paste(tile.crop(0, tile.height() - h * C < 0 ? 0 : 0, w * C, h * C), t.x0 * C, t.y0 * C);
    }
    return sheet;
}

// The layout the branch database documents (16 x 9 cells), for a tile set it names without tiles.
std::vector<TileRecord> defaultLayout() {
    std::vector<TileRecord> t;
    const char* faces[] = {"wall", "wall_l", "wall_r", "wall_lr", "wallDecor", "wallDecor", "wallDecor", "stairsup", "stairsdown"};
    for (int i = 0; i < 9; ++i) t.push_back({faces[i], i, 0, i, 1});
    for (int i = 0; i < 4; ++i) t.push_back({"floor", i, 2, i, 2});
    const char* tops[] = {"top_allfour", "top_cup_lur", "top_cup_dlu", "top_cup_dru", "top_cup_ldr", "top_adj_ul", "top_adj_ur",
                          "top_adj_dr", "top_adj_dl", "top_ul", "top_ur", "top_dr", "top_dl", "top_l_add_ud", "top_r_add_ud",
                          "top_u_add_lr", "top_d_add_lr", "top_lr", "top_ud", "top_r_add_u", "top_r_add_d", "top_l_add_u",
                          "top_l_add_d", "top_u_add_r", "top_u_add_l", "top_d_add_r", "top_d_add_l", "top_u", "top_l", "top_r",
                          "top_d", "top_dia_ul_ur", "top_dia_ur_dr", "top_dia_ul_dl", "top_dia_dl_dr", "top_dia_ul",
                          "top_dia_ur", "top_dia_dl", "top_dia_dr", "top_c"};
    for (int i = 0; i < 40; ++i) t.push_back({tops[i], i % 16, 3 + i / 16, i % 16, 3 + i / 16});
    const char* waters[] = {"water", "water_vert_cap_t", "water_vert_cap_b", "water_horiz_cap_l", "water_horiz_cap_r", "water_vert",
                            "water_horiz", "water_cap_corner_ul", "water_cap_corner_ur", "water_cap_corner_dl",
                            "water_cap_corner_dr", "water_u", "water_d", "water_l", "water_r", "water_ul", "water_ur", "water_dl",
                            "water_dr", "water_corner_ul", "water_corner_ur", "water_corner_dl", "water_corner_dr",
                            "water_corner_ul_ur", "water_corner_dl_dr", "water_corner_ul_dl", "water_corner_ur_dr",
                            "water_u_dl_dr", "water_d_ul_ur", "water_l_ur_dr", "water_r_ul_dl", "water_l_ur", "water_l_dr"};
    for (int i = 0; i < 33; ++i) t.push_back({waters[i], i % 16, 6 + i / 16, i % 16, 6 + i / 16});
    const char* fluids[] = {"fluid_water", "fluid_lava", "fluid_goo", "fluid_ice"};
    for (int i = 0; i < 4; ++i) t.push_back({fluids[i], 12 + i, 2, 12 + i, 2});
    return t;
}

// ---- the liquids sheet: one row per fluid (ice, lava, water, goo), one column per frame

constexpr int kLiquidFrames = 5;  // the animated tiles count 0..4 and back (ping-pong)

Image liquids() {
    Image img(kLiquidFrames * C, 4 * C);
    for (int row = 0; row < 4; ++row)
        for (int f = 0; f < kLiquidFrames; ++f)
            for (int y = 0; y < C; ++y)
                for (int x = 0; x < C; ++x) {
                    float fx = x + 0.5f, fy = y + 0.5f, t = f / static_cast<float>(kLiquidFrames);
                    Color c;
                    switch (row) {
                        case 0: {  // ice: pale, still, with drifting glints
                            float n = cellNoise(fx, fy, 701, 10, 4);
                            float cells;
                            cellular(fx / 8.0f, fy / 8.0f, 702, &cells, nullptr, nullptr, 4, 4);
                            c = mix(rgb(0x9cc8e8), rgb(0xe8f6ff), clamp01(n * 0.9f + 0.1f));
                            if (cells > 0.62f) c = scaled(c, 0.86f);
                            float glint = cellNoise(fx + f * 6.4f, fy - f * 6.4f, 703, 3, 1);
                            if (glint > 0.82f) c = mix(c, rgb(0xffffff), 0.7f);
                            break;
                        }
                        case 1: {  // lava: glowing cracks between dark crust plates that churn
                            float a = cellNoise(fx + t * 6.4f, fy, 711, 9, 4);
                            float b = cellNoise(fx, fy - t * 6.4f, 712, 6, 3);
                            float heat = clamp01((a + b) * 0.5f * 1.6f - 0.35f);
                            c = mix(rgb(0x3a0c04), rgb(0xff5a10), heat);
                            if (heat > 0.75f) c = mix(c, rgb(0xffe070), (heat - 0.75f) * 3.5f);
                            break;
                        }
                        case 2: {  // water: deep blue-green with moving ripples
                            float a = cellNoise(fx + t * 12.8f, fy + t * 6.4f, 721, 10, 4);
                            float rip = std::sin((fy + a * 14 + t * 6.2832f * 5.1f) * 0.9f) * 0.5f + 0.5f;
                            c = mix(rgb(0x0e3a5a), rgb(0x2a7a9a), clamp01(a * 0.8f + 0.1f));
                            if (rip > 0.86f) c = mix(c, rgb(0x9ad8f0), (rip - 0.86f) * 4);
                            break;
                        }
                        default: {  // goo: sickly green with slow bubbles
                            float a = cellNoise(fx, fy + t * 6.4f, 731, 8, 4);
                            c = mix(rgb(0x2a4a0a), rgb(0x8ac02a), clamp01(a));
                            float bub;
                            cellular(fx / 6.4f, (fy + t * 12.8f) / 6.4f, 732, &bub, nullptr, nullptr, 5, 5);
                            if (bub < 0.18f) c = mix(c, rgb(0xd8ff8a), 0.6f);
                            else if (bub < 0.24f) c = scaled(c, 0.6f);
                            break;
                        }
                    }
                    img.set(f * C + x, row * C + y, c);
                }
    return img;
}

}  // namespace

void addTilesetAssets(Catalogue& cat, const Context& ctx) {
    cat.png("tilesets/liquids.png", liquids, 3);
    // Every tile set the branch database names, drawn to the layout its branch's tiles give (tile
    // elements belong to the branch being read, wherever they stand in it).
    std::vector<XmlElement> db = scanDatabases(ctx.sourceDir + "/data/game");
    struct Branch {
        std::string tileset;
        std::vector<TileRecord> tiles;
    };
    std::vector<Branch> branches;
    for (const XmlElement& e : db) {
        if (e.file != "branchDB.xml") continue;
        if (e.name == "branch") branches.emplace_back();
        if (branches.empty()) continue;
        if (e.name == "tileset") branches.back().tileset = e.attr("name");
        if (e.name == "tile") {
            TileRecord t;
            t.name = e.attr("name");
            t.x0 = std::atoi(e.attr("startx").c_str());
            t.y0 = std::atoi(e.attr("starty").c_str());
            std::string ex = e.attr("endx"), ey = e.attr("endy");
            t.x1 = ex.empty() || std::atoi(ex.c_str()) < 0 ? t.x0 : std::atoi(ex.c_str());
            t.y1 = ey.empty() || std::atoi(ey.c_str()) < 0 ? t.y0 : std::atoi(ey.c_str());
            if (t.x0 >= 0 && t.y0 >= 0 && t.x1 < 64 && t.y1 < 64) branches.back().tiles.push_back(t);
        }
    }
    std::map<std::string, std::vector<TileRecord>> sets;
    std::vector<std::string> order;
    for (const Branch& b : branches) {
        if (b.tileset.empty()) continue;
        if (!sets.count(b.tileset)) order.push_back(b.tileset);
        std::vector<TileRecord>& tiles = sets[b.tileset];
        if (tiles.empty()) tiles = b.tiles;
    }
    // A set named without tiles takes the layout the database documents.
    for (const std::string& path : order) {
        std::vector<TileRecord> tiles = sets[path].empty() ? defaultLayout() : sets[path];
        cat.add(path, [path, tiles](Output& out) {
            out.write(path, encodePalettedPng(quantize(drawTileset(path, tiles), 255)));
        }, 6);
    }
}

}  // namespace gen
