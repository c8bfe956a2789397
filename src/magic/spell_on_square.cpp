#include "magic/spell_on_square.h"

#include "creatures/monster.h"
#include "creatures/player.h"
#include "magic/spell_buffs.h"
#include "magic/spell_effects.h"
#include "levels/level.h"
#include "levels/visual_effects.h"
#include "platform/random.h"
#include "world/spell_db.h"

#include <algorithm>
#include <list>
#include <vector>

namespace {

// How many mines set off by mines are under way: a chain as deep as this stops.
constexpr int kMaxMineChainDepth = 8;
int g_mineChainDepth = 0;

void setOffMinesOnSquare(Level* level, int x, int y, const char* cause);

// The spell's position in g_spellDefs, which a saved mine keeps; -1 for any other spell.
int savedSpellIndex(const SpellDef* spell) {
    for (size_t i = 0; i < g_spellDefs.size(); ++i) {
        if (g_spellDefs[i].get() == spell) return static_cast<int>(i);
    }
    return -1;
}

bool holdsMineOf(const Square* square, const SpellDef* spell) {
    return std::any_of(square->spells.begin(), square->spells.end(),
                       [spell](const SquareSpell* mine) { return mine->spell == spell; });
}

void layMine(Level* level, int x, int y, SpellDef* spell, int spellIndex, Hittable* caster) {
    Square* square = level->squareAt(x, y);
    SquareSpell* mine = new SquareSpell();
    mine->square = square;
    mine->spell = spell;
    mine->spellIndex = spellIndex;
    mine->caster = caster;
    mine->turnsLeft = spell->mineTimer;
    square->spells.push_back(mine);
    level->spells.push_back(mine);
}

// One mine on (x, y), or on the free floor nearest it when the spell needs an unobstructed square
// and something stands there; none where no free floor is near or one of the spell lies already.
void laySingleMine(Level* level, int x, int y, SpellDef* spell, int spellIndex, Hittable* caster) {
    if (spell->minesMustBeUnobstructed && level->isSquareOccupied(x, y, false) && !findFreeFloorNear(&x, &y, x, y)) {
        return;
    }
    if (holdsMineOf(level->squareAt(x, y), spell)) return;
    layMine(level, x, y, spell, spellIndex, caster);
}

// A mine on every square of the disc, whatever lies there already.
void layMineDisc(Level* level, int x, int y, SpellDef* spell, int spellIndex, Hittable* caster) {
    const int radius = spell->mineRadius;
    for (int i = std::max(0, x - radius); i <= std::min(level->width - 1, x + radius); ++i) {
        for (int j = std::max(0, y - radius); j <= std::min(level->height - 1, y + radius); ++j) {
            if ((i - x) * (i - x) + (j - y) * (j - y) < radius * radius) layMine(level, i, j, spell, spellIndex, caster);
        }
    }
}

void layMines(Level* level, int x, int y, SpellDef* spell, Hittable* caster) {
    // A spell a save cannot name again (a weapon skill) would come back as another spell.
    const int spellIndex = savedSpellIndex(spell);
    if (spellIndex < 0) return;
    if (spell->mineRadius < 2 && !spell->minePermanent) {
        laySingleMine(level, x, y, spell, spellIndex, caster);
    } else {
        layMineDisc(level, x, y, spell, spellIndex, caster);
    }
}

// The creatures a buff requirement looks at: the hero when he stands there, else the living
// monsters there.
std::vector<Hittable*> buffTargetsOn(Level* level, int x, int y) {
    std::vector<Hittable*> targets;
    if (heroStandsOn(level, x, y)) {
        targets.push_back(g_player);
        return targets;
    }
    for (Monster* monster : level->monsters) {
        if (monster->x == x && monster->y == y && monster->hp > 0) targets.push_back(monster);
    }
    return targets;
}

// Whether some target on the square still lacks one of the spell's buffs that reach squares.
bool someTargetLacksTheBuffs(SpellDef* spell, Level* level, int x, int y) {
    const std::vector<Hittable*> targets = buffTargetsOn(level, x, y);
    for (const Buff& buffTemplate : spell->buffs) {
        if (!buffTemplate.applyToPlayer) continue;
        for (const Hittable* target : targets) {
            if (!carriesSpellBuff(*target, *spell, buffTemplate)) return true;
        }
    }
    return false;
}

void runEffects(SpellDef* spell, int x, int y, Hittable* caster, bool fromMine, Item* item, const char* cause) {
    // By index: the spell's records do not change, but an effect may cast this spell again.
    for (size_t i = 0; i < spell->effects.size(); ++i) {
        const SpellEffect& effect = spell->effects[i];
        if (effect.oneChanceIn != 1 && !oneChanceIn(static_cast<unsigned>(effect.oneChanceIn))) continue;
        Level* level = g_currentLevel;
        if (!level) return;
        if (effect.requireBuff && !someTargetLacksTheBuffs(spell, level, x, y)) return;
        EffectCall call;
        call.spell = spell;
        call.effect = &effect;
        call.x = x;
        call.y = y;
        call.caster = caster;
        call.fromMine = fromMine;
        call.item = item;
        call.cause = cause;
        if (runSpellEffect(call) == EffectOutcome::StopSpell) return;
        if (effect.regenGfx && g_currentLevel) g_currentLevel->buildTileGraphics(0, 0, g_currentLevel->width, g_currentLevel->height);
    }
}

}  // namespace

void applySpellEffect(SpellDef* spell, int x, int y, Hittable* caster, bool fromMine, Item* item, const char* cause) {
    Level* level = g_currentLevel;
    if (!spell || !level || !level->inMap(x, y)) return;
    if (!caster) caster = g_player;
    if (!caster) return;
    if (spell->mine && !fromMine) {
        layMines(level, x, y, spell, caster);
        if (!spell->minePermanent) return;
    }
    runEffects(spell, x, y, caster, fromMine, item, cause);
}

void setOffMinesUnder(Hittable* creature, const char* cause) {
    Level* level = creature ? creature->level : nullptr;
    if (!level || level != g_currentLevel || !level->inMap(creature->x, creature->y)) return;
    // Mines that move their victim onto each other's squares would set each other off for ever.
    if (g_mineChainDepth >= kMaxMineChainDepth) return;
    ++g_mineChainDepth;
    setOffMinesOnSquare(level, creature->x, creature->y, cause);
    --g_mineChainDepth;
}

namespace {

void setOffMinesOnSquare(Level* level, int x, int y, const char* cause) {
    Square* square = level->squareAt(x, y);
    // A mine's spell may lay, set off or clear mines of this square: walk a copy, and pass over
    // those gone meanwhile.
    const std::list<SquareSpell*> mines = square->spells;
    for (SquareSpell* mine : mines) {
        if (std::find(square->spells.begin(), square->spells.end(), mine) == square->spells.end()) continue;
        SpellDef* spell = mine->spell;
        if (!spell) continue;
        spawnEffectAt(x, y, spell->animSprite.c_str(), spell->animFrames, spell->animFrameRate, spell->animCenter, 0);
        applySpellEffect(spell, x, y, mine->caster, true, nullptr, cause);
        if (level != g_currentLevel) return;
    }
    std::vector<SquareSpell*> spent;
    for (SquareSpell* mine : square->spells) {
        if (!mine->spell || !mine->spell->minePermanent) spent.push_back(mine);
    }
    for (SquareSpell* mine : spent) level->deleteSquareSpell(mine);
}

}  // namespace
