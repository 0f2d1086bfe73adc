#pragma once
// A data folder that is the shipped one but for some files, given as text (an empty optional
// makes a folder in the file's place). The rest is linked, so the copy costs nothing.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace tw::test {

using FileChanges = std::map<std::string, std::optional<std::string>>;  // relative path -> text

inline std::filesystem::path DataWithFiles(const TempDir& dir, const FileChanges& changes) {
    namespace fs = std::filesystem;
    const fs::path shipped = TW_TEST_DATA_DIR;
    const fs::path data = dir.path() / "data";
    // Folders on the way to a changed file are made for real; everything else is a link.
    auto onTheWay = [&](const fs::path& rel) {
        for (const auto& [path, text] : changes) {
            fs::path p(path);
            for (fs::path prefix; const auto& part : p) {
                prefix /= part;
                if (prefix == rel) return true;
            }
        }
        return false;
    };
    auto mirror = [&](auto& self, const fs::path& rel) -> void {
        fs::create_directories(data / rel);
        for (const auto& e : fs::directory_iterator(shipped / rel)) {
            fs::path r = rel / e.path().filename();
            if (changes.count(r.generic_string())) continue;
            if (e.is_directory() && onTheWay(r)) self(self, r);
            else fs::create_symlink(e.path(), data / r);
        }
    };
    mirror(mirror, fs::path());
    for (const auto& [path, text] : changes) {
        fs::path p = data / path;
        fs::create_directories(p.parent_path());
        if (text) std::ofstream(p, std::ios::binary) << *text;
        else fs::create_directories(p);
    }
    return data;
}

}  // namespace tw::test
