// The cores of the path finder and the field of view build without SDL, so they can be built and
// tested alone over any map. An SDL include creeping into them, directly or through a project
// header, would tie them to the game's SDL silently.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <set>
#include <sstream>
#include <string>

namespace {

// The SDL headers a source reaches through its own includes and the project's headers.
void collectSdlIncludes(const std::string& file, std::set<std::string>& visited, std::set<std::string>& found) {
    if (!visited.insert(file).second) return;
    std::istringstream in(testsupport::readFile(testsupport::sourceFolder() + "/src/" + file));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#include", 0) != 0) continue;
        size_t open = line.find_first_of("<\"");
        size_t close = line.find_first_of(">\"", open + 1);
        if (open == std::string::npos || close == std::string::npos) continue;
        std::string name = line.substr(open + 1, close - open - 1);
        if (name.rfind("SDL", 0) == 0) found.insert(file + " -> " + name);
        if (line[open] == '"') collectSdlIncludes(name, visited, found);
    }
}

}  // namespace

TEST(NoSdl, TheSdlFreeSourcesIncludeNoSdl) {
    std::set<std::string> sources = {"levels/fov_core.h", "levels/astar.h"};
    std::string levels = testsupport::sourceFolder() + "/src/levels";
    DIR* dir = opendir(levels.c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 10 && name.compare(name.size() - 10, 10, "_nosdl.cpp") == 0) sources.insert("levels/" + name);
    }
    closedir(dir);
    EXPECT_TRUE(sources.count("levels/astar_nosdl.cpp"));
    std::set<std::string> visited, found;
    for (const std::string& s : sources) collectSdlIncludes(s, visited, found);
    for (const std::string& f : found) ADD_FAILURE() << f;
}
