#pragma once
// Every creature of the dungeon but the hero: made from a MonsterDef (by the population, the
// spawner and spell effects) or read back from a saved level. Its stats come from the
// definition's fighter, wizard and rogue groups and the depth; its sprites from the definition's
// names, through a palette file or as a hue variant; it draws its status overlays, speech and
// health bar, describes itself, and saves its record after the creature's. Its turn is in
// monster_ai.cpp, its fighting and death in monster_combat.cpp.

#include "creatures/hittable.h"

#include <list>
#include <set>
#include <string>

class Item;
class Player;
class Quest;
class HueTurns;
class Sprite;
struct MonsterDef;

// Monster::statusBits.
enum MonsterStatus {
    kStatusConfused = 1,
    kStatusAsleep = 2,
    kStatusAfraid = 4,
    kStatusPeaceful = 8,
    kStatusRooted = 32,
    kStatusSlowed = 64,
};

class Monster : public Hittable {
public:
    // A new monster of that definition (never null), not yet placed: stats from its groups, the
    // tuning value "monster level adder" and the current level's depth; full life and mana.
    explicit Monster(MonsterDef* definition);
    // Reads the record Monster::save wrote. A definition index or quest that this game does not
    // have fails the load (the registry then deletes the half-read monster).
    explicit Monster(SaveReader& in);
    // Leaves its group and every list on its level, and takes its name off everything that
    // points at it: mines it laid, spells it timed on the hero and the level's creatures, tame
    // monsters fighting it, the hero's charmed ally.
    ~Monster() override;

    void save(SaveWriter& out) override;
    int getTypeId() override;
    int isLiving() override;
    int isMonster() override;
    int showsAttackCursor() override;
    // "" for an invisible monster beyond the hero's trap sense; its own name when it has one;
    // the definition's display name; "Monster" without a definition.
    std::string getName() override;
    // The definition's text, how it stands towards the hero and each condition it suffers.
    std::string getDescription() override;
    void endAttackAnimation() override;
    // The glow of a named monster, the monster with its buffs' halos, and its status overlays;
    // an invisible monster only as an outline, and only within the hero's trap sense.
    void draw() override;
    // Its speech over its head, and its health bar while the mouse is over its square.
    void drawOverlay() override;
    // Its animations; then a queued move once no animation holds its square.
    void animate(int ms) override;
    // Keeps the level's object and monster lists and the square's list in step, and (a move,
    // flag 0) sets off the mines and steps on whatever lies on its new square. Outside the map it stands on no square but stays listed.
    void placeAt(int x, int y, Level* level, int flag) override;
    // "Attack Monster"; null for a corpse.
    const char* getActionName() override;
    void recomputeStats() override;
    // The hero's melee on it from a side square: one blow, or one per multi-attack of his
    // buffs, each running whether or not an earlier one killed it. 0 when he cannot strike it.
    int activate() override;
    // The hero throws one of the weapon stack at it: his throw, the missile's flight (without a
    // missile sprite it lands on this square), the weapon's spell, the thrown attack, perhaps the
    // weapon back on the floor; the last one of the stack is used up.
    void receiveThrownWeapon(Item* weapon);
    // Its whole turn: corpse timer, regeneration, buffs and timed spells, wounds, timed states;
    // then a tame monster's turn, or sleep, flight, attack or a step, and noticing the hero.
    void onTurn() override;
    // Damage without an attacker (fire, bleeding, buffs): wakes and angers it, and at 0 life it
    // dies, worth experience by its strength against the hero's level. True when it is dead.
    bool takeDamage(int amount, std::string cause, int, int) override;
    // Damage from an attack: wakes it and makes it aware, leaves a splat, and at 0 life it dies,
    // worth its experience value, its corpse moved off a square nothing may lie on. Either
    // operation ends with the noise of the fight, which may wake monsters nearby.
    bool takeDamage2(Hittable* attacker, int amount, std::string cause, int, int) override;

    virtual int isAllyTargetable();
    // Within five squares, in a clear line, and from a square the hero sees this turn.
    virtual bool canCastAtPlayer();
    // A blow at a creature on a side square, with the attack animation; at the hero, its on-hit
    // spell and perhaps a theft.
    virtual void attack(Hittable* target);
    virtual void playAttackTowardsPlayer();
    // A tame monster's turn: it fights its target, or follows the hero and picks the nearest
    // monster it can see.
    virtual void allyTurn();
    // One of the definition's spells, aimed by its hint: the hero, itself, a living monster or a
    // corpse near it, or a free square for a mine. Always true.
    virtual bool castRandomSpell();
    virtual void stealFromBelt();
    // Every sprite of the definition, through its palette file (or as its hue variant), marked
    // to go at level changes; then the Bob shows the resting sprite, or the last frame of the
    // death for a corpse.
    virtual void loadSprites();

    // The same sprites as hue variant `variant` (-1 draws one from 0 to 356).
    void loadPalettedSprites(int variant);
    // Lets go of every sprite it holds, its Bob's too, and of the eye candy and pending animations
    // on its Bob, before a level change purges them; loadSprites fetches them again.
    void forgetSprites();
    // Clears the status bits and the turn counters of the current turn and reloads the sprites.
    void resetAi();
    // How hurt it looks, for the hover tooltip; "" when unhurt.
    std::string getInjuryText();
    // The other stands on one of the four side squares (never a diagonal).
    bool isAdjacent4(GameObj* other);

    int turnsDead = 0;
    int deathMark = 0;
    int attacking = 0;
    int aware = 0;
    int awareTurns = 0;
    int statusBits = 0;
    Sprite* dieSprite = nullptr;
    Sprite* idleSprites[4] = {};    // LeftRightUpDown
    Sprite* attackSprites[4] = {};  // RightLeftUpDown
    Sprite* hitSprites[4] = {};     // RightLeftUpDown
    Sprite* beamSprites[4] = {};    // RightLeftUpDown
    Sprite* castSprite = nullptr;
    Sprite* restSprite = nullptr;
    MonsterDef* def = nullptr;
    Quest* quest = nullptr;
    Hittable* tameTarget = nullptr;
    Monster* commander = nullptr;
    std::string groupName;
    std::list<Monster*> groupMembers;
    std::string speechLine;
    int speechTurns = 0;
    int dead = 0;
    int zooMonster = 0;
    int hordeMember = 0;
    int insolent = 0;
    int fearTurns = 0;
    int sleepTurns = 0;
    int confusedTurns = 0;
    int blindTurns = 0;
    int xpValue = 20;
    int xpAwarded = 0;
    Item* stolenItem = nullptr;
    int tame = 0;
    int tameTurns = 0;
    int rootTurns = 0;
    int reservedA = 0;
    int reservedB = 0;
    int blindRadius = 0;
    int mushroomTurns = 0;
    int mushroomPending = 0;
    std::string customName;
    int zomby = 0;
    // The hue its sprites were turned by when drawn for this monster (-1: none drawn), so sprites
    // made again after a level change keep its colours.
    int drawnHue = -1;

protected:
    void drawStatusOverlays();

private:
    // An invisible monster the hero is too far from to sense.
    bool hiddenFromHero() const;
    // The Bob shows the resting sprite, or a corpse the last frame of its death.
    void showRestingSprite();
    void drawHealthBar();
    // The screen row of the figure's head in its current frame (the Bob placed).
    int headTop() const;
    // Takes this monster off what the level's creatures and the hero hold of it.
    void forgetEverywhere();
    // Off its level's monster list (the level's object list is the level's own business).
    void leaveMonsterList();

    // The turn (monster_ai.cpp).
    void face(int lrud);
    // The alert pop-up over it, when the hero sees its square.
    void popUpAlert();
    // At once, or after the animation passing over its square.
    void moveTo(int newX, int newY);
    void corpseTurn();
    void sufferWounds();
    void sleepingTurn();
    void actAwake(bool heroInvisible);
    void fleeStep(int* dx, int* dy);
    // True when the turn ended with a spell or a blow.
    bool hostileTurn(int* dx, int* dy);
    // One square towards (toX, toY), a diagonal reduced to one axis.
    void approachStep(int toX, int toY, bool wallRule, int* dx, int* dy);
    void unawareStep(bool heroInvisible, int* dx, int* dy);
    void updateAwareness(bool heroInvisible);
    void moveBy(int dx, int dy);
    void pathStepTowardsHero();
    void playCastAnimation();
    // The first monster of the level within spell reach: a corpse two turns old, or a living one.
    Monster* firstMonsterInReach(bool wantCorpse);
    void allyStep(int toX, int toY, bool towardsTarget);

    // Fighting and dying (monster_combat.cpp).
    void castOnHitSpellAt(Hittable* target);
    void heroBlow();
    // A monster the hero's blow has killed while he holds a "Fruitful Staff" leaves a fruit.
    void dropFruitOfStaff(const Player& hero);
    void reportDamage(int amount, const std::string& cause) const;
    void announceDeath();
    void countZooDeath();
    void dieWithoutAttacker();
    void dieOfAttack(Hittable* attacker);
    // What a dead monster leaves on its square: gold a midas blow earned, what it stole from the
    // belt, and now and then a pile of its own.
    void dropMidasGold();
    void dropStolenItem();
    void dropLootGold();
    void becomeCorpse();
    // A neighbour a corpse may lie on, when its own square is not one.
    void chooseCorpseSquare(int* corpseX, int* corpseY);
    void makeFightingNoise();
};

// A sprite file shown as hue variant `variant`, cached as path + "_" + variant and dropped at
// level changes.
// `turns`, for the same variant, is shared by the sprites of one monster.
Sprite* loadPalettedSprite(const char* path, int variant, HueTurns* turns = nullptr);
// Puts in the sprite cache every sprite a new monster of the kind shows (through its palette or
// its fixed hue; of a kind with a hue per monster, the files in their own colours, which each
// monster's hue is made from), so that making one reads no file.
void prepareKindSprites(const MonsterDef& def);
// The cache keys of those sprites.
void addKindSpriteKeys(const MonsterDef& def, std::set<std::string>& keys);
// The distance between two squares, truncated: sqrt(dx * dx + dy * dy) in single precision.
int gridDistance(int x1, int y1, int x2, int y2);
float sqrtFloat(float value);
