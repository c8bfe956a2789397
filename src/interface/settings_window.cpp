/*
 * Runs a modal loop that draws the game screen with a panel of two volume sliders and up to three
 * buttons, and turns mouse and key events into an Outcome. An event goes through handleEvent, and
 * a left release on to handleRelease, which changes the volumes, saves, or sets the exit flags
 * before the loop returns 0 or 1. The window object owns its pictures for one run, while the
 * volumes, the exit flags and the save thumbnail are globals that outlive it. The thumbnail has to
 * be copied from the screen before the first frame paints the panel over it.
 */
#include "interface/settings_window.h"

#include "creatures/player.h"
#include "creatures/saved_game.h"
#include "creatures/world_tick.h"
#include "engine/frame_port.h"
#include "engine/menu_frame.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "engine/tooltip_frame.h"
#include "engine/ui_resources.h"
#include "interface/hud.h"
#include "things/tutorial_steps.h"
#include "platform/input.h"
#include "platform/platform.h"

#include <SDL_mixer.h>

#include <string>

namespace {

constexpr int kThumbnailWidth = 360;
constexpr int kThumbnailHeight = 240;
// The track, button row and close box numbers are pixels from the window's top-left corner, so x
// or y has to be added before they meet a screen position.
constexpr int kTrackLeft = 243;
constexpr int kEffectsTrackTop = 106;
constexpr int kMusicTrackTop = 74;
constexpr int kTrackHeight = 18;
// A press this close to a track's left end silences it.
constexpr int kPressSnapToZero = 10;
constexpr int kButtonRow = 146;
constexpr int kCloseBoxLeft = 608;
constexpr int kCloseBoxSize = 22;

// A button of two pictures, normal and under the mouse.
struct HoverButton {
    SDL_Surface* images[2] = {nullptr, nullptr};
    int x = 0, y = 0;

    void load(const std::string& base, int atX, int atY) {
        images[0] = loadInterfaceImage((base + "0.png").c_str());
        images[1] = loadInterfaceImage((base + "1.png").c_str());
        x = atX;
        y = atY;
    }
    // Freeing a null surface does nothing in SDL, so a button that was not loaded can be released
    // too. The pointers are cleared so that a second call frees nothing twice.
    void release() {
        for (SDL_Surface*& image : images) {
            SDL_FreeSurface(image);
            image = nullptr;
        }
    }
    // The normal picture's size is the hit area for both looks. The left and top edges count, the
    // right and bottom ones do not, and a button without a picture contains no point.
    bool contains(int pointX, int pointY) const {
        const SDL_Surface* image = images[0];
        return image && pointX >= x && pointX < x + image->w && pointY >= y && pointY < y + image->h;
    }
    void draw(int mouseX, int mouseY) const { blitImageAt(images[contains(mouseX, mouseY) ? 1 : 0], g_screen, x, y); }
};

enum class Mode { Normal, Permadeath, Tutorial };

// The tutorial flag is tested first, so a lesson gets the tutorial window even if its hero has
// permadeath set. Without a hero the answer is Normal.
Mode currentMode() {
    if (g_tutorialMode) return Mode::Tutorial;
    return g_player && g_player->permadeath ? Mode::Permadeath : Mode::Normal;
}

// Top is a screen coordinate, position an offset along the track from 0 to kSliderTrackLength.
struct Slider {
    int top = 0;
    int position = 0;
    bool dragged = false;
};

struct SettingsWindow {
    // Taken once when the window is built, so the pictures loaded and the meaning of the buttons
    // stay in step until it closes. It is initialised before the constructor body, which already
    // reads it.
    Mode mode = currentMode();
    SDL_Surface* background = nullptr;
    SDL_Surface* thumb = nullptr;
    int x = 0, y = 0;
    HoverButton left, middle, right;
    Slider effects, music;

    SettingsWindow() {
        background = loadInterfaceImage(mode == Mode::Tutorial ? "ui/gameplay/settings_tutorial_bg.png"
                                                               : "ui/gameplay/settings_bg.png");
        thumb = loadInterfaceImage("ui/startup/startup_slider_thumb0.png");
        // The corner comes from the background's size, and the button and track places below are
        // built on it, so it has to be known first.
        dialogOrigin(background, &x, &y);
        const int row = y + kButtonRow;
        switch (mode) {
        case Mode::Normal:
            left.load("ui/gameplay/settings_save_quit", x + 38, row);
            middle.load("ui/gameplay/settings_save_continue", x + 190, row);
            right.load("ui/gameplay/settings_button_return", x + 374, row);
            break;
        case Mode::Permadeath:
            left.load("ui/gameplay/settings_button_justquit", x + 38, row);
            middle.load("ui/gameplay/settings_button_saveandquit", x + 190, row);
            right.load("ui/gameplay/settings_button_return", x + 374, row);
            break;
        // The middle button stays unloaded here; draw and handleRelease both skip it in this mode.
        case Mode::Tutorial:
            // The lesson's exit and return take the left and right roles.
            left.load("ui/gameplay/settings_tutorial_exit", x + 103, row);
            right.load("ui/gameplay/settings_button_return", x + 307, row);
            break;
        }
        effects.top = y + kEffectsTrackTop;
        music.top = y + kMusicTrackTop;
        effects.position = sliderPositionOfVolume(g_effectsVolume);
        music.position = sliderPositionOfVolume(g_musicVolume);
    }
    ~SettingsWindow() {
        SDL_FreeSurface(background);
        SDL_FreeSurface(thumb);
        left.release();
        middle.release();
        right.release();
    }
    // The window owns raw surfaces, and a copy would free them a second time in its destructor.
    SettingsWindow(const SettingsWindow&) = delete;
    SettingsWindow& operator=(const SettingsWindow&) = delete;

    // The bounds are strict on all sides: with top at 100 the rows 101 to 117 count.
    bool insideTrack(const Slider& slider, int px, int py) const {
        return px > x + kTrackLeft && px < x + kTrackLeft + kSliderTrackLength && py > slider.top &&
               py < slider.top + kTrackHeight;
    }
    bool insideCloseBox(int px, int py) const {
        return px > x + kCloseBoxLeft && px < x + kCloseBoxLeft + kCloseBoxSize && py > y && py < y + kCloseBoxSize;
    }

    void draw(int mouseX, int mouseY) const {
        // Cleared again for each frame, before the game screen is drawn.
        g_tooltipAllowed = 0;
        g_framePort.drawGameScreen();
        blitImageAt(background, g_screen, x, y);
        left.draw(mouseX, mouseY);
        if (mode != Mode::Tutorial) middle.draw(mouseX, mouseY);
        right.draw(mouseX, mouseY);
        // The thumb is centred on its position: at position 145 with a thumb 20 wide it starts at
        // x + 243 + 145 - 10, which is x + 378. A missing picture counts as width 0.
        const int halfThumb = thumb ? thumb->w / 2 : 0;
        blitImageAt(thumb, g_screen, x + kTrackLeft + effects.position - halfThumb, effects.top);
        blitImageAt(thumb, g_screen, x + kTrackLeft + music.position - halfThumb, music.top);
        drawCloseButton(x + (background ? background->w : 0) - 20, y);
        finishDialogFrame();
    }
};

// Sets the slider, the stored percentage and the mixer together so they agree. The mixer gets its
// level from the position, not from the already rounded percentage: position 145 gives 145 * 128 /
// 290 = 64. With audio closed the percentage is still stored.
void applyEffectsPosition(Slider& slider, int position) {
    slider.position = position;
    g_effectsVolume = volumeOfSliderPosition(position);
    // Channel -1 sets the volume of all mixing channels at once.
    if (audioOpen()) Mix_Volume(-1, position * MIX_MAX_VOLUME / kSliderTrackLength);
}

void applyMusicPosition(Slider& slider, int position) {
    slider.position = position;
    g_musicVolume = volumeOfSliderPosition(position);
    if (audioOpen()) Mix_VolumeMusic(position * MIX_MAX_VOLUME / kSliderTrackLength);
}

// The slider position under the mouse; a press near the left end snaps to silence.
int positionUnder(const SettingsWindow& window, int mouseX, bool snapToZero) {
    // With the window at x 100 the track starts at 343, so a mouse at 350 gives 7, which the snap
    // turns into 0, while 355 gives 12 and stays.
    int position = mouseX - (window.x + kTrackLeft);
    if (snapToZero && position < kPressSnapToZero) position = 0;
    if (position > kSliderTrackLength) position = kSliderTrackLength;
    if (position < 0) position = 0;
    return position;
}

// Copies the piece of the last drawn screen centred on the hero into g_saveThumbnail. The surface
// is made on the first call and reused later; if it cannot be made, nothing is copied.
void copyThumbnailAroundHero() {
    if (!g_screen || !g_player) return;
    if (!g_saveThumbnail) {
        g_saveThumbnail = SDL_CreateRGBSurface(SDL_SWSURFACE, kThumbnailWidth, kThumbnailHeight, 32, 0x00ff0000,
                                               0x0000ff00, 0x000000ff, 0);
        if (!g_saveThumbnail) return;
    }
    // The hero's tile relative to the camera's in pixels, plus the offset within a step, less the
    // partial scroll. With tiles 32 wide, hero at 12, camera at 5 and no offsets, this is 224.
    const int heroX = g_player->x * g_tileWidth - g_cameraX * g_tileWidth +
                      static_cast<int>(g_player->pixelOffsetX) - g_scrollPixelX;
    const int heroY = g_player->y * g_tileHeight - g_cameraY * g_tileHeight +
                      static_cast<int>(g_player->pixelOffsetY) - g_scrollPixelY;
    // The part that lies off the screen stays black.
    SDL_FillRect(g_saveThumbnail, nullptr, 0);
    SDL_Rect from = {static_cast<Sint16>(heroX - kThumbnailWidth / 2), static_cast<Sint16>(heroY - kThumbnailHeight / 2),
                     kThumbnailWidth, kThumbnailHeight};
    SDL_Rect to = {0, 0, 0, 0};
    // A negative source start becomes an offset in the target, which keeps the hero in the middle.
    // With heroX at 100 the source starts at -80, so 280 pixels from screen column 0 land at
    // thumbnail column 80.
    if (from.x < 0) {
        to.x = static_cast<Sint16>(-from.x);
        from.w = static_cast<Uint16>(kThumbnailWidth + from.x);
        from.x = 0;
    }
    if (from.y < 0) {
        to.y = static_cast<Sint16>(-from.y);
        from.h = static_cast<Uint16>(kThumbnailHeight + from.y);
        from.y = 0;
    }
    // The right and bottom edges need no such step, since the blit clips the source rectangle to
    // the screen surface.
    SDL_BlitSurface(g_screen, &from, g_saveThumbnail, &to);
}

// Saves the game at once; the player hears of a failure or a half-way save.
void saveAndContinue() {
    const SaveOutcome outcome = saveGame();
    if (!outcome.message.empty()) showMessageDialog(outcome.message.c_str(), "ui/dialog_but_OK", nullptr);
}

// Continue keeps reading events, NextFrame leaves the event loop but not the window, Play closes
// it with 0 and EndGame with 1.
enum class Outcome { Continue, NextFrame, Play, EndGame };

// Acts on a left release. Both drags end first, whatever lies under the mouse, and the bottom bar
// is tested before the window's own controls. The exit flags are set here, before EndGame is
// returned, because the caller learns only that the game ends.
Outcome handleRelease(SettingsWindow& window, int mouseX, int mouseY) {
    window.effects.dragged = window.music.dragged = false;
    if (onHudButtonRow(mouseX, mouseY)) {
        // The held bar button closes the window at the end of the next frame.
        pressHudButton(mouseX, mouseY);
        return Outcome::NextFrame;
    }
    if (window.insideTrack(window.effects, mouseX, mouseY)) {
        applyEffectsPosition(window.effects, positionUnder(window, mouseX, false));
        playSound("tutorialrespond");
    }
    if (window.insideTrack(window.music, mouseX, mouseY)) {
        applyMusicPosition(window.music, positionUnder(window, mouseX, true));
    }
    const bool permadeath = window.mode == Mode::Permadeath;
    if (window.left.contains(mouseX, mouseY)) {
        playSound("click");
        // In the tutorial this is the lesson's exit, and no next lesson follows.
        if (window.mode == Mode::Tutorial) {
            g_tutorialEndChoice = 0;
        } else {
            // The left button saves on exit in a normal game and leaves without saving in a
            // permadeath one.
            g_saveOnExit = !permadeath;
        }
        return Outcome::EndGame;
    }
    if (window.mode != Mode::Tutorial && window.middle.contains(mouseX, mouseY)) {
        playSound("click");
        if (permadeath) {
            g_saveOnExit = true;
            return Outcome::EndGame;
        }
        // A dead hero is not saved; the click sounds but the window stays open.
        if (!g_player || g_player->dead) return Outcome::Continue;
        saveAndContinue();
        // Play goes on whatever the save's outcome, as saveAndContinue has already shown its
        // message.
        return Outcome::Play;
    }
    if (window.right.contains(mouseX, mouseY) || window.insideCloseBox(mouseX, mouseY)) {
        playSound("click");
        return Outcome::Play;
    }
    return Outcome::Continue;
}

Outcome handleEvent(SettingsWindow& window, const SDL_Event& event, int mouseX, int mouseY) {
    switch (event.type) {
    case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_m || event.key.keysym.sym == SDLK_ESCAPE) return Outcome::Play;
        return Outcome::Continue;
    case SDL_MOUSEBUTTONDOWN:
        if (window.insideTrack(window.effects, mouseX, mouseY)) {
            window.effects.dragged = true;
            applyEffectsPosition(window.effects, positionUnder(window, mouseX, true));
        } else if (window.insideTrack(window.music, mouseX, mouseY)) {
            window.music.dragged = true;
            applyMusicPosition(window.music, positionUnder(window, mouseX, true));
        }
        return Outcome::Continue;
    // A drag moves the slider only while the mouse is inside its track. Leaving the track does not
    // end the drag, so coming back with the button down picks it up again.
    case SDL_MOUSEMOTION:
        if (window.effects.dragged && window.insideTrack(window.effects, mouseX, mouseY)) {
            applyEffectsPosition(window.effects, positionUnder(window, mouseX, false));
            playSound("tutorialrespond");
        } else if (window.music.dragged && window.insideTrack(window.music, mouseX, mouseY)) {
            applyMusicPosition(window.music, positionUnder(window, mouseX, true));
        }
        return Outcome::Continue;
    case SDL_MOUSEBUTTONUP:
        // Releasing another button drops the drag but triggers no button of the window.
        if (event.button.button != SDL_BUTTON_LEFT) {
            window.effects.dragged = window.music.dragged = false;
            return Outcome::Continue;
        }
        return handleRelease(window, mouseX, mouseY);
    default:
        return Outcome::Continue;
    }
}

}  // namespace

// The cut makes the round trip lossy: 33 percent gives position 95, and 95 gives back 32 percent.
// The stored volume is therefore changed only when a slider is moved.
int sliderPositionOfVolume(int percent) { return percent * kSliderTrackLength / 100; }

int volumeOfSliderPosition(int position) { return position * 100 / kSliderTrackLength; }

int runSettingsWindow() {
    if (!g_player) return 0;
    // Has to run while g_screen still holds the game's last frame, and before the hero's offsets
    // are reset below, since the copy uses them to find the hero in that frame.
    copyThumbnailAroundHero();
    SettingsWindow window;
    g_player->setIdleSprite();
    g_player->pixelOffsetX = 0.0f;
    g_player->pixelOffsetY = 0.0f;
    // Input queued before the window opened would otherwise act on its controls.
    g_framePort.flushInput();
    for (;;) {
        // Sampled before events are read, so a bar button pressed during this frame still gets one
        // more full frame before the window closes.
        const bool closingAfterThisFrame = g_mouseButtonHeld != 0;
        int mouseX = 0, mouseY = 0;
        getMouseStateLogged(&mouseX, &mouseY);
        window.draw(mouseX, mouseY);
        SDL_Event event;
        while (pollEventLogged(&event)) {
            // Events carry the position they happened at; a drag follows each move.
            if (event.type == SDL_MOUSEMOTION) {
                mouseX = event.motion.x;
                mouseY = event.motion.y;
            } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
                mouseX = event.button.x;
                mouseY = event.button.y;
            }
            const Outcome outcome = handleEvent(window, event, mouseX, mouseY);
            if (outcome == Outcome::Play) return 0;
            if (outcome == Outcome::EndGame) return 1;
            if (outcome == Outcome::NextFrame) break;
        }
        if (closingAfterThisFrame) {
            // Left held, the bar button would close the next window at once.
            g_mouseButtonHeld = 0;
            return 0;
        }
    }
}

void freeSaveThumbnail() {
    // Clearing the pointer lets a later opening make a new surface, as copyThumbnailAroundHero
    // tests it for null.
    SDL_FreeSurface(g_saveThumbnail);
    g_saveThumbnail = nullptr;
}
