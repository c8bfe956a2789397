// The recipe book's pages, tabs and choice of recipe, driven by the events its loop reads.

#include "../creatures/hero_test_fixture.h"
#include "interface/recipe_book.h"
#include "things/craft_db.h"
#include "things/item_db.h"
#include "things/toolkit.h"

#include <string>

namespace {

// Feeds made-up mouse and key events straight to handleRecipeBookEvent, without running the book's
// loop. The hero gets eleven alchemy recipes and six ingot ones, enough for three pages and two at
// five rows a page.
struct RecipeBook : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        const std::string items = "<items><item name='Iron'/><item name='Blade'/></items>";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        std::string crafts = "<crafts>";
        for (int i = 0; i < 11; ++i) crafts += "<craft><input name='Iron'/><output name='Blade'/><tool tag='alchemy'/></craft>";
        // The 9 is the length of "</crafts>", which is joined on in a temporary string that lives
        // until the call returns. Changing the closing tag means changing this number too.
        ASSERT_TRUE(parseCraftDB("crafts", (crafts + "</crafts>").data(), crafts.size() + 9));
        newHero({});
        learnStandardRecipes(*g_player);
        // Filled in by hand, because every recipe above is tagged for alchemy and the ingot tab
        // needs entries of its own.
        g_player->knownRecipes[kToolIngot] = {0, 1, 2, 3, 4, 5};
        savedScreen = {g_screenWidth, g_screenHeight};
        g_screenWidth = 800;
        g_screenHeight = 480;
    }
    void TearDown() override {
        g_screenWidth = savedScreen.first;
        g_screenHeight = savedScreen.second;
        g_craftToolType = 0;
        g_recipeBookLayout = 0;
        for (int& page : g_recipeBookPages) page = 0;
        // Cleared before freeCraftDB, since a chosen recipe points into the list of recipes that
        // call frees.
        g_selectedRecipe = nullptr;
        freeCraftDB();
        freeItemDB();
        HeroFixture::TearDown();
    }
    static SDL_Event button(Uint8 type, Uint8 which, int x = 0, int y = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = which;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
        return event;
    }
    // A release on list row r (the book's corner at (0, 0) on an 800 x 480 screen).
    static SDL_Event row(int r) { return button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 60 + 88 * r); }
    static SDL_Event tab(int t) {
        // Tabs stand in two columns, at x 656 and 724, with rows 68 apart; the 10 moves the point
        // inside the tab. Tab 3, for example, is released at (734, 110).
        return button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, (t % 2 ? 724 : 656) + 10, 32 + 68 * (t / 2) + 10);
    }
    std::pair<int, int> savedScreen;
};

}  // namespace

TEST_F(RecipeBook, ElevenRecipesFillThreePagesThatTheWheelSteps) {
    RecipeBookSession book;
    enterRecipeBook(book, kToolAlchemy);
    EXPECT_EQ(recipeBookPageCount(), 3);
    // The page stops at both ends: the third step down stays on 2 and the third step up stays on
    // 0. The handler still returns true for those steps.
    const int expected[] = {1, 2, 2, 1, 0, 0};
    const Uint8 wheels[] = {SDL_BUTTON_WHEELDOWN, SDL_BUTTON_WHEELDOWN, SDL_BUTTON_WHEELDOWN,
                            SDL_BUTTON_WHEELUP,   SDL_BUTTON_WHEELUP,   SDL_BUTTON_WHEELUP};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(handleRecipeBookEvent(book, button(SDL_MOUSEBUTTONDOWN, wheels[i])));
        EXPECT_EQ(book.page, expected[i]) << i;
    }
    // Entries are numbered through the whole tab, not within the page: the book is back on page 0
    // here, yet entry 10 is found. One past the last gives null.
    EXPECT_EQ(recipeBookEntry(10), g_recipes[10].get());
    EXPECT_EQ(recipeBookEntry(11), nullptr);
}

TEST_F(RecipeBook, AChosenRowIsSelectedAndChoosingItAgainClosesTheBook) {
    RecipeBookSession book;
    enterRecipeBook(book, kToolAlchemy);
    handleRecipeBookEvent(book, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN));
    handleRecipeBookEvent(book, row(1));
    // Page 1, row 1 is entry 1 * 5 + 1 = 6.
    EXPECT_EQ(g_selectedRecipe, g_recipes[6].get());
    EXPECT_FALSE(book.closed);
    handleRecipeBookEvent(book, row(1));
    EXPECT_TRUE(book.closed);
}

TEST_F(RecipeBook, EachTabRemembersThePageItWasLeftOn) {
    RecipeBookSession book;
    enterRecipeBook(book, kToolAlchemy);
    handleRecipeBookEvent(book, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN));
    handleRecipeBookEvent(book, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN));
    // Leaving the alchemy tab stores its page 2; the ingot tab has no stored page yet and opens on
    // 0.
    handleRecipeBookEvent(book, tab(kToolIngot));
    EXPECT_EQ(g_craftToolType, kToolIngot);
    EXPECT_EQ(book.page, 0);
    EXPECT_EQ(recipeBookPageCount(), 2);
    handleRecipeBookEvent(book, tab(kToolAlchemy));
    EXPECT_EQ(book.page, 2);
    // The page the book closes on is not kept.
    handleRecipeBookEvent(book, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP));
    SDL_Event escape{};
    escape.type = SDL_KEYUP;
    escape.key.keysym.sym = SDLK_ESCAPE;
    handleRecipeBookEvent(book, escape);
    EXPECT_TRUE(book.closed);
    // A fresh session finds page 2, stored at the last change of tab, and not page 1, where the
    // wheel had moved before Escape. The stored pages therefore outlive a session, which is why
    // TearDown resets them.
    RecipeBookSession again;
    enterRecipeBook(again, kToolAlchemy);
    EXPECT_EQ(again.page, 2);
}
