#pragma once
// What the map code asks about the hero, who belongs to the creatures floor above it; installed
// at start-up (installGameHooks). Until then there is no hero.

class GameObj;

struct LevelHooks {
    // The hero as an object standing on the map; null outside a game.
    GameObj* (*hero)();
    // How many squares the hero sees: 5 without a hero.
    int (*heroSightRadius)();
};

extern LevelHooks g_levelHooks;
