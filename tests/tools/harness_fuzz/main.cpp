// tw_harness_fuzz: a longer fuzz run of the harness than the test suite's.
//   build/tw_harness_fuzz [--lines N] [--seconds S] [--seed N] [--timeout S] [--scene NAME] [--binary PATH] [--keep]
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "harness_fuzzer.h"

// Exits with 0 when the report is clean, 1 when it is not, and 2 for bad arguments; --help prints
// the usage and gives 0.
int main(int argc, char** argv) {
    tw::fuzz::FuzzOptions o;
    o.binary = TW_GAME_BINARY;
    o.lines = 5000;
    o.seconds = 600.0;
    o.seed = 1;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read the
        // value as an option. It must be called once per option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "tw_harness_fuzz: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        // The number conversions throw on text that is not a number or does not fit, and both end
        // here as a bad value.
        try {
            if (a == "--lines") o.lines = std::stoi(value());
            else if (a == "--seconds") o.seconds = std::stod(value());
            else if (a == "--seed") o.seed = std::stoull(value());
            else if (a == "--timeout") o.lineTimeout = std::stod(value());
            else if (a == "--scene") o.scene = value();
            else if (a == "--binary") o.binary = value();
            else if (a == "--keep") keep = true;
            else {
                std::cerr << "usage: tw_harness_fuzz [--lines N] [--seconds S] [--seed N] [--timeout S] [--scene NAME] "
                             "[--binary PATH] [--keep]\n";
                return a == "--help" ? 0 : 2;
            }
        } catch (const std::exception&) {
            std::cerr << "tw_harness_fuzz: bad value for " << a << "\n";
            return 2;
        }
    }
    // The process id in the name keeps runs going on at the same time out of each other's folders.
    o.workDir = std::filesystem::temp_directory_path() / ("tw-fuzz-" + std::to_string(::getpid()));
    // Must exist before RunFuzz, because the game changes into it and its error output is opened
    // there.
    std::filesystem::create_directories(o.workDir);
    const tw::fuzz::FuzzReport report = tw::fuzz::RunFuzz(o);
    std::cout << report.Summary() << "\n";
    if (keep) std::cout << "work folder (the game's data and stderr.txt): " << o.workDir.string() << "\n";
    else std::filesystem::remove_all(o.workDir);
    return report.clean() ? 0 : 1;
}
