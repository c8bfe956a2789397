// Both belts drawn over the bottom bar: counts, the rest of a spell in digits, the readied thing
// lit and shown in the active box, the key labels, and the add-skill button over the slot the
// mouse rests on.
#include "interface/ability_quickbar.h"
#include "interface/belt.h"

#include "creatures/ability_quick_slots.h"
#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "creatures/skill_db.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "engine/sprite_purge.h"
#include "magic/hero_casting.h"
#include "interface/hud.h"
#include "platform/input.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "things/item.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Uint32 kIconColour = 0x30c030;

SDL_Surface* solid(int w, int h, Uint32 rgb) {
    SDL_Surface* surface = testsupport::makeSurface(w, h);
    testsupport::fillRgb(surface, rgb);
    return surface;
}

// True when some pixel of the rectangle is not black.
bool inkIn(int x, int y, int w, int h) {
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            if (testsupport::pixelRgb(g_screen, px, py) != 0) return true;
        }
    }
    return false;
}

std::vector<Uint32> pixelsOf(int x, int y, int w, int h) {
    std::vector<Uint32> pixels;
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) pixels.push_back(testsupport::pixelRgb(g_screen, px, py));
    }
    return pixels;
}

struct BeltDrawing : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        testing::internal::CaptureStdout();
        g_bottomBarImage = testsupport::makeSurface(1024, 120);
        // The select frame is drawn only when loaded; these pictures are drawn without it,
        // whatever an earlier test left loaded.
        savedSelectImage = g_quickbarSelectImage;
        g_quickbarSelectImage = nullptr;
        loadQuickBarImages();
        icon.fromSurface(solid(32, 32, kIconColour));
        smallIcon.fromSurface(solid(16, 16, kIconColour));
        spell.iconSprite = &icon;
        ability.spell = &spell;
        g_player = new Player();
        g_hoveredQuickSlot = -1;
        g_abilityPopupOpen = 0;
        script::begin();
    }
    void TearDown() override {
        script::end();
        clearQuickSlots(g_player);
        for (Item*& item : g_player->belt) {
            delete item;
            item = nullptr;
        }
        delete g_player;
        g_player = nullptr;
        g_targetingItem = nullptr;
        g_selectedSpell = nullptr;
        g_hoveredQuickSlot = -1;
        g_addSkillButtonShown = 0;
        freeQuickBarImages();
        SDL_FreeSurface(g_bottomBarImage);
        g_bottomBarImage = nullptr;
        g_quickbarSelectImage = savedSelectImage;
        freeEverySprite();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    void clearScreen() { SDL_FillRect(g_screen, nullptr, 0); }
    SDL_Surface* savedSelectImage = nullptr;
    // The mouse goes to (x, y) as the next frame delivers it.
    void moveMouse(int x, int y) {
        script::mouseMove(x, y);
        flipScreen(g_screen);
        SDL_Event event;
        while (pollEventLogged(&event)) {
        }
    }
    Item* beltItem(int slot, int count) {
        Item* item = new Item();
        item->count = count;
        // Small, so that it leaves the count's corner of the slot clear.
        item->cursorIcon = &smallIcon;
        g_player->belt[slot] = item;
        return item;
    }
    static int slotLeft(int slot) { return g_hudX + 626 + 36 * slot; }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    Sprite icon;
    Sprite smallIcon;
    SpellDef spell;
    AbilityDef ability;
};

}  // namespace

TEST(CooldownDigits, OneDigitIsCentredTwoMeetAtTheCentreLineAndLongerRestsShowNinetyNine) {
    const int widths[10] = {10, 6, 10, 10, 10, 10, 10, 10, 10, 12};
    const int slotX = 200;
    const struct {
        int downtime;
        std::vector<std::pair<int, int>> digits;  // (digit, left edge)
    } cases[] = {
        {7, {{7, 218 - 5}}},
        {1, {{1, 218 - 3}}},
        {23, {{2, 218 - 10}, {3, 218}}},
        {150, {{9, 218 - 12}, {9, 218}}},
        {99, {{9, 218 - 12}, {9, 218}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> shown;
        for (const CooldownDigit& d : cooldownDigits(c.downtime, slotX, widths)) shown.emplace_back(d.digit, d.x);
        EXPECT_EQ(shown, c.digits) << c.downtime;
    }
}

TEST(QuickSlotKeys, TheLabelsReadOneToNineThenZero) {
    std::vector<int> labels;
    for (int slot = 0; slot < 10; ++slot) labels.push_back(quickSlotKeyLabel(slot));
    EXPECT_EQ(labels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
}

TEST_F(BeltDrawing, AStackOfOneShowsNoCountAndOfTwelveShowsIt) {
    const int barTop = hudBarTop();
    const int countX = g_hudX + 158 + 36 * 2, countY = barTop + 78;
    Item* item = beltItem(2, 1);
    clearScreen();
    drawBeltItems();
    // The icon stands in its slot; nothing below it.
    EXPECT_EQ(testsupport::pixelRgb(g_screen, g_hudX + 134 + 72 + 5, barTop + 56 + 5), kIconColour);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, g_hudX + 134 + 72 + 20, barTop + 56 + 20), 0u);
    EXPECT_FALSE(inkIn(countX, countY + 2, 12, 8));
    item->count = 12;
    clearScreen();
    drawBeltItems();
    EXPECT_TRUE(inkIn(countX, countY + 2, 12, 8));
}

TEST_F(BeltDrawing, ARestingSpellShowsItsTurnsOverItsSlotAndTheReadiedAbilityIsLitAndInTheActiveBox) {
    const int barTop = hudBarTop(), top = barTop + 47;
    placeAbilityInQuickSlot(4, &ability);
    ASSERT_NE(g_player->quickSlots[4], nullptr);
    EXPECT_EQ(g_targetingItem, g_player->quickSlots[4]);
    spell.downtimeLeft = 0;
    clearScreen();
    drawQuickBar();
    drawActiveItem();
    // At rest: the plain icon, and the same in the active box.
    EXPECT_EQ(testsupport::pixelRgb(g_screen, slotLeft(4) + 16, top + 16), kIconColour);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, g_hudX + 578 + 16, barTop + 43 + 16), kIconColour);
    // Every slot has its key label, filled or not.
    EXPECT_TRUE(inkIn(slotLeft(0) + 24, barTop + 69, 8, 10));
    EXPECT_TRUE(inkIn(slotLeft(9) + 24, barTop + 69, 8, 10));

    spell.downtimeLeft = 7;
    clearScreen();
    drawQuickBar();
    // The shade darkens every other pixel of the icon.
    EXPECT_NE(testsupport::pixelRgb(g_screen, slotLeft(4) + 1, top + 31), testsupport::pixelRgb(g_screen, slotLeft(4) + 2, top + 31));
    // Without its icon, the digit alone shows: centred, nothing left of it.
    g_player->quickSlots[4]->bob.setSprite(nullptr);
    clearScreen();
    drawQuickBar();
    EXPECT_TRUE(inkIn(slotLeft(4) + 12, top, 12, 16));
    EXPECT_FALSE(inkIn(slotLeft(4), top, 11, 16));
    spell.downtimeLeft = 0;
}

TEST_F(BeltDrawing, TheAddSkillButtonComesOnTheSecondFrameOnASlotAndIsLiveOnlyWithAnAbilityToOffer) {
    const int barTop = hudBarTop();
    const int buttonX = slotLeft(3) + 21, buttonY = barTop + 68;
    moveMouse(buttonX + 5, buttonY + 5);

    // Without a learned ability with a spell: drawn, but not live.
    clearScreen();
    drawBelts();
    EXPECT_EQ(g_hoveredQuickSlot, 3);
    const std::vector<Uint32> withoutButton = pixelsOf(buttonX, buttonY, 14, 14);
    clearScreen();
    drawBelts();
    EXPECT_NE(pixelsOf(buttonX, buttonY, 14, 14), withoutButton);
    EXPECT_EQ(g_addSkillButtonShown, 0);

    auto learned = std::make_unique<AbilityDef>();
    learned->skill = kSkillSwords;
    learned->spell = &spell;
    g_abilityDefs.push_back(std::move(learned));
    g_player->skillLevel[kSkillSwords] = 1;
    drawBelts();
    EXPECT_EQ(g_addSkillButtonShown, 1);

    // With an item in the hand there is no button.
    Item held;
    g_heldItem = &held;
    clearScreen();
    drawBelts();
    EXPECT_EQ(g_addSkillButtonShown, 0);
    EXPECT_EQ(pixelsOf(buttonX, buttonY, 14, 14), withoutButton);
    g_heldItem = nullptr;

    // Off the bar: the slot is forgotten.
    moveMouse(10, 10);
    drawBelts();
    EXPECT_EQ(g_hoveredQuickSlot, -1);
    freeSkillDB();
}
