#pragma once
// Helpers every test may use: temporary folders, a working folder that sees the built game
// data, and the virtual file system mounted on it.

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// The assembled working folder of the build (data/ plus generated assets).
std::string builtDataFolder();
// The source tree's root.
std::string sourceFolder();

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Changes the current folder for the life of the object.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& folder);
    ~ScopedCwd();

private:
    std::string previous_;
};

// Sets an environment variable (unsets it for null) for the life of the object, then puts back
// what was there, so that the tests after it see the environment as it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string previous_;
    bool wasSet_;
};

// The built data folder mounted read-only at "/" of the virtual file system (started when needed
// and stopped again), for tests that only read the game's data.
class MountedGameData {
public:
    MountedGameData();
    ~MountedGameData();
    MountedGameData(const MountedGameData&) = delete;
    MountedGameData& operator=(const MountedGameData&) = delete;

private:
    bool startedPhysfs_;
};

// Runs a database loader with nothing but an empty folder at "/" of the virtual file system (the
// current folder too, for the duration): its result, and in `errors` what it wrote to standard
// error.
bool loadFromEmptyFolder(const std::function<bool()>& load, std::string& errors);

// Makes `to` hold the tree of `from`: folders made anew, files hard-linked (copied across file
// systems), so the virtual file system, which refuses symbolic links, reads them. Replace a linked
// file (write a new one and rename it) rather than write into it: that would change the original.
void mirrorTree(const std::string& from, const std::string& to);

// A temporary working folder that mirrors the built data folder, so the game
// reads its data as shipped while whatever it writes (logs, achievements) stays here. It
// becomes the current folder, and the virtual file system (started if needed) mounts it at "/".
class GameWorkingFolder {
public:
    GameWorkingFolder();
    ~GameWorkingFolder();
    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
    ScopedCwd* cwd_;
    bool startedPhysfs_;
};

// Runs `body` in a forked child that ends with exit(body()), so exit handlers run as in the
// game. Returns the exit code, or minus the signal number that killed the child. The child's
// standard output and error go to `outputFile` when one is given.
int runInChildProcess(const std::function<int()>& body, const std::string& outputFile = "");

// For a test of what a process starts with, which the tests before it in the same process may
// have changed. Outside a fresh run it runs the current test alone in a fresh run of the test
// program, fails this test with that run's output when it did not pass, and returns true: the
// caller returns at once. Inside the fresh run it returns false and the test goes on.
bool ranInFreshProcess();

// True when a child's output holds a sanitizer's report (an error, a leak, undefined behaviour):
// a child whose output goes to a file hides it from the check of the test run's own output.
bool hasSanitizerReport(const std::string& output);

// Starts scripted input (when it is not on yet) and queues a click on Start of the start-up
// configuration window, so a whole-program run gets past it.
void scriptConfigWindowStart();

// Every file below `root` (links followed), as paths relative to it, in name order.
std::vector<std::string> filesBelow(const std::string& root);
// The game's own source files (src/**/*.cpp and *.h), as full paths.
std::vector<std::string> gameSourceFiles();
// Every string literal that the game's source passes as the only argument of a call to
// `function` (a regular expression, so "getTweak(Int|Float)" names both).
std::set<std::string> literalArgumentsInSource(const std::string& function);

void writeFile(const std::string& path, const std::string& bytes);
void removeTree(const std::string& path);
std::string readFile(const std::string& path);
bool exists(const std::string& path);

}  // namespace testsupport
