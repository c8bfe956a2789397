/*
 * Builds gems and reagents from an item definition and restores them from a save by their kind,
 * which is the definition's index. New ones get their shared fields from makeGoods; loaded ones
 * take the base fields from Item's reading constructor and must then find def again, because
 * names, descriptions and icons all come through it. Each class writes the base record first and
 * the kind after it, and loading depends on that order.
 */
#include "things/goods.h"

namespace {

const SerializableRegistrar<Gem> registerGem("Gem");
const SerializableRegistrar<Reagent> registerReagent("Reagent");

// What gems and reagents share as they are made: the definition, its kind, a single stackable
// item.
void makeGoods(Item& item, ItemDef* definition, int itemType) {
    item.type = itemType;
    item.def = definition;
    // The 0 for a null definition is a filler, not a mark; test def to learn whether there is a
    // definition.
    item.kind = definition ? definition->index : 0;
    item.stackable = 1;
    item.count = 1;
}

void showDefinitionIcon(Item& item) {
    if (!item.def || item.def->iconFile.empty()) return;
    item.setIcon(item.def->iconFile);
    item.showIconFrame(0);
}

void useReagentSounds(Item& item) {
    item.dropSound = "potion_drop";
    item.pickUpSound = "potion_get";
}

std::string definitionName(const Item& item) { return item.def ? item.def->name : std::string(); }
std::string definitionDescription(const Item& item) { return item.def ? item.def->description : std::string(); }

ItemDef* firstDefinitionOfIndex(int index) {
    // The search follows the database order, so the first of several equal indices wins. The
    // returned pointer is borrowed from g_allItemDefs and must not be deleted.
    for (const auto& definition : g_allItemDefs) {
        if (definition->index == index) return definition.get();
    }
    return nullptr;
}

}  // namespace

Gem::Gem(ItemDef* definition) {
    makeGoods(*this, definition, kItemGem);
    showDefinitionIcon(*this);
}

Gem::Gem(SaveReader& in) : Item(in) {
    readKind(in, g_gemDefs, KindMatch::First, "Gem");
    // No failure check is needed before this call, since showDefinitionIcon returns at once when
    // def is null.
    showDefinitionIcon(*this);
}

void Gem::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
}

int Gem::getTypeId() { return getSerializableRegistry()->findTypeId("Gem"); }
std::string Gem::getDescriptionText() { return definitionDescription(*this); }
std::string Gem::getTypeName() { return "Gem"; }
std::string Gem::getDisplayName() { return nameWithCount(definitionName(*this)); }

Reagent::Reagent(ItemDef* definition) {
    makeGoods(*this, definition, kItemReagent);
    useReagentSounds(*this);
    showDefinitionIcon(*this);
}

Reagent::Reagent(SaveReader& in) : Item(in) {
    kind = in.readInt();
    useReagentSounds(*this);
    if (in.failed()) return;
    // The order of the two searches matters when an index is shared: if an alchemical definition
    // and an earlier entry of the whole database both have index 12, a saved kind of 12 gives the
    // alchemical one.
    for (ItemDef* candidate : g_alchemicalDefs) {
        if (candidate->index == kind) {
            def = candidate;
            break;
        }
    }
    if (!def) def = firstDefinitionOfIndex(kind);
    if (!def) {
        in.fail("the save file holds a Reagent of kind " + std::to_string(kind) + ", which no item definition has");
        return;
    }
    showDefinitionIcon(*this);
}

void Reagent::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
}

int Reagent::getTypeId() { return getSerializableRegistry()->findTypeId("Reagent"); }
std::string Reagent::getDescriptionText() { return definitionDescription(*this); }
std::string Reagent::getTypeName() { return "Reagent"; }
std::string Reagent::getDisplayName() { return nameWithCount(definitionName(*this)); }
