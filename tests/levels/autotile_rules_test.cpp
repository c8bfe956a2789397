/*
 * Pins the tile names that the autotiling rules give for the eight neighbours of a square, passed
 * as a bit mask. Wall tops take the mask of open neighbours and yield one name; water takes the
 * mask of fluid neighbours and yields a base with an optional overlay. Tables hold chosen shapes,
 * and a run over all 256 masks checks that water has a base for each.
 */
#include "levels/autotile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(WallTopRules, TheFirstMatchingShapeWinsIncludingTheLopsidedCorners) {
    struct Case {
        unsigned open;
        const char* tile;
    };
    // Where shapes overlap, the order of the rules shows: D, R and UL together give top_r_add_u,
    // but with DL added the more specific top_adj_dr matches first.
    const Case cases[] = {
        {0, "top_c"},
        {kNbU | kNbD | kNbL | kNbR | kNbUL, "top_allfour"},
        {kNbU | kNbL | kNbR, "top_cup_lur"},
        {kNbD | kNbL | kNbR, "top_cup_ldr"},
        {kNbU | kNbL | kNbUL | kNbDR, "top_adj_ul"},
        {kNbU | kNbL | kNbUL, "top_ul"},
        {kNbU | kNbL, "top_u"},  // no UL: not a corner
        {kNbD | kNbR, "top_dr"},  // UL closed
        {kNbD | kNbR | kNbUL, "top_r_add_u"},  // R with UL comes before D with UL
        {kNbD | kNbR | kNbUL | kNbDL, "top_adj_dr"},
        {kNbD | kNbL | kNbDR, "top_dl"},
        {kNbD | kNbL, "top_l"},  // needs DL or DR for the corner
        {kNbL | kNbUR | kNbDR, "top_l_add_ud"},
        {kNbU | kNbDL | kNbDR, "top_u_add_lr"},
        {kNbL | kNbR, "top_lr"},
        {kNbU | kNbD, "top_ud"},
        {kNbR | kNbUL, "top_r_add_u"},
        {kNbD | kNbUR, "top_d_add_r"},
        {kNbD, "top_d"},
        {kNbUL | kNbUR | kNbDL | kNbDR, "top_dia_ul_ur"},
        {kNbUR | kNbDR, "top_dia_ur_dr"},
        {kNbDL | kNbDR, "top_dia_dl_dr"},
        {kNbDR, "top_dia_dr"},
    };
    for (const Case& c : cases) EXPECT_STREQ(wallTopTileName(c.open), c.tile) << c.open;
}

TEST(WaterRules, EveryNeighbourhoodHasOneOfTheWaterTiles) {
    std::set<std::string> bases, overlays;
    for (unsigned mask = 0; mask < 256; ++mask) {
        WaterTiles t = waterTileNames(mask);
        // The test stops here on null, because building a std::string from it is undefined.
        ASSERT_NE(t.base, nullptr) << mask;
        bases.insert(t.base);
        if (t.overlay) overlays.insert(t.overlay);
    }
    // rfind with position 0 can match only at the start, so this tests the prefix.
    for (const std::string& name : bases) EXPECT_EQ(name.rfind("water", 0), 0u) << name;
    for (const std::string& name : overlays) EXPECT_EQ(name.rfind("water_corner_", 0), 0u) << name;
}

TEST(WaterRules, EdgesAndCornersFollowTheFluidAround) {
    const unsigned all = 255;
    struct Case {
        unsigned fluid;
        const char* base;
        const char* overlay;
    };
    // With the four sides fluid and no diagonal, four corners are missing: the base draws the
    // upper two and the overlay the lower two. With just one diagonal missing the base is enough.
    const Case cases[] = {
        {0, "water_vert_cap_t", nullptr},
        {kNbUL | kNbDR, "water_vert_cap_t", nullptr},  // diagonals alone do not matter
        {kNbU, "water_vert_cap_b", nullptr},
        {kNbU | kNbD, "water_vert", nullptr},
        {kNbL | kNbR | kNbUR, "water_horiz", nullptr},
        {all, "water", nullptr},
        {kNbU | kNbD | kNbL | kNbR, "water_corner_ul_ur", "water_corner_dl_dr"},
        {kNbU | kNbL | kNbUL | kNbDR, "water_d", "water_corner_ur"},
        {kNbD | kNbL | kNbDL, "water_ur", "water_corner_dr"},
        {kNbU | kNbR | kNbDL | kNbDR, "water_d_ul_ur", nullptr},
        {kNbD | kNbL | kNbR, "water_u", "water_corner_dl_dr"},
        {all & ~kNbUL, "water_corner_ul", nullptr},
        {all & ~kNbDR, "water_corner_dr", nullptr},
    };
    for (const Case& c : cases) {
        WaterTiles t = waterTileNames(c.fluid);
        EXPECT_STREQ(t.base, c.base) << c.fluid;
        if (c.overlay) {
            EXPECT_STREQ(t.overlay, c.overlay) << c.fluid;
        } else {
            EXPECT_EQ(t.overlay, nullptr) << c.fluid;
        }
    }
}
