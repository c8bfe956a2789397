#pragma once
// What the benchmarks that run the game's own code share: its data loaded from the built data
// folder, its generated levels with furniture standing on them, and a small fixed random
// generator for choosing squares, so every run times the same work.

#include <cstdint>
#include <utility>
#include <vector>

class Level;

// Makes the built data folder the working folder, mounts it on the virtual file system and loads
// the tuning values, the branches, the rooms and the words rooms are named with. False, with a
// message on standard error, when they do not load.
bool loadBenchGameData(const char* argv0);
// SDL without a display, a small first window, the game's data (loadBenchGameData), and quietly
// the fonts, spells, speech, experience table and pictures a game screen draws with, then the
// monsters (loadBenchMonsters). False, with a message on standard error.
bool startBenchGame(const char* argv0);
// The screen at that size, its layout computed. False, with a message.
bool setBenchScreen(int width, int height);
// The monster database and the lists of kinds by depth, without the table file the game's own
// loader writes into the working folder (a benchmark writes nothing there). False, with a message.
bool loadBenchMonsters();

// While one lives, standard output and standard error go nowhere: what the loaders print while
// a benchmark loads and builds stays out of its figures.
class QuietLoaders {
public:
    QuietLoaders();
    ~QuietLoaders();
    QuietLoaders(const QuietLoaders&) = delete;
    QuietLoaders& operator=(const QuietLoaders&) = delete;

private:
    int savedOut_;
    int savedErr_;
};

// A 100 x 100 level of that depth from a fixed seed, furnished (furnishBenchLevel), its path grid
// made. It becomes g_currentLevel and joins g_levels; null, with a message, when it cannot be made.
Level* buildBenchLevel(int depth, uint32_t seed);
// Deletes every level in g_levels and clears g_currentLevel.
void deleteBenchLevels();

// The square the hero arrives on: the start of the first level, the up staircase a descent puts
// him on deeper down (that of index 0, else the first).
std::pair<int, int> benchArrivalSquare(Level* level);

// The branch's decorations stand in for furniture and creatures until the level's population
// places them: an object on every twelfth free square inside a room (floor all around, so no
// corridor is closed), every third of them blocking sight.
void furnishBenchLevel(Level* level);

// A small linear congruential generator, the same on every platform.
struct BenchRandom {
    uint32_t state;
    explicit BenchRandom(uint32_t seed) : state(seed) {}
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// Walkable squares of the level that nothing occupies, drawn with the generator.
std::vector<std::pair<int, int>> benchFreeSquares(Level* level, int count, BenchRandom& random);
// Whether the hero or a monster could stand on (x, y): walkable terrain, nothing in the way.
bool isBenchFreeSquare(Level* level, int x, int y);

// The median of the values (0 for none).
double benchMedian(std::vector<double> values);
