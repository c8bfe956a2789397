#pragma once
// A small map drawn in strings for the dungeon's algorithm tests: '#' blocks, anything else is open.

#include <set>
#include <string>
#include <utility>
#include <vector>

struct AsciiGrid {
    explicit AsciiGrid(std::vector<std::string> rows) : rows(std::move(rows)) {}
    int width() const { return static_cast<int>(rows[0].size()); }
    int height() const { return static_cast<int>(rows.size()); }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
    char at(int x, int y) const { return rows[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
    // Finds the one cell drawn as `c`.
    std::pair<int, int> find(char c) const {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (at(x, y) == c) return {x, y};
        return {-1, -1};
    }

    // The field-of-view map.
    bool blocksSight(int x, int y) const { return !inside(x, y) || at(x, y) == '#'; }
    void markVisible(int x, int y) {
        if (inside(x, y)) seen.insert({x, y});
    }
    bool stopsLine(int x, int y) const { return !inside(x, y) || at(x, y) == '#' || at(x, y) == 'm'; }

    // The seen cells drawn over the map: 'o' open and seen, '#' seen wall, '?' unseen wall, ' ' unseen.
    std::vector<std::string> view() const {
        std::vector<std::string> out = rows;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) {
                bool s = seen.count({x, y}) > 0;
                char& c = out[static_cast<size_t>(y)][static_cast<size_t>(x)];
                c = at(x, y) == '#' ? (s ? '#' : '?') : (s ? 'o' : ' ');
            }
        return out;
    }

    std::vector<std::string> rows;
    std::set<std::pair<int, int>> seen;
};
