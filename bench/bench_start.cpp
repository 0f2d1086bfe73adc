// Cold start: the real binary started in a new process each time (no warm repeats inside one
// process), timed from the spawn to its first harness answer, which it gives once the scene is
// loaded and its first frame made, ready for input. Target: <= 0.3 s headless (start_s).
//   taskset -c 0 ./tw_bench --benchmark_filter=ColdStart
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds from spawn to the first answer line; negative on failure.
double StartOnce(const std::filesystem::path& dataDir) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    const std::string binary = TW_BENCH_BINARY, data = dataDir.string();
    std::vector<char*> argv = {const_cast<char*>(binary.c_str()), const_cast<char*>("--headless"),
                               const_cast<char*>("--seed"), const_cast<char*>("1"),
                               const_cast<char*>("--script"), const_cast<char*>("-"),
                               const_cast<char*>("--data-dir"), const_cast<char*>(data.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    double seconds = -1;
    if (rc == 0) {
        const char line[] = "{\"cmd\":\"state\"}\n";
        if (write(toChild[1], line, sizeof(line) - 1) == static_cast<ssize_t>(sizeof(line) - 1)) {
            char c;
            while (read(fromChild[0], &c, 1) == 1)
                if (c == '\n') {
                    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    break;
                }
        }
    }
    close(toChild[1]);  // end of script: the game quits
    close(fromChild[0]);
    if (rc == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return seconds;
}

void BM_ColdStartToFirstAnswer(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("tw-bench-start-" + std::to_string(getpid()));
    std::vector<double> runs;
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);  // a first start each time: no stored values yet
        const double s = StartOnce(dataDir);
        if (s < 0) {
            state.SkipWithError("the game did not answer");
            break;
        }
        state.SetIterationTime(s);
        runs.push_back(s);
    }
    std::filesystem::remove_all(dataDir);
    if (runs.empty()) return;
    std::sort(runs.begin(), runs.end());
    state.counters["start_s"] = runs[runs.size() / 2];  // the median
    state.counters["worst_start_s"] = runs.back();
}
BENCHMARK(BM_ColdStartToFirstAnswer)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
