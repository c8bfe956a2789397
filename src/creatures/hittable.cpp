/*
 * Keeps a creature's stats, buffs and timed spells in step as turns pass. A buff changes the bonus
 * arrays, the damage and resistance tables, and hp and mp; the virtual recomputeStats then has to
 * refresh the totals before hp and mp are capped at them and death is judged. Buffs are undone by
 * adding the same amounts with the opposite sign, so a buff's numbers must not change while it is
 * carried. The work of a turn is split between onTurn, updateBuffs and tickTimedSpells.
 */
#include "creatures/hittable.h"

#include "magic/spell_casting.h"
#include "engine/sprite.h"
#include "levels/level.h"
#include "world/serializable.h"

#include <algorithm>

namespace {

const SerializableRegistrar<Hittable> registerHittable("Hittable");

const char* const kLostAllHealth = "by losing all his health";
const char* const kBuffWoreOff = "from a buff wearing off.";

void setPercentages(int* percent, int count) {
    for (int i = 0; i < count; ++i) percent[i] = 100;
}

// Whether a buff goes at this update: asked to, or run out of time (permanent buffs never run
// out). The same test decides undoing and deleting, so no buff is deleted with its changes on.
bool buffEnds(const Buff* buff) {
    // With turnsLeft at 1, a timed buff reads 0 after the first update and -1 after the second,
    // and ends there. One whose usetimer is off counts down too, but goes only when removeNow is
    // set.
    return buff->removeNow || (!buff->permanent && buff->turnsLeft < 0 && buff->usetimer);
}

}  // namespace

void secondaryStatsFromPrimaries(const int p[kPrimaryStatCount], int s[kSecondaryStatCount]) {
    std::fill(s, s + kSecondaryStatCount, 0);
    s[kStatLife] = p[kStatBrawn] + p[kStatGuile];
    s[kStatMana] = 2 * p[kStatAcumen];
    // Integer division with a floor at zero: Brawn 7 gives 0, 8 gives 1, 11 gives 2, and anything
    // below 5 gives 0.
    s[kStatMeleePower] = std::max(0, (p[kStatBrawn] - 5) / 3);
    s[kStatMagicPower] = p[kStatAcumen] / 2;
    s[kStatCrit] = p[kStatGuile] / 2;
    s[kStatHaywire] = p[kStatSavvy] / 2;
    s[kStatDodge] = p[kStatAgility] / 2;
    // Each part is rounded down before the sum, so Grit 5 and Brawn 5 give 0.
    s[kStatBlock] = p[kStatGrit] / 6 + p[kStatBrawn] / 6;
    s[kStatCounter] = p[kStatGuile] / 6 + p[kStatAgility] / 6;
    s[kStatEnemyDodgeReduction] = p[kStatAgility] / 3;
    s[kStatMagicResistance] = p[kStatGrit] / 2;
}

Hittable::Hittable() {
    setPercentages(secondaryPercent, kSecondaryStatCount);
    setPercentages(primaryPercent, kPrimaryStatCount);
}

Hittable::Hittable(SaveReader& in) : GameObj(in) {
    setPercentages(secondaryPercent, kSecondaryStatCount);
    setPercentages(primaryPercent, kPrimaryStatCount);
    // The reads must follow the order of the writes in save exactly, since nothing here identifies
    // a value but its position.
    oiled = in.readInt();
    burning = in.readInt();
    burningTurns = in.readInt();
    bleeding = in.readInt();
    bleedingTurns = in.readInt();
    paralysedTurns = in.readInt();
    readIntArray16(damage, in);
    readIntArray16(resistance, in);
    for (int i = 0; i < kSecondaryStatCount; ++i) {
        secondaryBase[i] = in.readInt();
        secondaryBonus[i] = in.readInt();
        secondaryPercent[i] = in.readInt();
        secondaryTotal[i] = in.readInt();
    }
    for (int i = 0; i < kPrimaryStatCount; ++i) {
        primaryBase[i] = in.readInt();
        primaryBonus[i] = in.readInt();
        primaryPercent[i] = in.readInt();
        primaryTotal[i] = in.readInt();
    }
}

Hittable::~Hittable() {
    for (Buff* buff : buffs) delete buff;
    buffs.clear();
}

void Hittable::save(SaveWriter& out) {
    GameObj::save(out);
    out.writeInt(oiled);
    out.writeInt(burning);
    out.writeInt(burningTurns);
    out.writeInt(bleeding);
    out.writeInt(bleedingTurns);
    out.writeInt(paralysedTurns);
    writeIntArray16(damage, out);
    writeIntArray16(resistance, out);
    for (int i = 0; i < kSecondaryStatCount; ++i) {
        out.writeInt(secondaryBase[i]);
        out.writeInt(secondaryBonus[i]);
        out.writeInt(secondaryPercent[i]);
        out.writeInt(secondaryTotal[i]);
    }
    for (int i = 0; i < kPrimaryStatCount; ++i) {
        out.writeInt(primaryBase[i]);
        out.writeInt(primaryBonus[i]);
        out.writeInt(primaryPercent[i]);
        out.writeInt(primaryTotal[i]);
    }
}

int Hittable::getTypeId() { return getSerializableRegistry()->findTypeId("Hittable"); }

bool Hittable::isHittable() { return true; }

bool Hittable::isCreature() { return true; }

void Hittable::draw() {
    GameObj::draw();
    if (hp < 1 || !bob.sprite) {
        return;
    }
    drawBuffHalos();
}

void Hittable::drawBuffHalos() {
    for (Buff* buff : buffs) {
        if (!buff->halo) continue;
        // Centred on the sprite: with the sprite at x 100 and 64 wide, a halo 128 wide starts at
        // 100 + 32 - 64 = 68.
        const int haloX = bob.x + bob.sprite->width / 2 - buff->halo->width / 2;
        const int haloY = bob.y + bob.sprite->height - 128;
        buff->halo->blitFrame(static_cast<Sint16>(haloX), static_cast<Sint16>(haloY), buff->haloBob.frame);
    }
}

void Hittable::animate(int ms) {
    bob.animate(ms);
    for (Buff* buff : buffs) {
        if (buff->halo) buff->haloBob.animate(ms);
    }
}

void Hittable::onTurn() {
    GameObj::onTurn();
    if (pendingHpRegen > 0) {
        // A pending point is used up even at full life: 3 pending with 1 hit point missing heals
        // 1, and the other two lapse over the next turns.
        if (hp < secondaryTotal[kStatLife]) ++hp;
        --pendingHpRegen;
    }
    if (pendingMpRegen > 0) {
        if (mp < secondaryTotal[kStatMana]) ++mp;
        --pendingMpRegen;
    }
}

int Hittable::addParalysedTurns(int turns) {
    paralysedTurns += turns;
    return turns;
}

// applyBuff and removeBuff cap hp and mp at the totals right after this call. A subclass that
// carries buffs has to override it, because totals left at 0 would cap hp at 0.
void Hittable::recomputeStats() {}

// Adds (sign 1) or takes off (sign -1) everything the buff changes, life and mana included.
// True when its life change left the creature below 1 hit point.
bool Hittable::addBuffModifiers(const Buff* buff, int sign) {
    for (int type = 0; type < kDamageTypeCount; ++type) {
        damage[type] += sign * buff->damage[type];
        resistance[type] += sign * buff->resistance[type];
    }
    bool lifeEmptied = false;
    for (int i = 0; i < kSecondaryStatCount; ++i) {
        const int change = sign * buff->secondary[i];
        // Skipping zeros keeps lifeEmptied false for a buff that leaves life alone, even on a
        // creature already below 1 hit point.
        if (change == 0) continue;
        secondaryBonus[i] += change;
        if (i == kStatLife) {
            hp += change;
            lifeEmptied = hp < 1;
        }
        if (i == kStatMana) mp += change;
    }
    for (int i = 0; i < kPrimaryStatCount; ++i) {
        primaryBonus[i] += sign * buff->primary[i];
    }
    return lifeEmptied;
}

void Hittable::applyBuff(Buff* buff) {
    buffs.push_back(buff);
    const bool lifeEmptied = addBuffModifiers(buff, 1);
    recomputeStats();
    if (hp > secondaryTotal[kStatLife]) hp = secondaryTotal[kStatLife];
    if (mp > secondaryTotal[kStatMana]) mp = secondaryTotal[kStatMana];
    if (secondaryTotal[kStatLife] <= 0 || lifeEmptied) {
        takeDamage(10, kLostAllHealth, 0, 0);
    }
    if (hp < 1) {
        takeDamage(1000, kLostAllHealth, 0, 0);
    }
    if (mp < 0) mp = 0;
}

// Must run just once per buff, or its amounts come off twice. Losing a +10 life buff at 8 hit
// points takes hp to -2, which leads to the 1000 damage below; at 25 it leaves 15.
void Hittable::removeBuff(Buff* buff) {
    addBuffModifiers(buff, -1);
    recomputeStats();
    if (hp > secondaryTotal[kStatLife]) hp = secondaryTotal[kStatLife];
    if (mp > secondaryTotal[kStatMana]) mp = secondaryTotal[kStatMana];
    if (hp < 1) {
        takeDamage(1000, kBuffWoreOff, 0, 0);
    }
    if (mp < 0) mp = 0;
}

void Hittable::updateBuffs() {
    // Undoing a buff may hurt the creature, and whatever that sets off may touch the list:
    // walk it by index.
    for (size_t i = 0; i < buffs.size(); ++i) {
        Buff* buff = buffs[i];
        if (!buff->permanent) --buff->turnsLeft;
        if (buffEnds(buff)) removeBuff(buff);
    }
    // Deleting waits for a second pass so that the first can index the list undisturbed; the
    // survivors keep their order.
    std::vector<Buff*> kept;
    for (Buff* buff : buffs) {
        if (buffEnds(buff)) {
            delete buff;
        } else {
            kept.push_back(buff);
        }
    }
    buffs.swap(kept);
}

int Hittable::addToStatusCounter(int n) {
    statusCounter += n;
    return n;
}

bool Hittable::reservedVirtualSlot() { return true; }

void Hittable::tickTimedSpells() {
    // The spells fire once the list is counted: a cast may add to it, or end this creature.
    std::vector<TimedSpell> firing;
    for (auto it = timedSpells.begin(); it != timedSpells.end();) {
        --it->turnsLeft;
        // Copied, because the entry may be erased below. Starting at 3 turns, a repeating spell
        // fires at three ticks, the last as its entry goes; a one-shot fires at the third only,
        // even if the creature is dead.
        if (it->repeat && hp > 0) firing.push_back(*it);
        // An entry added with no turns at all ends at its first tick rather than never.
        if (it->turnsLeft <= 0) {
            if (!it->repeat) firing.push_back(*it);
            it = timedSpells.erase(it);
        } else {
            ++it;
        }
    }
    // Comes after the counting, so spells due while the creature is off the current level are
    // lost, not postponed.
    if (!level || level != g_currentLevel) return;
    // The loop uses these copies and no member, since a cast may destroy the creature.
    const int atX = x, atY = y;
    for (const TimedSpell& timed : firing) castSpell(timed.spell, atX, atY, atX, atY, timed.caster, nullptr);
}
