/*
 * Lets the player pick or delete a saved game and hands back the file name of the pick.
 * loadGameMenu reads the list into g_saveSlots, draws the still parts onto g_menuBackground and
 * then loops: it presents a frame, redraws what depends on the mouse, and passes releases to
 * handleRelease, which changes the MenuState. A row on screen stands for slot g_loadListScroll +
 * row, and the selection is a slot index, so scrolling does not change it. Deletions touch only
 * the list in memory until the menu is left.
 */
#include "interface/load_game_menu.h"

#include "creatures/ability_def.h"
#include "creatures/saved_game.h"
#include "creatures/skill_db.h"
#include "engine/menu_frame.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "platform/file_util.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/platform.h"

#include <cstdint>
#include <vector>

// The slot shown in the top row. It goes back to 0 each time the menu opens.
int g_loadListScroll = 0;

namespace {

constexpr int kRowSpacing = 64;
constexpr int kRowWidth = 400;
constexpr int kThumbnailWidth = 360;
constexpr int kThumbnailHeight = 240;
// A thumbnail of the game's size is far smaller; anything larger is no thumbnail of this game.
constexpr size_t kMostThumbnailBytes = 1u << 20;

struct Box {
    int x, y, w, h;
    // Edges included.
    bool contains(int px, int py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

int centreX() { return g_screenWidth / 2; }
int centreY() { return g_screenHeight / 2; }

// On an 800 by 600 screen row 0 starts at (0, 120) and ends at 184, where row 1 begins. A click at
// exactly 184 goes to row 0, because the search for a row stops at the first hit.
Box rowBox(int row) { return {centreX() - 400, centreY() - 180 + kRowSpacing * row, kRowWidth, kRowSpacing}; }
Box scrollUpBox() { return {centreX() - 248, centreY() - 212, 96, 32}; }
Box scrollDownBox() { return {centreX() - 248, centreY() + 268, 96, 32}; }
Box deleteBox() { return {centreX() + 140, centreY() + 276, 105, 24}; }

// The skill icons' places on the panel, in the order of a slot's skills.
const int kSkillIconPlaces[kSlotSkillCount][2] = {{46, 123}, {122, 123}, {198, 123}, {274, 123},
                                                  {84, 199},  {160, 199}, {236, 199}};

// Holds the menu's pictures for as long as the menu runs. In each pair entry 0 is the plain
// picture, and entry 1 is the one under the mouse or, for the books, the selected one.
struct MenuImages {
    CornerButtons corners;
    SDL_Surface* panel = loadInterfaceImage("ui/menus/loadgame_widgets.png");
    SDL_Surface* book[2] = {loadInterfaceImage("ui/menus/loadgame_book0.png"),
                            loadInterfaceImage("ui/menus/loadgame_book1.png")};
    SDL_Surface* scrollUp[2] = {loadInterfaceImage("ui/menus/widearrow_scrollup0.png"),
                                loadInterfaceImage("ui/menus/widearrow_scrollup1.png")};
    SDL_Surface* scrollDown[2] = {loadInterfaceImage("ui/menus/widearrow_scrolldown0.png"),
                                  loadInterfaceImage("ui/menus/widearrow_scrolldown1.png")};
    SDL_Surface* remove[2] = {loadInterfaceImage("ui/menus/loadgame_delete0.png"),
                              loadInterfaceImage("ui/menus/loadgame_delete1.png")};

    // What lies under the arrows before any is drawn, to hide one again.
    SDL_Surface* groundUp = nullptr;
    SDL_Surface* groundDown = nullptr;

    MenuImages() { corners.load(); }
    // SDL_FreeSurface ignores null, so a picture that failed to load or a ground that was never
    // cut needs no test.
    ~MenuImages() {
        corners.release();
        SDL_FreeSurface(groundUp);
        SDL_FreeSurface(groundDown);
        for (SDL_Surface* image : {panel, book[0], book[1], scrollUp[0], scrollUp[1], scrollDown[0], scrollDown[1],
                                   remove[0], remove[1]}) {
            SDL_FreeSurface(image);
        }
    }
    // A copy would free the same surfaces a second time.
    MenuImages(const MenuImages&) = delete;
    MenuImages& operator=(const MenuImages&) = delete;
};

// Drawing goes to the kept background, not to the screen, so callers also queue the changed area
// or show the whole background.
void drawOnBackground(SDL_Surface* image, int x, int y) { blitImageAt(image, g_menuBackground, x, y); }

void drawPanel(const MenuImages& images) { drawOnBackground(images.panel, centreX() - 400, centreY() - 300); }

void drawDeleteButton(const MenuImages& images, int mouseX, int mouseY) {
    const Box box = deleteBox();
    drawOnBackground(images.remove[box.contains(mouseX, mouseY) ? 1 : 0], box.x, box.y);
    queueDirtyRect(box.x, box.y, box.w, box.h);
}

void queueListArea() { queueDirtyRect(centreX() - 400, centreY() - 180, 800, 512); }

int slotCount() { return static_cast<int>(g_saveSlots.size()); }

void drawSkillIcons(const SaveSlot& slot) {
    for (int i = 0; i < kSlotSkillCount; ++i) {
        // A negative entry is a slot without a skill. Its place on the panel stays empty.
        if (slot.skills[i] < 0) continue;
        for (const auto& ability : g_abilityDefs) {
            // Several abilities may carry the same skill number; only those marked as start skills
            // give their icon.
            if (!ability->startSkill || ability->skill != slot.skills[i]) continue;
            // The places are offsets from the screen centre: at 800 by 600 the first icon stands
            // at (446, 423).
            drawOnBackground(ability->iconSurface, centreX() + kSkillIconPlaces[i][0], centreY() + kSkillIconPlaces[i][1]);
        }
    }
}

void drawSlotDetails(const SaveSlot& slot) {
    drawTextMediumBlack(centreX() + 29, centreY() + 76, slot.heroLine.c_str(), g_menuBackground);
    // Loaded anew for each selection and freed once drawn, since the background then holds its
    // pixels.
    SDL_Surface* thumbnail = loadSaveThumbnail(slot.fileName);
    drawOnBackground(thumbnail, centreX() + 16, centreY() - 196);
    SDL_FreeSurface(thumbnail);
    drawSkillIcons(slot);
}

// Puts the lowest byte first: 0x68 0x01 0x00 0x00 gives 0x168, which is 360. The casts to unsigned
// char matter, because a byte of 0x80 or more could otherwise be extended with its sign and spoil
// the higher bits. The caller makes sure that four bytes are there.
uint32_t littleEndian32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// The header of a BMP of the thumbnail's size at 24 or 32 bits (SDL writes a surface without
// alpha at 24).
bool isThumbnailBmp(const std::string& bytes) {
    // The 14 byte file header and the 40 byte info header of a BMP. Checking this length first
    // keeps the fixed offsets below, up to byte 33, inside the data.
    constexpr size_t kHeaderBytes = 54;
    if (bytes.size() < kHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint32_t width = littleEndian32(bytes, 18);
    // Read as unsigned, so the negative height of a BMP stored top down becomes a huge number and
    // is refused.
    const uint32_t height = littleEndian32(bytes, 22);
    const unsigned bits = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
    const uint32_t compression = littleEndian32(bytes, 30);
    // Compression 0 is plain pixels and 3 is plain pixels with colour masks. Packed forms are
    // refused.
    return width == kThumbnailWidth && height == kThumbnailHeight && (bits == 24 || bits == 32) &&
           (compression == 0 || compression == 3);
}

// Declared early because the redraws after a deletion and a selection call it.
void drawArrows(const MenuImages& images, int mouseX, int mouseY);

// Has to run after the panel and rows are drawn and before the first arrow, or the cut would hold
// an arrow and could not hide one. It runs once, as a second call would lose the surfaces of the
// first.
void keepArrowGround(MenuImages& images) {
    const Box up = scrollUpBox(), down = scrollDownBox();
    images.groundUp = cutArea(g_menuBackground, up.x, up.y, up.w, up.h);
    images.groundDown = cutArea(g_menuBackground, down.x, down.y, down.w, down.h);
}

// The arrows of a list longer than the rows, or scrolled and then shortened by deletions.
bool showsArrows() { return slotCount() > kLoadListRows || g_loadListScroll > 0; }

struct MenuState {
    // An index into g_saveSlots, not a row; -1 while no book is chosen.
    int selected = -1;
    // Set when the player turns back. It overrules a selection when the menu ends.
    bool back = false;
    bool leave = false;
};

void redrawRows(const MenuImages& images, int selected) {
    drawSaveList(images.book[0], images.book[1], selected);
    queueListArea();
}

// After a deletion: the clean background with the buttons, the panel and the rows unselected.
void redrawAfterDelete(MenuImages& images, int mouseX, int mouseY) {
    // Rows are drawn only for slots that exist, so without this the last book of a shortened list
    // and the deleted game's details would stay visible.
    copyArea(g_menuCanvas, g_menuBackground, 0, 0, g_screenWidth, g_screenHeight);
    images.corners.drawNormal();
    images.corners.update(mouseX, mouseY);
    drawPanel(images);
    drawSaveList(images.book[0], images.book[1], -1);
    queueDirtyRect(centreX() - 400, centreY() - 300, 800, 600);
    drawDeleteButton(images, mouseX, mouseY);
    if (showsArrows()) drawArrows(images, mouseX, mouseY);
}

void selectRow(MenuImages& images, MenuState& state, int slot, int mouseX, int mouseY) {
    // A second click on the chosen book loads it.
    if (slot == state.selected) state.leave = true;
    state.selected = slot;
    redrawRows(images, slot);
    // Drawn anew first to wipe the details of the book selected before. It also wipes the delete
    // button, which is why that follows.
    drawPanel(images);
    drawSlotDetails(g_saveSlots[static_cast<size_t>(slot)]);
    drawDeleteButton(images, mouseX, mouseY);
    // The panel covered them.
    if (showsArrows()) drawArrows(images, mouseX, mouseY);
    showMenuBackgroundNow();
}

void handleRelease(MenuImages& images, MenuState& state, int x, int y) {
    if (scrollUpBox().contains(x, y)) {
        // The scroll stops at 0 here and, below, where the last slot reaches the bottom row. A
        // list two longer than the rows can scroll to 2.
        if (g_loadListScroll > 0) --g_loadListScroll;
        redrawRows(images, state.selected);
    }
    if (scrollDownBox().contains(x, y)) {
        if (g_loadListScroll + kLoadListRows < slotCount()) ++g_loadListScroll;
        redrawRows(images, state.selected);
    }
    if (deleteBox().contains(x, y) && state.selected >= 0) {
        g_saveSlots.erase(g_saveSlots.begin() + state.selected);
        // The later games have moved up by one, so the old index would now mean another game or
        // lie past the end.
        state.selected = -1;
        // The scroll stays where it was.
        redrawAfterDelete(images, x, y);
        return;
    }
    bool rowHit = false;
    // The second bound keeps a click on an empty row from selecting a slot that does not exist.
    for (int row = 0; row < kLoadListRows && g_loadListScroll + row < slotCount(); ++row) {
        if (!rowBox(row).contains(x, y)) continue;
        rowHit = true;
        selectRow(images, state, g_loadListScroll + row, x, y);
        break;
    }
    if (rowHit) return;
    // Unlike the boxes above, the corner buttons leave out their edges: a release at y = 0 hits
    // neither.
    const bool inTopRow = y > 0 && y < kCornerButtonHeight;
    if (inTopRow && x > 0 && x < kCornerButtonWidth) {
        state.back = true;
        state.leave = true;
    } else if (inTopRow && x > g_screenWidth - kCornerButtonWidth && x < g_screenWidth) {
        // Leaving without back set hands over the selected game, or nothing when no book is
        // selected.
        state.leave = true;
    }
}

void drawArrows(const MenuImages& images, int mouseX, int mouseY) {
    const Box up = scrollUpBox(), down = scrollDownBox();
    if (g_loadListScroll > 0) {
        drawOnBackground(images.scrollUp[up.contains(mouseX, mouseY) ? 1 : 0], up.x, up.y);
    } else {
        // An arrow that leads nowhere is hidden by putting back the ground cut from under it.
        drawOnBackground(images.groundUp, up.x, up.y);
    }
    if (g_loadListScroll + kLoadListRows < slotCount()) {
        drawOnBackground(images.scrollDown[down.contains(mouseX, mouseY) ? 1 : 0], down.x, down.y);
    } else {
        drawOnBackground(images.groundDown, down.x, down.y);
    }
    queueDirtyRect(up.x, up.y, up.w, up.h);
    queueDirtyRect(down.x, down.y, down.w, down.h);
}

// The list goes back to its file when it was read from it; one that could not be read is left
// alone, or every game on it would be dropped.
void writeListBack(bool listRead) {
    if (!listRead) return;
    if (!writeSaveSlots(g_saveSlots)) logLine("The list of saved games could not be written; it is kept as it was read.");
}

}  // namespace

SDL_Surface* loadSaveThumbnail(const std::string& fileName) {
    // The name becomes part of a path, so anything that is not a save file's name is turned away
    // before the file is touched.
    if (!isSaveFileName(fileName)) return nullptr;
    std::string bytes, error;
    if (readUserFile(getSaveFolder() + "bitmap_" + fileName, kMostThumbnailBytes, bytes, error) != UserFileRead::Read) {
        return nullptr;
    }
    // The header is checked before SDL decodes the picture, so only the expected size and depth
    // get that far.
    if (!isThumbnailBmp(bytes)) return nullptr;
    // The stream reads straight from bytes, which must stay alive until the load is done. The 1 in
    // the load call makes SDL close the stream, and the caller owns the surface returned.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
}

void drawSaveList(SDL_Surface* rowImage, SDL_Surface* selectedRowImage, int selected) {
    for (int row = 0; row < kLoadListRows && g_loadListScroll + row < slotCount(); ++row) {
        const int slot = g_loadListScroll + row;
        const Box box = rowBox(row);
        blitImageAt(slot == selected ? selectedRowImage : rowImage, g_menuBackground, box.x, box.y);
        const char* line = g_saveSlots[static_cast<size_t>(slot)].heroLine.c_str();
        // The black copy lies one pixel right of and below the gold one and must be drawn first to
        // serve as its shadow.
        drawTextMediumBlack(box.x + 85, box.y + 17, line, g_menuBackground);
        drawTextMediumGold(box.x + 84, box.y + 16, line, g_menuBackground);
    }
}

void loadGameMenu(std::string* outFile) {
    // Emptied at the start, so an empty name afterwards means that no game was chosen.
    outFile->clear();
    g_saveSlots.clear();
    g_loadListScroll = 0;
    std::string error;
    const bool listRead = readSaveSlots(&error);
    if (!listRead) logLine("The list of saved games could not be read: " + error);

    MenuImages images;
    // Shown once the buttons, the panel and the rows are on it.
    installMenuBackground(buildMenuBackground("ui/menus/menubg_sepia.jpg", "ui/menus/title_loadgame.png"), true);
    images.corners.drawNormal();
    drawPanel(images);
    drawSaveList(images.book[0], images.book[1], -1);
    // The position (-1, -1) lies outside the button, so it starts with its plain picture.
    drawDeleteButton(images, -1, -1);
    keepArrowGround(images);
    showMenuBackgroundNow();
    delayLogged(10);

    MenuState state;
    while (!state.leave) {
        presentMenuFrame();
        int mouseX = 0, mouseY = 0;
        getMouseStateLogged(&mouseX, &mouseY);
        if (showsArrows()) {
            drawSaveList(images.book[0], images.book[1], state.selected);
            drawArrows(images, mouseX, mouseY);
        }
        images.corners.update(mouseX, mouseY);
        drawDeleteButton(images, mouseX, mouseY);
        SDL_Event event;
        // Once an event ends the menu, the rest stay in the queue.
        while (!state.leave && pollEventLogged(&event)) {
            if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE) {
                state.back = state.leave = true;
            } else if (event.type == SDL_MOUSEBUTTONUP) {
                // The position the mouse is at now, as the hover drawing used.
                getMouseStateLogged(&mouseX, &mouseY);
                handleRelease(images, state, mouseX, mouseY);
            }
        }
    }
    // This happens on every way out, so deletions last even when the player turns back.
    writeListBack(listRead);
    releaseMenuBackground();
    if (state.selected >= 0 && !state.back) *outFile = g_saveSlots[static_cast<size_t>(state.selected)].fileName;
}
