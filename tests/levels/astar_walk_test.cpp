// findPath keeps its search's records in flat arrays of the level and enumerates a square's
// neighbours in one pass. On real levels it must give exactly the paths of the plain search: a
// pool of 1000 nodes taken from a free list, the open and closed lists scanned from the front,
// the heap on f, 10 000 steps, over the squares' nodes through their four virtual operations.
#include "creatures/player.h"
#include "levels/astar_square.h"
#include "levels/dungeon_data.h"
#include "levels/game_obj.h"
#include "levels/hero_fixture.h"
#include "levels/level.h"
#include "support/level_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using testsupport::LevelFixture;

namespace {

// Meant for one run per object: open_ and closed_ start empty and are not cleared. Ties in cost
// are settled by the order of heap operations and scans, so changing that order can change which
// of two equally cheap paths comes out.
class PlainSearch {
public:
    static constexpr int kPoolSize = 1000;
    static constexpr int kStepBudget = 10000;

    // The path as findPath returns it: null without one, else the nodes from start to goal.
    std::vector<aiNode*> run(aiNode* from, aiNode* to, bool* found) {
        // Handed back from the last to the first, so that the free list gives out pool_[0] first.
        for (int i = kPoolSize - 1; i >= 0; --i) giveBack(&pool_[static_cast<size_t>(i)]);
        // The start and goal records come from the pool too, leaving 998 for successors.
        Node* start = take();
        Node* goal = take();
        start->state = from;
        goal->state = to;
        start->h = static_cast<float>(from->leastCostEstimate(to));
        start->f = start->h;
        push(start);
        for (int step = 0; step < kStepBudget; ++step) {
            int outcome = expand(goal);
            if (outcome == kSearchFailed) break;
            if (outcome == kSearchSucceeded) {
                std::vector<aiNode*> path;
                for (Node* n = goal; n; n = n->parent) path.push_back(n->state);
                std::reverse(path.begin(), path.end());
                *found = true;
                return path;
            }
        }
        *found = false;
        return {};
    }

private:
    struct Node {
        Node* parent = nullptr;
        float g = 0, h = 0, f = 0;
        aiNode* state = nullptr;
        Node* next = nullptr;
    };
    // The standard heap keeps the greatest element in front; comparing with > brings the smallest
    // f there.
    static bool heapOrder(const Node* a, const Node* b) { return a->f > b->f; }

    Node* take() {
        Node* n = free_;
        if (!n) return nullptr;
        // The link has to be read before the reset below clears it.
        free_ = n->next;
        *n = Node{};
        return n;
    }
    void giveBack(Node* n) {
        n->next = free_;
        free_ = n;
    }
    void push(Node* n) {
        open_.push_back(n);
        std::push_heap(open_.begin(), open_.end(), heapOrder);
    }
    static Node* scan(std::vector<Node*>& list, aiNode* state) {
        for (Node* n : list)
            if (n->state == state) return n;
        return nullptr;
    }

    int expand(Node* goal) {
        if (open_.empty()) return kSearchFailed;
        std::pop_heap(open_.begin(), open_.end(), heapOrder);
        Node* n = open_.back();
        open_.pop_back();
        // The goal has a record of its own that is not in the open list, so it takes over the
        // parent of the record that reached its square. With start and goal on one square that
        // parent is null and the path has one node.
        if (n->state == goal->state) {
            goal->parent = n->parent;
            return kSearchSucceeded;
        }
        std::vector<Node*> successors;
        const int count = n->state->neighbourCount();
        for (int i = 0; i < count; ++i) {
            Node* s = take();
            // With the pool empty this neighbour is dropped and the search goes on without it. The
            // successors are all taken before one is compared or given back, which decides which
            // neighbours miss out.
            if (!s) continue;
            s->state = n->state->neighbour(i);
            successors.push_back(s);
        }
        for (Node* s : successors) {
            const float newG = n->g + n->state->stepCost();
            Node* inOpen = scan(open_, s->state);
            // On equal cost the older record stays; only a strictly cheaper way replaces it.
            if (inOpen && inOpen->g <= newG) {
                giveBack(s);
                continue;
            }
            Node* inClosed = scan(closed_, s->state);
            if (inClosed && inClosed->g <= newG) {
                giveBack(s);
                continue;
            }
            s->parent = n;
            s->g = newG;
            s->h = static_cast<float>(s->state->leastCostEstimate(goal->state));
            s->f = s->g + s->h;
            if (inClosed) {
                closed_.erase(std::find(closed_.begin(), closed_.end(), inClosed));
                giveBack(inClosed);
            }
            if (inOpen) {
                open_.erase(std::find(open_.begin(), open_.end(), inOpen));
                giveBack(inOpen);
                // Erasing from the middle can break the heap, and push needs a valid one, so it is
                // rebuilt first.
                std::make_heap(open_.begin(), open_.end(), heapOrder);
            }
            push(s);
        }
        closed_.push_back(n);
        return kSearching;
    }

    // Not resized after construction, so the Node pointers in the lists stay valid.
    std::vector<Node> pool_ = std::vector<Node>(kPoolSize);
    Node* free_ = nullptr;
    std::vector<Node*> open_;
    std::vector<Node*> closed_;
};

// Pairs near and far (the far ones often beyond the pool), between walkable squares and now and
// then to anywhere, for `mover`.
void expectPathsMatchThePlainSearch(Level* level, GameObj* mover, uint32_t seed) {
    uint32_t state = seed;
    auto below = [&state](int n) {
        // Unsigned arithmetic wraps, and the low bits, which repeat soonest, are shifted out. The
        // same seed gives the same pairs on the same level.
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    };
    auto square = [&](int x, int y) { return &level->squareAt(x, y)->pathNode; };
    int compared = 0, solved = 0;
    for (int i = 0; compared < 150; ++i) {
        const int x0 = below(level->width), y0 = below(level->height);
        if (!level->canEnterSquare(nullptr, x0, y0, true, false)) continue;
        const int reach = i % 3 == 0 ? 8 : i % 3 == 1 ? 30 : 100;
        int x1 = 0, y1 = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            // For reach 8, below(17) gives 0 to 16, so the offset runs from -8 to 8; the clamp
            // keeps the result on the map.
            x1 = std::clamp(x0 + below(2 * reach + 1) - reach, 0, level->width - 1);
            y1 = std::clamp(y0 + below(2 * reach + 1) - reach, 0, level->height - 1);
            // Every fifth round keeps its first draw even if it cannot be entered, so that
            // searches without a path are compared too.
            if (i % 5 == 0 || level->canEnterSquare(nullptr, x1, y1, true, false)) break;
        }
        ++compared;
        int length = -7;
        AStarSquare** path = findPath(x0, y0, x1, y1, &length, 0, 0, 0, mover);
        bool found = false;
        std::vector<aiNode*> plain = PlainSearch().run(square(x0, y0), square(x1, y1), &found);
        ASSERT_EQ(path != nullptr, found && !plain.empty()) << x0 << "," << y0 << " to " << x1 << "," << y1;
        if (path) {
            ++solved;
            ASSERT_EQ(length, static_cast<int>(plain.size())) << x0 << "," << y0 << " to " << x1 << "," << y1;
            // Comparing node pointers demands the same squares in the same order, not just an
            // equally cheap path.
            for (int k = 0; k < length; ++k) ASSERT_EQ(path[k], plain[static_cast<size_t>(k)]) << "step " << k;
        }
        delete[] path;
    }
    // Agreement on failures alone would prove little, so enough of the 150 pairs must have a path.
    EXPECT_GT(solved, 40);
}

}  // namespace

TEST(FindPathWalk, PathsOnGeneratedLevelsAreThePlainSearchsForMonstersAndTheHero) {
    DefaultDungeonData data;
    ASSERT_TRUE(data.ok);
    DungeonHero hero;
    for (int depth : {0, 5, 9}) {
        seedBoth(static_cast<uint32_t>(700 + depth));
        LevelFixture world;
        Level* level = world.add({" "}, depth);
        ASSERT_TRUE(level->generate(100, 100));
        // Furniture to walk around, the hero among it.
        for (int i = 0; i < 600; ++i) {
            // 37 has no common factor with 100, so each hundred rounds visit every column once; i
            // / 100 shifts the next hundred down a row, so no square is tried twice.
            const int x = (i * 37) % 100, y = (i * 53 + i / 100) % 100;
            if (!level->canEnterSquare(nullptr, x, y, false, false)) continue;
            GameObj* object = new GameObj();
            object->placeAt(x, y, level, 0);
        }
        hero->placeAt(level->playerStartX, level->playerStartY, level, 0);
        initPathGrid();
        expectPathsMatchThePlainSearch(level, nullptr, static_cast<uint32_t>(depth + 1));
        expectPathsMatchThePlainSearch(level, g_player, static_cast<uint32_t>(depth + 101));
        // The hero outlives this round's level, so he is taken off it and his pointer to it is
        // cleared before world is destroyed.
        level->removeObjectFromSquare(g_player);
        level->removeObject(g_player);
        g_player->GameObj::level = nullptr;
    }
}
