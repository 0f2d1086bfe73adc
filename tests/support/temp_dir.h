/*
 * Creates a uniquely named folder under the system's temporary path, fills it through Write and
 * deletes it with all its contents when the object goes.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace tw::test {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id separates test processes running side by side, the counter the folders
        // within one.
        path_ = std::filesystem::temp_directory_path() /
                ("tw-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code a failed removal is ignored; a throw from the destructor would end
        // the process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        auto p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path path_;
};

}  // namespace tw::test
