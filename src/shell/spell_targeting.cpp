/*
 * Turns a click into a cast of the selected spell. The screen point becomes a map square, then the
 * spell's rest, its target rules and, for spells that need sight, the square itself are checked in
 * turn. The first check that fails ends the attempt without a cast.
 */
#include "shell/spell_targeting.h"

#include "magic/hero_casting.h"
#include "creatures/player.h"
#include "engine/message_log.h"
#include "levels/level.h"
#include "shell/game_mouse.h"
#include "world/spell_db.h"

namespace {

// Spells that need no sight of their target: on the caster, on an item, or digging to it.
bool castsUnseen(int targetType) {
    return targetType == kTargetSelf || targetType == kTargetItem || targetType == kTargetDiggingBeam;
}

bool inViewAndNotWall(Level* level, int x, int y) {
    // Off-map squares are turned away before squareAt() is asked for them.
    if (!level->inMap(x, y)) return false;
    const Square* square = level->squareAt(x, y);
    return square->shown && square->terrain != kTerrainWall;
}

}  // namespace

void useAbilityAtTarget(int x, int y, Item* item) {
    Level* level = g_currentLevel;
    if (!level) return;
    level->clearScratchMap();
    SpellDef* spell = g_selectedSpell;
    Player* hero = g_player;
    if (!spell || !hero) return;
    int targetX = 0, targetY = 0;
    squareUnderPoint(x, y, &targetX, &targetY);
    // Tested before the target, so a resting spell does nothing and never shows the adjacency
    // message.
    if (spell->downtimeLeft >= 1) return;
    if (!isValidSpellTarget(spell, hero->x, hero->y, targetX, targetY)) {
        if (spell->targetType == kTargetAdjacent) addMessage("You must be next to your target to use this ability!");
        return;
    }
    if (castsUnseen(spell->targetType) || inViewAndNotWall(level, targetX, targetY)) playerCastSpell(spell, targetX, targetY, item);
}
