/*
 * Implements food, potions and mushrooms on a shared set of helpers. Constructors fill in the item
 * fields, or find the definition again from the saved kind, and then call setup(), which reads
 * that definition for icons and, for food, sounds. Each useOn() checks for refusals first, then
 * plays the sound and animation, applies the effect and takes one item off the stack through
 * consumeOneItem(). Restored life and mana are added to pending amounts on the eater, while spells
 * go through castDefinitionSpell().
 */
#include "things/consumables.h"

#include "creatures/hittable.h"
#include "creatures/player.h"
#include "engine/modal_dialog.h"
#include "engine/sound.h"
#include "levels/object_queues.h"
#include "levels/visual_effects.h"
#include "magic/spell_casting.h"
#include "creatures/world_tick.h"
#include "things/inventory.h"
#include "things/shop.h"
#include "things/tutorial_steps.h"

namespace {

const SerializableRegistrar<Food> registerFood("Food");
const SerializableRegistrar<Potion> registerPotion("Potion");
const SerializableRegistrar<Mushroom> registerMushroom("Mushroom");

constexpr int kVampirismSkill = 13;
constexpr const char* kOkButton = "ui/dialog_but_OK";
constexpr const char* kUnpaidFoodText = "Hey, whaddaya think this is, a deli? Pay for your food before eating it!";
constexpr const char* kUnpaidPotionText =
    "Hey, whaddaya think this is, an open bar? Pay for your potion before you drink it!";

void makeConsumable(Item& item, ItemDef* definition, int itemType, int itemKind) {
    item.type = itemType;
    item.def = definition;
    item.kind = itemKind;
    item.stackable = 1;
    item.count = 1;
}

// Without a definition or an icon file the item keeps whatever icon it had. The file is set before
// the frame, which is chosen from it.
void showDefinitionIcon(Item& item, int frame) {
    if (!item.def || item.def->iconFile.empty()) return;
    item.setIcon(item.def->iconFile);
    item.showIconFrame(frame);
}

std::string definitionName(const Item& item) { return item.def ? item.def->name : std::string(); }
std::string definitionDescription(const Item& item) { return item.def ? item.def->description : std::string(); }

// The cast relies on isHittable() having answered yes; null and other objects become null.
Hittable* asHittable(GameObj* object) {
    return object && object->isHittable() ? static_cast<Hittable*>(object) : nullptr;
}

// A definition whose spell name found no spell casts nothing.
void castDefinitionSpell(const Item& item, int toX, int toY, GameObj* caster) {
    Player* hero = g_player;
    if (!item.def || !item.def->spell || !hero) return;
    // The spell starts from the hero's square whoever the caster is; the caster is only passed
    // along, as null when not hittable.
    castSpell(item.def->spell, hero->x, hero->y, toX, toY, asHittable(caster), nullptr);
}

void refuse(const char* text) {
    stopHeroForDialog();
    showMessageDialog(text, kOkButton, nullptr);
}

// A keeper minding his shop takes nothing to eat or drink on the job.
bool isFriendlyShopkeeper(GameObj* target) {
    const Shopkeeper* keeper = shopkeeperOfCurrentLevel(target);
    return keeper && !keeper->hostile;
}

}  // namespace

// Searches from the back, so for a list holding A, B, A the place of A is 2. Potions save this
// number, which makes the order of the potion list part of the save format.
int lastPlaceOf(const std::vector<ItemDef*>& list, const ItemDef* definition) {
    for (int place = static_cast<int>(list.size()) - 1; place >= 0; --place) {
        if (list[place] == definition) return place;
    }
    return -1;
}

ItemDef* definitionAtPlace(const std::vector<ItemDef*>& list, int place) {
    return place >= 0 && place < static_cast<int>(list.size()) ? list[place] : nullptr;
}

const char* vampireRefusalText(const std::string& foodName) {
    return foodName.find("Cheese") != std::string::npos
               ? "You crave the blood of innocents, not this processed cheese of mortals!"
               : "You crave the blood of innocents, not this food of mortals!";
}

void playHeroItemAnimation(int animation) {
    Player* hero = g_player;
    if (!hero) return;
    // The blocking call returns once the animation is over, so the idle picture set next does not
    // cut it short.
    if (Sprite* sprite = hero->sprites[animation]) playAnimationBlocking(&hero->bob, sprite);
    hero->setIdleSprite();
}

void consumeOneItem(Item* item) {
    if (item->count > 1) {
        --item->count;
        return;
    }
    // References go before the item is queued, so no slot still points at it when the queue is
    // flushed.
    clearItemReferences(item);
    queueDestroy(item);
}

// Food and drink.

Food::Food(ItemDef* definition) {
    makeConsumable(*this, definition, kItemFood, definition ? definition->index : 0);
    setup();
}

Food::Food(SaveReader& in) : Item(in) {
    readKind(in, g_foodDefs, KindMatch::First, "Food");
    setup();
}

// Needs `def` to be set already, since isDrink() reads it to choose between the bottle and the
// food sounds.
void Food::setup() {
    if (isDrink()) {
        dropSound = "potion_drop";
        pickUpSound = "potion_get";
    } else {
        dropSound = "food_drop";
        pickUpSound = "food_get";
    }
    showDefinitionIcon(*this, def ? def->iconNo : 0);
}

// Mana alone decides: a definition with 10 hp and 5 mp is a drink, one with 10 hp and 0 mp is
// food.
bool Food::isDrink() const { return def && def->mp > 0; }

void Food::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
}

int Food::getTypeId() { return getSerializableRegistry()->findTypeId("Food"); }
const char* Food::getActionName() { return "Pick Up"; }
const char* Food::getUseHint() { return "Pick Up"; }

const char* Food::getUseVerb(GameObj* user) {
    if (!user || user != g_player) return nullptr;
    return isDrink() ? "Drink Booze To Slowly Restore Mana" : "Eat Food To Slowly Restore Health";
}

std::string Food::getDisplayName() { return nameWithCount(definitionName(*this)); }

// The unpaid check comes before any look at the target, so shop food can be neither eaten nor fed
// to a monster. A result of 0 leaves the stack as it was.
int Food::useOn(GameObj* target, GameObj* user) {
    if (unpaid) {
        refuse(kUnpaidFoodText);
        return 1;
    }
    Player* hero = g_player;
    const int hp = def ? def->hp : 0;
    const int mp = def ? def->mp : 0;
    // Applies only when the hero feeds himself and the food has exactly zero mana, so a vampire
    // can still drink. He is refused before anything is consumed.
    if (hero && user == hero && target == hero && mp == 0 && hero->skillLevel[kVampirismSkill] >= 1) {
        refuse(vampireRefusalText(definitionName(*this)));
        return 0;
    }
    if (target && target->isMonster()) {
        if (isFriendlyShopkeeper(target)) return 0;
        // A fed monster gets the pending life and mana but no animation and no spell; those belong
        // to the hero's branch below.
        Hittable* monster = static_cast<Hittable*>(target);
        playSound(isDrink() ? "drink" : "eat");
        monster->pendingHpRegen += hp;
        monster->pendingMpRegen += mp;
        consumeOneItem(this);
        return 1;
    }
    if (!hero || target != hero) return 0;
    playSound(isDrink() ? "drink" : "eat");
    playHeroItemAnimation(isDrink() ? kHeroDrink : kHeroEat);
    // Amounts are added to what is still pending, so eating again before the first meal has worked
    // off loses nothing.
    hero->pendingHpRegen += hp;
    hero->pendingMpRegen += mp;
    castDefinitionSpell(*this, target->x, target->y, hero);
    if (g_tutorialMode) tutorialTrigger(kTutorialEatFood, definitionName(*this).c_str());
    consumeOneItem(this);
    return 1;
}

// Potions.

Potion::Potion(ItemDef* definition) {
    makeConsumable(*this, definition, kItemPotion, lastPlaceOf(g_potionDefs, definition));
    setup();
    // A snapshot taken after the definition and count are set; later changes to the stack do not
    // reach it. Called from a constructor, getDisplayName() resolves to this class's own version.
    cachedName = getDisplayName();
}

Potion::Potion(SaveReader& in) : Item(in) {
    kind = in.readInt();
    if (in.failed()) return;
    // Negative places are rejected as well, so a potion saved with kind -1, meaning its definition
    // was in no list, fails the load here.
    def = definitionAtPlace(g_potionDefs, kind);
    if (!def) {
        in.fail("the save file holds a Potion of kind " + std::to_string(kind) + ", which no potion has");
        return;
    }
    setup();
    cachedName = getDisplayName();
}

void Potion::setup() {
    dropSound = "potion_drop";
    pickUpSound = "potion_get";
    showDefinitionIcon(*this, def ? def->iconNo : 0);
}

void Potion::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
}

int Potion::getTypeId() { return getSerializableRegistry()->findTypeId("Potion"); }
const char* Potion::getActionName() { return "Pick Up Potion"; }
const char* Potion::getUseHint() { return "Right Click to Drink Potion"; }
const char* Potion::getUseVerb(GameObj* user) { return user && user == g_player ? "Drink Potion" : nullptr; }
std::string Potion::getTypeName() { return "Potion"; }
std::string Potion::getDescriptionText() { return definitionDescription(*this); }
std::string Potion::getDisplayName() { return nameWithCount(definitionName(*this)); }

int Potion::useOn(GameObj* target, GameObj* user) {
    if (isFriendlyShopkeeper(target)) return 0;
    Player* hero = g_player;
    if (hero && target == hero) {
        // Only drinking it himself requires payment. The refusal returns before the kind is
        // identified or the stack shrinks, so an unpaid potion reveals nothing.
        if (unpaid) {
            refuse(kUnpaidPotionText);
            return 0;
        }
        playSound("drink");
        playHeroItemAnimation(kHeroDrink);
        // Drinking identifies the whole kind, not just this bottle.
        markKindIdentified(this);
        castDefinitionSpell(*this, hero->x, hero->y, user);
        if (g_tutorialMode) tutorialTrigger(kTutorialDrinkPotion, definitionName(*this).c_str());
    }
    if (hero) hero->setIdleSprite();
    consumeOneItem(this);
    return 1;
}

// Mushrooms.

Mushroom::Mushroom(ItemDef* definition) {
    makeConsumable(*this, definition, kItemMushroom, definition ? definition->index : 0);
    setup();
}

Mushroom::Mushroom(SaveReader& in) : Item(in) {
    readKind(in, g_mushroomDefs, KindMatch::First, "Mushroom");
    setup();
}

// Uses frame 0 for every mushroom, where food and potions take the frame from their definition.
void Mushroom::setup() { showDefinitionIcon(*this, 0); }

void Mushroom::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
}

int Mushroom::getTypeId() { return getSerializableRegistry()->findTypeId("Mushroom"); }
const char* Mushroom::getUseHint() { return "Right Click to Eat Mushroom"; }
std::string Mushroom::getTypeName() { return "Mushroom"; }
std::string Mushroom::getDescriptionText() { return definitionDescription(*this); }
std::string Mushroom::getPowerText() { return "mushroom gameplay info"; }
std::string Mushroom::getDisplayName() { return nameWithCount(definitionName(*this)); }

int Mushroom::useOn(GameObj* target, GameObj*) {
    Player* hero = g_player;
    // Any target but the hero returns 1 with the mushroom kept and no effect.
    if (!hero || target != hero) return 1;
    if (unpaid) {
        refuse(kUnpaidFoodText);
        return 0;
    }
    playSound("eat");
    playHeroItemAnimation(kHeroEat);
    // The spell is cast after the stack lost this one: the item may be queued for deletion but
    // lives until the queue is flushed.
    consumeOneItem(this);
    castDefinitionSpell(*this, hero->x, hero->y, hero);
    return 1;
}
