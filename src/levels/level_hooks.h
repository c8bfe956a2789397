#pragma once
// What the map code asks of spell casting, which belongs to the rules floor above it; installed
// at start-up (installGameHooks). Until then a spell strikes nothing.

class Hittable;
class Item;
struct SpellDef;

struct LevelHooks {
    // A spell strikes square (x, y) of the current level as cast by `caster`: from a mine going
    // off, on an item, `cause` null for the caster's own; the spell areas call it on each of
    // their squares.
    void (*applySpellEffect)(SpellDef* spell, int x, int y, Hittable* caster, bool fromMine, Item* item,
                             const char* cause);
};

extern LevelHooks g_levelHooks;
