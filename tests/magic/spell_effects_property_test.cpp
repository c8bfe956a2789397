#include "magic/spell_effects.h"

#include "magic/spell_effects_fixture.h"
#include "things/decorations.h"
#include "things/teleporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using effects_test::SpellEffects;

namespace {

// Every object the level holds stands in its own square's list, and no square holds two
// objects that block movement: creatures and furniture alike, the hero among them.
void expectSquaresConsistent(Level* level, const std::string& what) {
    for (GameObj* object : level->allObjects) {
        if (!level->inMap(object->x, object->y)) continue;
        const auto& objects = level->squareAt(object->x, object->y)->objects;
        EXPECT_NE(std::find(objects.begin(), objects.end(), object), objects.end()) << what;
    }
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            int blockers = 0;
            for (GameObj* object : level->squareAt(x, y)->objects) blockers += object->blocksMovement ? 1 : 0;
            EXPECT_LE(blockers, 1) << what << " at " << x << "," << y;
        }
    }
}

}  // namespace

TEST_F(SpellEffects, EveryEffectOfTheDefaultSpellsKeepsOneBlockerASquare) {
    freeMonDB();
    ASSERT_TRUE(loadSpellDB());
    ASSERT_TRUE(loadMonDB());
    map({"##########", "#........#", "#..~~....#", "#........#", "#...##...#", "#........#", "##########"});
    Player* h = hero(2, 1);
    Monster* caster = monster(7, 5);
    monster(4, 3);
    monster(5, 3)->allied = 1;
    Monster* corpse = monster(6, 3);
    corpse->dead = 1;
    corpse->blocksMovement = 0;
    // Furniture that blocks: the spells' objects are built and moved around it, never onto it.
    (new Blocker(level, -1, std::string("dungeon/blockers/rubble.spr")))->placeAt(3, 1, level, 0);
    (new Rift(1000))->placeAt(5, 5, level, 0);
    seedRandomMT(7);
    gameSrand(7);
    for (const auto& spell : g_spellDefs) {
        for (const SpellEffect& spellEffect : spell->effects) {
            for (Hittable* by : {static_cast<Hittable*>(h), static_cast<Hittable*>(caster)}) {
                // A random square (the border outside the level included), the hero's and a monster's.
                const int targets[3][2] = {
                    {randomBelow(level->width + 2) - 1, randomBelow(level->height + 2) - 1}, {h->x, h->y}, {4, 3}};
                for (const auto& target : targets) {
                    EffectCall call;
                    call.spell = spell.get();
                    call.effect = &spellEffect;
                    call.x = target[0];
                    call.y = target[1];
                    call.caster = by;
                    runSpellEffect(call);
                    const std::string what = spell->name + " (" + std::to_string(spellEffect.code) + ")";
                    expectSquaresConsistent(level, what);
                    clearPendingMoves();
                    flushDestroyed();
                    if (HasFailure()) return;
                }
            }
        }
    }
}
