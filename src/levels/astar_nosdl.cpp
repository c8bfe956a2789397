#include "levels/astar.h"

#include <algorithm>

namespace {

unsigned g_lastSearchId = 0;

}  // namespace

AStarPather::AStarPather() : id(++g_lastSearchId) {
    if (id == 0) id = ++g_lastSearchId;  // 0 marks a node no search has met
    pool = new SearchNode[kSearchNodePoolSize];
    open.reserve(256);
    closed.reserve(256);
    successors.reserve(8);
}

AStarPather::~AStarPather() { delete[] pool; }

SearchNode* AStarPather::takeNode() {
    SearchNode* node = freeHead;
    if (node) {
        freeHead = node->poolNext;
    } else if (nextFresh < kSearchNodePoolSize) {
        node = &pool[nextFresh++];
    } else {
        return nullptr;
    }
    ++nodesInUse;
    node->parent = node->child = nullptr;
    node->g = node->h = node->f = 0.0f;
    node->state = nullptr;
    node->poolNext = nullptr;
    node->where = 0;
    node->closedIndex = 0;
    return node;
}

void AStarPather::returnNode(SearchNode* node) {
    if (node->state && node->state->searchId_ == id && node->state->searchEntry_ == node) {
        node->state->searchEntry_ = nullptr;
    }
    node->poolNext = freeHead;
    freeHead = node;
    --nodesInUse;
}

SearchNode* AStarPather::recordOf(aiNode* s) const { return s->searchId_ == id ? s->searchEntry_ : nullptr; }

namespace {

struct HeapOrder {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        return a.f > b.f;
    }
};

}  // namespace

void AStarPather::addToOpen(SearchNode* node) {
    node->where = 1;
    node->state->searchId_ = id;
    node->state->searchEntry_ = node;
    open.push_back(OpenEntry{node->f, static_cast<int>(node - pool)});
    std::push_heap(open.begin(), open.end(), HeapOrder());
}

void AStarPather::removeFromOpen(SearchNode* node) {
    // Rare (a shorter way to a node still open): erase where it lies and rebuild the heap.
    open.erase(std::find_if(open.begin(), open.end(), [this, node](const OpenEntry& e) { return pool + e.node == node; }));
    std::make_heap(open.begin(), open.end(), HeapOrder());
    node->where = 0;
}

void AStarPather::addToClosed(SearchNode* node) {
    node->where = 2;
    node->closedIndex = static_cast<int>(closed.size());
    node->state->searchId_ = id;
    node->state->searchEntry_ = node;
    closed.push_back(node);
}

void AStarPather::removeFromClosed(SearchNode* node) {
    SearchNode* last = closed.back();
    closed[static_cast<size_t>(node->closedIndex)] = last;
    last->closedIndex = node->closedIndex;
    closed.pop_back();
    node->where = 0;
}

void AStarPather::setStartAndGoal(aiNode* startState, aiNode* goalState) {
    start = takeNode();
    goal = takeNode();
    start->state = startState;
    goal->state = goalState;
    state = kSearching;
    start->g = 0.0f;
    start->h = static_cast<float>(startState->leastCostEstimate(goalState));
    start->f = start->g + start->h;
    start->parent = nullptr;
    addToOpen(start);
}

void AStarPather::finish(int newState) {
    for (OpenEntry& e : open) {
        if (newState == kSearchFailed || !pool[e.node].child) returnNode(&pool[e.node]);
    }
    for (SearchNode* node : closed) {
        if (newState == kSearchFailed || !node->child) returnNode(node);
    }
    open.clear();
    closed.clear();
    state = newState;
}

int AStarPather::searchStep() {
    if (state != kSearching) return state;
    if (open.empty()) {
        finish(kSearchFailed);
        return state;
    }
    std::pop_heap(open.begin(), open.end(), HeapOrder());
    SearchNode* n = &pool[open.back().node];
    open.pop_back();
    n->where = 0;

    if (n->state == goal->state) {
        goal->parent = n->parent;
        if (n != start) {
            returnNode(n);
            for (SearchNode* node = goal; node->parent; node = node->parent) node->parent->child = node;
        }
        finish(kSearchSucceeded);
        for (SearchNode* node = start; node; node = node->child) path.push_back(node->state);
        return state;
    }

    successors.clear();
    int count = n->state->neighbourCount();
    for (int i = 0; i < count; ++i) {
        SearchNode* s = takeNode();
        if (!s) continue;  // an exhausted pool leaves the neighbour out
        s->state = n->state->neighbour(i);
        successors.push_back(s);
    }
    // The cost of leaving n, charged on every step out of it.
    float leave = count > 0 ? n->state->stepCost() : 0.0f;
    for (SearchNode* s : successors) {
        float newG = n->g + leave;
        SearchNode* met = recordOf(s->state);
        if (met && met->where == 0) met = nullptr;
        if (met && met->g <= newG) {
            returnNode(s);
            continue;
        }
        s->parent = n;
        s->g = newG;
        s->h = static_cast<float>(s->state->leastCostEstimate(goal->state));
        s->f = s->g + s->h;
        if (met) {
            if (met->where == 2) removeFromClosed(met);
            else removeFromOpen(met);
            returnNode(met);
        }
        addToOpen(s);
    }
    addToClosed(n);
    return state;
}

int runAStar(aiNode* from, aiNode* to, std::vector<aiNode*>& path, int maxSteps) {
    path.clear();
    AStarPather pather;
    pather.setStartAndGoal(from, to);
    for (int i = 0; i < maxSteps && pather.state == kSearching; ++i) pather.searchStep();
    if (pather.state == kSearchSucceeded) path.swap(pather.path);
    return pather.state;
}
