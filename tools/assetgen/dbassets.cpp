// Assets that the databases name: monsters' animations (with their palette files), item icons,
// missiles and trap emitters, toolkit windows, spell icons and effect animations, ability icons,
// quest blockers and artifacts, tutorial icons. Each database element says what its file is for,
// so the file is drawn for that use (a monster's attack facing left, an item's icon, a spell's
// impact of so many frames). Whatever a database names and no rule knows gets a picture by its
// extension and folder, and so does every name listed in tests/data/required_paths.txt.

#include "creatures.h"
#include "glyphs.h"
#include "modules.h"
#include "props.h"
#include "rng.h"
#include "sprite_out.h"
#include "ui_style.h"
#include "xml_scan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;

// The size test comes first because s.size() - e.size() is unsigned and would wrap round for a
// shorter s.
bool endsWith(const std::string& s, const std::string& e) { return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0; }
// compare cuts the range at the end of s, so a string shorter than the prefix simply compares
// unequal.
bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// File name without its folder and last extension: "sprites/orc/orc.idle.spr" gives "orc.idle". A
// name without a dot comes back whole.
std::string stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string f = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = f.find_last_of('.');
    return dot == std::string::npos ? f : f.substr(0, dot);
}

// The last folder of a path: "sprites/orc/idle.spr" gives "orc" and "sprites/idle.spr" gives
// "sprites". A file without a folder, or directly under a leading slash, gives an empty string;
// testing for slash 0 also keeps slash - 1 from wrapping round.
std::string folderWord(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "";
    size_t prev = path.find_last_of('/', slash - 1);
    return path.substr(prev == std::string::npos ? 0 : prev + 1, slash - (prev == std::string::npos ? 0 : prev + 1));
}

// Colour of a thing by the words of its name.
Color colourForWords(const std::string& words, uint64_t seed) {
    // The first line that matches wins, so the order matters where one word holds another:
    // "lightning" contains "light" and has to be tested before the holy colours.
    std::string n = lower(words);
    if (has(n, "fire") || has(n, "flame") || has(n, "burn") || has(n, "pyro") || has(n, "lava")) return rgb(0xe0501a);
    if (has(n, "ice") || has(n, "frost") || has(n, "cold") || has(n, "freez") || has(n, "snow")) return rgb(0x5aa8e8);
    if (has(n, "lightning") || has(n, "shock") || has(n, "storm") || has(n, "volt") || has(n, "spark")) return rgb(0xd8d040);
    if (has(n, "poison") || has(n, "toxic") || has(n, "venom") || has(n, "acid")) return rgb(0x5aa02a);
    if (has(n, "heal") || has(n, "holy") || has(n, "bless") || has(n, "light") || has(n, "sun")) return rgb(0xf0d870);
    if (has(n, "dark") || has(n, "necro") || has(n, "shadow") || has(n, "curse") || has(n, "death")) return rgb(0x6a3a9a);
    if (has(n, "blood") || has(n, "life")) return rgb(0xb01a2a);
    if (has(n, "mana") || has(n, "arcane") || has(n, "magic")) return rgb(0x3a6ae0);
    if (has(n, "gold")) return rgb(0xd8b040);
    if (has(n, "iron") || has(n, "steel")) return rgb(0x9a9aa4);
    if (has(n, "wood") || has(n, "oak")) return rgb(0x8a5a2a);
    // No known word: the hue comes from the seed, so the same thing gets the same colour in every
    // run.
    Rng rng(seed);
    return shiftHsl(rgb(0xb05a3a), static_cast<float>(rng.range(0, 360)), 0.9f);
}

// An item or spell icon: the glyph its words call for, or the kind's own glyph.
Image glyphIcon(int size, const std::string& words, const std::string& fallbackGlyph, Color colour, bool framed) {
    std::string glyph = glyphForText(words);
    if (glyph.empty()) glyph = fallbackGlyph;
    // Framed icons use the colour, darkened, as the ground behind a pale glyph; unframed ones
    // paint the glyph itself in the colour and outline it.
    if (framed) return medallionIcon(size, glyph, scaled(colour, 0.55f), rgb(0xf4ecd8), true);
    Image g(size, size);
    drawGlyph(g, glyph, size / 2.0f, size / 2.0f + 0.5f, size * 0.95f, colour);
    return outlined(g, rgb(0x120a06), 1, 0.4f);
}

// One moment of a burst, with t from 0 to 1. The disc grows from 40% to full size while fade falls
// from 1 to 0, so a series that runs to t = 1 ends on an empty frame.
Image effectFrame(int w, int h, const std::string& words, float t, uint64_t seed) {
    Image img(w, h);
    Color c = colourForWords(words, seed);
    // The generator starts from the same seed in every frame, so each spark keeps its angle and
    // its share of the radius; only t moves it outwards, from 30% to 100% of its reach, and thins
    // it out.
    Rng rng(seed);
    float cx = w / 2.0f, cy = h / 2.0f;
    float grow = std::sin(std::min(1.0f, t) * kPi * 0.5f);
    float fade = 1 - t * t;
    fillShape(img, circle(cx, cy, std::min(w, h) * 0.45f * (0.4f + 0.6f * grow)),
              radial(cx, cy, std::min(w, h) * 0.45f, withAlpha(Color{std::min(1.0f, c.r + 0.4f), std::min(1.0f, c.g + 0.4f), std::min(1.0f, c.b + 0.4f), 1}, 0.9f * fade),
                     withAlpha(c, 0)));
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(rng.range(0, 2 * kPi));
        float r = std::min(w, h) * 0.45f * static_cast<float>(rng.range(0.3, 1.0)) * (0.3f + 0.7f * t);
        fillShape(img, circle(cx + std::cos(a) * r, cy + std::sin(a) * r, 1.2f + 1.5f * (1 - t)), withAlpha(c, fade));
    }
    return img;
}

// ---- monsters

struct MonsterSprites {
    std::string words;                       // name, display name and the sprites' folder
    bool big = false;
    std::map<std::string, std::pair<Action, Facing4>> files;  // path -> what it shows
    std::vector<std::string> palettes;       // palette files used with these sprites
};

// The elements arrive as a flat list in which each one knows its parent by index. A stack holds
// the monsters that are still open, innermost last; child elements fill the top one, and a monster
// is handed to finish once an element turns up outside it.
void collectMonsters(const std::vector<XmlElement>& db, std::map<std::string, MonsterSprites>& groups) {
    struct Def {
        std::string name, display;
        int tiny = 1;
        std::map<std::string, std::pair<Action, Facing4>> files;
        std::string palette;
    };
    std::vector<Def> stack;
    std::vector<int> openIndex;  // element index of each open monster
    std::map<std::string, size_t> paletteOrder;  // first mention in the file: the base colours come first
    auto finish = [&](const Def& d) {
        if (d.files.empty()) return;
        // Sprites are grouped by their idle file facing down (or any first file): one palette.
        std::string key = d.files.begin()->first;
        // A file that shows the idle creature facing down replaces the alphabetically first path
        // as key, so records that share this file meet in the same group whatever other sprites
        // they name.
        for (const auto& [path, role] : d.files)
            if (role.first == Action::Idle && role.second == Facing4::Down) key = path;
        MonsterSprites& g = groups[key];
        // The record that closes first names the group. A nested monster closes before the one
        // around it, so its words are taken if both share the key.
        if (g.words.empty()) g.words = d.name + " " + d.display + " " + folderWord(key) + " " + stem(key);
        g.big = g.big || d.tiny == 0;
        // insert leaves a path that is already there alone, so the first role recorded for a file
        // stays.
        for (const auto& f : d.files) g.files.insert(f);
        if (!d.palette.empty() && std::find(g.palettes.begin(), g.palettes.end(), d.palette) == g.palettes.end()) g.palettes.push_back(d.palette);
    };
    for (size_t i = 0; i < db.size(); ++i) {
        const XmlElement& e = db[i];
        if (e.file != "monDB.xml") continue;
        // Close every monster that this element is not inside.
        while (!openIndex.empty()) {
            int p = e.parent;
            bool inside = false;
            while (p >= 0) {
                if (p == openIndex.back()) {
                    inside = true;
                    break;
                }
                p = db[static_cast<size_t>(p)].parent;
            }
            if (inside) break;
            finish(stack.back());
            stack.pop_back();
            openIndex.pop_back();
        }
        // The copy holds what the outer monster has read up to this point, sprites and palette
        // included; children of the outer monster that follow the nested one do not reach it.
        // Attributes replace the copied values only where they are given.
        if (e.name == "monster") {
            Def d = stack.empty() ? Def() : stack.back();  // a nested monster starts as a copy
            if (!e.attr("name").empty()) d.name = e.attr("name");
            if (!e.attr("displayname").empty()) d.display = e.attr("displayname");
            // Only a value of 0 makes the creature big; without the attribute the enclosing
            // monster's value or the default of 1 remains.
            if (!e.attr("tiny").empty()) d.tiny = std::atoi(e.attr("tiny").c_str());
            stack.push_back(d);
            openIndex.push_back(static_cast<int>(i));
            continue;
        }
        if (stack.empty()) continue;
        Def& d = stack.back();
        auto four = [&](Action a) {
            const std::pair<const char*, Facing4> dirs[] = {{"left", Facing4::Left}, {"right", Facing4::Right}, {"up", Facing4::Up}, {"down", Facing4::Down}};
            for (auto [attr, facing] : dirs) {
                std::string v = e.attr(attr);
                if (!v.empty()) d.files[v] = {a, facing};
            }
        };
        if (e.name == "idlesprite") four(Action::Idle);
        else if (e.name == "attacksprite") four(Action::Attack);
        else if (e.name == "hitsprite") four(Action::Hit);
        else if (e.name == "beamsprite") four(Action::Beam);
        else if (e.name == "diesprite" && !e.attr("name").empty()) d.files[e.attr("name")] = {Action::Die, Facing4::Right};
        else if (e.name == "castspellsprite" && !e.attr("name").empty()) d.files[e.attr("name")] = {Action::Cast, Facing4::Down};
        else if (e.name == "palette" && !e.attr("name").empty()) {
            d.palette = e.attr("name");
            // emplace does nothing for a palette that is already known, so each keeps the number
            // of its first mention: 0, 1, 2 and so on.
            paletteOrder.emplace(d.palette, paletteOrder.size());
        }
    }
    // No further element comes along to close the monsters still open at the end of the list.
    while (!stack.empty()) {
        finish(stack.back());
        stack.pop_back();
    }
    // Palettes were gathered in closing order, inner monsters first. Sorting by first mention
    // matters because addMonsterGroup gives the first palette the colours as drawn and shifts the
    // others.
    for (auto& [key, g] : groups)
        std::sort(g.palettes.begin(), g.palettes.end(),
                  [&](const std::string& a, const std::string& b) { return paletteOrder[a] < paletteOrder[b]; });
}

// Registers one job, named after the group's first path, that writes all sprites and palettes of
// the group. If the catalogue already has that path, the whole group is skipped.
void addMonsterGroup(Catalogue& cat, const MonsterSprites& g) {
    std::string name = g.files.begin()->first;
    if (cat.has(name)) return;
    // The job holds its own copy of the group, so it does not lean on the map that
    // addDatabaseAssets keeps only for the length of its call.
    cat.add(name, [g](Output& out) {
        // Every animation of the creature shares one palette, so its palette files recolour
        // all of them alike.
        std::vector<Image> all;
        std::vector<std::pair<std::string, std::pair<size_t, size_t>>> spans;
        std::vector<int> delays;
        for (const auto& [path, role] : g.files) {
            CreatureFrames cf = creatureAnimation(g.words, role.first, role.second, g.big);
            // A PNG holds one picture with its own colours, so it is written at once from the
            // first frame and stays out of the common palette.
            if (endsWith(path, ".png")) {
                out.writePng(path, cf.frames[0]);
                continue;
            }
            // Notes where this file's frames start in all and how many there are: an idle of 4
            // frames followed by an attack of 5 gives {0, 4} and {4, 5}. delays grows in step, so
            // index i means the same file in both lists.
            spans.push_back({path, {all.size(), cf.frames.size()}});
            delays.push_back(cf.delay);
            for (Image& f : cf.frames) all.push_back(f);
        }
        std::vector<IndexedImage> indexed = quantizeFrames(all);
        for (size_t i = 0; i < spans.size(); ++i) {
            std::vector<IndexedImage> frames(indexed.begin() + static_cast<long>(spans[i].second.first),
                                             indexed.begin() + static_cast<long>(spans[i].second.first + spans[i].second.second));
            std::string error;
            Bytes bytes = encodeIndexedSprite(frames, {delays[i]}, error);
            // An empty result stands for failure: the error is reported under the file's path and
            // the remaining files are still written.
            if (bytes.empty()) out.error(spans[i].first + ": " + error);
            else out.write(spans[i].first, bytes);
        }
        for (size_t p = 0; p < g.palettes.size(); ++p) {
            // 256 colours of three bytes each. If the group had no frames to quantize, the palette
            // stays all zero.
            Bytes pal(768, 0);
            // Palettes after the first turn the hue by 30 to 329 degrees, taken from the hash of
            // their path. The range keeps them at least 30 degrees away from the original colours
            // in either direction.
            float shift = p == 0 ? 0.0f : static_cast<float>(hashString(g.palettes[p]) % 300 + 30);
            if (!indexed.empty())
                for (int c = 0; c < 256; ++c) {
                    Rgb8 e = indexed[0].palette[static_cast<size_t>(c)];
                    // The base palette is copied byte for byte instead of passing through the
                    // colour conversion, where rounding could change it. The comparison with 0 is
                    // exact because the first palette's shift is set to that very value.
                    if (shift == 0) {
                        pal[static_cast<size_t>(c * 3)] = e.r;
                        pal[static_cast<size_t>(c * 3 + 1)] = e.g;
                        pal[static_cast<size_t>(c * 3 + 2)] = e.b;
                        continue;
                    }
                    Color col = shiftHsl(rgbf(e.r / 255.0f, e.g / 255.0f, e.b / 255.0f), shift);
                    // Adding 0.5 before the cast rounds to the nearest byte, where the cast alone
                    // would cut off the fraction: 0.5 becomes 128, not 127.
                    pal[static_cast<size_t>(c * 3)] = static_cast<uint8_t>(col.r * 255 + 0.5f);
                    pal[static_cast<size_t>(c * 3 + 1)] = static_cast<uint8_t>(col.g * 255 + 0.5f);
                    pal[static_cast<size_t>(c * 3 + 2)] = static_cast<uint8_t>(col.b * 255 + 0.5f);
                }
            out.write(g.palettes[p], pal);
        }
    }, 3);
    // The job is registered under a single name but writes all these files, so each of them is
    // claimed as well.
    for (const auto& f : g.files) cat.claim(f.first);
    for (const std::string& p : g.palettes) cat.claim(p);
}

// ---- items

// What one frame of an item's icon shows: the glyph of the thing and its colour.
struct IconLook {
    std::string words;
    std::string glyph;
    Color colour;
};

// One icon file, filled by all the items that name it; an item's icon number says which frame is
// its own.
struct ItemIcon {
    std::vector<IconLook> looks;  // by frame; an empty glyph is a frame no item names
    std::string kind;             // weapon, armour, potion, ...
    int frames = 1;
};

// The glyph for a kind alone, used when the name says nothing. Weapon classes are clamped to the
// table, so -1 gives "sword" and 9 gives "arrow"; an unknown kind gives "bag".
std::string itemGlyph(const std::string& kind, int weaponClass) {
    if (kind == "weapon") {
        const char* byClass[] = {"sword", "axe", "mace", "staff", "crossbow", "daggers", "arrow"};
        return byClass[std::max(0, std::min(6, weaponClass))];
    }
    if (kind == "armour" || kind == "armor") return "armour";
    if (kind == "potion") return "flask";
    if (kind == "food") return "food";
    if (kind == "wand") return "wand";
    if (kind == "gem") return "gem";
    if (kind == "mushroom") return "mushroom";
    if (kind == "reagent" || kind == "alchemical") return "leaf";
    if (kind == "trap") return "trap";
    if (kind == "toolkit") return "chest";
    if (kind == "misc") return "key";
    return "bag";
}

// Words of item names that say what the thing is before the general words do: a herring is a
// fish although its name holds a ring, a maul is a mace whatever it is named after.
std::string itemWordGlyph(const std::string& name) {
    static const std::pair<const char*, const char*> words[] = {
        {"herring", "fish"},  {"smoked eel", "fish"}, {"maul", "mace"},     {"morning star", "mace"},
        {"bomb", "burst"},    {"softball", "coin"},    {"chakram", "ring"},  {"aqua", "flask"},
        {"quicksilver", "drop"}, {"sulphur", "rock"},  {"saltpetre", "rock"}, {"charcoal", "rock"},
        {"fat", "drop"},      {"wire", "spiral"},      {"mechanism", "gear"}, {"piping", "gear"},
        {"pressure plate", "trap"}, {"petal", "leaf"}, {"salamander", "flame"}, {"alchemy", "flask"},
        {"still", "bottle"},  {"tinker", "gear"},
    };
    std::string n = lower(name);
    // The table is read from the top and the first word found decides: "Alchemy Still" meets
    // "alchemy" before "still" and becomes a flask, not a bottle. An empty result tells the caller
    // to go on to the general words.
    for (const auto& [word, glyph] : words)
        if (has(n, word)) return glyph;
    return "";
}

// The glyph of an item's icon. Potions, mushrooms, wands, gems and traps look like what they are
// whatever they are called; armour like the slot it is worn in (a hat like a hat); the rest by
// the words of the name, else by their kind.
std::string itemIconGlyph(const std::string& name, const std::string& kind, int weaponClass, const std::string& slot,
                          bool drink) {
    static const std::map<std::string, const char*> fixed = {
        {"potion", "flask"}, {"mushroom", "mushroom"}, {"wand", "wand"}, {"gem", "gem"}, {"trap", "trap"}};
    static const std::map<std::string, const char*> slots = {{"chest", "armour"}, {"head", "helm"}, {"feet", "boot"},
                                                             {"shield", "shield"}, {"ring", "ring"}, {"neck", "amulet"}};
    // The order of the rules is the order of trust: kinds with a fixed glyph, then drinks, then
    // armour by its slot, and only then the words of the name. A potion called "Ring of Fire"
    // therefore still shows a flask.
    auto known = fixed.find(kind);
    if (known != fixed.end()) return known->second;
    if (drink) return "bottle";
    if (kind == "armour" || kind == "armor") {
        // Only head armour can turn into a hat, and only if the name's own glyph is one; other
        // headgear shows the helm. A slot missing from the table falls back to plain armour.
        if (slot == "head" && glyphForText(name) == "hat") return "hat";
        auto worn = slots.find(slot);
        return worn != slots.end() ? worn->second : "armour";
    }
    // Special words go before the general ones, so "Herring" is settled as a fish before
    // glyphForText sees the name. The kind decides only when neither of them finds anything.
    std::string glyph = itemWordGlyph(name);
    if (glyph.empty()) glyph = glyphForText(name);
    return glyph.empty() ? itemGlyph(kind, weaponClass) : glyph;
}

// The colour of an item: what it is made of, else the general colour of its words; a weapon of no
// named metal is of some steel.
Color itemColour(const std::string& words, const std::string& kind, uint64_t seed) {
    // The first word found in table order wins, so a longer word has to stand before one it
    // contains: "moonstone" before "stone", "pearl" before "pear". Swapping them would give a
    // pearl the colour of a pear.
    static const std::pair<const char*, uint32_t> materials[] = {
        {"moonsteel", 0xd0dcf0}, {"moonstone", 0xc0d0f0}, {"deepforged", 0x6a5aa0}, {"deep", 0x6a5aa0},
        {"rune", 0x7a6ab0},      {"ebon", 0x3a3440},      {"jet", 0x3a3440},        {"bronze", 0xc08040},
        {"copper", 0xc87040},    {"brass", 0xd0a040},     {"gold", 0xd8b040},       {"torc", 0xd8b040},
        {"silver", 0xc8ccd8},    {"starmetal", 0xa8c8e8}, {"bone", 0xe0d4b0},       {"tooth", 0xe0d4b0},
        {"jade", 0x3aa060},      {"emerald", 0x3aa060},   {"garnet", 0xb02030},     {"ruby", 0xc01830},
        {"sapphire", 0x3050c0},  {"amber", 0xe09020},     {"pearl", 0xf0ece0},      {"amethyst", 0x9050c0},
        {"diamond", 0xe8f0ff},   {"topaz", 0xe0b040},     {"glass", 0xe04040},      {"healing", 0xd02030},
        {"mana", 0x3a6ae0},      {"murky", 0x6a5a3a},     {"cheese", 0xf0c040},     {"bread", 0xb07838},
        {"hardtack", 0xc8a060},  {"cake", 0xd09040},      {"pie", 0xc08040},        {"pork", 0xd08070},
        {"apple", 0xc03020},     {"plum", 0x6a2a7a},      {"pear", 0xc0c040},       {"herring", 0x9aa8b0},
        {"smoked eel", 0x6a7060}, {"beer", 0xd8a040},     {"cider", 0xe0c050},      {"mead", 0xe0b030},
        {"stout", 0x3a2a1a},     {"red wine", 0x8a1a2a},  {"brandy", 0x9a4a2a},     {"rum", 0x7a3a1a},
        {"firewater", 0xe8e8f0}, {"ice wine", 0xe0e8b0}, {"leather", 0x8a5a30},    {"hide", 0x9a7048},
        {"padded", 0xb09870},    {"linen", 0xe8e0c8},     {"robe", 0x4050a0},       {"tweed", 0x8a7050},
        {"sandal", 0xa07040},    {"boot", 0x7a4a28},      {"leather cap", 0x8a5a30},        {"hachimaki", 0xe8e8e0},
        {"fedora", 0x6a5038},    {"wooden", 0x8a5a2a},    {"stick", 0x8a5a2a},      {"club", 0x7a4a22},
        {"stone", 0x8a8a80},     {"pickaxe", 0x9a9aa4},   {"flint", 0x8a8a80},      {"thunder", 0xd8d040},
    };
    std::string n = lower(words);
    for (const auto& [word, hex] : materials)
        if (has(n, word)) return rgb(hex);
    if (kind == "weapon") {
        // Flasks, pots and jars show what is inside them; blades and heads are of some steel.
        for (const char* inside : {"fire", "frost", "acid", "poison", "bomb"})
            if (has(n, inside)) return colourForWords(words, seed);
        // The seed varies the steel a little, so two weapons without a named metal need not look
        // alike, while each keeps its own tone.
        Rng rng(seed);
        return shiftHsl(rgb(0x9aa0a8), static_cast<float>(rng.range(0, 360)), 0.35f);
    }
    return colourForWords(words, seed);
}

// An item's glyph alone, outlined, as its icon and its missile show it.
Image itemGlyphImage(int size, const std::string& glyph, Color colour) {
    Image g(size, size);
    drawGlyph(g, glyph, size / 2.0f, size / 2.0f + 0.5f, size * 0.95f, colour);
    return outlined(g, rgb(0x120a06), 1, 0.4f);
}

// Draws the window behind a crafting kit from the coordinates in its database element. The window
// starts at 224 by 200 and grows until the slots, the output and the craft button fit, so no size
// has to be stated there.
Image toolkitBackground(const XmlElement& t) {
    int w = 224, h = 200;
    // A missing attribute reads as 0. Such a 0 plus its margin stays below the starting size, so
    // absent slots do not affect the window.
    auto num = [&](const char* k) { return std::atoi(t.attr(k).c_str()); };
    int slots = num("numslots");
    for (int i = 1; i <= 4; ++i) {
        std::string p = "slot" + std::to_string(i) + "_";
        // Leaves a margin of 16 beyond the slot's far edge: an x2 of 240 asks for a width of 256.
        // All four possible slots count here, whatever numslots says.
        w = std::max(w, num((p + "x2").c_str()) + 16);
        h = std::max(h, num((p + "y2").c_str()) + 16);
    }
    w = std::max(w, num("output_x2") + 16);
    h = std::max(h, num("output_y2") + 16);
    // The button position is its top left corner, so room is added for the button itself, which
    // collectItems registers as 96 by 32.
    w = std::max(w, num("craftbuttonposx") + 100);
    h = std::max(h, num("craftbuttonposy") + 40);
    Image img = panel(w, h, static_cast<uint32_t>(hashString(t.attr("bg"))), PanelFill::Slate, 6, 10);
    for (int i = 1; i <= std::min(4, slots); ++i) {
        std::string p = "slot" + std::to_string(i) + "_";
        int x1 = num((p + "x1").c_str()), y1 = num((p + "y1").c_str()), x2 = num((p + "x2").c_str()), y2 = num((p + "y2").c_str());
        // Slots without a real extent are left out, which covers absent coordinates because both
        // ends read as 0. The recess is one pixel larger on every side than the slot, so its edge
        // lies outside the area the slot covers.
        if (x2 > x1 && y2 > y1) inset(img, x1 - 1.0f, y1 - 1.0f, x2 - x1 + 2.0f, y2 - y1 + 2.0f, 5);
    }
    int ox1 = num("output_x1"), oy1 = num("output_y1"), ox2 = num("output_x2"), oy2 = num("output_y2");
    if (ox2 > ox1 && oy2 > oy1) {
        inset(img, ox1 - 1.0f, oy1 - 1.0f, ox2 - ox1 + 2.0f, oy2 - oy1 + 2.0f, 5, rgb(0x1a1206));
        // The gilt edge lies one pixel outside the recess and marks the output apart from the
        // ingredient slots.
        strokeShape(img, roundRect(ox1 - 2.0f, oy1 - 2.0f, ox2 - ox1 + 4.0f, oy2 - oy1 + 4.0f, 5), rgb(0xe0b040), 1.5f);
    }
    return img;
}

// Walks the items with a stack of open elements, as collectMonsters does for monsters. Missiles,
// trap emitters and toolkit parts are registered on sight, but icons are gathered first and
// registered after the walk, because many items can share one icon file and its frame count is
// known only at the end.
void collectItems(Catalogue& cat, const std::vector<XmlElement>& db) {
    std::map<std::string, ItemIcon> icons;
    // What is known so far of an item whose element is still open. kind, slot and drink come from
    // its children, so an item can be judged only when it closes.
    struct Open {
        int index;
        std::string name, icon, kind, slot;
        int iconNo = 0, weaponClass = 0;
        bool drink = false;
    };
    std::vector<Open> stack;
    auto kindOfChild = [](const std::string& n) -> std::string {
        static const std::set<std::string> kinds = {"weapon", "armour", "armor", "potion", "food", "wand", "gem", "mushroom",
                                                   "reagent", "trap", "toolkit", "misc"};
        return kinds.count(n) ? n : "";
    };
    auto close = [&](const Open& o) {
        if (o.icon.empty()) return;
        ItemIcon& ic = icons[o.icon];
        if (ic.kind.empty()) ic.kind = o.kind;
        // A negative icon number counts as frame 0. The list grows as far as needed and leaves
        // gaps empty: frame 5 in a list of 2 makes it 6 long, with frames 2 to 4 blank until the
        // drawing job fills them.
        int frame = std::max(0, o.iconNo);
        if (static_cast<int>(ic.looks.size()) <= frame) ic.looks.resize(static_cast<size_t>(frame) + 1);
        IconLook& look = ic.looks[static_cast<size_t>(frame)];
        // The first item to close on a frame decides its look; later items with the same file and
        // number reuse it. itemIconGlyph always returns a name, so a filled frame is never taken
        // for a blank one.
        if (look.glyph.empty()) {
            look.words = o.name + " " + o.kind;
            look.glyph = itemIconGlyph(o.name, o.kind, o.weaponClass, o.slot, o.drink);
            look.colour = itemColour(o.name, o.kind, hashString(o.name + o.icon));
        }
        ic.frames = std::max(ic.frames, frame + 1);
    };
    for (size_t i = 0; i < db.size(); ++i) {
        const XmlElement& e = db[i];
        if (e.file != "itemDB.xml") continue;
        while (!stack.empty()) {
            int p = e.parent;
            bool inside = false;
            // Follows the parents up to the top of the tree; the innermost open item is closed if
            // it is not among them, and the loop repeats for the next one out.
            for (; p >= 0; p = db[static_cast<size_t>(p)].parent)
                if (p == stack.back().index) inside = true;
            if (inside) break;
            close(stack.back());
            stack.pop_back();
        }
        if (e.name == "item") {
            // A nested item starts from the enclosing one and keeps its icon file, kind, slot and
            // weapon class unless it gives its own. Name and icon number are always read anew, and
            // a missing number becomes 0.
            Open o = stack.empty() ? Open{} : stack.back();
            o.index = static_cast<int>(i);
            o.name = e.attr("name");
            if (!e.attr("iconfile").empty()) o.icon = e.attr("iconfile");
            o.iconNo = std::atoi(e.attr("iconno").c_str());
            if (!e.attr("type").empty()) o.weaponClass = std::atoi(e.attr("type").c_str());
            stack.push_back(o);
            continue;
        }
        if (stack.empty()) continue;
        std::string k = kindOfChild(e.name);
        if (!k.empty()) stack.back().kind = k;
        if ((e.name == "armour" || e.name == "armor") && !e.attr("type").empty()) stack.back().slot = e.attr("type");
        // Food that gives mp counts as a drink, which itemIconGlyph shows as a bottle.
        if (e.name == "food") stack.back().drink = std::atoi(e.attr("mp").c_str()) > 0;
        if (e.name == "weapon" && !e.attr("thrown").empty()) {
            std::string missile = e.attr("thrown");
            std::string words = stack.back().name;
            int cls = stack.back().weaponClass;
            cat.add(missile, [missile, words, cls](Output& out) {
                SpriteFrames sf;
                for (int f = 0; f < 4; ++f) {
                    // The missile takes its glyph from the same rules as the weapon's icon, drawn
                    // at 16 pixels, so the thing in flight looks like the thing thrown.
                    Image icon = itemGlyphImage(16, itemIconGlyph(words, "weapon", cls, "", false), itemColour(words, "weapon", hashString(words)));
                    Image turned(16, 16);
                    fillShape(turned, rect(0, 0, 16, 16), [&](float x, float y) {
                        // Every target pixel looks up where it came from, so the turned picture
                        // has no holes. For f = 1 the point 5 to the right of the centre reads the
                        // point 5 above it: a quarter turn clockwise. Four such frames make the
                        // missile spin.
                        float a = -f * kPi / 2, dx = x - 8, dy = y - 8;
                        return icon.get(static_cast<int>(8 + dx * std::cos(a) - dy * std::sin(a)), static_cast<int>(8 + dx * std::sin(a) + dy * std::cos(a)));
                    });
                    sf.frames.push_back(turned);
                }
                sf.delays = {60};
                if (endsWith(missile, ".png")) out.writePng(missile, sf.frames[0]);
                else writeSprite(out, missile, sf);
            });
        }
        if (e.name == "trap" && !e.attr("origin").empty()) {
            std::string origin = e.attr("origin");
            cat.add(origin, [origin](Output& out) {
                SpriteFrames sf;
                for (int f = 0; f < 2; ++f) {
                    Image img(32, 32);
                    fillBevelled(img, roundRect(9, 10, 14, 14, 3), solid(rgb(0x5a5a62)), 2, 0.5f);
                    // The emitter's mouth is dark in the first frame and glowing in the second.
                    fillShape(img, circle(16, 17, 3.5f), f ? rgb(0xff6a2a) : rgb(0x101010));
                    sf.frames.push_back(outlineSprite(img));
                }
                sf.delays = {200};
                writeSprite(out, origin, sf);
            });
        }
        if (e.name == "toolkit") {
            // The drawing job needs the attributes later on, so it gets its own copy of the
            // element instead of a reference into db.
            XmlElement t = e;
            if (!t.attr("bg").empty()) cat.png(t.attr("bg"), [t] { return toolkitBackground(t); }, 2);
            if (!t.attr("craftbutton").empty()) addButtonStates(cat, t.attr("craftbutton"), "Craft", 96, 32, 3, 15);
            if (!t.attr("recipebutton").empty())
                addDrawnStates(cat, t.attr("recipebutton"), 2, [](int s) {
                    return glyphButton(40, 40, s, false, [](Image& img, int) { drawGlyph(img, "book", 20, 20, 28, rgb(0x8a3a2a)); });
                });
            if (!t.attr("autofillbutton").empty()) addButtonStates(cat, t.attr("autofillbutton"), "Fill", 64, 28, 2, 13);
        }
    }
    while (!stack.empty()) {
        close(stack.back());
        stack.pop_back();
    }
    for (const auto& [path, ic] : icons) {
        // Copies for the job to hold, since icons is a local map that ends with this function.
        std::string p = path;
        ItemIcon info = ic;
        cat.add(p, [p, info](Output& out) {
            SpriteFrames sf;
            for (int f = 0; f < info.frames; ++f) {
                // The bounds test covers an icon without a look at this index; it then gets a
                // blank look and takes the same path as a gap between numbered frames.
                IconLook look = f < static_cast<int>(info.looks.size()) ? info.looks[static_cast<size_t>(f)] : IconLook();
                if (look.glyph.empty()) {
                    // A frame no item names still gets a picture of the kind.
                    look.words = stem(p) + " " + std::to_string(f);
                    // Class 0 stands in for the weapon class, which belongs to items and is not
                    // known for a frame that none of them uses. The frame number is part of the
                    // words, so each gap can get a colour of its own.
                    look.glyph = itemGlyph(info.kind, 0);
                    look.colour = colourForWords(look.words, hashString(look.words));
                }
                sf.frames.push_back(itemGlyphImage(32, look.glyph, look.colour));
            }
            sf.delays = {1000};
            if (endsWith(p, ".png")) out.writePng(p, sf.frames[0]);
            else writeSprite(out, p, sf);
        });
    }
}

// ---- spells, abilities, quests, tutorials

void addSeriesJob(Catalogue& cat, const std::string& base, int first, int count, int w, int h, const std::string& words) {
    if (base.empty() || count <= 0) return;
    if (endsWith(base, ".png")) {
        cat.png(base, [=] { return effectFrame(w, h, words, 0.5f, hashString(base)); });
        return;
    }
    char firstName[32];
    // Numbers have at least four digits: base "fx/burst" with first = 1 gives "fx/burst0001". The
    // first frame's file stands for the whole series when asking whether it is already there.
    std::snprintf(firstName, sizeof firstName, "%04d", first);
    if (cat.has(base + firstName + std::string(".png"))) return;
    cat.claimSeries(base, first, count);
    cat.add(base + firstName, [=](Output& out) {
        std::vector<Image> frames;
        // Spreads the frames evenly over the burst: four frames get t = 0, 1/3, 2/3 and 1. A
        // single frame takes the middle, which also avoids dividing by 0. The seed comes from the
        // base, so all frames share their sparks.
        for (int f = 0; f < count; ++f) frames.push_back(effectFrame(w, h, words, count > 1 ? static_cast<float>(f) / (count - 1) : 0.5f, hashString(base)));
        writeSeries(out, base, first, frames);
    });
}

// The file's own stem joins the words, so it can still supply a glyph or colour when the owner's
// name says nothing. The path ends up either as a PNG or as a sprite of one frame, depending on
// its extension; an empty path is ignored.
void addIcon(Catalogue& cat, const std::string& path, int size, const std::string& words, const std::string& fallback, bool framed) {
    if (path.empty()) return;
    cat.add(path, [=](Output& out) {
        Image icon = glyphIcon(size, words + " " + stem(path), fallback, colourForWords(words + " " + stem(path), hashString(path)), framed);
        if (endsWith(path, ".png")) out.writePng(path, icon);
        else {
            SpriteFrames sf;
            sf.frames.push_back(icon);
            sf.delays = {1000};
            writeSprite(out, path, sf);
        }
    });
}

// Words that say what a spell or ability looks like, from what it does: the damage it deals or
// guards against and the kind of its effects. The icon and effect drawings pick their glyph and
// colour from them.
std::string themeOfChild(const XmlElement& e) {
    static const std::map<std::string, const char*> damageThemes = {
        {"crushing", "stone fist"}, {"slashing", "blade"}, {"blasting", "blast"}, {"piercing", "arrow"},
        {"conflagratory", "fire"}, {"hyperborean", "frost"}, {"voltaic", "lightning"}, {"toxic", "poison"},
        {"righteous", "holy"}, {"necromantic", "necro"}, {"acidic", "acid"}, {"putrefying", "rot"},
        {"transmutative", "trans"}, {"aethereal", "mind"}, {"asphyxiative", "smoke"}, {"existential", "void"}};
    static const std::map<std::string, const char*> effectThemes = {
        {"heal", "heal"}, {"healF", "heal"}, {"spellpoints", "mana"}, {"summon", "summon"}, {"teleport", "teleport"},
        {"blink", "teleport"}, {"sleep", "moon"}, {"confuse", "chaos"}, {"charm", "heart"}, {"pacify", "heart"},
        {"dig", "stone"}, {"magicmapping", "map"}, {"drain", "blood"}, {"bleed", "blood"}, {"slow", "slow"},
        {"root", "root"}, {"oil", "drop"}, {"blind", "smoke"}, {"resurrection", "bone"}, {"uncurse", "holy"},
        {"ring", "ward"}, {"create", "ward"}, {"rift", "star"}, {"dot", "rot"}, {"trigger", "storm"}};
    // Each theme is added with a space in front, so the result can be appended directly to a name
    // or to other themes, and no match gives an empty string.
    std::string words;
    if (e.name == "effect") {
        auto t = effectThemes.find(e.attr("type"));
        if (t != effectThemes.end()) words += std::string(" ") + t->second;
    }
    if (e.name == "effect" || e.name == "damagebuff" || e.name == "resistbuff") {
        for (const auto& [key, value] : e.attrs) {
            // Damage kinds are attribute names here and may carry a trailing f: "toxic" and
            // "toxicf" both look up "toxic". The length test keeps an attribute called just "f"
            // from becoming empty.
            std::string word = key.size() > 1 && key.back() == 'f' ? key.substr(0, key.size() - 1) : key;
            auto t = damageThemes.find(word);
            if (t != damageThemes.end()) words += std::string(" ") + t->second;
        }
    }
    return words;
}

// Per spell or ability element: its name, then the theme words of what it does (an ability also
// takes on its spell's), then for an ability its tree's name.
std::map<size_t, std::string> recordWords(const std::vector<XmlElement>& db) {
    static const char* const trees[] = {
        "sword", "axe", "mace", "staff", "arrow", "dagger", "fist", "sword", "shield", "blood rage", "wind", "armour",
        "target", "vampire", "golem", "flesh", "number", "mind", "necro", "storm", "star", "pyro", "magic", "blood",
        "ley", "eye", "sneak", "dagger", "mushroom", "flask", "wand", "scroll", "anvil", "gear"};
    std::map<size_t, std::string> themes;
    std::map<std::string, std::string> spellThemes;
    std::map<size_t, std::string> namedSpell;
    for (size_t i = 0; i < db.size(); ++i) {
        const XmlElement& e = db[i];
        int p = e.parent;
        // The climb starts at the parent, so a record gathers themes from what lies inside it and
        // not from its own attributes. Elements outside any such record are passed over.
        while (p >= 0 && db[static_cast<size_t>(p)].name != "spell" && db[static_cast<size_t>(p)].name != "weaponskill" &&
               db[static_cast<size_t>(p)].name != "ability")
            p = db[static_cast<size_t>(p)].parent;
        if (p < 0) continue;
        themes[static_cast<size_t>(p)] += themeOfChild(e);
        if (e.file == "skillDB.xml" && e.name == "spell") namedSpell[static_cast<size_t>(p)] = e.attr("name");
    }
    std::map<size_t, std::string> words;
    for (size_t i = 0; i < db.size(); ++i) {
        const XmlElement& e = db[i];
        if (e.file == "spellDB.xml" && (e.name == "spell" || e.name == "weaponskill")) {
            spellThemes[e.attr("name")] = themes[i];
            words[i] = e.attr("name") + themes[i];
        }
    }
    for (size_t i = 0; i < db.size(); ++i) {
        const XmlElement& e = db[i];
        if (e.file != "skillDB.xml" || e.name != "ability") continue;
        int tree = std::atoi(e.attr("skill").c_str());
        std::string spell = namedSpell.count(i) ? spellThemes[namedSpell[i]] : "";
        // An ability called "Kindle" in tree 21, whose spell deals conflagratory damage, gets the
        // words "Kindle fire pyro". The table has 34 trees, numbered 0 to 33; a number outside
        // that range adds no tree word.
        words[i] = e.attr("name") + spell + themes[i] + " " + (tree >= 0 && tree < 34 ? trees[tree] : "");
    }
    return words;
}

// One pass over all elements, in which the file and element name decide what is registered. The
// texts passed on are built from owner, which is how the words from recordWords reach the glyphs,
// colours and props.
void collectSpellsAndMore(Catalogue& cat, const std::vector<XmlElement>& db) {
    std::map<size_t, std::string> words = recordWords(db);
    for (size_t i = 0; i < db.size(); ++i) {
        const XmlElement& e = db[i];
        // The words of the nearest enclosing spell or ability, else the nearest name.
        std::string owner;
        // Starts at the element itself and climbs until some text turns up. A spell thus uses its
        // own words, while a buff or impact inside it uses those of the spell.
        for (int p = static_cast<int>(i); p >= 0 && owner.empty(); p = db[static_cast<size_t>(p)].parent) {
            auto known = words.find(static_cast<size_t>(p));
            owner = known != words.end() ? known->second : db[static_cast<size_t>(p)].attr("name");
        }
        // Unlike a bare atoi, this tells a missing attribute from a written 0: only the missing
        // one takes the fallback.
        auto num = [&](const char* k, int fallback) {
            std::string v = e.attr(k);
            return v.empty() ? fallback : std::atoi(v.c_str());
        };
        if (e.file == "spellDB.xml") {
            if (e.name == "spell" || e.name == "weaponskill") {
                addIcon(cat, e.attr("icon"), 32, owner, "star", true);
                if (!e.attr("minespritepngseries").empty())
                    addSeriesJob(cat, e.attr("minespritepngseries"), num("minespritepngfirst", 0), num("minespritepngnum", 4), 32, 32, owner);
                if (!e.attr("minesprite").empty()) {
                    std::string path = e.attr("minesprite"), words = owner;
                    cat.add(path, [path, words](Output& out) {
                        SpriteFrames sf;
                        // The four frames run from t = 0.3 to 0.6 only, the middle of the burst,
                        // so a mine lying on the ground neither shrinks to its start nor fades
                        // away as it repeats.
                        for (int f = 0; f < 4; ++f) sf.frames.push_back(outlineSprite(effectFrame(32, 32, words, 0.3f + 0.1f * f, hashString(path))));
                        sf.delays = {150};
                        writeSprite(out, path, sf);
                    });
                }
            }
            if (e.name == "buff") {
                addIcon(cat, e.attr("icon"), 64, owner, "star", true);
                addIcon(cat, e.attr("smallicon"), 32, owner, "star", true);
            }
            if (e.name == "halo") addSeriesJob(cat, e.attr("name"), num("first", 0), num("num", 4), 32, 64, owner);
            if (e.name == "anim") {
                // How the cast loads its animation decides the numbering and the size: round areas,
                // lock bursts and beam missiles count from 1, and an area's frames are full pictures
                // laid over the screen.
                std::string type = e.parent >= 0 ? db[static_cast<size_t>(e.parent)].attr("type") : "";
                bool fromOne = type == "fireball" || type == "lockable" || type == "area" || type == "beammissile";
                int side = type == "area" ? 256 : 32;
                // For the types that count from 1, a firstframe given in the database is ignored.
                addSeriesJob(cat, e.attr("sprite"), fromOne ? 1 : num("firstframe", 0), num("frames", 4), side, side, owner);
            }
            if (e.name == "impact") addSeriesJob(cat, e.attr("sprite"), 0, num("frames", 4), 32, 32, owner);
            if (e.name == "effect") {
                std::string sprite = e.attr("sprite");
                // A sprite name without a dot is the base of a numbered series; a name with an
                // extension is a file and is not registered at this point.
                if (!sprite.empty() && sprite.find('.') == std::string::npos) addSeriesJob(cat, sprite, 0, num("frames", 6), 32, 32, owner);
                std::string object = e.attr("objectsprite");
                if (!object.empty()) {
                    cat.add(object, [object, owner](Output& out) {
                        SpriteFrames sf;
                        // Phases 0, 0.25, 0.5 and 0.75: the step back to the first frame is as
                        // long as the others, so the object can repeat without a pause.
                        for (int f = 0; f < 4; ++f) sf.frames.push_back(drawProp(owner + " " + stem(object), f / 4.0f));
                        sf.delays = {150};
                        writeSprite(out, object, sf);
                    });
                }
            }
        }
        if (e.file == "skillDB.xml" && e.name == "ability") addIcon(cat, e.attr("icon"), 64, owner, "star", true);
        if (e.file == "quests.xml" && e.name == "blocker" && !e.attr("sprite").empty()) {
            std::string path = e.attr("sprite"), words = owner;
            cat.add(path, [path, words](Output& out) {
                SpriteFrames sf;
                // "idol" is put among the words so that drawProp has a known word to go by even
                // when the quest's name suggests no object.
                sf.frames.push_back(drawProp(words + " idol " + stem(path)));
                sf.delays = {1000};
                writeSprite(out, path, sf);
            });
        }
        if (e.file == "quests.xml" && e.name == "item") addIcon(cat, e.attr("sprite"), 32, owner, "amulet", false);
        if (e.file == "tutorial.xml" && e.name == "info") addIcon(cat, e.attr("icon"), 64, owner, "book", true);
    }
}

// ---- room decorations: the pictures the text database gives a noun

// A still sprite of one frame, at the stored size.
void writeStill(Output& out, const std::string& path, Image frame) {
    SpriteFrames sf;
    sf.frames.push_back(std::move(frame));
    sf.delays = {1000};
    writeSprite(out, path, sf);
}

// The creature a noun names, facing the viewer, cropped to its body and fitted into a w x h box.
Image nounFigure(const std::string& noun, int w, int h) {
    Image figure = creatureAnimation(noun, Action::Idle, Facing4::Down, false).frames[0];
    // The bounds start inside out, so the first visible pixel sets all four. Pixels with an alpha
    // of 0.3 or less do not count. If nothing counts, x1 is still below x0 and a blank picture of
    // the asked size is returned.
    int x0 = figure.width(), y0 = figure.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < figure.height(); ++y)
        for (int x = 0; x < figure.width(); ++x)
            if (figure.get(x, y).a > 0.3f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < x0) return Image(w, h);
    // A square around the longer side keeps the proportions, given that the callers ask for square
    // boxes. A body over columns 10 to 29 and rows 8 to 45 gives side 38 and centre (19, 26), so
    // the crop starts at (0, 7).
    int side = std::max(x1 - x0, y1 - y0) + 1;
    int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    return figure.crop(cx - side / 2, cy - side / 2, side, side).resized(w, h);
}

// A framed picture hung high on the wall square, the noun's creature on a painted ground.
Image paintingOf(const std::string& noun) {
    uint64_t seed = hashString(noun);
    Image img(32, 32);
    Color ground = shiftHsl(rgb(0x6a5a3a), static_cast<float>(seed % 360), 0.6f);
    fillShape(img, rect(5, 3, 22, 18), linear(0, 3, scaled(ground, 1.2f), 0, 21, scaled(ground, 0.7f)));
    img.draw(nounFigure(noun, 16, 16), 8, 4);
    // The frame is painted after the figure, so its inner edge covers whatever reaches the border
    // of the picture.
    strokeShape(img, rect(5, 3, 22, 18), rgb(0xc8a040), 2.0f);
    strokeShape(img, rect(4, 2, 24, 20), rgb(0x3a2410), 1.0f);
    return img;
}

// The noun's creature in grey stone on a plinth, two squares tall.
Image statueOf(const std::string& noun) {
    Image img(32, 48);
    Image figure = nounFigure(noun, 28, 28);
    Image stone = silhouette(figure, rgb(0x8a8680));
    // A faint copy of the coloured figure over the flat grey brings back its inner shapes, which a
    // silhouette alone would lose.
    stone.draw(figure, 0, 0, 0.25f);
    fillBevelled(img, rect(6, 38, 20, 9), solid(rgb(0x75716a)), 2.0f);
    // The figure is 28 tall and starts at row 10, so it ends at row 38, exactly where the plinth
    // begins. Changing one of these numbers means changing the others.
    img.draw(stone, 2, 10);
    addGrain(img, hashString(noun), 0.08f);
    return outlined(img, rgb(0x1a1816), 1, 0.4f);
}

// A round floor inlay with the noun's creature set into it in dark tiles.
Image floorInlayOf(const std::string& noun) {
    uint64_t seed = hashString(noun);
    Image img(32, 32);
    Color tile = shiftHsl(rgb(0x8a6a4a), static_cast<float>(seed % 360), 0.5f);
    fillShape(img, circle(16, 16, 14), radial(16, 16, 14, scaled(tile, 1.15f), scaled(tile, 0.8f)));
    fillShape(img, ring(16, 16, 13, 1.5f), scaled(tile, 0.5f));
    // A figure of 20 placed at 6 is centred on 16, the middle of the round inlay.
    img.draw(silhouette(nounFigure(noun, 20, 20), scaled(tile, 0.35f)), 6, 6);
    addGrain(img, seed, 0.04f);
    return img;
}

void addDecorationPictures(Catalogue& cat, const std::vector<XmlElement>& db) {
    // Pairs the attribute of a noun with the function that draws it, so another kind of decoration
    // needs only a row here and a function of the same form.
    const std::pair<const char*, Image (*)(const std::string&)> kinds[] = {
        {"painting", paintingOf}, {"statue", statueOf}, {"floor", floorInlayOf}};
    for (const XmlElement& e : db) {
        if (e.file != "text.xml" || e.name != "noun") continue;
        std::string noun = e.attr("text");
        for (const auto& [attribute, draw] : kinds) {
            std::string path = e.attr(attribute);
            if (path.empty() || cat.has(path) || !endsWith(path, ".spr")) continue;
            // draw is a name from a structured binding, which a lambda could not capture directly
            // before C++20; draw = draw makes an ordinary copy of the function pointer.
            cat.add(path, [path, noun, draw = draw](Output& out) { writeStill(out, path, draw(noun)); });
        }
    }
}

// ---- anything else: by extension and folder

void addGeneric(Catalogue& cat, const std::string& path) {
    // A path that already has an entry is left alone. That makes this the last resort: whatever a
    // specific rule registered earlier stays.
    if (cat.has(path)) return;
    std::string words = folderWord(path) + " " + stem(path);
    if (endsWith(path, ".png")) {
        // Skill icons, and files with 64 in their path, get 64 pixels and the rest 32.
        bool big = startsWith(path, "skills/") || has(path, "64");
        bool framed = startsWith(path, "skills/") || startsWith(path, "ui/");
        addIcon(cat, path, big ? 64 : 32, words, "star", framed);
    } else if (endsWith(path, ".spr")) {
        cat.add(path, [path, words](Output& out) {
            SpriteFrames sf;
            // Files under sprites/ show a creature, except those in sprites/sfx/, which are drawn
            // as props like everything outside that folder. The creature is the idle one facing
            // down, since the path alone gives no action.
            if (startsWith(path, "sprites/") && !startsWith(path, "sprites/sfx/")) {
                sf.frames = creatureAnimation(words, Action::Idle, Facing4::Down, false).frames;
            } else {
                for (int f = 0; f < 4; ++f) sf.frames.push_back(drawProp(words, f / 4.0f));
            }
            sf.delays = {150};
            writeSprite(out, path, sf);
        });
    } else if (endsWith(path, ".jpg")) {
        cat.add(path, [path](Output& out) { out.writeJpg(path, parchment(800, 600, static_cast<uint32_t>(hashString(path)))); });
    } else if (endsWith(path, ".pal")) {
        cat.add(path, [path](Output& out) {
            // Three bytes for each of 256 colours, drawn from a generator seeded with the path, so
            // the palette is arbitrary but the same in every run.
            Bytes pal(768);
            Rng rng(hashString(path));
            for (uint8_t& b : pal) b = static_cast<uint8_t>(rng.below(256));
            out.write(path, pal);
        });
    } else if (path.find('.') == std::string::npos) {
        // A base name: the numbered series the loaders count from 0000.
        addSeriesJob(cat, path, 0, 4, 32, 32, words);
    }
}

}  // namespace

// The order carries the priorities. Monsters, items, spells and decorations register their files
// by what each record says; only then are all attribute values searched for paths, and addGeneric
// fills in those that are still unregistered. Moving that last loop forward would give monsters
// and items generic pictures.
void addDatabaseAssets(Catalogue& cat, const Context& ctx) {
    std::vector<XmlElement> db = scanDatabases(ctx.sourceDir + "/data/game");
    std::map<std::string, MonsterSprites> monsters;
    collectMonsters(db, monsters);
    for (const auto& [key, group] : monsters) addMonsterGroup(cat, group);
    collectItems(cat, db);
    collectSpellsAndMore(cat, db);
    addDecorationPictures(cat, db);
    for (const XmlElement& e : db)
        for (const auto& [key, value] : e.attrs)
            if (looksLikeDataPath(value)) addGeneric(cat, value);
}

// Uses the same last resort for the listed paths, so it belongs after addDatabaseAssets; run
// before it, generic entries would take names such as a monster's first sprite, and
// addMonsterGroup would then skip the whole group.
void addRequiredAssets(Catalogue& cat, const Context& ctx) {
    for (const std::string& path : requiredDataPaths(ctx.sourceDir)) addGeneric(cat, path);
}

}  // namespace gen
