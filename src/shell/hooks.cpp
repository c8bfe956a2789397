/*
 * Stores this layer's drawing, input and event functions in the hooks that lower layers call, so
 * installation must precede their use.
 */
#include "shell/hooks.h"

#include "creatures/game_events.h"
#include "engine/frame_port.h"
#include "shell/game_event_windows.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"

void installGameHooks() {
    g_framePort.drawGameScreen = drawGameScreen;
    g_framePort.endFrame = endFrame;
    g_framePort.flushInput = flushInput;
    g_gameEventHandler = openWindowForGameEvent;
}
