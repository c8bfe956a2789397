#pragma once
// A chest on the floor holding one treasure (an item or a pile of money). It may be locked: a
// lockpick from the hero's belt, else his pack, opens it (breaking now and then for a hero who
// never learnt burglary), or he bashes it, which opens it or smashes it and its treasure. Money
// goes straight into his purse, anything else onto his cursor.

#include "levels/game_obj.h"

class Level;

class Chest : public GameObj {
public:
    // Locked on a coin toss, empty; `level` names the branch whose pictures it shows until it is
    // placed.
    explicit Chest(Level* level);
    // The contents must be an item lying nowhere else.
    explicit Chest(SaveReader& in);
    ~Chest() override;

    // The base record, the contents as an optional object, locked, smashed.
    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    bool isLockable() override;
    void destroy() override;
    const char* getActionName() override;
    // 0 when empty; else opens, picks or asks to bash, and 1.
    int activate() override;
    // A lockpick dropped on a locked chest unlocks it (or breaks); anything else is refused.
    bool useItemOn(Item* item) override;

    // Owned until handed out.
    GameObj* contents = nullptr;
    int locked = 0;
    int smashed = 0;

    // After contents are put in: closed, in the way.
    void setUp();

private:
    void open();
    void smash();
    // Spends one of the held or carried lockpick; the pick may break. True when it unlocked.
    bool tryLockpick(Item*& slot);
};

// The treasure goes to the hero: money into his purse, anything else onto his cursor. `contents`
// becomes null.
void handOutContents(GameObj*& contents);
// The chest's lockpick roll: a hero without burglary breaks one pick in ten (roll 90 to 99).
bool lockpickBreaks(int burglaryLevel, int roll);
