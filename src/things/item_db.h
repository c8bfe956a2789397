#pragma once
// The item database, "game//itemDB.xml": every kind of thing the hero can carry except money,
// lockpicks, spores, quest artifacts and the quick bar's ability tokens. One ItemDef per <item>,
// read once at start-up (after the spells, which definitions name) and kept for the run, filed
// into lists by type, by flag and, for weapons and armour, by level, which the item factory and
// the random pickers draw from. Items point at their definition and never own it.
//
// A saved item names its definition by its index, the running number of the <item> start tags
// (potions and wands by their place in their own list): definitions are appended at the end of
// the file, never inserted, moved or nested into an existing one.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "world/buff.h"
#include "world/damage_types.h"

struct SpellDef;

// What an item is (ItemDef::type and the item's own type).
enum ItemType {
    kItemNone = 0,
    kItemWeapon = 1,
    kItemArmour = 2,
    kItemPotion = 3,
    kItemWand = 4,
    kItemFood = 5,
    kItemMisc = 6,
    kItemGem = 7,
    kItemMushroom = 8,
    kItemReagent = 9,
    kItemMoney = 10,
    kItemToolkit = 11,
    kItemTrap = 12,
};
constexpr int kItemTypeCount = 13;

// The kind of a weapon (ItemDef::weaponClass, the <item> attribute "type").
enum WeaponClass {
    kWeaponSword = 0,
    kWeaponAxe = 1,
    kWeaponMace = 2,
    kWeaponStaff = 3,
    kWeaponCrossbow = 4,
    kWeaponThrown = 5,
    kWeaponAmmunition = 6,
};
constexpr int kWeaponClassCount = 7;

// Where an armour is worn (ItemDef::armourSlot, from the <armour> "type" word).
enum ArmourSlot {
    kArmourTorso = 0,
    kArmourShield = 1,
    kArmourRing = 3,
    kArmourHead = 5,
    kArmourNeck = 6,
    kArmourFeet = 7,
    kArmourSleeve = 9,
};

// How a trap goes off (ItemDef::trapTrigger): gone after once, gone when its charges run out, or
// it lasts.
enum TrapTrigger { kTrapOnce = 0, kTrapByCharges = 1, kTrapLasts = 2 };
// Where its spell comes from (ItemDef::trapMount): a device on the floor, a hole in a wall, or the
// trap's own square.
enum TrapMount { kTrapFloorEmitter = 0, kTrapWallEmitter = 1, kTrapNoEmitter = 2 };
// The way it faces (ItemDef::trapFacing); its emitter lies behind it.
enum TrapFacing { kTrapFacesSouth = 0, kTrapFacesWest = 1, kTrapFacesNorth = 2, kTrapFacesEast = 3 };

// Weapons and armour are filed by level in this many lists; a definition of a higher level is in
// none of them.
constexpr int kItemLevelListCount = 20;
// The most input slots a toolkit's window has.
constexpr int kToolkitMaxSlots = 4;

// The crafting window of a toolkit definition as its <toolkit> element lays it out: the pictures
// and, in pixels from the window's top-left corner, its slots (corners inclusive) and buttons.
struct ToolkitLayout {
    // Matched exactly with a recipe's tool tag; "herring" is the herring cube.
    std::string tag;
    // Played when a craft makes a new output item; may be empty.
    std::string craftSound;
    // The window picture, whose size is the window's.
    std::string background;
    // Button bases: the pictures are base + "0.png", "1.png" (and "2.png" for the craft button).
    std::string craftButton;
    std::string recipeButton;
    // Empty: the window has no auto-fill button.
    std::string autoFillButton;
    int numSlots = 0;
    int slotX1[kToolkitMaxSlots] = {};
    int slotY1[kToolkitMaxSlots] = {};
    int slotX2[kToolkitMaxSlots] = {};
    int slotY2[kToolkitMaxSlots] = {};
    int outputX1 = 0;
    int outputY1 = 0;
    int outputX2 = 0;
    int outputY2 = 0;
    int closeX = 0;
    int closeY = 0;
    int recipeButtonX = 0;
    int recipeButtonY = 0;
    int craftButtonX = 0;
    int craftButtonY = 0;
    int autoFillX = 0;
    int autoFillY = 0;
};

struct ItemDef {
    // Also the key it is found by.
    std::string name;
    std::string description;
    // The icon picture (a PNG or a sprite file), also the base of the cursor picture.
    std::string iconFile;
    // The running number of the <item> start tags in file order, from 0.
    int index = 0;
    // The frame of the icon shown.
    int iconNo = 0;
    // An ItemType; set by the child element that names the kind.
    int type = kItemReagent;
    int price = 0;
    // Kept; stacks are not limited by it.
    int maxStack = 0;
    // Made by crafting: the random pickers skip it.
    bool craftOutput = false;
    // A named artifact: handed out at most once a run, made with its own name.
    bool artifact = false;
    // Set at run time once a random picker has handed out this artifact definition.
    bool generated = false;
    // Never drawn at random, not in the by-level lists and not ammunition.
    int special = 0;
    // Scattered on levels as a reagent; a crafting input.
    int alchemical = 0;
    // The power count of a named artifact.
    int quality = 0;
    // An ArmourSlot.
    int armourSlot = kArmourTorso;
    // A WeaponClass.
    int weaponClass = kWeaponSword;
    int level = 0;
    // A ring or amulet of 1 becomes a random artifact when made.
    int randoms = 1;
    int damage[kDamageTypeCount] = {};
    int canTargetFloor = 0;
    int ac = 0;
    int dodgeBonus = 0;
    int resistBonus = 0;
    int resistances[kDamageTypeCount] = {};
    std::string worthlessText;
    // Food: the mana and the health it restores over the next turns (with mana it is a drink).
    int mp = 0;
    int hp = 0;
    // Bonuses while it is worn or held.
    int secondaryBonus[kSecondaryStatCount] = {};
    int primaryBonus[kPrimaryStatCount] = {};
    int skillBonus[kBuffSkillCount] = {};
    // A thrown weapon: its missile's sprite, and the spell cast where it lands.
    std::string thrownSprite;
    std::string hitSpellName;
    SpellDef* hitSpell = nullptr;
    // The spell of a potion, wand, food or <casts>; null when none, or when no spell has the name.
    SpellDef* spell = nullptr;
    std::string spellName;
    // A toolkit's crafting window.
    ToolkitLayout toolkit;
    int trapTrigger = kTrapLasts;
    int trapMount = kTrapNoEmitter;
    int trapFacing = kTrapFacesSouth;
    // Looked up by the trap when it goes off.
    std::string trapSpellName;
    int trapCharges = 0;
    // The emitter's sprite.
    std::string trapOrigin;
};

// An on-hit power that a random artifact weapon can gain.
struct ItemPower {
    std::string name;
    std::string description;
    std::string spellName;
    // Null when no spell has the name.
    SpellDef* spell = nullptr;
};

// Every definition, in the order of the closing tags: a nested definition comes before the one
// enclosing it although its index is larger.
extern std::vector<std::unique_ptr<ItemDef>> g_allItemDefs;
extern std::vector<ItemDef*> g_weaponDefs;
// Weapons of class ammunition that are not special.
extern std::vector<ItemDef*> g_ammoDefs;
extern std::vector<ItemDef*> g_armourDefs;
// A potion's kind is its place here.
extern std::vector<ItemDef*> g_potionDefs;
// A wand's kind is its place here.
extern std::vector<ItemDef*> g_wandDefs;
extern std::vector<ItemDef*> g_foodDefs;
extern std::vector<ItemDef*> g_gemDefs;
extern std::vector<ItemDef*> g_mushroomDefs;
extern std::vector<ItemDef*> g_toolkitDefs;
extern std::vector<ItemDef*> g_trapDefs;
// Every definition flagged alchemical, of any type.
extern std::vector<ItemDef*> g_alchemicalDefs;
// Weapons and armour that are not special, by level.
extern std::vector<ItemDef*> g_weaponDefsByLevel[kItemLevelListCount];
extern std::vector<ItemDef*> g_armourDefsByLevel[kItemLevelListCount];
// The <power> elements, in file order.
extern std::vector<std::unique_ptr<ItemPower>> g_itemPowers;

// Whether the loader looks for the icon each definition names (the fuzz target and the data
// checks read the records alone).
enum class ItemIcons { Check, Skip };

// Loads "game//itemDB.xml", then files weapons and armour by level. False, with a message naming
// the file, when it is missing or malformed or a number is out of its range. An icon that does
// not exist is logged, and items made from the definition show the placeholder picture.
bool loadItemDB();
// The same over bytes in memory (tests and fuzzing); appends to the lists, the indexes counting
// from 0 in each file. `name` labels the messages.
bool parseItemDB(const char* name, const char* data, size_t size, ItemIcons icons);
// Files every weapon and armour of g_allItemDefs that is not special into its level's list
// (emptied first); definitions of level kItemLevelListCount and above go into none.
void buildItemDefsByLevel();
// Deletes every definition and power and empties every list.
void freeItemDB();

// The first definition of g_allItemDefs with exactly this name; null when none.
ItemDef* findItemDefByName(const std::string& name);
