#pragma once
// The base of every creature (the monsters and the hero): hit points and mana, six primary and
// twenty-two secondary stats (base, bonus, total, percentage), damage and resistance by damage
// type, the buffs it carries and owns, the spells timed to fire on it, pending regeneration, a
// queued move and the status words for oil, burning, bleeding and paralysis.

#include <list>
#include <vector>

#include "world/buff.h"
#include "world/damage_types.h"
#include "levels/game_obj.h"

struct SpellDef;

enum SecondaryStat {
    kStatLife = 0,
    kStatMana,
    kStatMeleePower,
    kStatMagicPower,
    kStatCrit,
    kStatHaywire,
    kStatDodge,
    kStatBlock,
    kStatCounter,
    kStatEnemyDodgeReduction,
    kStatArmourAbsorption,
    kStatMagicResistance,
    kStatSneakiness,
    kStatLifeRegen,
    kStatManaRegen,
    kStatWandBurn,
    kStatTrapLevel,
    kStatTrapSense,
    kStatSight,
    kStatSmithing,
    kStatTinkerer,
    kStatAlchemy,
};

enum PrimaryStat { kStatBrawn = 0, kStatAcumen, kStatAgility, kStatGuile, kStatGrit, kStatSavvy };

// The secondary statistics every creature derives from its primary totals alone, hero and
// monster alike; the others come out zero.
void secondaryStatsFromPrimaries(const int primary[kPrimaryStatCount], int secondary[kSecondaryStatCount]);

// A spell waiting to fire on a creature.
struct TimedSpell {
    int turnsLeft = 0;
    // Fires every turn until its count runs out, instead of once at the end.
    int repeat = 0;
    SpellDef* spell = nullptr;
    Hittable* caster = nullptr;
};

class Hittable : public GameObj {
public:
    Hittable();
    // The GameObj record, then the creature's own (save). Hit points, mana, buffs and timed
    // spells are not in it: the subclasses restore what they keep.
    explicit Hittable(SaveReader& in);
    // Deletes the buffs it still carries.
    ~Hittable() override;

    void save(SaveWriter& out) override;
    int getTypeId() override;
    bool isHittable() override;
    bool isCreature() override;
    // The GameObj drawing, then the halos of its buffs while it lives.
    void draw() override;
    // Its own animation, then the halos'.
    void animate(int ms) override;
    // One point of pending life and mana regeneration each, while below the maximum.
    void onTurn() override;
    int addParalysedTurns(int turns) override;

    // Derives the totals; the subclasses decide how.
    virtual void recomputeStats();
    // Takes ownership of the buff and adds its modifiers; a buff that empties the creature's
    // health kills it.
    virtual void applyBuff(Buff* buff);
    // Takes the buff's modifiers off again; the buff stays in `buffs` (the caller removes it).
    virtual void removeBuff(Buff* buff);
    // Once a turn: timed buffs count down; expired buffs and buffs asked to go are undone, then
    // deleted.
    virtual void updateBuffs();
    virtual int addToStatusCounter(int n);
    // Holds its place in the order of the virtual operations, which the classes deriving from a
    // creature append to; nothing asks it, and every creature answers true.
    virtual bool reservedVirtualSlot();

    // Once a turn: counts the timed spells down and drops those that are done; a repeating one
    // is cast on its square every turn while the creature lives, a one-shot one when its count
    // runs out, each with its stored caster (on the current level only).
    void tickTimedSpells();

    int damage[kDamageTypeCount] = {};
    int resistance[kDamageTypeCount] = {};
    std::vector<Buff*> buffs;
    std::list<TimedSpell> timedSpells;
    int hp = 1;
    int mp = 1;
    // Gold dropped at the monster's death, scaled by a tuning value.
    int midas = 0;
    int pendingHpRegen = 0;
    int pendingMpRegen = 0;
    // Messages use its own name, without an article.
    int hasCustomName = 0;
    int moveQueued = 0;
    int moveX = -1;
    int moveY = -1;
    int secondaryBase[kSecondaryStatCount] = {};
    int secondaryBonus[kSecondaryStatCount] = {};
    int secondaryTotal[kSecondaryStatCount] = {};
    // The fighter, wizard and rogue groups the subclasses derive the primaries from.
    int groupF = 0;
    int groupW = 0;
    int groupR = 0;
    int primaryBase[kPrimaryStatCount] = {};
    int primaryBonus[kPrimaryStatCount] = {};
    int primaryTotal[kPrimaryStatCount] = {};
    int secondaryPercent[kSecondaryStatCount];
    int primaryPercent[kPrimaryStatCount];
    // Two further (value, percent) pairs; only the hero uses them.
    int extraStats[2][2] = {{0, 100}, {0, 100}};
    int oiled = 0;
    int burning = 0;
    int burningTurns = 0;
    int bleeding = 0;
    int bleedingTurns = 0;
    int paralysedTurns = 0;
    // Kept and counted down by the monster; not saved here.
    int statusCounter = 0;

protected:
    // The halos of the buffs that have one, over the Bob where it was last placed.
    void drawBuffHalos();

private:
    bool addBuffModifiers(const Buff* buff, int sign);
};
