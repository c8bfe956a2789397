#pragma once
// The furniture a new level gets while it is made: what the room templates name (their blockers,
// engravings, named traps, elements and the decorations that go with a room's name), the lever
// vaults, what the generator scatters (breakables, dirt, levers, the villain's statues) and what
// every level gets besides (the branch's features or blockers and pairs of displacement glyphs).
// The rooms' loot and the furniture still to come are placed here as they arrive.

class Level;
struct PlacedRoom;

// The room's own blockers and floor engravings, before its creatures.
void placeRoomBlockersAndEngravings(Level& level, const PlacedRoom& placed);
// The room's trap records, each after its percent roll: the named definition (none for a name no
// trap has), or a random trap of the depth for a record without a name.
void placeRoomTraps(Level& level, const PlacedRoom& placed);
// A pedestal for each of the room's, with its text and name.
void placeRoomPedestals(Level& level, const PlacedRoom& placed);
// The room's element records (levers, shrines, dispensers, chests of evil, statues, dirt), after
// its creatures.
void placeRoomElements(Level& level, const PlacedRoom& placed);
// The room's loot records, each after its percent roll: an artifact, groats of the depth, a
// random item of a type, or the item the record names.
void placeRoomLoot(Level& level, const PlacedRoom& placed);
// The paintings, statues and floor pictures of every decoration that goes with the room's noun.
void placeRoomDecorations(Level& level, const PlacedRoom& placed);

// Three vaults, each a floor pocket behind a room's wall holding a treasure, with a lever near it
// that opens the wall square; a vault is given up after 50 tries.
void placeLeverVaults(Level& level);
// Once the staircases stand: the random treasures, a third in locked or open chests, some of the
// rest in breakables, the others lying alone on open floor.
void placeTreasures(Level& level);
// The reagent scatter (some hidden in breakables), 10 to 29 breakables of the branch (a quarter
// of them hiding a consumable) and dirt patches on open floor, traps of the depth, levers, and
// the herring and villain's statues in open rooms.
void scatterGeneratorFurniture(Level& level);
// The branch's blockers, more the deeper the level, some of them replaced by a feature: a
// fountain, a dispenser, a grand chest with its lever (unlocked when no lever square is found),
// an anvil, a chest of evil, a barbecue or a mini fridge.
void placeBranchBlockers(Level& level);
// Pairs of glyphs, each leading to the other's square.
void placeTeleporterPairs(Level& level);
