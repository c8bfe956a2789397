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

// Builds pictures of dungeon furniture and registers them under the paths the game asks for.
// addFurnitureAssets starts it: it scans the game databases, adds the default doors and chests,
// lets addBranchDecorations turn branch entries into jobs, and then adds the fixed pieces. The
// drawing functions take a state, variant or time and return a fresh image, and the jobs write it
// as a PNG, a sprite file or a numbered series. Wood and stone texture comes from grain, whose
// seeds are fixed or taken from a path, so related pieces match and a rerun gives the same
// picture.
bool has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

// Drops the folders and the last extension, so dungeon/crate.png becomes crate. Only the last dot
// counts, a.b.png gives a.b, and a name without a slash or a dot passes through unchanged. The
// result is the name by which drawProp is asked for a picture.
std::string stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string f = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = f.find_last_of('.');
    return dot == std::string::npos ? f : f.substr(0, dot);
}

// Returns a paint that varies the brightness of the base colour by noise, between 0.8 and 1.15 for
// noise from 0 to 1. A larger sx or sy stretches the pattern along that axis: 4 by 1.2 gives
// boards lying flat, 1.5 by 6 upright ones.
Paint grain(Color base, uint32_t seed, float sx, float sy) {
    return [=](float x, float y) { return scaled(base, 0.8f + 0.35f * valueNoise(x / sx, y / sy, seed)); };
}

// ---- materials of doors and chests, by the words of their paths

struct Material {
    // materialFor and grandChest fill these by position, so changing the order would swap the
    // colours without a compile error.
    Color wood, metal, stone;
};

// The first matching line wins, so a path with both iron and ice counts as iron. The words are
// searched for in the whole path, folders included, and also match inside longer words. A path
// with none of them gets brown wood.
Material materialFor(const std::string& path) {
    if (has(path, "iron") || has(path, "chest2")) return {rgb(0x5a5a60), rgb(0x8a9098), rgb(0x5a6a6a)};
    if (has(path, "frost") || has(path, "ice") || has(path, "chest3")) return {rgb(0x7a9ab8), rgb(0xd8ecff), rgb(0x8a9cb0)};
    if (has(path, "black") || has(path, "ember") || has(path, "chest4")) return {rgb(0x2e2224), rgb(0xc0501a), rgb(0x3a302c)};
    return {rgb(0x8a5a30), rgb(0x6a6a70), rgb(0x6e6a60)};
}

// ---- chests: closed, open (lid up, empty inside) and smashed

Image chest(const Material& m, int state, uint32_t seed) {
    // State 0 is closed and 2 is smashed; any other value is drawn open. The ground shadow comes
    // first so that the chest stands on it.
    Image img(32, 32);
    fillShape(img, ellipse(16, 29, 13, 3.5f), rgb(0x000000, 0.45f));
    Shape body = rect(4, 15, 24, 14);
    if (state == 2) {
        // Smashed: staves and the lid in pieces.
        Rng rng(seed);
        for (int i = 0; i < 7; ++i) {
            float x = static_cast<float>(rng.range(4, 26)), y = static_cast<float>(rng.range(20, 28));
            // Each stave is turned by up to 40 degrees either way about its own corner, which
            // keeps the heap within the area the corners were drawn from. The seed comes from the
            // caller, so the heap looks the same on each run.
            Shape plank = rotated(rect(x, y, static_cast<float>(rng.range(6, 11)), 2.5f), static_cast<float>(rng.range(-40, 40)), x, y);
            fillShape(img, plank, grain(m.wood, seed + i, 3, 1));
        }
        fillShape(img, rotated(rect(8, 22, 14, 2), 20, 15, 23), m.metal);
        return outlineSprite(img);
    }
    fillBevelled(img, body, grain(m.wood, seed, 4, 1.2f), 2, 0.35f);
    // The bands stand at the same x as those on the lid below, so they read as one strap running
    // across the seam.
    for (float x : {6.0f, 24.0f}) fillShape(img, rect(x, 15, 2, 14), m.metal);
    if (state == 0) {
        Shape lid = unite(rect(4, 9, 24, 7), ellipse(16, 9, 12, 4));
        // Uniting the box with an ellipse gives a domed top, and the clip keeps the dome within
        // the body's width. The lid ends at 16, one row below the body's top at 15, so no gap
        // shows between them.
        lid = intersect(lid, rect(4, 5, 24, 11));
        fillBevelled(img, lid, grain(scaled(m.wood, 1.15f), seed + 1, 4, 1.2f), 2, 0.4f);
        // Clipping the strap to the lid makes it follow the dome instead of sticking out above it.
        for (float x : {6.0f, 24.0f}) fillShape(img, intersect(lid, rect(x, 0, 2, 32)), m.metal);
        // The lock is drawn after lid and body because it lies over both, from 13 to 19 across the
        // seam.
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
    // Frame 0 is the closed door and frame 1 the open one. Post and lintel are redrawn with the
    // same seeds in both, so the stonework does not flicker when the door moves.
    for (int f = 0; f < 2; ++f) {
        Image img(48, 64);
        fillBevelled(img, rect(24, 20, 8, 44), grain(m.stone, seed, 2, 2), 2, 0.4f);
        fillBevelled(img, rect(24, 20, 24, 7), grain(scaled(m.stone, 1.1f), seed + 1, 2, 2), 2, 0.4f);
        if (f == 0) {
            Image leaf(48, 64);
            fillShape(leaf, rect(32, 27, 16, 37), grain(m.wood, seed + 2, 1.5f, 6));
            for (float x : {36.0f, 40.0f, 44.0f}) fillShape(leaf, rect(x, 27, 0.8f, 37), scaled(m.wood, 0.6f));
            for (float y : {33.0f, 55.0f}) fillShape(leaf, rect(32, y, 16, 2.2f), m.metal);
            // The handle is near x = 48, the leaf's free edge, where it meets the other leaf in
            // the middle of the doorway.
            fillShape(leaf, circle(45, 44, 1.4f), m.metal);
            img.draw(leaf, 0, 0);
        } else {
            // Swung inward: only the leaf's edge shows against the post.
            fillShape(img, rect(32, 27, 3, 37), grain(scaled(m.wood, 0.7f), seed + 2, 1, 4));
        }
        // The drawing is made for the left piece and mirrored for the right one. The left leaf
        // ends at the right edge of its picture and the mirrored one at the left edge, so the two
        // close when placed side by side.
        if (!left) img = img.flippedX();
        sf.frames.push_back(outlineSprite(img));
    }
    sf.delays = {60};
    return sf;
}

// Draws three frames of one half of a door in a side wall. The top piece ignores the frame number
// and repeats the same picture, which keeps its frame count equal to that of the bottom piece,
// where the leaf moves.
SpriteFrames doorEw(const Material& m, bool top, uint32_t seed) {
    SpriteFrames sf;
    for (int f = 0; f < 3; ++f) {
        Image img(32, top ? 48 : 64);
        // The jamb is placed from the bottom edge because the two pieces differ in height: it
        // starts at y = 18 in the 48 pixel picture and at 34 in the 64 pixel one.
        int h = img.height();
        // The jamb: a squared stone post seen from above, in this piece's own square.
        fillBevelled(img, rect(6, h - 30.0f, 20, 28), grain(m.stone, seed, 2, 2), 3, 0.45f);
        fillShape(img, rect(6, h - 6.0f, 20, 4), scaled(m.stone, 0.6f));
        if (!top) {
            // The leaf across the passage, above the lower jamb: closed stands tall; it swings
            // toward the wall as the door opens.
            float lean = f * 0.5f;
            // With a lean of 0, 0.5 and 1 the leaf is 36, 21.6 and 7.2 pixels tall, and its upper
            // end moves 0, 3 and 6 pixels sideways. Its foot stays at y = 36, just over the top of
            // the jamb.
            float leafH = 36 * (1 - 0.8f * lean);
            Shape leaf = polygon({13, 36, 19, 36, 19 + 6 * lean, 36 - leafH, 13 + 6 * lean, 36 - leafH});
            fillBevelled(img, leaf, grain(m.wood, seed + 3, 1.5f, 5), 1.5f, 0.35f);
            // The straps are at fixed heights and clipped to the leaf. In the last frame the leaf
            // only begins at y = 28.8, so the upper strap would miss it and the lower would be a
            // sliver; both are left out.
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
    // One path decides the material and the seed for the four pieces, so the halves of a door
    // share colour and stone grain even if their own names hold different words.
    Material m = materialFor(ewTop);
    uint32_t seed = static_cast<uint32_t>(hashString(ewTop));
    cat.add(ewTop, [=](Output& out) { writeSprite(out, ewTop, doorEw(m, true, seed)); });
    cat.add(ewBottom, [=](Output& out) { writeSprite(out, ewBottom, doorEw(m, false, seed)); });
    cat.add(nsLeft, [=](Output& out) { writeSprite(out, nsLeft, doorNs(m, true, seed)); });
    cat.add(nsRight, [=](Output& out) { writeSprite(out, nsRight, doorNs(m, false, seed)); });
}

// The order is open, closed, broken, which differs from the state numbers 1, 0, 2. Material and
// seed come from the closed path, so a chest keeps its look when it is opened.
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
        // The list holds elements from the scanned databases together, so others are skipped
        // before their names are compared.
        if (e.file != "branchDB.xml") continue;
        if (e.name == "doorinfo") addDoorSet(cat, e.attr("ew_top"), e.attr("ew_bottom"), e.attr("ns_left"), e.attr("ns_right"));
        if (e.name == "chestinfo") addChestSet(cat, e.attr("open"), e.attr("closed"), e.attr("broken"));
        // Door and chest entries have been dealt with by now and also leave here. What follows
        // applies to the two decoration kinds, and one element can produce several outputs,
        // because each attribute is tested on its own.
        if (e.name != "breakable" && e.name != "blocker") continue;
        std::string png = e.attr("png"), sprite = e.attr("sprite");
        if (!sprite.empty()) {
            // A breakable in the sprite-file form shows its frames as it breaks (the last one
            // broken); a blocker's sprite file loops.
            bool breakable = e.name == "breakable";
            // The job captures copies of the path and the flag and not the element, since the list
            // of elements is local to addFurnitureAssets and is gone once that returns.
            cat.add(sprite, [sprite, breakable](Output& out) {
                Image whole = drawProp(stem(sprite));
                SpriteFrames sf;
                // A breakable gets four frames made from its intact picture. A blocker is instead
                // drawn at t = 0, 0.25, 0.5 and 0.75, so its loop does not repeat the first frame.
                if (breakable) sf.frames = shatterFrames(whole, 4, hashString(sprite));
                else for (int f = 0; f < 4; ++f) sf.frames.push_back(drawProp(stem(sprite), f / 4.0f));
                sf.delays = {90};
                writeSprite(out, sprite, sf);
            });
        }
        // Only the file's stem chooses the picture, so two paths with the same stem in different
        // folders are drawn alike.
        if (!png.empty()) cat.png(png, [png] { return drawProp(stem(png)); });
        // The broken picture is derived from the intact one, so it is registered only when png is
        // given as well. The same holds for the breaking series below.
        std::string brokenPng = e.attr("pngbroken");
        if (!brokenPng.empty() && !png.empty())
            cat.png(brokenPng, [png] { return brokenProp(drawProp(stem(png)), hashString(png)); });
        std::string series = e.attr("pngseriesbreak");
        if (!series.empty() && !png.empty()) {
            // An absent or non-numeric attribute turns into 0 through atoi. That is acceptable as
            // a first number, but the count is raised to at least 1 so that a series is never
            // empty.
            int first = std::atoi(e.attr("pngbreakfirst").c_str()), count = std::max(1, std::atoi(e.attr("pngbreaknum").c_str()));
            cat.claimSeries(series, first, count);
            cat.add(series + "0000", [=](Output& out) {
                // One frame more than claimed is requested because the intact one is removed next.
                // For a count of 5, six are made and five written, which matches the claimed
                // range.
                std::vector<Image> frames = shatterFrames(drawProp(stem(png)), count + 1, hashString(png));
                frames.erase(frames.begin());  // the series starts as the blow lands
                writeSeries(out, series, first, frames);
            });
        }
        std::string anim = e.attr("pngsprite");
        if (!anim.empty()) {
            // This series needs no png attribute: its picture is chosen by the stem of the series
            // path itself, and its frames run over a loop that stops short of t = 1.
            int first = std::atoi(e.attr("pngfirst").c_str()), count = std::max(1, std::atoi(e.attr("pngnum").c_str()));
            cat.claimSeries(anim, first, count);
            cat.add(anim + "0000", [=](Output& out) {
                std::vector<Image> frames;
                for (int f = 0; f < count; ++f) frames.push_back(drawProp(stem(anim), static_cast<float>(f) / count));
                writeSeries(out, anim, first, frames);
            });
        }
    }
}


// ---- the game's own furniture

SpriteFrames frames(std::initializer_list<Image> imgs, int delay) {
    // Gathers ready pictures into one sprite with a single delay. The order of the arguments is
    // the order of the frames, and for the furniture below that order often stands for a state.
    // Pictures are copied, as the elements of an initializer list are const.
    SpriteFrames sf;
    for (const Image& i : imgs) sf.frames.push_back(i);
    sf.delays = {delay};
    return sf;
}

Image statue(bool vashkel, bool broken, float glow) {
    Image img(32, 48);
    fillShape(img, ellipse(16, 46, 13, 3), rgb(0x000000, 0.45f));
    Color stone = vashkel ? rgb(0x5a5058) : rgb(0xa8a090);
    fillBevelled(img, rect(6, 36, 20, 11), grain(scaled(stone, 0.8f), 11, 2, 2), 2, 0.4f);
    // The broken form returns early, so glow has no effect on it. The jagged top comes from the
    // polygon's uneven upper corners, and the two small pieces lie beside the plinth as rubble.
    if (broken) {
        fillBevelled(img, polygon({9, 36, 23, 36, 22, 26, 18, 22, 15, 28, 11, 24}), grain(stone, 12, 2, 2), 2, 0.4f);
        fillBevelled(img, ellipse(24, 43, 4, 2.5f), solid(stone), 1, 0.4f);
        fillBevelled(img, circle(8, 42, 3), solid(stone), 1, 0.4f);
        return outlineSprite(img);
    }
    // The parts are united before they are bevelled, so light and shade run around the whole
    // figure and no edges show between head, body and wings.
    Shape figure = unite(polygon({9, 36, 23, 36, 21, 16, 11, 16}), circle(16, 12, 5));
    if (vashkel) {
        figure = unite(figure, polygon({12, 9, 9, 1, 14, 7}));
        figure = unite(figure, polygon({20, 9, 23, 1, 18, 7}));
        figure = unite(figure, polygon({4, 22, 11, 17, 11, 28}));
        figure = unite(figure, polygon({28, 22, 21, 17, 21, 28}));
    } else {
        figure = unite(figure, polygon({3, 12, 11, 17, 11, 24}));  // wings of a guardian
        figure = unite(figure, polygon({29, 12, 21, 17, 21, 24}));
    }
    fillBevelled(img, figure, grain(stone, 13, 2, 2), 2, 0.45f);
    // Glow blends the eyes from grey at 0 to light blue at 1, and adds a disc on the chest when
    // above 0. The other kind of statue keeps red eyes whatever the glow.
    Color eyes = vashkel ? rgb(0xff3020) : mix(rgb(0x3a3a3a), rgb(0x8af0ff), glow);
    fillShape(img, rect(13.5f, 11, 1.6f, 1.4f), eyes);
    fillShape(img, rect(17, 11, 1.6f, 1.4f), eyes);
    if (glow > 0) fillShape(img, circle(16, 26, 6), rgb(0x8af0ff, 0.5f * glow));
    return outlineSprite(img);
}

Image herringShrine(bool used) {
    Image img(32, 48);
    fillShape(img, ellipse(16, 46, 13, 3), rgb(0x000000, 0.45f));
    fillBevelled(img, rect(7, 30, 18, 16), grain(rgb(0x7a8a9a), 21, 2, 2), 2, 0.4f);
    Shape fish = unite(ellipse(15, 20, 8, 5), polygon({21, 20, 28, 14, 28, 26}));
    // A used shrine differs in two ways: the lower end of the fish's gradient turns a duller grey,
    // and the ring above it is left out.
    fillBevelled(img, fish, linear(0, 14, rgb(0xd8e4f0), 0, 26, used ? rgb(0x5a6a7a) : rgb(0x7aa0c8)), 2, 0.5f);
    fillShape(img, circle(11, 19, 1.2f), rgb(0x101010));
    if (!used) fillShape(img, ring(15, 9, 5, 1.4f), rgb(0xffe070));
    return outlineSprite(img);
}

Image fountain(bool full, float t) {
    Image img(32, 48);
    fillShape(img, ellipse(16, 46, 15, 3), rgb(0x000000, 0.45f));
    fillBevelled(img, ellipse(16, 40, 14, 6), solid(rgb(0x8a8478)), 2, 0.4f);
    fillShape(img, ellipse(16, 39, 11, 4), full ? rgb(0x3a7ab0) : rgb(0x3a3028));
    fillBevelled(img, rect(13, 20, 6, 18), solid(rgb(0x9a9488)), 2, 0.4f);
    fillBevelled(img, ellipse(16, 20, 8, 3), solid(rgb(0x9a9488)), 1.5f, 0.4f);
    if (full) {
        for (int k = -1; k <= 1; ++k) {
            // The three drops are a third of a cycle apart and fmod wraps them, so water is in the
            // air at every t. When the basin is not full this block is skipped and t has no
            // influence.
            float phase = std::fmod(t + (k + 1) / 3.0f, 1.0f);
            // The sine lifts the drop while the linear term pulls it down: y is 18 at the start,
            // about 16 at a quarter, 18 again halfway and 34 at the end, just above the basin. The
            // outer drops move 8 pixels sideways and the middle one falls straight.
            fillShape(img, circle(16 + k * 4 * phase * 2, 18 - 8 * std::sin(phase * 3.14159f) + phase * 16, 1.2f), rgb(0xb8e4ff));
        }
        fillShape(img, ellipse(16, 18, 2, 4), rgb(0xd8f2ff));
    }
    return outlineSprite(img);
}

Image bbq(bool open) {
    Image img(32, 32);
    fillShape(img, ellipse(16, 30, 12, 2.5f), rgb(0x000000, 0.45f));
    for (float x : {9.0f, 23.0f}) fillShape(img, capsule(x, 18, x - 2, 30, 1), rgb(0x2a2a2e));
    // Keeps only the lower half of an ellipse as the bowl. The closed lid is the upper half of the
    // same ellipse, so both halves must keep the same centre and radii to form one kettle.
    fillBevelled(img, intersect(ellipse(16, 14, 12, 9), rect(0, 14, 32, 10)), solid(rgb(0x3a3a40)), 2, 0.4f);
    if (open) {
        fillShape(img, ellipse(16, 14, 12, 3), rgb(0x1a1a1a));
        for (int i = 0; i < 5; ++i) fillShape(img, rect(6 + i * 4.5f, 12, 2, 4), rgb(0x8a5a2a));
        fillShape(img, circle(12, 10, 3), rgb(0xff8a2a, 0.8f));
        // The open lid has the same curve, raised by 8 pixels, and is drawn last so that it hangs
        // over the grill.
        fillBevelled(img, intersect(ellipse(16, 6, 12, 9), rect(0, 0, 32, 6)), solid(rgb(0x4a4a50)), 2, 0.4f);
    } else {
        fillBevelled(img, intersect(ellipse(16, 14, 12, 9), rect(0, 4, 32, 10)), solid(rgb(0x4a4a50)), 2, 0.4f);
        fillShape(img, rect(14, 4, 4, 2), rgb(0x8a8a90));
    }
    return outlineSprite(img);
}

Image fridge(bool open) {
    Image img(32, 48);
    fillShape(img, ellipse(16, 46, 12, 3), rgb(0x000000, 0.45f));
    fillBevelled(img, roundRect(6, 14, 20, 32, 3), solid(rgb(0xe8ecf0)), 2, 0.4f);
    if (open) {
        fillShape(img, roundRect(8, 16, 16, 28, 2), rgb(0xf8fff0));
        fillShape(img, rect(8, 26, 16, 1), rgb(0xb0b8c0));
        fillShape(img, rect(11, 20, 3, 6), rgb(0x5ab0e0));
        fillShape(img, rect(16, 28, 5, 4), rgb(0xd8a040));
        // The opened door is a narrow strip seen edge on. It starts at x = 24, 2 pixels inside the
        // cabinet that ends at 26, so the two look hinged.
        fillBevelled(img, roundRect(24, 14, 6, 32, 2), solid(rgb(0xd0d4d8)), 1.5f, 0.4f);
    } else {
        fillShape(img, rect(8, 24, 16, 1), rgb(0xa0a8b0));
        fillShape(img, rect(21, 17, 2, 5), rgb(0x8a9098));
        fillShape(img, rect(21, 27, 2, 8), rgb(0x8a9098));
    }
    return outlineSprite(img);
}

Image bookshelf(int variant) {
    Image img(32, 48);
    fillShape(img, ellipse(16, 46, 14, 3), rgb(0x000000, 0.45f));
    fillBevelled(img, rect(3, 6, 26, 40), grain(rgb(0x6a4422), 31, 4, 1.5f), 2, 0.4f);
    // Variants 1 to 3 differ only in this seed. Variant 0 draws no random numbers, as its loop
    // skips the books.
    Rng rng(40 + variant);
    for (int shelf = 0; shelf < 3; ++shelf) {
        float y = 9 + shelf * 12.0f;
        fillShape(img, rect(5, y, 22, 10), rgb(0x2a1a0c));
        // The skip comes after the dark recess is drawn, so an emptied case still shows its three
        // shelves.
        if (variant == 0) continue;  // the emptied shelf
        float x = 6;
        // A book that starts just below 25 and has the largest width ends before 28, which is
        // still on the wooden frame that runs to 29.
        while (x < 25) {
            float w = static_cast<float>(rng.range(2, 3.5));
            // About one place in seven stays empty. The position still has to advance by the
            // width, or the gap would vanish.
            if (rng.chance(0.15)) {
                x += w;
                continue;
            }
            Color c = shiftHsl(rgb(0x8a2a1a), static_cast<float>(rng.range(0, 360)), 0.8f);
            fillShape(img, rect(x, y + static_cast<float>(rng.range(1, 3)), w - 0.5f, 10 - static_cast<float>(rng.range(1, 3))), c);
            x += w;
        }
    }
    return outlineSprite(img);
}

Image lever(bool pulled) {
    Image img(32, 32);
    fillBevelled(img, roundRect(10, 20, 12, 8, 2), solid(rgb(0x5a5a62)), 2, 0.4f);
    // The sign of the angle gives the side: at 0.6 the handle leans right and its end is near
    // (22.2, 14.9), at -0.6 it leans left and ends near (9.8, 14.9).
    float a = pulled ? 0.6f : -0.6f;
    fillShape(img, capsule(16, 24, 16 + std::sin(a) * 11, 24 - std::cos(a) * 11, 1.3f), rgb(0x8a6a3a));
    // The knob repeats the handle's end point, so a change to the length of 11 or to the pivot at
    // (16, 24) has to be made in both lines.
    fillShape(img, circle(16 + std::sin(a) * 11, 24 - std::cos(a) * 11, 2.6f), pulled ? rgb(0x3ac03a) : rgb(0xc03a2a));
    return outlineSprite(img);
}

Image anvil(int state) {
    Image img(32, 32);
    fillShape(img, ellipse(16, 30, 13, 2.5f), rgb(0x000000, 0.45f));
    fillBevelled(img, rect(11, 22, 10, 8), solid(rgb(0x4a3a2a)), 2, 0.4f);  // the block
    Shape body = polygon({3, 11, 28, 11, 28, 15, 22, 17, 20, 22, 12, 22, 10, 17, 1, 14});
    Color metal = state == 0 ? rgb(0x5a5a66) : rgb(0x4a4a52);
    // The slanted gap is cut out before the body is bevelled, so each half gets its own lit and
    // shaded edges along the break.
    if (state == 2) body = subtract(body, polygon({14, 8, 18, 8, 15, 24, 12, 24}));  // split in two
    fillBevelled(img, body, solid(metal), 2, 0.5f);
    if (state == 0) fillShape(img, rect(6, 11, 20, 1.2f), rgb(0xc8c8d8));
    // States 1 and 2 both carry the dark crack line; the bright working edge and the glow belong
    // to state 0 alone.
    if (state >= 1) fillShape(img, capsule(14, 11, 17, 21, 0.5f), rgb(0x1a1a1a));
    if (state == 0) fillShape(img, circle(16, 8, 5), rgb(0xffd060, 0.35f));
    return outlineSprite(img);
}

Image coffin(bool open) {
    Image img(32, 32);
    Shape box = polygon({9, 3, 23, 3, 26, 10, 22, 30, 10, 30, 6, 10});
    fillBevelled(img, box, grain(rgb(0x4a2a1a), 51, 4, 1.5f), 2, 0.4f);
    if (open) {
        // The inside is the coffin's own outline moved inwards by 2.5 pixels, so the rim keeps an
        // even width around all corners.
        fillShape(img, offset(box, -2.5f), rgb(0x120806));
        fillShape(img, circle(16, 10, 3), rgb(0xe0d8c4));
    } else {
        fillShape(img, rect(15, 8, 2, 12), rgb(0xb0a080));
        fillShape(img, rect(11, 11, 10, 2), rgb(0xb0a080));
    }
    return outlineSprite(img);
}

Image grandChest(int frame) {
    Image img(32, 32);
    Material m{rgb(0x7a3a1a), rgb(0xd8b040), rgb(0x6e6a60)};
    fillShape(img, ellipse(16, 29, 14, 3), rgb(0x000000, 0.45f));
    fillBevelled(img, rect(3, 15, 26, 14), grain(m.wood, 61, 4, 1.2f), 2, 0.35f);
    for (float x : {5.0f, 15.0f, 25.0f}) fillShape(img, rect(x, 15, 2, 14), m.metal);
    // Frames 0 and 1 are both shut and differ only in the padlock. Frames 2, 3 and 4 open by a
    // third, two thirds and fully. Without the test frame 0 would come out as -1/3 and push the
    // lid down into the body.
    float open = frame <= 1 ? 0.0f : std::min(1.0f, (frame - 1) / 3.0f);
    if (open > 0) fillShape(img, rect(4, 12, 24, 4), rgb(0x1a0e06));
    // The light from inside appears only once the lid is more than half open, in frames 3 and 4.
    if (open > 0.5f) fillShape(img, circle(16, 13, 4), rgb(0xffe080, 0.6f));
    // The lid's top moves through 9, 6.7, 4.3 and 2. Shut, it covers y = 9 to 16 and so hides the
    // place of the dark gap, which is why it is drawn after the gap and the glow.
    float lidY = 9 - 7 * open;
    fillBevelled(img, roundRect(3, lidY, 26, 7, 3), grain(scaled(m.wood, 1.15f), 62, 4, 1.2f), 2, 0.4f);
    for (float x : {5.0f, 15.0f, 25.0f}) fillShape(img, rect(x, lidY, 2, 7), m.metal);
    if (frame == 0) {
        fillBevelled(img, roundRect(13, 14, 6, 7, 1), solid(rgb(0x8a8a90)), 1, 0.5f);
        strokeShape(img, ring(16, 13, 2.2f, 1.2f), rgb(0x8a8a90), 1);
    }
    return outlineSprite(img);
}

Image evilCrate(bool opened, float t) {
    // The chest picture already has its outline when it comes back. The eyes and the glow are
    // added on top and no second outline follows, which would thicken the contour.
    Image img = chest(Material{rgb(0x3a2a30), rgb(0x6a2a6a), rgb(0x3a3030)}, opened ? 1 : 0, 71);
    if (!opened) {
        // Over four frames the strength is 0.5, 1, 0.5 and 0, so the eyes pulse from dark red to
        // bright red and back once a cycle.
        float g = 0.5f + 0.5f * std::sin(t * 6.2832f);
        fillShape(img, circle(12, 21, 1.3f), mix(rgb(0x6a0a0a), rgb(0xff3a2a), g));
        fillShape(img, circle(20, 21, 1.3f), mix(rgb(0x6a0a0a), rgb(0xff3a2a), g));
    } else {
        fillShape(img, circle(16, 10, 6), rgb(0x8a2aff, 0.35f));
    }
    return img;
}

Image dirtPatch() {
    Image img(32, 32);
    fillShape(img, ellipse(16, 24, 12, 6), rgb(0x4a3420));
    Rng rng(81);
    for (int i = 0; i < 14; ++i)
        fillShape(img, circle(static_cast<float>(rng.range(6, 26)), static_cast<float>(rng.range(20, 28)), 1), rgb(0x6a4a30));
    return outlineSprite(img);
}

Image podium() {
    Image img(32, 48);
    fillShape(img, ellipse(18, 46, 12, 3), rgb(0x000000, 0.45f));
    fillBevelled(img, rect(12, 22, 12, 24), grain(rgb(0x6a4422), 91, 4, 1.5f), 2, 0.4f);
    fillBevelled(img, polygon({6, 16, 30, 12, 30, 20, 6, 24}), grain(rgb(0x7a5430), 92, 4, 1.5f), 2, 0.4f);
    fillShape(img, polygon({9, 16, 27, 13, 27, 18, 9, 21}), rgb(0xf0e2c0));
    fillShape(img, rect(17, 13, 1, 7), rgb(0x8a6a3a));
    return outlineSprite(img);
}

Image signpost() {
    Image img(32, 48);
    // The post is drawn first so that the board covers its upper part. The board's right end runs
    // to a point, which makes it an arrow.
    fillShape(img, rect(15, 14, 3, 32), rgb(0x6a4422));
    fillBevelled(img, polygon({4, 10, 24, 10, 29, 15, 24, 20, 4, 20}), grain(rgb(0x9a6a3a), 93, 4, 1.2f), 2, 0.4f);
    fillShape(img, rect(8, 14, 12, 1.2f), rgb(0x3a2410));
    return outlineSprite(img);
}

Image storePedestal() {
    Image img(32, 48);
    fillShape(img, ellipse(16, 46, 13, 3), rgb(0x000000, 0.45f));
    fillBevelled(img, rect(8, 24, 16, 22), grain(rgb(0x8a7a6a), 101, 3, 3), 2, 0.4f);
    fillBevelled(img, rect(4, 18, 24, 7), solid(rgb(0xa89888)), 2, 0.4f);
    fillShape(img, rect(6, 18, 20, 2), rgb(0x7a2a2a));  // a cloth on top
    return outlineSprite(img);
}

Image hiddenTrap() {
    Image img(32, 32);
    fillShape(img, roundRect(9, 18, 14, 9, 2), rgb(0x5a5048));
    strokeShape(img, roundRect(9, 18, 14, 9, 2), rgb(0x3a322c), 1);
    // Left without an outline, so the plate is marked off only by its thin brown rim and does not
    // stand out like the other furniture.
    return img;
}

Image forge() {
    Image img(32, 48);
    fillShape(img, ellipse(16, 46, 14, 3), rgb(0x000000, 0.45f));
    fillBevelled(img, rect(4, 24, 24, 22), grain(rgb(0x6a625a), 111, 3, 3), 2, 0.4f);
    fillShape(img, roundRect(9, 30, 14, 10, 4), rgb(0x1a0a06));
    fillShape(img, ellipse(16, 36, 6, 3), rgb(0xff8a2a));
    // The translucent disc is laid over mouth and embers together, so that the light spills onto
    // the stone around the opening.
    fillShape(img, circle(16, 35, 7), rgb(0xffa040, 0.35f));
    fillBevelled(img, rect(11, 8, 10, 16), solid(rgb(0x4a4440)), 2, 0.4f);
    return outlineSprite(img);
}

Image dispenser(int kind, int frame) {
    Image img(32, 48);
    // Kinds 0, 1 and 2 are green, red and blue, and any other number is violet. The numbers follow
    // the list of names in addFurnitureAssets.
    Color body = kind == 0 ? rgb(0x5a6a3a) : kind == 1 ? rgb(0x8a3a2a) : kind == 2 ? rgb(0x2a5a8a) : rgb(0x6a4a8a);
    fillShape(img, ellipse(16, 46, 12, 3), rgb(0x000000, 0.45f));
    fillBevelled(img, roundRect(5, 6, 22, 40, 3), solid(body), 2, 0.45f);
    fillShape(img, roundRect(8, 10, 16, 18, 2), rgb(0x1a2a2a));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            const char* glyphs[] = {"arrow", "food", "bottle", "dagger"};
            (void)glyphs;
            // The six goods differ by 50 degrees of hue each, counted along the rows, so the last
            // one is shifted by 250 degrees and no two are alike.
            fillShape(img, rect(10 + c * 4.5f, 13 + r * 7.0f, 3, 4), shiftHsl(rgb(0xd8a040), (c + r * 3) * 50.0f));
        }
    fillShape(img, rect(8, 32, 16, 4), rgb(0x101010));
    // The two lamps are the only thing the frame changes: dim in frame 0 and bright in frame 1.
    fillShape(img, circle(22, 40, 1.5f), frame ? rgb(0x6aff6a) : rgb(0x2a6a2a));
    fillShape(img, circle(18, 40, 1.5f), frame ? rgb(0xff6a2a) : rgb(0x6a2a0a));
    return outlineSprite(img);
}

Image portal(float t) {
    Image img(32, 48);
    fillShape(img, ellipse(16, 44, 12, 3), rgb(0x6a3aff, 0.4f));
    for (int k = 0; k < 12; ++k) {
        // Twelve steps of 0.52 radians come to nearly a full circle, so the motes are spread
        // almost evenly. The time term makes one whole turn per cycle, which closes the loop.
        float a = k * 0.52f + t * 6.2832f;
        // The motes take radii of 6, 8.5 and 11 in turn. Stretched by 1.4 in height, the widest
        // orbit reaches from about 12.6 to 43.4, inside the 48 pixel picture.
        float r = 6 + (k % 3) * 2.5f;
        fillShape(img, circle(16 + std::cos(a) * r, 28 + std::sin(a) * r * 1.4f, 1.4f), k % 2 ? rgb(0xb08aff) : rgb(0x6ad8ff));
    }
    // The dark core goes on after the motes so that it stays clear in the middle.
    fillShape(img, ellipse(16, 28, 5, 8), rgb(0x2a1a5a, 0.9f));
    return img;
}

Image splat(const std::string& kind, int variant) {
    Image img(32, 32);
    // Blood is the colour for any kind not named in the chain, so a misspelt kind comes out red.
    Color c = kind == "ashes" ? rgb(0x3a3632) : kind == "ectoplasm" ? rgb(0x8ae8c8) : kind == "goo" ? rgb(0x6ab02a)
              : kind == "ichor" ? rgb(0x6a3a8a) : rgb(0x8a0a10);
    // Kind and variant together make the seed, so the six stains of one kind have different shapes
    // and keep them from run to run.
    Rng rng(hashString(kind) + variant);
    float cx = 16 + static_cast<float>(rng.range(-3, 3)), cy = 22 + static_cast<float>(rng.range(-2, 2));
    fillShape(img, ellipse(cx, cy, static_cast<float>(rng.range(5, 8)), static_cast<float>(rng.range(2.5, 4))), c);
    // Higher variants are messier: variant 1 has 5 outlying drops and variant 6 has 10. Their
    // vertical distance is halved below, so the stain appears to lie flat on the floor.
    int drops = 4 + variant;
    for (int i = 0; i < drops; ++i) {
        float a = static_cast<float>(rng.range(0, 6.2832)), r = static_cast<float>(rng.range(5, 12));
        fillShape(img, ellipse(cx + std::cos(a) * r, cy + std::sin(a) * r * 0.5f, static_cast<float>(rng.range(0.8, 2.2)),
                               static_cast<float>(rng.range(0.6, 1.4))),
                  scaled(c, static_cast<float>(rng.range(0.8, 1.1))));
    }
    return img;
}

}  // namespace

void addFurnitureAssets(Catalogue& cat, const Context& ctx) {
    // The databases are read once, while assets are being registered, because the paths to
    // register come from them. The drawing itself is left to the jobs.
    std::vector<XmlElement> db = scanDatabases(ctx.sourceDir + "/data/game");
    // The default doors and chests of a branch that names none.
    addDoorSet(cat, "dungeon/door_wood3x3_ew_top.spr", "dungeon/door_wood3x3_ew_bottom.spr", "dungeon/door_wood3x3_ns_left.spr",
               "dungeon/door_wood3x3_ns_right.spr");
    // None of the words in materialFor occur in these paths, so the default chest and the doors
    // above it are plain wood.
    addChestSet(cat, "dungeon/chest1_open.png", "dungeon/chest1_closed.png", "dungeon/chest1_broken.png");
    addBranchDecorations(cat, db);

    cat.png("dungeon/statue_vashkel.png", [] { return statue(true, false, 0); });
    cat.png("dungeon/statue_vashkel_broken.png", [] { return statue(true, true, 0); });
    cat.claimSeries("dungeon/state_vashkel_break/state_vashkel_break", 0, 4);
    cat.add("dungeon/state_vashkel_break/state_vashkel_break0000", [](Output& out) {
        // Five frames are made and the intact first one removed, which leaves the four that were
        // claimed above.
        std::vector<Image> f = shatterFrames(statue(true, false, 0), 5, 777);
        f.erase(f.begin());
        writeSeries(out, "dungeon/state_vashkel_break/state_vashkel_break", 0, f);
    });
    // Frame 0 is the lit statue and frame 1 the dark one, so the glow argument runs from 1 to 0
    // here.
    cat.add("dungeon/statue_quest.spr", [](Output& out) { writeSprite(out, "dungeon/statue_quest.spr", frames({statue(false, false, 1), statue(false, false, 0)}, 1000)); });
    cat.png("dungeon/shrine_herring_god.png", [] { return herringShrine(false); });
    cat.png("dungeon/shrine_herring_god_used.png", [] { return herringShrine(true); });
    cat.add("dungeon/fountain.spr", [](Output& out) {
        writeSprite(out, "dungeon/fountain.spr", frames({fountain(true, 0), fountain(true, 0.25f), fountain(true, 0.5f), fountain(true, 0.75f)}, 150));
    });
    cat.add("dungeon/fountain_empty.spr", [](Output& out) { writeSprite(out, "dungeon/fountain_empty.spr", frames({fountain(false, 0)}, 1000)); });
    cat.add("dungeon/bbq_closed.spr", [](Output& out) { writeSprite(out, "dungeon/bbq_closed.spr", frames({bbq(false)}, 1000)); });
    cat.add("dungeon/bbq_open.spr", [](Output& out) { writeSprite(out, "dungeon/bbq_open.spr", frames({bbq(true)}, 1000)); });
    // Frame 0 is closed and frame 1 open. The lever and the coffin below use the same order, with
    // the resting state first.
    cat.add("dungeon/minifridge.spr", [](Output& out) { writeSprite(out, "dungeon/minifridge.spr", frames({fridge(false), fridge(true)}, 1000)); });
    cat.add("dungeon/bookshelf.spr", [](Output& out) {
        // The frame number is the variant, so frame 0 is the emptied shelf and 1 to 3 are filled
        // ones.
        writeSprite(out, "dungeon/bookshelf.spr", frames({bookshelf(0), bookshelf(1), bookshelf(2), bookshelf(3)}, 1000));
    });
    cat.add("dungeon/lever1.spr", [](Output& out) { writeSprite(out, "dungeon/lever1.spr", frames({lever(false), lever(true)}, 1000)); });
    cat.add("dungeon/anvil.spr", [](Output& out) { writeSprite(out, "dungeon/anvil.spr", frames({anvil(0)}, 1000)); });
    cat.add("dungeon/anvil_broken.spr", [](Output& out) { writeSprite(out, "dungeon/anvil_broken.spr", frames({anvil(1)}, 1000)); });
    cat.png("dungeon/vorrun_anvil_broken.png", [] { return anvil(2); });
    cat.add("dungeon/coffin-1.spr", [](Output& out) { writeSprite(out, "dungeon/coffin-1.spr", frames({coffin(false), coffin(true)}, 1000)); });
    cat.add("dungeon/grandchest.spr", [](Output& out) {
        writeSprite(out, "dungeon/grandchest.spr", frames({grandChest(0), grandChest(1), grandChest(2), grandChest(3), grandChest(4)}, 120));
    });
    cat.add("dungeon/crate_of_evil.spr", [](Output& out) {
        // The four times are a quarter apart, as the pulse in evilCrate has a period of 1.
        writeSprite(out, "dungeon/crate_of_evil.spr", frames({evilCrate(false, 0), evilCrate(false, 0.25f), evilCrate(false, 0.5f), evilCrate(false, 0.75f)}, 160));
    });
    cat.add("dungeon/crate_of_evil_opened.spr", [](Output& out) { writeSprite(out, "dungeon/crate_of_evil_opened.spr", frames({evilCrate(true, 0)}, 1000)); });
    cat.add("dungeon/patch_of_dirt.spr", [](Output& out) { writeSprite(out, "dungeon/patch_of_dirt.spr", frames({dirtPatch()}, 1000)); });
    cat.png("dungeon/podium_scroll.png", podium);
    cat.add("dungeon/signpost.spr", [](Output& out) { writeSprite(out, "dungeon/signpost.spr", frames({signpost()}, 1000)); });
    cat.png("dungeon/store_pedestal.png", storePedestal);
    cat.png("dungeon/trap_hidden.png", hiddenTrap);
    cat.png("dungeon/crafting_forge.png", forge);
    // The position in this list is the kind handed to dispenser, which picks the body colour by
    // it; bolts are 0 and thrown is 3.
    const char* dispensers[] = {"bolts", "food", "drink", "thrown"};
    for (int k = 0; k < 4; ++k) {
        std::string base = std::string("dungeon/dispenser_") + dispensers[k];
        cat.claimSeries(base, 0, 2);
        // The two pictures are the dim and the lit state, and their number has to equal the 2
        // claimed just before.
        cat.add(base + "0000", [base, k](Output& out) { writeSeries(out, base, 0, {dispenser(k, 0), dispenser(k, 1)}); });
    }
    cat.claimSeries("dungeon/portalB/portalB", 0, 5);
    cat.add("dungeon/portalB/portalB0000", [](Output& out) {
        std::vector<Image> f;
        // Time runs 0, 0.2, 0.4, 0.6, 0.8, so the turn of the motes continues into the first frame
        // without a doubled picture.
        for (int i = 0; i < 5; ++i) f.push_back(portal(i / 5.0f));
        writeSeries(out, "dungeon/portalB/portalB", 0, f);
    });
    for (const char* kind : {"ashes", "blood", "ectoplasm", "goo", "ichor"})
        for (int v = 1; v <= 6; ++v) {
            // The job needs its own copy of the name, here as a string. The fixed 0 in the path
            // gives two digits, as in mess_blood01.png, as long as the variant stays below 10.
            std::string k = kind;
            cat.png("dungeon/mess_" + k + "0" + std::to_string(v) + ".png", [k, v] { return splat(k, v); });
        }
}

}  // namespace gen
