#pragma once
// What the hero eats or drinks: food and drinks (food whose definition restores mana is a drink),
// potions and mushrooms. Using one plays its sound and the hero's eat or drink animation, applies
// its effect (life and mana restored over the next turns, its spell cast) and takes one item off
// the stack. Shop goods not yet paid for are refused. All three stack, and save the base record
// and their kind: food and mushrooms the definition's index, a potion its place among the potions.

#include <string>
#include <vector>

#include "things/item.h"

// Takes one item off a stack that was used up: the count drops, or the last item leaves the
// pack, the belt, the hand and the readied slot and is queued for deletion.
void consumeOneItem(Item* item);

class Food : public Item {
public:
    explicit Food(ItemDef* definition);
    // Finds the first food definition of the saved kind; none refuses the load.
    explicit Food(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    const char* getActionName() override;
    const char* getUseHint() override;
    const char* getUseVerb(GameObj* user) override;
    std::string getDisplayName() override;
    // Eaten by the hero, or fed to a monster; 1 also when unpaid food is refused (a turn spent).
    int useOn(GameObj* target, GameObj* user) override;

    // A definition that restores mana.
    bool isDrink() const;

private:
    void setup();
};

class Potion : public Item {
public:
    explicit Potion(ItemDef* definition);
    // Takes its definition from the saved place among the potions; a place outside the list
    // refuses the load.
    explicit Potion(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    const char* getActionName() override;
    const char* getUseHint() override;
    const char* getUseVerb(GameObj* user) override;
    std::string getTypeName() override;
    std::string getDescriptionText() override;
    std::string getDisplayName() override;
    int useOn(GameObj* target, GameObj* user) override;

    // Its display name when it was made.
    std::string cachedName;

private:
    void setup();
};

class Mushroom : public Item {
public:
    explicit Mushroom(ItemDef* definition);
    // Finds the first mushroom definition of the saved kind; none refuses the load.
    explicit Mushroom(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    const char* getUseHint() override;
    std::string getTypeName() override;
    std::string getDescriptionText() override;
    std::string getPowerText() override;
    std::string getDisplayName() override;
    int useOn(GameObj* target, GameObj* user) override;

private:
    void setup();
};

// The place of the definition in the list (the last place holding it); -1 when it is in none.
int lastPlaceOf(const std::vector<ItemDef*>& list, const ItemDef* definition);
// The definition at that place of the list; null for a place outside it.
ItemDef* definitionAtPlace(const std::vector<ItemDef*>& list, int place);

// What a vampire hero says to food without mana: the cheese sentence when the name holds
// "Cheese" (case counts), else the food one.
const char* vampireRefusalText(const std::string& foodName);

// The hero plays one of his animations to its end (none when he has no such picture), then
// stands idle.
void playHeroItemAnimation(int animation);
