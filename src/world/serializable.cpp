/*
 * Maps class names to the fixed type ids of the save format and builds saved objects from them.
 * Static registrars call add during start-up, which places each definition at the index of its
 * name in the table; loading then calls create with an id read from the file. Problems met in
 * create are reported on the reader, so one bad object fails the whole load.
 */
#include "world/serializable.h"

#include "platform/log.h"

#include <cstdio>

// Initialised to a constant, so it is already null before any static registrar runs, whichever
// source file starts first.
SerializableRegistry* g_serializableRegistry = nullptr;

namespace {

// The type ids of the save format: a class's id is its place here. Never reorder or insert;
// old saves would read the wrong classes.
const char* const kSaveClassNames[] = {
    "Anvil",        "Armour",        "BBQ",      "Dispenser",  "Bookshelf",        "Breakable",   "VashkelStatue",
    "Blocker",      "Splat",         "Engraving", "RingOfProtection", "Chest",      "GrandChest",  "Coffin",
    "Toolkit",      "CraftTable",    "Dirt",     "Door",       "EvilChest",        "Food",        "Fountain",
    "Freezer",      "GameObj",       "Gem",      "Hittable",   "Item",             "Groats",      "Misc",
    "Lever",        "HerringStatue", "Monster",  "Mushroom",   "Pedestal",         "Player",      "Potion",
    "QuestBlocker", "Reagent",       "Rift",     "Shopkeeper", "ShopPedestal",     "SignPost",    "SkillItem",
    "Smoke",        "Roots",         "Stairs",   "Statue",     "Teleporter",       "Trap",        "Wand",
    "Weapon",
};
// Follows the table, so a class appended at the end gets the next id without further changes.
constexpr int kSaveClassCount = sizeof(kSaveClassNames) / sizeof(kSaveClassNames[0]);

}  // namespace

// Lays out one empty slot per table entry, so add can store by id in any order of registration.
SerializableRegistry::SerializableRegistry() : nextId(kSaveClassCount), definitions(kSaveClassCount) {}

// Gives 0 for "Anvil" and 49 for "Weapon", the last of the 50 entries.
int SerializableRegistry::findTypeId(const std::string& className) const {
    for (int id = 0; id < kSaveClassCount; ++id) {
        if (className == kSaveClassNames[id]) return id;
    }
    return -1;
}

std::string SerializableRegistry::classNameOf(int typeId) const {
    if (typeId < 0 || typeId >= kSaveClassCount) return std::string();
    return kSaveClassNames[typeId];
}

// Takes ownership in every case: a refused definition is destroyed on return.
bool SerializableRegistry::add(std::unique_ptr<SerializableDefinition> definition) {
    int id = findTypeId(definition->className);
    if (id < 0) {
        logLine("The class " + definition->className + " has no type id in the save format; it cannot be saved.");
        return false;
    }
    if (definitions[id]) {
        logLine("The class " + definition->className + " was registered twice; the first registration stays.");
        return false;
    }
    // Set before the move, after which the local pointer is null.
    definition->typeId = id;
    definitions[id] = std::move(definition);
    return true;
}

// Null covers both an id out of range and a table entry whose class has not registered.
SerializableDefinition* SerializableRegistry::definitionAt(int typeId) const {
    if (typeId < 0 || typeId >= static_cast<int>(definitions.size())) return nullptr;
    return definitions[typeId].get();
}

Serializable* SerializableRegistry::create(int typeId, SaveReader& in) {
    // After a failed read the id itself means nothing, and the first failure should stay the
    // reported one.
    if (in.failed()) return nullptr;
    if (typeId < 0 || typeId >= kSaveClassCount) {
        in.fail("the save file holds an object of unknown type id " + std::to_string(typeId));
        return nullptr;
    }
    SerializableDefinition* definition = definitions[typeId].get();
    if (!definition) {
        in.fail(std::string("the save file holds a ") + kSaveClassNames[typeId] + ", which this game cannot load");
        return nullptr;
    }
    // Thousands of objects a load: the line is made only when someone reads it.
    if (debugLogEnabled()) logDebug("creating a " + definition->className);
    // The definition allocates with nothrow new, so null here means no memory; a bad record shows
    // on the reader instead.
    Serializable* object = definition->create(in);
    if (!object) {
        in.fail("out of memory while loading a " + definition->className);
        return nullptr;
    }
    if (in.failed()) {
        // The destructor runs on a partly read object, so each load constructor must leave its
        // members fit to destroy even when reading fails.
        delete object;
        return nullptr;
    }
    return object;
}

SerializableRegistry* getSerializableRegistry() {
    if (!g_serializableRegistry) g_serializableRegistry = new SerializableRegistry();
    return g_serializableRegistry;
}
