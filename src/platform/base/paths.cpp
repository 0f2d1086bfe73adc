/*
 * Picks the data folder from the environment and creates folders on request. DefaultDataFolder
 * only builds a path, so EnsureFolder has to run before files are written there.
 */
#include "platform/base/paths.h"

#include <cstdlib>
#include <string>

namespace tw::Paths {

std::filesystem::path DefaultDataFolder() {
    // A relative value counts as unset and falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "tumblewick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tumblewick";
    return std::filesystem::current_path() / "tumblewick-data";
}

bool EnsureFolder(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    // Checks the disk again, so true means the folder is there.
    if (ec || !std::filesystem::is_directory(dir)) {
        if (error) *error = "cannot create the folder " + dir.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

}  // namespace tw::Paths
