#pragma once
// The base of everything that stands on a map square: furniture, items lying on the floor and
// creatures. It keeps the object's square and level in step with the level's lists (placeAt and
// the destructor), draws its animated sprite by anchor mode, and saves the record every
// saveable class starts with. Objects are never deleted where they are removed: destroy() queues
// them (queueDestroy, object_queues.h) and the world tick deletes them.
//
// The virtual operations below are the ones the game talks to any object through; subclasses
// override what they answer otherwise and append their own after these.

#include "engine/bob.h"
#include "world/serializable.h"

#include <string>

class Hittable;
class Item;
class Level;
struct Square;

class GameObj : public Serializable {
public:
    // Unplaced: no square, no level, position (-1, -1).
    GameObj();
    // Reads the base record and places the object on its saved level (when that level is loaded)
    // with the base placement, never an override.
    explicit GameObj(SaveReader& in);
    GameObj(const GameObj&) = delete;
    GameObj& operator=(const GameObj&) = delete;

    // Writes the base record; the container has already written the type id.
    void save(SaveWriter& out) override;
    // Leaves the square's list and the level's vector of objects.
    ~GameObj() override;
    // The registry id of the class's name (-1 when the name is not registered).
    virtual int getTypeId();
    virtual bool isHittable();
    virtual bool isLockable();
    virtual bool isAnvil();
    virtual bool isItem();
    // Non-zero: a click on the square tries this object only after every other object there.
    virtual int skipsTileClick();
    virtual bool isCreature();
    virtual int isLiving();
    virtual int isMonster();
    virtual std::string getName();
    virtual std::string getDescription();
    virtual void destroy();
    virtual void endAttackAnimation();
    virtual void onSteppedOnBy(GameObj* creature);
    virtual void onPlayerStep();
    // Places the Bob by anchor mode and draws it; nothing without a sprite.
    virtual void draw();
    virtual void drawOverlay();
    virtual bool takeDamage(int amount, std::string cause, int, int);
    virtual bool takeDamage2(Hittable* attacker, int amount, std::string cause, int, int);
    virtual void onStruck();
    virtual void shatter();
    virtual void animate(int ms);
    virtual bool useItemOn(Item* item);
    virtual bool canUseItemOn(Item* item);
    // Moves the object to (x, y) of `level` (never null): off its old square, into the level's
    // vector once, onto the new square's list (at its end) when (x, y) lies inside the level.
    // `flag` is for overrides: 1 from the deferred moves, 0 from loading and direct placement.
    virtual void placeAt(int x, int y, Level* level, int flag);
    // The click action's name, null for none.
    virtual const char* getActionName();
    // Places the Bob like draw() and asks for the outline at its next draw.
    virtual void highlight();
    // Places the Bob like draw() and returns the screen rectangle its picture and outline cover
    // (w = 0 without a sprite). Creatures draw marks beyond it.
    SDL_Rect placedArea();
    virtual bool isSpellTarget();
    virtual bool isClosed();
    // The left-click action; non-zero ends the hero's turn.
    virtual int activate();
    virtual int onMousePress();
    virtual void onTurn();
    virtual int addParalysedTurns(int turns);
    virtual int passThrough();
    virtual int showsAttackCursor();

    // For classes that save the base record and one word of their own.
    void saveWithStateWord(SaveWriter& out, int32_t stateWord);
    // For classes that save the base record and two words of their own.
    void saveWithTwoWords(SaveWriter& out, int32_t first, int32_t second);

    int drawLayer = 1;
    Bob bob;
    int blocksMovement = 1;
    int allied = 0;
    int blocksSight = 1;
    int tall = 0;
    // How the sprite sits on the square: 0 twice the tile size standing on the square, 1 centred
    // and bottom-aligned, 2 and 5 right- and bottom-aligned, 3 on the square's top-left corner,
    // 4 left- and bottom-aligned; any other value leaves the Bob where it is.
    int anchorMode = 0;
    int x = -1;
    int y = -1;
    float pixelOffsetX = 0.0f;
    float pixelOffsetY = 0.0f;
    Square* square = nullptr;
    Level* level = nullptr;

protected:
    // Puts the Bob where the anchor mode says, for drawing; needs a sprite.
    void placeBob();
};

// Both edges inclusive.
bool pointInRect(int x, int y, int x1, int y1, int x2, int y2);

// An object as its container stores it: its type id, then its own record.
void writeObject(SaveWriter& out, GameObj* object);
// Reads an object written by writeObject; null (and `in` failed) when it cannot be read.
GameObj* readObject(SaveReader& in);
// An optional held object: a presence byte, then the object when the byte is non-zero.
void writeOptionalObject(SaveWriter& out, GameObj* object);
// Null without failing for an absent object; null and `in` failed for one that cannot be read.
GameObj* readOptionalObject(SaveReader& in);
