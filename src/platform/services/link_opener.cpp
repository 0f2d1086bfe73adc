/*
 * Checks an address, records it, then hands it to the desktop's opener as one argument. Open runs
 * Problem first, so only accepted addresses reach the in-process list or a child process.
 */
#include "platform/services/link_opener.h"

#include <algorithm>
#include <cctype>

#include "platform/base/log.h"
#include "platform/services/local_services.h"

namespace tw {

namespace {
// The refusal text in Problem spells this number out, so the two must change together.
constexpr size_t kMaxLength = 2048;

std::vector<std::string>& OpenedList() {
    static std::vector<std::string> opened;
    return opened;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can give for bytes above 0x7F.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

std::string LinkOpener::Problem(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxLength) return "the address is longer than 2048 characters";
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "the address holds a space or control character";
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "the address has no scheme";
    const std::string scheme = Lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != "market")
        return "the scheme \"" + scheme + "\" is not opened (only http, https and market)";
    const std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//" || rest.size() <= 2) return "the address has no host or path after \"" + scheme + "://\"";
    if (url.front() == '-') return "the address starts with '-'";
    return {};
}

bool LinkOpener::Open(std::string_view url, std::string* why) {
    if (std::string problem = Problem(url); !problem.empty()) {
        Debug::LogWarning("Link refused: " + problem);
        if (why) *why = problem;
        return false;
    }
    // Recorded before any attempt to start the opener, so an address stays in the list even when
    // Open then returns false.
    OpenedList().emplace_back(url);
    if (!LocalServices::Current().desktop) {
        Debug::Log("Link (not opened without a desktop): " + std::string(url));
        return true;
    }
    const std::filesystem::path opener = LocalServices::FindProgram("xdg-open");
    std::string error;
    if (opener.empty()) error = "xdg-open is not installed";
    else if (LocalServices::Spawn(opener, {std::string(url)}, &error)) {
        Debug::Log("Link opened: " + std::string(url));
        return true;
    }
    Debug::LogWarning("Link not opened (" + error + "): " + std::string(url));
    if (why) *why = error;
    return false;
}

const std::vector<std::string>& LinkOpener::Opened() { return OpenedList(); }

void LinkOpener::Reset() { OpenedList().clear(); }

}  // namespace tw
