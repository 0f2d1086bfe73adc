/*
 * Notes each shared file in an in-process list and in the log; the file itself is neither copied
 * nor opened.
 */
#include "platform/services/local_share.h"

#include <filesystem>

#include "platform/base/log.h"

namespace tw {

namespace {
std::vector<SharedItem>& H() {
    static std::vector<SharedItem> history;
    return history;
}
}  // namespace

bool LocalShare::Share(const std::string& text, const std::string& path, const std::string& mimeType, std::string* why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (why) *why = "no file to share at " + path;
        return false;
    }
    // Stored as an absolute path, so the entry still points to the file after a change of working
    // directory.
    H().push_back({text, std::filesystem::absolute(path, ec).string(), mimeType});
    Debug::Log("Shared " + H().back().path + " (" + mimeType + "): " + text);
    return true;
}

const std::vector<SharedItem>& LocalShare::History() { return H(); }

void LocalShare::Reset() { H().clear(); }

}  // namespace tw
