#include "creatures/skill_db.h"

#include "creatures/hero_skills.h"
#include "engine/sprite_cache.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/xml_database.h"
#include "world/spell_db.h"

#include <algorithm>

std::vector<std::unique_ptr<AbilityDef>> g_abilityDefs;
Bob g_skillTomeLearnBob;

namespace {

constexpr int kMaxAmount = 100000;
// The tome shows levels 0 to 7; a tree's level never comes near this.
constexpr int kMaxAbilityLevel = 99;
constexpr int kMaxDrawPosition = 10000;

class SkillDbHandler : public XmlDatabaseHandler {
public:
    SkillDbHandler(AbilityPictures pictures, DatabaseScope scope) : pictures_(pictures) { setScope(scope, "skills"); }

    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "ability")) {
            openAbility(a);
            return;
        }
        // Everything else belongs to the open ability; outside one it is ignored.
        if (!ability_) return;
        AbilityDef& ab = *ability_;
        if (namesEqual(name, "recoverybuff")) {
            ab.recoveryAmount = readInt(a, "amount", 0, 100, 0);
        } else if (namesEqual(name, "primarybuff")) {
            readIdAmount(a, ab.primaryBuffs, kPrimaryStatCount, -kMaxAmount, kMaxAmount);
        } else if (namesEqual(name, "secondarybuff")) {
            readIdAmount(a, ab.secondaryBuffs, kSecondaryStatCount, -kMaxAmount, kMaxAmount);
        } else if (namesEqual(name, "damagebuff")) {
            readNamedAmounts(a, ab.damageBuffs, parseDamageType, -kMaxAmount, kMaxAmount);
        } else if (namesEqual(name, "resistbuff")) {
            readNamedAmounts(a, ab.resistBuffs, parseDamageType, -kMaxAmount, kMaxAmount);
        } else if (namesEqual(name, "targetHitEffectBuff")) {
            ab.targetHitEffect = findNamedSpell(a.element(), a.getString("name"));
            ab.targetHitEffectPercentage = readInt(a, "percentage", 0, 100, 100);
        } else if (namesEqual(name, "playerHitEffectBuff")) {
            ab.playerHitEffect = findNamedSpell(a.element(), a.getString("name"));
            ab.playerHitEffectPercentage = readInt(a, "percentage", 0, 100, 100);
        } else if (namesEqual(name, "draw")) {
            ab.drawX = readInt(a, "x", -kMaxDrawPosition, kMaxDrawPosition, ab.drawX);
            ab.drawY = readInt(a, "y", -kMaxDrawPosition, kMaxDrawPosition, ab.drawY);
            ab.page = readInt(a, "page", 0, kMaxDrawPosition, ab.page);
        } else if (namesEqual(name, "description")) {
            ab.description = a.getString("text");
        } else if (namesEqual(name, "spell")) {
            ab.spellName = a.getString("name");
        }
    }

    void endElement(const char* name) override {
        if (!namesEqual(name, "ability") || !ability_) return;
        AbilityDef& ab = *ability_;
        if (pictures_ == AbilityPictures::Load) ab.iconSurface = loadImage(dataPath(ab.icon).c_str());
        if (!ab.spellName.empty()) ab.spell = findNamedSpell("spell", ab.spellName);
        g_abilityDefs.push_back(std::move(ability_));
    }

private:
    // The spell of that name; null, logged, when there is none: the ability goes without it (one
    // whose own spell is missing counts as passive).
    SpellDef* findNamedSpell(const char* element, const std::string& spellName) const {
        SpellDef* spell = findSpellDefByName(spellName);
        if (!spell) {
            warn(std::string("<") + element + "> of the ability \"" + ability_->name + "\" names \"" + spellName +
                 "\", which no spell is called");
        }
        return spell;
    }

    void openAbility(const XmlAttributes& a) {
        // An ability left open by a nested one is replaced, never leaked.
        ability_ = std::make_unique<AbilityDef>();
        AbilityDef& ab = *ability_;
        // The tome shows it by its name.
        requireAttribute(a, "name");
        ab.name = a.getString("name");
        ab.icon = a.getString("icon");
        // It indexes the hero's 34 skill levels.
        ab.skill = readInt(a, "skill", 0, kSkillCount - 1, 0);
        ab.startSkill = readFlag(a, "startSkill", 0);
        ab.level = readInt(a, "level", 0, kMaxAbilityLevel, 0);
    }

    AbilityPictures pictures_;
    std::unique_ptr<AbilityDef> ability_;
};

}  // namespace

AbilityDef::~AbilityDef() {
    if (iconSurface) SDL_FreeSurface(iconSurface);
}

bool loadSkillDB() {
    SkillDbHandler handler(AbilityPictures::Load, DatabaseScope::Whole);
    bool ok = loadXmlDatabase(kSkillDbPath, handler) && checkSkillDB(kSkillDbPath);
    std::string series = dataPath("ui/gameplay/skilltome_learn");
    g_skillTomeLearnBob.setSprite(getOrLoadAnimation("skilltome_learn", series.c_str(), 6, 0, 150, false));
    return ok;
}

bool parseSkillDB(const char* name, const char* data, size_t size, AbilityPictures pictures, DatabaseScope scope) {
    SkillDbHandler handler(pictures, scope);
    const bool ok = parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
    return ok && (scope == DatabaseScope::Fragment || checkSkillDB(name));
}

bool checkSkillDB(const char* name) {
    for (int skill = 0; skill < kSkillCount; ++skill) {
        const bool hasAbility = std::any_of(g_abilityDefs.begin(), g_abilityDefs.end(),
                                            [skill](const auto& ability) { return ability->skill == skill; });
        if (hasAbility) continue;
        // The tome would show the tree as an empty row, and the skill would grant nothing.
        logLine(std::string("The database ") + name + " has no <ability> of the skill tree " + std::to_string(skill) +
                " (" + skillName(skill) + "); every tree needs one");
        return false;
    }
    return true;
}

void freeSkillDB() {
    g_abilityDefs.clear();
    // The animation lives in the sprite cache, which may be emptied after this.
    g_skillTomeLearnBob.setSprite(nullptr);
}
