#pragma once
// While one lives, a level-up's notice is only counted, so a level-up waits for no input; every
// other game event still goes to the handler the game had, which comes back when this goes. The
// interface's tests run the notice itself.

#include "creatures/game_events.h"

namespace testsupport {

class LevelUpNotices {
public:
    LevelUpNotices() {
        count() = 0;
        installed() = g_gameEventHandler;
        g_gameEventHandler = [](const GameEvent& event) {
            if (event.kind == GameEventKind::kLevelUp) {
                ++count();
            } else {
                installed()(event);
            }
        };
    }
    ~LevelUpNotices() { g_gameEventHandler = installed(); }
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
    static GameEventHandler& installed() {
        static GameEventHandler handler = nullptr;
        return handler;
    }
};

}  // namespace testsupport
