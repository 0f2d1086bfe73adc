/*
 * Holds one process-wide Config and offers data folder paths, a PATH search and detached program
 * starts. Spawn does not search PATH itself, so callers get a full path from FindProgram first.
 */
#include "platform/services/local_services.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace tw::LocalServices {

namespace {
Config& State() {
    static Config config;
    return config;
}
}  // namespace

void Configure(const Config& config) { State() = config; }
const Config& Current() { return State(); }

std::filesystem::path FileInDataFolder(const std::string& name) {
    if (State().dataFolder.empty()) return {};
    // An absolute `name` would replace the folder here, so callers pass a plain file name.
    return State().dataFolder / name;
}

std::filesystem::path FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return {};
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry traditionally means the current directory; it is skipped.
        if (dir.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool Spawn(const std::filesystem::path& program, const std::vector<std::string>& args, std::string* error) {
    // argv points into these strings, so the vector must be complete before the pointers are
    // taken: growing it later could move them.
    std::vector<std::string> owned;
    owned.push_back(program.filename().string());
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads nothing of ours: the harness owns standard input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno.
    if (rc != 0) {
        if (error) *error = program.string() + ": " + std::strerror(rc);
        return false;
    }
    // Waiting on its own thread keeps the child from staying a zombie without blocking the caller.
    // The exit status is dropped.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace tw::LocalServices
