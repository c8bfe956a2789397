#pragma once
// The purge of a level change and of a game's end. The sprites marked for purging belong to one
// level (its monsters'): what the engine itself holds of them (eye candy, glints, pending
// animations) lets go first, then the sprite cache drops them. The objects that show such sprites
// forget them before and fetch them again once they are on the current level.

#include <set>
#include <string>

void purgeLevelSprites();
// The same, but the sprites under the `kept` keys stay cached (what the engine holds of them
// still lets go, as of every marked sprite).
void purgeLevelSpritesExcept(const std::set<std::string>& kept);

// Every cached sprite freed, after what the engine holds of them (eye candy, glints, the status
// icons, pending animations, the level-up tome of the dialog pictures) has let go.
void freeEverySprite();
