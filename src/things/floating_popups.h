#pragma once
// The gains that rise over the hero: money picked up and experience earned, each a shadowed
// number that floats up and fades.

#include <string>

class GameObj;

// "+12" for 12 and 0, "-12" for -12.
std::string signedAmountText(int amount);
// In gold, over the hero.
void showMoneyPopup(int amount);
// In pale blue over the hero, with the experience medal at its left; `source` is not used.
void showExperiencePopup(GameObj* source, int amount);
