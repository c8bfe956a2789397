/*
 * Chooses monster definitions at random or by name, finds squares for them and creates the
 * monsters, alone, in hordes or from a room's records. buildMonsterDefsByLevel has to run after
 * g_monsterDefs is filled and before any random draw, since an empty list yields no monster. The
 * spawners settle the definition first, then the square, and only then allocate, so a failed
 * search leaves nothing behind and returns null. Leaders and named monsters get their bonuses
 * first, then recomputeStats, then full life, because life is read from the recomputed totals.
 */
#include "creatures/population.h"

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "levels/level.h"
#include "levels/level_generator.h"
#include "levels/room_db.h"
#include "platform/log.h"
#include "platform/random.h"
#include "world/text_generators.h"
#include "world/tweak_db.h"
#include "things/quest.h"

#include <algorithm>

// The pointers are borrowed from g_monsterDefs, which owns the definitions, so the lists must be
// rebuilt whenever that changes.
std::array<std::vector<MonsterDef*>, kMonsterLevelCount> g_monsterDefsByLevel;

namespace {

// Every search of this file gives up after so many draws: far more than any generated level
// needs, and a level without such a square ends it instead of hanging.
constexpr int kMaxSquareDraws = 100000;
constexpr int kMaxDefinitionDraws = 1000;

// Keeps the level a valid index of the lists: -1 becomes 0 and 12 becomes 9.
int clampMonsterLevel(int level) { return std::clamp(level, 0, kMonsterLevelCount - 1); }

// A definition of that monster level drawn from its list; null when the list is empty.
MonsterDef* drawDefinition(int monsterLevel) {
    const std::vector<MonsterDef*>& list = g_monsterDefsByLevel[static_cast<size_t>(clampMonsterLevel(monsterLevel))];
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(randomBelow(static_cast<int>(list.size())))];
}

bool isSwimmer(const MonsterDef* def) { return def->terrain == kMonsterSwims; }

// Drawn again while it swims, unless swimmers are allowed; null when none comes.
MonsterDef* drawDefinitionFor(int monsterLevel, bool allowSwimmers) {
    // An empty list ends this at once, as drawing again cannot help. A list holding nothing but
    // swimmers uses up its draws and then gives null.
    for (int draw = 0; draw < kMaxDefinitionDraws; ++draw) {
        MonsterDef* def = drawDefinition(monsterLevel);
        if (!def) return nullptr;
        if (allowSwimmers || !isSwimmer(def)) return def;
    }
    return nullptr;
}

// Nothing stands on it: a new creature never shares a square.
bool isEmptySquare(Level& level, int x, int y) { return level.squareAt(x, y)->objects.empty(); }

// The listed squares are only candidates: terrain and occupants are tested again on the level as
// it is now. The outputs are written on success alone.
bool drawWaterSquare(Level& level, int* outX, int* outY) {
    if (level.waterSquares.empty()) return false;
    const int count = static_cast<int>(level.waterSquares.size());
    for (int draw = 0; draw < kMaxSquareDraws; ++draw) {
        auto [x, y] = level.waterSquares[static_cast<size_t>(randomBelow(count))];
        if (level.inMap(x, y) && level.squareAt(x, y)->terrain == kTerrainWater && isEmptySquare(level, x, y)) {
            *outX = x;
            *outY = y;
            return true;
        }
    }
    return false;
}

// A square drawn anywhere on the level whose terrain `fits` and on which nothing stands.
template <typename Fits>
bool drawSquare(Level& level, Fits fits, int* outX, int* outY) {
    // Draws over the whole rectangle and rejects misfits, so each fitting square is equally likely
    // however the rooms lie. On failure the outputs keep their old values.
    for (int draw = 0; draw < kMaxSquareDraws; ++draw) {
        int x = randomBelow(level.width);
        int y = randomBelow(level.height);
        if (level.inMap(x, y) && fits(level.squareAt(x, y)->terrain) && isEmptySquare(level, x, y)) {
            *outX = x;
            *outY = y;
            return true;
        }
    }
    return false;
}

bool isFloorOrZooFloor(int terrain) { return terrain == kTerrainFloor || terrain == kTerrainZooFloor; }

RoomNode* roomAt(Level& level, int x, int y) {
    if (!level.inMap(x, y)) return nullptr;
    // As a size_t, a negative room index would turn into a huge number and fail the bound check
    // below, giving null like any other square outside a room.
    const size_t index = level.squareAt(x, y)->roomIndex;
    return index < level.roomNodes.size() ? level.roomNodes[index].get() : nullptr;
}

// The depth monster stats are scaled by: the current level's.
int currentDepth(const Level& fallback) { return g_currentLevel ? g_currentLevel->depth : fallback.depth; }

// A record with percent p below 100 is placed with p + 1 chances in 100.
bool passesPercentRoll(int percent) {
    // With draws up to 32767 the quotient runs from 0 to 99. A percent of 30 passes on 0 to 30,
    // and a percent of 0 still passes on 0.
    const int r = gameRand() / 328;
    return !(r > percent && percent != 100);
}

void makeLeader(Monster& leader, Quest* quest) {
    leader.customName = makeRandomName();
    for (int& percent : leader.primaryPercent) percent += 10;
    // The first primary gets this on top of the loop's share: from 100 percent it rises to 120,
    // the others to 110.
    leader.primaryPercent[0] += 10;
    leader.groupName = quest ? quest->hordeName : makeHordeName();
    leader.commander = nullptr;
    leader.loadPalettedSprites(-1);
    leader.recomputeStats();
    // He starts whole, with the life his better stats give.
    leader.hp = leader.secondaryTotal[kStatLife];
    leader.hordeMember = 1;
}

void addNamedMonsterPoints(Monster& monster) {
    for (int& bonus : monster.primaryBonus) bonus += 2;
    for (int i = 0; i < getTweakInt("additional named monster primary point budget"); ++i) {
        // The divisor spreads draws up to 32767 over the indices 0 to 5; the one for the
        // secondaries below gives 0 to 21. Points may fall on the same statistic repeatedly.
        monster.primaryBonus[gameRand() / 5462] += 1;
    }
    for (int i = 0; i < getTweakInt("additional named monster secondary point budget"); ++i) {
        monster.secondaryBonus[gameRand() / 1490] += 1;
    }
    // Assigned, not added, and after the loop: it replaces whatever points the draws put into
    // life. A base life of 41 gives a bonus of 20.
    monster.secondaryBonus[kStatLife] = monster.secondaryBase[kStatLife] / 2;
}

// Extra damage of one non-physical type and resistance to three (types 3 to 15).
void addNamedMonsterElements(Monster& monster, const Level& level) {
    const int depth = currentDepth(level);
    // Depth counts from 0, so the + 1 gives the top level one share too: a tuning value of 2 at
    // depth 4 adds 10.
    monster.damage[3 + gameRand() / 2521] += getTweakInt("additional named monster damage per level") * (depth + 1);
    // The three draws are independent, so a type drawn twice gets the resistance twice and fewer
    // than three types may gain.
    for (int i = 0; i < 3; ++i) {
        monster.resistance[3 + gameRand() / 2521] += getTweakInt("additional named monster damage per level") * (depth + 1);
    }
}

}  // namespace

void buildMonsterDefsByLevel() {
    // Emptied first, so that a second call does not enter each definition twice.
    for (auto& list : g_monsterDefsByLevel) list.clear();
    for (const auto& def : g_monsterDefs) {
        if (def->special != 0) continue;
        if (def->level < 0 || def->level >= kMonsterLevelCount) {
            logLine("The monster \"" + def->name + "\" has the level " + std::to_string(def->level) +
                    ", outside 0 to 9: it never appears at random.");
            continue;
        }
        g_monsterDefsByLevel[static_cast<size_t>(def->level)].push_back(def.get());
    }
}

Monster* spawnMonsterAt(Level* level, int x, int y, bool allowSwimmers) {
    if (!level) return nullptr;
    MonsterDef* def = drawDefinitionFor(clampMonsterLevel(level->rollMonsterLevel()), allowSwimmers);
    if (!def) return nullptr;
    // The square comes before the monster, so that none is made for nowhere.
    if (x == -1 || y == -1) {
        // One coordinate of -1 is enough to replace both. A square the caller gives is used as it
        // is, without testing terrain or occupants.
        bool found = isSwimmer(def) ? drawWaterSquare(*level, &x, &y) : drawSquare(*level, isFloorOrZooFloor, &x, &y);
        if (!found) return nullptr;
    }
    Monster* monster = new Monster(def);
    monster->placeAt(x, y, level, 0);
    // The two rolls are independent, so about one monster in fifty is both peaceful and asleep.
    if (oneChanceIn(5)) monster->statusBits |= kStatusPeaceful;
    if (oneChanceIn(10)) monster->statusBits |= kStatusAsleep;
    return monster;
}

Monster* spawnHorde(Level* level, int x, int y, const char* monsterName, Quest* quest) {
    if (!level) return nullptr;
    int d = level->depth;
    // At depth 0 the step up gives -1, which the clamp below brings back to 0. A horde asked for
    // by name ignores this level.
    if (!oneChanceIn(static_cast<unsigned>(getTweakInt("horde is overpowered change")))) d = level->depth - 1;
    d = clampMonsterLevel(d);
    MonsterDef* def = monsterName ? findMonsterDefByDisplayName(monsterName) : drawDefinitionFor(d, false);
    if (!def) return nullptr;
    // With an additional size of 3 and a minimum of 4 this gives 4 to 6, hence 5 to 7 attempts at
    // a follower below.
    const int size = randomBelow(getTweakInt("additional horde size")) + getTweakInt("minimum horde size");
    if (x == -1 || y == -1) {
        if (!drawSquare(*level, isPlainFloor, &x, &y)) return nullptr;
    }
    Monster* leader = new Monster(def);
    makeLeader(*leader, quest);
    leader->quest = quest;
    // Placed at once, not queued: the followers' squares are chosen among those still empty.
    leader->placeAt(x, y, level, 0);
    RoomNode* room = roomAt(*level, x, y);
    // An attempt that finds no free square is spent, not repeated, so a crowded room gives a
    // smaller horde. Without a room the leader stays alone.
    for (int attempt = 0; room && attempt < size + 1; ++attempt) {
        int fx, fy;
        if (!findRandomFreeFloorInRect(level, &fx, &fy, room->x0, room->y0, room->x1, room->y1)) continue;
        Monster* follower = new Monster(def);
        follower->placeAt(fx, fy, level, 0);
        follower->hordeMember = 1;
        follower->commander = leader;
        follower->quest = quest;
        // The link runs both ways: followers point to the leader as commander, and he lists them.
        leader->groupMembers.push_back(follower);
    }
    // The leader counts as well: five placed followers make 6.
    if (quest) quest->reserved = 1 + static_cast<int>(leader->groupMembers.size());
    return leader;
}

Monster* createNamedMonster(Level* level, const std::string& name, int levelBonus) {
    if (!level) return nullptr;
    // A roll of 8 with a bonus of 3 is held at 9, and a negative bonus stops at 0. Swimmers are
    // not filtered out here, which matters to whoever places the monster.
    MonsterDef* def = drawDefinition(clampMonsterLevel(std::min(level->rollMonsterLevel() + levelBonus, 9)));
    if (!def) return nullptr;
    Monster* monster = new Monster(def);
    monster->hasCustomName = 1;
    monster->customName = name;
    monster->loadPalettedSprites(-1);
    addNamedMonsterPoints(*monster);
    addNamedMonsterElements(*monster, *level);
    monster->recomputeStats();
    monster->hp = monster->secondaryTotal[kStatLife];
    return monster;
}

void furnishRoomCreatures(Level* level, const PlacedRoom& placed) {
    if (!level || !placed.room) return;
    for (const RoomMonsterRecord& record : placed.room->monsters) {
        if (!passesPercentRoll(record.percent)) continue;
        // Record positions are relative to the room's corner: a record at 3 in a room starting at
        // 10 lands on 13.
        const int x = placed.x0 + record.x, y = placed.y0 + record.y;
        if (!level->inMap(x, y)) continue;
        if (record.name.empty()) {
            // A swimmer only where there is water to swim in.
            spawnMonsterAt(level, x, y, level->squareAt(x, y)->terrain == kTerrainWater);
            continue;
        }
        MonsterDef* def = findMonsterDefByDisplayName(record.name.c_str());
        if (!def) continue;
        (new Monster(def))->placeAt(x, y, level, 0);
    }
    for (const RoomHordeRecord& record : placed.room->hordes) {
        if (!passesPercentRoll(record.percent)) continue;
        // spawnHorde tells a random kind from a named one by a null pointer, so an empty name must
        // not be passed on as text.
        spawnHorde(level, placed.x0 + record.x, placed.y0 + record.y, record.name.empty() ? nullptr : record.name.c_str());
    }
}

void checkRoomCreatureNames(DatabaseNameCheck& check) {
    for (const auto& room : g_roomDefs) {
        // Uses the same lookup as the placing code, so a name accepted here is one
        // furnishRoomCreatures can find.
        auto require = [&](const char* what, const std::string& name) {
            // An empty name draws an ordinary monster of the level.
            if (name.empty() || findMonsterDefByDisplayName(name.c_str())) return;
            check.fault(kRoomsPath, "the room \"" + room->name + "\" places " + what + " \"" + name +
                                        "\", and no monster of " + kMonDbPath + " is shown by that name");
        };
        for (const RoomMonsterRecord& record : room->monsters) require("the monster", record.name);
        for (const RoomHordeRecord& record : room->hordes) require("a horde of", record.name);
    }
}

void populateNewLevel(Level* level) {
    if (!level || level->depth != 9) return;
    MonsterDef* def = findMonsterDefByDisplayName(kVillainName);
    int x, y;
    // Neither failure stops the level from being built: each leaves a log line and a level without
    // him.
    if (!def) {
        logLine("The monster database has no \"Lord Vashkel\": the deepest level has no villain.");
        return;
    }
    if (!drawSquare(*level, isPlainFloor, &x, &y)) {
        logLine("The deepest level has no empty floor for Lord Vashkel.");
        return;
    }
    // He keeps the plain statistics of his definition, without the extra points createNamedMonster
    // hands out.
    Monster* villain = new Monster(def);
    villain->hasCustomName = 1;
    villain->customName = kVillainName;
    villain->placeAt(x, y, level, 0);
}
