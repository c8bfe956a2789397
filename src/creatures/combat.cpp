#include "creatures/combat.h"

#include "creatures/hero_hand.h"
#include "creatures/hero_skills.h"
#include "creatures/hittable.h"
#include "creatures/player.h"
#include "creatures/skill_db.h"
#include "engine/eye_candy.h"
#include "engine/fonts.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/text.h"
#include "levels/level.h"
#include "magic/spell_casting.h"
#include "platform/random.h"
#include "things/decorations.h"
#include "things/weapon.h"
#include "world/buff.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kCrossbowClass = 4;
constexpr int kAmmunitionKind = 6;
constexpr int kCrossbowKind = 4;
const SDL_Color kWhite = {255, 255, 255, 0};
const SDL_Color kBlack = {0, 0, 0, 0};
const SDL_Color kPink = {255, 210, 215, 0};

// A percentage roll, 0..99.
int roll() { return gameRand() / 328; }

bool isHero(const Hittable* creature) { return creature && creature == static_cast<Hittable*>(g_player); }

// The defender's square is in the hero's view this turn.
bool isVisible(const Hittable* creature) { return creature->square && creature->square->shown; }

int spriteWidth(const Hittable* creature) { return creature->bob.sprite ? creature->bob.sprite->width : 0; }
int spriteHeight(const Hittable* creature) { return creature->bob.sprite ? creature->bob.sprite->height : 0; }

// A rising pop-up icon over the creature.
void popUpOver(Hittable* creature, Sprite* icon) {
    if (!icon) return;
    spawnEyeCandyAt(creature->bob.x + spriteWidth(creature) / 2 - icon->width / 2, creature->bob.y, icon, 1, 0);
}

// An animation playing once over the middle of the creature.
void playCentredOn(Hittable* creature, Sprite* animation) {
    if (!animation) return;
    const int x = creature->bob.x + spriteWidth(creature) / 2 - animation->width / 2;
    const int y = creature->bob.y + spriteHeight(creature) / 2 - animation->height / 2;
    spawnEyeCandyAt(x, y, animation, 0, 0);
}

void playImpactOn(Hittable* creature, int type) { playCentredOn(creature, g_impactAnimations[type]); }

void spawnText(int x, int y, const std::string& text, SDL_Color colour) {
    SDL_Surface* rendered = renderStyledText(text.c_str(), TextStyle{g_fontMedium, colour, TextAlign::Left});
    if (!rendered) return;
    Sprite* sprite = new Sprite();
    sprite->fromSurface(rendered);
    spawnEyeCandyAt(x, y, sprite, 1, 1);
}

// A number rising from a random point of the creature's upper half, with a black shadow.
void floatNumberOver(Hittable* creature, int value, SDL_Color colour) {
    const int a = gameRand() / 8192;
    const int b = gameRand() / 8192;
    const int width = spriteWidth(creature);
    const int x = creature->bob.x + width * (a + 2) / 8;
    const int y = creature->bob.y + width / 2 - 8 * b;
    const std::string text = std::to_string(value);
    spawnText(x + 1, y + 1, text, kBlack);
    spawnText(x, y, text, colour);
}

// 2 when c > 0, else 1 when b > 0, else 0: the physical type an impact shows.
int lastPositive(const int physical[kPhysicalDamageTypeCount]) {
    if (physical[kBlasting] > 0) return kBlasting;
    if (physical[kSlashing] > 0) return kSlashing;
    return kCrushing;
}

std::string nameOf(Hittable* creature) { return creature->getName(); }

// "by the player", "by Gorm" or "by a goblin".
std::string causeOf(Hittable* attacker, bool alwaysArticle) {
    if (isHero(attacker)) return "by the player";
    if (attacker->hasCustomName && !alwaysArticle) return "by " + nameOf(attacker);
    return "by a " + nameOf(attacker);
}

// How a message names the attacker: its own name, "The goblin", or "Something".
std::string attackerWord(Hittable* attacker) {
    const std::string name = nameOf(attacker);
    if (attacker->hasCustomName) return name;
    return name.empty() ? "Something" : "The " + name;
}

// " you!", " Gorm!", " the goblin!" or " something!".
std::string defenderPart(Hittable* defender) {
    if (isHero(defender)) return " you!";
    const std::string name = nameOf(defender);
    if (defender->hasCustomName) return " " + name + "!";
    return name.empty() ? " something!" : " the " + name + "!";
}

// " Gorm!" or " the goblin!": the hero names his target.
std::string heroTarget(Hittable* defender) {
    return (defender->hasCustomName ? " " : " the ") + nameOf(defender) + "!";
}

// The positive amounts as "4 slashing, 2 toxic", in type order.
class Breakdown {
public:
    void add(int amount, int type) {
        if (amount <= 0) return;
        if (!text_.empty()) text_ += ", ";
        text_ += std::to_string(amount) + " " + g_damageTypeNames[type];
    }
    std::string inParentheses() const { return " (" + text_ + ")"; }

private:
    std::string text_;
};

int blockedPhysical(int amount, bool blocked) { return blocked ? amount / 4 : amount; }
int blockedElemental(int amount, bool blocked) { return blocked ? amount / 2 : amount; }


void strike(Hittable* attacker, Hittable* defender, int total, const std::string& cause) {
    playSound("impact");
    defender->takeDamage2(attacker, total, cause, 0, 0);
}

const char* noWeaponEffect(bool heroAttacks) {
    return heroAttacks ? "Your weapon has no effect!" : "The attack has no effect!";
}

const char* dodgeMessage(Hittable* defender) {
    return isHero(defender) ? "You dodge out of the way!" : "The monster dodges out of the way!";
}

void resolveMelee(Hittable* attacker, Hittable* defender, bool mayBeCountered);

// An on-hit spell fires always at 100 percent, else on a roll of its own.
bool onHitSpellFires(int percent) { return percent == 100 || roll() < percent; }

void playCastSound(SpellDef* spell) {
    if (!spell->sfx.empty()) playSound(spell->sfx.c_str());
}

// The hero holds a weapon of that weapon class in a hand.
bool holdsWeaponOfClass(int weaponClass) {
    for (Item* item : {g_player->weaponInSlot1, g_player->weaponInSlot2}) {
        Weapon* weapon = asWeapon(item);
        if (weapon && weapon->skill() == weaponClass) return true;
    }
    return false;
}

// Weapon abilities fire only with a weapon of their skill in hand, unarmed ones only bare-handed.
bool meetsWeaponCondition(const AbilityDef& ability) {
    if (ability.skill >= kSkillSwords && ability.skill <= kSkillStaves) return holdsWeaponOfClass(ability.skill);
    if (ability.skill == kSkillUnarmedCombat) return !g_player->weaponInSlot1 && !g_player->weaponInSlot2;
    return true;
}

// The abilities the hero has passed in their skills.
template <class Visit>
void forEachPassedAbility(Visit visit) {
    for (const auto& ability : g_abilityDefs) {
        if (ability->skill >= 0 && ability->skill < kSkillCount && ability->level < g_player->skillLevel[ability->skill]) {
            visit(*ability);
        }
    }
}

// The spells of the hero's buffs of one kind (struck or striking) that fire this time, each
// sounding as it fires.
void gatherBuffSpells(SpellDef* Buff::*spellOf, int Buff::*percentOf, std::vector<SpellDef*>* spells) {
    for (Buff* buff : g_player->buffs) {
        SpellDef* spell = buff->*spellOf;
        if (!spell || !onHitSpellFires(buff->*percentOf)) continue;
        playCastSound(spell);
        spells->push_back(spell);
    }
}

// Gathered before any is cast (a spell may change his buffs), then cast from his square at the
// other creature.
void castFromHeroAt(Hittable* other, const std::vector<SpellDef*>& spells) {
    Player* hero = g_player;
    for (SpellDef* spell : spells) castSpell(spell, hero->x, hero->y, other->x, other->y, hero, nullptr);
}

// The spells the hero's buffs and abilities fire when he strikes `defender`.
void castStrikeSpells(Hittable* defender) {
    std::vector<SpellDef*> spells;
    gatherBuffSpells(&Buff::targetHitEffect, &Buff::targetHitEffectPercentage, &spells);
    forEachPassedAbility([&](const AbilityDef& ability) {
        if (!ability.targetHitEffect || !meetsWeaponCondition(ability)) return;
        if (!onHitSpellFires(ability.targetHitEffectPercentage)) return;
        playCastSound(ability.targetHitEffect);
        showFloatingTextOver(defender, ability.targetHitEffect->name.c_str());
        spells.push_back(ability.targetHitEffect);
    });
    castFromHeroAt(defender, spells);
}

// The same for the hero struck by `attacker`: his struck spells, cast at the attacker.
void castStruckSpells(Hittable* attacker) {
    std::vector<SpellDef*> spells;
    gatherBuffSpells(&Buff::playerHitEffect, &Buff::playerHitEffectPercentage, &spells);
    forEachPassedAbility([&](const AbilityDef& ability) {
        if (!ability.playerHitEffect || !onHitSpellFires(ability.playerHitEffectPercentage)) return;
        playCastSound(ability.playerHitEffect);
        spells.push_back(ability.playerHitEffect);
    });
    castFromHeroAt(attacker, spells);
}

void castOnHitSpells(Hittable* attacker, Hittable* defender) {
    if (isHero(attacker)) castStrikeSpells(defender);
    if (isHero(defender)) castStruckSpells(attacker);
}

// The defender strikes back in place of the attack; that blow cannot itself be countered, so two
// creatures that always counter cannot trade counter-blows for ever.
void counterBlow(Hittable* attacker, Hittable* defender, bool seen) {
    if (seen) {
        playSound("metal_get");
        popUpOver(defender, g_iconCounter);
    }
    resolveMelee(defender, attacker, false);
}

// The physical damage of the hero's hand weapons (crossbows and ammunition do not strike in
// melee), each cut by its skill's penalty when he lacks that skill, and both by the dual-wield
// penalty when he lacks that one. Returns how many hands were penalised.
int addHandWeapons(Hittable* defender, int physical[kPhysicalDamageTypeCount]) {
    Player* hero = g_player;
    Item* const hands[2] = {hero->weaponInSlot1, hero->weaponInSlot2};
    int penalisedHands = 0;
    for (Item* item : hands) {
        Weapon* weapon = asWeapon(item);
        if (!weapon || weapon->skill() == kCrossbowClass) continue;
        const bool unskilled = hero->skillLevel[weapon->skill()] == 0;
        for (int t = 0; t < kPhysicalDamageTypeCount; ++t) {
            int value = std::max(0, weapon->damage[t] - defender->resistance[t]);
            if (unskilled) value = static_cast<int>(value / getTweakFloat("bad weapon penalty"));
            physical[t] += value;
        }
        if (unskilled) ++penalisedHands;
    }
    if (hands[0] && hands[1] && hero->skillLevel[kSkillDualWielding] == 0) {
        for (int t = 0; t < kPhysicalDamageTypeCount; ++t) {
            physical[t] = static_cast<int>(physical[t] / getTweakFloat("bad dual wield penalty"));
        }
    }
    return penalisedHands;
}

// The hero's elemental damage of a type from his hand weapons and his bonus damage.
int heroMeleeBonus(int type) {
    Player* hero = g_player;
    int bonus = hero->weaponSlot1Damage[type];
    for (Item* item : {hero->weaponInSlot1, hero->weaponInSlot2}) {
        Weapon* weapon = asWeapon(item);
        if (weapon && weapon->weaponClass() != kCrossbowKind && weapon->weaponClass() != kAmmunitionKind) {
            bonus += weapon->damage[type];
        }
    }
    return bonus;
}

// The hit sound of the attacker's own strongest-looking physical type (none for blasting).
void playPhysicalHitSound(Hittable* attacker) {
    const char* sound = g_damageTypeHitSounds[lastPositive(attacker->damage)];
    if (sound) playSound(sound);
}

// Melee power goes to the physical types that already deal damage, in equal shares, or wholly
// to crushing when none does.
void spreadMeleePower(int physical[kPhysicalDamageTypeCount], int power) {
    int dealing = 0;
    for (int t = 0; t < kPhysicalDamageTypeCount; ++t) dealing += physical[t] > 0 ? 1 : 0;
    if (dealing == 0) {
        physical[kCrushing] = power;
        return;
    }
    for (int t = 0; t < kPhysicalDamageTypeCount; ++t) {
        if (physical[t] > 0) physical[t] += power / dealing;
    }
}

void resolveMelee(Hittable* attacker, Hittable* defender, bool mayBeCountered) {
    const bool seen = isVisible(defender);
    const bool crit = roll() < attacker->secondaryTotal[kStatCrit];
    if (crit && seen) {
        popUpOver(defender, g_iconCrit);
        playSound("crit");
    }
    const int dodgeChance =
        defender->secondaryTotal[kStatDodge] - attacker->secondaryTotal[kStatEnemyDodgeReduction];
    if (roll() < dodgeChance && !crit) {
        if (seen) {
            popUpOver(defender, g_iconDodge);
            playSound("evade");
        }
        addMessage(dodgeMessage(defender));
        return;
    }
    const bool countered = roll() < defender->secondaryTotal[kStatCounter] && !crit;
    if (countered && mayBeCountered) {
        counterBlow(attacker, defender, seen);
        return;
    }
    const bool blocked = roll() < defender->secondaryTotal[kStatBlock] && !crit;
    if (blocked && seen) {
        playSound("metal_get");
        popUpOver(defender, g_iconBlock);
    }

    int physical[kPhysicalDamageTypeCount] = {};
    const int penalisedHands = isHero(attacker) ? addHandWeapons(defender, physical) : 0;
    for (int t = 0; t < kPhysicalDamageTypeCount; ++t) physical[t] += attacker->damage[t];
    playPhysicalHitSound(attacker);
    int power = attacker->secondaryTotal[kStatMeleePower] * (crit ? 2 : 1);
    for (int i = 0; i < penalisedHands; ++i) power /= 2;
    spreadMeleePower(physical, power);
    const int armour = defender->secondaryTotal[kStatArmourAbsorption];
    int dominant = kCrushing;
    for (int t = 0; t < kPhysicalDamageTypeCount; ++t) {
        physical[t] = std::max(0, physical[t] - armour);
        if (physical[t] > 0 && seen) playImpactOn(defender, t);
        if (physical[t] > physical[dominant]) dominant = t;
    }
    int strongest = physical[dominant];

    int elemental[kDamageTypeCount] = {};
    int elementalTotal = 0;
    for (int t = kPhysicalDamageTypeCount; t < kDamageTypeCount; ++t) {
        const int raw = (isHero(attacker) ? heroMeleeBonus(t) : 0) + attacker->damage[t];
        elemental[t] = std::max(0, raw - defender->resistance[t]);
        elementalTotal += elemental[t];
        if (elemental[t] > strongest) {
            dominant = t;
            strongest = elemental[t];
        }
        if (elemental[t] > 0) {
            if (g_damageTypeHitSounds[t]) playSound(g_damageTypeHitSounds[t]);
            if (seen) playImpactOn(defender, t);
        }
    }

    int total = blockedElemental(elementalTotal, blocked);
    Breakdown breakdown;
    for (int t = 0; t < kPhysicalDamageTypeCount; ++t) {
        physical[t] = blockedPhysical(physical[t], blocked);
        total += physical[t];
        breakdown.add(physical[t], t);
    }
    for (int t = kPhysicalDamageTypeCount; t < kDamageTypeCount; ++t) breakdown.add(elemental[t], t);

    if (total <= 0) {
        addMessage(noWeaponEffect(isHero(attacker)));
        castOnHitSpells(attacker, defender);
        return;
    }
    const std::string head = isHero(attacker)
                                 ? "You " + std::string(g_damageTypeVerbs[dominant]) + heroTarget(defender)
                                 : attackerWord(attacker) + " " + g_damageTypeVerbs3rd[dominant] + defenderPart(defender);
    addMessage(head + breakdown.inParentheses());
    strike(attacker, defender, total, causeOf(attacker, false));
    if (seen) floatNumberOver(defender, total, kWhite);
    castOnHitSpells(attacker, defender);
}

enum class AttackKind { Ranged, Thrown, Effect };

// Critical hit, dodge, counter (effect attacks only) and block, in that order. False when the
// attack ends there. Ranged and thrown attacks show their pop-ups whether or not the defender is
// in view; effect attacks only when it is.
bool rollOpening(AttackKind kind, Hittable* attacker, Hittable* defender, bool* crit, bool* blocked) {
    const bool seen = isVisible(defender);
    const bool shown = kind != AttackKind::Effect || seen;
    *crit = roll() < attacker->secondaryTotal[kStatCrit];
    if (*crit && shown) {
        popUpOver(defender, g_iconCrit);
        playSound("crit");
    }
    if (roll() < defender->secondaryTotal[kStatDodge] && !*crit) {
        if (shown) popUpOver(defender, g_iconDodge);
        playSound("evade");
        addMessage(dodgeMessage(defender));
        return false;
    }
    if (kind == AttackKind::Effect && roll() < defender->secondaryTotal[kStatCounter] && !*crit) {
        counterBlow(attacker, defender, seen);
        return false;
    }
    *blocked = roll() < defender->secondaryTotal[kStatBlock] && !*crit;
    if (*blocked && shown) {
        playSound("metal_get");
        popUpOver(defender, g_iconBlock);
    }
    return true;
}

// Each physical value of the hero's shot: the crossbow's and the missile's damage past the
// defender's resistance, halved without Archery, doubled on a critical hit.
void heroShot(Hittable* defender, Item* missile, bool crit, int shot[kPhysicalDamageTypeCount]) {
    Weapon* crossbow = asWeapon(g_player->rangedWeapon);
    if (crossbow && crossbow->skill() != kCrossbowClass) crossbow = nullptr;
    Weapon* bolt = asWeapon(missile);
    for (int t = 0; t < kPhysicalDamageTypeCount; ++t) {
        if (crossbow) shot[t] = std::max(0, crossbow->damage[t] - defender->resistance[t]);
        if (bolt) shot[t] += std::max(0, bolt->damage[t] - defender->resistance[t]);
        if (g_player->skillLevel[kSkillArchery] == 0) shot[t] /= 2;
        if (crit) shot[t] *= 2;
    }
}

// The hero's elemental damage of a type from his crossbow, the missile and his ranged bonus.
int heroRangedBonus(Item* missile, int type) {
    int bonus = g_player->weaponSlot8Damage[type];
    Weapon* launcher = asWeapon(g_player->rangedWeapon);
    if (launcher && (launcher->weaponClass() == kCrossbowKind || launcher->weaponClass() == kAmmunitionKind)) {
        bonus += launcher->damage[type];
    }
    if (Weapon* bolt = asWeapon(missile)) bonus += bolt->damage[type];
    return bonus;
}

// Crushing when it is strictly the largest, else blasting when at least slashing, else slashing.
int shotImpactType(const int shot[kPhysicalDamageTypeCount]) {
    if (shot[kCrushing] > shot[kSlashing] && shot[kCrushing] > shot[kBlasting]) return kCrushing;
    return shot[kBlasting] >= shot[kSlashing] ? kBlasting : kSlashing;
}

// The elemental types 3 to 15 of a thrown, effect or spell attack, each `raw(t)` past the
// defender's resistance, each shown (when `shown`) as a floating number and an impact. Returns
// their total.
template <class Raw>
int elementalDamage(Hittable* defender, bool shown, Raw raw) {
    int total = 0;
    for (int t = kPhysicalDamageTypeCount; t < kDamageTypeCount; ++t) {
        const int value = std::max(0, raw(t) - defender->resistance[t]);
        total += value;
        if (value > 0 && shown) {
            floatNumberOver(defender, value, g_damageTypeColours[t]);
            playImpactOn(defender, t);
        }
    }
    return total;
}

// How a thrown, effect or spell attack ends: a block (or magic resistance) quarters the physical
// part and halves the elemental; when nothing is left, only the message; else the blow, and the
// physical part floats up in the colour of its impact type when `showPhysical`.
struct Ending {
    int physical;
    int elementalTotal;
    int impactType;
    bool halved;
    const char* noEffectMessage;
    std::string cause;
    bool showPhysical;
};

void endAttack(Hittable* attacker, Hittable* defender, const Ending& end) {
    const int physical = blockedPhysical(end.physical, end.halved);
    const int total = physical + blockedElemental(end.elementalTotal, end.halved);
    if (total <= 0) {
        addMessage(end.noEffectMessage);
        return;
    }
    strike(attacker, defender, total, end.cause);
    if (end.showPhysical) floatNumberOver(defender, physical, g_damageTypeColours[end.impactType]);
}

// For the length of a throw by the hero, the damage of the Thrown Weapons abilities he has passed
// adds to his own, and is taken off again however the throw ends.
class ThrownAbilityDamage {
public:
    explicit ThrownAbilityDamage(bool heroThrows) : active_(heroThrows) {
        if (!active_) return;
        forEachPassedAbility([&](const AbilityDef& ability) {
            if (ability.skill != kSkillThrownWeapons) return;
            for (int t = 0; t < kDamageTypeCount; ++t) added_[t] += ability.damageBuffs[t];
        });
        for (int t = 0; t < kDamageTypeCount; ++t) g_player->damage[t] += added_[t];
    }
    ~ThrownAbilityDamage() {
        if (!active_) return;
        for (int t = 0; t < kDamageTypeCount; ++t) g_player->damage[t] -= added_[t];
    }
    ThrownAbilityDamage(const ThrownAbilityDamage&) = delete;
    ThrownAbilityDamage& operator=(const ThrownAbilityDamage&) = delete;

private:
    bool active_;
    int added_[kDamageTypeCount] = {};
};

bool anyPositive(const int physical[kPhysicalDamageTypeCount]) {
    return physical[kCrushing] > 0 || physical[kSlashing] > 0 || physical[kBlasting] > 0;
}

}  // namespace

void showFloatingTextOver(Hittable* creature, const char* text) {
    if (!text) return;
    const int rise = gameRand() / 8192;
    if (!g_fontMedium) return;
    const int width = spriteWidth(creature);
    const int x = creature->bob.x + width / 2 - textWidth(text, g_fontMedium) / 2;
    const int y = creature->bob.y + width / 2 - 8 * rise;
    spawnText(x + 1, y + 1, text, kBlack);
    spawnText(x, y, text, kPink);
}

void resolveMeleeAttack(Hittable* attacker, Hittable* defender) { resolveMelee(attacker, defender, true); }

void resolveRangedAttack(Hittable* attacker, Hittable* defender, Item* missile) {
    bool crit = false, blocked = false;
    if (!rollOpening(AttackKind::Ranged, attacker, defender, &crit, &blocked)) return;
    const bool hero = isHero(attacker);
    int shot[kPhysicalDamageTypeCount] = {};
    if (hero) {
        heroShot(defender, missile, crit, shot);
    } else {
        std::copy(attacker->damage, attacker->damage + kPhysicalDamageTypeCount, shot);
    }
    const int armour = defender->secondaryTotal[kStatArmourAbsorption];
    int physical = std::max(0, shot[kCrushing] + shot[kSlashing] + shot[kBlasting] - armour);
    if (physical > 0) playImpactOn(defender, shotImpactType(shot));
    Breakdown breakdown;
    for (int t = 0; t < kPhysicalDamageTypeCount; ++t) breakdown.add(shot[t], t);
    int elementalTotal = 0;
    for (int t = kPhysicalDamageTypeCount; t < kDamageTypeCount; ++t) {
        const int raw = attacker->damage[t] + (hero ? heroRangedBonus(missile, t) : 0);
        const int value = std::max(0, raw - defender->resistance[t]);
        elementalTotal += value;
        if (value > 0) playImpactOn(defender, t);
        breakdown.add(value, t);
    }
    const int total = blockedPhysical(physical, blocked) + blockedElemental(elementalTotal, blocked);
    if (total <= 0) {
        addMessage(hero ? "Your shot has no effect!" : "The attack has no effect!");
        return;
    }
    const std::string head = hero ? "You shoot" + heroTarget(defender) : attackerWord(attacker) + " shoots" + defenderPart(defender);
    addMessage(head + breakdown.inParentheses());
    strike(attacker, defender, total, causeOf(attacker, false));
    if (isVisible(defender)) floatNumberOver(defender, total, kWhite);
}

void resolveThrownAttack(Hittable* attacker, Hittable* defender) {
    bool crit = false, blocked = false;
    if (!rollOpening(AttackKind::Thrown, attacker, defender, &crit, &blocked)) return;
    const bool hero = isHero(attacker);
    const ThrownAbilityDamage abilityDamage(hero);
    const int armour = defender->secondaryTotal[kStatArmourAbsorption];
    int power = attacker->secondaryTotal[kStatMeleePower] * (crit ? 2 : 1);
    int impactType = kCrushing;
    Weapon* item = hero ? asWeapon(g_targetingItem) : nullptr;
    const bool throwsWeapon = item != nullptr;
    if (hero) {
        const bool unskilled = g_player->skillLevel[kSkillThrownWeapons] == 0;
        if (unskilled) power /= 2;
        if (throwsWeapon) {
            int weapon = 0;
            for (int t = 0; t < kPhysicalDamageTypeCount; ++t) weapon += std::max(0, item->damage[t] - defender->resistance[t]);
            weapon = std::max(0, weapon - armour);
            if (unskilled) weapon /= 2;
            power += weapon;
            impactType = lastPositive(item->damage);
        }
    }
    power += attacker->damage[kCrushing] + attacker->damage[kSlashing] + attacker->damage[kBlasting];
    if (!hero) power = std::max(0, power - armour);
    if (anyPositive(attacker->damage)) impactType = lastPositive(attacker->damage);
    if (power > 0) playImpactOn(defender, impactType);
    const int elementalTotal =
        elementalDamage(defender, true, [&](int t) { return (throwsWeapon ? item->damage[t] : 0) + attacker->damage[t]; });
    endAttack(attacker, defender,
              {power, elementalTotal, impactType, blocked, noWeaponEffect(hero), causeOf(attacker, true), true});
}

void resolveEffectAttack(Hittable* attacker, Hittable* defender, const int damage[kDamageTypeCount]) {
    bool crit = false, blocked = false;
    if (!rollOpening(AttackKind::Effect, attacker, defender, &crit, &blocked)) return;
    const bool hero = isHero(attacker);
    const bool seen = isVisible(defender);
    int power = attacker->secondaryTotal[kStatMeleePower] * (crit ? 2 : 1) + damage[kCrushing] + damage[kSlashing] +
                damage[kBlasting];
    if (!hero) power = std::max(0, power - defender->secondaryTotal[kStatArmourAbsorption]);
    const int impactType = lastPositive(damage);
    if (power > 0 && seen) playImpactOn(defender, impactType);
    const int elementalTotal = elementalDamage(defender, seen, [&](int t) { return damage[t]; });
    endAttack(attacker, defender,
              {power, elementalTotal, impactType, blocked, noWeaponEffect(hero), causeOf(attacker, false), seen});
}

int rollDeflect(Hittable*, Hittable* target) {
    const int r = gameRand() / 656;
    if (r >= target->secondaryTotal[kStatMagicResistance]) return 1;
    if (isVisible(target)) {
        playSound("metal_get");
        popUpOver(target, g_iconResist);
    }
    return 0;
}

void resolveSpellDamage(Hittable* caster, Hittable* target, const int flat[kDamageTypeCount],
                        const float factors[kDamageTypeCount], int, int allowHaywire, const char* causeText) {
    const bool seen = isVisible(target);
    const bool haywire = roll() < caster->secondaryTotal[kStatHaywire] && allowHaywire;
    if (haywire && seen) {
        popUpOver(target, g_iconHaywire);
        playSound("haywire");
    }
    const bool resisted = roll() < target->secondaryTotal[kStatMagicResistance] && !haywire;
    if (resisted && seen) {
        playSound("metal_get");
        popUpOver(target, g_iconResist);
    }
    const int magicPower = caster->secondaryTotal[kStatMagicPower];
    const float physicalFactor = factors[kCrushing] + factors[kSlashing] + factors[kBlasting];
    int physical = static_cast<int>(std::floor(physicalFactor * magicPower)) + flat[kCrushing] + flat[kSlashing] +
                   flat[kBlasting];
    if (!isHero(caster)) physical = std::max(0, physical - target->secondaryTotal[kStatArmourAbsorption]);
    const int impactType = lastPositive(flat);
    if (physical > 0 && seen) playImpactOn(target, impactType);
    const int elementalTotal = elementalDamage(target, seen, [&](int t) {
        return static_cast<int>(std::floor(factors[t] * magicPower)) + flat[t];
    });
    const char* noDamage = isHero(caster) ? "Your spell does no damage!" : "The spell does no damage!";
    endAttack(caster, target,
              {physical, elementalTotal, impactType, resisted, noDamage, causeText ? causeText : causeOf(caster, false), seen});
}

namespace {

// Mana by the tuning value of the name, up to the maximum, and only below it.
void restoreMana(Player* hero, const char* tweak) {
    const int maximum = hero->secondaryTotal[kStatMana];
    if (hero->mp < maximum) hero->mp = std::min(maximum, hero->mp + getTweakInt(tweak));
}

void castOnHero(const char* spellName, Player* hero) {
    if (SpellDef* spell = findSpellDefByName(spellName)) {
        castSpell(spell, hero->x, hero->y, hero->x, hero->y, hero, nullptr);
    }
}

// 5 to 10 blood splats of variants 0..5 on free floor up and left of him; one that finds no free
// square is not made.
void spillBlood(Player* hero) {
    Level* map = g_currentLevel;
    const int count = 5 + gameRand() / 5462;
    for (int i = 0; i < count; ++i) {
        const int variant = gameRand() / 5462;
        int x, y;
        if (!map || !findRandomFreeFloorInRect(map, &x, &y, hero->x - 2, hero->y - 2, hero->x + 1, hero->y + 1)) continue;
        queueSplat(map, x, y, "blood", variant);
    }
}

}  // namespace

void bloodMagicDrain(Player*, Hittable* victim) {
    Player* hero = g_player;
    if (!hero) return;
    const int level = hero->skillLevel[kSkillBloodMage];
    if (level < 1) return;
    Sprite* drain = getOrLoadAnimation("bloodmagic", "sprites/sfx/bloodmagic/bloodmagic", 7, 0, 150, true);
    spawnEyeCandyOn(&victim->bob, drain, 0, 1);
    switch (level) {
    case 1:
        restoreMana(hero, "blood magic inc level 0");
        break;
    case 2:
        restoreMana(hero, "blood magic inc level 1");
        castOnHero("Stolen Spirit", hero);
        break;
    case 3:
        restoreMana(hero, "blood magic inc level 2");
        castOnHero("Stolen Soul", hero);
        spillBlood(hero);
        break;
    default:
        break;
    }
}
