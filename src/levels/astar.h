#pragma once
// A* search over any graph of `aiNode`s (astar_search.h does the searching): four virtual
// operations tell the estimate, the cost of leaving a node and its neighbours; a node finds its
// own record of the running search in O(1).
// No SDL and no level here: the search is tested alone over any graph.
//
// Graphs must not list a node as its own neighbour, nor the same neighbour twice.

#include "levels/astar_search.h"

#include <vector>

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
    friend class AiNodeGraph;
    // The running search's record of this node, valid while `searchId_` is that search's id.
    unsigned searchId_ = 0;
    int searchRecord_ = 0;
};

// The records of one search over aiNodes, kept in a vector that each node met points into.
class AiNodeGraph {
public:
    using State = aiNode*;
    AiNodeGraph();
    SearchNode<aiNode*>* find(aiNode* s);
    SearchNode<aiNode*>& make(aiNode* s);
    void neighbours(aiNode* s, std::vector<aiNode*>& out);
    float stepCost(aiNode* s) { return s->stepCost(); }
    double estimate(aiNode* s, aiNode* goal) { return s->leastCostEstimate(goal); }

private:
    std::vector<SearchNode<aiNode*>> records_;
    unsigned id_;
};

// One search over aiNodes.
class AStarPather {
public:
    AStarPather() : search_(graph_) {}
    AStarPather(const AStarPather&) = delete;
    AStarPather& operator=(const AStarPather&) = delete;

    void setStartAndGoal(aiNode* startState, aiNode* goalState) { search_.start(startState, goalState); }
    // One expansion; returns the search state. A finished search keeps its state.
    int searchStep() { return search_.step(); }
    int state() const { return search_.state; }
    // On success: the states from the start to the goal; empty otherwise.
    void path(std::vector<aiNode*>& out) { search_.path(out); }

private:
    AiNodeGraph graph_;
    AStarSearch<AiNodeGraph> search_;
};

// Searches from `from` to `to`, at most `maxSteps` expansions. Returns the final state
// (kSearching when the budget ran out); `path` holds the states from start to goal on success
// and is empty otherwise.
int runAStar(aiNode* from, aiNode* to, std::vector<aiNode*>& path, int maxSteps = kSearchStepBudget);
