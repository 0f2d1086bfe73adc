// Start-up as a player meets it: the real binary in a new process, from launch to its first
// frame (the game logs "First frame shown|made N ms after launch"). Under a display (DISPLAY
// set) the window and the sound device are part of it; without one it runs headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

double FirstFrameMs(const std::filesystem::path& dataDir, bool window) {
    std::filesystem::remove_all(dataDir);
    std::string cmd = std::string(TW_BENCH_BINARY) + (window ? "" : " --headless") +
                      " --seed 1 --frames 2 --data-dir " + dataDir.string() + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1;
    std::ifstream log(dataDir / "tumblewick.log");
    std::stringstream text;
    text << log.rdbuf();
    std::smatch m;
    const std::string s = text.str();
    if (!std::regex_search(s, m, std::regex("First frame (shown|made) ([0-9]+) ms after launch"))) return -1;
    return std::stod(m[2]);
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    const bool window = display && *display;
    const auto dir = std::filesystem::temp_directory_path() / "tw_bench_startup";
    double total = 0, worst = 0;
    int runs = 0;
    for (auto _ : state) {
        double ms = FirstFrameMs(dir, window);
        if (ms < 0) {
            state.SkipWithError("the game did not report its first frame");
            break;
        }
        total += ms, worst = std::max(worst, ms), ++runs;
    }
    std::filesystem::remove_all(dir);
    if (runs == 0) return;
    state.counters["first_frame_ms"] = total / runs;
    state.counters["worst_first_frame_ms"] = worst;
    state.counters["window"] = window ? 1 : 0;
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
