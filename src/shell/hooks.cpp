#include "shell/hooks.h"

#include "creatures/creature_hooks.h"
#include "creatures/game_events.h"
#include "creatures/player.h"
#include "creatures/population.h"
#include "creatures/spawner.h"
#include "creatures/spell_application.h"
#include "creatures/spell_casting.h"
#include "engine/engine_hooks.h"
#include "engine/frame_port.h"
#include "levels/level.h"
#include "levels/level_hooks.h"
#include "shell/game_event_windows.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"
#include "world/world_hooks.h"

namespace {

int heroDifficulty() { return g_player ? g_player->difficulty : 0; }

GameObj* heroObject() { return g_player; }

int heroSightRadius() { return g_player ? g_player->sightRadius() : 5; }

}  // namespace

void installGameHooks() {
    g_framePort.drawGameScreen = drawGameScreen;
    g_framePort.endFrame = endFrame;
    g_framePort.flushInput = flushInput;
    g_engineHooks.currentSquareBobs = currentLevelSquareBobs;
    g_worldHooks.runningDifficulty = heroDifficulty;
    g_levelHooks.hero = heroObject;
    g_levelHooks.heroSightRadius = heroSightRadius;
    g_levelHooks.furnishRoom = furnishRoomCreatures;
    g_levelHooks.populateLevel = populateNewLevel;
    g_levelHooks.viewComputed = discoverRoomsInView;
    g_creatureHooks.castSpell = castSpell;
    g_levelHooks.applySpellEffect = applySpellEffect;
    g_gameEventHandler = openWindowForGameEvent;
}
