#pragma once
// A trap: an item that lies on a floor square, hidden until the hero comes within his trap sense.
// Stepping on it rolls the stepper's trap sense, trap level and sneakiness against chance; a
// failed roll casts the definition's spell from its emitter (a blocker in a wall or on the floor
// in front of it, made when the trap is placed) or from the square itself. The hero can disarm a
// trap he has found, and carry off one he outclasses that needs no emitter: a trap kit, which he
// can set down again. Shop floor makes a trap goods that never go off.

#include "things/item.h"

class Trap : public Item {
public:
    // A hidden trap of the definition, with the definition's charges.
    explicit Trap(ItemDef* definition);
    // The item record, then kind, emitter and the revealed and disarmed flags; a kind no trap
    // definition has refuses the load. The charges start full again: they are not saved.
    explicit Trap(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    // "" for a trap he has neither found nor disarmed beyond his trap sense; else its name.
    std::string getName() override;
    std::string getDisplayName() override;
    std::string getDescriptionText() override;
    std::string getTypeName() override;
    void destroy() override;
    // A walking monster on a square the hero has mapped rolls against it.
    void onSteppedOnBy(GameObj* creature) override;
    // The hero rolls against it and finds it either way.
    void onPlayerStep() override;
    // Hidden beyond his trap sense; found within it; shown as its icon once he outclasses it.
    void draw() override;
    // Shop floor makes it goods; otherwise a wall or floor emitter is made for it.
    void placeAt(int x, int y, Level* level, int flag) override;
    const char* getActionName() override;
    // The hero's click: picks up, disarms, or asks whether to try (a failure springs it).
    int activate() override;

    virtual void onDisarmed();
    // The hero set it off or failed to disarm it: his walk stops and the spell strikes his square.
    virtual void spring();

    int revealed = 0;
    int sprung = 0;
    int emitterX = 0;
    int emitterY = 0;
    int charges = 0;
    int disarmed = 0;

    // Whether the hero's trap sense reaches it.
    bool withinTrapSense();
    // Its level is below the hero's trap level.
    bool isOutclassed();
    // Outclassed and needing no emitter: he can carry it off.
    bool isPickable();

private:
    void setUpHiddenPicture();
    // The square its spell comes from for a target at (x, y).
    void spellOrigin(int targetX, int targetY, int* originX, int* originY);
    // Casts the definition's spell from its origin at (x, y); a missing spell is logged.
    void castAt(int x, int y, Hittable* caster, const char* cause);
    // Gone after springing (once), when the charges run out, or never.
    void applyTriggerRule();
    void placeWallEmitter(int dx, int dy);
    void placeFloorEmitter(int dx, int dy);
    void queueEmitterBlocker();
    void gainDisarmExperience();
    void removeForGood();
};

// The chance in percent the disarm question offers: five per level of the hero's trap level
// above the trap's less ten, never below 0.
int trapDisarmChance(int heroTrapLevel, int trapLevel);
// A stepper with this trap sense, trap level and sneakiness sets the trap off on the roll r
// (0 to 99).
bool trapRollFails(int trapSense, int trapLevel, int sneakiness, int r);
// Whether (x, y) of the level holds a trap the hero knows of (found, or within his trap sense)
// that can still go off: a walk stops before it.
bool holdsKnownTrap(Level* level, int x, int y);
