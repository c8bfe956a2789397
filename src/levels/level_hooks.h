#pragma once
// What the map code asks about the hero, who belongs to the creatures floor above it, and of
// spell casting; installed at start-up (installGameHooks). Until then there is no hero and a
// spell strikes nothing.

class GameObj;
class Hittable;
class Item;
struct SpellDef;

struct LevelHooks {
    // The hero as an object standing on the map; null outside a game.
    GameObj* (*hero)();
    // How many squares the hero sees: 5 without a hero.
    int (*heroSightRadius)();
    // A spell strikes square (x, y) of the current level as cast by `caster`: from a mine going
    // off, on an item, `cause` null for the caster's own; the spell areas call it on each of
    // their squares.
    void (*applySpellEffect)(SpellDef* spell, int x, int y, Hittable* caster, bool fromMine, Item* item,
                             const char* cause);
};

extern LevelHooks g_levelHooks;
