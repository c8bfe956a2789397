#pragma once
// A dungeon level: a grid of squares (row-major, index y * width + x), the rooms placed on it,
// the objects standing on it and the timed spell effects lying on its squares; and a square:
// its terrain, flags, objects, spell effects and short animations.
//
// Ownership: a level owns its squares, its room nodes and the objects in allObjects (deleted
// with the level, as are the objects queued to arrive on it that stand nowhere yet); a square
// owns its SquareSpell records and the Bobs listed on it, but not the objects in its list.

#include "levels/astar_square.h"
#include "platform/save_io.h"
#include "levels/level_sight.h"

#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Blocker;
class Bob;
struct BranchDef;
class GameObj;
class Hittable;
class Monster;
class QuestBlocker;
class Shopkeeper;
struct RoomDef;
struct SpellDef;
struct TileAnim;
struct TilesetImage;
struct MapPicture;

// Terrain codes, one byte per square.
enum Terrain : uint8_t {
    kTerrainVoid = 0,
    kTerrainFloor = 1,
    kTerrainWall = 2,
    kTerrainStairsUp = 3,
    kTerrainStairsDown = 4,
    kTerrainFloorVariant = 5,
    kTerrainDoorway = 6,
    kTerrainWater = 7,
    kTerrainLava = 8,
    kTerrainGoo = 9,
    kTerrainIce = 10,
    kTerrainShopFloor = 13,
    kTerrainZooFloor = 14,
};

// Walkable terrain: floor, both stairs, the floor variant, doorways, shop and zoo floor.
bool isFloorLikeTerrain(int code);
bool isPlainFloor(int code);
// Void and wall.
bool isSightBlockingTerrain(int code);

struct Square;

// A timed spell effect (a mine) lying on a square. Listed on its square and on its level; the
// square's list owns it.
struct SquareSpell {
    Square* square = nullptr;
    SpellDef* spell = nullptr;
    int spellIndex = 0;
    Hittable* caster = nullptr;
    // Turns it still lies there; -1 never runs out.
    int turnsLeft = 0;
};

struct Square {
    Square() = default;
    // Deletes its spell effects and the Bobs listed on it (after clearing their own record of
    // this square); the objects are not its to delete.
    ~Square();
    Square(const Square&) = delete;
    Square& operator=(const Square&) = delete;

    // Deletes the Bobs listed here that have finished and are marked to go when they finish.
    void dropFinishedBobs();
    // The square's record in a saved game: its fields, the objects on it but doors, its timed
    // spell effects and the end marker (level_record.cpp).
    void save(SaveWriter& out);

    uint8_t terrain = 0;
    uint8_t roomIndex = 0;
    // Bit 0: the doorway runs west to east; bit 1: the door is locked; bit 2: the door is open.
    int doorFlags = 0;
    uint8_t stairIndex = 0;
    int oiled = 0;
    // Cannot be entered whatever the terrain.
    int blocked = 0;
    int mapped = 0;
    int shown = 0;
    int lit = 0;
    int explored = 0;
    int inView = 0;
    std::list<Bob*> bobs;
    std::list<SquareSpell*> spells;
    // In arrival order: the last placed is last.
    std::list<GameObj*> objects;
    // The path finder's node of this square, at the square's coordinates from the moment the
    // level's squares are made.
    AStarSquare pathNode;
};

// The squares x0 <= x < x1, y0 <= y < y1; the edges may lie outside the level.
struct SquareRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A room template stamped on a level, as the generator leaves it for the furnishing.
struct PlacedRoom {
    int x0 = 0, y0 = 0;  // the template's top-left cell on the level
    int x1 = 0, y1 = 0;  // x0 + width, y0 + height (exclusive)
    std::string decorNoun;
    RoomDef* room = nullptr;
    int isShop = 0;
    int shopkeeperPostX = 0, shopkeeperPostY = 0;
    int shopkeeperHomeX = 0, shopkeeperHomeY = 0;
};

// A room placed on a level.
struct RoomNode {
    explicit RoomNode(int roomIndex) : index(roomIndex) {}

    // Rooms attached at this one's connectors, linked both ways.
    std::vector<RoomNode*> neighbours;
    int populated = 0;
    int shopOrZoo = 0;
    int index = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    RoomDef* room = nullptr;
};

class Level {
public:
    // A new level of that depth, in the first branch whose depth range holds it; the first
    // argument (the previous level's branch) plays no part.
    Level(int previousBranch, int depth);
    // An empty level for loading.
    Level();

    // The level's record in a saved game: rooms, size, depth, branch and every square with its
    // objects (level_record.cpp). Doors are not written: they follow from the squares.
    void save(SaveWriter& out);
    // Reads a record into a level made with Level(). The level joins g_levels before its squares
    // are read (objects find their level there) and stays there even when the load fails, for
    // the caller to release with the rest. Every count and index is checked; a failure leaves
    // `in` failed with its message. Rebuilds the water list but not the tiles (ensureTileGraphics,
    // when the level is shown); the doors are the rules' to place again (placeDoors), the mines'
    // caster the loader's to set.
    bool load(SaveReader& in);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Sets the size and gives the level width x height fresh squares (both must be positive).
    void allocateSquares(int newWidth, int newHeight);
    bool inMap(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // In-map only.
    Square* squareAt(int x, int y) { return &squares[static_cast<size_t>(y) * width + x]; }
    bool isFluid(int x, int y);
    bool isNotFluid(int x, int y);
    // The branch with this level's id, or null.
    BranchDef* getBranch();
    // The square and its neighbours inside the map are all plain floor; in-map.
    bool isSurroundedByFloor(int x, int y);

    // Occupancy (in-map): `blocked`, or an object with blocksMovement set, as each test says;
    // `countHero` decides whether the level's hero counts.
    bool isSquareOccupied(int x, int y, bool countHero);
    bool isSquareOccupiedExcept(int x, int y, GameObj* ignored);
    bool isSquareBlockedForStep(int x, int y, bool countHero);
    bool hasSightBlockingObject(int x, int y);

    // Whether `mover` may step onto (x, y): objects never stop the hero and the hero stops
    // nobody. The last three arguments have no effect.
    bool canEnterSquare(GameObj* mover, int x, int y, bool ignoreObjects, bool fluidsEnterable, int = 0, int = -1,
                        int = -1);
    // The monster movement test by terrain kind: 0 land, 1 swimmer, anything else flyer.
    bool canMonsterEnter(Monster* monster, int x, int y, int terrainKind);

    // Appends to allObjects (no duplicate test: placeAt calls it for new objects only).
    void addObject(GameObj* object);
    // Drops the object from allObjects; its square's list is left alone. A monster keeps its own
    // entry of `monsters` in step: it leaves it when it moves to another level or is deleted.
    void removeObject(GameObj* object);
    // Takes the object off its square's list and clears its square.
    void removeObjectFromSquare(GameObj* object);

    // Lists the Bob on square (x, y), which then draws it with the square; nothing outside the map.
    void addBobToTile(Bob* bob, int x, int y);

    // Takes a spell effect off its square's list and this level's list, and deletes it.
    void deleteSquareSpell(SquareSpell* spell);

    // The level of a new random monster: the depth, one deeper (at most 9) with the chance of
    // the tuning value "monster boost chance".
    int rollMonsterLevel();

    void markScratch(int x, int y);
    void clearScratchMap();

    // The terrain of a new level and nothing on it: generateRooms, openAroundDoorways,
    // addStaircases, then the water squares listed. False, with a message in the log, when the
    // databases cannot make a level of this depth. The game's levels come from buildLevel (on
    // the rules floor), which furnishes the rooms between the same steps.
    bool generate(int newWidth, int newHeight);
    // Grows the level from room templates until an attempt has at least 16 rooms that are not
    // shops and 3000 floor squares; placedRooms lists the rooms. The doors of its doorways are
    // furniture, made by the rules (placeDoors). False, with a message, when that cannot be had
    // within a bounded number of attempts.
    bool generateRooms(int newWidth, int newHeight);
    // The tutorial's level: the one named room on a 100 x 100 map, the hero's start at its corner
    // plus (startDX, startDY); placedRooms lists the room. False, with a message, when no room
    // has that name.
    bool generateFromRoom(const char* roomName, int startDX, int startDY);
    // Whether the template fits with its top-left cell at (x, y): three squares from every edge,
    // and each of its cells over void, wall over wall or doorway over doorway.
    bool roomFits(RoomDef* room, int x, int y);
    // Copies the template's cells into the level and records the room; the last argument has no
    // effect.
    void stampRoom(RoomDef* room, int x, int y, int flag);
    // Every doorway gets open floor on all eight sides; void left under new floor becomes wall,
    // so the floor has a wall face above it.
    void openAroundDoorways();
    // Once the rooms are furnished: the moves queued meanwhile are made, then the staircases are
    // chosen in the walls (placeStairs; their Stairs objects are the rules'). False, with a
    // message, when no wall has room for one.
    bool addStaircases();
    void placeStairs();
    // Lists the water squares, column by column, in waterSquares.
    void listWaterSquares();

    // Chooses the base, wall and wall-top tiles of the squares x0 <= x < x1, y0 <= y < y1 from
    // the terrain around them, and makes the drawing maps when missing (then the whole level).
    void buildTileGraphics(int x0, int y0, int x1, int y1);
    // Tiles a level that has none yet (one loaded from a save) whole; a tiled one is left alone.
    void ensureTileGraphics();

    // What is seen from (ox, oy) within `radius` squares (none below 0): recomputes inView,
    // shown and lit, and adds to mapped and explored. Returns the rectangle every square the
    // view shows lies in: the whole level while a monster zoo is active (its floor is shown
    // wherever it lies).
    SquareRect computeFov(int ox, int oy, int radius);
    // Clears inView, shown and lit on every square.
    void clearVisibility();
    // Inside the map: inView, lit and explored set.
    void markVisible(int x, int y);
    // Outside the map, void, wall, or an object other than the level's hero that blocks sight.
    bool blocksSight(int x, int y);
    // The field of view keeps per square what blocks sight there (level_sight.h). Call the first
    // after a square's object list changed (the object placement does), the second after terrain
    // or tiles changed once the level is built (the generator and the tile builder do).
    void noteObjectsChanged(const Square* square);
    void invalidateSight();

    // Drawing around the camera square (camX, camY) with the pixel scroll (level_drawing.cpp).
    // First the terrain, fluids, marks and the objects by draw layer, rebuilding shownMap and
    // tileDrawnMap; then, after the glints, the wall tops, the fog and the objects' overlays.
    // `covered` lists screen areas that are drawn over opaquely afterwards, where the kept
    // picture need not be copied.
    void drawFluids(int camX, int camY, int scrollX, int scrollY, const std::vector<SDL_Rect>& covered = {});
    void drawOverlayAndFog(int camX, int camY, int scrollX, int scrollY);
    // Whether the next drawing covers the whole screen by itself (it keeps a picture of the map
    // and can make one for this screen), so the screen need not be cleared first.
    bool drawingCoversScreen();

    // The drawing keeps a picture of what moves only when the view, the remembered squares or
    // a tile's animation change (map_picture.h); off, every frame is drawn whole.
    bool keepsMapPicture = true;
    std::unique_ptr<MapPicture> mapPicture;

private:
    bool usesMapPicture();
    void drawFluidsFromPicture(int camX, int camY, int scrollX, int scrollY, const std::vector<SDL_Rect>& covered);
    void drawOverlayAndFogFromPicture(int camX, int camY, int scrollX, int scrollY);
    void markDrawnSquares(int camX, int camY);
    void refreshMapPicture(int camX, int camY);
    void markLiveCells(int camX, int camY, int scrollX, int scrollY);
    void drawSquareLayers(int camX, int camY, int scrollX, int scrollY);

public:

    std::unique_ptr<Square[]> squares;
    int roomCount = 0;
    int shopCount = 0;
    std::vector<std::string> roomNames;
    std::vector<std::unique_ptr<RoomNode>> roomNodes;
    // The rooms the last generation stamped, in stamping order (that of roomNodes), with what
    // furnishing them needs.
    std::vector<PlacedRoom> placedRooms;
    // Every spell effect on this level's squares (the squares own them).
    std::list<SquareSpell*> spells;
    std::list<Blocker*> customBlockers;
    std::vector<uint8_t> shownMap;
    std::vector<uint8_t> tileDrawnMap;
    int width = 0;
    int height = 0;
    TilesetImage* tileset = nullptr;
    std::vector<TileAnim*> baseTiles;
    std::vector<TileAnim*> wallTiles;
    std::vector<TileAnim*> topTiles;
    std::vector<int> targetMarks;
    int depth = 0;
    int branchId = 0;
    uint8_t zooPlaced = 0;
    uint8_t shopAlarm = 0;
    int playerStartX = 0;
    int playerStartY = 0;
    QuestBlocker* questBlocker = nullptr;
    // The hero while he stands on this level (he sets it as he comes and clears it as he goes);
    // the occupancy and sight tests leave him out as they say.
    GameObj* hero = nullptr;
    std::vector<GameObj*> allObjects;
    std::vector<std::pair<int, int>> waterSquares;
    std::vector<Monster*> monsters;
    std::vector<Shopkeeper*> shopkeepers;
    std::list<std::pair<int, int>> leverVaults;
    // The path finder's (astar_square.cpp).
    SquarePathRecords pathRecords;

private:
    LevelSight sight;
};

// Every level built in this game, in build order; the level shown and simulated.
extern std::vector<Level*> g_levels;
extern Level* g_currentLevel;
// Event flags of the current level: a discovered monster zoo plays its tune; the hero stands in
// a shop. Cleared on every arrival.
extern uint8_t g_monsterZooActive;
extern int g_heroInShop;


// Whether a missile passes between two squares of the current level: the squares stepped through
// (the target excepted) hold no wall, no void and nothing that occupies them. Not symmetric.
bool hasClearLine(int x0, int y0, int x1, int y1);

// Whether square (x, y) of the current level may be chosen as the target of `spell` cast from
// (fromX, fromY): an adjacent spell needs a side neighbour, a targeted one something that occupies
// the square (the hero does not count), an empty-floor one a square nothing occupies. A square
// outside the level is never valid for the last two.
bool isValidSpellTarget(SpellDef* spell, int fromX, int fromY, int x, int y);

// What a square seen before but out of view still shows of its objects: doors, blockers and
// sight-blocking furniture, never creatures or items.
bool isDrawnWhenRemembered(GameObj* object);

// Random square pickers. A free square is plain floor with no objects, surrounded by floor.
// Each reports whether it found one; the outputs are set only on success.
// Anywhere on the given level, 125 000 draws, on a free square whose room allows treasure and
// blockers.
bool findRandomFreeFloor(int* outX, int* outY, Level* level);
// In [x0, x1) x [y0, y1) of the current level, 51 draws; the first two arguments have no effect.
bool findRandomFreeFloorInRect(int* outX, int* outY, int, int, int x0, int y0, int x1, int y1);
// The same over fluid squares (7 to 10) on which nothing that blocks movement stands.
bool findRandomLiquidInRect(int* outX, int* outY, int, int, int x0, int y0, int x1, int y1);
// The first free square of the 7 x 7 block around (x, y) of the current level, column by
// column from the west (x offsets -3..3 outer, y offsets -3..3 inner); squares outside the map
// are skipped.
bool findFreeFloorNear(int* outX, int* outY, int x, int y);
// The same three on a given level (null finds nothing): a level being built is not yet the
// current one.
bool findRandomFreeFloorInRect(Level* level, int* outX, int* outY, int x0, int y0, int x1, int y1);
bool findRandomLiquidInRect(Level* level, int* outX, int* outY, int x0, int y0, int x1, int y1);
bool findFreeFloorNear(Level* level, int* outX, int* outY, int x, int y);
