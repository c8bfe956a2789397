/*
 * Turns a creature's name into the frames of one animation. creatureAnimation asks design for a
 * body plan, colours, clothes, weapon and seed, then gives each frame a time t between 0 and 1.
 * Humanoid, Golem and Ghost bodies go through humanPose and drawFigure; the others get a Motion, a
 * draw function of their own, and finish, which flattens, tints and outlines the picture. Nothing
 * is kept between calls: random numbers come from generators seeded with the name's hash, so
 * separate calls for one name agree on what the creature looks like. Side views are drawn facing
 * right and mirrored for left.
 */
#include "creatures.h"

#include "props.h"
#include "puppet.h"
#include "rng.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;

enum class Body { Humanoid, Beast, Spider, Blob, Flyer, Serpent, Plant, Golem, Ghost, Eye };

// What a name settles before anything is drawn. look and weapon matter only to Humanoid, Golem and
// Ghost bodies, while accent and wings are read only by the draw functions below. seed also places
// the spots of blobs and plants.
struct Design {
    Body body = Body::Humanoid;
    Color main, accent, eye;
    Look look;
    Held weapon = Held::None;
    bool wings = false;
    int legs = 4;
    uint64_t seed = 0;
};

bool has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

// A word counts wherever it occurs in the lower-cased name, and the first hit in a chain wins, so
// the order of the tests is part of the result. Colour, body and clothes are separate chains over
// the same name: "Fire Golem" takes 0xc0401a from the first and Body::Golem from the second,
// matches no clothing word, and is dressed by the golem block near the end.
Design design(const std::string& rawName) {
    std::string n;
    // tolower is undefined for negative values, which a plain char may hold for bytes above 127;
    // the cast to unsigned char keeps such names valid input.
    for (char c : rawName) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Design d;
    d.seed = hashString(n);
    // The draws come in a fixed order: hue, a body if no word chose one, hair, weapon. The hue is
    // drawn even when a colour word then replaces it, so a new colour word leaves hair and weapon
    // as they were. Adding or moving a draw here changes the look of creatures that already exist.
    Rng rng(d.seed);
    // Colour by the words that name an element or a material; otherwise the name's own hue.
    Color base = shiftHsl(rgb(0x8a6a4a), static_cast<float>(rng.range(0, 360)), 0.9f);
    if (has(n, "fire") || has(n, "flame") || has(n, "ember") || has(n, "magma") || has(n, "hell") || has(n, "imp")) base = rgb(0xc0401a);
    else if (has(n, "ice") || has(n, "frost") || has(n, "snow") || has(n, "cold")) base = rgb(0x7ab0d8);
    else if (has(n, "poison") || has(n, "toxic") || has(n, "bog") || has(n, "swamp") || has(n, "slime") || has(n, "goblin")) base = rgb(0x5a8a2a);
    else if (has(n, "shadow") || has(n, "dark") || has(n, "void") || has(n, "cult") || has(n, "night")) base = rgb(0x4a2a6a);
    else if (has(n, "bone") || has(n, "skelet") || has(n, "ghost") || has(n, "spirit") || has(n, "wraith")) base = rgb(0xd8d0c0);
    else if (has(n, "stone") || has(n, "rock") || has(n, "golem") || has(n, "statue") || has(n, "gargoyle")) base = rgb(0x7a7468);
    else if (has(n, "blood") || has(n, "vampire") || has(n, "crimson")) base = rgb(0x8a1a22);
    else if (has(n, "gold") || has(n, "bailiff")) base = rgb(0xc8a030);
    else if (has(n, "rat") || has(n, "wolf") || has(n, "bear") || has(n, "boar") || has(n, "dog") || has(n, "hound")) base = rgb(0x7a5a3a);
    d.main = base;
    d.accent = shiftHsl(base, 30, 1.1f, -0.15f);
    d.eye = has(n, "undead") || has(n, "skelet") || has(n, "wraith") || has(n, "ghost") ? rgb(0x7affd8) : rgb(0xffd040);
    // Body plan by words.
    if (has(n, "spider") || has(n, "crawler") || has(n, "scorpion") || has(n, "beetle") || has(n, "ant")) d.body = Body::Spider;
    else if (has(n, "slime") || has(n, "ooze") || has(n, "jelly") || has(n, "blob") || has(n, "pudding") || has(n, "goo")) d.body = Body::Blob;
    else if (has(n, "bat") || has(n, "wisp") || has(n, "moth") || has(n, "wasp") || has(n, "bird") || has(n, "crow") || has(n, "fly")) {
        d.body = Body::Flyer;
        // A wisp shares the flyer's movement but not its wings; this flag makes drawFlyer choose
        // between the two drawings.
        d.wings = !has(n, "wisp");
    } else if (has(n, "eye") || has(n, "beholder") || has(n, "orb")) d.body = Body::Eye;
    else if (has(n, "snake") || has(n, "serpent") || has(n, "worm") || has(n, "eel") || has(n, "naga") || has(n, "wyrm")) d.body = Body::Serpent;
    else if (has(n, "fung") || has(n, "mushroom") || has(n, "shroom") || has(n, "plant") || has(n, "vine") || has(n, "tree") || has(n, "spore")) d.body = Body::Plant;
    else if (has(n, "golem") || has(n, "elemental") || has(n, "statue") || has(n, "gargoyle") || has(n, "construct")) d.body = Body::Golem;
    else if (has(n, "ghost") || has(n, "spirit") || has(n, "wraith") || has(n, "spectre") || has(n, "shade")) d.body = Body::Ghost;
    else if (has(n, "rat") || has(n, "wolf") || has(n, "dog") || has(n, "hound") || has(n, "boar") || has(n, "bear") || has(n, "cat") ||
             has(n, "lizard") || has(n, "beast") || has(n, "toad") || has(n, "frog") || has(n, "burrow") || has(n, "mole"))
        d.body = Body::Beast;
    else if (has(n, "skelet") || has(n, "zomb") || has(n, "ghoul") || has(n, "goblin") || has(n, "orc") || has(n, "cult") || has(n, "knight") ||
             has(n, "bandit") || has(n, "thief") || has(n, "mage") || has(n, "priest") || has(n, "lord") || has(n, "vashkel") || has(n, "troll") ||
             has(n, "ogre") || has(n, "guard") || has(n, "shopkeeper") || has(n, "fenwick") || has(n, "bailiff") || has(n, "dwarf") ||
             has(n, "kobold") || has(n, "imp") || has(n, "man") || has(n, "woman") || has(n, "warrior") || has(n, "witch"))
        d.body = Body::Humanoid;
    else {
        // With no body word the seed picks one of six plans. wings is set whichever one comes up,
        // since only drawFlyer looks at it.
        const Body choices[] = {Body::Humanoid, Body::Beast, Body::Spider, Body::Blob, Body::Flyer, Body::Serpent};
        d.body = choices[rng.below(6)];
        d.wings = true;
    }
    // Humanoids: dress them by their words.
    Look& L = d.look;
    // Defaults come first, then at most one word group replaces some of them, and the Golem and
    // Ghost blocks at the end overrule both. A "Skeletal Golem" is first given a skull and width
    // 0.7, then ends with Head::Bald and width 1.6.
    L.cape = false;
    L.mail = false;
    L.tunic = d.main;
    L.trousers = scaled(d.main, 0.6f);
    L.hair = shiftHsl(rgb(0x4a3018), static_cast<float>(rng.range(-30, 30)));
    const Held weapons[] = {Held::Sword, Held::Axe, Held::Mace, Held::Dagger, Held::Staff};
    d.weapon = weapons[rng.below(5)];
    if (has(n, "skelet")) {
        L.head = Head::Skull;
        L.skin = rgb(0xe8e0cc);
        L.tunic = rgb(0xd8d0bc);
        L.trousers = rgb(0xc8c0ac);
        L.boots = rgb(0xd8d0bc);
        L.width = 0.7f;
        L.glowEyes = true;
        L.eyes = d.eye;
    } else if (has(n, "zomb") || has(n, "ghoul")) {
        L.skin = rgb(0x8aa070);
        L.tunic = rgb(0x5a5040);
        L.head = Head::Bald;
    } else if (has(n, "goblin") || has(n, "kobold") || has(n, "imp")) {
        L.skin = has(n, "imp") ? rgb(0xc04a2a) : rgb(0x7aa040);
        L.scale = 0.78f;
        L.head = has(n, "imp") ? Head::Horns : Head::Bald;
        L.tunic = rgb(0x6a4a2a);
    } else if (has(n, "cult") || has(n, "mage") || has(n, "priest") || has(n, "witch")) {
        L.head = Head::Hood;
        L.hair = d.main;
        L.tunic = d.main;
        L.trousers = scaled(d.main, 0.8f);
        d.weapon = Held::Staff;
    } else if (has(n, "knight") || has(n, "guard") || has(n, "bailiff")) {
        L.head = Head::Helmet;
        L.mail = true;
        L.armour = rgb(0x9a9aa4);
        d.weapon = Held::Sword;
    } else if (has(n, "vashkel") || has(n, "lord")) {
        L.head = Head::Horns;
        L.skin = rgb(0x6a6a80);
        L.mail = true;
        L.armour = rgb(0x2a2230);
        L.tunic = rgb(0x4a0a1a);
        L.cape = true;
        L.cloak = rgb(0x1a0a14);
        L.scale = 1.25f;
        L.width = 1.2f;
        L.eyes = rgb(0xff3020);
        d.weapon = Held::Sword;
    } else if (has(n, "troll") || has(n, "ogre")) {
        L.skin = has(n, "troll") ? rgb(0x6a8a6a) : rgb(0xb08a6a);
        L.scale = 1.3f;
        L.width = 1.5f;
        L.head = Head::Bald;
        d.weapon = Held::Mace;
    } else if (has(n, "shopkeeper") || has(n, "fenwick")) {
        L.tunic = rgb(0x3a5a8a);
        L.head = Head::Hair;
        d.weapon = Held::None;
    }
    // Tests the chosen body rather than a word, because elementals, statues, gargoyles and
    // constructs share this plan too. It has to stay after the clothing chain, which would
    // otherwise put its own skin, head or weapon back.
    if (d.body == Body::Golem) {
        L.skin = d.main;
        L.tunic = d.main;
        L.trousers = scaled(d.main, 0.85f);
        L.boots = scaled(d.main, 0.7f);
        L.head = Head::Bald;
        L.width = 1.6f;
        L.scale = 1.15f;
        L.eyes = rgb(0x6ae0ff);
        d.weapon = Held::None;
    }
    if (d.body == Body::Ghost) {
        L.head = Head::Hood;
        L.hair = d.main;
        L.tunic = d.main;
        L.trousers = d.main;
        L.boots = d.main;
        L.skin = rgb(0xe0e8f0);
        d.weapon = Held::None;
    }
    return d;
}

// ---- non-human bodies, drawn side-on (facing right), front or back; t is the animation time

struct Motion {
    float bob = 0, lunge = 0, squash = 0, open = 0, fall = 0, glow = 0;
};

// The row of eyes is centred on x whatever the count: 2 eyes with spacing 4 land at x - 2 and x +
// 2, and a single eye lands on x itself. Each pupil is painted straight after its eye so that it
// stays on top.
void eyesAt(Image& img, float x, float y, float r, Color c, int count, float spacing) {
    for (int i = 0; i < count; ++i) {
        float ex = x + (i - (count - 1) / 2.0f) * spacing;
        fillShape(img, circle(ex, y, r), c);
        fillShape(img, circle(ex, y, r * 0.45f), rgb(0x0a0a0a));
    }
}

// Later shapes cover earlier ones, so the call order is the depth order: legs and tail first, the
// body over their roots, then the head and its details. Lengths are multiples of s, so one drawing
// serves both creature sizes. lunge moves the side view only; the front and back views stay
// centred on W / 2.
void drawBeast(Image& img, const Design& d, View v, const Motion& m, float s) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    float cx = W / 2 + m.lunge * 4 * s, ground = H - 1;
    float bodyY = ground - 9 * s + m.bob;
    Color dark = scaled(d.main, 0.7f);
    if (v == View::Side) {
        for (int i = 0; i < 4; ++i) {
            // i % 2 chooses the hind or fore leg and i / 2 the pair, so at s = 1 the four legs
            // stand 6 left, 6 right, 4 left and 8 right of the centre. The second pair is darker
            // to set it apart from the first.
            float lx = cx - 6 * s + (i % 2) * 12 * s + (i / 2) * 2 * s;
            float swing = std::sin(m.bob * 2 + i) * 1.5f * s;
            fillShape(img, capsule(lx, bodyY + 2 * s, lx + swing, ground - 1, 1.5f * s), i / 2 ? dark : d.main);
        }
        fillShape(img, capsule(cx - 10 * s, bodyY - 1 * s, cx - 15 * s, bodyY - 5 * s + m.bob, 1.0f * s), dark);  // tail
        fillShape(img, ellipse(cx, bodyY, 10 * s, 5.5f * s), d.main);
        fillShape(img, ellipse(cx, bodyY + 2 * s, 8 * s, 2.5f * s), d.accent);
        float hx = cx + 11 * s, hy = bodyY - 3 * s;
        fillShape(img, ellipse(hx, hy, 5 * s, 4 * s), d.main);
        fillShape(img, polygon({hx + 3 * s, hy - 1 * s, hx + 9 * s, hy + 1 * s + m.open * 2 * s, hx + 3 * s, hy + 3 * s}), d.main);
        fillShape(img, polygon({hx - 2 * s, hy - 3 * s, hx - 4 * s, hy - 8 * s, hx + 1 * s, hy - 4 * s}), dark);  // ear
        fillShape(img, circle(hx + 2 * s, hy - 1 * s, 1.2f * s), d.eye);
        if (m.open > 0) fillShape(img, polygon({hx + 4 * s, hy + 2 * s, hx + 9 * s, hy + 1 * s + m.open * 3 * s, hx + 4 * s, hy + 3.5f * s}), rgb(0x6a1010));
    } else {
        fillShape(img, ellipse(W / 2, bodyY, 8 * s, 6 * s), d.main);
        for (float lx : {W / 2 - 5 * s, W / 2 + 5 * s}) fillShape(img, capsule(lx, bodyY + 2 * s, lx, ground - 1, 1.6f * s), dark);
        if (v == View::Front) {
            float hy = bodyY - 4 * s;
            fillShape(img, circle(W / 2, hy, 5 * s), d.main);
            fillShape(img, polygon({W / 2 - 4 * s, hy - 2 * s, W / 2 - 6 * s, hy - 8 * s, W / 2 - 1 * s, hy - 4 * s}), dark);
            fillShape(img, polygon({W / 2 + 4 * s, hy - 2 * s, W / 2 + 6 * s, hy - 8 * s, W / 2 + 1 * s, hy - 4 * s}), dark);
            eyesAt(img, W / 2, hy - 0.5f * s, 1.2f * s, d.eye, 2, 4 * s);
            fillShape(img, ellipse(W / 2, hy + 2.5f * s, 2 * s, 1.2f * s + m.open * s), m.open > 0 ? rgb(0x6a1010) : dark);
        } else {
            fillShape(img, capsule(W / 2, bodyY, W / 2 + 2 * s, bodyY - 8 * s, 1.0f * s), dark);
        }
    }
}

// Legs are painted before the body so that it hides their roots. The feet stay at H - 1 while hips
// and knees follow cy, so a bob raises and lowers the body between planted feet.
void drawSpider(Image& img, const Design& d, View v, const Motion& m, float s) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    float cx = W / 2 + m.lunge * 4 * s, cy = H - 8 * s + m.bob;
    Color legC = scaled(d.main, 0.55f);
    for (int i = 0; i < 8; ++i) {
        // Legs 0 to 3 go left and 4 to 7 go right, with k spreading each set: at s = 1 the feet
        // stand 11, 13.5, 16 and 18.5 from the centre. Every leg is two capsules that meet at the
        // knee.
        float side = i < 4 ? -1.0f : 1.0f;
        float k = static_cast<float>(i % 4);
        float ax = cx + side * 2 * s, ay = cy - 1 * s + k * 0.6f * s;
        float kx = cx + side * (8 + k * 1.5f) * s, ky = cy - 6 * s + k * 2 * s + std::sin(m.bob + i) * s;
        float fx = cx + side * (11 + k * 2.5f) * s, fy = H - 1;
        fillShape(img, capsule(ax, ay, kx, ky, 0.9f * s), legC);
        fillShape(img, capsule(kx, ky, fx, fy, 0.7f * s), legC);
    }
    bool side = v == View::Side;
    fillShape(img, ellipse(cx - (side ? 4 * s : 0), cy - (v == View::Front ? 0 : 2 * s), 7 * s, 5.5f * s), d.main);
    fillShape(img, ellipse(cx - (side ? 4 * s : 0), cy - 3 * s, 4 * s, 2.5f * s), d.accent);
    if (v != View::Back) {
        float hx = cx + (side ? 5 * s : 0), hy = cy + (side ? 0 : 2 * s);
        fillShape(img, circle(hx, hy, 3.5f * s), scaled(d.main, 0.85f));
        eyesAt(img, hx + (side ? 1 * s : 0), hy - 0.5f * s, 0.8f * s, rgb(0xff3020), side ? 2 : 4, 1.8f * s);
        if (m.open > 0) {
            fillShape(img, capsule(hx - 1.5f * s, hy + 2 * s, hx - 1 * s, hy + 4 * s + m.open * s, 0.5f * s), rgb(0xe8e0d0));
            fillShape(img, capsule(hx + 1.5f * s, hy + 2 * s, hx + 1 * s, hy + 4 * s + m.open * s, 0.5f * s), rgb(0xe8e0d0));
        }
    }
}

void drawBlob(Image& img, const Design& d, View v, const Motion& m, float s) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // Width is multiplied and height divided by the same factor, so the blob keeps its area.
    // Halfway through an attack m.squash is -1 and the factor 0.75, which at s = 1 gives rx 8.25
    // and ry 12 instead of 11 and 9. cy is worked out from ry, so the base stays on the ground
    // line.
    float squash = 1 + m.squash * 0.25f;
    float rx = 11 * s * squash, ry = 9 * s / squash;
    float cx = W / 2 + m.lunge * 5 * s, cy = H - 1 - ry;
    // The rectangle squares off the lower half of the ellipse, giving the blob a flat base to sit
    // on.
    Shape body = unite(ellipse(cx, cy, rx, ry), rect(cx - rx, cy, 2 * rx, ry));
    fillShape(img, body, radial(cx - rx * 0.3f, cy - ry * 0.4f, rx * 1.6f, scaled(d.main, 1.35f), scaled(d.main, 0.7f)));
    fillShape(img, ellipse(cx - rx * 0.35f, cy - ry * 0.45f, rx * 0.25f, ry * 0.18f), rgb(0xffffff, 0.55f));
    // A new generator with the same seed for each frame repeats the same draws, so the spots stay
    // put on the body instead of jumping about; their range follows rx and ry and moves with the
    // squash.
    Rng rng(d.seed);
    for (int i = 0; i < 3; ++i)
        fillShape(img, circle(cx + static_cast<float>(rng.range(-rx * 0.5, rx * 0.5)), cy + static_cast<float>(rng.range(0, ry * 0.6)), 1.2f * s), scaled(d.main, 0.55f));
    if (v != View::Back) {
        float ex = v == View::Side ? cx + rx * 0.35f : cx;
        eyesAt(img, ex, cy - ry * 0.1f, 1.7f * s, rgb(0xf8f8f0), 2, 4.5f * s);
        if (m.open > 0) fillShape(img, ellipse(ex, cy + ry * 0.4f, 3 * s, m.open * 2.5f * s + 0.5f), rgb(0x2a0a0a));
    }
}

void drawFlyer(Image& img, const Design& d, View v, const Motion& m, float s, float t) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // Hovers around 55% of the height instead of standing on a ground line. While idle, m.bob adds
    // to the sine here, so at s = 1 the body moves up to 4 pixels either way.
    float cx = W / 2 + m.lunge * 5 * s, cy = H * 0.55f + m.bob + 3 * std::sin(t * 2 * kPi) * s;
    if (d.wings) {
        float flap = std::sin(t * 4 * kPi);
        for (float side : {-1.0f, 1.0f}) {
            float span = (v == View::Side ? 9.0f : 13.0f) * s;
            fillShape(img, polygon({cx, cy - 1 * s, cx + side * span, cy - 8 * s * flap - 2 * s, cx + side * span * 0.8f, cy + 4 * s,
                                    cx + side * span * 0.4f, cy + 1 * s}),
                      scaled(d.main, 0.75f));
        }
        fillShape(img, ellipse(cx, cy, 4.5f * s, 5.5f * s), d.main);
        fillShape(img, polygon({cx - 3 * s, cy - 4 * s, cx - 4 * s, cy - 8 * s, cx - 1 * s, cy - 5 * s}), d.main);
        fillShape(img, polygon({cx + 3 * s, cy - 4 * s, cx + 4 * s, cy - 8 * s, cx + 1 * s, cy - 5 * s}), d.main);
        if (v != View::Back) eyesAt(img, cx + (v == View::Side ? 2 * s : 0), cy - 1.5f * s, 0.9f * s, d.eye, v == View::Side ? 1 : 2, 3 * s);
    } else {
        // A wisp: a glowing core with a flickering tail.
        fillShape(img, circle(cx, cy, 9 * s), radial(cx, cy, 9 * s, withAlpha(d.main, 0.9f), withAlpha(d.main, 0)));
        fillShape(img, circle(cx, cy, 4 * s), scaled(d.main, 1.5f));
        fillShape(img, circle(cx, cy, 2 * s), rgb(0xffffff));
        fillShape(img, taperedCapsule(cx, cy + 3 * s, 2.5f * s, cx - 2 * s * std::sin(t * 2 * kPi), cy + 12 * s, 0.5f * s), scaled(d.main, 1.2f));
    }
}

void drawEye(Image& img, const Design& d, View v, const Motion& m, float s, float t) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    float cx = W / 2 + m.lunge * 4 * s, cy = H * 0.5f + m.bob + 2 * std::sin(t * 2 * kPi) * s;
    // The five tentacles are painted before the ball, which covers their upper ends. Adding i to
    // the phase keeps them from swaying in step.
    for (int i = 0; i < 5; ++i) {
        float x = cx - 6 * s + i * 3 * s;
        fillShape(img, taperedCapsule(x, cy + 6 * s, 1.2f * s, x + std::sin(t * 2 * kPi + i) * 2 * s, cy + 16 * s, 0.4f * s), scaled(d.main, 0.8f));
    }
    fillShape(img, circle(cx, cy, 9 * s), d.main);
    if (v != View::Back) {
        float lx = v == View::Side ? 3 * s : 0;
        fillShape(img, circle(cx + lx, cy, 6 * s), rgb(0xf4f0e8));
        // Iris and pupil are pushed further sideways than the white, 3.9 and 4.2 against 3 at s =
        // 1, so the side view looks ahead. Any glow changes the iris colour, and a full glow
        // widens it from 3 to 4.
        fillShape(img, circle(cx + lx * 1.3f, cy, 3 * s + m.glow * s), m.glow > 0 ? rgb(0xff6a2a) : rgb(0x5a2a8a));
        fillShape(img, circle(cx + lx * 1.4f, cy, 1.4f * s), rgb(0x0a0a0a));
    }
}

void drawSerpent(Image& img, const Design& d, View v, const Motion& m, float s, float t) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    float ground = H - 3 * s;
    int seg = 9;
    float headX = W / 2 + (v == View::Side ? 8 * s : 0) + m.lunge * 6 * s;
    float headY = ground - 12 * s - m.open * 2 * s + m.bob;
    // Ten circles are painted from the tail (u = 1) to the neck (u = 0), so each one overlaps the
    // one behind it and the head goes on last.
    for (int i = seg; i >= 0; --i) {
        float u = static_cast<float>(i) / seg;
        float x = v == View::Side ? headX - u * 22 * s : W / 2 + std::sin(u * 6 + t * 2 * kPi) * 6 * s;
        // Side-on, the height follows the square of 1 - u: at s = 1 the neck is 12 above the
        // ground, the middle 3 and the tail 0, before the ripple is added. That matches headY, so
        // the neck meets the head. From the front the body winds straight down from the head.
        float y = v == View::Side ? ground - (1 - u) * 12 * s * (1 - u) + std::sin(u * 8 + t * 2 * kPi) * 1.5f * s : headY + u * 12 * s;
        float r = (2.2f + 1.6f * (1 - std::fabs(u - 0.4f))) * s;
        fillShape(img, circle(x, y, r), i % 2 ? d.main : d.accent);
    }
    fillShape(img, ellipse(headX, headY, 4.5f * s, 3.5f * s), d.main);
    if (v != View::Back) {
        eyesAt(img, headX + (v == View::Side ? 1.5f * s : 0), headY - 1 * s, 0.9f * s, rgb(0xffe040), v == View::Side ? 1 : 2, 3 * s);
        if (m.open > 0) fillShape(img, capsule(headX + 3 * s, headY + 1 * s, headX + 7 * s, headY + 1 * s + m.open * s, 0.4f * s), rgb(0xd02a3a));
    }
}

void drawPlant(Image& img, const Design& d, View v, const Motion& m, float s) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    float cx = W / 2 + m.lunge * 3 * s, ground = H - 1;
    float sway = m.bob * 0.6f;
    fillShape(img, taperedCapsule(cx, ground, 3.5f * s, cx + sway, ground - 14 * s, 2.5f * s), rgb(0xe8dcc0));
    // Clipping the ellipse a little below its centre leaves a dome with a flat underside. Only the
    // top of the stem and the cap take the sway; the foot stays where it is.
    Shape cap = intersect(ellipse(cx + sway, ground - 14 * s, 11 * s, 8 * s), rect(0, 0, W, ground - 13 * s));
    fillShape(img, cap, d.main);
    Rng rng(d.seed);
    for (int i = 0; i < 5; ++i)
        fillShape(img, circle(cx + sway + static_cast<float>(rng.range(-8, 8)) * s, ground - 17 * s + static_cast<float>(rng.range(-3, 3)) * s, 1.3f * s),
                  rgb(0xf8f0e0));
    if (v != View::Back) {
        eyesAt(img, cx + sway, ground - 10 * s, 1.1f * s, d.eye, 2, 4 * s);
        if (m.open > 0) fillShape(img, ellipse(cx + sway, ground - 6.5f * s, 2.5f * s, m.open * 2 * s + 0.5f), rgb(0x3a1a0a));
    }
    // Spores appear only in the casting and beam actions, where glow is above 0, and spread
    // outwards as it grows.
    if (m.glow > 0)
        for (int i = 0; i < 6; ++i)
            fillShape(img, circle(cx + std::cos(i * 1.1f) * 12 * s * m.glow, ground - 16 * s - std::sin(i * 1.1f) * 6 * s * m.glow, 1.2f * s), rgb(0xe0f0a0));
}

// The steps depend on their order: the picture is squashed first, then tinted, and outlineSprite
// works on the result, so the outline is not squashed along with the body.
Image finish(Image img, const Motion& m, Color tint, float fall) {
    int w = img.width(), h = img.height();
    if (fall > 0) {
        // Sinking and flattening into a heap.
        Image squashed(w, h);
        float k = 1 - 0.7f * fall;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Each target row looks up its source row, measured from the bottom so that the
                // feet stay put. With h = 48 and fall = 1, k is 0.3: row 47 reads row 47, row 33
                // reads row 0, and the body ends up in the lowest 15 rows. Rows above that ask for
                // negative source rows, so Image::get has to accept them.
                float sy = h - 1 - (h - 1 - y) / k;
                squashed.set(x, y, img.get(x, static_cast<int>(std::lround(sy))));
            }
        img = squashed;
    }
    solidify(img, tint);
    (void)m;
    return outlineSprite(img);
}

// Poses the bodies that drawFigure draws, for one moment t of an action. Fields that a case does
// not set keep the defaults of Pose.
Pose humanPose(Action a, float t, Held weapon) {
    Pose p;
    p.held = weapon;
    switch (a) {
        case Action::Idle:
            p.bob = -0.5f * std::sin(t * 2 * kPi);
            p.armFrontShoulder = 15 + 3 * std::sin(t * 2 * kPi);
            p.weaponAngle = weapon == Held::Staff ? 150 : 120;
            break;
        case Action::Attack: {
            // wind rises from 0 to 1 by t = 0.35, then falls to -1 at t = 1: a swing back and a
            // longer blow. The arm clamps it at 0, while weapon and lean follow it all the way. At
            // t = 0.5 wind is about 0.54 and the shoulder stands at 90; at the end the weapon
            // angle is 120 and the lean 18.
            float wind = t < 0.35f ? t / 0.35f : 1 - (t - 0.35f) / 0.65f * 2;
            p.armFrontShoulder = 20 + 130 * std::max(0.0f, wind);
            p.armFrontElbow = -20;
            p.weaponAngle = 150 + 30 * wind;
            p.lean = 8 - 10 * wind;
            p.stride = 0.4f;
            break;
        }
        case Action::Hit:
            // The sine is 0 at both ends, so the flinch starts and finishes in the rest pose; with
            // the three frames of this action only the middle one shows it.
            p.lean = -14 * std::sin(t * kPi);
            p.armFrontShoulder = 40 * std::sin(t * kPi);
            p.tint = Color{1, 0.2f, 0.2f, 0.55f * std::sin(t * kPi)};
            break;
        case Action::Die:
            // The body lies flat from t = 0.77 on, so the last two of the six frames show it down
            // while the tint goes on darkening.
            p.lie = std::min(1.0f, t * 1.3f);
            p.tint = Color{0.2f, 0.2f, 0.2f, 0.35f * t};
            p.held = Held::None;
            break;
        case Action::Cast:
        case Action::Beam: {
            // Both arms are fully raised at two thirds of the time and then held there. Cast and
            // Beam differ only in the tint.
            float raise = std::sin(std::min(1.0f, t * 1.5f) * kPi / 2);
            p.armFrontShoulder = 30 + 110 * raise;
            p.armBackShoulder = 30 + 100 * raise;
            p.tint = a == Action::Beam ? Color{1, 0.5f, 0.3f, 0.35f * raise} : Color{0.6f, 0.8f, 1, 0.35f * raise};
            break;
        }
    }
    return p;
}

}  // namespace

CreatureFrames creatureAnimation(const std::string& name, Action action, Facing4 facing, bool big) {
    Design d = design(name);
    CreatureFrames out;
    int frames = 4;
    switch (action) {
        case Action::Idle: frames = 4; out.delay = 200; break;
        case Action::Attack: frames = 5; out.delay = 70; break;
        case Action::Hit: frames = 3; out.delay = 90; break;
        case Action::Die: frames = 6; out.delay = 110; break;
        case Action::Cast: frames = 5; out.delay = 90; break;
        case Action::Beam: frames = 4; out.delay = 90; break;
    }
    bool oneShot = action != Action::Idle;
    int size = big ? 64 : 48;
    float s = big ? 1.45f : 1.0f;
    View view = facing == Facing4::Down ? View::Front : facing == Facing4::Up ? View::Back : View::Side;
    for (int f = 0; f < frames; ++f) {
        // One-shot actions divide by frames - 1 so that the last frame reaches t = 1, the end of
        // the movement. Idle divides by frames: its times are 0, 0.25, 0.5 and 0.75, and the step
        // back to frame 0 continues the cycle without showing one pose twice.
        float t = oneShot && frames > 1 ? static_cast<float>(f) / (frames - 1) : static_cast<float>(f) / frames;
        Image img;
        if (d.body == Body::Humanoid || d.body == Body::Golem || d.body == Body::Ghost) {
            Look look = d.look;
            look.scale *= s;
            Pose p = humanPose(action, t, d.weapon);
            if (d.body == Body::Ghost) {
                // A ghost is lifted 3 pixels off the ground and keeps a fade of 0.15, except while
                // dying, when the fade follows t up to 1.
                p.bob = -3 + p.bob;
                p.fade = action == Action::Die ? t : 0.15f;
            }
            img = drawFigure(size, size, view, look, p);
        } else {
            Motion m;
            // Attack, Hit and Cast use half a sine, so the body leaves its rest pose and is back
            // in it by the last frame. Die ends at its extreme, and Beam holds one pose throughout
            // while t still moves the flyer, eye and serpent.
            Color tint{};
            float fall = 0;
            switch (action) {
                case Action::Idle: m.bob = 1.0f * std::sin(t * 2 * kPi); break;
                case Action::Attack: m.lunge = std::sin(t * kPi); m.open = std::sin(t * kPi); m.squash = -std::sin(t * kPi); break;
                case Action::Hit: m.lunge = -0.6f * std::sin(t * kPi); tint = Color{1, 0.2f, 0.2f, 0.55f * std::sin(t * kPi)}; break;
                case Action::Die: fall = t; tint = Color{0.15f, 0.15f, 0.15f, 0.4f * t}; break;
                case Action::Cast: m.glow = std::sin(t * kPi); tint = Color{0.6f, 0.8f, 1, 0.3f * m.glow}; break;
                case Action::Beam: m.open = 1; m.glow = 1; tint = Color{1, 0.5f, 0.2f, 0.3f}; break;
            }
            Image raw(size, size);
            switch (d.body) {
                case Body::Beast: drawBeast(raw, d, view, m, s); break;
                case Body::Spider: drawSpider(raw, d, view, m, s); break;
                case Body::Blob: drawBlob(raw, d, view, m, s); break;
                case Body::Flyer: drawFlyer(raw, d, view, m, s, t); break;
                case Body::Eye: drawEye(raw, d, view, m, s, t); break;
                case Body::Serpent: drawSerpent(raw, d, view, m, s, t); break;
                default: drawPlant(raw, d, view, m, s); break;
            }
            img = finish(raw, m, tint, fall);
        }
        // Every side view above faces right, so left is its mirror image; whatever is held changes
        // hands with it.
        if (facing == Facing4::Left) img = img.flippedX();
        out.frames.push_back(img);
    }
    return out;
}

}  // namespace gen
