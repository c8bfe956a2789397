#include "levels/astar.h"

namespace {

unsigned g_lastSearchId = 0;

}  // namespace

AiNodeGraph::AiNodeGraph() : id_(++g_lastSearchId) {
    if (id_ == 0) id_ = ++g_lastSearchId;  // 0 marks a node no search has met
    // A search holds at most a pool's worth of states at once, and never drops one it met.
    records_.reserve(kSearchNodePoolSize);
}

SearchNode<aiNode*>* AiNodeGraph::find(aiNode* s) {
    return s->searchId_ == id_ ? &records_[static_cast<size_t>(s->searchRecord_)] : nullptr;
}

SearchNode<aiNode*>& AiNodeGraph::make(aiNode* s) {
    s->searchId_ = id_;
    s->searchRecord_ = static_cast<int>(records_.size());
    records_.push_back(SearchNode<aiNode*>{});
    return records_.back();
}

void AiNodeGraph::neighbours(aiNode* s, std::vector<aiNode*>& out) {
    const int count = s->neighbourCount();
    for (int i = 0; i < count; ++i) out.push_back(s->neighbour(i));
}

int runAStar(aiNode* from, aiNode* to, std::vector<aiNode*>& path, int maxSteps) {
    path.clear();
    AStarPather pather;
    pather.setStartAndGoal(from, to);
    for (int i = 0; i < maxSteps && pather.state() == kSearching; ++i) pather.searchStep();
    pather.path(path);
    return pather.state();
}
