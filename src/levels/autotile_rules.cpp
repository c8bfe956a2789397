/*
 * Turns an eight-bit neighbour mask into tile names, by two separate routes. For a wall top, the
 * mask of open neighbours runs through a chain of tests, and the first that holds gives the name.
 * For a fluid, the mask of fluid neighbours is an index into a table of 256 entries, which the
 * first request fills from a list of rules. Level::buildTileGraphics works out the masks and looks
 * the names up among the branch's tiles. Apart from that table, which stays unchanged once built,
 * nothing is kept between calls.
 */
#include "levels/autotile.h"

#include <cstring>

namespace {

// Water edges: for each set of fluid orthogonal neighbours, the sets of fluid diagonal neighbours
// ("any", or alternatives separated by ';', each a list of UL UR DL DR or "none") that give a base
// tile and an overlay. Every combination appears exactly once.
struct WaterRule {
    // Compared for equality with the four orthogonal bits, so a row speaks for exactly this set
    // and not for larger sets that contain it.
    unsigned orthogonal;
    const char* diagonals;
    const char* base;
    const char* overlay;
};

constexpr unsigned U = kNbU, D = kNbD, L = kNbL, R = kNbR;

// A square of U, L and DR has the mask 1 + 4 + 128 = 133: its orthogonal part is U | L, its
// diagonal part DR, and the row "DR;UR DR" gives "water_r_ul_dl" without an overlay. Squares
// outside the map never set a bit, so fluid at the map's edge is drawn as if it had a shore there.
const WaterRule kWaterRules[] = {
    {0, "any", "water_vert_cap_t", nullptr},
    {U, "any", "water_vert_cap_b", nullptr},
    {D, "any", "water_vert_cap_t", nullptr},
    {L, "any", "water_horiz_cap_r", nullptr},
    {R, "any", "water_horiz_cap_l", nullptr},
    {U | D, "any", "water_vert", nullptr},
    {L | R, "any", "water_horiz", nullptr},

    {U | L, "none;UR;DL;UR DL", "water_cap_corner_ul", nullptr},
    {U | L, "UL;UL UR;UL DL;UL UR DL", "water_dr", nullptr},
    {U | L, "DR;UR DR", "water_r_ul_dl", nullptr},
    {U | L, "UL DR;UL DL DR", "water_d", "water_corner_ur"},
    {U | L, "UL UR DR;UR DL DR;UL UR DL DR", "water_d", nullptr},
    {U | L, "DL DR", "water_d_ul_ur", nullptr},

    {U | R, "none;UL;DR;UL DR", "water_cap_corner_ur", nullptr},
    {U | R, "UR;UL UR;UR DR;UL UR DR", "water_dl", nullptr},
    {U | R, "DL;UL DL", "water_l_ur_dr", nullptr},
    {U | R, "UR DL;UL UR DL", "water_l_dr", nullptr},
    {U | R, "DL DR", "water_d_ul_ur", nullptr},
    {U | R, "UL DL DR", "water_l_ur", nullptr},
    {U | R, "UR DL DR;UL UR DL DR", "water_d", nullptr},

    {D | L, "none;UL;DR;UL DR", "water_cap_corner_dl", nullptr},
    {D | L, "UR;UR DR", "water_r_ul_dl", nullptr},
    {D | L, "UL UR", "water_u_dl_dr", nullptr},
    {D | L, "DL", "water_ur", "water_corner_dr"},
    {D | L, "UL DL;DL DR;UL DL DR", "water_ur", nullptr},
    {D | L, "UR DL;UL UR DL", "water_u", "water_corner_dr"},
    {D | L, "UL UR DR", "water_u", "water_corner_dl"},
    {D | L, "UR DL DR;UL UR DL DR", "water_u", nullptr},

    {D | R, "none;UR;DL;UR DL", "water_cap_corner_dr", nullptr},
    {D | R, "UL;UL DL", "water_l_ur_dr", nullptr},
    {D | R, "UL UR", "water_u_dl_dr", nullptr},
    {D | R, "UL UR DL", "water_l_dr", nullptr},
    {D | R, "DR", "water_ul", "water_corner_dl"},
    {D | R, "UL DR;UL DL DR", "water_l_ur", nullptr},
    {D | R, "UR DR;DL DR;UR DL DR", "water_ul", nullptr},
    {D | R, "UL UR DR", "water_u", "water_corner_dl"},
    {D | R, "UL UR DL DR", "water_u", nullptr},

    {D | L | R, "none", "water_u", "water_corner_dl_dr"},
    {D | L | R, "UL;UR;UL UR", "water_u_dl_dr", nullptr},
    {D | L | R, "DL;UR DL;UL UR DL", "water_u", "water_corner_dr"},
    {D | L | R, "UL DL", "water_u", "water_corner_ur_dr"},
    {D | L | R, "DR;UL DR;UR DR;UL UR DR", "water_u", "water_corner_dl"},
    {D | L | R, "DL DR;UL DL DR;UR DL DR;UL UR DL DR", "water_u", nullptr},

    {U | L | R, "none;UL;UL DR;UL DL DR", "water_d", "water_corner_ur"},
    {U | L | R, "UR", "water_d", "water_corner_ul"},
    {U | L | R, "UL UR;UR DL;UL UR DL;UL UR DR;UR DL DR;UL UR DL DR", "water_d", nullptr},
    {U | L | R, "DL;DR;DL DR", "water_d_ul_ur", nullptr},
    {U | L | R, "UL DL", "water_corner_ur_dr", nullptr},
    {U | L | R, "UR DR", "water_corner_ul_dl", nullptr},

    {U | D | R, "none", "water_l", "water_corner_ur_dr"},
    {U | D | R, "UL;DL;UL DL", "water_l_ur_dr", nullptr},
    {U | D | R, "UR;UL UR;UR DL;UL UR DL", "water_l_dr", nullptr},
    {U | D | R, "DR", "water_l", "water_corner_ur"},
    {U | D | R, "UL DR;DL DR;UL DL DR", "water_l_ur", nullptr},
    {U | D | R, "UR DR;UL UR DR;UR DL DR;UL UR DL DR", "water_l", nullptr},

    {U | D | L, "none", "water_r", "water_corner_ul_dl"},
    {U | D | L, "UL;UL UR", "water_r", "water_corner_dl_dr"},
    {U | D | L, "UR;DR;UR DR", "water_r_ul_dl", nullptr},
    {U | D | L, "DL;UR DL;DL DR;UR DL DR", "water_r", "water_corner_ul"},
    {U | D | L, "UL DL;UL UR DL;UL DL DR;UL UR DL DR", "water_r", nullptr},
    {U | D | L, "UL DR;UL UR DR", "water_r", "water_corner_dl"},

    {U | D | L | R, "none", "water_corner_ul_ur", "water_corner_dl_dr"},
    {U | D | L | R, "UL", "water_corner_dl_dr", "water_corner_ur"},
    {U | D | L | R, "UR;UL UR", "water_corner_dl_dr", nullptr},
    {U | D | L | R, "DL", "water_corner_ul_ur", "water_corner_dr"},
    {U | D | L | R, "UL DL", "water_corner_ur_dr", nullptr},
    {U | D | L | R, "UR DL;UR DL DR", "water_corner_ul", nullptr},
    {U | D | L | R, "UL UR DL", "water_corner_dr", nullptr},
    {U | D | L | R, "DR", "water_corner_ul_ur", "water_corner_dl"},
    {U | D | L | R, "UL DR;UL DL DR", "water_corner_ur", nullptr},
    {U | D | L | R, "UR DR", "water_corner_ul_dl", nullptr},
    {U | D | L | R, "UL UR DR", "water_corner_dl", nullptr},
    {U | D | L | R, "DL DR", "water_corner_ul_ur", nullptr},
    {U | D | L | R, "UL UR DL DR", "water", nullptr},
};

// Whether the diagonal bits of `mask` are one of the alternatives.
bool diagonalsMatch(const char* alternatives, unsigned mask) {
    if (std::strcmp(alternatives, "any") == 0) return true;
    unsigned wanted = 0;
    // The walk goes one character at a time and needs no tokenizer: the second letter of a pair, a
    // space and the letters of "none" match no branch and are passed over. "none" therefore leaves
    // `wanted` at 0, which equals a mask without diagonal bits.
    for (const char* p = alternatives;; ++p) {
        if (*p == ';' || *p == '\0') {
            // The sets must be equal: "UL" does not accept a mask with both UL and UR. The
            // orthogonal bits are masked off first, as they would spoil the comparison.
            if (wanted == (mask & (kNbUL | kNbUR | kNbDL | kNbDR))) return true;
            // The end of the string is tested after the comparison, so that the last alternative,
            // which has no ';' behind it, is tried too.
            if (*p == '\0') return false;
            wanted = 0;
        } else if (p[0] == 'U' && p[1] == 'L') {
            wanted |= kNbUL;
        } else if (p[0] == 'U' && p[1] == 'R') {
            wanted |= kNbUR;
        } else if (p[0] == 'D' && p[1] == 'L') {
            wanted |= kNbDL;
        } else if (p[0] == 'D' && p[1] == 'R') {
            wanted |= kNbDR;
        }
    }
}

// The answer for every possible mask, worked out once so that the string rules are not parsed
// again for each fluid square of a level.
struct WaterTable {
    WaterTiles byMask[256];
    WaterTable() {
        for (unsigned mask = 0; mask < 256; ++mask) {
            // A mask that no rule matched would keep this null base. buildTileGraphics tests only
            // the overlay for null, so any change to the rules must still give each of the 256
            // masks a row.
            byMask[mask] = WaterTiles{nullptr, nullptr};
            for (const WaterRule& rule : kWaterRules) {
                if ((mask & (U | D | L | R)) == rule.orthogonal && diagonalsMatch(rule.diagonals, mask)) {
                    byMask[mask] = WaterTiles{rule.base, rule.overlay};
                    break;
                }
            }
        }
    }
};

}  // namespace

// The order of the tests is part of the rules: those that ask for more neighbours stand before the
// looser ones they overlap. U, L and UL open (1 + 4 + 16 = 21) give "top_ul", but with DR open as
// well (149) the earlier test gives "top_adj_ul". Moving a line can change the shape of many
// walls.
const char* wallTopTileName(unsigned m) {
    const bool u = m & kNbU, d = m & kNbD, l = m & kNbL, r = m & kNbR;
    const bool ul = m & kNbUL, ur = m & kNbUR, dl = m & kNbDL, dr = m & kNbDR;
    if (u && d && l && r) return "top_allfour";
    if (u && l && r) return "top_cup_lur";
    if (u && d && l) return "top_cup_dlu";
    if (u && d && r) return "top_cup_dru";
    if (d && l && r) return "top_cup_ldr";
    if (u && l && ul && dr) return "top_adj_ul";
    if (u && r && ur && dl) return "top_adj_ur";
    if (d && r && ul && (dl || dr)) return "top_adj_dr";
    if (d && l && ur && (dl || dr)) return "top_adj_dl";
    if (u && l && ul) return "top_ul";
    if (u && r && ur) return "top_ur";
    if (d && r && !ul) return "top_dr";
    if (d && l && (dl || dr)) return "top_dl";
    // The closed opposite side is asked for because L and R open together belong to "top_lr"
    // below: L, R, UR and DR (4 + 8 + 32 + 128 = 172) would otherwise stop here.
    if (l && ur && dr && !r) return "top_l_add_ud";
    if (r && ul && dl && !l) return "top_r_add_ud";
    if (u && dl && dr && !d) return "top_u_add_lr";
    if (d && ul && ur && !u) return "top_d_add_lr";
    if (l && r) return "top_lr";
    if (u && d) return "top_ud";
    if (r && ul) return "top_r_add_u";
    if (r && dl) return "top_r_add_d";
    if (l && ur) return "top_l_add_u";
    if (l && dr) return "top_l_add_d";
    if (u && dr) return "top_u_add_r";
    if (u && dl) return "top_u_add_l";
    if (d && ur) return "top_d_add_r";
    if (d && ul) return "top_d_add_l";
    if (u) return "top_u";
    if (l) return "top_l";
    if (r) return "top_r";
    if (d) return "top_d";
    // No orthogonal neighbour is open from here on, since each of the four has returned by now.
    // Pairs of corners on one side come first; two opposite corners have no tile of their own, so
    // UL with DR shows only "top_dia_ul".
    if (ul && ur) return "top_dia_ul_ur";
    if (ur && dr) return "top_dia_ur_dr";
    if (ul && dl) return "top_dia_ul_dl";
    if (dl && dr) return "top_dia_dl_dr";
    if (ul) return "top_dia_ul";
    if (ur) return "top_dia_ur";
    if (dl) return "top_dia_dl";
    if (dr) return "top_dia_dr";
    return "top_c";
}

WaterTiles waterTileNames(unsigned fluidMask) {
    // Built on the first call and shared by all later ones.
    static const WaterTable table;
    // The mask is cut to its eight neighbour bits, which keeps the index inside the table whatever
    // else is set.
    return table.byMask[fluidMask & 255];
}
