#pragma once
// The purge of a level change and of a game's end. The sprites marked for purging belong to one
// level (its monsters'): what the engine itself holds of them (eye candy, glints, pending
// animations) lets go first, then the sprite cache drops them. The objects that show such sprites
// forget them before and fetch them again once they are on the current level.

void purgeLevelSprites();

// Every cached sprite freed, after what the engine holds of them (eye candy, glints, the status
// icons, pending animations, the level-up tome of the dialog pictures) has let go.
void freeEverySprite();
