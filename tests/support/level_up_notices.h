#pragma once
// While one lives, a level-up's notice is only counted, so a level-up waits for no input; the
// notice the game had comes back when it goes. The interface's tests run the notice itself.

#include "creatures/creature_hooks.h"

namespace testsupport {

class LevelUpNotices {
public:
    LevelUpNotices() : installed_(g_creatureHooks.showLevelUpDialog) {
        count() = 0;
        g_creatureHooks.showLevelUpDialog = [] { ++count(); };
    }
    ~LevelUpNotices() { g_creatureHooks.showLevelUpDialog = installed_; }
    LevelUpNotices(const LevelUpNotices&) = delete;
    LevelUpNotices& operator=(const LevelUpNotices&) = delete;

    // Notices shown since this began or was last reset.
    int shown() const { return count(); }
    void reset() { count() = 0; }

private:
    static int& count() {
        static int notices = 0;
        return notices;
    }
    void (*installed_)();
};

}  // namespace testsupport
