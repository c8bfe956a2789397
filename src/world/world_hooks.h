#pragma once
// What the world floor asks of the floors above it, installed at start-up (installGameHooks).
// Until then the defaults answer as if no game were running.

class Buff;

struct WorldHooks {
    // The running game's difficulty: 0 easy, 1 medium, 2 hard (the hero carries it); 0 while
    // there is no hero.
    int (*runningDifficulty)();
    // Draws a buff's tooltip at the mouse (the interface's tooltips); the default draws nothing.
    void (*showBuffTooltip)(const Buff& buff);
};

extern WorldHooks g_worldHooks;
