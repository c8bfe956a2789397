/*
 * Checks the registry that turns a type id in a save into a live object. Names have fixed ids from
 * a table, while the definitions that can build an object are added separately, so an id may be
 * known and still have no definition. Creating an object looks up the definition and runs its load
 * constructor on the reader; a failure is reported through the reader and a null result. A small
 * record type with a live count stands in for the game's classes and shows whether a failed load
 * leaves an object behind.
 */
#include "world/serializable.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A record of two words, counting how many of it are alive.
struct TwoWords : Serializable {
    // Both words are read in the order a, b, the order save writes them in. The count rises after
    // the two reads, once both members are set.
    explicit TwoWords(SaveReader& in) : a(in.readInt()), b(in.readInt()) { ++alive; }
    ~TwoWords() override { --alive; }
    void save(SaveWriter& out) override {
        out.writeInt(a);
        out.writeInt(b);
    }
    // Members are initialised in the order declared here, not in that of the constructor's list,
    // so swapping them would swap the words read from a save.
    int a, b;
    static int alive;
};
int TwoWords::alive = 0;

}  // namespace

TEST(SerializableRegistry, HoldsEveryClassAtItsFixedSaveFormatId) {
    // The position in this list is the id stored in saves: Anvil is 0, Statue 45, Weapon 49.
    // Inserting or reordering a name would make existing saves load as other classes.
    const char* const table[] = {
        "Anvil",      "Armour",        "BBQ",          "Dispenser", "Bookshelf", "Breakable",        "VashkelStatue",
        "Blocker",    "Splat",         "Engraving",    "RingOfProtection",       "Chest",            "GrandChest",
        "Coffin",     "Toolkit",       "CraftTable",   "Dirt",      "Door",      "EvilChest",        "Food",
        "Fountain",   "Freezer",       "GameObj",      "Gem",       "Hittable",  "Item",             "Groats",
        "Misc",       "Lever",         "HerringStatue", "Monster",  "Mushroom",  "Pedestal",         "Player",
        "Potion",     "QuestBlocker",  "Reagent",      "Rift",      "Shopkeeper", "ShopPedestal",    "SignPost",
        "SkillItem",  "Smoke",         "Roots",        "Stairs",    "Statue",    "Teleporter",       "Trap",
        "Wand",       "Weapon",
    };
    SerializableRegistry* registry = getSerializableRegistry();
    ASSERT_EQ(registry->nextId, 50);
    for (int id = 0; id < 50; ++id) {
        EXPECT_EQ(registry->findTypeId(table[id]), id) << table[id];
        EXPECT_EQ(registry->classNameOf(id), table[id]);
        // A definition may be absent for a known name, so its contents are checked just where
        // there is one.
        if (SerializableDefinition* d = registry->definitionAt(id)) {
            EXPECT_EQ(d->className, table[id]);
            EXPECT_EQ(d->typeId, id);
        }
    }
    // Lookup is exact: another case or a trailing space gives -1.
    EXPECT_EQ(registry->findTypeId("gameobj"), -1);
    EXPECT_EQ(registry->findTypeId("GameObj "), -1);
    EXPECT_EQ(registry->findTypeId("Nothing"), -1);
    // 50 is the first id past the table. It and a negative id give an empty name instead of
    // reading outside the table.
    EXPECT_EQ(registry->classNameOf(50), "");
    EXPECT_EQ(registry->classNameOf(-1), "");
}

TEST(SerializableRegistry, AClassRegistersAtItsIdWhateverTheOrderAndOnlyOnce) {
    SerializableRegistry registry;
    ::testing::internal::CaptureStderr();
    // Weapon, the last id, is added before Anvil, the first. If ids came from the order of
    // registration the two would be 0 and 1 rather than 49 and 0.
    EXPECT_TRUE(registry.add(std::make_unique<SerializableDefinitionImpl<TwoWords>>("Weapon")));
    EXPECT_TRUE(registry.add(std::make_unique<SerializableDefinitionImpl<TwoWords>>("Anvil")));
    // A second Anvil and a name the table lacks are both refused, each with its own line on
    // standard error.
    EXPECT_FALSE(registry.add(std::make_unique<SerializableDefinitionImpl<TwoWords>>("Anvil")));
    EXPECT_FALSE(registry.add(std::make_unique<SerializableDefinitionImpl<TwoWords>>("Unknown")));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Anvil was registered twice"), std::string::npos) << log;
    EXPECT_NE(log.find("Unknown has no type id"), std::string::npos) << log;
    EXPECT_EQ(registry.definitionAt(49)->typeId, 49);
    EXPECT_EQ(registry.definitionAt(0)->typeId, 0);
    // Id 1 has a name but nothing was registered for it, so it has no definition.
    EXPECT_EQ(registry.definitionAt(1), nullptr);
    // Registering fills places that already exist, so nextId does not move.
    EXPECT_EQ(registry.nextId, 50);
}

TEST(SerializableRegistry, CreateRunsTheLoadConstructorOfTheId) {
    SerializableRegistry registry;
    registry.add(std::make_unique<SerializableDefinitionImpl<TwoWords>>("Statue"));
    SaveWriter out;
    out.writeInt(7);
    out.writeInt(-3);
    SaveReader in(out.bytes());
    // The creation message is expected while this variable is set, so it must be in place before
    // create runs.
    testsupport::ScopedEnv debug("MURK_DEBUG_LOG", "1");
    ::testing::internal::CaptureStderr();
    // 45 is the fixed id of Statue, the name the definition was registered under.
    Serializable* object = registry.create(45, in);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "creating a Statue\n");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<TwoWords*>(object)->a, 7);
    EXPECT_EQ(static_cast<TwoWords*>(object)->b, -3);
    EXPECT_TRUE(in.atEnd());
    // The caller owns the created object. Deleting it also brings the live count back to zero,
    // which the next test relies on.
    delete object;
}

TEST(SerializableRegistry, UnloadableObjectsFailTheLoadAndLeaveNothingBehind) {
    SerializableRegistry registry;
    registry.add(std::make_unique<SerializableDefinitionImpl<TwoWords>>("Statue"));
    struct Case {
        const char* name;
        int typeId;
        std::string record;
        const char* message;
    };
    // The first two ids lie outside the table. Id 0 is a known name without a definition in this
    // registry. The last record has 6 bytes, enough for the first word but 2 short of the second.
    const Case cases[] = {
        {"id past the table", 50, std::string(8, '\0'), "unknown type id 50"},
        {"negative id", -7, std::string(8, '\0'), "unknown type id -7"},
        {"class this build cannot load", 0, std::string(8, '\0'), "holds a Anvil"},
        {"record cut short", 45, std::string(6, '\0'), "ends early"},
    };
    for (const Case& c : cases) {
        SaveReader in(c.record);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(registry.create(c.typeId, in), nullptr) << c.name;
        ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(in.failed()) << c.name;
        EXPECT_NE(in.error().find(c.message), std::string::npos) << c.name << ": " << in.error();
        // Zero shows that an object built from a short record was destroyed again before create
        // returned null.
        EXPECT_EQ(TwoWords::alive, 0) << c.name;
    }
}
