#pragma once
// Where the desktop stand-ins for the outside services keep their files, and whether they may
// reach the desktop (open links, show notifications). The app configures them at start; until
// then (and in tests) nothing leaves the process and files go to no folder at all.
#include <filesystem>
#include <string>
#include <vector>

namespace tw::LocalServices {

struct Config {
    std::filesystem::path dataFolder;  // empty: keep everything in memory only
    bool desktop = false;              // a window run: links open and reminders show on the desktop
};

void Configure(const Config& config);
const Config& Current();
// `name` in the data folder; empty when there is no folder.
std::filesystem::path FileInDataFolder(const std::string& name);

// Finds a program on PATH (no shell involved); empty when it is not there.
std::filesystem::path FindProgram(const std::string& name);
// Starts a program with these arguments, detached (no shell, no inherited stdin); the child is
// reaped in the background. False with a reason when it cannot be started.
bool Spawn(const std::filesystem::path& program, const std::vector<std::string>& args, std::string* error);

}  // namespace tw::LocalServices
