// The libtcod side of the field of view and A* comparisons: answers the messages of
// libtcod_wire.h, timing libtcod on the work the game's side sends.
#include "libtcod_wire.h"

#include <libtcod/fov.h>
#include <libtcod/path.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

int64_t nanosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

// Each map is a copy of the level cropped to the game's view: libtcod casts from its centre
// without a radius, and clears no more than that crop.
void answerFov(WireEnd& wire) {
    // The declarators are initialised from left to right, so each read takes the next integer of
    // the message; reordering them would give the numbers the wrong meanings without any error.
    const int count = wire.get<int32_t>(), size = wire.get<int32_t>(), repeats = wire.get<int32_t>();
    const int passes = wire.get<int32_t>();
    const size_t cells = static_cast<size_t>(size) * static_cast<size_t>(size);
    std::vector<uint8_t> seeThrough = wire.getBytes(cells * static_cast<size_t>(count));
    std::vector<TCOD_Map*> maps(static_cast<size_t>(count));
    for (int m = 0; m < count; ++m) {
        maps[static_cast<size_t>(m)] = TCOD_map_new(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The maps lie one after another, each row by row: with size 5, square (3, 2) of
                // map 1 is byte 25 + 2 * 5 + 3 = 38. The replies are laid out the same way.
                bool clear = seeThrough[static_cast<size_t>(m) * cells + static_cast<size_t>(y * size + x)] != 0;
                TCOD_map_set_properties(maps[static_cast<size_t>(m)], x, y, clear, clear);
            }
    }
    // For an odd size this is the exact middle, 5 giving 2; for an even one it is the square just
    // past it, 4 giving 2.
    const int centre = size / 2;
    int64_t ns = INT64_MAX;
    for (int p = 0; p < passes; ++p) {
        auto start = std::chrono::steady_clock::now();
        // One timing spans every repeat over every map, and the sum is sent undivided. Building
        // the maps and reading the results stay outside it.
        for (int r = 0; r < repeats; ++r)
            for (TCOD_Map* map : maps) TCOD_map_compute_fov(map, centre, centre, 0, true, FOV_SHADOW);
        ns = std::min(ns, nanosecondsSince(start));
    }
    std::vector<uint8_t> inView(cells * static_cast<size_t>(count));
    for (int m = 0; m < count; ++m) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                inView[static_cast<size_t>(m) * cells + static_cast<size_t>(y * size + x)] =
                    TCOD_map_is_in_fov(maps[static_cast<size_t>(m)], x, y) ? 1 : 0;
        TCOD_map_delete(maps[static_cast<size_t>(m)]);
    }
    wire.put<int64_t>(ns);
    wire.putBytes(inView);
}

// The map and its path finder outlive a message, so one map can serve several batches of searches.
struct PathWork {
    TCOD_Map* map = nullptr;
    TCOD_path_t path = nullptr;
    void release() {
        // The path refers to the map, so it goes first. Clearing both pointers lets release run
        // again, or before any map has come.
        if (path) TCOD_path_delete(path);
        if (map) TCOD_map_delete(map);
        path = nullptr;
        map = nullptr;
    }
};

// Four-way moves only (no diagonal cost), each step costing 1.
void answerPathMap(WireEnd& wire, PathWork& work) {
    const int width = wire.get<int32_t>(), height = wire.get<int32_t>();
    std::vector<uint8_t> walkable = wire.getBytes(static_cast<size_t>(width) * static_cast<size_t>(height));
    work.release();
    work.map = TCOD_map_new(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool open = walkable[static_cast<size_t>(y * width + x)] != 0;
            TCOD_map_set_properties(work.map, x, y, open, open);
        }
    work.path = TCOD_path_new_using_map(work.map, 0.0f);
    // The answer goes out only once the map and path are ready, so a sender waiting for it does
    // not overlap this setup.
    wire.put<int32_t>(0);
}

void answerPaths(WireEnd& wire, PathWork& work) {
    const int count = wire.get<int32_t>(), passes = wire.get<int32_t>();
    std::vector<int32_t> ends(static_cast<size_t>(count) * 4);
    wire.readBytes(ends.data(), ends.size() * sizeof(int32_t));
    std::vector<int32_t> steps(static_cast<size_t>(count));
    std::vector<int64_t> ns(static_cast<size_t>(count));
    for (size_t i = 0; i < steps.size(); ++i) {
        // Four numbers make one search: for i = 2, e points at ends[8] and holds x0, y0, x1, y1.
        const int32_t* e = &ends[i * 4];
        ns[i] = INT64_MAX;
        for (int p = 0; p < passes; ++p) {
            auto start = std::chrono::steady_clock::now();
            bool found = work.path && TCOD_path_compute(work.path, e[0], e[1], e[2], e[3]);
            // The size leaves out the starting square: (0, 0) to (2, 1) over open ground is 3
            // steps.
            steps[i] = found ? TCOD_path_size(work.path) : -1;
            ns[i] = std::min(ns[i], nanosecondsSince(start));
        }
    }
    // Answers are held back until every search is timed, so no pipe write falls between searches.
    for (size_t i = 0; i < steps.size(); ++i) {
        wire.put<int32_t>(steps[i]);
        wire.put<int64_t>(ns[i]);
    }
}

}  // namespace

int main() {
    WireEnd wire(kWireChildIn, kWireChildOut);
    PathWork paths;
    for (;;) {
        switch (wire.get<int32_t>()) {
        case kWireFov:
            answerFov(wire);
            break;
        case kWirePathMap:
            answerPathMap(wire, paths);
            break;
        case kWirePaths:
            answerPaths(wire, paths);
            break;
        case kWireQuit:
            paths.release();
            return 0;
        default:
            // An unknown command's length is unknown too, so the next message could not be found
            // in the stream.
            std::fprintf(stderr, "libtcod side: unknown command\n");
            return 1;
        }
    }
}
