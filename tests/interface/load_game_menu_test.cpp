// The load-game screen over fixture art: scrolling, choosing, loading by a second click,
// deleting, and leaving by Back, Done and Escape, each with what it writes back to the list; the
// thumbnails it agrees to read.

#include "interface/load_game_menu.h"

#include "creatures/saved_game.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Shared by all four arrow pictures and by no other picture written below, so one pixel tells
// whether an arrow is there, whichever of its two pictures is drawn.
constexpr Uint32 kArrowRgb = 0x20c040;
// The middle of the 1024 x 768 screen, from which the positions of the rows, arrows and delete
// button are reckoned.
constexpr int kCentreX = 512, kCentreY = 384;

// Everything one run of the menu needs, built anew for each case. The temporary folder is declared
// before the variable that points to it, so it exists first and is removed last.
struct LoadMenuScreen {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    testsupport::TempDir documents;
    testsupport::ScopedEnv documentsEnv{"XDG_DOCUMENTS_DIR", documents.path()};
    LoadMenuScreen() {
        computeScreenLayout();
        testsupport::useFixtureUi(folder);
        testsupport::writeFixturePicture("ui/menus/menubg_sepia.jpg", 800, 600, 0xd0c0a0);
        testsupport::writeFixturePicture("ui/menus/loadgame_widgets.png", 800, 600, 0x806040);
        testsupport::writeFixturePicture("ui/menus/loadgame_book0.png", 400, 64, 0x403020);
        testsupport::writeFixturePicture("ui/menus/loadgame_book1.png", 400, 64, 0x604030);
        testsupport::writeFixturePicture("ui/menus/loadgame_delete0.png", 105, 24, 0x300000);
        testsupport::writeFixturePicture("ui/menus/loadgame_delete1.png", 105, 24, 0x500000);
        for (const char* arrow : {"ui/menus/widearrow_scrollup0.png", "ui/menus/widearrow_scrollup1.png",
                                  "ui/menus/widearrow_scrolldown0.png", "ui/menus/widearrow_scrolldown1.png"}) {
            testsupport::writeFixturePicture(arrow, 96, 32, kArrowRgb);
        }
        script::begin();
    }
    ~LoadMenuScreen() {
        script::end();
        setFrameHook(nullptr);
        // The list and its scroll are globals that outlast the menu; a scroll of 2 left by one
        // case would shift the rows of the next.
        g_saveSlots.clear();
        g_loadListScroll = 0;
    }
};

// Counts from 0 while the names count from 1: index 7 is S8.sav.
std::string slotName(int i) { return "S" + std::to_string(i + 1) + ".sav"; }

void writeSlots(int count) {
    std::vector<SaveSlot> slots(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        slots[static_cast<size_t>(i)].fileName = slotName(i);
        slots[static_cast<size_t>(i)].heroLine = "Hero " + std::to_string(i + 1) + " the Bold";
    }
    // The assertion ends only this helper, not the test that called it.
    ASSERT_TRUE(writeSaveSlots(slots));
}

// Reads the list back from the file into g_saveSlots, so the names are those the menu wrote and
// not those it left in memory.
std::vector<std::string> namesOnFile() {
    std::vector<std::string> names;
    std::string error;
    EXPECT_TRUE(readSaveSlots(&error)) << error;
    for (const SaveSlot& slot : g_saveSlots) names.push_back(slot.fileName);
    return names;
}

enum Act { kRow, kUp, kDown, kDelete, kBack, kDone, kEscape };

// After the frames that show the screen or answer the act before.
void scriptAct(Act act, int row = 0) {
    script::waitFrames(3);
    switch (act) {
    // The row is the place on the screen, not the index of the slot, and each is 64 high. Once
    // scrolled down by one, row 6 is the slot with index 7. The 10 added to each position puts the
    // click inside its target instead of on the edge.
    case kRow: script::click(kCentreX - 400 + 10, kCentreY - 180 + 64 * row + 10); break;
    case kUp: script::click(kCentreX - 248 + 10, kCentreY - 212 + 10); break;
    case kDown: script::click(kCentreX - 248 + 10, kCentreY + 268 + 10); break;
    case kDelete: script::click(kCentreX + 140 + 10, kCentreY + 276 + 10); break;
    case kBack: script::click(10, 10); break;
    case kDone: script::click(1014, 10); break;
    case kEscape: script::key(SDLK_ESCAPE, 27); break;
    }
}

// Whether any frame showed a scroll arrow, and whether the last one showed the up arrow.
bool g_arrowShown = false;
bool g_upArrowLastShown = false;
// Looks at the middle of a 96 x 32 arrow whose top edge is given: 48 across and 16 down.
bool arrowShownAt(int top) { return testsupport::pixelRgb(g_screen, kCentreX - 248 + 48, top + 16) == kArrowRgb; }
void noteArrows() {
    // This flag is overwritten on each frame, so after the menu closes it tells of the last one,
    // while g_arrowShown stays set once any frame had an arrow.
    g_upArrowLastShown = arrowShownAt(kCentreY - 212);
    if (g_upArrowLastShown || arrowShownAt(kCentreY + 268)) g_arrowShown = true;
}

}  // namespace

TEST(LoadGameMenu, ScrollsChoosesLoadsDeletesAndWritesTheListBackHoweverItIsLeft) {
    struct Case {
        const char* what;
        int slots;
        std::vector<std::pair<Act, int>> acts;
        std::string chosen;
        int scroll;
        std::vector<int> kept;  // the slots left on file, by their first index
        bool arrows;
        bool upArrowAtEnd;
    };
    // Seven rows fit, so arrows come with the eighth slot. In the case of nine, two steps down put
    // index 2 in row 0, so S3.sav is deleted and the scroll stays 2. Back and Escape return no
    // choice even with a book chosen, but a deletion made before them stays on file.
    const Case cases[] = {
        {"seven slots never show the arrows", 7, {{kDown, 0}, {kBack, 0}}, "", 0, {0, 1, 2, 3, 4, 5, 6}, false, false},
        {"the eighth slot scrolled into view and clicked twice loads", 8, {{kDown, 0}, {kRow, 6}, {kRow, 6}}, "S8.sav", 1,
         {0, 1, 2, 3, 4, 5, 6, 7}, true, true},
        {"scrolled down and back up, the up arrow goes again", 8, {{kDown, 0}, {kUp, 0}, {kBack, 0}}, "", 0,
         {0, 1, 2, 3, 4, 5, 6, 7}, true, false},
        {"another book only moves the choice; Done takes it", 3, {{kRow, 0}, {kRow, 1}, {kDone, 0}}, "S2.sav", 0, {0, 1, 2},
         false, false},
        {"deleting while scrolled keeps the scroll", 9, {{kDown, 0}, {kDown, 0}, {kRow, 0}, {kDelete, 0}, {kBack, 0}}, "", 2,
         {0, 1, 3, 4, 5, 6, 7, 8}, true, true},
        {"a deletion, then Done with nothing chosen", 3, {{kRow, 1}, {kDelete, 0}, {kDone, 0}}, "", 0, {0, 2}, false, false},
        {"a deletion, then Back with a book chosen", 3, {{kRow, 0}, {kDelete, 0}, {kRow, 0}, {kBack, 0}}, "", 0, {1, 2}, false, false},
        {"a deletion, then Escape with a book chosen", 3, {{kRow, 2}, {kDelete, 0}, {kRow, 0}, {kEscape, 0}}, "", 0, {0, 1},
         false, false},
        {"delete with nothing chosen changes nothing", 2, {{kDelete, 0}, {kRow, 1}, {kRow, 1}}, "S2.sav", 0, {0, 1}, false, false},
        {"no list at all", 0, {{kDone, 0}}, "", 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadMenuScreen fixture;
        ASSERT_TRUE(fixture.screen.ok());
        // With 0 slots no list is written at all, so the menu meets a missing file and not an
        // empty one.
        if (c.slots > 0) writeSlots(c.slots);
        // The whole script is queued before the menu opens, because loadGameMenu returns only when
        // the screen is left.
        for (const auto& [act, row] : c.acts) scriptAct(act, row);
        g_arrowShown = g_upArrowLastShown = false;
        setFrameHook(noteArrows);
        // A value the menu never gives, so an empty result shows that the menu cleared it.
        std::string chosen = "unset";
        loadGameMenu(&chosen);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(g_loadListScroll, c.scroll);
        EXPECT_EQ(g_arrowShown, c.arrows);
        EXPECT_EQ(g_upArrowLastShown, c.upArrowAtEnd);
        // Nothing left over means the menu did not close before the last act.
        EXPECT_EQ(script::remaining(), 0u);
        std::vector<std::string> kept;
        for (int i : c.kept) kept.push_back(slotName(i));
        EXPECT_EQ(namesOnFile(), kept);
        // Holds for the case without a list too, where the test itself wrote none.
        EXPECT_TRUE(testsupport::exists(getSaveFolder() + "loadsave.dat"));
    }
}

TEST(LoadGameMenu, AListThatCannotBeReadIsNeverWrittenOver) {
    LoadMenuScreen fixture;
    ASSERT_TRUE(fixture.screen.ok());
    // A folder where the list belongs: nothing can read it, and nothing may replace it.
    const std::string list = getSaveFolder() + "loadsave.dat";
    // A folder can't be opened and read as a file, so reading the list fails although something of
    // that name exists.
    ASSERT_EQ(mkdir(list.c_str(), 0700), 0);
    // Done is the way out that would take a choice, yet with no list there is none to take.
    scriptAct(kDone);
    std::string chosen = "unset";
    loadGameMenu(&chosen);
    EXPECT_EQ(chosen, "");
    // Asks the file system afterwards: the folder must still be one after the menu has closed.
    struct stat status {};
    ASSERT_EQ(stat(list.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
}

TEST(LoadGameMenu, OnlyAThumbnailOfTheGamesSizeAndANameTheGameGivesIsRead) {
    LoadMenuScreen fixture;
    ASSERT_TRUE(fixture.screen.ok());
    struct Case {
        const char* what;
        std::string slotFile;
        int width, height, bits;
        bool read;
    };
    // The refused cases each differ from the first in one thing: one pixel of width, the depth, or
    // the name.
    const Case cases[] = {
        {"the game's size, as SDL writes it", "Al.sav", 360, 240, 32, true},
        {"another size", "Cy.sav", 361, 240, 32, false},
        {"8 bits", "Di.sav", 360, 240, 8, false},
        {"a name the game never gives", "../Al.sav", 360, 240, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, c.width, c.height, c.bits, 0, 0, 0, 0);
        ASSERT_NE(picture, nullptr);
        // The last case saves its picture under the plain name, since joining its own name would
        // give a path through a folder called "bitmap_..".
        const std::string path = getSaveFolder() + "bitmap_" + (c.slotFile == "../Al.sav" ? "Al.sav" : c.slotFile);
        ASSERT_EQ(SDL_SaveBMP(picture, path.c_str()), 0);
        SDL_FreeSurface(picture);
        SDL_Surface* read = loadSaveThumbnail(c.slotFile);
        EXPECT_EQ(read != nullptr, c.read);
        // The caller owns the thumbnail. SDL_FreeSurface accepts null, so the refused cases need
        // no check.
        SDL_FreeSurface(read);
    }
    // Not there at all.
    EXPECT_EQ(loadSaveThumbnail("Ed.sav"), nullptr);
}
