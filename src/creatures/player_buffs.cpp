// The hero's buffs: merging and stack limits, skill modifiers, mana upkeep, the status icons
// shown as buffs, and his own sprites back after a polymorph.
#include "creatures/player.h"

#include <algorithm>
#include <string>

#include "engine/sprite_cache.h"
#include "platform/log.h"
#include "things/weapon.h"

namespace {

const char* const kWellFedIcon = "ui/icons/buff_healthy_appetite64.png";
const char* const kBoozeIcon = "ui/icons/buff_mindfull64.png";

// Buffs built from the same template or status icon share their icon sprite; a buff without an
// icon is the same as no other.
bool sameBuff(const Buff* a, const Buff* b) { return a->iconSprite && a->iconSprite == b->iconSprite; }

// A status shown as a buff: no effect of its own, only its white icon and a text.
Buff* makeStatusBuff(const char* name, const char* icon, const std::string& description) {
    Buff* buff = new Buff(name, "");
    buff->iconSprite = getOrLoadSprSprite(icon, icon, nullptr, true, false, false);
    buff->description = description;
    buff->status = 1;
    return buff;
}

Buff* makeRegenerationBuff(const char* name, const char* icon, const char* what, int turns) {
    Buff* buff = makeStatusBuff(name, icon, std::string(what) + " (" + std::to_string(turns) + " turns remaining)");
    buff->turnsLeft = 0;
    buff->statusCount = turns;
    return buff;
}

}  // namespace

bool compareBuffsByName(const Buff* a, const Buff* b) { return a->name < b->name; }

int Player::countSameBuffs(const Buff* buff) const {
    return static_cast<int>(
        std::count_if(buffs.begin(), buffs.end(), [buff](const Buff* other) { return sameBuff(other, buff); }));
}

void Player::sortBuffs() {
    // Stable, so a list already in order (walked by index while buffs end) keeps its order.
    std::stable_sort(buffs.begin(), buffs.end(), compareBuffsByName);
}

void Player::addSkillModifiers(const Buff* buff, int sign) {
    // The level the tome added to skillLevel stays: only the buff's own share moves.
    for (int i = 0; i < kSkillCount; ++i) {
        const int change = sign * buff->skill[i];
        skillBonus[i] += change;
        skillLevel[i] += change;
    }
}

void Player::applyBuff(Buff* buff) {
    if (!buff->allowStacking) {
        for (Buff* existing : buffs) {
            if (!sameBuff(existing, buff)) continue;
            existing->turnsLeft = buff->turnsLeft;
            existing->attacks = buff->attacks;
            existing->brittle = buff->brittle;
            delete buff;
            return;
        }
    }
    if (buff->stackSize > 0 && countSameBuffs(buff) >= buff->stackSize) {
        delete buff;
        return;
    }
    // Skills first, so that the recomputation the base makes already sees them.
    addSkillModifiers(buff, 1);
    Hittable::applyBuff(buff);
    sortBuffs();
}

void Player::removeBuff(Buff* buff) {
    addSkillModifiers(buff, -1);
    // It stays in the list until the caller takes it out; the recomputation must not count it.
    leavingBuff = buff;
    Hittable::removeBuff(buff);
    leavingBuff = nullptr;
    sortBuffs();
}

void Player::chargeManaUpkeep() {
    for (Buff* buff : buffs) {
        if (buff->manaUpkeep == 0) continue;
        if (--buff->manaUpkeepLeft != 0) continue;
        if (mp < 1) {
            buff->manaUpkeep = 0;
            buff->removeNow = 1;
        } else {
            --mp;
            buff->manaUpkeepLeft = buff->manaUpkeep;
        }
    }
}

void Player::updateBuffs() {
    chargeManaUpkeep();
    Hittable::updateBuffs();
    // The weapon penalties last a turn and come back each turn their condition holds.
    if (g_player == this) applyWeaponPenaltiesToHero();
    // Their time is 0: the next update takes them off again, so each shows at most once.
    if (pendingHpRegen > 0) {
        applyBuff(makeRegenerationBuff("Well Fed", kWellFedIcon, "You have eaten food and will regenerate HP.",
                                       pendingHpRegen));
    }
    if (pendingMpRegen > 0) {
        applyBuff(makeRegenerationBuff("Fuelled by Booze", kBoozeIcon, "You have drunk alcohol and will regenerate MP.",
                                       pendingMpRegen));
    }
    sortBuffs();
}

void Player::restoreFromPolymorph() {
    logLine("Player restored from polymorph");
    const HeroAnimation firsts[] = {kHeroIdleLeft, kHeroHitLeft, kHeroWalkLeft, kHeroAttackSword};
    for (HeroAnimation first : firsts) {
        for (int i = first; i < first + 4; ++i) sprites[i] = loadHeroSprite(i);
    }
}
