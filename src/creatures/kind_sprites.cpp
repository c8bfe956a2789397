/*
 * Picks the monster kinds that can turn up near a depth and moves the sprite cache over to them:
 * their keys are gathered first, then sprites outside that set are purged, then theirs are
 * prepared.
 */
#include "creatures/kind_sprites.h"

#include "creatures/monster.h"
#include "creatures/population.h"
#include "engine/sprite_purge.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// Hordes come from the depth above; ordinary monsters are boosted one level deeper, and named
// ones two more.
constexpr int kLevelsAbove = 1;
constexpr int kLevelsBelow = 3;

}  // namespace

std::vector<MonsterDef*> kindsLivingAt(int depth) {
    std::vector<MonsterDef*> kinds;
    // The range is cut to the monster levels that exist: depth 0 starts at level 0, not -1, while
    // depth 5 asks for 4 to 8.
    const int first = std::max(depth - kLevelsAbove, 0);
    const int last = std::min(depth + kLevelsBelow, kMonsterLevelCount - 1);
    for (int level = first; level <= last; ++level) {
        const std::vector<MonsterDef*>& list = g_monsterDefsByLevel[static_cast<size_t>(level)];
        kinds.insert(kinds.end(), list.begin(), list.end());
    }
    return kinds;
}

void stockKindSpritesFor(int depth) {
    const std::vector<MonsterDef*> kinds = kindsLivingAt(depth);
    std::set<std::string> kept;
    for (const MonsterDef* kind : kinds) addKindSpriteKeys(*kind, kept);
    purgeLevelSpritesExcept(kept);
    for (const MonsterDef* kind : kinds) prepareKindSprites(*kind);
}
