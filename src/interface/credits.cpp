/*
 * Shows the credits as a series of still pages, each composed once and then presented until the
 * reader turns it. What a row is follows from which of its strings are null, and that kind decides
 * both how it is drawn and how far the next row moves down. The clean background and the pictures
 * are loaded once and shared by the pages. Every page is drawn on its own copy of the background,
 * so no text from the previous page remains.
 */
#include "interface/credits.h"

#include "engine/menu_frame.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/text.h"
#include "platform/input.h"

#include <SDL.h>

#include <array>

// Two headings, six picture rows; a heading, four picture rows, three spacers; a heading, five
// picture rows, two spacers; a heading, five text rows, three spacers; a heading, six text rows.
const CreditRow kCreditRows[kCreditRowCount] = {
    {"Murkdelve", nullptr, nullptr},
    {"Those Who Delved", nullptr, nullptr},
    {"Design", "The Murkdelve developers", "skills/skill_sword.png"},
    {"Code", "The Murkdelve developers, one floor at a time", "skills/skill_numeromancy.png"},
    {"Dungeons and Rooms", "Laid stone by stone, by hand", "skills/skill_archaeology.png"},
    {"Monsters and Their Manners", "Taught to insult you to your face", "skills/skill_necromancy.png"},
    {"Spells and Abilities", "Thirty-four skills, none of them safe", "skills/skill_pyromancy.png"},
    {"Items and Crafting", "Forged, brewed and now and then eaten", "skills/skill_smithing.png"},

    {"Sights and Sounds", nullptr, nullptr},
    {"Pictures and Sprites", "Painted at build time by our own asset generator", "skills/skill_astrologer.png"},
    {"Music", "Composed by the same machine, note by careful note", "skills/skill_stormsorcery.png"},
    {"Sound Effects", "Made from nothing; no Burrowling was harmed", "skills/skill_berserker.png"},
    {"Lettering", "DejaVu Sans, a free font", "skills/skill_alchemy.png"},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},

    {"Trials and Tribulations", nullptr, nullptr},
    {"Play Testing", "Scripted heroes who died so that you need not", "skills/skill_deadshot.png"},
    {"The Long Descent", "Ten depths, thousands of turns, hero after hero", "skills/skill_perception.png"},
    {"Fuzzing", "Broken files fed to every loader", "skills/skill_tinkerer.png"},
    {"Sanitizers", "Keepers of every byte", "skills/skill_golemancer.png"},
    {"Bug Hunting", "Still going", "skills/skill_dodging.png"},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},

    {"Built With", nullptr, nullptr},
    {"SDL 1.2", "The window, the keys, the mouse and the pixels", nullptr},
    {"SDL_ttf, SDL_image and SDL_mixer", "Letters, pictures, music and sound", nullptr},
    {"Expat", "Reading every database", nullptr},
    {"PhysicsFS", "Keeping the data folder in order", nullptr},
    {"stb_image", "Decoding the paletted pictures", nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},

    {nullptr, nullptr, nullptr},
    {"With Thanks To", nullptr, nullptr},
    {"CMake and GoogleTest", "For building it and keeping it honest", nullptr},
    {"Debian", "For every library above", nullptr},
    {"Lord Vashkel", "For his patience at depth nine", nullptr},
    {"The Burrowlings", "For dying so often", nullptr},
    {"Every Fallen Hero", "Whose names fill the high scores", nullptr},
    {"And You", "Thank you for playing", nullptr},
};

namespace {

// Spacers use this height too. The first page, with two headings and six picture rows, takes 2 *
// 48 + 6 * 72 = 528 pixels.
constexpr int kHeadingHeight = 48;
constexpr int kRowHeight = 72;
// Leaves 4 pixels between a picture 64 wide and its text.
constexpr int kPictureTextOffset = 68;

using RowPictures = std::array<SDL_Surface*, kCreditRowCount>;

// Black first, then gold one pixel up and left: the lettering of the credits.
void drawShadowed(int x, int y, const char* text, bool centred, SDL_Surface* page) {
    // Covers both null and empty strings, so a row may lack a line without a check at the call.
    if (!text || !*text) return;
    const TextAlign align = centred ? TextAlign::Centre : TextAlign::Left;
    // The black copy must come first, or it would cover the gold letters where the two overlap.
    drawStyledText(x + 1, y + 1, text, textMediumBlack(align), page);
    drawStyledText(x, y, text, textMediumGold(align), page);
}

// Draws at y and leaves it unchanged; composePage moves down by creditRowHeight, so the offsets
// used here have to stay within that height.
void drawRow(const CreditRow& row, SDL_Surface* picture, int x0, int y, SDL_Surface* page) {
    const int cx = x0 + 336;
    switch (creditRowKind(row)) {
    case CreditRowKind::Spacer:
        break;
    case CreditRowKind::Heading:
        drawStyledText(cx, y, row.first, textLargeGold(TextAlign::Centre), page);
        break;
    case CreditRowKind::Text:
        drawShadowed(x0 + 335, y + 4, row.first, true, page);
        drawShadowed(x0 + 335, y + 32, row.second, true, page);
        break;
    case CreditRowKind::Picture:
        blitImageAt(picture, page, x0, y);
        drawShadowed(x0 + kPictureTextOffset, y + 4, row.first, false, page);
        drawShadowed(x0 + kPictureTextOffset, y + 32, row.second, false, page);
        break;
    }
}

// The page over a copy of the background.
SDL_Surface* composePage(SDL_Surface* background, const RowPictures& pictures, int page) {
    SDL_Surface* surface = toDisplayFormat(background);
    if (!surface) return nullptr;
    // Centres a column 672 wide and 600 high. A screen of 800 by 600 gives x0 = 64 and y = 0.
    const int x0 = g_screenWidth / 2 - 336;
    int y = g_screenHeight / 2 - 300;
    // Rows belong to pages by index alone: page 1 takes rows 8 to 15. Adding or removing a row
    // shifts all later ones, which is why the table is filled up with spacers.
    for (int i = page * kCreditRowsPerPage; i < (page + 1) * kCreditRowsPerPage; ++i) {
        drawRow(kCreditRows[i], pictures[i], x0, y, surface);
        y += creditRowHeight(kCreditRows[i]);
    }
    return surface;
}

// Menu frames until Escape or a mouse button is released.
void waitForPageTurn() {
    for (;;) {
        presentMenuFrame();
        SDL_Event event;
        while (pollEventLogged(&event)) {
            if (event.type == SDL_MOUSEBUTTONUP) return;
            if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE) return;
        }
    }
}

}  // namespace

CreditRowKind creditRowKind(const CreditRow& row) {
    // The second line is tested first, so a row without one is a heading or spacer even if it
    // names a picture.
    if (!row.second) return row.first ? CreditRowKind::Heading : CreditRowKind::Spacer;
    return row.picture ? CreditRowKind::Picture : CreditRowKind::Text;
}

int creditRowHeight(const CreditRow& row) {
    const CreditRowKind kind = creditRowKind(row);
    return kind == CreditRowKind::Heading || kind == CreditRowKind::Spacer ? kHeadingHeight : kRowHeight;
}

void showCredits() {
    SDL_Surface* background = buildMenuBackground("ui/menus/menubg_sepia.jpg", "ui/menus/title_credits.png");
    // The braces set every entry to null, and rows without a picture stay that way; the freeing
    // loop at the end depends on it.
    RowPictures pictures{};
    for (int i = 0; i < kCreditRowCount; ++i) {
        if (kCreditRows[i].picture) pictures[i] = loadInterfaceImage(kCreditRows[i].picture);
    }
    for (int page = 0; page < kCreditPageCount; ++page) {
        // The composed page is handed over here and not freed by this function, unlike the
        // background and the row pictures.
        installMenuBackground(composePage(background, pictures, page));
        waitForPageTurn();
    }
    // Comes after the last page has been turned; the shared surfaces are freed only once no
    // further page needs them.
    releaseMenuBackground();
    for (SDL_Surface* picture : pictures) SDL_FreeSurface(picture);
    SDL_FreeSurface(background);
}
