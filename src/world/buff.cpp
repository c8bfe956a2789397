/*
 * Reads, writes and shows the timed modifiers a creature carries. A buff is saved as a plain run
 * of fields with no tags or counts, so save and the load constructor must list the same fields in
 * the same order and change together. Spells fired on a hit are stored by name and looked up again
 * on loading, which means the spell database has to be filled before a save is read. Icons go
 * through the sprite cache by path, so buffs loaded with the same icon compare equal by sprite
 * pointer.
 */
#include "world/buff.h"

#include <cstdio>
#include <utility>

#include "engine/sprite_cache.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "world/spell_db.h"
#include "world/stat_tooltips.h"

namespace {

// A path from a save file is opened only when it lies inside the data folder.
Sprite* loadSavedIcon(const std::string& path) { return isSafeDataPath(path) ? loadBuffIcon(path) : nullptr; }

// The count is not written, so the reader must use the same constant; a changed array size shifts
// everything after it in existing saves.
void writeInts(SaveWriter& out, const int* values, int count) {
    for (int i = 0; i < count; ++i) out.writeInt(values[i]);
}

void readInts(SaveReader& in, int* values, int count) {
    for (int i = 0; i < count; ++i) values[i] = in.readInt();
}

// A hit-effect spell: a presence byte, then its name. A name the spell database no longer has
// reads back as no spell.
void writeHitEffect(SaveWriter& out, const SpellDef* spell) {
    // No spell takes a single zero byte with no name after it, and readHitEffect stops after that
    // byte too.
    out.writeByte(spell ? 1 : 0);
    if (spell) writeString(out, spell->name);
}

// The name is read before the lookup, so the reader stays in step even when no spell is found.
// Only g_spellDefs is searched, not the weapon skills.
SpellDef* readHitEffect(SaveReader& in) {
    if (in.readByte() == 0) return nullptr;
    return findSpellDefByName(readString(in));
}

}  // namespace

Sprite* loadBuffIcon(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    return getOrLoadSprSprite(path.c_str(), path.c_str(), nullptr, false, true, false);
}

// The icon is loaded from the member, because the parameter has already been moved from by then.
Buff::Buff(std::string buffName, std::string iconPath) : name(std::move(buffName)), icon(std::move(iconPath)) {
    iconSprite = loadBuffIcon(icon);
}

// The caller must check the reader afterwards: on a short or damaged record the constructor still
// finishes, with whatever the reads returned and no icons.
Buff::Buff(SaveReader& in) {
    readInts(in, primary, kPrimaryStatCount);
    readInts(in, secondary, kSecondaryStatCount);
    readInts(in, skill, kBuffSkillCount);
    fromItem = in.readInt();
    penalty = in.readInt();
    usetimer = in.readInt();
    bad = in.readInt();
    removeNow = in.readInt();
    removable = in.readInt();
    targetHitEffect = readHitEffect(in);
    targetHitEffectPercentage = in.readInt();
    playerHitEffect = readHitEffect(in);
    playerHitEffectPercentage = in.readInt();
    // The record holds these two twice; the second copy wins.
    usetimer = in.readInt();
    removeNow = in.readInt();
    multiBuff = in.readInt();
    applyToPlayer = in.readInt();
    permanent = in.readInt();
    artifact = in.readInt();
    allowStacking = in.readInt();
    stackSize = in.readInt();
    brittle = in.readInt();
    attacks = in.readInt();
    manaUpkeep = in.readInt();
    manaUpkeepLeft = in.readInt();
    name = readString(in);
    description = readString(in);
    gameplayText = readString(in);
    invisible = in.readInt();
    status = in.readInt();
    destroyOnMove = in.readInt();
    readIntArray16(damage, in);
    readIntArray16(resistance, in);
    unsigned char selfWord[4];
    // The flag takes a four-byte word in the record, but only its first byte counts.
    in.readBytes(selfWord, 4);
    self = selfWord[0] != 0;
    extraText = readString(in);
    turnsLeft = in.readInt();
    statusCount = in.readInt();
    icon = readString(in);
    smallIcon = readString(in);
    // Stops before the paths are used, as strings from a failed read may be anything.
    if (in.failed()) {
        return;
    }
    iconSprite = loadSavedIcon(icon);
    smallIconSprite = loadSavedIcon(smallIcon);
}

bool Buff::isRemovableByPlayer() const { return !fromItem && removable; }

Buff::~Buff() { logDebug("deleting buff"); }

void Buff::save(SaveWriter& out) const {
    writeInts(out, primary, kPrimaryStatCount);
    writeInts(out, secondary, kSecondaryStatCount);
    writeInts(out, skill, kBuffSkillCount);
    out.writeInt(fromItem);
    out.writeInt(penalty);
    out.writeInt(usetimer);
    out.writeInt(bad);
    out.writeInt(removeNow);
    out.writeInt(removable);
    writeHitEffect(out, targetHitEffect);
    out.writeInt(targetHitEffectPercentage);
    writeHitEffect(out, playerHitEffect);
    out.writeInt(playerHitEffectPercentage);
    // The second copies, which the load constructor reads at this point; leaving them out would
    // shift every field after them.
    out.writeInt(usetimer);
    out.writeInt(removeNow);
    out.writeInt(multiBuff);
    out.writeInt(applyToPlayer);
    out.writeInt(permanent);
    out.writeInt(artifact);
    out.writeInt(allowStacking);
    out.writeInt(stackSize);
    out.writeInt(brittle);
    out.writeInt(attacks);
    out.writeInt(manaUpkeep);
    out.writeInt(manaUpkeepLeft);
    writeString(out, name);
    writeString(out, description);
    writeString(out, gameplayText);
    out.writeInt(invisible);
    out.writeInt(status);
    out.writeInt(destroyOnMove);
    writeIntArray16(damage, out);
    writeIntArray16(resistance, out);
    const unsigned char selfWord[4] = {static_cast<unsigned char>(self ? 1 : 0), 0, 0, 0};
    out.writeBytes(selfWord, 4);
    writeString(out, extraText);
    out.writeInt(turnsLeft);
    out.writeInt(statusCount);
    writeString(out, icon);
    writeString(out, smallIcon);
}

void Buff::drawTooltip() const { showBuffTooltip(*this); }

int showBuffTooltipIfHovered(int mouseX, int mouseY, int left, int top, Buff** slot) {
    // With left = 100 the columns 100 to 132 count, which is 33 positions, so an icon placed at
    // 132 shares that column with this one.
    const bool over = mouseX >= left && mouseX <= left + 32 && mouseY >= top && mouseY <= top + 32;
    if (!over || slot == nullptr || *slot == nullptr) return 0;
    (*slot)->drawTooltip();
    return 1;
}
