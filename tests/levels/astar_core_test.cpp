/*
 * Runs runAStar over small graphs and checks the state it returns, the path and the path's cost.
 * The search sees a map only through the node overrides, which read the Grid's strings; Grid also
 * measures distances by breadth-first search, as an independent answer to compare with. A found
 * path holds both its start and its goal, so it has one entry more than it has steps. The last
 * tests pin down what happens when the step budget or the node pool runs out.
 */
#include "levels/astar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// A grid of nodes with four-way moves, each step costing the cost of the cell left.
struct GridNode : aiNode {
    struct Grid* grid = nullptr;
    int x = 0, y = 0;
    double leastCostEstimate(aiNode* goal) override;
    float stepCost() override;
    int neighbourCount() override;
    aiNode* neighbour(int i) override;
};

struct Grid {
    explicit Grid(std::vector<std::string> rows) : rows(std::move(rows)) {
        // Read through this->rows, because the parameter of the same name has just been moved
        // from.
        w = static_cast<int>(this->rows[0].size());
        h = static_cast<int>(this->rows.size());
        nodes.resize(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                GridNode& n = nodes[static_cast<size_t>(y * w + x)];
                // Each node points back to this Grid, so a copied or moved Grid would hold nodes
                // that still refer to the old one.
                n.grid = this;
                n.x = x;
                n.y = y;
            }
    }
    bool open(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && rows[y][x] != '#'; }
    GridNode* at(int x, int y) { return &nodes[static_cast<size_t>(y * w + x)]; }
    GridNode* find(char c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rows[y][x] == c) return at(x, y);
        return nullptr;
    }
    // Four-way distances by breadth-first search, -1 where unreachable.
    int bfs(GridNode* a, GridNode* b) {
        // Counts steps and ignores stepCost, so it can be compared with the search only on maps
        // without '$'. A negative distance also marks a square as unvisited, and the first visit
        // is the shortest.
        std::vector<int> d(static_cast<size_t>(w * h), -1);
        std::deque<GridNode*> q{a};
        d[static_cast<size_t>(a->y * w + a->x)] = 0;
        while (!q.empty()) {
            GridNode* n = q.front();
            q.pop_front();
            for (int i = 0; i < n->neighbourCount(); ++i) {
                GridNode* m = static_cast<GridNode*>(n->neighbour(i));
                int& dm = d[static_cast<size_t>(m->y * w + m->x)];
                if (dm < 0) {
                    dm = d[static_cast<size_t>(n->y * w + n->x)] + 1;
                    q.push_back(m);
                }
            }
        }
        return d[static_cast<size_t>(b->y * w + b->x)];
    }
    std::vector<std::string> rows;
    int w, h;
    std::vector<GridNode> nodes;
};

const int kDx[4] = {0, 0, 1, -1};
const int kDy[4] = {-1, 1, 0, 0};

// Each step moves one square and costs at least 1, so this distance never exceeds the true cost,
// which A* needs to find the cheapest path.
double GridNode::leastCostEstimate(aiNode* goal) {
    GridNode* g = static_cast<GridNode*>(goal);
    return std::abs(x - g->x) + std::abs(y - g->y);
}
float GridNode::stepCost() { return grid->rows[y][x] == '$' ? 5000.0f : 1.0f; }
int GridNode::neighbourCount() {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += grid->open(x + kDx[i], y + kDy[i]);
    return n;
}
aiNode* GridNode::neighbour(int i) {
    for (int k = 0; k < 4; ++k) {
        // i counts down only on open squares, because && skips the decrement on blocked ones. In
        // the top left corner of an open grid, up is outside, so neighbour(0) is the square below
        // and neighbour(1) the one to the right.
        if (grid->open(x + kDx[k], y + kDy[k]) && i-- == 0) return grid->at(x + kDx[k], y + kDy[k]);
    }
    return nullptr;
}

float pathCost(const std::vector<aiNode*>& path) {
    float cost = 0;
    // The goal is never left, so its cost is not added.
    for (size_t i = 0; i + 1 < path.size(); ++i) cost += path[i]->stepCost();
    return cost;
}

bool isWalk(const std::vector<aiNode*>& path) {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        auto* a = static_cast<GridNode*>(path[i]);
        auto* b = static_cast<GridNode*>(path[i + 1]);
        if (std::abs(a->x - b->x) + std::abs(a->y - b->y) != 1) return false;
    }
    return true;
}

}  // namespace

TEST(AStarCore, StartOnTheGoalIsAPathOfOne) {
    Grid g({"..", ".."});
    std::vector<aiNode*> path;
    EXPECT_EQ(runAStar(g.at(1, 1), g.at(1, 1), path), kSearchSucceeded);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0], g.at(1, 1));
}

TEST(AStarCore, AWalledOffGoalFailsWithAnEmptyPath) {
    Grid g({"S.#.", "..#G", "..#."});
    std::vector<aiNode*> path;
    EXPECT_EQ(runAStar(g.find('S'), g.find('G'), path), kSearchFailed);
    EXPECT_TRUE(path.empty());
}

TEST(AStarCore, ExpensiveSquaresAreWalkedAroundWhenAWayExists) {
    struct Case {
        std::vector<std::string> map;
        size_t length;
        float cost;
    };
    // The way around takes 6 steps of cost 1 through 7 squares. Straight through costs 1 for S,
    // 5000 for '$' and 1 for each of the two squares after it: 5003.
    const Case cases[] = {
        {{"S$..G", "....."}, 7, 6.0f},      // around the costly square
        {{"S$..G", "#####"}, 5, 5003.0f},   // through it when there is no other way
        {{"S...G"}, 5, 4.0f},
    };
    for (const Case& c : cases) {
        Grid g(c.map);
        std::vector<aiNode*> path;
        ASSERT_EQ(runAStar(g.find('S'), g.find('G'), path), kSearchSucceeded) << c.map[0];
        EXPECT_EQ(path.size(), c.length) << c.map[0];
        EXPECT_FLOAT_EQ(pathCost(path), c.cost) << c.map[0];
        EXPECT_TRUE(isWalk(path));
        EXPECT_EQ(path.front(), g.find('S'));
        EXPECT_EQ(path.back(), g.find('G'));
    }
}

TEST(AStarCore, PathsAreShortestOnRandomMazes) {
    std::srand(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> rows(20, std::string(20, '.'));
        for (auto& r : rows)
            for (char& c : r)
                if (std::rand() % 100 < 30) c = '#';
        Grid g(rows);
        GridNode* a = g.at(std::rand() % 20, std::rand() % 20);
        GridNode* b = g.at(std::rand() % 20, std::rand() % 20);
        // Either end may have fallen on a wall; such a round is skipped. Both ends on one square
        // are allowed: distance 0, path of one.
        if (!g.open(a->x, a->y) || !g.open(b->x, b->y)) continue;
        std::vector<aiNode*> path;
        int state = runAStar(a, b, path);
        int distance = g.bfs(a, b);
        if (distance < 0) {
            EXPECT_EQ(state, kSearchFailed);
        } else {
            ASSERT_EQ(state, kSearchSucceeded);
            EXPECT_EQ(static_cast<int>(path.size()), distance + 1);
            EXPECT_TRUE(isWalk(path));
        }
    }
}

TEST(AStarCore, TheNodePoolAndTheStepBudgetBoundASearch) {
    // A wide open field: the far corner lies beyond what 1000 search nodes can hold when the
    // way first runs away from it.
    std::vector<std::string> rows(60, std::string(60, '.'));
    for (int y = 1; y < 60; ++y) rows[static_cast<size_t>(y)][30] = '#';
    Grid g(rows);
    std::vector<aiNode*> path;
    // The only gap is in row 0, so the real way is 59 up, 2 across and 59 down: 120 steps, against
    // an estimate of 2. On the start's side 1335 squares have cost so far plus estimate below 120
    // and come before the crossing, more than the pool holds.
    EXPECT_EQ(runAStar(g.at(29, 59), g.at(31, 59), path), kSearchFailed);
    EXPECT_TRUE(path.empty());
    // Five steps are not enough to cross an open field of 20 squares.
    Grid field(std::vector<std::string>(3, std::string(20, '.')));
    // A spent budget gives kSearching, distinct from failure, and no partial path.
    EXPECT_EQ(runAStar(field.at(0, 0), field.at(19, 0), path, 5), kSearching);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(runAStar(field.at(0, 0), field.at(19, 0), path), kSearchSucceeded);
    EXPECT_EQ(path.size(), 20u);
}

TEST(AStarCore, ALineOf997StepsFitsThePoolOf1000NodesAndOneOf998DoesNot) {
    // The start, the goal, every square behind and the one ahead hold a node each, and the
    // square being expanded briefly takes one for the way back.
    struct LineNode : aiNode {
        std::vector<LineNode>* line = nullptr;
        int at = 0;
        // No absolute value is needed, since the goal is the last square of the line.
        double leastCostEstimate(aiNode* goal) override { return static_cast<LineNode*>(goal)->at - at; }
        float stepCost() override { return 1.0f; }
        int neighbourCount() override { return (at > 0) + (at + 1 < static_cast<int>(line->size())); }
        aiNode* neighbour(int i) override { return at > 0 && i == 0 ? &(*line)[static_cast<size_t>(at - 1)] : &(*line)[static_cast<size_t>(at + 1)]; }
    };
    // In the last expansion of the 997-step line, squares 0 to 996 hold 997 nodes; the goal, the
    // square ahead and the way back take three more, exactly 1000. One step more would need 1001.
    for (int steps : {997, 998}) {
        std::vector<LineNode> line(static_cast<size_t>(steps + 1));
        for (int i = 0; i <= steps; ++i) {
            // The vector already has its final size, so these pointers between nodes stay valid.
            line[static_cast<size_t>(i)].line = &line;
            line[static_cast<size_t>(i)].at = i;
        }
        std::vector<aiNode*> path;
        const int state = runAStar(&line.front(), &line.back(), path);
        EXPECT_EQ(state, steps == 997 ? kSearchSucceeded : kSearchFailed) << steps;
        EXPECT_EQ(path.size(), steps == 997 ? 998u : 0u) << steps;
    }
}
