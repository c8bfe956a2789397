/*
 * Shows the configuration window and turns the player's choices into the settings globals. The
 * display's mode list fills g_videoModes, the stored text then overwrites the globals, the event
 * handler changes those same globals, and the drawing code repaints the window from them every
 * frame. Nothing is buffered in between, so a change takes effect at once and there is no undo.
 * The mode list has to be built before the stored text is applied, because the stored mode is a
 * position clamped against that list. On Start the chosen entry becomes the game's screen size and
 * the globals are written back as text.
 */
#include "shell/startup_config.h"

#include "engine/fonts.h"
#include "engine/image.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "platform/file_util.h"
#include "platform/user_file.h"
#include "platform/input.h"
#include "platform/log.h"
#include "engine/menu_frame.h"
#include "platform/platform.h"
#include "engine/screen.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

std::vector<VideoMode> g_videoModes;
int g_videoModeCount = 0;
int g_videoModeIndex = 0;
int g_modeListOpen = 0;
int g_modeListTop = 0;

namespace {

const char* const kConfigFileName = "config.txt";
const char* const kCaption = "Choose Thy Configuration Wisely";
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr int kModeFontPoints = 14;

// Offered when the display lists no fullscreen mode the game can use.
const VideoMode kFallbackModes[] = {{1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};

// The slider track.
constexpr int kSliderLeft = 248;
constexpr int kSliderRight = 538;
// Right edge minus left edge, 538 - 248, so a click on the last pixel of the track gives exactly
// 100.
constexpr int kSliderLength = 290;
constexpr int kSliderHeight = 18;
constexpr int kMusicSliderTop = 370;
constexpr int kEffectsSliderTop = 394;
// The open list of modes: its box, four rows, and the scroll buttons.
constexpr int kListRows = 4;
constexpr int kRowLeft = 410;
constexpr int kRowRight = 552;
constexpr int kRowTop = 348;
constexpr int kRowHeight = 18;

// Set once "config.txt" has been read (or found missing): only then does writeConfig write.
// A file that is there but cannot be read is kept.
bool s_configRead = false;
// Four short lines make a valid file; one much larger is not a configuration.
constexpr size_t kMaxConfigFileBytes = 4096;

// A click area in window pixels. Since both edges count, a box from 408 to 572 is 165 pixels wide,
// and two boxes that share an edge both contain it; the order of the tests decides which one wins.
struct Box {
    int x1, y1, x2, y2;  // both edges inside
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Lies partly over both slider tracks (x 408..538, y 370..412), so the event handler has to test
// the open list before the sliders.
const Box kListBox = {408, 346, 572, 422};
const Box kListUp = {553, 349, 569, 361};
const Box kListDown = {553, 407, 569, 427};
const Box kListArrow = {552, 326, 570, 346};
const Box kFullscreenBox = {195, 312, 217, 334};
const Box kSmoothBox = {195, 336, 217, 358};
const Box kStartButton = {376, 426, 596, 460};
const Box kQuitButton = {42, 430, 262, 458};
const Box kMusicSlider = {kSliderLeft, kMusicSliderTop, kSliderRight, kMusicSliderTop + kSliderHeight};
const Box kEffectsSlider = {kSliderLeft, kEffectsSliderTop, kSliderRight, kEffectsSliderTop + kSliderHeight};

// Neighbouring rows share an edge line: row 0 spans y 348..366 and row 1 spans 366..384. The
// handler searches from the top, so y 366 selects row 0.
Box rowBox(int row) {
    return {kRowLeft, kRowTop + kRowHeight * row, kRowRight, kRowTop + kRowHeight * (row + 1)};
}

// When high is below low, low wins.
int clampInt(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// atoi's reading of a line, without its undefined overflow: out-of-range numbers saturate.
int parseLineInt(const std::string& line) {
    errno = 0;
    long value = std::strtol(line.c_str(), nullptr, 10);
    // These tests matter where long is wider than int. Where both have 32 bits, strtol itself
    // already stops at the same limits. A line without a leading number reads as 0, and anything
    // after the digits, such as a carriage return, is ignored.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string configPath() { return getSaveFolder() + dataPath(kConfigFileName); }

// The window's pictures and font, released when it ends.
struct ConfigWindowArt {
    SDL_Surface* background = nullptr;
    SDL_Surface* checkMark = nullptr;
    // In each pair, index 0 is the normal picture and index 1 the one shown under the mouse;
    // blitHover relies on that order.
    SDL_Surface* start[2] = {nullptr, nullptr};
    SDL_Surface* quit[2] = {nullptr, nullptr};
    SDL_Surface* sliderFill = nullptr;
    SDL_Surface* sliderThumb = nullptr;
    SDL_Surface* listArrow[2] = {nullptr, nullptr};
    SDL_Surface* listBox = nullptr;
    SDL_Surface* listUp[2] = {nullptr, nullptr};
    SDL_Surface* listDown[2] = {nullptr, nullptr};
    TTF_Font* font = nullptr;

    void load() {
        background = loadInterfaceImage("ui/startup/startup_bg.png");
        checkMark = loadInterfaceImage("ui/startup/startup_box_check.png");
        start[0] = loadInterfaceImage("ui/startup/startup_but_start0.png");
        start[1] = loadInterfaceImage("ui/startup/startup_but_start1.png");
        quit[0] = loadInterfaceImage("ui/startup/startup_but_quit0.png");
        quit[1] = loadInterfaceImage("ui/startup/startup_but_quit1.png");
        sliderFill = loadInterfaceImage("ui/startup/startup_slider_fill.png");
        sliderThumb = loadInterfaceImage("ui/startup/startup_slider_thumb0.png");
        listArrow[0] = loadInterfaceImage("ui/startup/picker_arrow0.png");
        listArrow[1] = loadInterfaceImage("ui/startup/picker_arrow1.png");
        listBox = loadInterfaceImage("ui/startup/picker_box.png");
        listUp[0] = loadInterfaceImage("ui/startup/picker_up0.png");
        listUp[1] = loadInterfaceImage("ui/startup/picker_up1.png");
        listDown[0] = loadInterfaceImage("ui/startup/picker_down0.png");
        listDown[1] = loadInterfaceImage("ui/startup/picker_down1.png");
        font = TTF_OpenFont(kFontPath, kModeFontPoints);
        if (!font) logLine(std::string("Couldn't open the font ") + kFontPath + ": " + TTF_GetError());
    }

    // Works on art that was never loaded and may run twice: SDL_FreeSurface accepts null, the font
    // is tested, and every pointer is cleared afterwards. The path without a window depends on
    // this.
    void release() {
        SDL_Surface** all[] = {&background, &checkMark, &start[0], &start[1], &quit[0], &quit[1],
                               &sliderFill, &sliderThumb, &listArrow[0], &listArrow[1], &listBox,
                               &listUp[0], &listUp[1], &listDown[0], &listDown[1]};
        for (SDL_Surface** surface : all) {
            SDL_FreeSurface(*surface);
            *surface = nullptr;
        }
        if (font) TTF_CloseFont(font);
        font = nullptr;
    }
};

// A null part draws the whole picture. A picture that is null is skipped, so the window still
// works with some of its art absent.
void blitAt(SDL_Surface* image, int x, int y, SDL_Rect* part = nullptr) {
    if (!image || !g_screen) return;
    SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    blitSurface(image, part, g_screen, &dst);
}

// The normal picture, or the hover one while the mouse is over the widget.
void blitHover(SDL_Surface* const images[2], int x, int y, int w, int h, int mouseX, int mouseY) {
    // The far edges count as inside, as they do in the click boxes: for Start, 376 + 220 and 426 +
    // 34 give the 596 and 460 of kStartButton.
    const Box box = {x, y, x + w, y + h};
    blitAt(images[box.contains(mouseX, mouseY) ? 1 : 0], x, y);
}

// Expects a volume in 0..100, which clamping on load and the slider bounds provide; a negative one
// would wrap in the unsigned width. At volume 50 the fill is 145 pixels wide and the thumb is
// centred on x 393.
void drawSlider(const ConfigWindowArt& art, int top, int volume) {
    if (art.sliderFill) {
        SDL_Rect part = {0, 0, static_cast<Uint16>(volume * kSliderLength / 100), kSliderHeight};
        blitAt(art.sliderFill, kSliderLeft, top, &part);
    }
    if (art.sliderThumb) {
        int x = static_cast<int>(volume / 100.0f * kSliderLength + kSliderLeft - art.sliderThumb->w / 2);
        blitAt(art.sliderThumb, x, top);
    }
}

void drawModeText(const ConfigWindowArt& art, int x, int y, int index) {
    // With fewer modes than rows, the rows past the end ask for an index outside the list and stay
    // blank.
    if (index < 0 || index >= g_videoModeCount) return;
    char text[32];
    std::snprintf(text, sizeof text, "%ix%i", g_videoModes[index].width, g_videoModes[index].height);
    drawText(x, y, text, SDL_Color{255, 255, 255, 0}, g_screen, art.font);
}

// Repaints everything from the back to the front each frame, so a mark that was switched off or a
// list that was closed disappears without any erasing.
void drawConfigWindow(const ConfigWindowArt& art) {
    int mx = 0, my = 0;
    getMouseStateLogged(&mx, &my);
    blitAt(art.background, 0, 0);
    if (g_fullscreen) blitAt(art.checkMark, 193, 310);
    if (g_smoothScaling) blitAt(art.checkMark, 193, 334);
    blitHover(art.start, 376, 426, 220, 34, mx, my);
    blitHover(art.quit, 42, 430, 220, 28, mx, my);
    drawSlider(art, kMusicSliderTop, g_musicVolume);
    drawSlider(art, kEffectsSliderTop, g_effectsVolume);
    blitHover(art.listArrow, 552, 326, 18, 20, mx, my);
    // Drawn after the sliders because the open list covers part of them.
    if (g_modeListOpen) {
        blitAt(art.listBox, 408, 346);
        blitHover(art.listUp, 553, 349, 16, 12, mx, my);
        blitHover(art.listDown, 553, 407, 16, 12, mx, my);
        for (int row = 0; row < kListRows; ++row) {
            drawModeText(art, kRowLeft, kRowTop + kRowHeight * row, g_modeListTop + row);
        }
    }
    // The current choice, in the field above the list, visible whether the list is open or not.
    drawModeText(art, 410, 326, g_videoModeIndex);
}

}  // namespace

void buildVideoModeList(SDL_Rect** modes) {
    g_videoModes.clear();
    // SDL answers null when no mode fits and -1 when any size will do. Neither can be walked as a
    // table, so both lead to the fallback list.
    if (modes && modes != reinterpret_cast<SDL_Rect**>(-1)) {
        for (int i = 0; modes[i]; ++i) {
            // Only the width is tested. Of 1920x1080, 1280x720 and 800x600, the first two are
            // kept.
            if (modes[i]->w >= 1024) g_videoModes.push_back({modes[i]->w, modes[i]->h});
        }
    }
    if (g_videoModes.empty()) {
        g_videoModes.assign(std::begin(kFallbackModes), std::end(kFallbackModes));
    }
    g_videoModeCount = static_cast<int>(g_videoModes.size());
    // The list has at least one entry here, so after this the index names an existing mode even if
    // the new list is shorter than the last one.
    g_videoModeIndex = clampInt(g_videoModeIndex, 0, g_videoModeCount - 1);
}

// Splits at newlines; a last line without one still counts, and a final newline adds no empty
// line. Empty text changes nothing, while an empty line that is present reads as 0. With four
// modes, "9\n0\n150\n-5" gives mode 3, fullscreen off, music 100 and effects 0.
void applyConfigText(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The file holds a position in the mode list, not a size, so the same number can mean another
    // resolution when the display offers other modes.
    if (lines.size() > 0) g_videoModeIndex = clampInt(parseLineInt(lines[0]), 0, std::max(0, g_videoModeCount - 1));
    // Not clamped: any value other than 0 counts as on.
    if (lines.size() > 1) g_fullscreen = parseLineInt(lines[1]);
    if (lines.size() > 2) g_musicVolume = clampInt(parseLineInt(lines[2]), 0, 100);
    if (lines.size() > 3) g_effectsVolume = clampInt(parseLineInt(lines[3]), 0, 100);
}

std::string configText() {
    char text[64];
    // The order of the values must match the line numbers in applyConfigText. Four numbers of at
    // most 11 characters with their newlines need 48 bytes plus the terminator, so 64 is enough.
    std::snprintf(text, sizeof text, "%i\n%i\n%i\n%i\n", g_videoModeIndex, g_fullscreen, g_musicVolume,
                  g_effectsVolume);
    return text;
}

void readConfig() {
    std::string text;
    s_configRead = readUserFileReporting(configPath(), kMaxConfigFileBytes, text) != UserFileRead::Refused;
    // The text starts empty, and applying empty text leaves every setting alone, so no separate
    // branch is needed when nothing was read.
    applyConfigText(text);
}

void writeConfig() {
    if (!s_configRead) return;
    writeFileReplacing(configPath(), configText());
}

// Multiplies before dividing to keep the precision: x 393 gives 145 * 100 / 290 = 50. Callers pass
// only an x inside the track, which keeps the result within 0..100.
int sliderVolumeAt(int x) { return (x - kSliderLeft) * 100 / kSliderLength; }

// A press on a slider starts a drag, motion follows it and a release ends it; the other widgets
// react to the release alone. The drag state belongs to the caller because it must last from one
// event to the next.
ConfigEventResult handleConfigEvent(const SDL_Event& event, ConfigDragState& drag) {
    switch (event.type) {
    case SDL_QUIT:
        return ConfigEventResult::Quit;
    case SDL_MOUSEBUTTONDOWN: {
        const int x = event.button.x, y = event.button.y;
        // Keeps a press on the open list from moving the slider that lies beneath it.
        if (g_modeListOpen && kListBox.contains(x, y)) return ConfigEventResult::EndFrame;
        if (kMusicSlider.contains(x, y)) {
            g_musicVolume = sliderVolumeAt(x);
            drag.music = true;
        } else if (kEffectsSlider.contains(x, y)) {
            g_effectsVolume = sliderVolumeAt(x);
            drag.effects = true;
        }
        return ConfigEventResult::Continue;
    }
    case SDL_MOUSEMOTION: {
        const int x = event.motion.x, y = event.motion.y;
        if (g_modeListOpen && kListBox.contains(x, y)) return ConfigEventResult::EndFrame;
        // Leaving the track pauses the drag at its last volume instead of ending it: the flag
        // stays set until the button is released, so coming back resumes it.
        if (drag.music && kMusicSlider.contains(x, y)) g_musicVolume = sliderVolumeAt(x);
        if (drag.effects && kEffectsSlider.contains(x, y)) g_effectsVolume = sliderVolumeAt(x);
        return ConfigEventResult::Continue;
    }
    case SDL_MOUSEBUTTONUP: {
        const int x = event.button.x, y = event.button.y;
        // Cleared before any of the returns below, so no path leaves a slider stuck to the mouse.
        drag = ConfigDragState{};
        if (g_modeListOpen) {
            // A click outside an open list only closes it; the widget under the mouse does not
            // react.
            if (!kListBox.contains(x, y)) {
                g_modeListOpen = 0;
                return ConfigEventResult::EndFrame;
            }
            if (kListUp.contains(x, y) && g_modeListTop > 0) {
                --g_modeListTop;
                return ConfigEventResult::EndFrame;
            }
            // The last allowed top row leaves four modes in view: with ten modes it stops at 6,
            // showing 6 to 9. With four modes or fewer the list cannot scroll.
            if (kListDown.contains(x, y) && g_modeListTop < g_videoModeCount - kListRows) {
                ++g_modeListTop;
                return ConfigEventResult::EndFrame;
            }
            for (int row = 0; row < kListRows; ++row) {
                // A row below the last mode holds nothing to choose.
                if (rowBox(row).contains(x, y) && g_modeListTop + row < g_videoModeCount) {
                    g_videoModeIndex = g_modeListTop + row;
                    g_modeListOpen = 0;
                    return ConfigEventResult::EndFrame;
                }
            }
        }
        if (kListArrow.contains(x, y)) {
            g_modeListOpen = !g_modeListOpen;
        } else if (kMusicSlider.contains(x, y)) {
            g_musicVolume = sliderVolumeAt(x);
        } else if (kEffectsSlider.contains(x, y)) {
            g_effectsVolume = sliderVolumeAt(x);
        } else if (kFullscreenBox.contains(x, y)) {
            g_fullscreen = !g_fullscreen;
        } else if (kSmoothBox.contains(x, y)) {
            g_smoothScaling = !g_smoothScaling;
        } else if (kStartButton.contains(x, y)) {
            return ConfigEventResult::Start;
        } else if (kQuitButton.contains(x, y)) {
            return ConfigEventResult::Quit;
        }
        return ConfigEventResult::Continue;
    }
    default:
        return ConfigEventResult::Continue;
    }
}

bool runStartupConfigWindow() {
    // Must come before readConfig, which clamps the stored index against this list. The null
    // format asks for modes in the display's own pixel format.
    buildVideoModeList(SDL_ListModes(nullptr, SDL_FULLSCREEN));
    readConfig();

    g_screen = SDL_SetVideoMode(kWindowWidth, kWindowHeight, 32, 0);
    SDL_WM_SetCaption(kCaption, kCaption);
    ConfigWindowArt art;
    if (g_screen) {
        art.load();
    } else {
        // Without the window the stored choice stands, as if Start had been pressed at once.
        logLine(std::string("Couldn't open the configuration window: ") + SDL_GetError());
    }

    ConfigDragState drag;
    // Without a window the loop is skipped entirely, and the stored mode is applied and written
    // back below.
    bool started = g_screen == nullptr;
    while (!started) {
        drawConfigWindow(art);
        flipScreen(g_screen);
        SDL_Event event;
        while (pollEventLogged(&event)) {
            ConfigEventResult result = handleConfigEvent(event, drag);
            if (result == ConfigEventResult::Quit) {
                art.release();
                return false;
            }
            // Does not leave the event loop, so the rest of the queue is still handled and a Quit
            // waiting behind the Start wins.
            if (result == ConfigEventResult::Start) started = true;
            // The remaining events wait until the changed list has been drawn.
            if (result == ConfigEventResult::EndFrame) break;
        }
    }

    art.release();
    // The index was clamped when the list was built and again on reading, and clicks select
    // existing rows only, so it is valid here.
    g_screenWidth = g_videoModes[g_videoModeIndex].width;
    g_screenHeight = g_videoModes[g_videoModeIndex].height;
    writeConfig();
    return true;
}
