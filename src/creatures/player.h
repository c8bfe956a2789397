#pragma once
// The hero: the one creature the player controls, and the global that holds him (null outside
// a game). Beyond the creature base he has a name and a difficulty, a facing, the thirty-four
// skill levels, character level and experience, score and money, the belt, quick slots and
// equipment, the recipes he knows, his cause of death and his sprites for every action.

#include <cstdint>
#include <string>
#include <vector>

#include "creatures/hero_skills.h"
#include "creatures/hittable.h"
#include "engine/bob.h"

class GameObj;
class Item;
class Monster;
class Sprite;
class Weapon;

// The hero's animations, in the order of his sprite table.
enum HeroAnimation {
    kHeroSleep,
    kHeroLongIdle,
    kHeroWalkLeft,
    kHeroWalkRight,
    kHeroWalkUp,
    kHeroWalkDown,
    kHeroHitLeft,
    kHeroHitRight,
    kHeroHitUp,
    kHeroHitDown,
    kHeroIdleLeft,
    kHeroIdleRight,
    kHeroIdleUp,
    kHeroIdleDown,
    // Attacks by weapon kind, each facing up, left, right, down.
    kHeroAttackSword,
    kHeroAttackAxe = kHeroAttackSword + 4,
    kHeroAttackMace = kHeroAttackAxe + 4,
    kHeroAttackStaff = kHeroAttackMace + 4,
    kHeroAttackBow = kHeroAttackStaff + 4,
    kHeroAttackThrown = kHeroAttackBow + 4,
    kHeroAttackUnarmed = kHeroAttackThrown + 4,
    kHeroDie = kHeroAttackUnarmed + 4,
    kHeroDieByPoisonRight,
    kHeroDieByPoisonLeft,
    kHeroCastUp,
    kHeroCastRight,
    kHeroCastDown,
    kHeroCastLeft,
    kHeroWandWaveRight,
    kHeroWandWaveLeft,
    kHeroDrink,
    kHeroEat,
    kHeroLevelUp,
    // Over Lord Vashkel's body.
    kHeroVictory,
    kHeroAnimationCount
};

// Facing codes.
enum Facing { kFacingDown = 0, kFacingLeft = 1, kFacingUp = 2, kFacingRight = 3 };

struct HeroSpriteFile {
    const char* key;
    const char* path;
};
// The sprite cache key and file of each animation.
extern const HeroSpriteFile kHeroSpriteFiles[kHeroAnimationCount];

constexpr int kBeltSlots = 9;
constexpr int kQuickSlots = 10;
constexpr int kEquipmentSlots = 9;
constexpr int kToolTypeCount = 6;

class Player : public Hittable {
public:
    // A new hero: life and mana 5 (and 5 beyond what his stats give), no skills, every
    // slot empty, his sprites loaded and shown idle facing down. The held item is let go, and a
    // new-hero event closes the panels the last hero left open.
    Player();
    // Reads the hero's record (player_record.cpp): the creature base, the buffs that no item
    // gives, his own fields, what he wears, his belt, quick slots and pack, and the recipes he
    // knows; then he wears his equipment again, takes his buffs back and becomes g_player and his
    // level's hero. Every count, index and item is checked; a second hero refuses the load.
    explicit Player(SaveReader& in);
    // Leaves his level, which then has no hero; what he carries and wears goes with him.
    ~Player() override;
    // Writes the record the load constructor reads. The statistics are written as they are
    // without any buff, worked out on a copy: saving never changes him.
    void save(SaveWriter& out) override;

    int getTypeId() override;
    int isLiving() override;
    // "Player" while he shows one of his idle sprites, else "".
    std::string getName() override;
    // His sprite standing on his square (lifted while he walks on water); an invisible hero
    // shows only the outline of his frame; the halos of his buffs while he lives.
    void draw() override;
    // Puts him on the square and computes what he sees from it on that level, which need not
    // be the current one yet (an arrival makes it current afterwards); he becomes that level's
    // hero and the level he left has none. A move (flag 0) also ends the buffs that end on moving
    // and sets off the mines lying there.
    void placeAt(int x, int y, Level* level, int flag) override;
    // Derives the primary and secondary totals, damage and resistance from his skill levels,
    // learned abilities and buffs, and cuts life and mana down to their new maxima.
    void recomputeStats() override;
    // A buff the same as one he carries (the same icon) refreshes that one's time and counters
    // when it does not stack, and is dropped once he carries its stack size; otherwise it joins
    // his buffs, its skill modifiers raising his skill levels while it lasts.
    void applyBuff(Buff* buff) override;
    // Takes the buff's modifiers off, its skill modifiers included; the caller removes it.
    void removeBuff(Buff* buff) override;
    // Once a turn: mana upkeep (a buff ends when the mana runs dry), the buffs' time, then the
    // statuses shown as buffs.
    void updateBuffs() override;
    // His own idle, hit, walk and sword sprites back when a polymorph runs out.
    void restoreFromPolymorph();

    // Applies the levels written into skillLevel (at most seven non-zero): the chosen skills,
    // their base levels and the primary stats of their archetypes; then life and mana at their
    // maxima.
    void chooseSkill();
    // A character level more (shown by his level-up animation), a skill point to spend, the
    // level-up event delivered at once (its notice and tome come before what follows), then life
    // and mana refilled.
    void levelUp();
    // Levels up when the experience of this level passes the table's entry for it (a level
    // past the table keeps its last entry); the excess is dropped. True when he levelled.
    bool levelUpIfDue();
    // Adds to this level's and the total experience, and four times as much to the score; then
    // levels up when due.
    void gainExperience(int n);
    std::string getTitle() const;

    // Equipment. The entry of `equipment` for an EquipSlot (0..8; the array keeps them in the
    // order 2, 1, 0, 4, 3, 7, 5, 6, 8); null for any other number.
    Item** equipmentSlot(int slot);
    // What the EquipSlot holds; null when empty or for any other number.
    Item* equippedIn(int slot) const;
    // Takes what the slot holds out of it: the item's onUnequip, then the entry emptied. Returns
    // the item (null for an empty slot); the caller decides where it goes.
    Item* unequipSlot(int slot);
    // Puts the item into the empty slot it fits: the entry filled, then its onEquip. False, with
    // nothing changed, when it does not fit or the slot is taken.
    bool equipInSlot(Item* item, int slot);
    // The starting kit: armour by name (armour definitions) or else a weapon by name.
    void equipStartingItem(const char* itemName);
    // A new armour worn in the first of the slots 2, 5, 0, 7, 6, 3 it fits and that is free, else
    // put into the inventory. Nothing for a name no definition has.
    void equipArmour(const char* itemName, int count);
    // A new weapon (a stack of `count`): a crossbow into the free slot 8, any other into the free
    // first hand, else into the inventory.
    void equipWeapon(const char* itemName, int count);
    // A new weapon stack of `count` into the first free belt slot; a single one, or any when the
    // belt is full, into the inventory.
    void addToBelt(const char* itemName, int count);
    // The named item, a stack of `count`, into the inventory (never the belt).
    void giveItem(const char* itemName, int count);
    // One made item of a type (a stack when `count` is above 1) into the inventory: 3 a random
    // potion, 4 a random wand, 5 a random food or drink, 6 a Misc of that kind, 7 a random gem,
    // 8 a random mushroom; other types make nothing.
    void createStartingItem(int itemType, int kind, int count);
    // The kit of the chosen skills, by the archetype counts of the choice.
    void handOutStartingKit(int fighters, int wizards, int rogues);

    // Clears the regeneration counters and the interrupt, loads the sprite table, shows idle down.
    void loadHeroSprites();
    // How many squares he sees: 5, 7 with Perception, changed by each of his buffs' sight.
    int sightRadius() const;
    // What he sees from his square of his level, as far as his sight reaches (nothing off the
    // map); the rooms of the current level he sees into for the first time are discovered.
    void lookAround();
    // Unless dead, the idle sprite of his facing.
    void setIdleSprite();
    // Whether a step onto (x, y) of the current level may start: he can enter it (fluids only
    // while he walks on water) and no blocking object but an ally stands there. A step never
    // attacks and never opens a door.
    bool canStepOnto(int x, int y);
    // One frame of a step toward the neighbouring square (dx, dy): he shows the walking sprite of
    // that way and slides toward it by the frame's time (64 pixels in 240 ms at animation speed
    // 1); on reaching it the step ends there (finishStep). True when it ended this frame.
    bool advanceStep(int dx, int dy);
    // A monster not on his side stands on the square.
    bool unfriendlyCreatureAt(int toX, int toY) const;
    // Ends a step onto the neighbouring square (dx, dy): allies standing there take the square he
    // leaves, he stands on it and the turn ends.
    void finishStep(int dx, int dy);
    // Lets a turn pass; waiting draws wandering monsters faster than acting.
    void waitTurn();
    // Walks along a path to (x, y) (to the floor below, for a wall standing on floor), a turn a
    // square, with the marker on the target and a footstep every second square. A square taken
    // on the way, a trap he knows of ahead, or anything that interrupts him, stops the walk there.
    void walkTo(int x, int y);
    // His action on map square (x, y) of the current level, chosen with a click: beside him (his
    // own square included) he acts on it (actOnSquareBeside); farther off, the first closed door
    // there takes him through it when it lets him, ending the turn, or else he walks there and
    // acts on the square when he ends beside it. Beside him an item in his hand is put down
    // there instead (dropHeldItemOn).
    void actOnClickedSquare(int x, int y);
    // The first of the square's objects that answers being activated takes the action and the
    // turn ends (those that block movement first, those the click passes over last: doors and
    // levers); when none does and it is not his own square, he walks there.
    void actOnSquareBeside(int x, int y);
    // The item in his hand put down toward (x, y), beside him: on his own square into the pack
    // (no turn passes), else to what stands there if it takes it, else onto the floor of the
    // square next to him that way (of a stack of trap kits, one armed trap). A click on a wall does nothing; when the square next to him is
    // taken or no floor, the item stays in hand and the turn still passes.
    void dropHeldItemOn(int x, int y);
    // Square (x, y) is his own or one of the eight around it.
    bool isBeside(int x, int y) const;
    // One step to the neighbouring square (x, y), slid and drawn frame by frame; then what lies
    // on the square is met (checkHeroTile).
    void animateWalk(int x, int y);
    // Draws a frame and drains the input: a key pressed or released, or a mouse button released,
    // interrupts him.
    void checkInterrupt();
    // His turn: food and drink, natural regeneration, and (awake) his statistics, polymorph and
    // water walking; water walking that ends over water drowns him.
    void onTurn() override;
    // The turns he lies paralysed pass one by one.
    void passParalysedTurns();
    // The turns he sleeps pass one by one, each shown by his sleeping animation (250 ms); then he
    // stands idle. A death in his sleep ends them.
    void passSleepingTurns();
    // The first monster on the neighbouring square (x, y) that answers being activated (the attack
    // on it) takes the action; with none, he swings at the square.
    virtual void attackCell(int x, int y);
    // Swings toward the orthogonal neighbour (x, y) with the animation of the weapon he holds
    // (the first hand's when it has one, else the second's, else bare-handed) and faces it, then
    // plays `sound` ("" for none). Any other square: nothing at all.
    void playAttackAnimation(int x, int y, const std::string& sound);
    // Unless dead, his hit animation of his facing, started when the turn's work is done.
    void setHitSprite();
    // After a monster's blow: slides back to his square when pushed right or down, redrawing
    // the screen, then drops the input that came in meanwhile.
    void animateHit();
    // Harm of any source: life falls by `amount` (a negative amount heals), a warning sounds when
    // it falls below a half or a quarter of his life, a splat is left under him, brittle buffs
    // wear, the cause is kept; a hero left alive posts kHeroHurt, at no life left he dies. False,
    // with nothing done, once he is dead. The damage type only picks the death animation.
    bool takeDamage(int amount, std::string cause, int damageType, int) override;
    // The same; the attacker plays no part.
    bool takeDamage2(Hittable* attacker, int amount, std::string cause, int damageType, int extra) override;

    int polymorphTurns = 0;
    // 0 easy, 1 medium, 2 hard: the column of every tuning value.
    int difficulty = 0;
    int level = 0;
    int facing = kFacingDown;
    std::string name;
    // The marker on the square a walk is heading for.
    Bob destinationMarker;
    // The world tick brings a wandering monster each time this reaches 100.
    int wandererTurnCounter = 0;
    Sprite* sprites[kHeroAnimationCount] = {};
    int weaponSlot1Damage[kDamageTypeCount] = {};
    int weaponSlot8Damage[kDamageTypeCount] = {};
    int waterWalkTurns = 0;
    int anvilUses = 0;
    Monster* charmedAlly = nullptr;
    int score = 0;
    int gold = 0;
    int permadeath = 0;
    int herringTithe = 0;
    Item* belt[kBeltSlots] = {};
    Item* quickSlots[kQuickSlots] = {};
    Item* equipment[kEquipmentSlots] = {};
    Item* weaponInSlot2 = nullptr;
    Item* weaponInSlot1 = nullptr;
    Item* armourInSlot2 = nullptr;
    Item* armourInSlot1 = nullptr;
    Item* armourInSlot0 = nullptr;
    Item* armourInSlot5 = nullptr;
    Item* armourInSlot7 = nullptr;
    Item* rangedWeapon = nullptr;
    int dead = 0;
    std::string deathCause;
    // The tick count when his death animation ended and the game-over banner came up.
    uint32_t diedAtTicks = 0;
    // The skills chosen at creation, in ascending order; -1 past the last.
    int chosenSkills[kChosenSkillCount] = {-1, -1, -1, -1, -1, -1, -1};
    int skillBase[kSkillCount] = {};
    int skillBonus[kSkillCount] = {};
    // Base plus bonus: what every skill test reads.
    int skillLevel[kSkillCount] = {};
    int unspentSkillPoints = 0;
    std::vector<int> knownRecipes[kToolTypeCount];
    int experience = 0;
    int lifetimeExperience = 0;
    int hpRegenCounter = 0;
    int mpRegenCounter = 0;
    int reservedWords[3] = {};
    int sleepTurns = 0;
    uint8_t roomIndex = 0;
    int zooMonstersLeft = 0;
    int levelVisitCounter = 0;
    // Something should stop a walk or a repeated action.
    bool interrupted = false;

private:
    // The damage of the abilities of the weapon's skill below his level into `damageInto`, their
    // resistances into his own.
    void addWeaponSkillAbilities(Weapon* weapon, int (&damageInto)[kDamageTypeCount]);
    // The armour value and resistances of every piece he wears.
    void addWornArmour();
    Sprite* loadHeroSprite(int animation);
    // The loader's parts (player_record.cpp).
    void readHeroFields(SaveReader& in);
    void readCarriedItems(SaveReader& in, Item* grid[]);
    // What the toolkits' windows hold, window by window: the output, then the input slots.
    static std::vector<Item*> readToolkitWindowItems(SaveReader& in);
    void wearLoadedEquipment();
    void writeHeroFields(SaveWriter& out);
    void writeCarriedItems(SaveWriter& out);
    void deleteEquipment();
    // Every item in an equipment slot or a role pointer, each once.
    std::vector<Item*> wornItems() const;
    int countSameBuffs(const Buff* buff) const;
    void sortBuffs();
    void addSkillModifiers(const Buff* buff, int sign);
    void chargeManaUpkeep();
    void endBuffsThatEndOnMoving();
    void regenerate();
    void drown();
    void leaveSplat();
    void wearBrittleBuffs();
    // Death by any means: the death music, the achievement of his cause, his hand emptied, the
    // animation played and held on its last frame for good.
    void die(Sprite* animation);
    // Stops a walk before its end: input, marker and interrupt cleared, standing idle.
    void stopWalkEarly();

    // The buff being removed, still in the list: the statistics no longer count it.
    const Buff* leavingBuff = nullptr;
};

// Counts his walking steps 0..3 across walks: a footstep sounds on 0 and 2.
extern int g_footstepCounter;

// What the square the hero just stepped on holds for him: its room, the shop's music, a line of
// ambient text, and whatever stands there (stairs, traps, teleporters). Stops early when the
// hero has been moved off it.
void checkHeroTile();

// The order of the hero's buff list: by name.
bool compareBuffsByName(const Buff* a, const Buff* b);

extern Player* g_player;

// Before a dialog opens over the game screen: the hero stops in the middle of his square,
// showing the idle picture of his facing (nothing without a hero).
void stopHeroForDialog();

// Whether the hero stands on square (x, y) of that level.
bool heroStandsOn(const Level* level, int x, int y);

// Drains every pending input event without acting on it.
void flushEvents();
