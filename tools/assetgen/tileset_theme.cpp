/*
 * Gives a tile set its look from nothing but its path: surface colours, growth colours with their
 * strengths, and a shift in the order of wall decorations. The path is hashed into the seed first,
 * then searched for words group by group; the first group with a hit wins, so the order of the
 * groups matters. A path without a hit takes a hue drawn from that seed.
 */
#include "tileset_theme.h"

#include "rng.h"

namespace gen {

namespace {

// Finds the word anywhere in the path, inside longer words too, and minds case: "ice" is found in
// "dice" but not in "Ice".
bool has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

}  // namespace

Theme themeFor(const std::string& path) {
    Theme t;
    t.seed = static_cast<uint32_t>(hashString(path));
    if (has(path, "frost") || has(path, "ice") || has(path, "snow") || has(path, "glac")) {
        t.stone = rgb(0x8a9cb0); t.mortar = rgb(0x3a4656); t.top = rgb(0x2e3a4a); t.rim = rgb(0xb8d8f0);
        t.floor = rgb(0x9aaec0); t.floorJoint = rgb(0x4a5a6a); t.bank = rgb(0xc0d4e4); t.banner = rgb(0x2a4a8a);
        // rockTop lays the accent where its noise exceeds 1 - 0.14 = 0.86, so a larger amount
        // spreads the growth further.
        t.topAccent = rgb(0xc8e0f4); t.topAccentAmount = 0.14f;
        t.faceAccent = rgb(0xdff0ff); t.faceAccentAmount = 0.25f;
        t.floorAccent = rgb(0xeef8ff); t.floorAccentAmount = 0.3f;
        // Added to the running decoration number: the first decorated wall gives (1 - 1 + 1) % 4 =
        // 1, a banner, where a shift of 0 gives the torch.
        t.decorShift = 1;
    } else if (has(path, "ember") || has(path, "fire") || has(path, "ash") || has(path, "lava") || has(path, "hell")) {
        t.stone = rgb(0x4a3a36); t.mortar = rgb(0x1a0c08); t.top = rgb(0x2a1c1a); t.rim = rgb(0xd8602a);
        t.floor = rgb(0x5a4640); t.floorJoint = rgb(0x1c0e0a); t.bank = rgb(0x3a2a26); t.banner = rgb(0x8a1a10);
        t.topAccent = rgb(0xff6a20); t.topAccentAmount = 0.12f;
        t.faceAccent = rgb(0xff7a2a); t.faceAccentAmount = 0.12f;
        t.floorAccent = rgb(0x8a3a1a); t.floorAccentAmount = 0.2f;
        t.decorShift = 0;
    } else if (has(path, "drown") || has(path, "sea") || has(path, "water") || has(path, "sunk") || has(path, "tide")) {
        t.stone = rgb(0x4a6a6a); t.mortar = rgb(0x1a2a2a); t.top = rgb(0x24383a); t.rim = rgb(0x7ab0a8);
        t.floor = rgb(0x56706a); t.floorJoint = rgb(0x1e2e2c); t.bank = rgb(0x5a6a5a); t.banner = rgb(0x1a5a6a);
        t.topAccent = rgb(0x2a6a4a); t.topAccentAmount = 0.25f;
        t.faceAccent = rgb(0x3a7a4a); t.faceAccentAmount = 0.3f;
        t.floorAccent = rgb(0x3a6a5a); t.floorAccentAmount = 0.3f;
        t.decorShift = 2;
    } else if (has(path, "cellar") || has(path, "moss") || has(path, "crypt") || has(path, "grave")) {
        t.stone = rgb(0x6e6a60); t.mortar = rgb(0x24221e); t.top = rgb(0x34302c); t.rim = rgb(0xa8a090);
        t.floor = rgb(0x746a5a); t.floorJoint = rgb(0x2a2620); t.bank = rgb(0x6a6250); t.banner = rgb(0x7a1a1a);
        t.topAccent = rgb(0x4a6a2a); t.topAccentAmount = 0.18f;
        t.faceAccent = rgb(0x5a7a2a); t.faceAccentAmount = 0.22f;
        t.floorAccent = rgb(0x5a6a3a); t.floorAccentAmount = 0.15f;
        t.decorShift = 0;
    } else {
        Rng rng(t.seed);
        float hue = static_cast<float>(rng.range(0, 360));
        auto tinted = [&](uint32_t hex) { return shiftHsl(rgb(hex), hue, 0.6f); };
        t.stone = tinted(0x6a6460); t.mortar = tinted(0x26221e); t.top = tinted(0x322e2a); t.rim = tinted(0xa09890);
        t.floor = tinted(0x6a6258); t.floorJoint = tinted(0x282420); t.bank = tinted(0x6a6250); t.banner = tinted(0x7a2a1a);
        // The amounts stay 0 here, so no growth is laid over the surfaces; faceAccent still
        // colours the spill on cracked walls.
        t.topAccent = tinted(0x5a5a3a); t.faceAccent = tinted(0x5a5a3a); t.floorAccent = tinted(0x5a5a3a);
        t.decorShift = rng.below(4);
    }
    return t;
}

}  // namespace gen
