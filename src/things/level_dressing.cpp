/*
 * Furnishes a level with furniture, traps, loot, treasure and secret vaults. One group of
 * functions follows a placed room's records and shifts their room coordinates by the room's
 * origin. The other group scatters things over the whole level: it draws random squares until a
 * test function accepts one, and gives up on that piece after a fixed number of draws. Objects are
 * made, filled and then put on the map with placeAt; a treasure or reagent that finds no square is
 * deleted. Several random picks go by the depth of g_currentLevel, while counts and some amounts
 * use the depth of the level passed in.
 */
#include "things/level_dressing.h"

#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "things/anvil.h"
#include "things/armour.h"
#include "things/bbq.h"
#include "things/breakable.h"
#include "things/dispenser.h"
#include "things/evil_chest.h"
#include "things/fountain.h"
#include "things/freezer.h"
#include "things/grand_chest.h"
#include "things/herring_statue.h"
#include "things/weapon.h"
#include "world/buff.h"
#include "things/chest.h"
#include "things/decorations.h"
#include "things/dirt.h"
#include "things/item.h"
#include "things/item_db.h"
#include "things/item_factory.h"
#include "things/bookshelf.h"
#include "things/lever.h"
#include "things/pedestal.h"
#include "things/armour.h"
#include "things/money.h"
#include "things/consumables.h"
#include "things/wand.h"
#include "things/weapon.h"
#include "things/random_treasure.h"
#include "things/trap.h"
#include "things/teleporter.h"
#include "things/statue.h"
#include "world/text_db.h"
#include "world/tweak_db.h"

#include <cstdio>

namespace {

// A level where no square qualifies gets nothing rather than a search without end.
constexpr int kMaxPlacementDraws = 200000;

// An index past the end of the node list gives null, meaning no room. The square tests take that
// as no restriction, while placeLeverVault turns such a square down.
RoomDef* roomOfSquare(Level& level, int x, int y) {
    const size_t index = level.squareAt(x, y)->roomIndex;
    return index < level.roomNodes.size() ? level.roomNodes[index]->room : nullptr;
}

// The caller must make sure that row y + 1 exists; the tests below compare y with the height
// first.
bool wallBelow(Level& level, int x, int y) { return level.squareAt(x, y + 1)->terrain == kTerrainWall; }

// Open floor in a room that allows treasure, with no object, and no wall face right below.
bool fitsOnOpenFloor(Level& level, int x, int y) {
    if (!level.canEnterSquare(nullptr, x, y, false, false)) return false;
    if (!level.squareAt(x, y)->objects.empty() || level.squareAt(x, y)->terrain != kTerrainFloor) return false;
    RoomDef* room = roomOfSquare(level, x, y);
    if (room && room->notreasure) return false;
    // The order matters: the height test shields wallBelow from reading past the map. On a level
    // 40 high, row 39 is refused and row 38 looks at row 39.
    return y < level.height - 1 && !wallBelow(level, x, y);
}

// Enterable, not shop floor, in a room that allows treasure, no wall face right below.
bool fitsReagent(Level& level, int x, int y) {
    if (!level.canEnterSquare(nullptr, x, y, false, false)) return false;
    // Objects on the square are not looked at here, so a reagent can share a square with something
    // that canEnterSquare lets through.
    if (level.squareAt(x, y)->terrain == kTerrainShopFloor) return false;
    RoomDef* room = roomOfSquare(level, x, y);
    if (room && room->notreasure) return false;
    return y < level.height - 1 && !wallBelow(level, x, y);
}

// Enterable floor amid floor that is not shop floor, with no object, no wall face right below.
bool fitsTreasureAlone(Level& level, int x, int y) {
    if (!level.canEnterSquare(nullptr, x, y, false, false)) return false;
    // The room's notreasure flag is not read here; fitsChest adds that test for chests, while
    // loose treasure and breakables go without it.
    if (level.squareAt(x, y)->terrain == kTerrainShopFloor || !level.isSurroundedByFloor(x, y)) return false;
    if (!level.squareAt(x, y)->objects.empty()) return false;
    return y < level.height - 1 && !wallBelow(level, x, y);
}

// Enterable with no object, not shop floor, in a room that allows traps, no wall face right below.
bool fitsTrap(Level& level, int x, int y) {
    if (!level.canEnterSquare(nullptr, x, y, false, false)) return false;
    if (!level.squareAt(x, y)->objects.empty() || level.squareAt(x, y)->terrain == kTerrainShopFloor) return false;
    RoomDef* room = roomOfSquare(level, x, y);
    if (room && room->notraps) return false;
    return y < level.height - 1 && !wallBelow(level, x, y);
}

// Plain floor amid floor, with no object, in a room that allows blockers.
bool fitsInOpenRoom(Level& level, int x, int y) {
    if (!level.isSurroundedByFloor(x, y) || !level.squareAt(x, y)->objects.empty()) return false;
    RoomDef* room = roomOfSquare(level, x, y);
    // A square outside the rooms passes. Unlike the tests above, this one asks neither
    // canEnterSquare nor about a wall face below.
    if (room && room->noblockers) return false;
    return level.squareAt(x, y)->terrain == kTerrainFloor;
}

// Draws squares anywhere on the level until one fits.
template <typename Fits>
bool drawSquareAnywhere(Level& level, Fits fits, int* outX, int* outY) {
    // Redrawing gives all fitting squares the same chance without listing them. On a level of 100
    // by 100 with a single fitting square, the 200000 draws hit it 20 times on average. On failure
    // the outputs stay unset, so callers must look at the result before they use x and y.
    for (int draw = 0; draw < kMaxPlacementDraws; ++draw) {
        const int x = randomBelow(level.width), y = randomBelow(level.height);
        if (fits(level, x, y)) {
            *outX = x;
            *outY = y;
            return true;
        }
    }
    return false;
}

// The same one square in from the edges.
template <typename Fits>
bool drawSquareInside(Level& level, Fits fits, int* outX, int* outY) {
    for (int draw = 0; draw < kMaxPlacementDraws; ++draw) {
        // A width of 50 gives columns 1 to 48. Both sizes must be above 2, or no inner square is
        // left to draw.
        const int x = 1 + randomBelow(level.width - 2), y = 1 + randomBelow(level.height - 2);
        if (fits(level, x, y)) {
            *outX = x;
            *outY = y;
            return true;
        }
    }
    return false;
}

int breakableCount(Level& level) {
    BranchDef* branch = level.getBranch();
    return branch ? static_cast<int>(branch->breakables.size()) : 0;
}

// A record with percent p below 100 is placed with p + 1 chances in 100.
bool passesPercentRoll(int percent) {
    // With gameRand below 32768 the division gives 0..99. A percent of 30 passes for r from 0 to
    // 30, which is 31 values; 0 still passes for r = 0; 100 passes without regard to r.
    const int r = gameRand() / 328;
    return !(r > percent && percent != 100);
}

// The match is exact and the first one wins. A name without a trap gives null, and placeRoomTraps
// then skips the record.
ItemDef* findTrapDefByName(const std::string& name) {
    for (ItemDef* definition : g_trapDefs) {
        if (definition->name == name) return definition;
    }
    return nullptr;
}

// The furniture a room's element record names; null for a type made elsewhere or unknown.
GameObj* makeRoomElement(const RoomContentRecord& record) {
    const std::string& type = record.type;
    if (type == "bookshelf") {
        auto* shelf = new Bookshelf();
        // The bookshelf is the one element that takes the record's contents; for the other types
        // that text is ignored.
        shelf->recipeName = record.contents;
        return shelf;
    }
    if (type == "lever") return new Lever();
    if (type == "statue") return new Statue();
    if (type == "herringstatue") return new HerringStatue();
    if (type == "anvil") return new Anvil();
    if (type == "vashkelstatue") return new VashkelStatue();
    if (type == "evilchest") return new EvilChest();
    if (type == "freezer") return new Freezer();
    if (type == "bbq") return new BBQ();
    if (type == "fountain") return new Fountain();
    if (type == "foodvending") return new Dispenser(kDispenserFood);
    if (type == "boltvending") return new Dispenser(kDispenserBolts);
    if (type == "drinkvending") return new Dispenser(kDispenserDrink);
    if (type == "thrownvending") return new Dispenser(kDispenserThrown);
    if (type == "dirt") return new Dirt();
    return nullptr;
}

void placeInRoom(GameObj* object, Level& level, const PlacedRoom& placed, int x, int y) {
    // A record at (3, 2) in a room with origin (12, 20) lands on (15, 22). The square is not
    // tested, so the room data decides alone what stands there, even on top of something else.
    object->placeAt(placed.x0 + x, placed.y0 + y, &level, 0);
}

}  // namespace

void placeRoomBlockersAndEngravings(Level& level, const PlacedRoom& placed) {
    if (!placed.room) return;
    for (const RoomCustomRecord& record : placed.room->customBlockers) {
        // An empty pngSprite selects the constructor that takes the plain sprite, otherwise the
        // png with its frame values is used. The -1 goes where placeFeatureOrBlocker passes an
        // index into the branch's blockers, as these come from the room's record and not from the
        // branch.
        Blocker* blocker = record.pngSprite.empty()
                               ? new Blocker(&level, -1, record.sprite)
                               : new Blocker(&level, -1, record.pngSprite, record.pngFirst, record.pngNum, record.pngRate);
        blocker->name = record.name;
        blocker->description = record.description;
        // The record says passable and the object says blocking, so the value is turned round.
        blocker->blocksMovement = record.passable ? 0 : 1;
        blocker->blocksSight = record.visblock ? 1 : 0;
        // The level also keeps a pointer to the blocker in its own list, besides the placement.
        // Engravings get no such entry.
        level.customBlockers.push_back(blocker);
        placeInRoom(blocker, level, placed, record.x, record.y);
    }
    for (const RoomCustomRecord& record : placed.room->customEngravings) {
        Engraving* engraving =
            record.pngSprite.empty()
                ? new Engraving(&level, -1, record.sprite)
                : new Engraving(&level, -1, record.pngSprite, record.pngFirst, record.pngNum, record.pngRate);
        // An engraving takes over only the passable setting; the record's name, description and
        // visblock are not copied to it.
        engraving->blocksMovement = record.passable ? 0 : 1;
        placeInRoom(engraving, level, placed, record.x, record.y);
    }
}

void placeRoomElements(Level& level, const PlacedRoom& placed) {
    if (!placed.room) return;
    for (const RoomContentRecord& record : placed.room->elements) {
        GameObj* element = makeRoomElement(record);
        // An element type that makes nothing is passed over and the remaining records are still
        // placed.
        if (element) placeInRoom(element, level, placed, record.x, record.y);
    }
}

void placeRoomPedestals(Level& level, const PlacedRoom& placed) {
    if (!placed.room) return;
    for (const RoomSpawnRecord& record : placed.room->pedestals) {
        auto* pedestal = new Pedestal();
        pedestal->text = record.text;
        pedestal->name = record.name;
        placeInRoom(pedestal, level, placed, record.x, record.y);
    }
}

void placeRoomTraps(Level& level, const PlacedRoom& placed) {
    if (!placed.room) return;
    for (const RoomTrapRecord& record : placed.room->traps) {
        // The roll comes first, so a record that fails it uses up no random trap draw.
        if (!passesPercentRoll(record.percent)) continue;
        // A record without a name takes a random trap, whose level is drawn around the depth of
        // g_currentLevel and not that of `level`.
        ItemDef* definition = record.name.empty() ? pickRandomTrapDef() : findTrapDefByName(record.name);
        if (definition) placeInRoom(new Trap(definition), level, placed, record.x, record.y);
    }
}

namespace {

// Null for an empty list; makeOf and createItem both pass that null on, so makeRandomLoot needs no
// checks of its own.
ItemDef* randomEntry(const std::vector<ItemDef*>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(randomBelow(static_cast<int>(list.size())))];
}

template <typename T>
Item* makeOf(ItemDef* definition) {
    return definition ? new T(definition) : nullptr;
}

// A weapon or an armour of the depth with a few rolled powers, more the deeper.
Item* makeLootArtifact(int depth) {
    const bool weapon = oneChanceIn(2);
    // The false keeps artifact definitions out of the weapon draw: the powers go onto an ordinary
    // weapon. Both picks go by the depth of g_currentLevel, while the power count below uses the
    // depth handed in.
    ItemDef* definition = weapon ? pickRandomWeaponDef(false, 0) : pickRandomArmourDef(0);
    if (!definition) return nullptr;
    // The product is cut to a whole number before the draw: depth 8 gives randomBelow(2) and so 1
    // or 2 powers, depth 15 gives randomBelow(3) and so 1 to 3.
    const int powers = 1 + randomBelow(static_cast<int>(static_cast<float>(depth) * 0.25f));
    if (weapon) {
        auto* item = new Weapon(definition);
        // makeArtifact fills the record inside the item, so the item has to exist first. The flag
        // and the sprite follow once the powers are known.
        makeArtifact(&item->artifactInfo, powers, item);
        item->isArtifactFlag = 1;
        item->setupSprite();
        return item;
    }
    auto* item = new Armour(definition);
    makeArtifact(&item->artifactInfo, powers, item);
    item->isArtifactFlag = 1;
    item->initFromDef();
    return item;
}

// A loot record of subtype "random": one of its type, drawn from that type's list.
Item* makeRandomLoot(const std::string& type) {
    // The alchemical list mixes item types, so createItem picks the class from the definition. The
    // lists below are tied to one class and can name it directly.
    if (type == "reagent") return createItem(randomEntry(g_alchemicalDefs));
    if (type == "potion") return makeOf<Potion>(randomEntry(g_potionDefs));
    if (type == "wand") return makeOf<Wand>(randomEntry(g_wandDefs));
    if (type == "weapon") return makeOf<Weapon>(pickRandomWeaponDef(false, 0));
    if (type == "bolts") return makeOf<Weapon>(randomEntry(g_ammoDefs));
    if (type == "armour") return makeOf<Armour>(pickRandomArmourDef(0));
    if (type == "trap") return makeOf<Trap>(pickRandomTrapDef());
    return nullptr;
}

Item* makeLoot(const RoomElement& record, int depth) {
    // Artifacts and groats are settled by type before the subtype is looked at, so a subtype on
    // such a record has no effect.
    if (record.type == "artifact") return makeLootArtifact(depth);
    // With gameRand below 32768 the first factor is 2 to 16. At depth 3 it is multiplied by 4,
    // which gives 8 to 64.
    if (record.type == "groats") return new Groats((gameRand() / 2185 + 2) * (depth + 1));
    if (record.subtype == "random") return makeRandomLoot(record.type);
    // Here the subtype is the item's exact name. A name not in the database gives null and the
    // record places nothing.
    return createItemByName(record.subtype.c_str());
}

}  // namespace

void placeRoomLoot(Level& level, const PlacedRoom& placed) {
    if (!placed.room) return;
    for (const RoomElement& record : placed.room->loot) {
        if (!passesPercentRoll(record.percent)) continue;
        Item* item = makeLoot(record, level.depth);
        if (!item) continue;
        // An amount of 0 or 1 leaves the item as it was made; from 2 on it becomes a stack of that
        // size.
        if (record.amount > 1) {
            item->stackable = 1;
            item->count = record.amount;
        }
        placeInRoom(item, level, placed, record.x, record.y);
    }
}

void placeRoomDecorations(Level& level, const PlacedRoom& placed) {
    RoomDef* room = placed.room;
    if (!room || placed.decorNoun.empty()) return;
    for (const DecorationText& decoration : g_decorationTexts) {
        // All texts with the room's noun are used, not just the first. Each of them scans the
        // whole room for cells marked with its kind, so two texts of the same noun and kind both
        // put a picture on the same cells.
        if (decoration.noun != placed.decorNoun) continue;
        for (int cx = 0; cx < room->width; ++cx) {
            for (int cy = 0; cy < room->height; ++cy) {
                if (room->markerCell(cx, cy) != decoration.kind) continue;
                GameObj* picture = nullptr;
                // Paintings and statues stand in the way as blockers, while floor pictures are
                // engravings. A marker of another kind gets nothing.
                if (decoration.kind == kDecorationPainting || decoration.kind == kDecorationStatue) {
                    picture = new Blocker(&level, -1, decoration.text);
                } else if (decoration.kind == kDecorationFloor) {
                    picture = new Engraving(&level, -1, decoration.text);
                }
                if (picture) placeInRoom(picture, level, placed, cx, cy);
            }
        }
    }
}

namespace {

// A chest square: open floor amid floor in a room that allows treasure, no wall face below.
bool fitsChest(Level& level, int x, int y) {
    if (!fitsTreasureAlone(level, x, y) || level.squareAt(x, y)->terrain != kTerrainFloor) return false;
    RoomDef* room = roomOfSquare(level, x, y);
    return !(room && room->notreasure);
}

// A breakable square: plain open floor amid floor, no wall face below.
bool fitsBreakableTreasure(Level& level, int x, int y) {
    return fitsTreasureAlone(level, x, y) && level.squareAt(x, y)->terrain == kTerrainFloor;
}

// Takes over the treasure: it ends up in a chest, in a breakable or on the floor, or is deleted
// when no square fits. The caller must not touch it afterwards.
void placeTreasureContainer(Level& level, Item* treasure) {
    int x, y;
    // Of 15 treasures about 5 go into chests. The one in five below applies to the other 10, so
    // about 2 go into breakables and 8 lie open. In a branch without breakables those 2 lie open
    // as well.
    if (oneChanceIn(3)) {
        if (!drawSquareAnywhere(level, fitsChest, &x, &y)) {
            delete treasure;
            return;
        }
        auto* chest = new Chest(&level);
        chest->contents = treasure;
        chest->placeAt(x, y, &level, 0);
        // The chest is set up last, when its contents and its square are known; placeGrandChest
        // keeps the same order.
        chest->setUp();
        return;
    }
    if (oneChanceIn(5) && breakableCount(level) > 0) {
        const int entry = randomBelow(breakableCount(level));
        if (!drawSquareAnywhere(level, fitsBreakableTreasure, &x, &y)) {
            delete treasure;
            return;
        }
        auto* breakable = new Breakable(&level, entry);
        breakable->contents = treasure;
        breakable->placeAt(x, y, &level, 0);
        return;
    }
    if (!drawSquareAnywhere(level, fitsTreasureAlone, &x, &y)) {
        delete treasure;
        return;
    }
    treasure->placeAt(x, y, &level, 0);
}

}  // namespace

void placeTreasures(Level& level) {
    // The additional number is an exclusive limit: with 4 additional and a minimum of 3 the count
    // is 3 to 6. A treasure that comes out null or finds no square is not made up for.
    const int count = randomBelow(getTweakInt("maximum additional treasures")) + getTweakInt("minimum number of treasures");
    for (int i = 0; i < count; ++i) {
        Item* treasure = generateRandomTreasure();
        if (treasure) placeTreasureContainer(level, treasure);
    }
    flushMoves();
}

namespace {

// A new breakable of a random entry of the level's branch holding `contents` (which may be
// null), placed on open floor; null, the contents deleted, when the branch has no breakables or
// no square fits.
Breakable* placeBreakableHolding(Level& level, GameObj* contents) {
    const int entries = breakableCount(level);
    const int entry = randomBelow(entries);
    int x, y;
    if (entries == 0 || !drawSquareAnywhere(level, fitsOnOpenFloor, &x, &y)) {
        // Deleting null does nothing, so an empty breakable takes this path too. The contents
        // belong to this function from the call on, whether or not it succeeds.
        delete contents;
        return nullptr;
    }
    auto* breakable = new Breakable(&level, entry);
    breakable->contents = contents;
    breakable->placeAt(x, y, &level, 0);
    return breakable;
}

void scatterReagents(Level& level) {
    for (int i = 0; i < getTweakInt("number of reagents per level"); ++i) {
        if (g_alchemicalDefs.empty()) return;
        // The list is not empty here and createAlchemicalItem never gives null for a definition,
        // so the item is used without a check.
        Item* reagent = createAlchemicalItem(g_alchemicalDefs[randomBelow(static_cast<int>(g_alchemicalDefs.size()))]);
        reagent->count = 1;
        // About one reagent in five is hidden in a breakable. The call takes it over and may have
        // deleted it, so the loop must go on without touching it again.
        if (oneChanceIn(5)) {
            placeBreakableHolding(level, reagent);
            continue;
        }
        int x, y;
        if (!drawSquareAnywhere(level, fitsReagent, &x, &y)) {
            delete reagent;
            continue;
        }
        reagent->placeAt(x, y, &level, 0);
    }
}

}  // namespace

void scatterGeneratorFurniture(Level& level) {
    scatterReagents(level);
    // With gameRand below 32768 this gives 10 to 29 breakables.
    const int breakables = 10 + gameRand() / 1639;
    for (int i = 0; i < breakables; ++i) {
        // A branch without breakables has nothing to make one of.
        if (breakableCount(level) == 0) continue;
        // About three in four breakables are empty.
        placeBreakableHolding(level, oneChanceIn(4) ? generateRandomConsumable() : nullptr);
    }
    // At depth 3 this is 0 to 7 patches; the upper end grows by one with each level of depth.
    const int patches = randomBelow(level.depth + 5);
    for (int i = 0; i < patches; ++i) {
        int x, y;
        if (!drawSquareAnywhere(level, fitsOnOpenFloor, &x, &y)) continue;
        (new Dirt())->placeAt(x, y, &level, 0);
    }
    // The random part is 0 to 5 at depth 3, on top of the tweaked base number.
    const int traps = randomBelow(level.depth + 3) + getTweakInt("num traps per level");
    for (int i = 0; i < traps; ++i) {
        ItemDef* definition = pickRandomTrapDef();
        int x, y;
        // Without a definition the search for a square is skipped, and x and y are read only after
        // a successful search. A trap that fails either way is dropped, not tried again.
        if (!definition || !drawSquareAnywhere(level, fitsTrap, &x, &y)) continue;
        (new Trap(definition))->placeAt(x, y, &level, 0);
    }
    // The traps' devices stand before the levers and statues look for empty squares.
    flushMoves();
    // With gameRand below 32768 this gives 0 to 3 levers.
    const int levers = gameRand() / 8192;
    for (int i = 0; i < levers; ++i) {
        // The kind is rolled before the square is searched, so a lever that finds no place has
        // still used up its roll.
        const int kind = oneChanceIn(2) ? kLeverToggle : kLeverSpringsTraps;
        int x, y;
        if (!drawSquareInside(level, fitsInOpenRoom, &x, &y)) continue;
        Lever* lever = new Lever();
        lever->kind = kind;
        lever->placeAt(x, y, &level, 0);
    }
    // The shelves and the three kinds of statues below follow one pattern: a piece that finds no
    // square is dropped and the next one still gets its own full search. They keep off the
    // outermost rows and columns and out of rooms with noblockers set.
    for (int i = 0; i < getTweakInt("num shelves per level"); ++i) {
        int x, y;
        if (!drawSquareInside(level, fitsInOpenRoom, &x, &y)) continue;
        (new Bookshelf())->placeAt(x, y, &level, 0);
    }
    for (int i = 0; i < getTweakInt("num quest statues"); ++i) {
        int x, y;
        if (!drawSquareInside(level, fitsInOpenRoom, &x, &y)) continue;
        (new Statue())->placeAt(x, y, &level, 0);
    }
    for (int i = 0; i < getTweakInt("num herring statues"); ++i) {
        int x, y;
        if (!drawSquareInside(level, fitsInOpenRoom, &x, &y)) continue;
        (new HerringStatue())->placeAt(x, y, &level, 0);
    }
    for (int i = 0; i < getTweakInt("vashkel statues per level"); ++i) {
        int x, y;
        if (!drawSquareInside(level, fitsInOpenRoom, &x, &y)) continue;
        (new VashkelStatue())->placeAt(x, y, &level, 0);
    }
    flushMoves();
}

namespace {

// Its lever's square: anywhere on plain floor amid floor with nothing on it.
bool fitsGrandChestLever(Level& level, int x, int y) {
    // The noblockers flag is not asked here, unlike in fitsInOpenRoom, so the lever may stand in
    // such a room too.
    return level.squareAt(x, y)->terrain == kTerrainFloor && level.squareAt(x, y)->objects.empty() &&
           level.isSurroundedByFloor(x, y);
}

// An artifact a level deeper than the level being left; a weapon's bonus damage is all of one
// holy or aethereal kind.
Item* makeGrandTreasure() {
    const int d = g_currentLevel ? g_currentLevel->depth : 0;
    if (oneChanceIn(2)) {
        // With false for artifacts the draw takes no artifact definition and marks nothing as
        // handed out; the powers are added to an ordinary weapon afterwards.
        ItemDef* definition = pickRandomWeaponOrArmourDef(d + 1, false, false);
        if (!definition) return nullptr;
        auto* weapon = new Weapon(definition);
        weapon->isArtifactFlag = 1;
        makeArtifact(&weapon->artifactInfo, d + 1, weapon);
        if (Buff* stats = weapon->artifactInfo.stats) {
            // The damage bonuses that came with the powers are wiped, so that the single bonus
            // below takes their place. The stat block may be missing, hence the test.
            for (int& bonus : stats->damage) bonus = 0;
        }
        // This is added to the weapon's own damage, not to the stat block. With d = 4 the weapon
        // is drawn around level 5, gets 5 powers and gains 10 damage of one kind.
        weapon->damage[oneChanceIn(2) ? kRighteous : kAethereal] += 2 * d + 2;
        return weapon;
    }
    ItemDef* definition = pickRandomWeaponOrArmourDef(d + 1, false, true);
    if (!definition) return nullptr;
    auto* armour = new Armour(definition);
    armour->isArtifactFlag = 1;
    makeArtifact(&armour->artifactInfo, d + 1, armour);
    return armour;
}

// The grand chest on (x, y) with its artifact, and its lever somewhere on open floor; without
// a lever square the chest stands unlocked.
void placeGrandChest(Level& level, int x, int y) {
    auto* chest = new GrandChest();
    chest->placeAt(x, y, &level, 0);
    // The treasure may be null when no definition was found; the chest is placed all the same.
    chest->contents = makeGrandTreasure();
    int leverX, leverY;
    if (!drawSquareAnywhere(level, fitsGrandChestLever, &leverX, &leverY)) {
        chest->locked = 0;
        chest->setUp();
        return;
    }
    Lever* lever = new Lever();
    lever->kind = kLeverUnlocks;
    // The lever refers to the chest by pointer, so the chest has to be made before it.
    lever->linkedObject = chest;
    lever->placeAt(leverX, leverY, &level, 0);
    chest->setUp();
}

// The first feature whose chance comes up, else a blocker of the branch.
void placeFeatureOrBlocker(Level& level, BranchDef& branch, int x, int y) {
    GameObj* feature = nullptr;
    // A chance is rolled only when those before it have missed, so the order affects the odds.
    // With fountain and dispenser both at 10, a fountain comes up in 10 of 100 cases and a
    // dispenser in 10 of the other 90, which is 9 of 100.
    if (oneChanceIn(static_cast<unsigned>(getTweakInt("fountain chance")))) {
        feature = new Fountain();
    } else if (oneChanceIn(static_cast<unsigned>(getTweakInt("dispenser chance")))) {
        feature = new Dispenser(randomBelow(4));
    } else if (oneChanceIn(static_cast<unsigned>(getTweakInt("grandchest chance")))) {
        placeGrandChest(level, x, y);
        // placeGrandChest has already placed its chest, and there is no feature left for the
        // placement at the end.
        return;
    } else if (oneChanceIn(static_cast<unsigned>(getTweakInt("anvil chance")))) {
        feature = new Anvil();
    } else if (oneChanceIn(static_cast<unsigned>(getTweakInt("evilchest chance")))) {
        feature = new EvilChest();
    } else if (oneChanceIn(static_cast<unsigned>(getTweakInt("bbq chance")))) {
        feature = new BBQ();
    } else if (oneChanceIn(static_cast<unsigned>(getTweakInt("freezer chance")))) {
        feature = new Freezer();
    } else {
        // The branch must have at least one blocker for this draw; placeBranchBlockers makes sure
        // of that before it calls.
        feature = new Blocker(&level, randomBelow(static_cast<int>(branch.blockers.size())));
    }
    feature->placeAt(x, y, &level, 0);
}

}  // namespace

void placeBranchBlockers(Level& level) {
    const int a = randomBelow(getTweakInt("blocker number a"));
    const int b = randomBelow(getTweakInt("blocker number b"));
    // Both random numbers have exclusive limits. With a minimum of 5, limits of 10 and 10, and
    // depth 3, the count runs from 5 + 6 = 11 to 11 + 9 + 9 = 29.
    const int count = getTweakInt("minimum blockers") + b + 2 * level.depth + a;
    for (int i = 0; i < count; ++i) {
        BranchDef* branch = level.getBranch();
        // Leaves the whole loop, features included: without blockers in the branch not even a
        // fountain is placed.
        if (!branch || branch->blockers.empty()) return;
        int x, y;
        if (!findRandomFreeFloor(&x, &y, &level)) continue;
        placeFeatureOrBlocker(level, *branch, x, y);
    }
}

void placeTeleporterPairs(Level& level) {
    for (int i = 0; i < getTweakInt("number of teleporters"); ++i) {
        int x1, y1, x2, y2;
        const bool first = findRandomFreeFloor(&x1, &y1, &level);
        const bool second = findRandomFreeFloor(&x2, &y2, &level);
        // Both squares are found and tested before either teleporter is made, so a pair is never
        // left with one end. A rejected pair is not drawn again, which makes the tweaked number an
        // upper limit. The teleporters are then built crosswise: with squares (5, 8) and (20, 3),
        // the one built with (5, 8) stands on (20, 3) and the other way round.
        if (!first || !second) continue;
        if (level.squareAt(x1, y1)->terrain != kTerrainFloor || level.squareAt(x2, y2)->terrain != kTerrainFloor) continue;
        if (!level.isSurroundedByFloor(x1, y1) || !level.isSurroundedByFloor(x2, y2)) continue;
        (new Teleporter(x1, y1))->placeAt(x2, y2, &level, 0);
        (new Teleporter(x2, y2))->placeAt(x1, y1, &level, 0);
    }
}

namespace {

constexpr int kLeverVaults = 3;
constexpr int kVaultTries = 50;

bool isTerrain(Level& level, int x, int y, uint8_t terrain) {
    // A square off the map counts as no terrain at all, so callers can probe past the edge.
    return level.inMap(x, y) && level.squareAt(x, y)->terrain == terrain;
}

// The column of the vault beside the wall square (x, y): void on one side and floor on the
// other; 0 for none.
int vaultColumn(Level& level, int x, int y) {
    // Two void columns are needed: the near one becomes the vault and the far one its outer wall.
    // For a wall at x = 10 with void at 9 and 8 and floor at 11 the result is 9. As
    // placeLeverVault draws x from 3 up, a real column is at least 2 and 0 is free to mean none.
    if (isTerrain(level, x - 1, y, kTerrainVoid) && isTerrain(level, x - 2, y, kTerrainVoid) &&
        isTerrain(level, x + 1, y, kTerrainFloor)) {
        return x - 1;
    }
    if (isTerrain(level, x + 1, y, kTerrainVoid) && isTerrain(level, x + 2, y, kTerrainVoid) &&
        isTerrain(level, x - 1, y, kTerrainFloor)) {
        return x + 1;
    }
    return 0;
}

void carveVault(Level& level, int v, int y) {
    // The vault is one square wide and two high, (v, y) and the square below it.
    level.squareAt(v, y)->terrain = kTerrainFloor;
    if (level.inMap(v, y + 1)) level.squareAt(v, y + 1)->terrain = kTerrainFloor;
    // The ring around the two floor squares: a block of 3 by 4 less those two makes ten. Only void
    // is turned into wall, so existing walls and floors stay as they are.
    const int around[10][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, 2}, {0, 2}, {1, 2}};
    for (const auto& offset : around) {
        if (isTerrain(level, v + offset[0], y + offset[1], kTerrainVoid)) {
            level.squareAt(v + offset[0], y + offset[1])->terrain = kTerrainWall;
        }
    }
}

// The first open square near the vault, columns outer; a vault without one keeps no lever.
void placeVaultLever(Level& level, int v, int y, int wallX, int wallY) {
    // The window reaches from 5 squares before to 4 squares after the vault: for v = 20 it covers
    // columns 15 to 24. The scan takes the first fit, so the lever tends to the left side of the
    // window and, within a column, to the top.
    for (int ox = -5; ox <= 4; ++ox) {
        for (int oy = -5; oy <= 4; ++oy) {
            const int sx = v + ox, sy = y + oy;
            if (sx <= 0 || sx >= level.width || sy < 1 || sy >= level.height) continue;
            if (!level.isSurroundedByFloor(sx, sy) || level.squareAt(sx, sy)->terrain != kTerrainFloor) continue;
            if (!level.squareAt(sx, sy)->objects.empty()) continue;
            Lever* lever = new Lever();
            lever->kind = kLeverOpensWall;
            // The target is the wall square between the vault and the floor beside it, not the
            // vault itself.
            lever->targetX = wallX;
            lever->targetY = wallY;
            lever->placeAt(sx, sy, &level, 0);
            return;
        }
    }
}

bool placeLeverVault(Level& level) {
    for (int tries = 0; tries < kVaultTries; ++tries) {
        // The margin of 3 keeps the probes two columns to either side on the map. A width of 20
        // gives columns 3 to 16.
        const int x = 3 + randomBelow(level.width - 6), y = 3 + randomBelow(level.height - 6);
        // Three wall squares in a column are required because the vault beside them is two high:
        // the wall at y and y + 1 separates it from the floor on the other side.
        if (!isTerrain(level, x, y, kTerrainWall) || !isTerrain(level, x, y - 1, kTerrainWall) ||
            !isTerrain(level, x, y + 1, kTerrainWall)) {
            continue;
        }
        RoomDef* room = roomOfSquare(level, x, y);
        // Here a square without a room is refused, while the square tests above let it pass.
        if (!room || room->noblockers) continue;
        const int v = vaultColumn(level, x, y);
        if (v == 0) {
            // A wall without space for a vault costs two of the tries.
            ++tries;
            continue;
        }
        // The level remembers the wall square, the same one the lever gets as its target.
        level.leverVaults.emplace_back(x, y);
        carveVault(level, v, y);
        // The treasure lies on the upper of the two floor squares. When none is generated the
        // vault is still built, only empty.
        if (Item* treasure = generateRandomTreasure()) treasure->placeAt(v, y, &level, 0);
        placeVaultLever(level, v, y, x, y);
        return true;
    }
    return false;
}

}  // namespace

void placeLeverVaults(Level& level) {
    // placeLeverVault draws from the size less 6, so 7 is the smallest size that leaves a square
    // to draw, namely column or row 3.
    if (level.width < 7 || level.height < 7) return;
    // The result is not used: a vault that finds no place is left out, so a level gets at most
    // three.
    for (int i = 0; i < kLeverVaults; ++i) placeLeverVault(level);
}
