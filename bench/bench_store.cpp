// What a save at pause costs once a player has a full profile (~200 keys).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/base/log.h"
#include "platform/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

// Times Save() on a file-backed store after a fixed number of integer keys have changed. Each run
// makes its own BenchFolder, fills a new store there and saves it once untimed, then repeats a
// timed cycle of SetInt calls and one Save(). The two benchmarks differ only in how many keys they
// change per cycle.
constexpr int kKeys = 200;

class BenchFolder {
public:
    // The process id separates concurrent runs and the counter separates repetitions within one
    // process; a leftover folder of the same name is emptied first.
    BenchFolder() {
        static int counter = 0;
        dir_ = fs::temp_directory_path() / fmt::format("tw-bench-store-{}-{}", ::getpid(), ++counter);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A copy would delete the folder while the other object still used it.
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    fs::path File() const { return dir_ / "prefs.db"; }

private:
    fs::path dir_;
};

// Fills the store with a mix of the three types and returns the names of its int keys.
std::vector<std::string> Fill(tw::SettingsStore& store) {
    std::vector<std::string> ints;
    for (int i = 0; i < kKeys; ++i) {
        const std::string key = fmt::format("Level{:03}.Stat", i);
        // Remainder 0 covers 0, 3, up to 198, which gives 67 int keys.
        switch (i % 3) {
            case 0:
                store.SetInt(key, i);
                ints.push_back(key);
                break;
            case 1: store.SetFloat(key, i * 0.5f); break;
            default: store.SetString(key, fmt::format("unlocked-{}-{}", i, std::string(24, 'x'))); break;
        }
    }
    // Keeps the initial fill out of the first timed save.
    store.Save();
    return ints;
}

void SaveChangedKeys(benchmark::State& state, int changedPerSave) {
    tw::LogSystem::Configure({.filePath = "", .console = false});
    // Declared before the store, so the store is destroyed before its folder is removed.
    BenchFolder folder;
    tw::SettingsStore store(folder.File());
    if (!store.IsPersistent()) {
        state.SkipWithError("the store did not open its file");
        return;
    }
    const std::vector<std::string> keys = Fill(store);
    size_t next = 0;
    int value = 0;
    for (auto _ : state) {
        for (int k = 0; k < changedPerSave; ++k) {
            // The rising value always differs from what the key held: on the first pass key n goes
            // from 3n to n + 1, and later passes only go higher. With ten changes a save, the
            // seventh takes keys 60 to 66, then 0 to 2.
            store.SetInt(keys[next], ++value);
            next = (next + 1) % keys.size();
        }
        if (!store.Save()) {
            state.SkipWithError("Save() failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * changedPerSave);
}

void BM_SaveOneChangedKey(benchmark::State& state) { SaveChangedKeys(state, 1); }
void BM_SaveTenChangedKeys(benchmark::State& state) { SaveChangedKeys(state, 10); }

// Medians, since a WAL checkpoint (with its fsync) lands in an occasional iteration.
BENCHMARK(BM_SaveOneChangedKey)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveTenChangedKeys)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
