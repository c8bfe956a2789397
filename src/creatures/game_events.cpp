#include "creatures/game_events.h"

namespace {

void dropEvent(const GameEvent&) {}

std::vector<GameEvent> g_pending;

}  // namespace

GameEventHandler g_gameEventHandler = dropEvent;

void postGameEvent(const GameEvent& event) { g_pending.push_back(event); }

void deliverGameEvents() {
    // One at a time off the front: a window opened for one event may lead to more being posted,
    // or to a delivery of its own, and every event is still handed over once and in order.
    while (!g_pending.empty()) {
        const GameEvent event = g_pending.front();
        g_pending.erase(g_pending.begin());
        g_gameEventHandler(event);
    }
}

void clearGameEvents() { g_pending.clear(); }

const std::vector<GameEvent>& pendingGameEvents() { return g_pending; }
