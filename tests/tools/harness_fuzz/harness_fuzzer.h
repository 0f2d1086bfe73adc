#pragma once
// Feeds the real game binary random and mutated harness lines, one at a time, and checks that
// each gets exactly one JSON answer in time and that the game never dies.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace tw::fuzz {

// Makes the lines: valid commands, then wrong types, huge numbers, bad UTF-8, missing or doubled
// fields, deep nesting, long lines and byte-level damage.
class LineMaker {
public:
    explicit LineMaker(uint64_t seed) : rng_(seed) {}
    std::string Next();  // never contains a newline

private:
    std::string Valid();
    std::string Mutated();
    std::string Damaged(std::string line);
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    template <class T>
    const T& Any(const std::vector<T>& list) { return list[static_cast<size_t>(Pick(static_cast<int>(list.size())))]; }

    std::mt19937_64 rng_;
};

struct FuzzOptions {
    std::filesystem::path binary;    // the game
    std::filesystem::path workDir;   // its data folder and current folder (screenshots land here)
    uint64_t seed = 1;
    int lines = 300;
    double seconds = 120.0;          // stop after this long, whatever the count
    double lineTimeout = 30.0;       // an answer later than this is a hang
    std::string scene = "game";
};

struct FuzzReport {
    int sent = 0;
    int answered = 0;
    int errors = 0;    // answers with "ok": false
    int restarts = 0;  // after a quit, a crash or a hang
    int crashes = 0;
    int hangs = 0;
    int badAnswers = 0;
    std::vector<std::string> failures;  // what went wrong, with the line that did it (escaped)
    bool clean() const { return crashes == 0 && hangs == 0 && badAnswers == 0 && answered == sent; }
    std::string Summary() const;
};

FuzzReport RunFuzz(const FuzzOptions& options);

// Bytes outside printable ASCII as \xNN, cut to `max` bytes: safe to print whatever the line was.
std::string Printable(const std::string& bytes, size_t max = 240);

}  // namespace tw::fuzz
