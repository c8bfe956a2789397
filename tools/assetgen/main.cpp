// The asset generator: writes every picture, sprite file, sound effect and music track the game
// reads into the data folder. The output is the same, byte for byte, on every run.
//
//   murk_assetgen --out DIR --source DIR --font FILE [--stamp FILE] [--threads N] [--only PREFIX]...

#include "modules.h"
#include "text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace gen;

// The exit code is 2 for a bad command line, 1 when the font, a job or the stamp fails, and 0
// otherwise.
int main(int argc, char** argv) {
    std::string out, source, font, stamp;
    std::vector<std::string> only;
    bool timings = false;
    int threads = static_cast<int>(std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves the outer loop's `i` on by reference, so the value is not read again as an option.
        // Whatever follows is taken, even if it starts with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "murk_assetgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") out = value();
        else if (a == "--source") source = value();
        else if (a == "--font") font = value();
        else if (a == "--stamp") stamp = value();
        else if (a == "--threads") threads = std::atoi(value().c_str());
        else if (a == "--only") only.push_back(value());
        else if (a == "--timings") timings = true;
        else {
            std::fprintf(stderr, "murk_assetgen: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (out.empty() || source.empty() || font.empty()) {
        std::fprintf(stderr, "usage: murk_assetgen --out DIR --source DIR --font FILE [--stamp FILE] [--threads N] [--only PREFIX]...\n");
        return 2;
    }
    // The font is opened before any job is registered and released only after the last thread has
    // been joined, so it stays open while jobs run.
    if (!initText(font)) {
        std::fprintf(stderr, "murk_assetgen: cannot open the font %s\n", font.c_str());
        return 1;
    }
    auto start = std::chrono::steady_clock::now();

    Context ctx{source};
    Catalogue cat;
    addMenuAssets(cat, ctx);
    addSoundAssets(cat, ctx);
    addMusicAssets(cat, ctx);
    addTilesetAssets(cat, ctx);
    addFurnitureAssets(cat, ctx);
    addHudAssets(cat, ctx);
    addEffectAssets(cat, ctx);
    addWindowAssets(cat, ctx);
    addIconAssets(cat, ctx);
    addHeroAssets(cat, ctx);
    addDatabaseAssets(cat, ctx);
    addRequiredAssets(cat, ctx);

    // These are pointers into the catalogue, so it must stay alive and unchanged until the last
    // report is printed.
    std::vector<const Job*> jobs;
    for (const Job& job : cat.jobs()) {
        // A prefix is compared with the start of the job's name: `items/cash` picks both
        // items/cash0.png and items/cash1.spr. Several prefixes add up.
        bool wanted = only.empty();
        for (const std::string& prefix : only)
            if (job.name.compare(0, prefix.size(), prefix) == 0) wanted = true;
        if (wanted) jobs.push_back(&job);
    }
    // Costly jobs go first so that a long one does not start last and leave the other threads
    // idle. Equal costs keep their order of registration.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job* a, const Job* b) { return a->cost > b->cost; });

    Output output(out);
    std::atomic<size_t> nextJob{0};
    // Sized in advance, so that each thread writes its own element and no lock is needed.
    std::vector<double> jobSeconds(jobs.size(), 0.0);
    auto worker = [&]() {
        // The atomic increment hands each index to one thread only. All threads share `output`,
        // and a job must not rely on another one having finished.
        for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
            auto t0 = std::chrono::steady_clock::now();
            jobs[i]->run(output);
            jobSeconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the main thread works too: 4 threads means 3 in the pool. A
    // count of 0, from an unknown core count or text that atoi cannot read, leaves all jobs to the
    // main thread.
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    shutdownText();

    if (timings) {
        std::vector<size_t> order(jobs.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return jobSeconds[a] > jobSeconds[b]; });
        double total = 0;
        // The sum covers all threads, so it can exceed the elapsed time printed at the end.
        for (double s : jobSeconds) total += s;
        std::printf("murk_assetgen: %.2f s of work\n", total);
        for (size_t i = 0; i < std::min<size_t>(order.size(), 15); ++i)
            std::printf("  %7.3f s  %s\n", jobSeconds[order[i]], jobs[order[i]]->name.c_str());
        // And by folder, the costliest first.
        std::map<std::string, double> byFolder;
        for (size_t i = 0; i < jobs.size(); ++i) {
            const std::string& name = jobs[i]->name;
            size_t slash = name.find_last_of('/');
            // The folder is everything before the last slash: ui/icons/stat_brawn.png counts
            // towards ui/icons, and a name without a slash towards ".".
            byFolder[slash == std::string::npos ? std::string(".") : name.substr(0, slash)] += jobSeconds[i];
        }
        std::vector<std::pair<double, std::string>> folders;
        for (const auto& [folder, seconds] : byFolder) folders.emplace_back(seconds, folder);
        // Sorting through reverse iterators puts the largest first.
        std::sort(folders.rbegin(), folders.rend());
        for (size_t i = 0; i < std::min<size_t>(folders.size(), 12); ++i)
            std::printf("  %7.3f s  %s/\n", folders[i].first, folders[i].second.c_str());
    }
    std::vector<std::string> errors = output.errors();
    for (const std::string& e : errors) std::fprintf(stderr, "murk_assetgen: %s\n", e.c_str());
    std::vector<std::string> written = output.written();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("murk_assetgen: %zu files from %zu jobs in %.2f s\n", written.size(), jobs.size(), seconds);
    // After any error the run stops before the stamp is read, so no old file is removed and the
    // old stamp stays for the next run.
    if (!errors.empty()) return 1;
    if (stamp.empty()) return 0;
    std::vector<std::string> before = readStamp(stamp);
    // Only a full run knows everything that is still made. After a partial run, files outside the
    // prefixes would look stale and be removed.
    if (only.empty()) {
        for (const std::string& path : removeStaleFiles(out, before, written))
            std::printf("murk_assetgen: removed %s, which is no longer made\n", path.c_str());
    } else {
        // A partial run keeps what the stamp knew of the rest.
        written.insert(written.end(), before.begin(), before.end());
        // A path made now may also be in the old stamp. std::unique drops only neighbouring
        // duplicates, so the list must be sorted first.
        std::sort(written.begin(), written.end());
        written.erase(std::unique(written.begin(), written.end()), written.end());
    }
    if (!writeStamp(stamp, written)) {
        std::fprintf(stderr, "murk_assetgen: cannot write %s\n", stamp.c_str());
        return 1;
    }
    return 0;
}
