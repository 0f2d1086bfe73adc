#pragma once
// Folders the game reads and writes.
#include <filesystem>

namespace tw::Paths {

// $XDG_DATA_HOME/tumblewick, else ~/.local/share/tumblewick, else ./tumblewick-data.
std::filesystem::path DefaultDataFolder();
// Creates the folder (and parents); false with a message when it cannot.
bool EnsureFolder(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace tw::Paths
