/*
 * Keeps the state that carried things share and gives them plain default behaviour for derived
 * classes to override. A click goes through activate, which first finds the item a new holder, the
 * pack or g_heldItem, and only then takes it off its level. Saving and loading walk the same
 * fields in the same order; the kind is not among them, and readKind turns a saved kind into a
 * definition for the classes that call it. Which kinds are identified is kept outside the items,
 * in one table per type, so marking one item marks its whole kind.
 */
#include "things/item.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "creatures/world_tick.h"
#include "engine/eye_candy.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "things/inventory.h"
#include "things/tutorial_steps.h"

namespace {

const SerializableRegistrar<Item> registerItem("Item");

// One table of identified kinds for each item type.
std::map<int, bool> g_identifiedKinds[kItemTypeCount];

// The type can come straight from a save file, so it is checked before it indexes
// g_identifiedKinds: with 13 types, 0 to 12 pass.
bool hasItemType(const Item* item) { return item && item->type >= 0 && item->type < kItemTypeCount; }

}  // namespace

Item::Item() {
    takeItemPlace();
    setDefaultSounds();
}

// Reads in exactly the order save writes, after the GameObj part; moving a field on one side only
// would shift the values after it. kind stays 0 until a derived class reads it.
Item::Item(SaveReader& in) : GameObj(in) {
    type = in.readInt();
    gridX = in.readInt();
    gridY = in.readInt();
    inInventory = in.readInt();
    reservedWord = in.readInt();
    unpaid = in.readInt();
    craftedMark = in.readInt();
    count = in.readInt();
    stackable = in.readInt();
    // The blocking flags are the class's, not the record's.
    takeItemPlace();
    // Comes after takeItemPlace, so the level hears of the change when the blocking flags are
    // already an item's.
    if (level && square) level->noteObjectsChanged(square);
    setDefaultSounds();
}

Item::~Item() { clearItemReferences(this); }

void Item::takeItemPlace() {
    anchorMode = 3;
    blocksMovement = 0;
    blocksSight = 0;
}

void Item::save(SaveWriter& out) {
    GameObj::save(out);
    out.writeInt(type);
    out.writeInt(gridX);
    out.writeInt(gridY);
    out.writeInt(inInventory);
    out.writeInt(reservedWord);
    out.writeInt(unpaid);
    out.writeInt(craftedMark);
    out.writeInt(count);
    out.writeInt(stackable);
}

int Item::getTypeId() { return getSerializableRegistry()->findTypeId("Item"); }
bool Item::isItem() { return true; }
std::string Item::getName() { return getDisplayName(); }
std::string Item::getDescription() { return def ? def->description : std::string(); }

void Item::draw() {
    if (inInventory || !bob.sprite) return;
    GameObj::draw();
    // Rolled anew at each drawing, so the glints depend on how often the item is drawn.
    if (oneChanceIn(20)) spawnGlint(x, y, nullptr);
}

const char* Item::getActionName() { return "Pick Up"; }

int Item::activate() {
    if (getModStateLogged() & KMOD_SHIFT) {
        // A failed add leaves here, before takeOffLevel, the sounds below and the tutorial
        // trigger.
        if (!addItemToInventory(this, 0)) return 0;
    } else {
        g_heldItem = this;
    }
    takeOffLevel();
    if (getDisplayName() == "Shield of Tartbury") playSound("tartbury");
    playSound(pickUpSound.c_str());
    if (g_tutorialMode) tutorialTrigger(kTutorialPickUpItem, getDisplayName().c_str());
    return 1;
}

void Item::takeOffLevel() {
    // Both removals run while square and level are still set; clearing the pointers first would
    // skip them. For an item on no level only the clearing is left, so a second call changes
    // nothing.
    if (level) {
        if (square) level->removeObjectFromSquare(this);
        level->removeObject(this);
    }
    square = nullptr;
    level = nullptr;
}

// Multiplies in 64 bits and clamps afterwards: a stack of 1000 at 10000000 each makes 10000000000
// and returns 2147483647. An item that is not stackable ignores its count.
int Item::getValue() {
    const int64_t each = def ? def->price : 100;
    const int64_t value = stackable ? each * count : each;
    // A count read from a save file can be anything.
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value)));
}

// The hero is both target and user, so a class that overrides only useOn gets a working use as
// well.
int Item::use() {
    GameObj* hero = g_player;
    return useOn(hero, hero);
}

int Item::isSkillItem() { return 0; }
bool Item::canEquipIn(int) { return false; }
void Item::onEquip(int) {}
void Item::onUnequip(int) {}
void Item::subtractHeldBonus(Player&) const {}
const char* Item::getUseHint() { return getActionName(); }
int Item::getLevel() { return -1; }
int Item::isArtifact() { return 0; }
std::string Item::getDescriptionText() { return std::string(); }
std::string Item::getPowerText() { return std::string(); }
std::string Item::getTypeName() { return "Item"; }
const char* Item::getUseVerb(GameObj*) { return nullptr; }
void Item::drawIcon(int, int) {}
std::string Item::getDisplayName() { return isKindIdentified(this) ? "MISC BUG" : "Unidentified Bug"; }
int Item::useAtSquare(int, int, GameObj*) { return 0; }
int Item::useOn(GameObj*, GameObj*) { return 0; }

void Item::setIcon(const std::string& path) {
    const std::string file = dataPath(path);
    const std::string cursorKey = path + "_cursor";
    cursorIcon = getOrLoadSprSprite(cursorKey.c_str(), file.c_str(), nullptr, false, true, false);
    icon = getOrLoadSprSprite(path.c_str(), file.c_str(), nullptr, false, false, false);
    bob.setSprite(icon);
}

void Item::showIconFrame(int frame) {
    // With 4 frames last is 3, so frame 7 shows 3 and frame -1 shows 0. Without an icon, or with
    // an empty one, the result is frame 0.
    const int last = icon && icon->frameCount > 0 ? icon->frameCount - 1 : 0;
    bob.frame = std::max(0, std::min(frame, last));
    bob.timer = 0;
    bob.animating = 0;
}

// Also takes the picture off the Bob, so setIcon has to come after this call; the other way round
// draw would find no sprite.
void Item::setDefaultSounds() {
    dropSound = "leather_drop";
    pickUpSound = "leather_get";
    bob.setSprite(nullptr);
}

std::string Item::nameWithCount(const std::string& name) const {
    return count >= 2 ? name + "(" + std::to_string(count) + ")" : name;
}

void Item::readKind(SaveReader& in, const std::vector<ItemDef*>& list, KindMatch match, const char* className) {
    kind = in.readInt();
    def = nullptr;
    if (in.failed()) return;
    for (ItemDef* candidate : list) {
        if (candidate->index != kind) continue;
        def = candidate;
        // With KindMatch::Last the loop runs on and a later definition of the same index replaces
        // the earlier one.
        if (match == KindMatch::First) break;
    }
    if (!def) {
        in.fail(std::string("the save file holds a ") + className + " of kind " + std::to_string(kind) +
                ", which no item definition has");
    }
}

bool isKindIdentified(const Item* item) {
    if (!hasItemType(item)) return false;
    const std::map<int, bool>& known = g_identifiedKinds[item->type];
    // Looks up with find, since operator[] would add an entry for each kind merely asked about.
    auto it = known.find(item->kind);
    return it != known.end() && it->second;
}

void markKindIdentified(const Item* item) {
    if (hasItemType(item)) g_identifiedKinds[item->type][item->kind] = true;
}

void resetIdentification() {
    for (std::map<int, bool>& known : g_identifiedKinds) known.clear();
}
