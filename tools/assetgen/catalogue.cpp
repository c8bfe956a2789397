/*
 * Collects named asset jobs, writes their results under a data folder, and clears out files that
 * an earlier run listed but a later one did not. Catalogue holds one set of names for both jobs
 * and claimed paths, so the order in which modules register decides who makes a path. Output may
 * be shared by jobs on several threads: a mutex guards its path set and error list, while the disk
 * work runs outside the lock. Failures are collected as messages rather than thrown.
 */
#include "catalogue.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace gen {

namespace {

bool makeFolders(const std::string& path) {
    // Only text before a slash becomes a folder, so "out/ui/a.png" makes "out" and "out/ui" but
    // not the file name. The search starts at 1 to skip the leading slash of an absolute path.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string folder = path.substr(0, pos);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// A path inside the data folder: relative, with no empty, "." or ".." part.
bool isPlainRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    size_t start = 0;
    // With <=, a trailing slash gives one last empty part: "a/" reaches start 2, equal to its
    // size, and is rejected.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::vector<std::string> readStamp(const std::string& stampPath) {
    std::vector<std::string> paths;
    std::ifstream in(stampPath);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) paths.push_back(line);
    }
    return paths;
}

bool writeStamp(const std::string& stampPath, const std::vector<std::string>& paths) {
    FILE* f = std::fopen(stampPath.c_str(), "w");
    if (!f) return false;
    for (const std::string& path : paths) std::fprintf(f, "%s\n", path.c_str());
    return std::fclose(f) == 0;
}

std::vector<std::string> removeStaleFiles(const std::string& root, const std::vector<std::string>& before,
                                          const std::vector<std::string>& now) {
    const std::set<std::string> kept(now.begin(), now.end());
    std::vector<std::string> removed;
    for (const std::string& path : before) {
        // The path is joined to root below, so a ".." part from the stamp could delete something
        // outside the data folder.
        if (kept.count(path) || !isPlainRelativePath(path)) continue;
        if (std::remove((root + "/" + path).c_str()) == 0) removed.push_back(path);
    }
    return removed;
}

void Output::write(const std::string& path, const Bytes& bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before any writing, so written() also lists paths left unchanged or that
        // failed.
        if (!written_.insert(path).second) {
            // Pushed directly because error() locks the same non-recursive mutex and would
            // deadlock here.
            errors_.push_back("two jobs write " + path);
            return;
        }
    }
    if (bytes.empty()) {
        error("nothing was made for " + path);
        return;
    }
    std::string full = root_ + "/" + path;
    {
        std::ifstream in(full, std::ios::binary);
        if (in) {
            Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return;
        }
    }
    if (!makeFolders(full)) {
        error("cannot make the folders of " + full);
        return;
    }
    // Written beside the target and then renamed, so the final name does not hold a half-written
    // file.
    std::string temp = full + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        if (f) std::fclose(f);
        error("cannot write " + full);
        return;
    }
    if (std::rename(temp.c_str(), full.c_str()) != 0) error("cannot rename " + temp);
}

std::vector<std::string> Output::written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::vector<std::string>(written_.begin(), written_.end());
}

std::vector<std::string> Output::errors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}

void Output::error(const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    errors_.push_back(message);
}

void Catalogue::add(std::string name, std::function<void(Output&)> run, int cost) {
    if (!names_.insert(name).second) return;  // the first module to claim a path makes it
    jobs_.push_back(Job{std::move(name), cost, std::move(run)});
}

void Catalogue::claimSeries(const std::string& base, int first, int count) {
    for (int i = 0; i < count; ++i) {
        char number[16];
        // Zero-padded to four digits: first 8 and count 3 claim 0008, 0009 and 0010.
        std::snprintf(number, sizeof number, "%04d", first + i);
        names_.insert(base + number + ".png");
    }
}

void Catalogue::png(const std::string& path, std::function<Image()> draw, int cost) {
    // Captured by value, since the job runs after png() has returned.
    add(path, [path, draw](Output& out) { out.writePng(path, draw()); }, cost);
}

}  // namespace gen
