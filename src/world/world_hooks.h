#pragma once
// What the world floor asks of the floors above it, installed at start-up (installGameHooks).
// Until then the default answers as if no game were running.

class Buff;

struct WorldHooks {
    // Draws a buff's tooltip at the mouse (the interface's tooltips); the default draws nothing.
    void (*showBuffTooltip)(const Buff& buff);
};

extern WorldHooks g_worldHooks;
