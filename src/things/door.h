#pragma once
// A door across a doorway: three pieces in a line, two ends that show the door's pictures and a
// middle piece on the doorway square itself. Doors are never saved: the squares' door flags
// (oriented, locked, open) hold their state, the pieces keep the flags current, and the door
// placement makes the pieces again from the flags of every doorway square, for a level built or
// loaded.

#include "levels/game_obj.h"

class Item;
class Level;
class Player;

class Door : public GameObj {
public:
    enum Piece { kFirstEnd = 0, kMiddle = 1, kSecondEnd = 2 };

    // A closed, unlocked piece of a door of that orientation (0: the pieces stand above one
    // another and the passage runs east-west; 1: side by side, the passage runs north-south),
    // showing the door pictures of that depth.
    Door(int orientation, int depth, int kind);
    // Doors are never written to a save file: a record that claims one refuses the load.
    explicit Door(SaveReader& in);
    // Leaves its neighbours' links, so a piece destroyed alone leaves none pointing at it.
    ~Door() override;

    // Writes nothing.
    void save(SaveWriter& out) override;
    int getTypeId() override;
    bool isLockable() override;
    int skipsTileClick() override;
    std::string getName() override;
    void destroy() override;
    const char* getActionName() override;
    void highlight() override;
    bool isSpellTarget() override;
    bool isClosed() override;
    // The hero beside the piece opens, unlocks, kicks or closes it; non-zero when he acted.
    int activate() override;
    // A closed door out of reach: the hero walks to the square before it on his side.
    int passThrough() override;

    // One piece only: passable and see-through, its square's open flag set.
    void open();
    // One piece only: blocking again, its square's open flag cleared.
    void close();

    Door* prevPiece = nullptr;
    Door* nextPiece = nullptr;
    int kind = kMiddle;
    int kickCount = 0;
    int orientation = 0;
    int locked = 0;
    int depth = 0;

private:
    void setupSprites();
    // Every piece of the door, this one included (at most two links either way).
    template <typename Action>
    void forAllPieces(Action action);
    int pickLock(Player* hero, Item** pickSlot);
    int kick(Player* hero);
    void playKick(Player* hero);
    void wakeMonstersNearby(Player* hero);
    void breakApart();
    bool doorwayOccupied();
};

// The first lockpick of the hero's belt, else of his pack, as the slot or cell that holds it;
// null without one.
Item** findLockpick(Player* hero);
bool heroHasLockpick(Player* hero);

// The three pieces of every doorway square of the level, from its door flags, column by column
// and each column from the bottom up.
void placeDoors(Level& level);
