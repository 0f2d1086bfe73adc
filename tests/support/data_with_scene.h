#pragma once
// A data folder that is the shipped one but for its scenes: `scene`, written as NAME.json, is the
// only one. Everything else is linked, so the copy costs nothing and stays current.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace tw::test {

inline std::filesystem::path DataWithScene(const TempDir& dir, const std::string& name, const nlohmann::json& scene) {
    namespace fs = std::filesystem;
    const fs::path shipped = TW_TEST_DATA_DIR;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data / "content" / "scenes");
    for (const auto& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "content") fs::create_symlink(e.path(), data / e.path().filename());
    for (const auto& e : fs::directory_iterator(shipped / "content"))
        if (e.path().filename() != "scenes") fs::create_symlink(e.path(), data / "content" / e.path().filename());
    std::ofstream(data / "content" / "scenes" / (name + ".json")) << scene.dump(1);
    return data;
}

}  // namespace tw::test
