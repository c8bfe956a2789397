/*
 * Tests how a mouse click becomes a spell cast by the hero, looking at what is left on the map
 * afterwards. The spells are defined as mines, so a cast shows up as an entry on the struck square
 * and a refusal leaves that square empty. One test calls the targeting function directly to check
 * its rules, and the other two send a right button release through the input handler. The
 * selection, the readied item, the camera and the button state are globals, so the tests set what
 * they need before each click and clear the selection and readied item afterwards.
 */
#include "shell/spell_targeting.h"

#include "creatures/ability_def.h"
#include "creatures/hero_hand.h"
#include "interface/hud.h"
#include "magic/hero_casting.h"
#include "things/skill_item.h"
#include "magic/spell_fixture.h"
#include "engine/screen_layout.h"
#include "shell/game_input.h"
#include "shell/game_mouse.h"

namespace {

struct SpellTargeting : SpellFixture {
    void TearDown() override {
        // The selection outlives a test because it is global, so it is dropped before the base
        // fixture tears down.
        g_selectedSpell = nullptr;
        SpellFixture::TearDown();
    }
    // A click in the middle of map square (x, y), the camera on the map's corner.
    void clickSquare(int x, int y) {
        g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
        // With the camera at zero, map and screen pixels line up, so square 3 with tiles w wide is
        // clicked at 3w + w/2.
        useAbilityAtTarget(x * g_tileWidth + g_tileWidth / 2, y * g_tileHeight + g_tileHeight / 2);
    }
};

}  // namespace

TEST_F(SpellTargeting, TheHeroCastsOnlyAtASquareTheSpellMayTakeWhenItHasRested) {
    struct Case {
        const char* what;
        const char* type;
        std::pair<int, int> target;
        std::pair<int, int> struck;  // where a cast lays its mark
        bool targetShown;
        int downtimeLeft;
        bool casts;
        const char* message;
    } cases[] = {
        {"a floor square in view", "targetfloor", {3, 1}, {3, 1}, true, 0, true, nullptr},
        {"a spell still resting", "targetfloor", {3, 1}, {3, 1}, true, 1, false, nullptr},
        {"a square out of view", "targetfloor", {3, 1}, {3, 1}, false, 0, false, nullptr},
        {"a wall in view", "targetfloor", {3, 0}, {3, 0}, true, 0, false, nullptr},
        {"a digging beam at a wall out of view", "diggingbeam", {3, 0}, {3, 0}, false, 0, true, nullptr},
        {"a self spell anywhere", "self", {4, 2}, {2, 1}, false, 0, true, nullptr},
        {"an adjacent spell at a side neighbour", "adjacent", {2, 2}, {2, 2}, true, 0, true, nullptr},
        {"an adjacent spell at a diagonal one", "adjacent", {3, 2}, {3, 2}, true, 0, false,
         "You must be next to your target to use this ability!"},
        {"a target spell at an empty square", "target", {1, 1}, {1, 1}, true, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map({".#.#.", ".....", "....."});
        hero(2, 1);
        level->squareAt(c.target.first, c.target.second)->shown = c.targetShown;
        // The type is spliced between the two raw strings, so the cases differ in targeting rule
        // but not in effect.
        g_selectedSpell = spells(std::string(R"(<spell name="Marker" mine="1" minePermanent="1" mineRadius="1" type=")") +
                                 c.type + R"("/>)");
        g_selectedSpell->downtimeLeft = c.downtimeLeft;
        // Without this, a message from an earlier case could be taken for this one's.
        clearMessageLog();
        clickSquare(c.target.first, c.target.second);
        // Looks at the level as a whole, so a cast landing on the wrong square also fails a case
        // that expects none.
        EXPECT_EQ(!level->spells.empty(), c.casts);
        // The square clicked is the cast's target: a spell on the caster strikes his own square.
        EXPECT_EQ(!level->squareAt(c.struck.first, c.struck.second)->spells.empty(), c.casts);
        // A null message in the table means the click must add no text to the log.
        EXPECT_EQ(g_messageLog.empty() ? "" : g_messageLog.back().text, c.message ? c.message : "");
        dropHero();
    }
}

TEST_F(SpellTargeting, ARightReleaseOnTheMapCastsTheSelectedSpellThere) {
    map({".....", "....."});
    hero(1, 1);
    g_selectedSpell = spells(R"(<spell name="Marker" type="targetfloor" mine="1" minePermanent="1" mineRadius="1"/>)");
    g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
    // Only the release is sent, so the held state a press would have left is set by hand.
    g_rightButtonHeld = 1;
    // Five pixels into column 3 of the top row, which is square (3, 0).
    handleMouseButtonUp(3 * g_tileWidth + 5, 0 * g_tileHeight + 5);
    g_rightButtonHeld = 0;
    EXPECT_EQ(level->squareAt(3, 0)->spells.size(), 1u);
}

TEST_F(SpellTargeting, ARightReleaseCastsTheReadiedSkillsSpellReadiesAQuickSlotAndLeavesAReadiedItemWaiting) {
    SpellDef* other = spells(R"(<spell name="Other" type="targetfloor" mine="1" minePermanent="1" mineRadius="1"/>)");
    SpellDef* marker = spells(R"(<spell name="Marker" type="targetfloor" mine="1" minePermanent="1" mineRadius="1"/>)");
    AbilityDef ability;
    ability.spell = marker;
    Item thrown;
    // The 4 must match the quick slot filled in the loop; 18 is half the 36 pixel step, giving
    // g_hudX + 788.
    const int slotX = g_hudX + 626 + 36 * 4 + 18, slotY = hudBarTop() + 65;
    const int squareX = 3 * g_tileWidth + 5, squareY = 5;
    // The values index the readied array in the loop, so both must keep the same order. The table
    // cannot hold the pointers themselves, since each pass makes a new token.
    enum Readied { kNothing, kToken, kThrown };
    struct Case {
        const char* what;
        Readied readied;
        int x, y;
        bool casts;
        Readied readiedAfter;
    } cases[] = {
        // The readied skill's own spell is cast, whatever was selected since.
        {"a readied skill item", kToken, squareX, squareY, true, kToken},
        {"a readied item to throw", kThrown, squareX, squareY, false, kThrown},
        {"on a quick slot holding a skill item", kNothing, slotX, slotY, false, kToken},
        {"nothing readied", kNothing, squareX, squareY, true, kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map({".....", "....."});
        hero(1, 1);
        Item* token = newSkillItem(&ability);
        g_player->quickSlots[4] = token;
        Item* const readied[] = {nullptr, token, &thrown};
        g_targetingItem = readied[c.readied];
        // Starting from the other spell makes the later check for marker meaningful: the selection
        // has to change during the release.
        g_selectedSpell = other;
        g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
        g_rightButtonHeld = 1;
        handleMouseButtonUp(c.x, c.y);
        g_rightButtonHeld = 0;
        EXPECT_EQ(!level->squareAt(3, 0)->spells.empty(), c.casts);
        EXPECT_EQ(g_targetingItem, readied[c.readiedAfter]);
        // Both spells leave the same kind of mark, so the selection is what tells them apart.
        if (c.readiedAfter == kToken) EXPECT_EQ(g_selectedSpell, marker);
        // Cleared on each pass so the global keeps no pointer to this pass's token or to the local
        // thrown item.
        g_targetingItem = nullptr;
        dropHero();
    }
}
