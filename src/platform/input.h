#pragma once
// The one layer through which every loop reads mouse, events, modifier keys and time, and
// shows its finished frame. In scripted mode (tests) events come from a script and time from
// a virtual clock, so any modal loop of the game runs headless, fast and deterministically.

#include <SDL.h>

#include <functional>

Uint8 getMouseStateLogged(int* x, int* y);
int pollEventLogged(SDL_Event* event);
SDLMod getModStateLogged();
Uint32 getTicksLogged();
// SDL_PumpEvents, so the mouse state is current; nothing in scripted mode, whose state comes
// from the script alone.
void pumpEventsLogged();
// SDL_Flip, then a pause of 2 ms; in scripted mode also releases the next batch of scripted
// events and advances the virtual clock by one frame.
void flipScreen(SDL_Surface* screen);
// A function flipScreen calls after showing each frame, in scripted mode too (null for none).
// The audio service uses it to act on the game thread for its mixer thread.
void setFrameHook(void (*hook)());
// Every pause of the game goes through here, so that the virtual clock can stand in for it.
void delayLogged(Uint32 ms);
// Drops every event waiting to be read (the scripted ones that are already due, too).
void discardPendingEvents();

// --- Scripted input and the virtual clock -------------------------------------------------

namespace script {

// Switches the wrappers to scripted mode: the clock starts at `startTicks`, the mouse at (0, 0)
// with no button down, no modifier held, an empty script.
void begin(Uint32 startTicks = 0);
// Back to the real SDL calls.
void end();
bool active();

// Steps are released in order. Consecutive events are released together at the next frame
// (flipScreen); a wait holds back everything after it.
void pushEvent(const SDL_Event& event);
void keyDown(SDLKey key, Uint16 unicode = 0, SDLMod mod = KMOD_NONE);
void keyUp(SDLKey key, SDLMod mod = KMOD_NONE);
void key(SDLKey key, Uint16 unicode = 0, SDLMod mod = KMOD_NONE);  // down and up
void mouseMove(int x, int y);
void mouseDown(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void mouseUp(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void click(int x, int y, Uint8 button = SDL_BUTTON_LEFT);  // move, down, up
void quitEvent();
void waitFrames(int frames);
void waitMs(Uint32 ms);
// Holds modifier keys from the moment this step is released.
void setModifiers(SDLMod mod);

// Milliseconds the virtual clock gains per frame, the 2 ms pause included (default 16).
void setFrameMs(Uint32 ms);
void advanceClock(Uint32 ms);
// Steps not yet released plus events released but not yet read.
size_t remaining();
int framesSeen();

// Called when the script has run dry and the game has gone `frames` more frames without
// finishing (default: 20000 frames). The default handler reports and aborts the process,
// so a test whose script is too short fails instead of hanging.
void setExhaustedHandler(std::function<void()> handler, int frames = 20000);

}  // namespace script
