#include "magic/spell_buffs.h"

#include "creatures/monster.h"
#include "creatures/player.h"
#include "levels/level.h"
#include "world/spell_db.h"

#include <string>
#include <vector>

namespace {

// The smaller icon is loaded only for copies made on a square.
enum class SmallIcon { Load, Skip };

// A copy of the template, named and described as the spell it came from.
Buff* copyOfTemplate(const SpellDef& spell, const Buff& buffTemplate, SmallIcon smallIcon) {
    Buff* copy = new Buff(buffTemplate);
    copy->name = spell.name;
    copy->description = spell.description;
    copy->icon = spellBuffIcon(spell, buffTemplate);
    if (buffTemplate.icon.empty()) {
        copy->iconSprite = spell.iconSprite;
        return copy;
    }
    copy->iconSprite = loadBuffIcon(copy->icon);
    copy->smallIconSprite = smallIcon == SmallIcon::Load ? loadBuffIcon(copy->smallIcon) : nullptr;
    return copy;
}

// The monsters of the level's list on the square, in list order (the dead among them). Taken
// before any buff lands: a buff may kill, and death may change the list.
std::vector<Monster*> monstersOn(const Level* level, int x, int y) {
    std::vector<Monster*> found;
    for (Monster* monster : level->monsters) {
        if (monster->x == x && monster->y == y) found.push_back(monster);
    }
    return found;
}

}  // namespace

const std::string& spellBuffIcon(const SpellDef& spell, const Buff& buffTemplate) {
    return buffTemplate.icon.empty() ? spell.icon : buffTemplate.icon;
}

bool carriesSpellBuff(const Hittable& creature, const SpellDef& spell, const Buff& buffTemplate) {
    const std::string& icon = spellBuffIcon(spell, buffTemplate);
    for (const Buff* buff : creature.buffs) {
        if (buff->icon == icon) return true;
    }
    return false;
}

void applySpellBuffsTo(SpellDef* spell, Hittable* target) {
    if (!spell || !target) return;
    for (const Buff& buffTemplate : spell->buffs) target->applyBuff(copyOfTemplate(*spell, buffTemplate, SmallIcon::Skip));
}

void applySpellBuffsAt(SpellDef* spell, int x, int y, Hittable* caster) {
    Level* level = g_currentLevel;
    if (!spell || !level || !level->inMap(x, y)) return;
    if (!caster) caster = g_player;
    const std::vector<Monster*> monsters = monstersOn(level, x, y);
    for (const Buff& buffTemplate : spell->buffs) {
        if (!buffTemplate.applyToPlayer) continue;
        if (heroStandsOn(level, x, y)) g_player->applyBuff(copyOfTemplate(*spell, buffTemplate, SmallIcon::Load));
        for (Monster* monster : monsters) {
            if (!buffTemplate.allowStacking && carriesSpellBuff(*monster, *spell, buffTemplate)) return;
            Buff* copy = copyOfTemplate(*spell, buffTemplate, SmallIcon::Load);
            Hittable* receiver = copy->self ? caster : monster;
            if (receiver) {
                receiver->applyBuff(copy);
            } else {
                delete copy;
            }
        }
    }
}
