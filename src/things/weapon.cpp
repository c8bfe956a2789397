/*
 * Handles weapons from equipping to firing. Hand weapons and crossbows change the hero while
 * equipped: onEquip records the slot, applies penalty and artifact buffs, adds the held bonuses
 * and recomputes his statistics, and onUnequip takes these back. Thrown weapons and ammunition are
 * readied instead, then fired at a square or monster, where the missile's landing square decides
 * who is struck. Both paths work on the global hero, and readied shots share the global targeting
 * item. A spent stack is queued for deletion, not deleted at once, because the attack code still
 * uses it.
 */
#include "things/weapon.h"

#include <algorithm>
#include <cstdio>

#include "creatures/combat.h"
#include "creatures/hero_hand.h"
#include "creatures/hero_skills.h"
#include "creatures/monster.h"
#include "creatures/player.h"
#include "creatures/skill_db.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/visual_effects.h"
#include "magic/hero_casting.h"
#include "magic/spell_casting.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "things/inventory.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"
#include "creatures/world_tick.h"
#include "things/tutorial_steps.h"

const char* const kBadWeaponBuffName = "Bad Weapon!";
const char* const kHandsFullBuffName = "Hands Full!";

namespace {

const SerializableRegistrar<Weapon> registerWeapon("Weapon");

const char* const kBadWeaponIcon = "skills/unskilled_weapon.png";
const char* const kHandsFullIcon = "skills/unskilled_dualwield.png";
const char* const kBadWeaponText =
    "You are using a weapon that you don't know how to use. Your attacks will be less effective until you get rid of it!";
const char* const kHandsFullText =
    "You aren't ambidextrous enough to be able to wield a weapon in each hand. Your attacks will be less effective until "
    "you let go of one weapon!";

// These two classes stack, are refused by each equipment slot and are aimed through the targeting
// item instead of being held.
bool isBeltClass(int weaponClass) { return weaponClass == kWeaponThrown || weaponClass == kWeaponAmmunition; }

Buff* findHeroBuff(Player* hero, const char* name) {
    for (Buff* buff : hero->buffs) {
        if (buff->name == name) return buff;
    }
    return nullptr;
}

// The first buff of that name leaves the hero and is deleted (he owns penalty buffs).
void dropHeroBuff(Player* hero, const char* name) {
    Buff* buff = findHeroBuff(hero, name);
    if (!buff) return;
    hero->removeBuff(buff);
    // removeBuff must leave the buff in the list: find would otherwise return end(), which erase
    // does not accept. The delete comes last because both steps before it still need the pointer.
    hero->buffs.erase(std::find(hero->buffs.begin(), hero->buffs.end(), buff));
    delete buff;
}

// Within a set of four hero animations: up, left, right, down.
int animationWithin(int facing) {
    // The result is added to the first index of a set, so the hero's sprites must keep each set of
    // four in this order. Any other facing value falls to down.
    switch (facing) {
    case kFacingUp: return 0;
    case kFacingLeft: return 1;
    case kFacingRight: return 2;
    default: return 3;
    }
}

// East or west when the target lies that way at all, else north unless it lies below.
int facingTowardSquare(const Player* hero, int x, int y) {
    if (x > hero->x) return kFacingRight;
    if (x < hero->x) return kFacingLeft;
    return y <= hero->y ? kFacingUp : kFacingDown;
}

// East or west by column, else south when below, else north.
int facingTowardTarget(const Player* hero, int x, int y) {
    if (x > hero->x) return kFacingRight;
    if (x < hero->x) return kFacingLeft;
    return y > hero->y ? kFacingDown : kFacingUp;
}

void playHeroShot(Player* hero, int firstAnimation, int facing) {
    playSound("bow");
    // Blocks until the shot has been shown; only then does the hero take the new facing and his
    // idle sprite.
    playAnimationBlocking(&hero->bob, hero->sprites[firstAnimation + animationWithin(facing)]);
    hero->facing = facing;
    hero->setIdleSprite();
}

// Firing and throwing show the hero: every buff that hides him ends.
void endHeroInvisibility(Player* hero) {
    // Collected first because erasing from the list while walking it would invalidate the loop.
    std::vector<Buff*> ended;
    for (Buff* buff : hero->buffs) {
        if (buff->invisible) ended.push_back(buff);
    }
    for (Buff* buff : ended) {
        hero->removeBuff(buff);
        hero->buffs.erase(std::find(hero->buffs.begin(), hero->buffs.end(), buff));
        delete buff;
    }
}

// The arrow flying toward (x, y) from the hero's square.
const char* arrowDirection(const Player* hero, int x, int y) {
    // Rows decide before columns here, the reverse of the facing helpers: from (5, 5) toward (6,
    // 9) the arrow is "s" while the hero faces right. His own square gives "n".
    if (y < hero->y) return "n";
    if (y > hero->y) return "s";
    if (x < hero->x) return "w";
    if (x > hero->x) return "e";
    return "n";
}

Sprite* cachedSpriteFile(const std::string& key, const std::string& path) {
    // A definition without a sprite path yields null, so callers must accept a missing missile
    // picture.
    if (path.empty()) return nullptr;
    const std::string file = dataPath(path);
    return getOrLoadSprSprite(key.c_str(), file.c_str(), nullptr, false, false, false);
}

// The definition's on-hit spell cast from the hero at the landing square.
void castHitSpell(ItemDef* def, Player* hero, int x, int y) {
    SpellDef* spell = def ? def->hitSpell : nullptr;
    if (!spell) return;
    if (!spell->sfx.empty()) playSound(spell->sfx.c_str());
    castSpell(spell, hero->x, hero->y, x, y, hero, nullptr);
}

// Ammunition needs a crossbow in slot 8.
bool checkCrossbow(Player* hero) {
    if (hero->rangedWeapon) return true;
    addMessage("You have no crossbow!");
    Sprite* popUp = getOrLoadPngSprite("ui/no_crossbow.png", dataPath("ui/no_crossbow.png").c_str(), false);
    if (popUp) {
        const int width = hero->bob.sprite ? hero->bob.sprite->width : 0;
        // Centres the pop-up over the hero: at x 100 with a hero 32 wide and a picture 48 wide it
        // starts at 100 + 16 - 24 = 92.
        spawnEyeCandyAt(hero->bob.x + width / 2 - popUp->width / 2, hero->bob.y, popUp, 1, 0);
    }
    return false;
}

// The sum of the recovery bonuses of the Thrown Weapons abilities the hero has passed.
int recoveryBonus(const Player* hero) {
    int bonus = 0;
    for (const auto& ability : g_abilityDefs) {
        // Ability levels count from below the skill level: at skill level 3 the abilities of
        // levels 0, 1 and 2 add their amounts.
        if (ability->skill == kSkillThrownWeapons && ability->level < hero->skillLevel[kSkillThrownWeapons]) {
            bonus += ability->recoveryAmount;
        }
    }
    return bonus;
}

Player* heroAs(GameObj* user) {
    Player* hero = g_player;
    return hero && user == static_cast<GameObj*>(hero) ? hero : nullptr;
}

// Adds (sign 1) or takes away (sign -1) one bonus array.
template <size_t N>
void addInto(int (&to)[N], const int (&from)[N], int sign) {
    // Both arrays share the deduced size N, so a mismatch of lengths fails to compile instead of
    // running past the end.
    for (size_t i = 0; i < N; ++i) to[i] += sign * from[i];
}

}  // namespace

Weapon* asWeapon(Item* item) {
    // The type tag is checked first and the cast confirms it; null, or an item of another sort,
    // gives null.
    if (!item || item->type != kItemWeapon) return nullptr;
    return dynamic_cast<Weapon*>(item);
}

bool heroHasUnskilledWeapon() {
    Player* hero = g_player;
    if (!hero) return false;
    // Only the two hands are judged; a crossbow in the launcher slot does not count. A hand item
    // that is not a Weapon is skipped.
    for (Item* item : {hero->weaponInSlot1, hero->weaponInSlot2}) {
        Weapon* weapon = asWeapon(item);
        if (weapon && hero->skillLevel[weapon->skill()] == 0) return true;
    }
    return false;
}

bool heroHandsAreFull() {
    Player* hero = g_player;
    // Counts whatever item fills each hand, weapon or not, and one level of dual wielding is
    // enough to lift the penalty.
    return hero && hero->weaponInSlot1 && hero->weaponInSlot2 && hero->skillLevel[kSkillDualWielding] == 0;
}

Buff* makeWeaponPenaltyBuff(const char* name) {
    // Compared by content, not by pointer. Any name other than the bad-weapon one gets the
    // hands-full icon and text. The caller takes over the new buff.
    const bool badWeapon = std::string(name) == kBadWeaponBuffName;
    const char* icon = badWeapon ? kBadWeaponIcon : kHandsFullIcon;
    Buff* buff = new Buff(name, "");
    buff->iconSprite = getOrLoadSprSprite(icon, icon, nullptr, true, false, false);
    buff->description = badWeapon ? kBadWeaponText : kHandsFullText;
    buff->turnsLeft = 1;
    buff->status = 1;
    buff->statusCount = 0;
    return buff;
}

void applyWeaponPenaltiesToHero() {
    Player* hero = g_player;
    if (!hero) return;
    // The search by name keeps each penalty single when the second hand is filled as well. This
    // function only adds; onUnequip takes the buffs off.
    if (heroHasUnskilledWeapon() && !findHeroBuff(hero, kBadWeaponBuffName)) {
        hero->applyBuff(makeWeaponPenaltyBuff(kBadWeaponBuffName));
    }
    if (heroHandsAreFull() && !findHeroBuff(hero, kHandsFullBuffName)) {
        hero->applyBuff(makeWeaponPenaltyBuff(kHandsFullBuffName));
    }
}

Weapon::Weapon(ItemDef* definition) {
    type = kItemWeapon;
    def = definition;
    kind = definition ? definition->index : 0;
    // The weapon keeps its own copy of the damage, which is saved with it, so later changes to one
    // weapon do not touch the definition.
    if (definition) std::copy(std::begin(definition->damage), std::end(definition->damage), damage);
    setupSprite();
}

Weapon::Weapon(SaveReader& in) : EquipmentItem(in) {
    // The reads must follow the order in save. The artifact record is present only when its flag
    // is set, so misreading the flag would shift everything after it.
    readKind(in, g_weaponDefs, KindMatch::Last, "Weapon");
    for (int& value : damage) value = in.readInt();
    isArtifactFlag = in.readInt();
    if (isArtifactFlag) artifactInfo.load(in);
    if (in.failed()) return;
    setupSprite();
}

void Weapon::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
    for (int value : damage) out.writeInt(value);
    out.writeInt(isArtifactFlag);
    if (isArtifactFlag) artifactInfo.save(out);
}

int Weapon::getTypeId() { return getSerializableRegistry()->findTypeId("Weapon"); }

void Weapon::setupSprite() {
    if (def && !def->iconFile.empty()) {
        setIcon(def->iconFile);
        showIconFrame(def->iconNo);
    }
    // Follows from the class, so it is set again here after a load instead of being read from the
    // save.
    stackable = isBeltClass(weaponClass()) ? 1 : 0;
    // The artifact's buff shows the weapon's own icon and must be pointed at it again whenever the
    // icon is set.
    if (isArtifactFlag && artifactInfo.stats) artifactInfo.stats->iconSprite = icon;
}

// Without a definition the weapon counts as a sword, which also decides its skill and the slots it
// fits.
int Weapon::weaponClass() const { return def ? def->weaponClass : kWeaponSword; }
int Weapon::skill() const { return weaponClassOf(weaponClass()); }

bool Weapon::canEquipIn(int slot) {
    const int cls = weaponClass();
    if (cls == kWeaponCrossbow) return slot == kEquipLauncher;
    if (isBeltClass(cls)) return false;
    return slot == kEquipFirstHand || slot == kEquipSecondHand;
}

int Weapon::use() {
    Player* hero = g_player;
    if (!hero) return 0;
    const int cls = weaponClass();
    // Belt classes are only readied here; the shot itself comes through useAtSquare or useOn.
    if (isBeltClass(cls)) {
        g_selectedSpell = nullptr;
        g_targetingItem = this;
        if (g_tutorialMode) tutorialTrigger(kTutorialEquipAbility, "Weapon");
        return 0;
    }
    if (cls == kWeaponCrossbow) return 0;
    for (int slot : {kEquipFirstHand, kEquipSecondHand}) {
        Item** entry = hero->equipmentSlot(slot);
        Item* role = slot == kEquipFirstHand ? hero->weaponInSlot1 : hero->weaponInSlot2;
        // A hand is free only when both the equipment entry and the hero's hand pointer are empty.
        // The first hand is tried before the second.
        if (*entry || role) continue;
        onEquip(slot);
        *entry = this;
        removeItemFromInventory(this);
        inInventory = 0;
        for (Item*& beltSlot : hero->belt) {
            if (beltSlot == this) beltSlot = nullptr;
        }
        return 0;
    }
    // Reached only when neither hand was free: the weapon changes places with the first held item
    // that is not itself.
    for (int slot : {kEquipFirstHand, kEquipSecondHand}) {
        Item* old = slot == kEquipFirstHand ? hero->weaponInSlot1 : hero->weaponInSlot2;
        if (!old || old == this) continue;
        // Noted before anything moves, since it decides below whether the old weapon goes into the
        // pack.
        const bool fromPack = isInInventoryGrid(this);
        // The old weapon goes first, so its bonuses and penalties are gone before the new one is
        // judged.
        old->onUnequip(slot);
        onEquip(slot);
        *hero->equipmentSlot(slot) = this;
        if (fromPack) {
            // The new weapon leaves the pack before the old one enters, so the space it frees can
            // be used.
            removeItemFromInventory(this);
            inInventory = 0;
            addItemToInventory(old, 0);
        }
        for (Item*& beltSlot : hero->belt) {
            // A belt entry that held the new weapon now holds the old one, so the same entry swaps
            // them back.
            if (beltSlot == this) beltSlot = old;
        }
        return 0;
    }
    return 0;
}

void Weapon::addHeldBonus() {
    Player* hero = g_player;
    // The held flag stops a second call from adding the bonuses twice.
    if (!hero || heldBonus_.held || !def) return;
    // The exact amounts given are recorded, and removal subtracts this record. Recomputing them
    // later could differ, because the hero's skill level may have changed which abilities count.
    heldBonus_ = HeldBonus{};
    heldBonus_.held = true;
    addInto(heldBonus_.secondary, def->secondaryBonus, 1);
    addInto(heldBonus_.primary, def->primaryBonus, 1);
    addInto(heldBonus_.skill, def->skillBonus, 1);
    // The skill bonus first: the abilities counted are those below the level it gives.
    for (int i = 0; i < kSkillCount; ++i) {
        hero->skillBonus[i] += heldBonus_.skill[i];
        hero->skillLevel[i] += heldBonus_.skill[i];
    }
    const int tree = skill();
    for (const auto& ability : g_abilityDefs) {
        // With a skill level of 2 and a weapon that adds 1, the level is already 3 here, so an
        // ability of level 2 counts too.
        if (ability->skill != tree || ability->level >= hero->skillLevel[tree]) continue;
        addInto(heldBonus_.secondary, ability->secondaryBuffs, 1);
        addInto(heldBonus_.primary, ability->primaryBuffs, 1);
    }
    addInto(hero->secondaryBonus, heldBonus_.secondary, 1);
    addInto(hero->primaryBonus, heldBonus_.primary, 1);
}

void Weapon::subtractHeldBonus(Player& hero) const {
    // Leaves the record as it was, so calling this twice would subtract twice; removeHeldBonus
    // clears the record after it.
    if (!heldBonus_.held) return;
    addInto(hero.secondaryBonus, heldBonus_.secondary, -1);
    addInto(hero.primaryBonus, heldBonus_.primary, -1);
    for (int i = 0; i < kSkillCount; ++i) {
        hero.skillBonus[i] -= heldBonus_.skill[i];
        hero.skillLevel[i] -= heldBonus_.skill[i];
    }
}

void Weapon::removeHeldBonus() {
    Player* hero = g_player;
    if (!hero || !heldBonus_.held) return;
    subtractHeldBonus(*hero);
    heldBonus_ = HeldBonus{};
}

void Weapon::onEquip(int slot) {
    Player* hero = g_player;
    if (!hero) return;
    // The hand pointers are set first because the penalty checks below read them.
    if (slot == kEquipSecondHand) hero->weaponInSlot2 = this;
    if (slot == kEquipFirstHand) hero->weaponInSlot1 = this;
    if (slot == kEquipLauncher) {
        // The launcher fills its equipment entry here, whereas for a hand use writes the entry
        // itself.
        hero->rangedWeapon = this;
        *hero->equipmentSlot(kEquipLauncher) = this;
    }
    // Runs before the held bonus is added, so a weapon's own skill bonus does not spare the hero
    // the penalty: at skill level 0, a sword that gives 1 to its own skill still brings it.
    updateWeaponPenalties(slot);
    addHeldBonus();
    hero->recomputeStats();
    if (g_tutorialMode) tutorialTrigger(kTutorialEquipItem, "Weapon");
}

void Weapon::onUnequip(int slot) {
    Player* hero = g_player;
    if (!hero) return;
    // Each pointer is cleared only if it still names this weapon, so another one already in that
    // place is left alone.
    if (slot == kEquipSecondHand && hero->weaponInSlot2 == this) hero->weaponInSlot2 = nullptr;
    if (slot == kEquipFirstHand && hero->weaponInSlot1 == this) hero->weaponInSlot1 = nullptr;
    if (slot == kEquipLauncher && hero->rangedWeapon == this) hero->rangedWeapon = nullptr;
    if (isArtifactFlag) takeArtifactBuffOffHero(artifactInfo);
    removeHeldBonus();
    // Checked after the pointers and the bonus are gone. The buff stays if the weapon in the other
    // hand still earns it.
    if (!heroHasUnskilledWeapon()) dropHeroBuff(hero, kBadWeaponBuffName);
    if (!heroHandsAreFull()) dropHeroBuff(hero, kHandsFullBuffName);
    hero->recomputeStats();
    if (g_tutorialMode) tutorialTrigger(kTutorialDeequipItem, "Weapon");
}

void Weapon::updateWeaponPenalties(int slot) {
    // A crossbow takes up no hand, so it cannot cause either penalty; an artifact's buff applies
    // in any slot.
    if (slot != kEquipLauncher) applyWeaponPenaltiesToHero();
    if (isArtifactFlag) applyArtifactBuffToHero(artifactInfo, this);
}

int Weapon::getValue() {
    const int base = Item::getValue();
    return isArtifactFlag ? artifactValue(artifactInfo, base, true) : base;
}


std::string Weapon::getDescriptionText() {
    std::string text = def ? def->description : std::string();
    if (isArtifactFlag) text += "\n\n" + artifactInfo.artifactDescription;
    return text;
}

std::string Weapon::getTypeName() {
    switch (weaponClass()) {
    case kWeaponSword: return "Sword Class Weapon";
    case kWeaponAxe: return "Axe Class Weapon";
    case kWeaponMace: return "Mace Class Weapon";
    case kWeaponStaff: return "Staff Class Weapon";
    case kWeaponCrossbow: return "Crossbow Class Weapon";
    case kWeaponThrown: return "Throwing Class Weapon";
    case kWeaponAmmunition: return "Ammunition";
    default: return "Weapon";
    }
}

std::string Weapon::getDisplayName() {
    return nameWithCount(definitionOrArtifactName());
}

void Weapon::drawIcon(int x, int y) { drawEquipmentNumeral(x, y, getLevel(), isArtifactFlag != 0); }

Sprite* Weapon::missileSprite(int targetX, int targetY) {
    if (weaponClass() == kWeaponThrown) {
        const std::string path = def ? def->thrownSprite : std::string();
        logDebug("attempting to shoot missile: " + path);
        return cachedSpriteFile(path, path);
    }
    // Reads the hero without a null check, so he must exist; both firing methods make sure of that
    // first.
    const char* direction = arrowDirection(g_player, targetX, targetY);
    char key[16], path[48];
    std::snprintf(key, sizeof key, "arrow_%s", direction);
    std::snprintf(path, sizeof path, "sprites/sfx/arrow_%s.spr", direction);
    return cachedSpriteFile(key, path);
}

void Weapon::spendOne() {
    --count;
    // The queue only marks the empty stack, so the weapon stays usable while the callers resolve
    // the hits of its last missile.
    if (count > 0) return;
    addMessage("You have run out of ammunition!");
    queueDestroy(this);
}

int Weapon::useAtSquare(int targetX, int targetY, GameObj* user) {
    const int cls = weaponClass();
    Player* hero = g_player;
    if (!isBeltClass(cls) || !hero) return 0;
    // Checked before anything else happens: without a crossbow no ammunition is spent and the hero
    // stays hidden.
    if (cls == kWeaponAmmunition && !checkCrossbow(hero)) return 0;
    endHeroInvisibility(hero);
    playHeroShot(hero, cls == kWeaponThrown ? kHeroAttackThrown : kHeroAttackBow, facingTowardSquare(hero, targetX, targetY));
    Sprite* missile = missileSprite(targetX, targetY);
    // Starts off the map: if the missile effect reports no landing square, the test below ends the
    // shot without spending a missile.
    int landX = -1, landY = -1;
    playMissileEffect(hero->x, hero->y, targetX, targetY, &landX, &landY, missile);
    Level* level = g_currentLevel;
    if (landX < 0 || !level || !level->inMap(landX, landY)) return 0;
    castHitSpell(def, hero, landX, landY);
    // Spent once per shot, before the hits, however many objects stand on the square.
    spendOne();
    // The square's list may change while its objects are struck.
    const std::list<GameObj*> objects = level->squareAt(landX, landY)->objects;
    Hittable* attacker = user && user->isHittable() ? static_cast<Hittable*>(user) : hero;
    for (GameObj* object : objects) {
        logDebug("attempting to damage object: " + object->getName());
        if (!object->isHittable()) {
            // Things that cannot be damaged still react to being struck.
            object->onStruck();
            continue;
        }
        Hittable* target = static_cast<Hittable*>(object);
        if (target->hp <= 0) continue;
        if (cls == kWeaponThrown) {
            // resolveThrownAttack is not handed the weapon, so it is put in the targeting item for
            // the call. The readied item is restored afterwards, so the player's aim is kept.
            Item* readied = g_targetingItem;
            g_targetingItem = this;
            resolveThrownAttack(attacker, target);
            g_targetingItem = readied;
        } else {
            resolveRangedAttack(attacker, target, this);
        }
    }
    return 1;
}

int Weapon::useOn(GameObj* target, GameObj* user) {
    Player* hero = heroAs(user);
    if (!hero || !target || !target->isMonster()) return 0;
    Monster* monster = static_cast<Monster*>(target);
    // A dead monster is refused before any animation or loss of ammunition.
    if (monster->dead) return 0;
    const int cls = weaponClass();
    if (cls == kWeaponThrown) {
        g_targetingItem = this;
        // The monster carries out the thrown attack; the rest of this method deals with ammunition
        // only.
        monster->receiveThrownWeapon(this);
        return 1;
    }
    if (cls != kWeaponAmmunition) return 0;
    if (!checkCrossbow(hero)) return 0;
    endHeroInvisibility(hero);
    playHeroShotToward(kHeroAttackBow, monster->x, monster->y);
    Sprite* missile = missileSprite(monster->x, monster->y);
    // Starts as the monster's square, which holds unless the missile effect reports another one.
    // From there on the landing square decides who is hit, not the monster aimed at.
    int landX = monster->x, landY = monster->y;
    playMissileEffect(hero->x, hero->y, monster->x, monster->y, &landX, &landY, missile);
    Level* level = g_currentLevel;
    if (!level || !level->inMap(landX, landY)) return 0;
    castHitSpell(def, hero, landX, landY);
    ItemDef* definition = def;
    spendOne();
    const std::list<GameObj*> objects = level->squareAt(landX, landY)->objects;
    for (GameObj* object : objects) {
        if (!object->isHittable()) continue;
        Hittable* struck = static_cast<Hittable*>(object);
        if (struck->hp <= 0) continue;
        g_targetingItem = this;
        resolveRangedAttack(hero, struck, this);
    }
    // After the last missile the aim must not keep pointing at a weapon that is queued for
    // deletion.
    if (g_targetingItem == this && count <= 0) g_targetingItem = nullptr;
    dropRecoveredMissile(definition, level, landX, landY);
    return 1;
}

void dropRecoveredMissile(ItemDef* definition, Level* level, int x, int y) {
    Player* hero = g_player;
    if (!definition || !level || !hero || !level->inMap(x, y)) return;
    // A tuning value of 20 and a bonus of 15 make 35: a roll of 34 recovers the missile, a roll of
    // 35 does not.
    const int chance = getTweakInt("hit ammo drop percent") + recoveryBonus(hero);
    if (gameRand() / 328 >= chance) return;
    // The missile is recovered only on plain floor that nothing occupies; otherwise a winning roll
    // leaves nothing behind.
    if (level->squareAt(x, y)->terrain != kTerrainFloor || level->isSquareOccupied(x, y, false)) return;
    // A fresh single item made from the definition, because the fired stack may be empty and
    // queued for deletion. The move is queued too, so it is not placed on the square at once.
    Weapon* recovered = new Weapon(definition);
    recovered->count = 1;
    queueMove(recovered, x, y, level);
}

void playHeroShotToward(int firstAnimation, int x, int y) {
    Player* hero = g_player;
    // Lets code outside this one show a shot without knowing the facing rules; without a hero
    // nothing is played.
    if (hero) playHeroShot(hero, firstAnimation, facingTowardTarget(hero, x, y));
}
