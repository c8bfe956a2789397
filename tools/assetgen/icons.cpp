// Icons: the 28 statistics, the sixteen damage types and their resistances, the thirty-six skill
// choices, the buff counters, the default spell icon, money piles and the few items the code
// names itself. Statistic and damage icons are small (16 pixels: the interface puts their value
// 18 pixels to their right); skill icons are 64-pixel medallions.

#include "glyphs.h"
#include "modules.h"
#include "props.h"
#include "rng.h"
#include "sprite_out.h"
#include "ui_style.h"

#include <cmath>

namespace gen {

namespace {

// `colour` is a 0xRRGGBB value for the glyph itself. Several rows share a glyph and differ by
// colour alone: life and liferegen both draw the heart. `file` has to stay unique, because the
// output path is built from it and two equal names would claim one file.
struct StatLook {
    const char* file;
    const char* glyph;
    uint32_t colour;
};

// In the order of the game's statistics: six primary, then twenty-two secondary.
const StatLook kStats[28] = {
    {"brawn", "fist", 0xe82d2d},          {"acumen", "brain", 0x569eff},       {"agility", "feather", 0xffdc18},
    {"guile", "mask", 0xf8891d},          {"grit", "rock", 0xd06aff},          {"savvy", "coin", 0x37c125},
    {"life", "heart", 0xff9696},          {"mana", "drop", 0x96c8ff},          {"meleepower", "sword", 0xe45345},
    {"magicpower", "staff", 0x86b8d4},    {"crit", "burst", 0xffad94},         {"haywire", "spiral", 0x8fcaff},
    {"dodge", "wind", 0xe4ca85},          {"block", "shield", 0xe29b56},       {"counter", "swords", 0xff8993},
    {"edr", "target", 0xf2eca7},          {"armourabsorption", "armour", 0xebd7c5}, {"magicresistance", "shield", 0xc893be},
    {"sneakiness", "footprints", 0xd0ed82}, {"liferegen", "heart", 0xfa7d7d},  {"manaregen", "drop", 0x82b9ff},
    {"wandburn", "wand", 0x975fff},       {"traplevel", "trap", 0xe9843b},     {"trapsense", "eye", 0xd7c626},
    {"sight", "eye", 0xd8d8d8},           {"smithing", "hammer", 0xc66456},    {"tinkerer", "gear", 0xdec168},
    {"alchemy", "flask", 0x9fb5af},
};

// One row feeds two pictures: the plain icon, and the resistance icon where the same glyph sits on
// a shield. A new damage type therefore needs both files' names free.
struct DamageLook {
    const char* file;
    const char* glyph;
    uint32_t colour;
};

// The length is repeated as a loop bound in addIconAssets. If the bound grew past the rows given
// here, the extra rows would hold null `file` and `glyph` pointers, and joining a null pointer to
// a std::string is undefined.
const DamageLook kDamage[16] = {
    {"crushing", "hammer", 0xb3807e},  {"slashing", "sword", 0xa6b3b6},     {"blast", "burst", 0xfbd263},
    {"piercing", "arrow", 0xeee5d4},   {"conflagratory", "flame", 0xff5122}, {"hyperborean", "snowflake", 0x50a8f9},
    {"voltaic", "bolt", 0xaae5ec},     {"toxic", "drop", 0x59672c},         {"righteous", "sun", 0xfffddc},
    {"necromatic", "skull", 0x714c9a}, {"acidic", "ooze", 0x3cb56c},        {"putrefying", "fly", 0xac6628},
    {"transmutative", "spiral", 0xffc6fa}, {"aethereal", "star", 0xbdb6ff}, {"aphyxiative", "cloud", 0x73727f},
    {"existential", "void", 0x8a7f7f},
};

// The glyph is asked for at the full canvas size and centred, so a 16-pixel icon is drawn around
// (8, 8) with size 16. The dark outline is added last because it has to follow the finished glyph.
Image smallIcon(int size, const std::string& glyph, Color c) {
    Image g(size, size);
    drawGlyph(g, glyph, size / 2.0f, size / 2.0f, static_cast<float>(size), c);
    return outlined(g, rgb(0x0a0604), 1, 0.4f);
}

// Unlike smallIcon this adds no outline around the glyph; the pale stroke belongs to the shield
// behind it.
Image resistIcon(const DamageLook& d, int size) {
    Image img(size, size);
    float s = static_cast<float>(size);
    // The corners scale with the size: at 16 pixels they are (1, 1), (15, 1), (15, 8), (8, 15.5)
    // and (1, 8), a flat top, straight sides to half height and a point at the bottom.
    Shape sh = polygon({1, 1, s - 1, 1, s - 1, s * 0.5f, s / 2, s - 0.5f, 1, s * 0.5f});
    fillShape(img, sh, rgb(0x3a3a44));
    strokeShape(img, sh, rgb(0xc8c8d0), 1);
    Image g(size, size);
    // The shield narrows below the middle, so the glyph is smaller and set higher than in
    // smallIcon: at 16 pixels its centre is at y 6.72 and its size 11.2.
    drawGlyph(g, d.glyph, s / 2, s * 0.42f, s * 0.7f, rgb(d.colour));
    img.draw(g, 0, 0);
    return img;
}

// Here `colour` is not the glyph's colour as in the other two tables. It goes to medallionIcon as
// the first of its two colours, and skillInk supplies the second.
struct SkillLook {
    const char* file;
    const char* glyph;
    uint32_t colour;
};

// Warriors in red and steel, wizards in blue and violet, rogues in green and brown.
const SkillLook kSkills[36] = {
    {"sword", "sword", 0x8a2a22},        {"axe", "axe", 0x8a2a22},            {"mace", "mace", 0x8a2a22},
    {"staff", "staff", 0x8a2a22},        {"crossbow", "crossbow", 0x2a5a2a},  {"thrown", "daggers", 0x2a5a2a},
    {"unarmed", "fist", 0x8a2a22},       {"dualwield", "swords", 0x8a2a22},   {"shieldbearer", "shield", 0x8a2a22},
    {"berserker", "burst", 0xa01a10},    {"dodging", "wind", 0x2a5a2a},       {"armour", "armour", 0x6a5a4a},
    {"deadshot", "target", 0x2a5a2a},    {"vampirism", "fang", 0x4a0a1a},     {"golemancer", "golem", 0x2a3a6a},
    {"fleshcraft", "stitch", 0x5a1a3a},  {"numeromancy", "numbers", 0x2a3a6a}, {"psionicist", "brain", 0x3a2a6a},
    {"necromancy", "skull", 0x2a1a3a},   {"stormsorcery", "storm", 0x1a3a6a}, {"astrologer", "moon", 0x1a1a4a},
    {"pyromancy", "flame", 0x6a1a0a},    {"magictraining", "book", 0x2a3a6a}, {"bloodmagic", "blood", 0x4a0a10},
    {"leylines", "lines", 0x1a4a5a},     {"perception", "eye", 0x2a5a2a},     {"stealth", "mask", 0x2a3a2a},
    {"assassination", "dagger", 0x3a1a1a}, {"mushroomlore", "mushroom", 0x4a3a1a}, {"alchemy", "flask", 0x2a4a3a},
    {"wandlore", "wand", 0x3a2a5a},      {"archaeology", "hat", 0x5a4020},    {"smithing", "anvil", 0x4a3a30},
    {"tinkerer", "gear", 0x5a4a20},      {"last_choice", "cycle", 0x4a4a4a},  {"random", "dice", 0x4a4a4a},
};

// The choice depends on the glyph, not on the skill's file name: astrologer draws the moon and so
// gets the pale blue. A glyph not listed here falls through to the near-white ink. The copy into a
// std::string matters, since == on two const char pointers would compare addresses instead of
// text.
Color skillInk(const SkillLook& s) {
    std::string g = s.glyph;
    if (g == "flame" || g == "blood" || g == "fang" || g == "heart" || g == "stitch") return rgb(0xff7a5a);
    if (g == "moon" || g == "storm" || g == "lines" || g == "brain" || g == "book") return rgb(0xc8e0ff);
    return rgb(0xe8e8f0);
}

SpriteFrames cashPile(int level, bool forHud) {
    // A heap of coins growing with the amount.
    SpriteFrames sf;
    Image img(32, 24);
    // The seed depends on the level alone, so two calls for one level place the same coins. The
    // PNG and the sprite of a level are made by separate calls and match only because of this.
    // Adding or reordering calls to rng changes every coin after that point.
    Rng rng(300 + level);
    // Level 0 has 2 coins within 4 pixels of the centre; level 5 has 22 coins within 13 pixels.
    int coins = 2 + level * 4;
    for (int i = 0; i < coins; ++i) {
        float spread = 4.0f + level * 1.8f;
        float x = 16 + static_cast<float>(rng.range(-spread, spread));
        // y grows downwards, so subtracting the random height lifts a coin off the base line at
        // 20, by up to 2 pixels at level 0 and 9 at level 5. The last term lowers coins far from
        // the centre, 1.5 pixels at a distance of 10, which rounds the heap into a mound.
        float y = 20 - static_cast<float>(rng.range(0, 2.0 + level * 1.4)) + std::fabs(x - 16) * 0.15f;
        // The gradient's ends move with the coin's own y, so each coin runs from light at the top
        // to dark at the bottom wherever it lies. Later coins cover earlier ones.
        fillBevelled(img, ellipse(x, y, 3.6f, 2.2f), linear(0, y - 2, rgb(0xfff0a0), 0, y + 2, rgb(0xc08a18)), 1, 0.5f);
        strokeShape(img, ellipse(x, y, 3.6f, 2.2f), rgb(0x6a4a08), 0.6f);
    }
    (void)forHud;
    sf.frames.push_back(outlineSprite(img));
    sf.delays = {1000};
    return sf;
}

}  // namespace

// An index outside the table is clamped, not rejected: -1 gives the first statistic's icon and 40
// the last one's.
Image statIcon(int stat, int size) {
    const StatLook& s = kStats[std::max(0, std::min(27, stat))];
    return smallIcon(size, s.glyph, rgb(s.colour));
}

// Nothing is drawn here. Each call stores a function under an output path, and the drawing happens
// later, possibly on another thread. The functions must therefore capture by value: a reference to
// a loop variable would dangle by then.
void addIconAssets(Catalogue& cat, const Context&) {
    for (int i = 0; i < 28; ++i) cat.png(std::string("ui/icons/stat_") + kStats[i].file + ".png", [i] { return statIcon(i, 16); });
    for (int i = 0; i < 16; ++i) {
        // The copied row holds pointers to string literals, which live as long as the program, so
        // the copy stays valid inside the stored functions.
        const DamageLook d = kDamage[i];
        cat.png(std::string("ui/icons/dmg_") + d.file + ".png", [d] { return smallIcon(16, d.glyph, rgb(d.colour)); });
        cat.png(std::string("ui/icons/dmg_") + d.file + "_resist.png", [d] { return resistIcon(d, 16); });
    }
    cat.png("ui/icons/cooldown.png", [] { return smallIcon(16, "hourglass", rgb(0xe0d0a0)); });
    cat.png("ui/icons/buff_brittle.png", [] { return smallIcon(16, "burst", rgb(0xdef290)); });
    cat.png("ui/icons/buff_attacks.png", [] { return smallIcon(16, "sword", rgb(0xffcc84)); });
    cat.png("ui/icons/buff_manacost.png", [] { return smallIcon(16, "drop", rgb(0x96c8ff)); });
    // Status buffs of the hero, shown in the buff column at 64 pixels.
    cat.png("ui/icons/buff_healthy_appetite64.png", [] { return medallionIcon(64, "food", rgb(0x5a3a1a), rgb(0xffffff)); });
    cat.png("ui/icons/buff_mindfull64.png", [] { return medallionIcon(64, "bottle", rgb(0x1a2a5a), rgb(0x8ac0ff)); });
    cat.png("skills/unskilled_weapon.png", [] { return medallionIcon(64, "sword", rgb(0x3a3a3a), rgb(0x9a9a9a)); });
    cat.png("skills/unskilled_dualwield.png", [] { return medallionIcon(64, "swords", rgb(0x3a3a3a), rgb(0x9a9a9a)); });
    cat.png("skills/wizard/spell_air0_32.png", [] { return medallionIcon(32, "wind", rgb(0x1a3a5a), rgb(0xd8f0ff), true); });
    for (int i = 0; i < 36; ++i) {
        const SkillLook s = kSkills[i];
        cat.png(std::string("skills/skill_") + s.file + ".png", [s] { return medallionIcon(64, s.glyph, rgb(s.colour), skillInk(s)); });
    }
    // Money: floor pictures by amount, and the piles the bottom bar shows.
    for (int level = 0; level < 6; ++level) {
        cat.png("items/cash" + std::to_string(level) + ".png", [level] { return cashPile(level, false).frames[0]; });
        // The sprite's number is one higher than the PNG's for the same heap: level 0 gives
        // cash0.png and cash1.spr, level 5 gives cash5.png and cash6.spr.
        std::string spr = "items/cash" + std::to_string(level + 1) + ".spr";
        // A job added with `add` receives the Output and writes its own file, so it has to carry
        // the path along; the PNG jobs just return a picture.
        cat.add(spr, [spr, level](Output& out) { writeSprite(out, spr, cashPile(level, true)); });
    }
    cat.png("items/lockpick.png", [] { return smallIcon(32, "lockpick", rgb(0xb0b0b8)); });
    cat.png("items/fungus_spores.png", [] { return smallIcon(32, "bag", rgb(0x9a8a5a)); });
    // The tint comes after smallIcon has added its outline, so it is applied to the outline as
    // well as the glyph.
    cat.png("items/wand_burnt.png", [] {
        Image img = smallIcon(32, "wand", rgb(0x3a3030));
        tint(img, rgb(0x6a5a5a));
        return img;
    });
}

}  // namespace gen
