#pragma once
// The A* search itself, over any graph that keeps its own records of the states a search meets:
// the open list is a binary heap of (f, state), smallest f first, ties as the standard heap
// algorithms leave them; a search may hold at most kSearchNodePoolSize nodes at once (the start,
// the goal, every open and closed state, and the successors of the state being expanded), and a
// successor that finds the pool full is left out of the expansion.
//
// A graph provides:
//   using State = ...;                        a small value naming a node
//   SearchNode<State>* find(State s);       the record of s if this search has met it, else null
//   SearchNode<State>& make(State s);       a fresh record of s for this search
//   void neighbours(State s, std::vector<State>& out);   in the graph's own order
//   float stepCost(State s);                  the cost of a step out of s
//   double estimate(State s, State goal);     at most the true remaining cost
// No SDL and no level here.

#include <algorithm>
#include <vector>

enum AStarState { kSearchNotStarted = 0, kSearching = 1, kSearchSucceeded = 2, kSearchFailed = 3 };

constexpr int kSearchNodePoolSize = 1000;
constexpr int kSearchStepBudget = 10000;

// Where a met state stands in the search.
enum SearchList : unsigned char { kInNeither = 0, kInOpen = 1, kInClosed = 2 };

// One state met by a search.
template <class State>
struct SearchNode {
    float g;  // cost from the start
    float h;  // estimate to the goal
    float f;  // g + h
    State parent;
    bool hasParent;
    SearchList list;
};

template <class Graph>
class AStarSearch {
public:
    using State = typename Graph::State;
    using Record = SearchNode<State>;

    explicit AStarSearch(Graph& graph) : graph_(graph) {}

    void start(State from, State to) {
        open_.clear();
        goal_ = to;
        // The start and the goal each hold a node of the pool.
        nodesInUse_ = 2;
        Record& r = graph_.make(from);
        r.g = 0.0f;
        r.h = static_cast<float>(graph_.estimate(from, to));
        r.f = r.g + r.h;
        r.hasParent = false;
        addToOpen(from, r);
        state = kSearching;
    }

    // One expansion; returns the search state. A finished search keeps its state.
    int step() {
        if (state != kSearching) return state;
        if (open_.empty()) return state = kSearchFailed;
        std::pop_heap(open_.begin(), open_.end(), HeapOrder());
        const State n = open_.back().state;
        open_.pop_back();
        // Records are found again after making others: a graph may keep them in a vector.
        graph_.find(n)->list = kInNeither;
        if (n == goal_) {
            last_ = n;
            return state = kSearchSucceeded;
        }
        successors_.clear();
        graph_.neighbours(n, successors_);
        // The cost of leaving n, charged on every step out of it.
        const float leave = successors_.empty() ? 0.0f : graph_.stepCost(n);
        const size_t room = static_cast<size_t>(kSearchNodePoolSize - nodesInUse_);
        if (successors_.size() > room) successors_.resize(room);
        nodesInUse_ += static_cast<int>(successors_.size());
        const float g = graph_.find(n)->g;
        for (State s : successors_) {
            const float newG = g + leave;
            Record* met = graph_.find(s);
            if (met && met->list == kInNeither) met = nullptr;
            if (met && met->g <= newG) {
                --nodesInUse_;
                continue;
            }
            if (met) {
                if (met->list == kInOpen) removeFromOpen(s);
                --nodesInUse_;
            }
            Record& r = met ? *met : graph_.make(s);
            r.parent = n;
            r.hasParent = true;
            r.g = newG;
            r.h = static_cast<float>(graph_.estimate(s, goal_));
            r.f = r.g + r.h;
            addToOpen(s, r);
        }
        graph_.find(n)->list = kInClosed;
        return state;
    }

    // On success: the states from the start to the goal.
    void path(std::vector<State>& out) {
        out.clear();
        if (state != kSearchSucceeded) return;
        for (State s = last_;;) {
            out.push_back(s);
            const Record& r = *graph_.find(s);
            if (!r.hasParent) break;
            s = r.parent;
        }
        std::reverse(out.begin(), out.end());
    }

    int state = kSearchNotStarted;

private:
    struct OpenEntry {
        float f;
        State state;
    };
    // The heap order: a sinks below b when its f is greater.
    struct HeapOrder {
        bool operator()(const OpenEntry& a, const OpenEntry& b) const { return a.f > b.f; }
    };

    void addToOpen(State s, Record& r) {
        r.list = kInOpen;
        open_.push_back(OpenEntry{r.f, s});
        std::push_heap(open_.begin(), open_.end(), HeapOrder());
    }
    // Rare (a shorter way to a state still open): erase it where it lies and rebuild the heap.
    void removeFromOpen(State s) {
        open_.erase(std::find_if(open_.begin(), open_.end(), [s](const OpenEntry& e) { return e.state == s; }));
        std::make_heap(open_.begin(), open_.end(), HeapOrder());
    }

    Graph& graph_;
    std::vector<OpenEntry> open_;
    std::vector<State> successors_;
    State goal_{};
    State last_{};
    int nodesInUse_ = 0;
};
