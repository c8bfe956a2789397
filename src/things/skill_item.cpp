/*
 * Builds a quick bar token from an ability, or from a saved spell number that leads back to the
 * ability. Both ways end in showSpellIcon, which reads the spell and so must come after it is set.
 * Using the token publishes it in globals shared with the casting code, and its destructor takes
 * it out of them again.
 */
#include "things/skill_item.h"

#include "creatures/ability_def.h"
#include "creatures/hero_hand.h"
#include "creatures/skill_db.h"
#include "engine/sprite.h"
#include "magic/hero_casting.h"
#include "world/spell_db.h"
#include "creatures/world_tick.h"
#include "things/tutorial_steps.h"

namespace {

const SerializableRegistrar<SkillItem> registerSkillItem("SkillItem");

const char* const kNoSpellText = "Bug!";

SpellDef* spellAtListIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= g_spellDefs.size()) return nullptr;
    return g_spellDefs[static_cast<size_t>(index)].get();
}

// The first match wins: if two abilities cast the same spell, a loaded token gets the one listed
// earlier, whichever it was made from.
AbilityDef* firstAbilityCasting(const SpellDef* spell) {
    if (!spell) return nullptr;
    for (const auto& ability : g_abilityDefs) {
        if (ability->spell == spell) return ability.get();
    }
    return nullptr;
}

}  // namespace

// Saves hold this position, so reordering the spell list changes what the tokens of existing saves
// stand for.
int spellListIndex(const SpellDef* spell) {
    if (!spell) return -1;
    for (size_t i = 0; i < g_spellDefs.size(); ++i) {
        if (g_spellDefs[i].get() == spell) return static_cast<int>(i);
    }
    return -1;
}

SkillItem* newSkillItem(AbilityDef* ability) { return new SkillItem(ability); }

SkillItem::SkillItem(AbilityDef* abilityDef) : ability(abilityDef) {
    spell = ability ? ability->spell : nullptr;
    showSpellIcon();
}

SkillItem::SkillItem(SaveReader& in) : Item(in) {
    const int index = in.readInt();
    if (in.failed()) return;
    spell = spellAtListIndex(index);
    ability = firstAbilityCasting(spell);
    showSpellIcon();
}

// Both globals are bare pointers and would dangle. g_selectedSpell may stay, since it points at
// the spell's definition and not at the token.
SkillItem::~SkillItem() {
    if (g_targetingItem == this) g_targetingItem = nullptr;
    if (g_heldItem == this) g_heldItem = nullptr;
}

void SkillItem::showSpellIcon() {
    type = kItemNone;
    kind = 0;
    stackable = 0;
    icon = spell ? spell->iconSprite : nullptr;
    cursorIcon = icon;
    bob.setSprite(icon);
    showIconFrame(0);
}

void SkillItem::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(spellListIndex(spell));
}

int SkillItem::getTypeId() { return getSerializableRegistry()->findTypeId("SkillItem"); }
int SkillItem::isSkillItem() { return 1; }
std::string SkillItem::getDisplayName() { return spell ? spell->name : kNoSpellText; }
std::string SkillItem::getDescription() { return spell ? spell->description : kNoSpellText; }

int SkillItem::use() {
    if (spell) {
        g_selectedSpell = spell;
        g_targetingItem = this;
        if (g_tutorialMode) tutorialTrigger(kTutorialEquipAbility, spell->name.c_str());
    }
    return 1;
}
