#pragma once
// A* search over any graph of `aiNode`s, with one fixed pool of 1000 search nodes per search and
// a budget of search steps. The open list is a binary heap on f (smallest first, ties as the
// standard heap algorithms leave them); finding the record of a state already met costs O(1)
// through the node itself, so a search costs O(expansions x log open).
// No SDL and no level here: the search is tested alone over any graph.
//
// Graphs must not list a node as its own neighbour, nor the same neighbour twice.

#include <vector>

struct SearchNode;

class aiNode {
public:
    virtual ~aiNode() = default;
    // The estimated remaining cost to `goal`.
    virtual double leastCostEstimate(aiNode* goal) = 0;
    // The cost charged for a step out of this node.
    virtual float stepCost() = 0;
    virtual int neighbourCount() = 0;
    // The i-th neighbour (0-based, in the order counted), null when there is none.
    virtual aiNode* neighbour(int i) = 0;

private:
    friend class AStarPather;
    // The running search's record of this node, valid while `searchId_` is that search's id.
    unsigned searchId_ = 0;
    SearchNode* searchEntry_ = nullptr;
};

struct SearchNode {
    SearchNode* parent;
    SearchNode* child;  // the next node on the finished path
    float g;            // cost from the start
    float h;            // estimate to the goal
    float f;            // g + h
    aiNode* state;
    SearchNode* poolNext;  // the next free node
    int where;        // 0 in neither list, 1 open, 2 closed
    int closedIndex;  // its place in the closed list
};

enum AStarState { kSearchNotStarted = 0, kSearching = 1, kSearchSucceeded = 2, kSearchFailed = 3 };

constexpr int kSearchNodePoolSize = 1000;
constexpr int kSearchStepBudget = 10000;

class AStarPather {
public:
    AStarPather();
    ~AStarPather();
    AStarPather(const AStarPather&) = delete;
    AStarPather& operator=(const AStarPather&) = delete;

    void setStartAndGoal(aiNode* startState, aiNode* goalState);
    // One expansion; returns the search state. A finished search keeps its state.
    int searchStep();

    int state = kSearchNotStarted;
    // On success: the states from the start to the goal.
    std::vector<aiNode*> path;

private:
    SearchNode* takeNode();
    void returnNode(SearchNode* node);
    SearchNode* recordOf(aiNode* s) const;
    void addToOpen(SearchNode* node);
    void removeFromOpen(SearchNode* node);
    void addToClosed(SearchNode* node);
    void removeFromClosed(SearchNode* node);
    void finish(int newState);

    // The open list as a heap of (f, node): f sits beside the pointer so that ordering the heap
    // does not chase nodes; the comparison is on f alone.
    struct OpenEntry {
        float f;
        int node;  // its place in the pool
    };
    std::vector<OpenEntry> open;
    std::vector<SearchNode*> closed;
    std::vector<SearchNode*> successors;
    SearchNode* start = nullptr;
    SearchNode* goal = nullptr;
    // Returned nodes are taken again first, newest first; then the block's untouched nodes in order.
    SearchNode* freeHead = nullptr;
    SearchNode* pool = nullptr;
    int nextFresh = 0;
    int nodesInUse = 0;
    unsigned id;
};

// Searches from `from` to `to`, at most `maxSteps` expansions. Returns the final state
// (kSearching when the budget ran out); `path` holds the states from start to goal on success
// and is empty otherwise.
int runAStar(aiNode* from, aiNode* to, std::vector<aiNode*>& path, int maxSteps = kSearchStepBudget);
