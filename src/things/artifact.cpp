/*
 * Makes, changes, prices, saves and draws artifacts. Power points are spent by random rolls over a
 * table of damage, resistance, secondary and primary modifiers, and the result is kept in a `Buff`
 * that the record owns. The hero's buff list borrows that same pointer while the item is worn, so
 * each replacement goes through `replaceStats`, which takes the buff off him before deleting it.
 * Blessing and cursing roll on the existing buff in place, whether or not it is worn. Item powers
 * are borrowed from the global list and saved by name.
 */
#include "things/artifact.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "creatures/player.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "things/item.h"
#include "things/weapon.h"
#include "world/buff.h"
#include "world/text_db.h"
#include "world/tweak_db.h"

namespace {

// The tooltip sentence of each skill an artifact raises; the last two have none.
const char* const kSkillSentences[kBuffSkillCount] = {
    "It increases your sword-wielding ability.",
    "It increases your skill with axes.",
    "It increases your skill with maces.",
    "It increases your skill with staves.",
    "It increases your skill with bows.",
    "It increases your throwing skill.",
    "It increases your unarmed combat skill.",
    "It increases your dual wielding abilities.",
    "It increases your two-handed weapon wielding skills.",
    "It grants you berserker rage when low on health.",
    "It increases your dodging ability.",
    "It increases your comfort when wearing armour.",
    "It increases your accuracy.",
    "It lets you feed upon the flesh of the dead.",
    "It makes your golemancy more powerful.",
    "It makes your fleshcraft more fleshy.",
    "It makes your numeromancy more powerful.",
    "It makes your psionics more powerful.",
    "It makes your necromancy more powerful.",
    "It increases your storm sorcery.",
    "It makes your astrology more effective.",
    "It makes your pyromancy more powerful.",
    "It increases your magical knowledge.",
    "It grants you magic when you kill your foes.",
    "It allows you to more effectively commune with ley lines.",
    "It makes you perceive more things.",
    "It makes you more of a thief.",
    "It makes you more likely to deal critical damage to unsuspecting foes.",
    "It allows you to know the secret powers of mushrooms.",
    "It allows you to identify, and mix, potions.",
    "It allows you to identify and recharge wands.",
    "It sharpens your eye for the relics of the past.",
    "",
    "",
};

// A roll of the power table (0..81) from the C library generator's fifteen bits.
int rollPowerRow() { return gameRand() / 400; }

// Up to three coins of the twister, each winning one point for `entry`.
void spendOnEntry(int* points, int sign, int* entry, int* weaponDamage) {
    // All three coins can fail, which costs nothing; `rollPowers` then simply rolls another row.
    // With 2 points left and three wins in prospect, the loop stops after the second.
    for (int attempt = 0; attempt < 3 && *points > 0; ++attempt) {
        if (!oneChanceIn(2)) continue;
        *entry += sign;
        // Goes up whatever `sign` is, which is why a curse passes no weapon damage.
        if (weaponDamage) *weaponDamage += 1;
        --*points;
    }
}

// Rolls `points` power points into the buff: sign +1 makes or blesses, -1 curses. A weapon's own
// damage grows with its damage modifiers when `weaponDamage` is given.
void rollPowers(Buff* buff, int points, int sign, int* weaponDamage) {
    // Rows run from 0 to 81, as 32767 / 400 is 81. Row 5 changes damage 5, row 20 resistance 4,
    // and rows 32 and 51 both change secondary 0. Secondary modifiers own two bands, 38 of the 82
    // rows, so they come up most. The bands must match the array sizes in `Buff`.
    while (points > 0) {
        const int row = rollPowerRow();
        if (row < 16) {
            spendOnEntry(&points, sign, &buff->damage[row], weaponDamage ? &weaponDamage[row] : nullptr);
        } else if (row < 32) {
            spendOnEntry(&points, sign, &buff->resistance[row - 16], nullptr);
        } else if (row < 51) {
            spendOnEntry(&points, sign, &buff->secondary[row - 32], nullptr);
        } else if (row < 70) {
            spendOnEntry(&points, sign, &buff->secondary[row - 51], nullptr);
        } else if (row < 76) {
            spendOnEntry(&points, sign, &buff->primary[row - 70], nullptr);
        } else {
            // No point is paid here, so the loop rolls on and the modifiers can add up to more
            // than `points`.
            buff->primary[row - 76] += sign;
        }
    }
}

// Null for anything but a weapon, so that `rollPowers` changes the buff alone.
int* weaponDamageOf(Item* item) {
    Weapon* weapon = asWeapon(item);
    return weapon ? weapon->damage : nullptr;
}

// Compares pointers, not contents: an equal buff from another item does not count. False without a
// hero or a buff.
bool heroCarries(const Buff* buff) {
    Player* hero = g_player;
    return hero && buff && std::find(hero->buffs.begin(), hero->buffs.end(), buff) != hero->buffs.end();
}

// With `bySize` +3 and -3 add up to 6, without it to 0.
template <size_t N>
float sumOf(const int (&values)[N], bool bySize) {
    float sum = 0.0f;
    for (int value : values) sum += bySize ? std::fabs(static_cast<float>(value)) : static_cast<float>(value);
    return sum;
}

// Storing the name rather than a position lets the power list be reordered without breaking saves.
void writePowerName(SaveWriter& out, const ItemPower* power) {
    out.writeByte(power ? 1 : 0);
    if (power) writeString(out, power->name);
}

// The last power of that name wins.
ItemPower* readPower(SaveReader& in) {
    if (in.readByte() == 0) return nullptr;
    const std::string name = readString(in);
    ItemPower* found = nullptr;
    for (const auto& power : g_itemPowers) {
        if (power->name == name) found = power.get();
    }
    return found;
}

}  // namespace

ArtifactInfo::~ArtifactInfo() { replaceStats(nullptr); }

void ArtifactInfo::replaceStats(Buff* buff) {
    // Without this test, passing the current buff again would delete it and keep the dangling
    // pointer.
    if (stats == buff) return;
    // Has to come before the delete, since both the hero's list and `removeBuff` use the live
    // object.
    if (heroCarries(stats)) takeArtifactBuffOffHero(*this);
    delete stats;
    stats = buff;
}

void ArtifactInfo::save(SaveWriter& out) const {
    writeString(out, artifactName);
    writeString(out, buffName);
    writeString(out, artifactDescription);
    out.writeInt(reservedWord);
    out.writeInt(powersAdded);
    out.writeInt(curseCount);
    out.writeByte(stats ? 1 : 0);
    if (stats) stats->save(out);
    writePowerName(out, power);
    writePowerName(out, secondPower);
}

void ArtifactInfo::load(SaveReader& in) {
    artifactName = readString(in);
    buffName = readString(in);
    artifactDescription = readString(in);
    reservedWord = in.readInt();
    powersAdded = in.readInt();
    curseCount = in.readInt();
    replaceStats(in.readByte() ? new Buff(in) : nullptr);
    // Looked up in `g_itemPowers`, so that list must be filled before items are loaded; otherwise
    // both powers come back null.
    power = readPower(in);
    secondPower = readPower(in);
}

void applyArtifactBuffToHero(ArtifactInfo& info, Item* item) {
    Player* hero = g_player;
    // The last test makes repeated calls harmless: the buff enters the hero's list once.
    if (!hero || !info.stats || heroCarries(info.stats)) return;
    info.stats->fromItem = 1;
    info.stats->sourceItem = item;
    hero->applyBuff(info.stats);
}

void takeArtifactBuffOffHero(ArtifactInfo& info) {
    Player* hero = g_player;
    if (!heroCarries(info.stats)) return;
    hero->removeBuff(info.stats);
    // Relies on `removeBuff` leaving the entry in the list, because `erase` needs an element that
    // is found. The buff itself is not deleted; the record still owns it.
    hero->buffs.erase(std::find(hero->buffs.begin(), hero->buffs.end(), info.stats));
}

std::string randomArtifactName() {
    // Two phonemes, or three on a won coin, then a title with a plural noun or an adjective with a
    // single noun. An empty noun list always takes the second form, which needs no index.
    std::string name = pickWord(g_startPhonemes) + pickWord(g_phonemes);
    if (oneChanceIn(2)) name += pickWord(g_phonemes);
    name += ", the ";
    if (oneChanceIn(2) && !g_nounWords.empty()) {
        // The plural list runs beside the noun list; the index is drawn over the nouns.
        const size_t index = static_cast<size_t>(randomBelow(static_cast<int>(g_nounWords.size())));
        const std::string plural = index < g_nounPluralWords.size() ? g_nounPluralWords[index] : g_nounWords[index];
        name += pickWord(g_titleWords) + " " + plural;
    } else {
        name += pickWord(g_adjectiveWords) + " " + pickWord(g_nounWords);
    }
    return name;
}

void makeArtifact(ArtifactInfo* info, int powers, Item* item) {
    info->reservedWord = 0;
    info->artifactName = randomArtifactName();
    // Must precede the text and the rolls below, since both depend on `powers`.
    if (item->def && item->def->artifact) {
        info->artifactName = item->def->name;
        powers = item->def->quality;
    }
    info->buffName = info->artifactName;
    std::string text = "It is studded with ";
    // The description grows with the points: 2 names just a material, 3 adds a quality word, 5
    // adds a decoration, and 7 or more has an even chance of a second decoration.
    if (powers > 2) text += pickWord(g_qualityWords) + " ";
    text += pickWord(g_materialWords);
    if (powers > 4) text += " and is decorated with " + pickWord(g_qualityWords) + " " + pickWord(g_decorWords);

    Buff* buff = new Buff(info->buffName, "");
    buff->permanent = 1;
    buff->turnsLeft = 1;
    buff->artifact = 1;
    buff->iconSprite = item->icon;
    // From here the record owns the buff; any earlier one is off the hero and deleted.
    info->replaceStats(buff);

    if (oneChanceIn(2) && powers >= 7) text += " and " + pickWord(g_qualityWords) + " " + pickWord(g_decorWords);
    text += ".\n\n";
    info->artifactDescription = text;
    buff->description = item->getDescription() + " " + info->artifactDescription;
    info->powersAdded = powers;
    rollPowers(buff, powers, 1, weaponDamageOf(item));
}

void addArtifactPowers(ArtifactInfo* info, int points, Item* item) {
    // Nothing to bless without a stat block: an ordinary item has to go through `makeArtifact`
    // first.
    if (!info->stats) return;
    info->powersAdded += points;
    rollPowers(info->stats, points, 1, weaponDamageOf(item));
    // Kept at 1 or more because a negative setting would turn into a huge unsigned number. At 1
    // the chance test always succeeds.
    const int chance = std::max(1, getTweakInt("item power granting chance"));
    // A power already granted is kept and not replaced by a later blessing.
    if (!oneChanceIn(static_cast<unsigned>(chance)) || info->power || item->type != kItemWeapon) return;
    // An empty power list grants nothing.
    if (g_itemPowers.empty()) return;
    // A borrowed pointer: the list keeps ownership and must outlive the record.
    info->power = g_itemPowers[static_cast<size_t>(randomBelow(static_cast<int>(g_itemPowers.size())))].get();
    info->stats->targetHitEffect = info->power->spell;
    info->stats->targetHitEffectPercentage = oneChanceIn(2) ? 35 : 15;
}

void removeArtifactPowers(ArtifactInfo* info, int points) {
    if (!info->stats) return;
    ++info->curseCount;
    // The curse lowers the buff only; null keeps the weapon's own damage as it is.
    rollPowers(info->stats, points, -1, nullptr);
    // A damage modifier of 1 that loses 3 ends at 0, not -2, and the surplus is not charged
    // elsewhere. The other modifiers may go negative.
    for (int& value : info->stats->damage) value = std::max(0, value);
}

std::string describeArtifactPowers(const ArtifactInfo* info, const Item*) {
    std::string text;
    if (info->power) {
        text += "It ";
        const int percent = info->stats ? info->stats->targetHitEffectPercentage : 0;
        if (percent == 50) text += "sometimes ";
        if (percent == 25) text += "occasionally ";
        text += info->power->description + " ";
    }
    if (info->secondPower) text += "It " + info->secondPower->description + " ";
    // The powers live outside the stat block, so their sentences are returned even when there are
    // no skills to list.
    if (!info->stats) return text;
    for (int skill = 0; skill < kBuffSkillCount; ++skill) {
        if (info->stats->skill[skill] != 0) text += std::string(kSkillSentences[skill]) + " ";
    }
    return text;
}

int artifactValue(const ArtifactInfo& info, int base, bool weapon) {
    const Buff* buff = info.stats;
    if (!buff) return base;
    const float primary = sumOf(buff->primary, weapon);
    const float secondary = sumOf(buff->secondary, weapon);
    const float damage = sumOf(buff->damage, weapon);
    const float resist = sumOf(buff->resistance, weapon);
    // Modifiers add a flat sum and also raise a multiplier. A weapon of base 100 with damage +2
    // has money 100 + 200 = 300 and factor 1 + 0.5, so it costs 450. With an item power it is (300
    // + 250) * 2.5 = 1375.
    const float money = static_cast<float>(base) + 150.0f * primary + 100.0f * secondary + 100.0f * damage + 50.0f * resist;
    const float factor = 1.0f + 0.3f * primary + 0.1f * secondary + 0.25f * damage + 0.1f * resist;
    const float value = info.power ? (money + 250.0f) * (factor + 1.0f) : money * factor;
    // Modifiers read from a save file can be anything.
    if (!(value > -2.0e9f)) return -2000000000;
    // Converting a float beyond the range of int is undefined, hence both limits. The tests are
    // negated because comparisons with NaN are false; a NaN is caught by the first one.
    if (!(value < 2.0e9f)) return 2000000000;
    return static_cast<int>(value);
}

std::string equipmentNumeralPath(int numeral, bool artifact) {
    if (artifact) return "ui/numeral_exclamation.spr";
    char path[32];
    // The clamp also bounds the text: the longest path, for 10, fits the buffer easily.
    std::snprintf(path, sizeof path, "ui/numeral_%i.spr", std::max(0, std::min(10, numeral)));
    return path;
}

void drawEquipmentNumeral(int x, int y, int numeral, bool artifact) {
    const std::string path = equipmentNumeralPath(numeral, artifact);
    const std::string file = dataPath(path);
    Sprite* mark = getOrLoadSprSprite(path.c_str(), file.c_str(), nullptr, false, true, false);
    if (!mark) return;
    // Placed by its own size, so marks of different sizes share one corner. A mark 10 wide and 12
    // high for an icon at (100, 50) starts at (120, 70).
    mark->blitFrame(static_cast<Sint16>(x + 30 - mark->width), static_cast<Sint16>(y + 32 - mark->height), 0);
}
