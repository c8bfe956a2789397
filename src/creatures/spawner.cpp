/*
 * Puts monsters into the current level, both when a room first comes into view and as turns pass.
 * discoverRoomsInView looks for rooms not yet populated that show an empty floor square, and
 * discover announces such a room and fills it through spawnRoomMonsters or fillMonsterZoo. The
 * populated mark keeps a room from being filled by discovery twice. spawnMonstersOverTime counts
 * turns and sends single monsters into a room beside the hero's. The two ways share g_spawnThreat:
 * attacks and room monsters raise it, turns lower it, and timed monsters wait until it is under
 * the ceiling.
 */
#include "creatures/spawner.h"
#include "creatures/world_tick.h"

#include "creatures/game_events.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/population.h"
#include "engine/dungeon_music.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "world/text_generators.h"
#include "world/tweak_db.h"

#include <algorithm>
#include <string>
#include <vector>

// Starts at the ceiling, so no timed monster comes before it has dropped at least once.
int g_spawnThreat = 60;
int g_spawnerTurn = 0;
int g_lastSpawnTurn = 0;
int g_lastThreatDropTurn = 0;
// Counts rooms that reached the monster roll of spawnRoomMonsters; both grace periods are measured
// in it.
int g_roomsPopulated = 0;

namespace {

// A threshold and no cap: the threat may rise above it and must then sink back below it before
// timed monsters come.
constexpr int kThreatCeiling = 60;
constexpr int kAttackThreat = 10;
constexpr int kHordeThreat = 10;

bool isDiscoveryFloor(const Square& s) {
    return s.shown && (s.terrain == kTerrainFloor || s.terrain == kTerrainZooFloor) && s.objects.empty();
}

// The first square of the room's bounds inside the window, rows outer, that tells of the room.
Square* firstSquareSeen(Level& level, const RoomNode& node, int x0, int y0, int x1, int y1) {
    // The upper bounds are exclusive. A room from 5 to 12, a window from 8 to 40 and a level 10
    // wide leave columns 8 and 9; without overlap the loops do not run and the result is null.
    const int left = std::max({node.x0, x0, 0}), right = std::min({node.x1, x1, level.width});
    const int top = std::max({node.y0, y0, 0}), bottom = std::min({node.y1, y1, level.height});
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            Square* s = level.squareAt(x, y);
            if (isDiscoveryFloor(*s)) return s;
        }
    }
    return nullptr;
}

void announceZoo() {
    postGameEvent({GameEventKind::kMonsterZooFound});
    playMusic("tunes/brawl-repeat.ogg", "tunes/brawl-repeat.ogg");
    g_musicOverride = true;
    g_monsterZooActive = 1;
    addMessage("You gaze in upon what appears to be a menagerie of strange and horrible creatures, that have not yet "
               "eaten today!");
}

void discover(Level& level, RoomNode& node, const Square& seen) {
    const size_t index = seen.roomIndex;
    // timedSpawnRoom takes this index for the hero's room when it looks for neighbours.
    if (g_player) g_player->roomIndex = seen.roomIndex;
    const std::string name = index < level.roomNames.size() ? level.roomNames[index] : std::string();
    addMessage("You have discovered " + name + "!");
    // This must come before the mark below, since spawnRoomMonsters returns at once for a
    // populated room. A room first seen by its zoo floor gets no ordinary monsters.
    if (seen.terrain == kTerrainFloor) spawnRoomMonsters(&node);
    node.populated = 1;
    if (node.room && node.room->zoo) {
        fillMonsterZoo(&node);
        // A zoo found while another is active is filled too, but without the music and the
        // message.
        if (!g_monsterZooActive) announceZoo();
    }
}

bool isSwimmer(const Monster* monster) { return monster->def && monster->def->terrain == kMonsterSwims; }

// One pass of the single monsters of a room: a swimmer goes to the room's liquid, or is deleted
// when it has none.
void spawnOneRoomMonster(Level& level, const RoomNode& node) {
    int x, y;
    if (!findRandomFreeFloorInRect(&level, &x, &y, node.x0, node.y0, node.x1, node.y1)) return;
    // Whether the monster swims is known only once it has been made, so it starts on a floor
    // square and is moved or removed afterwards.
    Monster* monster = spawnMonsterAt(&level, x, y, true);
    if (!monster || !isSwimmer(monster)) return;
    if (findRandomLiquidInRect(&level, &x, &y, node.x0, node.y0, node.x1, node.y1)) {
        monster->placeAt(x, y, &level, 0);
    } else {
        queueDestroy(monster);
    }
}

void spawnNamedRoomMonster(Level& level, const RoomNode& node) {
    int x, y;
    if (!findRandomFreeFloorInRect(&level, &x, &y, node.x0, node.y0, node.x1, node.y1)) return;
    const std::string name = makeRandomName();
    const int levelBonus = randomBelow(2);
    if (Monster* monster = createNamedMonster(&level, name, levelBonus)) monster->placeAt(x, y, &level, 0);
}

// The room next to the hero's that a timed monster comes into: one not populated yet when there
// is one. Null when the hero's room is not of this level or has no neighbours.
RoomNode* timedSpawnRoom(Level& level) {
    if (!g_player || g_player->roomIndex >= level.roomNodes.size()) return nullptr;
    const RoomNode& heroRoom = *level.roomNodes[g_player->roomIndex];
    if (heroRoom.neighbours.empty()) return nullptr;
    std::vector<RoomNode*> candidates;
    for (RoomNode* neighbour : heroRoom.neighbours) {
        if (!neighbour->populated) candidates.push_back(neighbour);
    }
    // With no unpopulated neighbour left, all neighbours are candidates, so timed monsters keep
    // coming on an explored level.
    if (candidates.empty()) candidates = heroRoom.neighbours;
    return candidates[static_cast<size_t>(randomBelow(static_cast<int>(candidates.size())))];
}

}  // namespace

void resetSpawner() {
    g_spawnThreat = kThreatCeiling;
    g_spawnerTurn = 0;
    g_lastSpawnTurn = 0;
    g_lastThreatDropTurn = 0;
    g_roomsPopulated = 0;
}

void spawnerNoteAttack(int event) {
    // Three attacks at 60 make 90. The threat drops by one every second turn, so it takes about 62
    // turns to reach 59 if nothing else raises it.
    if (event == 0) g_spawnThreat += kAttackThreat;
}

void discoverRoom() {
    if (g_currentLevel) discoverRoomsInView(g_currentLevel, {0, 0, g_currentLevel->width, g_currentLevel->height});
}

void discoverRoomsInView(Level* level, const SquareRect& seen) {
    // The filling functions work on g_currentLevel, so rooms of another level must not get past
    // this point.
    if (!level || level != g_currentLevel || !level->squares) return;
    for (size_t i = 0; i < level->roomNodes.size(); ++i) {
        RoomNode& node = *level->roomNodes[i];
        if (node.populated) continue;
        if (const Square* square = firstSquareSeen(*level, node, seen.x0, seen.y0, seen.x1, seen.y1)) {
            discover(*level, node, *square);
        }
    }
}

void spawnRoomMonsters(RoomNode* node) {
    Level* level = g_currentLevel;
    if (!node || node->populated) return;
    // Set before the returns below, so a room that stays empty on purpose is not tried again.
    node->populated = 1;
    if (!level) return;
    if (level->depth == 0 && node->index == 0) return;
    // A lesson's room holds what its template puts there and nothing more.
    if (g_tutorialMode) return;
    // A room that allows no monsters is counted as well, because that test comes later.
    ++g_roomsPopulated;
    // With a minimum of 2, up to 3 additional, 1 per level and depth 4, the rolls add 0 to 2 and 0
    // to 3, giving 2 to 7 monsters.
    int n = getTweakInt("minimum number of monsters in room");
    if (g_roomsPopulated > getTweakInt("additional monsters grace period")) {
        n += randomBelow(getTweakInt("maximum number of additional monsters"));
    }
    n += randomBelow(getTweakInt("additional number of monsters per room per level") * level->depth);
    if (node->room && node->room->nomonsters) return;

    const bool hordeDrawn = oneChanceIn(static_cast<unsigned>(getTweakInt("horde chance")));
    // A horde drawn too early or at depth 0 falls back to the single monsters. A horde that finds
    // no free square leaves the room without either.
    if (hordeDrawn && level->depth > 0 && g_roomsPopulated > getTweakInt("horde room grace period")) {
        int x, y;
        if (findRandomFreeFloorInRect(level, &x, &y, node->x0, node->y0, node->x1, node->y1)) {
            spawnHorde(level, x, y, nullptr);
            g_spawnThreat += kHordeThreat;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            spawnOneRoomMonster(*level, *node);
            // Rises once a pass, even when no monster could be placed.
            ++g_spawnThreat;
        }
    }
    // A named monster comes in addition to the horde or the single monsters.
    if (oneChanceIn(static_cast<unsigned>(getTweakInt("named monster chance"))) && level->depth > 0) {
        spawnNamedRoomMonster(*level, *node);
    }
}

void fillMonsterZoo(RoomNode* node) {
    Level* level = g_currentLevel;
    if (!node || !level) return;
    for (int x = std::max(node->x0, 0); x < std::min(node->x1, level->width); ++x) {
        for (int y = std::max(node->y0, 0); y < std::min(node->y1, level->height); ++y) {
            if (level->squareAt(x, y)->terrain != kTerrainZooFloor) continue;
            // Drawn before the square is tested, so an occupied zoo square uses up a random number
            // too. A zero, one case in 50, makes a named monster.
            const unsigned r = randomBelowMT(50);
            // Whatever lies there stays; a creature or another blocker keeps its square to itself.
            if (level->isSquareOccupied(x, y, true)) continue;
            Monster* monster = nullptr;
            if (r == 0) {
                const std::string name = makeRandomName();
                monster = createNamedMonster(level, name, gameRand() / 16384 + 1);
                if (monster) monster->placeAt(x, y, level, 0);
            } else {
                monster = spawnMonsterAt(level, x, y, false);
            }
            if (!monster) continue;
            monster->zooMonster = 1;
            // Counts only monsters that were really made, so a failed spawn adds nothing to the
            // number left.
            if (g_player) ++g_player->zooMonstersLeft;
        }
    }
}

void spawnMonstersOverTime() {
    if (g_tutorialMode) return;
    ++g_spawnerTurn;
    // From a reset, turn 1 changes nothing and turn 2 lowers 60 to 59; the next drop comes on turn
    // 4.
    if (g_spawnThreat > 0 && g_spawnerTurn - g_lastThreatDropTurn > 1) {
        --g_spawnThreat;
        g_lastThreatDropTurn = g_spawnerTurn;
    }
    // With a setting of 10 and the last spawn on turn 20, turn 31 is the earliest for the next.
    if (g_spawnerTurn - g_lastSpawnTurn <= getTweakInt("monsterspawnturns") || g_spawnThreat >= kThreatCeiling) return;
    // The wait starts again here even if no room or free square is found below.
    g_lastSpawnTurn = g_spawnerTurn;
    Level* level = g_currentLevel;
    if (!level) return;
    RoomNode* target = timedSpawnRoom(*level);
    if (!target) return;
    const int cx = target->x0 + randomBelow(target->x1 - target->x0);
    const int cy = target->y0 + randomBelow(target->y1 - target->y0);
    int x, y;
    if (!findFreeFloorNear(level, &x, &y, cx, cy)) return;
    // The room is not marked as populated, so it still gets its own monsters when it is
    // discovered.
    spawnMonsterAt(level, x, y, true);
}
