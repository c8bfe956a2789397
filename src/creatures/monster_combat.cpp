// A monster in a fight: its blow, the hero's blows on it, the damage it takes and its death
// (messages, experience, its group's flight, the corpse, the end of the game with the final
// boss), and the noise of fighting that wakes its neighbours.

#include "creatures/monster.h"

#include "creatures/combat.h"
#include "creatures/hero_hand.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/spawner.h"
#include "creatures/world_tick.h"
#include "engine/animation_queue.h"
#include "engine/dungeon_music.h"
#include "engine/frame_port.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/visual_effects.h"
#include "magic/spell_casting.h"
#include "platform/log.h"
#include "platform/input.h"
#include "platform/random.h"
#include "things/decorations.h"
#include "things/floating_popups.h"
#include "things/item_factory.h"
#include "things/money.h"
#include "things/tutorial_steps.h"
#include "things/weapon.h"
#include "world/spell_db.h"
#include "world/text_db.h"
#include "world/tweak_db.h"
#include "creatures/event_music.h"
#include "things/quest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Compared with the definition's name, not with the display name or a monster's own name.
const char* const kFinalBoss = "Lord Vashkel";
// Squared distance within which fighting may wake a monster.
constexpr int kNoiseReachSquared = 25;

// A percentage roll, 0..99.
int roll() { return gameRand() / 328; }

bool isHero(const Hittable* creature) { return creature && creature == static_cast<const Hittable*>(g_player); }

// Which side of the monster the other square lies on.
enum class Side { Above, Below, Left, Right };

// Rows grow downwards, and a difference in rows decides before one in columns: seen from (4, 4),
// (6, 3) lies above. The same square comes out as Right. The enum's order serves as an index into
// the facing tables below.
Side sideOf(int fromX, int fromY, int otherX, int otherY) {
    if (otherY < fromY) return Side::Above;
    if (otherY > fromY) return Side::Below;
    return otherX < fromX ? Side::Left : Side::Right;
}

// The hero's animations face up, left, right, down within each set.
int heroAnimationOffset(Side heroAttacks) {
    switch (heroAttacks) {
    case Side::Above: return 0;
    case Side::Left: return 1;
    case Side::Right: return 2;
    default: return 3;
    }
}

std::string collapseMessage(const std::string& name) {
    if (g_ichorWords.empty()) return "The " + name + " collapses.";
    std::string text = "The " + name + " collapses in a pile of " + pickWord(g_ichorWords);
    if (oneChanceIn(2)) return text + " and " + pickWord(g_ichorWords) + "!";
    return text + ".";
}

// The weapon the hero strikes with: the second hand's, else the first's; null bare-handed.
Weapon* heroWeapon() {
    // Whatever asWeapon does not accept in the second hand is passed over, and the first hand is
    // tried.
    for (Item* item : {g_player->weaponInSlot2, g_player->weaponInSlot1}) {
        if (Weapon* weapon = asWeapon(item)) return weapon;
    }
    return nullptr;
}

// Attacking ends the hero's invisibility.
void endHeroInvisibility() {
    // Sorts the buffs into two lists first, so the hero's list is not changed while it is being
    // walked. The ended ones are deleted last, after the swap has left no pointer to them in his
    // buffs.
    Player* hero = g_player;
    std::vector<Buff*> kept;
    std::vector<Buff*> ended;
    for (Buff* buff : hero->buffs) (buff->invisible ? ended : kept).push_back(buff);
    for (Buff* buff : ended) hero->removeBuff(buff);
    hero->buffs.swap(kept);
    for (Buff* buff : ended) delete buff;
}

// The buffs add up: multiBuff values of 2 and 3 give five blows, and a sum of 0 gives the ordinary
// single one.
int multiAttackCount() {
    int count = 0;
    for (const Buff* buff : g_player->buffs) count += buff->multiBuff;
    return count == 0 ? 1 : count;
}

// Each buff that lasts for a number of blows loses one; the last ends it at the next update.
void spendBuffAttacks() {
    // activate calls this once after all the blows, so a combo of five costs a buff one of its
    // attacks, not five. Buffs with attacks at 0 are not limited this way and are left alone.
    for (Buff* buff : g_player->buffs) {
        if (buff->attacks <= 0) continue;
        if (--buff->attacks == 0) {
            buff->turnsLeft = 0;
            buff->brittle = 0;
            buff->manaUpkeep = 0;
            buff->removeNow = 1;
        }
    }
}

// Until a mouse button is released, the game screen with the cursor.
void waitForMouseRelease() {
    // Draws a frame on each pass so that the screen stays alive while it waits. Other events are
    // taken off the queue and ignored.
    for (;;) {
        g_framePort.drawGameScreen();
        g_framePort.endFrame();
        SDL_Event event;
        while (pollEventLogged(&event)) {
            if (event.type == SDL_MOUSEBUTTONUP) return;
        }
    }
}

// The hero's victory animation to its end; he keeps its last pose.
void playHeroVictory() {
    // Without a hero, or without that sprite, the victory passes without an animation.
    if (g_player && g_player->sprites[kHeroVictory]) playAnimationBlocking(&g_player->bob, g_player->sprites[kHeroVictory]);
}

}  // namespace

// Used against the hero, his ally and a tame monster's target alike; the hit animation, the on-hit
// spells and the theft are for the hero alone.
void Monster::attack(Hittable* target) {
    if (!target) return;
    Player* hero = isHero(target) ? g_player : nullptr;
    if (hero) {
        spawnerNoteAttack(0);
        hero->interrupted = true;
        hero->animateHit();
    }
    // By the target's side: above, below, left, right.
    static const int kIdleFacing[4] = {kLrudUp, kLrudDown, kLrudLeft, kLrudRight};
    static const int kAttackFacing[4] = {kRludUp, kRludDown, kRludLeft, kRludRight};
    // The side is used directly as the index into both tables, so their rows must keep the order
    // of Side.
    const int side = static_cast<int>(sideOf(x, y, target->x, target->y));
    restSprite = idleSprites[kIdleFacing[side]];
    Sprite* animation = attackSprites[kAttackFacing[side]];
    // A fight on a square that is not shown is resolved without sound or animation, so it does not
    // hold up the game.
    if (square && square->shown && animation) {
        if (!def->sfxAttack.empty()) playSound(def->sfxAttack.c_str());
        playAnimationBlocking(&bob, animation);
    }
    awareTurns = 0;
    resolveMeleeAttack(this, target);
    // The melee may have cost the attacker its own life, and a dead monster is not marked as
    // attacking.
    if (hp > 0 && !dead) attacking = 1;
    if (!hero) return;
    castOnHitSpellAt(hero);
    if (def->steal && roll() < def->stealPercentage) stealFromBelt();
}

// Entries are tried in order and the first that comes up and names a known spell is cast, so
// earlier ones have the better chance: of two entries at one in two, the second is cast a quarter
// of the time. An unknown name passes on to the next.
void Monster::castOnHitSpellAt(Hittable* target) {
    for (const MonsterSpellEntry& entry : def->onHitSpells) {
        if (!oneChanceIn(static_cast<unsigned>(entry.onechancein))) continue;
        SpellDef* spell = findSpellDefByName(entry.spell);
        if (!spell) continue;
        castSpell(spell, x, y, target->x, target->y, this, 0);
        return;
    }
}

int Monster::activate() {
    Player* hero = g_player;
    if (!hero || hero->dead || dead || hp <= 0) return 0;
    // The distances along both axes must add up to exactly 1, which rules out diagonals and the
    // same square.
    if (std::abs(hero->x - x) + std::abs(hero->y - y) != 1) return 0;
    spawnerNoteAttack(0);
    // Ended before the blows are counted, so an invisibility buff's own multiBuff adds nothing to
    // this attack.
    endHeroInvisibility();
    const int blows = multiAttackCount();
    if (blows > 1) playSound("combo");
    for (int i = 0; i < blows; ++i) {
        heroBlow();
        flushEvents();
    }
    spendBuffAttacks();
    return 1;
}

void Monster::heroBlow() {
    Player* hero = g_player;
    Weapon* weapon = heroWeapon();
    const bool armed = weapon != nullptr;
    // Each weapon skill has four sprites in a row, one for each direction: skill 2 starts at
    // kHeroAttackSword + 8, and the offset below picks the direction within the four.
    const int set = armed ? kHeroAttackSword + 4 * weapon->skill() : kHeroAttackUnarmed;
    // This is the side the hero stands on, and all the tables are read by it. With the hero above,
    // he strikes and faces down (offset 3 in his set), while the monster shows its hit from above.
    const Side heroSide = sideOf(x, y, hero->x, hero->y);
    // The hero strikes the other way from the side he stands on.
    static const Side kStrikes[4] = {Side::Below, Side::Above, Side::Right, Side::Left};
    static const int kHeroFacing[4] = {kFacingDown, kFacingUp, kFacingRight, kFacingLeft};
    static const int kHitFacing[4] = {kRludUp, kRludDown, kRludLeft, kRludRight};
    const int side = static_cast<int>(heroSide);
    // Kept because the hurt animation puts its own sprite on the Bob, and the monster has to get
    // its former one back afterwards.
    Sprite* before = bob.sprite;
    playSound(armed ? "swing" : "unarmed");
    if (Sprite* strike = hero->sprites[set + heroAnimationOffset(kStrikes[side])]) playAnimationBlocking(&hero->bob, strike);
    hero->facing = kHeroFacing[side];
    hero->setIdleSprite();
    if (Sprite* hit = hitSprites[kHitFacing[side]]) {
        playAnimationForTime(&bob, hit, getTweakInt("monster hurt anim time"));
        bob.setSprite(before);
    }
    // Must come before aware is set, so the alert appears on the first blow and not on those that
    // follow.
    if (!aware) popUpAlert();
    aware = 1;
    // Cleared before the blow is resolved, so takeDamage2 finds neither sleep nor peace to
    // announce for a monster the hero has struck by hand.
    statusBits = 0;
    awareTurns = 0;
    resolveMeleeAttack(hero, this);
    if (dead || hp <= 0) dropFruitOfStaff(*hero);
}

void Monster::dropFruitOfStaff(const Player& hero) {
    const auto isFruitful = [](const Item* held) { return held && held->def && held->def->name == "Fruitful Staff"; };
    if (!level || !(isFruitful(hero.weaponInSlot2) || isFruitful(hero.weaponInSlot1))) return;
    static const char* const kFruits[] = {"Apple", "Plum", "Pear"};
    // gameRand goes up to 32767, and 32767 / 10923 truncates to 2, so the index stays within the
    // three fruits.
    Item* fruit = createItemByName(kFruits[gameRand() / 10923]);
    if (fruit) fruit->placeAt(x, y, level, 0);
}

bool Monster::takeDamage(int amount, std::string cause, int, int) {
    if (!dead) {
        // Waking clears the whole mask, so a monster that is both asleep and peaceful gets the
        // waking message and not the hostile one.
        if (statusBits & kStatusAsleep) {
            statusBits = 0;
            addMessage("The " + def->displayName + " wakes up!");
        }
        if (statusBits & kStatusPeaceful) {
            statusBits = 0;
            addMessage("The " + def->displayName + " becomes hostile!");
            popUpAlert();
        }
    }
    reportDamage(amount, cause);
    hp -= amount;
    // Testing dead lets further damage reach a corpse without a second death, reward or drop.
    if (hp <= 0 && !dead) dieWithoutAttacker();
    makeFightingNoise();
    return dead != 0;
}

bool Monster::takeDamage2(Hittable* attacker, int amount, std::string cause, int, int) {
    reportDamage(amount, cause);
    if (!dead) {
        if (statusBits & kStatusAsleep) {
            statusBits = 0;
            addMessage("The " + def->displayName + " wakes up!");
        }
        // Being unaware is enough here, unlike in takeDamage. As waking does not make it aware, a
        // sleeper that had not noticed the hero gets both messages.
        if ((statusBits & kStatusPeaceful) || !aware) {
            statusBits = 0;
            aware = 1;
            addMessage("The " + def->displayName + " becomes hostile!");
            popUpAlert();
        }
    }
    hp -= amount;
    // Every hit leaves a splat of its kind under it.
    queueSplat(GameObj::level, x, y, def->splat, gameRand() / 5462);
    if (hp <= 0 && !dead) dieOfAttack(attacker);
    // Comes after the death, so a killing blow makes as much noise as any other.
    makeFightingNoise();
    return dead != 0;
}

// Has to be called before the damage is taken off, since it works out the remaining life itself:
// with 12 life and 5 damage it logs 7.
void Monster::reportDamage(int amount, const std::string& cause) const {
    logDebug("Monster takes " + std::to_string(amount) + " damage " + cause + "; HP " + std::to_string(hp - amount) +
             " / " + std::to_string(secondaryTotal[kStatLife]));
}

void Monster::announceDeath() {
    addMessage(collapseMessage(def->displayName));
    // Having members in groupMembers is what marks a commander; the death of any other monster
    // ends with the first message.
    if (groupMembers.empty()) return;
    addMessage("You have defeated the Commander of " + groupName + "!");
    addMessage("The remaining members of " + groupName + " flee in fear!");
    for (Monster* member : groupMembers) {
        member->statusBits |= kStatusAfraid;
        // Adds 20 to 49 turns to whatever fear is left, as 32767 / 1093 truncates to 29.
        member->fearTurns += gameRand() / 1093 + 20;
    }
}

void Monster::countZooDeath() {
    if (!zooMonster || !g_player) return;
    // The hero keeps the count for the whole zoo. Reaching 0 ends the event's tune, and the count
    // is held there.
    if (--g_player->zooMonstersLeft <= 0) {
        g_player->zooMonstersLeft = 0;
        endEventTune();
    }
}

// Pays reduced experience and drops only what the monster had stolen: midas gold and loot gold
// belong to dieOfAttack. The corpse stays on its square.
void Monster::dieWithoutAttacker() {
    hp = 0;
    announceDeath();
    countZooDeath();
    bloodMagicDrain(g_player, this);
    if (!def->sfxDie.empty()) playSound(def->sfxDie.c_str());
    if (g_player) {
        // A death by fire or bleeding is worth less to a hero above the monster's measure.
        const int strength = groupF + groupW + groupR;
        const int heroLevel = g_player->level;
        float earned;
        // The test divides in whole numbers, the formulas in floating point. With xpValue 20,
        // strength 21 against level 5 gives 3 / 6 = 0, so 20 * sin(0.5 * pi / 2) + 1, truncated to
        // 15; strength 70 against level 1 gives 10 / 2 = 5, so ln(10) / 2 * 20, truncated to 23.
        if ((strength / 7) / (heroLevel + 1) < 1) {
            earned = xpValue * std::sin(strength / 7.0f / static_cast<float>(heroLevel + 1) * 1.5707964f) + 1.0f;
        } else {
            earned = std::log(strength / 7.0f) / static_cast<float>(heroLevel + 1) * xpValue;
        }
        xpAwarded = static_cast<int>(earned);
        g_player->experience += xpAwarded;
        g_player->score += 4 * xpAwarded;
    }
    dead = 1;
    noteQuestMonsterDeath(this);
    if (dieSprite) queueAnimation(&bob, dieSprite);
    if (g_tutorialMode) tutorialTrigger(kTutorialKillMonster, customName.c_str());
    becomeCorpse();
    dropStolenItem();
    if (def->name == kFinalBoss) {
        g_victory = true;
        playMusic("tunes/orb-unlooped.ogg", "");
        playHeroVictory();
        waitForMouseRelease();
    }
}

// The attacker is not used: the hero gets the full experience value whoever struck the blow, a
// tame monster included.
void Monster::dieOfAttack(Hittable*) {
    announceDeath();
    bloodMagicDrain(g_player, this);
    if (!def->sfxDie.empty()) playSound(def->sfxDie.c_str());
    countZooDeath();
    if (g_player) {
        showExperiencePopup(this, xpValue);
        g_player->experience += xpValue;
        g_player->lifetimeExperience += xpValue;
        g_player->score += 4 * xpValue;
        logDebug("total xp: " + std::to_string(g_player->lifetimeExperience));
    }
    hp = 0;
    dead = 1;
    deathMark = 1;
    int corpseX = x, corpseY = y;
    chooseCorpseSquare(&corpseX, &corpseY);
    noteQuestMonsterDeath(this);
    // Whatever was still waiting on the Bob, such as an attack, is dropped first, so that the
    // death is what plays next.
    cancelAnimationsOf(&bob);
    if (dieSprite) queueAnimation(&bob, dieSprite);
    becomeCorpse();
    // The corpse goes last on its square, moved off one nothing may lie on.
    if (level) queueMove(this, corpseX, corpseY, level);
    dropMidasGold();
    if (def->name == kFinalBoss) {
        // The death queued above is cancelled and played to its end here instead, so that it is
        // over before the hero's victory animation starts.
        cancelAnimationsOf(&bob);
        if (dieSprite) playAnimationBlocking(&bob, dieSprite);
        g_victory = true;
        playMusicOnce("tunes/orb-unlooped.ogg");
        playHeroVictory();
        waitForMouseRelease();
    }
    dropStolenItem();
    dropLootGold();
    if (g_tutorialMode) tutorialTrigger(kTutorialKillMonster, customName.c_str());
}

void Monster::dropMidasGold() {
    if (midas <= 0) return;
    dropGroatsAt(level, x, y, getTweakInt("midas scaler") * midas);
    // Set to 0 so the same gold cannot be paid out twice.
    midas = 0;
}

void Monster::dropStolenItem() {
    Item* item = stolenItem;
    if (!item) return;
    // Cleared before the item is handed on, so it never has two owners. Without a level there is
    // no floor to take it, and as its last owner the monster deletes it.
    stolenItem = nullptr;
    if (level) {
        queueMove(item, x, y, level);
    } else {
        delete item;
    }
}

void Monster::dropLootGold() {
    // Raised to 0 before the cast, because a negative setting would turn into a huge unsigned
    // number.
    if (!level || !oneChanceIn(static_cast<unsigned>(std::max(0, getTweakInt("monster loot drop chance"))))) return;
    const int perLevel = getTweakInt("gold drop per level") * (g_currentLevel ? g_currentLevel->depth + 1 : 1);
    // Gives 5 up to perLevel + 4: a setting of 10 at depth 2 makes perLevel 30, the divisor 32767
    // / 30 + 1 = 1093 and the amount 5 to 34. The range check avoids a division by zero; outside
    // it the pile is a plain 5.
    const int amount = perLevel >= 1 && perLevel <= 32766 ? gameRand() / (32767 / perLevel + 1) + 5 : 5;
    dropGroatsAt(level, x, y, amount);
}

// Shared by both ways of dying. From here on creatures can step onto the square and see across it.
void Monster::becomeCorpse() {
    bob.animating = 0;
    blocksMovement = 0;
    blocksSight = 0;
    drawLayer = 0;
}

namespace {

// Where a corpse may lie.
bool isCorpseTerrain(int terrain) {
    // A terrain not listed here refuses corpses, so a new kind of floor has to be added to take
    // them.
    switch (terrain) {
    case kTerrainFloor:
    case kTerrainWater:
    case kTerrainLava:
    case kTerrainGoo:
    case kTerrainIce:
    case kTerrainShopFloor:
    case kTerrainZooFloor:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Leaves both outputs untouched when its own square will do or no neighbour will, so the caller
// must fill them with the monster's square first. Otherwise it draws evenly among the fitting
// squares of the eight around it.
void Monster::chooseCorpseSquare(int* corpseX, int* corpseY) {
    if (!level || !level->inMap(x, y) || isCorpseTerrain(level->squareAt(x, y)->terrain)) return;
    std::vector<std::pair<int, int>> candidates;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && level->inMap(x + dx, y + dy) &&
                isCorpseTerrain(level->squareAt(x + dx, y + dy)->terrain)) {
                candidates.emplace_back(x + dx, y + dy);
            }
        }
    }
    if (candidates.empty()) return;
    const auto& chosen = candidates[randomBelowMT(static_cast<unsigned>(candidates.size()))];
    *corpseX = chosen.first;
    *corpseY = chosen.second;
}

void Monster::makeFightingNoise() {
    if (!level || !g_player) return;
    // In percent: a sneakiness of 30 leaves 70, and 100 or more means the noise wakes nobody.
    const int chance = std::max(0, 100 - g_player->secondaryTotal[kStatSneakiness]);
    // Waking a monster touches nothing of the list itself.
    for (Monster* other : level->monsters) {
        const int dx = other->x - x, dy = other->y - y;
        // The reach is strict: a monster at offset (4, 2) gives 20 and may hear it, one at (3, 4)
        // gives 25 and does not. For those out of reach no random number is drawn.
        if (dx * dx + dy * dy >= kNoiseReachSquared || roll() >= chance) continue;
        const bool wasAsleep = (other->statusBits & kStatusAsleep) != 0;
        other->statusBits = 0;
        // Monsters on the zoo floor wake as well, but without the message.
        const bool onZooFloor = other->square && other->square->terrain == kTerrainZooFloor;
        if (wasAsleep && !onZooFloor) addMessage("A nearby monster has woken up as a result of the fighting!");
    }
}

void Monster::receiveThrownWeapon(Item* item) {
    Player* hero = g_player;
    Weapon* weapon = asWeapon(item);
    if (!hero || !weapon) return;
    playHeroShotToward(kHeroAttackThrown, x, y);
    Sprite* missile = weapon->missileSprite(x, y);
    endHeroInvisibility();
    // Without a missile to fly, the landing square stays the monster's own, and the spell and the
    // recovered weapon go there.
    int landX = x, landY = y;
    if (missile) playMissileEffect(hero->x, hero->y, x, y, &landX, &landY, missile);
    --weapon->count;
    if (SpellDef* spell = weapon->def ? weapon->def->hitSpell : nullptr) {
        if (!spell->sfx.empty()) playSound(spell->sfx.c_str());
        castSpell(spell, hero->x, hero->y, landX, landY, hero, nullptr);
    }
    // resolveThrownAttack is not given the weapon, so the targeting item has to point at it before
    // the call.
    g_targetingItem = weapon;
    resolveThrownAttack(hero, this);
    dropRecoveredMissile(weapon->def, g_currentLevel, landX, landY);
    flushEvents();
    // The weapon is queued for destruction rather than deleted, and only here, since the attack
    // and the recovered missile above still read it and its definition.
    if (weapon->count < 1) {
        queueDestroy(weapon);
        addMessage("You have run out of throwing weaponry!");
    }
}
