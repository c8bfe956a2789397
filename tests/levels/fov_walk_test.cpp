// Level::computeFov clears only what its last view touched and lights around only what the new
// view marks. Walked across real levels, it must leave every square's words exactly as the plain
// procedure leaves them: clear every square, cast, then the post-pass over every square.
#include "levels/branch_db.h"
#include "levels/dungeon_data.h"
#include "levels/fov_core.h"
#include "levels/game_obj.h"
#include "levels/level.h"
#include "support/level_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::LevelFixture;

namespace {

struct Words {
    int inView = 0, lit = 0, explored = 0, shown = 0, mapped = 0;
    bool operator==(const Words& o) const {
        return inView == o.inView && lit == o.lit && explored == o.explored && shown == o.shown && mapped == o.mapped;
    }
};

// The plain procedure, kept on words of its own so that it shares no state with the level's.
class PlainView {
public:
    explicit PlainView(Level* level) : level_(level), words_(static_cast<size_t>(level->width * level->height)) {
        for (int i = 0; i < level->width * level->height; ++i) {
            const Square& s = level->squares[i];
            words_[static_cast<size_t>(i)] = {s.inView, s.lit, s.explored, s.shown, s.mapped};
        }
    }

    bool blocksSight(int x, int y) { return level_->blocksSight(x, y); }
    void markVisible(int x, int y) {
        if (!level_->inMap(x, y)) return;
        Words& w = at(x, y);
        w.inView = w.lit = w.explored = 1;
    }

    void compute(int ox, int oy, int radius) {
        for (Words& w : words_) w.inView = w.shown = w.lit = 0;
        castFieldOfView(*this, ox, oy, radius);
        for (int x = 0; x < level_->width; ++x)
            for (int y = 0; y < level_->height; ++y) postPass(x, y);
    }

    Words& at(int x, int y) { return words_[static_cast<size_t>(y * level_->width + x)]; }

private:
    TileAnim* tile(const std::vector<TileAnim*>& map, int x, int y) {
        size_t i = static_cast<size_t>(y * level_->width + x);
        return i < map.size() ? map[i] : nullptr;
    }
    static bool spansRows(const TileAnim* t) { return t && t->endY > t->startY; }

    void postPass(int x, int y) {
        Words& w = at(x, y);
        const int terrain = level_->squareAt(x, y)->terrain;
        if (g_monsterZooActive && terrain == kTerrainZooFloor) w.mapped = w.shown = 1;
        if (w.inView) {
            w.mapped = w.shown = 1;
            TileAnim* top = tile(level_->topTiles, x, y);
            if (top && y > 0) at(x, y - 1).lit = at(x, y - 1).explored = 1;
            if (top && y < level_->height - 1 && level_->squareAt(x, y + 1)->terrain == kTerrainVoid) w.shown = w.mapped = 0;
            if ((spansRows(tile(level_->wallTiles, x, y)) || spansRows(tile(level_->baseTiles, x, y))) && y > 1 &&
                tile(level_->topTiles, x, y - 1))
                at(x, y - 1).lit = at(x, y - 1).explored = 1;
        }
        if (terrain == kTerrainWall && w.shown && y + 1 < level_->height) {
            const int below = level_->squareAt(x, y + 1)->terrain;
            if (below == kTerrainWall || below == kTerrainVoid) at(x, y + 1).lit = at(x, y + 1).explored = 1;
        }
    }

    Level* level_;
    std::vector<Words> words_;
};

// A small fixed generator, so each walk is the same on every run.
struct WalkRandom {
    uint32_t state;
    int below(int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    }
};

// From 150 origins, some a step from the last and some anywhere (floor or not), at each sight,
// with pillars that move, leave their squares and stop blocking sight, walls dug out and the
// tiles made again, and a zoo found midway: after every view the level's words must be the plain
// procedure's.
void expectWalkMatchesPlainView(Level* level, uint32_t seed) {
    PlainView plain(level);
    WalkRandom random{seed};
    std::vector<GameObj*> pillars;
    for (int i = 0; i < 40; ++i) {
        GameObj* pillar = new GameObj();
        pillar->blocksSight = i % 2;
        pillar->placeAt(random.below(level->width), random.below(level->height), level, 0);
        pillars.push_back(pillar);
    }
    // The hero's sight radii: plain, with Perception, with a buff of sight too, and cut to his
    // own square by a buff.
    const int sights[] = {5, 7, 9, 0};
    int x = level->width / 2, y = level->height / 2;
    for (int step = 0; step < 150; ++step) {
        const int sight = sights[(step / 10) % 4];
        if (step == 30 || step == 120) {
            for (GameObj* pillar : pillars) pillar->placeAt(random.below(level->width), random.below(level->height), level, 0);
        }
        if (step == 45) {
            for (size_t i = 0; i < pillars.size(); i += 2) level->removeObjectFromSquare(pillars[i]);
        }
        if (step == 60) {
            for (GameObj* pillar : pillars) pillar->blocksSight = 0;
        }
        if (step == 75) {
            for (int i = 0; i < 30; ++i) {
                Square* s = level->squareAt(random.below(level->width), random.below(level->height));
                if (s->terrain == kTerrainWall) s->terrain = kTerrainFloor;
            }
            level->buildTileGraphics(0, 0, level->width, level->height);
        }
        g_monsterZooActive = step >= 90 && step < 110;
        if (random.below(3) == 0) {
            x = random.below(level->width);
            y = random.below(level->height);
        } else {
            x = std::min(std::max(x + random.below(3) - 1, 0), level->width - 1);
            y = std::min(std::max(y + random.below(3) - 1, 0), level->height - 1);
        }
        level->computeFov(x, y, sight);
        plain.compute(x, y, sight);
        int differing = 0;
        for (int sy = 0; sy < level->height; ++sy)
            for (int sx = 0; sx < level->width; ++sx) {
                const Square* s = level->squareAt(sx, sy);
                const Words mine{s->inView, s->lit, s->explored, s->shown, s->mapped};
                if (!(mine == plain.at(sx, sy)) && ++differing <= 3) ADD_FAILURE() << "square " << sx << "," << sy << " after view " << step << " from " << x << "," << y;
            }
        if (differing) break;
    }
    g_monsterZooActive = 0;
}

}  // namespace

TEST(LevelFovWalk, GeneratedLevelsAfterEveryViewMatchThePlainProcedure) {
    DefaultDungeonData data;
    ASSERT_TRUE(data.ok);
    for (int depth : {0, 4, 9}) {
        seedBoth(static_cast<uint32_t>(500 + depth));
        LevelFixture world;
        Level* level = world.add({" "}, depth);
        ASSERT_TRUE(level->generate(100, 100));
        level->buildTileGraphics(0, 0, 100, 100);
        // Some zoo floor, shown whole while the zoo is active.
        for (int i = 40; i < 60; ++i)
            if (level->squareAt(i, 50)->terrain == kTerrainFloor) level->squareAt(i, 50)->terrain = kTerrainZooFloor;
        expectWalkMatchesPlainView(level, static_cast<uint32_t>(depth + 1));
    }
}

TEST(LevelFovWalk, ASmallLevelWhoseViewsReachEveryEdgeMatchesThePlainProcedure) {
    DefaultBranches branches;
    ASSERT_TRUE(branches.ok);
    LevelFixture world;
    Level* level = world.add({
        "#########   ###",
        "#.......#   #.#",
        "#..#....#####.#",
        "#.......z.....#",
        "#...  ..#####.#",
        "#.......#   #..",
        "##.######   ###",
        " #.#      #####",
        " #..........#..",
        " ############ #",
    });
    level->buildTileGraphics(0, 0, level->width, level->height);
    expectWalkMatchesPlainView(level, 7);
}
