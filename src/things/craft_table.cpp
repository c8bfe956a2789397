/*
 * Rebuilds a craft table from its save record, gives it the forge picture whatever its kind, and
 * answers the game's calls with fixed results.
 */
#include "things/craft_table.h"

#include "engine/sprite_cache.h"
#include "levels/object_queues.h"

namespace {

// getTypeId looks up this same string, so the two must stay equal.
const SerializableRegistrar<CraftTable> registerCraftTable("CraftTable");

}  // namespace

CraftTable::CraftTable(SaveReader& in) : GameObj(in) {
    if (in.failed()) return;
    setUp();
}

void CraftTable::setUp() {
    anchorMode = 1;
    bob.setSprite(getOrLoadPngSprite("forge", "dungeon/crafting_forge.png", true));
    bob.loop = 0;
    bob.finished = 0;
    bob.deleteWhenFinished = 0;
    bob.frame = 0;
    // Set after the base record is read, so it overrides the saved flag.
    blocksMovement = 1;
}

void CraftTable::save(SaveWriter& out) { GameObj::save(out); }
int CraftTable::getTypeId() { return getSerializableRegistry()->findTypeId("CraftTable"); }

std::string CraftTable::getName() {
    if (kind == 0) return "Forge";
    if (kind == 1) return "Alchemy Still";
    return "Craft Table";
}

void CraftTable::destroy() { queueDestroy(this); }
const char* CraftTable::getActionName() { return "Make Crafts"; }
int CraftTable::activate() { return 1; }
