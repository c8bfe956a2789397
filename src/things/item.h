#pragma once
// The base of every thing the hero can carry. On the floor an item stands on a square like any
// object; picked up it lives in the backpack grid, on the belt, in an equipment slot or on the
// cursor. Most items are made from a definition of the item database, which they point at and
// never own. Each class of item saves this base record and then a tail of its own; a class found
// by its kind re-finds its definition when it is loaded, and a kind no definition has refuses the
// load.

#include <string>
#include <vector>

#include "levels/game_obj.h"
#include "things/item_db.h"

class Player;
class Quest;
class QuestBlocker;
class Sprite;

// Where an item is worn or held (the argument of canEquipIn, onEquip and onUnequip).
enum EquipSlot {
    kEquipTorso = 0,
    kEquipFirstHand = 1,
    kEquipSecondHand = 2,
    kEquipFirstRing = 3,
    kEquipSecondRing = 4,
    kEquipHead = 5,
    kEquipNeck = 6,
    kEquipFeet = 7,
    kEquipLauncher = 8,
};

class Item : public GameObj {
public:
    // Unplaced, of type and kind 0, a single item, not stackable, unpaid or crafted, without a
    // definition, with the default sounds and no picture yet.
    Item();
    // Reads the base record and sets the pictures and sounds as a new item does. A record cut
    // short fails the reader.
    explicit Item(SaveReader& in);
    // Lets go of every place that still names it: the belt, the grid, the hand.
    ~Item() override;

    // The base record: the object's, then type, grid cell, in-inventory flag, a reserved word, the
    // unpaid and crafted marks, the count and the stackable flag.
    void save(SaveWriter& out) override;
    int getTypeId() override;
    bool isItem() override;
    std::string getName() override;
    std::string getDescription() override;
    // Nothing while it is in the backpack; on the floor it glints now and then.
    void draw() override;
    const char* getActionName() override;
    // A click on it lying on the level: into the hand, or with Shift straight into the pack (0
    // and it stays where it is when the pack is full).
    int activate() override;

    // The price in money: the definition's (100 without one), times the count of a stack.
    virtual int getValue();
    // Non-zero when using it took the hero's turn; by default it is used on the hero.
    virtual int use();
    virtual int isSkillItem();
    virtual bool canEquipIn(int slot);
    virtual void onEquip(int slot);
    virtual void onUnequip(int slot);
    // Takes what wearing it added to the hero's arrays off them, leaving the item as it is: the
    // hero is saved without it, and putting it on again at the load adds it back.
    virtual void subtractHeldBonus(Player& hero) const;
    virtual const char* getUseHint();
    // -1 for an item without a level.
    virtual int getLevel();
    virtual int isArtifact();
    virtual std::string getDescriptionText();
    virtual std::string getPowerText();
    virtual std::string getTypeName();
    // What using it does for `user`, null for nothing worth saying.
    virtual const char* getUseVerb(GameObj* user);
    // Draws a mark over the icon shown at (x, y); nothing by default.
    virtual void drawIcon(int x, int y);
    virtual std::string getDisplayName();
    virtual int useAtSquare(int x, int y, GameObj* user);
    virtual int useOn(GameObj* target, GameObj* user);

    // The floor picture (zoomed) and the cursor and backpack picture (unzoomed) of a file, shared
    // through the sprite cache under the path and the path + "_cursor"; the Bob shows the floor
    // picture. A file that does not exist shows the placeholder.
    void setIcon(const std::string& path);
    // The icon standing still at that frame; a frame past the icon's last shows the last.
    void showIconFrame(int frame);
    void setDefaultSounds();

    // An ItemType.
    int type = kItemNone;
    // Which item of its type: the definition's index, for potions and wands their place in their
    // list. Stacks merge only when type and kind are equal.
    int kind = 0;
    int inInventory = 0;
    int gridX = 0;
    int gridY = 0;
    // Shared; the sprite cache owns them.
    Sprite* icon = nullptr;
    Sprite* cursorIcon = nullptr;
    std::string dropSound;
    std::string pickUpSound;
    int stackable = 0;
    int count = 1;
    // Shop goods not yet paid for.
    int unpaid = 0;
    // Made by crafting.
    int craftedMark = 0;
    // Saved and loaded, never otherwise read.
    int reservedWord = 0;
    ItemDef* def = nullptr;
    // A quest artifact's quest, and the quest blocker it must be used on; neither is owned nor
    // saved as a pointer.
    Quest* quest = nullptr;
    QuestBlocker* questBlocker = nullptr;

protected:
    // The definition's name, and "(count)" after it for a stack of two or more.
    std::string nameWithCount(const std::string& name) const;
    // Which of several definitions of the saved kind a class takes.
    enum class KindMatch { First, Last };
    // Reads the saved kind and finds the definition of `list` whose index it is. None fails the
    // load with a message naming the class and the kind; the item then has no definition.
    void readKind(SaveReader& in, const std::vector<ItemDef*>& list, KindMatch match, const char* className);

    // Off its square and out of its level, as it is picked up.
    void takeOffLevel();

private:
    // What every item is on the map: drawn at its square's corner, in no one's way or sight.
    void takeItemPlace();
};

// Whether the hero knows what items of that type and kind are: drinking a potion or zapping a
// wand marks its kind, a new game or tutorial forgets them all.
bool isKindIdentified(const Item* item);
void markKindIdentified(const Item* item);
void resetIdentification();
