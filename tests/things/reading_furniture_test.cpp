// The furniture that is read: a bookshelf teaches a recipe once, a pedestal shows its page, and
// the recipe-found dialog and the page close only as they should.

#include "../creatures/hero_test_fixture.h"
#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "interface/pedestal_page.h"
#include "interface/recipe_found_dialog.h"
#include "things/bookshelf.h"
#include "things/craft_db.h"
#include "things/item.h"
#include "things/item_db.h"
#include "things/pedestal.h"

#include <string>

namespace {

// Places a bookshelf or a pedestal next to the hero, activates it and looks at what the hero
// learned and what was queued. Neither object is expected to show its result directly: it posts a
// game event, which the tests read from the pending queue, so that queue is cleared before and
// after a test. Recipes are known to the player as indexes into the craft database, kept in a
// separate list for each tool. The last test calls the functions that decide which input closes
// the page and the dialog.
const char kItems[] = "<items><item name='Iron'/><item name='Blade'/><item name='Ring'/></items>";

struct ReadingFurniture : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
        // The size is given without the terminating zero that sizeof counts for the array.
        ASSERT_TRUE(parseItemDB("items", kItems, sizeof kItems - 1, ItemIcons::Skip));
        level = world.add({".....", ".....", "....."});
        heroOn(level, 1, 1);
        clearGameEvents();
    }
    void TearDown() override {
        clearGameEvents();
        // The recipes name items, so they are dropped before the item database, the reverse of the
        // loading order.
        freeCraftDB();
        freeItemDB();
        HeroOnLevel::TearDown();
    }
    // Loads two recipes from Iron: index 0 makes Blade by smithing and is never hidden, index 1
    // makes Ring with the ingot tool and is hidden on request. A test that calls this again must
    // free the craft database first.
    void recipes(bool secondHidden) {
        const std::string xml = std::string("<crafts><craft><input name='Iron'/><output name='Blade'/><tool tag='smithing'/></craft>") +
                                "<craft hidden='" + (secondHidden ? "1" : "0") +
                                "'><input name='Iron'/><output name='Ring'/><tool tag='ingot'/></craft></crafts>";
        ASSERT_TRUE(parseCraftDB("crafts", xml.data(), xml.size()));
    }
    // The shelf stands at (2, 1), right beside the hero at (1, 1). A test that deletes it must
    // first take it off the level.
    Bookshelf* shelfBeside(const std::string& recipeName) {
        auto* shelf = new Bookshelf();
        shelf->recipeName = recipeName;
        shelf->placeAt(2, 1, level, 0);
        return shelf;
    }
    Level* level = nullptr;
};

}  // namespace

TEST_F(ReadingFurniture, AShelfTeachesItsRecipeOnceAndNeverWithAFullHand) {
    recipes(true);
    Bookshelf* shelf = shelfBeside("Ring");
    Item held;
    // The held item is a local variable, so the hand must be emptied before the test ends or it
    // would point at a dead object.
    g_heldItem = &held;
    EXPECT_EQ(shelf->activate(), 0);
    g_heldItem = nullptr;
    // The refused attempt must not use up the shelf, or the recipe would be lost to a hero who had
    // his hand full.
    EXPECT_EQ(shelf->read, 0);
    ASSERT_EQ(shelf->activate(), 1);
    EXPECT_EQ(shelf->read, 1);
    EXPECT_EQ(shelf->getActionName(), nullptr);
    // Ring is the second recipe in the file, so its index is 1, and the event below carries the
    // same number.
    EXPECT_EQ(g_player->knownRecipes[kToolIngot], std::vector<int>{1});
    ASSERT_EQ(pendingGameEvents().size(), 1u);
    EXPECT_EQ(pendingGameEvents()[0].kind, GameEventKind::kRecipeFound);
    EXPECT_EQ(pendingGameEvents()[0].number, 1);
    EXPECT_EQ(shelf->activate(), 0);
}

TEST_F(ReadingFurniture, AShelfOfAKnownOrUnknownRecipeOrOfNoHiddenOneFindsNothing) {
    struct Case {
        bool hidden;
        const char* recipeName;
    };
    // Blade is already known, the second name matches no recipe, and the third case loads a
    // database without a hidden recipe. All three still count as reading the shelf.
    for (const Case& c : {Case{true, "Blade"}, Case{true, "Nothing Such"}, Case{false, ""}}) {
        freeCraftDB();
        recipes(c.hidden);
        g_player->knownRecipes[kToolSmithing] = {0};
        g_player->knownRecipes[kToolIngot].clear();
        Bookshelf* shelf = shelfBeside(c.recipeName);
        // The answer's box closes on Return.
        script::key(SDLK_RETURN, 13);
        EXPECT_EQ(shelf->activate(), 1) << c.recipeName;
        EXPECT_EQ(shelf->read, 1);
        EXPECT_TRUE(pendingGameEvents().empty());
        EXPECT_TRUE(g_player->knownRecipes[kToolIngot].empty());
        // The shelf must leave both its square and the level's own list before it is deleted, or
        // they would keep a pointer to freed memory.
        level->removeObjectFromSquare(shelf);
        level->removeObject(shelf);
        delete shelf;
        // Restarting the input script keeps a key left over from this case from answering the next
        // one.
        script::end();
        script::begin();
    }
}

TEST_F(ReadingFurniture, APedestalAsksForItsPageWhichOnlyAReleaseCloses) {
    auto* pedestal = new Pedestal();
    pedestal->text = "Left here by someone in a hurry.";
    pedestal->name = "A Note";
    pedestal->placeAt(2, 1, level, 0);
    EXPECT_EQ(pedestal->getName(), "A Note");
    EXPECT_EQ(pedestal->activate(), 1);
    ASSERT_EQ(pendingGameEvents().size(), 1u);
    // The event holds a plain pointer to the pedestal, so the pedestal has to live until the event
    // is handled or cleared.
    EXPECT_EQ(pendingGameEvents()[0].object, pedestal);

    // One zeroed event is reused and only the fields under test change, so the page's answer to a
    // key release here does not depend on a particular key.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    EXPECT_FALSE(closesPedestalPage(event));
    event.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(closesPedestalPage(event));
    EXPECT_FALSE(closesRecipeFoundDialog(event));
    event.type = SDL_KEYUP;
    EXPECT_TRUE(closesPedestalPage(event));
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_RIGHT;
    EXPECT_TRUE(closesPedestalPage(event));
    EXPECT_TRUE(closesRecipeFoundDialog(event));
    // The two differ here: a key press leaves the page open, but pressing Return closes the dialog
    // without waiting for the release.
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(closesRecipeFoundDialog(event));
}
