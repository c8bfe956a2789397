// Furniture of the dungeon: the branches' breakable and blocking decorations (read from the
// branch database), doors and chests in each branch's materials, and the fixed furniture the
// game places (statues, shrines, fountains, levers, shelves, pedestals, portals, splats, ...).
// Map pictures are drawn at half size; the game doubles them when it loads them.

#include "modules.h"
#include "noise.h"
#include "props.h"
#include "rng.h"
#include "sprite_out.h"
#include "tileset_theme.h"
#include "xml_scan.h"

#include <cmath>
#include <map>
#include <set>

namespace gen {

namespace {

bool has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

std::string stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string f = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = f.find_last_of('.');
    return dot == std::string::npos ? f : f.substr(0, dot);
}

Paint grain(Color base, uint32_t seed, float sx, float sy) {
    return [=](float x, float y) { return scaled(base, 0.8f + 0.35f * valueNoise(x / sx, y / sy, seed)); };
}

// ---- materials of doors and chests, by the words of their paths

struct Material {
    Color wood, metal, stone;
};

Material materialFor(const std::string& path) {
    if (has(path, "iron") || has(path, "chest2")) return {rgb(0x5a5a60), rgb(0x8a9098), rgb(0x5a6a6a)};
    if (has(path, "frost") || has(path, "ice") || has(path, "chest3")) return {rgb(0x7a9ab8), rgb(0xd8ecff), rgb(0x8a9cb0)};
    if (has(path, "black") || has(path, "ember") || has(path, "chest4")) return {rgb(0x2e2224), rgb(0xc0501a), rgb(0x3a302c)};
    return {rgb(0x8a5a30), rgb(0x6a6a70), rgb(0x6e6a60)};
}

// ---- chests: closed, open (lid up, empty inside) and smashed

Image chest(const Material& m, int state, uint32_t seed) {
    Image img(32, 32);
    fillShape(img, ellipse(16, 29, 13, 3.5f), rgb(0x000000, 0.45f));
    Shape body = rect(4, 15, 24, 14);
    if (state == 2) {
        // Smashed: staves and the lid in pieces.
        Rng rng(seed);
        for (int i = 0; i < 7; ++i) {
            float x = static_cast<float>(rng.range(4, 26)), y = static_cast<float>(rng.range(20, 28));
            Shape plank = rotated(rect(x, y, static_cast<float>(rng.range(6, 11)), 2.5f), static_cast<float>(rng.range(-40, 40)), x, y);
            fillShape(img, plank, grain(m.wood, seed + i, 3, 1));
        }
        fillShape(img, rotated(rect(8, 22, 14, 2), 20, 15, 23), m.metal);
        return outlineSprite(img);
    }
    fillBevelled(img, body, grain(m.wood, seed, 4, 1.2f), 2, 0.35f);
    for (float x : {6.0f, 24.0f}) fillShape(img, rect(x, 15, 2, 14), m.metal);
    if (state == 0) {
        Shape lid = unite(rect(4, 9, 24, 7), ellipse(16, 9, 12, 4));
        lid = intersect(lid, rect(4, 5, 24, 11));
        fillBevelled(img, lid, grain(scaled(m.wood, 1.15f), seed + 1, 4, 1.2f), 2, 0.4f);
        for (float x : {6.0f, 24.0f}) fillShape(img, intersect(lid, rect(x, 0, 2, 32)), m.metal);
        fillBevelled(img, roundRect(13.5f, 13, 5, 6, 1), solid(rgb(0xe0b040)), 1, 0.5f);
        fillShape(img, rect(15.5f, 15.5f, 1, 2), rgb(0x2a1a08));
    } else {
        // Open: the lid stands up behind, the inside is dark.
        fillBevelled(img, rect(4, 3, 24, 9), grain(scaled(m.wood, 0.9f), seed + 1, 4, 1.2f), 2, 0.3f);
        fillShape(img, rect(4, 12, 24, 4), rgb(0x1a0e06));
        fillShape(img, rect(5, 12, 22, 1.5f), rgb(0x3a2414));
    }
    return outlineSprite(img);
}

// ---- doors

SpriteFrames doorNs(const Material& m, bool left, uint32_t seed) {
    // 48 x 64: the post and lintel beside the doorway and one leaf reaching the doorway's middle.
    SpriteFrames sf;
    for (int f = 0; f < 2; ++f) {
        Image img(48, 64);
        fillBevelled(img, rect(24, 20, 8, 44), grain(m.stone, seed, 2, 2), 2, 0.4f);
        fillBevelled(img, rect(24, 20, 24, 7), grain(scaled(m.stone, 1.1f), seed + 1, 2, 2), 2, 0.4f);
        if (f == 0) {
            Image leaf(48, 64);
            fillShape(leaf, rect(32, 27, 16, 37), grain(m.wood, seed + 2, 1.5f, 6));
            for (float x : {36.0f, 40.0f, 44.0f}) fillShape(leaf, rect(x, 27, 0.8f, 37), scaled(m.wood, 0.6f));
            for (float y : {33.0f, 55.0f}) fillShape(leaf, rect(32, y, 16, 2.2f), m.metal);
            fillShape(leaf, circle(45, 44, 1.4f), m.metal);
            img.draw(leaf, 0, 0);
        } else {
            // Swung inward: only the leaf's edge shows against the post.
            fillShape(img, rect(32, 27, 3, 37), grain(scaled(m.wood, 0.7f), seed + 2, 1, 4));
        }
        if (!left) img = img.flippedX();
        sf.frames.push_back(outlineSprite(img));
    }
    sf.delays = {60};
    return sf;
}

SpriteFrames doorEw(const Material& m, bool top, uint32_t seed) {
    SpriteFrames sf;
    for (int f = 0; f < 3; ++f) {
        Image img(32, top ? 48 : 64);
        int h = img.height();
        // The jamb: a squared stone post seen from above, in this piece's own square.
        fillBevelled(img, rect(6, h - 30.0f, 20, 28), grain(m.stone, seed, 2, 2), 3, 0.45f);
        fillShape(img, rect(6, h - 6.0f, 20, 4), scaled(m.stone, 0.6f));
        if (!top) {
            // The leaf across the passage, above the lower jamb: closed stands tall; it swings
            // toward the wall as the door opens.
            float lean = f * 0.5f;
            float leafH = 36 * (1 - 0.8f * lean);
            Shape leaf = polygon({13, 36, 19, 36, 19 + 6 * lean, 36 - leafH, 13 + 6 * lean, 36 - leafH});
            fillBevelled(img, leaf, grain(m.wood, seed + 3, 1.5f, 5), 1.5f, 0.35f);
            if (f < 2) {
                fillShape(img, intersect(leaf, rect(0, 14, 32, 2)), m.metal);
                fillShape(img, intersect(leaf, rect(0, 28, 32, 2)), m.metal);
            }
        } else {
            fillShape(img, rect(10, h - 36.0f, 12, 6), scaled(m.stone, 1.15f));
        }
        sf.frames.push_back(outlineSprite(img));
    }
    sf.delays = {60};
    return sf;
}

void addDoorSet(Catalogue& cat, const std::string& ewTop, const std::string& ewBottom, const std::string& nsLeft,
                const std::string& nsRight) {
    Material m = materialFor(ewTop);
    uint32_t seed = static_cast<uint32_t>(hashString(ewTop));
    cat.add(ewTop, [=](Output& out) { writeSprite(out, ewTop, doorEw(m, true, seed)); });
    cat.add(ewBottom, [=](Output& out) { writeSprite(out, ewBottom, doorEw(m, false, seed)); });
    cat.add(nsLeft, [=](Output& out) { writeSprite(out, nsLeft, doorNs(m, true, seed)); });
    cat.add(nsRight, [=](Output& out) { writeSprite(out, nsRight, doorNs(m, false, seed)); });
}

void addChestSet(Catalogue& cat, const std::string& open, const std::string& closed, const std::string& broken) {
    Material m = materialFor(closed);
    uint32_t seed = static_cast<uint32_t>(hashString(closed));
    cat.png(closed, [=] { return chest(m, 0, seed); });
    cat.png(open, [=] { return chest(m, 1, seed); });
    cat.png(broken, [=] { return chest(m, 2, seed); });
}

// ---- branch decorations

void addBranchDecorations(Catalogue& cat, const std::vector<XmlElement>& db) {
    for (const XmlElement& e : db) {
        if (e.file != "branchDB.xml") continue;
        if (e.name == "doorinfo") addDoorSet(cat, e.attr("ew_top"), e.attr("ew_bottom"), e.attr("ns_left"), e.attr("ns_right"));
        if (e.name == "chestinfo") addChestSet(cat, e.attr("open"), e.attr("closed"), e.attr("broken"));
        if (e.name != "breakable" && e.name != "blocker") continue;
        std::string png = e.attr("png"), sprite = e.attr("sprite");
        if (!sprite.empty()) {
            // A breakable in the sprite-file form shows its frames as it breaks (the last one
            // broken); a blocker's sprite file loops.
            bool breakable = e.name == "breakable";
            cat.add(sprite, [sprite, breakable](Output& out) {
                Image whole = drawProp(stem(sprite));
                SpriteFrames sf;
                if (breakable) sf.frames = shatterFrames(whole, 4, hashString(sprite));
                else for (int f = 0; f < 4; ++f) sf.frames.push_back(drawProp(stem(sprite), f / 4.0f));
                sf.delays = {90};
                writeSprite(out, sprite, sf);
            });
        }
        if (!png.empty()) cat.png(png, [png] { return drawProp(stem(png)); });
        std::string brokenPng = e.attr("pngbroken");
        if (!brokenPng.empty() && !png.empty())
            cat.png(brokenPng, [png] { return brokenProp(drawProp(stem(png)), hashString(png)); });
        std::string series = e.attr("pngseriesbreak");
        if (!series.empty() && !png.empty()) {
            int first = std::atoi(e.attr("pngbreakfirst").c_str()), count = std::max(1, std::atoi(e.attr("pngbreaknum").c_str()));
            cat.add(series + "0000", [=](Output& out) {
                std::vector<Image> frames = shatterFrames(drawProp(stem(png)), count + 1, hashString(png));
                frames.erase(frames.begin());  // the series starts as the blow lands
                writeSeries(out, series, first, frames);
            });
        }
        std::string anim = e.attr("pngsprite");
        if (!anim.empty()) {
            int first = std::atoi(e.attr("pngfirst").c_str()), count = std::max(1, std::atoi(e.attr("pngnum").c_str()));
            cat.add(anim + "0000", [=](Output& out) {
                std::vector<Image> frames;
                for (int f = 0; f < count; ++f) frames.push_back(drawProp(stem(anim), static_cast<float>(f) / count));
                writeSeries(out, anim, first, frames);
            });
        }
    }
}

}  // namespace

void addFurnitureAssets(Catalogue& cat, const Context& ctx) {
    std::vector<XmlElement> db = scanDatabases(ctx.sourceDir + "/data/game");
    // The default doors and chests of a branch that names none.
    addDoorSet(cat, "dungeon/door_wood3x3_ew_top.spr", "dungeon/door_wood3x3_ew_bottom.spr", "dungeon/door_wood3x3_ns_left.spr",
               "dungeon/door_wood3x3_ns_right.spr");
    addChestSet(cat, "dungeon/chest1_open.png", "dungeon/chest1_closed.png", "dungeon/chest1_broken.png");
    addBranchDecorations(cat, db);
}

}  // namespace gen
