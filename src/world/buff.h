#pragma once
// A timed or permanent modifier carried by a creature: it adds to the creature's stat bonuses,
// skill levels (the hero only), damage and resistance, and may carry an icon, a halo drawn over
// its wearer, counters of hits or attacks after which it ends, and spells fired when its wearer
// hits or is hit. The spell database keeps buffs by value; a creature gets a heap copy through
// Hittable::applyBuff and owns it from then on.

#include <string>

#include "world/damage_types.h"
#include "engine/bob.h"
#include "platform/save_io.h"

class Item;
class Sprite;
struct SpellDef;

constexpr int kSecondaryStatCount = 22;
constexpr int kPrimaryStatCount = 6;
constexpr int kBuffSkillCount = 34;

class Buff {
public:
    Buff(std::string name, std::string icon);
    // Reads what save wrote. Icons are loaded again from their paths (only paths inside the data
    // folder); the halo and the source item are not kept.
    explicit Buff(SaveReader& in);
    Buff(const Buff&) = default;
    Buff& operator=(const Buff&) = default;
    virtual ~Buff();

    void save(SaveWriter& out) const;
    // The buff's tooltip at the mouse.
    void drawTooltip() const;
    // The player may take it off with a click: it says so and no item holds it.
    bool isRemovableByPlayer() const;

    Sprite* halo = nullptr;
    Bob haloBob;
    int secondary[kSecondaryStatCount] = {};
    int primary[kPrimaryStatCount] = {};
    int skill[kBuffSkillCount] = {};
    int fromItem = 0;
    int penalty = 0;
    // Set when the attacks or brittle counter runs out: the next buff update undoes and deletes it.
    int removeNow = 0;
    Item* sourceItem = nullptr;
    SpellDef* targetHitEffect = nullptr;
    int targetHitEffectPercentage = 100;
    SpellDef* playerHitEffect = nullptr;
    int playerHitEffectPercentage = 100;
    int multiBuff = 0;
    int removable = 0;
    int applyToPlayer = 1;
    // Never counted down nor expired by time.
    int permanent = 0;
    int artifact = 0;
    int allowStacking = 1;
    int bad = 0;
    int stackSize = 0;
    int brittle = 0;
    int attacks = 0;
    int manaUpkeep = 0;
    int manaUpkeepLeft = 0;
    std::string name;
    std::string description;
    std::string gameplayText;
    int invisible = 0;
    // One of the hero's statuses shown as a buff: it shows statusCount as its turns, never
    // turnsLeft.
    int status = 0;
    int destroyOnMove = 0;
    // A buff with 0 counts down but never expires by time.
    int usetimer = 1;
    int damage[kDamageTypeCount] = {};
    int resistance[kDamageTypeCount] = {};
    bool self = true;
    std::string extraText;
    int turnsLeft = 0;
    // The turns a status shows (the pending regeneration of food and drink).
    int statusCount = 0;
    std::string icon;
    std::string smallIcon;
    // Two buffs with the same icon sprite are the same buff to the hero's code.
    Sprite* iconSprite = nullptr;
    Sprite* smallIconSprite = nullptr;
};

// A buff icon: the sprite file at the path, cached under it, never purged and shown at its
// stored size, so every buff of one icon shares one sprite; null for an empty path.
Sprite* loadBuffIcon(const std::string& path);

// The buff icon at (left, top) is 32 pixels wide and high, its right and bottom edges included:
// when the mouse is over it and the slot holds a buff, draws that buff's tooltip and returns 1;
// otherwise draws nothing and returns 0.
int showBuffTooltipIfHovered(int mouseX, int mouseY, int left, int top, Buff** slot);
