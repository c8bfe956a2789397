/*
 * Runs the effects that move, summon or destroy things and those that dig or map the level. Tests
 * that depend on chance queue their draws with scriptGameRand in the order the effect asks for
 * them, and some check scriptedGameRandLeft to see how many were used. A knock is read from
 * g_pendingMoves, since it only queues the move, while blink, teleport and suction show at once in
 * the creature's x and y. Several tests run a series of effects on one level, so later
 * expectations build on what earlier runs left.
 */
#include "magic/spell_effects.h"

#include "magic/spell_effects_fixture.h"
#include "levels/object_queues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using effects_test::SpellEffects;

namespace {

// The 15-bit draw that gives this blink offset (-5..5).
int blinkDraw(int offset) { return (offset + 5) * 2979; }
// The 15-bit draw that gives randomBelow(3) == factor - 1, a knock factor of 1..3.
int knockDraw(int factor) { return (factor - 1) * 10923; }
// The 15-bit draw of a deflection roll: a monster without magic resistance never deflects, one
// with 60 always does.
constexpr int kDeflectionDraw = 0;

// Only counts the calls and stays on its square, so a test can tell that each object was asked
// exactly once.
struct Destructible : GameObj {
    void destroy() override { ++destroyed; }
    int destroyed = 0;
};

// Gives the target squares queued for one object, in queue order. An empty result means that
// nothing will move it.
std::vector<std::pair<int, int>> queuedMovesOf(GameObj* object) {
    std::vector<std::pair<int, int>> moves;
    for (const PendingMove& move : g_pendingMoves) {
        if (move.object == object) moves.push_back({move.x, move.y});
    }
    return moves;
}

}  // namespace

TEST_F(SpellEffects, BlinkNeverLeavesAClosedRoomOfOneSquare) {
    map({"###", "#.#", "###"});
    Player* h = hero(1, 1);
    effect.code = kEffectBlink;
    // Two draws into walls, then the hero's own square.
    scriptGameRand({blinkDraw(1), blinkDraw(0), blinkDraw(-5), blinkDraw(-5), blinkDraw(0), blinkDraw(0)});
    // Draws are used in pairs, x offset before y. From (1, 1) they aim at (2, 1), a wall, then
    // (-4, -4), outside the map, then (1, 1) itself.
    run(1, 1, h);
    EXPECT_EQ(std::pair(h->x, h->y), std::pair(1, 1));
    EXPECT_EQ(scriptedGameRandLeft(), 0u);
    // Ten draws that all miss: he stays.
    scriptGameRand(std::vector<int>(20, blinkDraw(5)));
    // Twenty draws make ten pairs, each aiming at (6, 6), beyond the 3 by 3 map.
    run(1, 1, h);
    EXPECT_EQ(std::pair(h->x, h->y), std::pair(1, 1));
    EXPECT_EQ(scriptedGameRandLeft(), 0u) << "ten draws and no more";
}

TEST_F(SpellEffects, BlinkTakesTheFirstFreeSquareWhoeverCasts) {
    map({".....", ".....", "....."});
    Player* h = hero(2, 1);
    Monster* caster = monster(4, 2);
    monster(3, 1);
    effect.code = kEffectBlink;
    // From (2, 1) the first pair aims at the monster on (3, 1) and the second at (1, 2), which is
    // free.
    scriptGameRand({blinkDraw(1), blinkDraw(0), blinkDraw(-1), blinkDraw(1)});
    run(0, 0, caster);
    EXPECT_EQ(std::pair(h->x, h->y), std::pair(1, 2)) << "the monster's square is passed over";
    EXPECT_EQ(level->squareAt(1, 2)->objects.back(), h);
}

TEST_F(SpellEffects, TeleportLandsOnlyWhereTheHeroMayStandAndNeverOnAMonsterFault) {
    map({"....#~."});
    Player* h = hero(0, 0);
    Monster* hostile = monster(2, 0);
    Monster* ally = monster(3, 0);
    ally->allied = 1;
    effect.code = kEffectTeleport;
    struct Case {
        int x;
        int expectedX;
        const char* what;
    };
    // The hero's place carries over from case to case. The first four leave him on 0 and the floor
    // case moves him to 1, so in the ally case it is square 1 that he gives up.
    const Case cases[] = {
        {4, 0, "wall"}, {5, 0, "water"}, {2, 0, "hostile monster"}, {9, 0, "outside"}, {1, 1, "floor"}, {3, 3, "ally"},
    };
    for (const Case& c : cases) {
        run(c.x, 0, h);
        EXPECT_EQ(h->x, c.expectedX) << c.what;
        EXPECT_EQ(h->y, 0) << c.what;
    }
    EXPECT_EQ(hostile->x, 2);
    EXPECT_EQ(ally->x, 1) << "the ally takes the square the hero leaves";
}

TEST_F(SpellEffects, KnockPushesAwayFromTheCasterUnlessDeflectedOrCastInPlace) {
    map({"........", "........", "........", "........", "........"});
    Monster* caster = monster(0, 0);
    Monster* target = monster(2, 0);
    effect.code = kEffectKnock;

    // The first draw is the deflection roll, then come the factors for x and y. The direction is
    // (1, 0), so factor 3 takes x from 2 to 5, and the y factor multiplies 0.
    scriptGameRand({kDeflectionDraw, knockDraw(3), knockDraw(1)});
    run(2, 0, caster);
    EXPECT_EQ(queuedMovesOf(target), (std::vector<std::pair<int, int>>{{5, 0}}));
    // The queue is emptied because the last check of this test looks at all pending moves, not at
    // those of one monster.
    clearPendingMoves();

    Monster* resists = monster(2, 2);
    resists->secondaryTotal[kStatMagicResistance] = 60;
    // One draw is enough here: a deflected knock ends before any factor is rolled.
    scriptGameRand({kDeflectionDraw});
    run(2, 2, caster);
    EXPECT_TRUE(queuedMovesOf(resists).empty());

    run(0, 0, caster);
    EXPECT_TRUE(g_pendingMoves.empty()) << "no direction from the caster's own square";
}

TEST_F(SpellEffects, KnockAtAnAngleRoundsEachComponentUp) {
    map({".......", ".......", ".......", ".......", ".......", ".......", "......."});
    Monster* caster = monster(0, 0);
    Monster* target = monster(3, 4);
    effect.code = kEffectKnock;
    // The distance is 5, so the direction is (0.6, 0.8). With factor 1 both parts round up to 1,
    // giving (4, 5); cut down to whole numbers they would be 0 and the target would stay.
    scriptGameRand({kDeflectionDraw, knockDraw(1), knockDraw(1)});
    run(3, 4, caster);
    EXPECT_EQ(queuedMovesOf(target), (std::vector<std::pair<int, int>>{{4, 5}}));
}

TEST_F(SpellEffects, KnockIntoBlockedSquaresLeavesTheTargetAfterTenFailedTries) {
    map({"...#", "####"});
    Monster* caster = monster(0, 0);
    Monster* target = monster(2, 0);
    effect.code = kEffectKnock;
    // Factor 1 in every draw aims each try at the wall on (3, 0).
    std::vector<int> draws(21, knockDraw(1));
    draws.front() = kDeflectionDraw;
    scriptGameRand(draws);
    run(2, 0, caster);
    EXPECT_TRUE(queuedMovesOf(target).empty());
    EXPECT_EQ(scriptedGameRandLeft(), 0u) << "a deflection roll and ten tries of two draws";
}

TEST_F(SpellEffects, KnockNeverPushesAMonsterOntoTheHeroFault) {
    map({"....", "####"});
    Monster* caster = monster(0, 0);
    Monster* target = monster(1, 0);
    hero(2, 0);
    monster(3, 0);
    effect.code = kEffectKnock;
    // Each try with factor 1 lands on the hero's square (2, 0). He has to count as an obstacle
    // each time, until the ten tries are used up and no move is queued.
    std::vector<int> draws(21, knockDraw(1));
    draws.front() = kDeflectionDraw;
    scriptGameRand(draws);
    run(1, 0, caster);
    EXPECT_TRUE(queuedMovesOf(target).empty());
}

TEST_F(SpellEffects, SuctionPullsTheFirstMonsterThatFitsNextToTheCaster) {
    map({"......", "......", "......"});
    Monster* caster = monster(2, 1);
    Monster* first = monster(5, 2);
    Monster* second = monster(5, 2);
    monster(1, 0);  // takes the first candidate
    // The candidate squares begin up and to the left of the caster. With (1, 0) taken, the first
    // monster goes to (1, 1), and the second stays although other squares beside the caster are
    // free.
    effect.code = kEffectSuction;
    run(5, 2, caster);
    EXPECT_EQ(std::pair(first->x, first->y), std::pair(1, 1));
    EXPECT_EQ(std::pair(second->x, second->y), std::pair(5, 2)) << "the effect ends with the first pulled";
}

TEST_F(SpellEffects, SuctionNeverPullsAMonsterOntoTheCastingHeroFault) {
    map({"#.....", "#.....", "......"});
    Player* h = hero(1, 1);
    Monster* target = monster(5, 2);
    // The three other candidates: (0, 0) and (0, 1) are wall, (1, 0) is taken.
    monster(1, 0);
    effect.code = kEffectSuction;
    // With the other candidates closed, only the hero's own square is left, and it must be refused
    // even though he is the caster.
    run(5, 2, h);
    EXPECT_EQ(std::pair(target->x, target->y), std::pair(5, 2));
    EXPECT_EQ(h->square->objects.size(), 1u);
}

TEST_F(SpellEffects, DestroyObjectAsksEveryObjectOfTheSquare) {
    map({"..."});
    Monster* caster = monster(0, 0);
    auto* a = new Destructible();
    auto* b = new Destructible();
    a->placeAt(1, 0, level, 0);
    b->placeAt(1, 0, level, 0);
    effect.code = kEffectDestroyObject;
    // The effect goes through the whole square; it does not stop at the first object as damage
    // stops at the first creature.
    run(1, 0, caster);
    EXPECT_EQ(a->destroyed, 1);
    EXPECT_EQ(b->destroyed, 1);
}

TEST_F(SpellEffects, SummonMakesATameAllyForTheHeroAndKeepsOnlyHisLast) {
    map({".....", ".....", ".....", ".....", "....."});
    Player* h = hero(0, 0);
    effect.code = kEffectSummon;
    effect.monsterType = "Mote";

    run(1, 1, h);
    Monster* firstAlly = h->charmedAlly;
    ASSERT_NE(firstAlly, nullptr);
    EXPECT_EQ(std::pair(firstAlly->x, firstAlly->y), std::pair(1, 1));
    EXPECT_EQ(firstAlly->tame, 1);
    EXPECT_EQ(firstAlly->allied, 1);

    // The square is taken now: the next lands on the first free square near it.
    int freeX = -1, freeY = -1;
    // The expected square has to be worked out before the second summon, because that summon fills
    // it and the same search would then give another answer.
    ASSERT_TRUE(findFreeFloorNear(&freeX, &freeY, 1, 1));
    run(1, 1, h);
    Monster* secondAlly = h->charmedAlly;
    ASSERT_NE(secondAlly, firstAlly);
    EXPECT_EQ(std::pair(secondAlly->x, secondAlly->y), std::pair(freeX, freeY));
    // The replaced ally is only queued for destruction, so its pointer can still be looked up
    // here.
    EXPECT_NE(std::find(g_pendingDestroy.begin(), g_pendingDestroy.end(), firstAlly), g_pendingDestroy.end());

    Monster* caster = monster(4, 0);
    run(4, 4, caster);
    EXPECT_EQ(h->charmedAlly, secondAlly) << "a monster's summon leaves the hero's ally";
    // A newly summoned monster is the last in the level's list.
    Monster* summoned = level->monsters.back();
    EXPECT_EQ(std::pair(summoned->x, summoned->y), std::pair(4, 4));
    EXPECT_EQ(summoned->tame, 0);
    EXPECT_EQ(summoned->allied, 0);
}

TEST_F(SpellEffects, SummonOfAnUnknownTypeOrWithNoFreeSquareMakesNothingFault) {
    map({"#.#", "#.#"});
    Monster* caster = monster(1, 0);
    effect.code = kEffectSummon;
    effect.monsterType = "No Such Monster";
    // The square (1, 1) is free at this point, so only the unknown name can prevent the summon.
    // The count of 1 is the caster.
    run(1, 1, caster);
    EXPECT_EQ(level->monsters.size(), 1u);

    effect.monsterType = "Mote";
    monster(1, 1);
    run(1, 1, caster);  // taken, and no floor of the map is surrounded by floor
    EXPECT_EQ(level->monsters.size(), 2u);
    run(7, 1, caster);
    EXPECT_EQ(level->monsters.size(), 2u) << "outside the level";
}

TEST_F(SpellEffects, DigOpensWallAndRockAndWallsTheRockAboveIt) {
    map({"  # ", "#.#.", "  # "});
    Monster* caster = monster(1, 1);
    effect.code = kEffectDig;
    struct Case {
        int x, y;
        std::vector<std::string> after;
    };
    // The cases share one level, so each expected map includes all the digging before it. In the
    // first, the wall at (0, 1) becomes floor and the rock above it becomes wall, which keeps the
    // new floor closed off.
    const Case cases[] = {
        {0, 1, {"# # ", "..#.", "  # "}},  // wall with rock above
        {1, 2, {"# # ", "..#.", " .# "}},  // rock, with floor above
        {2, 0, {"# . ", "..#.", " .# "}},  // the top row has nothing above it
        {3, 1, {"# . ", "..#.", " .# "}},  // floor stays floor, and so does the rock above it
        {4, 1, {"# . ", "..#.", " .# "}},  // outside the level
    };
    // The terrain value is used as an index into this string, so its order must match the values:
    // rock 0, floor 1, wall 2.
    const char* kinds = " .#";
    for (const Case& c : cases) {
        run(c.x, c.y, caster);
        for (int y = 0; y < 3; ++y) {
            std::string row;
            for (int x = 0; x < 4; ++x) row += kinds[level->squareAt(x, y)->terrain];
            EXPECT_EQ(row, c.after[y]) << c.x << "," << c.y;
        }
    }
}

TEST_F(SpellEffects, MagicMappingRevealsAllOrAboutOneSquareInAmount) {
    std::vector<std::string> rows(20, std::string(20, '.'));
    map(rows);
    Monster* caster = monster(0, 0);
    effect.code = kEffectMagicMapping;
    effect.amount = 4;
    run(0, 0, caster);
    int revealed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Square* s = level->squareAt(x, y);
            EXPECT_EQ(s->mapped, s->explored);
            revealed += s->mapped;
        }
    // One square in 4 of 400 is about 100. The bounds leave 40 on either side, so the check does
    // not hang on the exact rolls.
    EXPECT_GT(revealed, 60);
    EXPECT_LT(revealed, 140);

    // Amount 0 is the case that reveals everything, with no roll for each square.
    effect.amount = 0;
    run(0, 0, caster);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(level->squareAt(x, y)->explored, 1);
}
