#pragma once
// The class registry of the save format. Every saveable class has a fixed type id (its place in
// the table in serializable.cpp, which every save file depends on); an object is written as its
// type id followed by its own record, and read back by looking the id up and running that
// class's load constructor, which reads exactly what its save wrote.
//
// A class joins the registry from its own source file with one static registrar:
//     static const SerializableRegistrar<Anvil> registerAnvil("Anvil");
// The name must be the class's entry in the table; the registrar puts the class at that id.

#include "platform/save_io.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

class Serializable {
public:
    virtual void save(SaveWriter& out) = 0;
    virtual ~Serializable() = default;
};

class SerializableDefinition {
public:
    explicit SerializableDefinition(std::string name) : className(std::move(name)) {}
    virtual ~SerializableDefinition() = default;
    // A new object read from the save file by its load constructor.
    virtual Serializable* create(SaveReader& in) = 0;

    std::string className;
    int typeId = -1;
};

template <class T>
class SerializableDefinitionImpl : public SerializableDefinition {
public:
    using SerializableDefinition::SerializableDefinition;
    Serializable* create(SaveReader& in) override { return new (std::nothrow) T(in); }
};

class SerializableRegistry {
public:
    SerializableRegistry();

    // The fixed type id of a class name (exact, case-sensitive), -1 for a name not in the table.
    int findTypeId(const std::string& className) const;
    // The class name at a type id, "" outside the table.
    std::string classNameOf(int typeId) const;
    // Puts a definition at its class's fixed id. A name outside the table or one registered
    // already is refused with a logged message.
    bool add(std::unique_ptr<SerializableDefinition> definition);
    // The definition at a type id; null when no class has registered there.
    SerializableDefinition* definitionAt(int typeId) const;

    // Reads one object of the given type id (its id already read). Prints "creating a <name>".
    // An id outside the table, an id whose class this program cannot load, or a record that
    // fails to read fails the load on `in` and returns null (a half-read object is deleted).
    Serializable* create(int typeId, SaveReader& in);

    // Ids handed out: the whole table is laid out from the start.
    int nextId = 0;
    // Indexed by type id; empty until the class registers.
    std::vector<std::unique_ptr<SerializableDefinition>> definitions;
};

extern SerializableRegistry* g_serializableRegistry;
// The registry, created on first use so that registrars may run in any order.
SerializableRegistry* getSerializableRegistry();

template <class T>
class SerializableRegistrar {
public:
    explicit SerializableRegistrar(const char* className) {
        getSerializableRegistry()->add(std::make_unique<SerializableDefinitionImpl<T>>(className));
    }
};
