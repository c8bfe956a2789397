#include "magic/hero_casting.h"

#include "creatures/player.h"
#include "magic/spell_casting.h"
#include "creatures/world_tick.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "engine/ui_resources.h"
#include "levels/visual_effects.h"
#include "platform/random.h"
#include "platform/statistics_log.h"
#include "things/tutorial_steps.h"
#include "world/spell_db.h"

#include <algorithm>
#include <cstdlib>
#include <string>

SpellDef* g_selectedSpell = nullptr;

namespace {

// His casting animation for each facing code, and the neighbouring square he faces.
const HeroAnimation kCastByFacing[4] = {kHeroCastDown, kHeroCastLeft, kHeroCastUp, kHeroCastRight};
const int kFacedDx[4] = {0, -1, 0, 1};
const int kFacedDy[4] = {1, 0, -1, 0};

// Takes the spell's mana, or says he has too little; a spell that rests costs none.
bool payMana(Player* hero, const SpellDef& spell) {
    if (spell.hasDowntime) return true;
    const int cost = spell.manaCost(hero->secondaryTotal[kStatMagicPower]);
    if (cost > hero->mp) {
        const std::string sound = "manalow" + std::to_string(gameRand() / 6554 + 1);
        playSound(sound.c_str());
        addMessage("You have insufficient magic to cast that spell!");
        return false;
    }
    hero->mp -= cost;
    return true;
}

// Casting shows him: every buff that hides him ends.
void endInvisibility(Player* hero) {
    for (auto found = hero->buffs.begin(); found != hero->buffs.end();) {
        if (!(*found)->invisible) {
            ++found;
            continue;
        }
        Buff* buff = *found;
        hero->removeBuff(buff);
        hero->buffs.erase(std::find(hero->buffs.begin(), hero->buffs.end(), buff));
        delete buff;
        found = hero->buffs.begin();
    }
}

// Down or up when the target lies further that way than sideways, else right or left.
int facingTowards(int dx, int dy) {
    if (std::abs(dx) < std::abs(dy)) return dy >= 0 ? kFacingDown : kFacingUp;
    return dx >= 0 ? kFacingRight : kFacingLeft;
}

void showNormalCursor() {
    if (g_cursorBob.locked) return;
    g_cursorBob.setSprite(g_normalCursorSprite);
    g_cursorBob.frame = 0;
    g_cursorBob.animating = 0;
    g_cursorBob.loop = 0;
}

int castOnce(Player* hero, SpellDef* spell, int x, int y, Item* item) {
    const int facing = hero->facing >= 0 && hero->facing < 4 ? hero->facing : kFacingDown;
    // An attack skill is a blow at the square he faces instead of the casting gesture.
    if (spell->attack) {
        hero->attackCell(hero->x + kFacedDx[facing], hero->y + kFacedDy[facing]);
    } else {
        playAnimationBlocking(&hero->bob, hero->sprites[kCastByFacing[facing]]);
    }
    hero->setIdleSprite();
    addStatistic(("Player Cast [" + spell->name + ")").c_str(), 1);
    // An area spell sounds during its animation.
    if (spell->targetType != kTargetArea && !spell->sfx.empty()) playSound(spell->sfx.c_str());
    showNormalCursor();
    hero->mpRegenCounter = 0;
    return castSpell(spell, hero->x, hero->y, x, y, hero, nullptr, item);
}

}  // namespace

void playerCastSpell(SpellDef* spell, int x, int y, Item* item) {
    Player* hero = g_player;
    if (!spell || !hero) return;
    if (!payMana(hero, *spell)) return;
    endInvisibility(hero);
    if (spell->targetType != kTargetSelf) hero->facing = facingTowards(x - hero->x, y - hero->y);
    const int repeats = spell->multiAttack == 0 ? 1 : spell->multiAttack;
    if (repeats > 1) playSound("combo");
    int result = 0;
    for (int i = 0; i < repeats; ++i) {
        result = castOnce(hero, spell, x, y, item);
        if (result != 0 && g_tutorialMode) tutorialTrigger(kTutorialUseAbility, spell->name.c_str());
    }
    if (result != 0 && spell->hasDowntime) spell->downtimeLeft += spell->downtime + 1;
    endTurn();
}
