#pragma once
// The list of everything the generator makes. Each module adds jobs; a job draws or synthesises
// one asset (or a small family made together, such as a button's states) and writes its files
// through the Output, which records every path it writes.

#include "image_io.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace gen {

class Output {
public:
    explicit Output(std::string root) : root_(std::move(root)) {}
    // Writes the bytes under the data folder (creating folders); leaves an identical file alone.
    void write(const std::string& path, const Bytes& bytes);
    void writePng(const std::string& path, const Image& img) { write(path, encodePng(img)); }
    void writeJpg(const std::string& path, const Image& img, int quality = 88) { write(path, encodeJpg(img, quality)); }
    std::vector<std::string> written() const;
    std::vector<std::string> errors() const;
    void error(const std::string& message);

private:
    std::string root_;
    mutable std::mutex mutex_;
    std::set<std::string> written_;
    std::vector<std::string> errors_;
};

// The stamp of a run: the paths it wrote under the data folder, one a line. Reading a missing
// stamp gives no paths.
std::vector<std::string> readStamp(const std::string& stampPath);
bool writeStamp(const std::string& stampPath, const std::vector<std::string>& paths);
// Deletes from the data folder `root` every file an earlier run listed in `before` that this run
// did not write (`now`), so a build folder cannot hide an asset that is no longer made. Only
// plain relative paths are touched. Returns the paths deleted.
std::vector<std::string> removeStaleFiles(const std::string& root, const std::vector<std::string>& before,
                                          const std::vector<std::string>& now);

struct Job {
    std::string name;   // the first path it writes; used to pick jobs and to seed randomness
    int cost = 1;       // rough relative cost: the heaviest jobs start first
    std::function<void(Output&)> run;
};

class Catalogue {
public:
    void add(std::string name, std::function<void(Output&)> run, int cost = 1);
    // A job writing one PNG drawn by `draw`.
    void png(const std::string& path, std::function<Image()> draw, int cost = 1);
    // Marks a path that a job writes besides its name (the frames of a series, a creature's
    // other animations), so the modules that come later leave it alone.
    void claim(const std::string& path) { names_.insert(path); }
    void claimSeries(const std::string& base, int first, int count);
    const std::vector<Job>& jobs() const { return jobs_; }
    bool has(const std::string& name) const { return names_.count(name) != 0; }

private:
    std::vector<Job> jobs_;
    std::set<std::string> names_;
};

}  // namespace gen
