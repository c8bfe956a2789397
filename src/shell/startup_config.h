#pragma once
// The small window shown before the game window opens: screen mode, fullscreen, smooth
// scaling and the two volumes, kept in "config.txt" in the save folder. It ends by Start,
// which fixes the game window's size, or by Quit, which ends the process.

#include <SDL.h>

#include <string>
#include <vector>

struct VideoMode {
    int width;
    int height;
};

// Every fullscreen mode at least 1024 wide, in SDL's order; a fixed list of common modes when
// SDL offers none such (or answers "any mode"), so there is always something to choose.
extern std::vector<VideoMode> g_videoModes;
extern int g_videoModeCount;
extern int g_videoModeIndex;
// The drop-down list of modes is open, and the mode its first row shows.
extern int g_modeListOpen;
extern int g_modeListTop;

// The modes SDL answered (null, (SDL_Rect**)-1 or a null-terminated table) into g_videoModes.
void buildVideoModeList(SDL_Rect** modes);
// Takes the values of a "config.txt" text: each present line is read (lines 3 and 4 may be
// missing); the mode index is kept inside the mode list and the volumes inside 0..100.
void applyConfigText(const std::string& text);
// The text writeConfig stores.
std::string configText();
// Reads "config.txt" from the save folder when it exists; from then on writeConfig writes. A file
// that is there but cannot be read (not a regular file, too large, unreadable) is reported and
// kept: the defaults stand and writeConfig writes nothing.
void readConfig();
// Writes "config.txt" (also the exit handler). Nothing before the file has been read, so a
// start-up that fails early never replaces the player's choices with the defaults.
void writeConfig();

// Builds the mode list, reads "config.txt", runs the window; on Start sets g_screenWidth and
// g_screenHeight to the chosen mode, writes "config.txt" and returns true. Quit, or closing the
// window, returns false: the program ends through its one shut-down.
bool runStartupConfigWindow();

// --- The window's pieces, for tests -------------------------------------------------------

// The volume a slider gives at x (the slider spans x 248..538).
int sliderVolumeAt(int x);

enum class ConfigEventResult {
    Continue,    // take the next event
    EndFrame,    // leave the rest of the queue for the next frame
    Start,       // end the window once this frame's events are handled
    Quit,        // end the process
};

// Which slider is being dragged (music, effects).
struct ConfigDragState {
    bool music = false;
    bool effects = false;
};

ConfigEventResult handleConfigEvent(const SDL_Event& event, ConfigDragState& drag);
