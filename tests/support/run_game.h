#pragma once
// Runs the real game binary and collects what it printed.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace tw::test {

// The sanctuary's play button, once the menu has come up (two commands, two answers). The game
// starts in the sanctuary; this loads a run in the environment of the habitat in view.
inline constexpr const char* kPlayClick =
    "{\"cmd\":\"wait\",\"frames\":2}\n{\"cmd\":\"click\",\"object\":\"UI/MainMenu/Safe/Content/PlayButtons/Play\"}";

struct GameRun {
    int status = -1;
    std::string out, err;
    // Standard output parsed as one JSON answer per line.
    std::vector<nlohmann::json> Answers() const {
        std::vector<nlohmann::json> answers;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) answers.push_back(nlohmann::json::parse(line));
        return answers;
    }
};

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// `args` go to the binary as they are (the tests pass only plain paths); `script`, when not
// empty, is fed as --script FILE; `env`, when not empty, is handed to env(1) first
// ("-u LC_ALL LANG=fr_FR.UTF-8").
inline GameRun RunGame(const TempDir& dir, const std::string& args, const std::string& script = {},
                       const std::string& env = {}) {
    std::string cmd = (env.empty() ? std::string() : "env " + env + " ") + std::string(TW_TEST_BINARY) + " " + args;
    if (!script.empty()) cmd += " --script " + dir.Write("script.jsonl", script).string();
    auto out = dir.path() / "stdout.txt", err = dir.path() / "stderr.txt";
    cmd += " </dev/null >" + out.string() + " 2>" + err.string();
    int raw = std::system(cmd.c_str());
    GameRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}

}  // namespace tw::test
