/*
 * Handles the files, environment and processes that tests run in. The scoped objects change
 * process-wide state, such as the current folder, an environment variable or the PhysFS mounts,
 * and their destructors undo it, so nested ones must end in reverse order. mirrorTree, readFile,
 * writeFile and removeTree do the file work beneath them. ranInFreshProcess builds on
 * runInChildProcess to repeat a single test in a new process, passing the child's output through a
 * temporary file.
 */
#include "support/test_support.h"

#include "platform/input.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <physfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace testsupport {

// lstat looks at a symbolic link itself, so a link to a folder is unlinked and its target stays
// untouched. Contents go first because rmdir removes only empty folders. A path that does not
// exist is ignored.
void removeTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") removeTree(path + "/" + name);
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

namespace {

// `relative` grows with each level while `root` stays fixed, so the results are relative to the
// root: "a" holding "b.txt" yields "a/b.txt". Folders themselves are not listed, and an entry that
// stat cannot reach, such as a dangling link, is skipped.
void listFilesBelow(const std::string& root, const std::string& relative, std::vector<std::string>& out) {
    DIR* dir = opendir((relative.empty() ? root : root + "/" + relative).c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string rel = relative.empty() ? name : relative + "/" + name;
        struct stat st;
        if (stat((root + "/" + rel).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) listFilesBelow(root, rel, out);
        else out.push_back(rel);
    }
    closedir(dir);
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string tempRoot() {
    const char* root = std::getenv("MURK_TEST_TMP");
    // An empty variable counts as unset. The mkdir result is ignored because the folder usually
    // exists already; only its last level can be created.
    std::string folder = root && *root ? root : "/tmp";
    mkdir(folder.c_str(), 0755);
    return folder;
}

}  // namespace

std::string builtDataFolder() { return MURK_TEST_DATA_DIR; }

std::string sourceFolder() { return MURK_SOURCE_DIR; }

std::vector<std::string> filesBelow(const std::string& root) {
    std::vector<std::string> files;
    listFilesBelow(root, "", files);
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> gameSourceFiles() {
    const std::string src = sourceFolder() + "/src";
    std::vector<std::string> sources;
    for (const std::string& file : filesBelow(src)) {
        if (endsWith(file, ".cpp") || endsWith(file, ".h")) sources.push_back(src + "/" + file);
    }
    return sources;
}

std::set<std::string> literalArgumentsInSource(const std::string& function) {
    // The outer (?:...) keeps alternatives in `function` together without adding a group. For
    // "getTweak(Int|Float)", group 1 is the alternative and group 2 the literal, so size() is 3
    // and the index used below is 2.
    const std::regex call("(?:" + function + R"re()\s*\(\s*"([^"]*)"\s*\))re");
    std::set<std::string> names;
    for (const std::string& file : gameSourceFiles()) {
        const std::string text = readFile(file);
        // The literal is the last group: `function` may hold groups of its own.
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            names.insert((*it)[it->size() - 1]);
        }
    }
    return names;
}

TempDir::TempDir() {
    std::string pattern = tempRoot() + "/murk-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempDir::~TempDir() { removeTree(path_); }

ScopedCwd::ScopedCwd(const std::string& folder) {
    char here[4096];
    // If the current folder cannot be read, previous_ stays empty and the destructor changes
    // nothing.
    if (getcwd(here, sizeof here)) previous_ = here;
    if (chdir(folder.c_str()) != 0) throw std::runtime_error("chdir failed: " + folder);
}

ScopedCwd::~ScopedCwd() {
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
        std::perror("chdir back");
    }
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* previous = std::getenv(name);
    wasSet_ = previous != nullptr;
    // The value is copied before the change, since setenv may invalidate the pointer from getenv.
    // wasSet_ tells a variable that was empty from one that was absent.
    if (previous) previous_ = previous;
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (wasSet_) {
        setenv(name_.c_str(), previous_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

void mirrorTree(const std::string& from, const std::string& to) {
    struct stat st;
    if (stat(from.c_str(), &st) != 0) throw std::runtime_error("missing: " + from);
    // link also fails when `to` already exists; writeFile then replaces that entry with a copy.
    if (!S_ISDIR(st.st_mode)) {
        // A hard link, not a symbolic one: the virtual file system refuses symbolic links.
        if (link(from.c_str(), to.c_str()) != 0) writeFile(to, readFile(from));
        return;
    }
    mkdir(to.c_str(), 0755);
    if (DIR* dir = opendir(from.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") mirrorTree(from + "/" + name, to + "/" + name);
        }
        closedir(dir);
    }
}

MountedGameData::MountedGameData() : startedPhysfs_(false) {
    // Only the object that started PhysFS stops it, so an outer user of it keeps it running.
    if (!PHYSFS_isInit()) {
        PHYSFS_init(nullptr);
        startedPhysfs_ = true;
    }
    PHYSFS_mount(builtDataFolder().c_str(), "/", 0);
}

MountedGameData::~MountedGameData() {
    PHYSFS_unmount(builtDataFolder().c_str());
    if (startedPhysfs_) PHYSFS_deinit();
}

bool loadFromEmptyFolder(const std::function<bool()>& load, std::string& errors) {
    TempDir empty;
    ScopedCwd cwd(empty.path());
    // PhysFS must not be running on entry: it is started here and stopped after the load, which
    // also drops the mount.
    PHYSFS_init(nullptr);
    PHYSFS_mount(empty.path().c_str(), "/", 0);
    ::testing::internal::CaptureStderr();
    bool loaded = load();
    errors = ::testing::internal::GetCapturedStderr();
    PHYSFS_deinit();
    return loaded;
}

GameWorkingFolder::GameWorkingFolder() : cwd_(nullptr), startedPhysfs_(false) {
    mirrorTree(builtDataFolder(), dir_.path());
    // The folder changes only after mirroring, so a relative data path is still resolved from the
    // old one.
    cwd_ = new ScopedCwd(dir_.path());
    if (!PHYSFS_isInit()) {
        PHYSFS_init(nullptr);
        startedPhysfs_ = true;
    }
    // The entries are links into the built folder, which the virtual file system must follow.
    PHYSFS_permitSymbolicLinks(1);
    PHYSFS_mount(dir_.path().c_str(), "/", 0);
}

GameWorkingFolder::~GameWorkingFolder() {
    PHYSFS_unmount(dir_.path().c_str());
    if (startedPhysfs_) PHYSFS_deinit();
    // This runs before dir_ is destroyed, so the process has left the temporary folder by the time
    // it is removed.
    delete cwd_;
}

int runInChildProcess(const std::function<int()>& body, const std::string& outputFile) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child < 0) return -1000;
    if (child == 0) {
        if (!outputFile.empty()) {
            int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
        }
        std::exit(body());
    }
    int status = 0;
    // A wait interrupted by a signal is tried again.
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by signal 11 gives -11. The values -1000 for a failed fork and -1001 for any
    // other ending lie outside the range of signal numbers.
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1001;
}

bool ranInFreshProcess() {
    const char* const kMark = "MURK_FRESH_PROCESS";
    // The child sets this mark before it starts the program again, and the new run inherits it.
    // There the function returns false and the test body goes on, which stops the runs from
    // nesting without end.
    if (std::getenv(kMark)) return false;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    TempDir dir;
    const std::string outputFile = dir.file("fresh-run.txt");
    const int code = runInChildProcess(
        [&] {
            setenv(kMark, "1", 1);
            // execl returns only on failure; the 127 below then reaches the parent as the exit
            // code and fails the test.
            execl("/proc/self/exe", "murk_tests", filter.c_str(), static_cast<char*>(nullptr));
            std::perror("running the test program again");
            _exit(127);  // no exit handlers: this copy of the process has nothing to finish
            return 127;
        },
        outputFile);
    const std::string output = readFile(outputFile);
    EXPECT_EQ(code, 0) << output;
    // The exit code alone is not enough: a run whose test was skipped also ends with 0, but does
    // not report one passed test.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    return true;
}

bool hasSanitizerReport(const std::string& output) {
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "Sanitizer:"}) {
        if (output.find(mark) != std::string::npos) return true;
    }
    return false;
}

void scriptConfigWindowStart() {
    if (!script::active()) script::begin();
    script::click(486, 443);
}

void writeFile(const std::string& path, const std::string& bytes) {
    // A hard link into the build's data folder is replaced, not written through.
    unlink(path.c_str());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file; use exists to
// tell them apart.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) {
    struct stat st;
    // stat follows links, so a dangling symbolic link counts as absent.
    return stat(path.c_str(), &st) == 0;
}

}  // namespace testsupport
