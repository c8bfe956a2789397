#pragma once
// The monster kinds' sprites kept across level changes. A level draws its random monsters from
// its own monster level, the one below (boosted monsters) and the one above (hordes); their
// sprites are made when the hero arrives, so that discovering a room reads no file, and stay
// while he moves among neighbouring depths. The others go, so the cache holds at most three
// monster levels' kinds besides what the current level shows.

#include <vector>

struct MonsterDef;

// The kinds drawn at random on a level of that depth, in monster level then database order.
std::vector<MonsterDef*> kindsLivingAt(int depth);
// Frees every sprite marked for purging but those of the kinds living at the depth, then makes
// those kinds' sprites that are missing. Every holder of a marked sprite lets go first
// (Monster::forgetSprites).
void stockKindSpritesFor(int depth);
