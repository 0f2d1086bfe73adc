/*
 * Polls a JSON file on a clock fed by Tick and hands changed contents to subscribers. Tick decides
 * when a read is due, Read validates the file, and Poll replaces the values only when a good read
 * differs from the last one. Listeners get no arguments; they ask the getters, which already see
 * the new values. Nothing here locks, so ticks, polls and queries belong on one thread.
 */
#include "platform/services/remote_settings_file.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/base/log.h"

namespace tw {

RemoteSettingsFile& RemoteSettingsFile::Get() {
    static RemoteSettingsFile service;
    return service;
}

// Subscriptions and the id counter survive, so existing listeners hear the first delivery from the
// new file.
void RemoteSettingsFile::Configure(std::filesystem::path file) {
    file_ = std::move(file);
    clock_ = 0.0f;
    nextPoll_ = kFirstDeliverySeconds;
    firstDone_ = false;
    lastText_.clear();
    lastProblem_.clear();
    values_ = nlohmann::json::object();
    deliveries_ = 0;
}

int RemoteSettingsFile::Subscribe(Listener listener) {
    const int id = nextId_++;
    listeners_[id] = std::move(listener);
    return id;
}

void RemoteSettingsFile::Unsubscribe(int id) { listeners_.erase(id); }

bool RemoteSettingsFile::Has(const std::string& key) const { return values_.contains(key); }

std::optional<int32_t> RemoteSettingsFile::Int(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (it->is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so 3000000000 is refused here
        // rather than wrapped to a negative number.
        if (it->is_number_unsigned()) {
            const uint64_t u = it->get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
            return static_cast<int32_t>(u);
        }
        const int64_t v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

std::optional<bool> RemoteSettingsFile::Bool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (it->is_boolean()) return it->get<bool>();
    // A whole number outside 32 bits gives nothing here as well, not true.
    if (auto i = Int(key)) return *i != 0;
    return std::nullopt;
}

void RemoteSettingsFile::Tick(float realSeconds) {
    if (file_.empty()) return;
    clock_ += realSeconds;
    // The small tolerance absorbs float rounding in the summed clock. The next poll counts from
    // now, so a long frame causes one read, not a burst.
    if (clock_ + 1e-6f < nextPoll_) return;
    nextPoll_ = clock_ + kPollSeconds;
    Poll();
}

bool RemoteSettingsFile::Read(nlohmann::json& out, std::string& problem) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    if (!fs::exists(status)) {
        problem = "is missing";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        problem = "is not a regular file";
        return false;
    }
    const uintmax_t size = fs::file_size(file_, ec);
    if (ec) {
        problem = "cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > kMaxFileBytes) {
        problem = "is larger than 1 MiB";
        return false;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        out = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        problem = std::string("is not valid JSON (") + e.what() + ")";
        return false;
    }
    if (!out.is_object()) {
        problem = "is not a JSON object of settings";
        return false;
    }
    return true;
}

void RemoteSettingsFile::Poll() {
    if (file_.empty()) return;
    // The first attempt is used up even when the read fails. A later good read still delivers,
    // because a dumped object is at least "{}" and so differs from the empty lastText_.
    const bool first = !firstDone_;
    firstDone_ = true;
    nlohmann::json parsed;
    std::string problem;
    if (!Read(parsed, problem)) {
        if (problem != lastProblem_) {
            lastProblem_ = problem;
            Debug::LogWarning("Remote settings: " + file_.string() + " " + problem +
                              "; the settings in force are kept");
        }
        return;
    }
    lastProblem_.clear();
    // Comparing the parsed form means that edits to spacing or key order alone deliver nothing.
    const std::string text = parsed.dump();
    if (!first && text == lastText_) return;
    lastText_ = text;
    values_ = std::move(parsed);
    ++deliveries_;
    // Listeners may subscribe or leave while they are told: walk a copy of the ids and tell
    // those still there.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const auto& entry : listeners_) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = listeners_.find(id);
        if (it == listeners_.end() || !it->second) continue;
        // Called through a copy, so a listener that unsubscribes itself does not destroy the
        // function it is running in.
        Listener listener = it->second;
        listener();
    }
}

}  // namespace tw
