#pragma once
// The furniture a new level gets while it is made: what the room templates name (their blockers,
// engravings, named traps, elements and the decorations that go with a room's name), the lever
// vaults, what the generator scatters (breakables, dirt, levers, the villain's statues) and what
// every level gets besides (the branch's blockers and pairs of displacement glyphs). The objects
// of items (random traps, loot, treasure, reagents) and the furniture still to come are placed
// here as they arrive.

class Level;
struct PlacedRoom;

// The room's own blockers and floor engravings, before its creatures.
void placeRoomBlockersAndEngravings(Level& level, const PlacedRoom& placed);
// The room's trap records that name a trap definition, each after its percent roll.
void placeRoomTraps(Level& level, const PlacedRoom& placed);
// The room's element records ("lever", "vashkelstatue", "dirt"), after its creatures.
void placeRoomElements(Level& level, const PlacedRoom& placed);
// The room's loot records, each after its percent roll: an artifact, groats of the depth, a
// random item of a type, or the item the record names.
void placeRoomLoot(Level& level, const PlacedRoom& placed);
// The paintings, statues and floor pictures of every decoration that goes with the room's noun.
void placeRoomDecorations(Level& level, const PlacedRoom& placed);

// Three vaults, each a floor pocket behind a room's wall holding a treasure, with a lever near it
// that opens the wall square; a vault is given up after 50 tries.
void placeLeverVaults(Level& level);
// Once the staircases stand: the random treasures, each lying alone on open floor.
void placeTreasures(Level& level);
// The reagent scatter (some hidden in breakables), 10 to 29 breakables of the branch and dirt patches on open floor,
// a quarter of them hiding a consumable, and the villain's statues in open rooms.
void scatterGeneratorFurniture(Level& level);
// The branch's blockers, more the deeper the level.
void placeBranchBlockers(Level& level);
// Pairs of glyphs, each leading to the other's square.
void placeTeleporterPairs(Level& level);
