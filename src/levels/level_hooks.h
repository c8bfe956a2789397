#pragma once
// What the map code asks about the hero, who belongs to the creatures floor above it, of spell
// casting, and of the creatures that a new level and its rooms are peopled with; installed at
// start-up (installGameHooks). Until then there is no hero, a spell strikes nothing and levels
// stay empty of creatures.

class GameObj;
class Hittable;
class Item;
class Level;
struct PlacedRoom;
struct SpellDef;

struct LevelHooks {
    // A spell strikes square (x, y) of the current level as cast by `caster`: from a mine going
    // off, on an item, `cause` null for the caster's own; the spell areas call it on each of
    // their squares.
    void (*applySpellEffect)(SpellDef* spell, int x, int y, Hittable* caster, bool fromMine, Item* item,
                             const char* cause);
    // The creatures a stamped room's template records put in it, while the level is generated.
    void (*furnishRoom)(Level* level, const PlacedRoom& room);
    // The creatures a new level gets besides its rooms', once it is generated.
    void (*populateLevel)(Level* level);
};

extern LevelHooks g_levelHooks;
