#pragma once
// The difficulty the tuning lookups read, set for the life of the object and then put back, so
// that the tests after it read the tables they expect.

#include "world/tweak_db.h"

namespace testsupport {

class ScopedTweakDifficulty {
public:
    explicit ScopedTweakDifficulty(int difficulty) : previous_(tweakDifficulty()) { setTweakDifficulty(difficulty); }
    ~ScopedTweakDifficulty() { setTweakDifficulty(previous_); }
    ScopedTweakDifficulty(const ScopedTweakDifficulty&) = delete;
    ScopedTweakDifficulty& operator=(const ScopedTweakDifficulty&) = delete;

private:
    int previous_;
};

}  // namespace testsupport
