/*
 * Each recorded event goes first to a file in the data folder and then to an in-memory list, which
 * TakeNew and All read. One static SinkState holds the list, the read position and the open file.
 * It has no lock, so calls must not overlap between threads.
 */
#include "platform/services/analytics_sink.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include <fmt/format.h>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/services/local_services.h"

namespace tw {

namespace {
struct SinkState {
    std::vector<AnalyticsEvent> all;
    size_t taken = 0;  // events of `all` already handed out by TakeNew
    std::ofstream file;
    std::filesystem::path openedPath;
    bool fileFailed = false;
};

SinkState& S() {
    static SinkState s;
    return s;
}

std::string UtcStamp() {
    const auto now = Clock::Now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
}

void AppendLine(SinkState& s, const AnalyticsEvent& e) {
    const std::filesystem::path path = LocalServices::FileInDataFolder("analytics.jsonl");
    if (path.empty()) return;
    // The path is asked for with every event, so the file follows a change of data folder, and a
    // new path gets its own chance to log a failure.
    if (path != s.openedPath) {
        s.file.close();
        s.file.clear();
        s.openedPath = path;
        s.fileFailed = false;
        s.file.open(path, std::ios::app | std::ios::binary);
    }
    if (!s.file) {
        // Logged once per path, not once per event.
        if (!s.fileFailed) Debug::LogError("Analytics: cannot append to " + path.string() + "; events stay in memory");
        s.fileFailed = true;
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = UtcStamp();
    line["service"] = e.service;
    line["name"] = e.name;
    line["params"] = e.params;
    // Replaced, not refused: a name from content with broken UTF-8 still makes a readable line.
    s.file << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    s.file.flush();  // a crash keeps every event sent before it
}
}  // namespace

void AnalyticsSink::Record(std::string_view service, std::string name, nlohmann::ordered_json params) {
    SinkState& s = S();
    // Anything but an object, such as null or an array, is recorded as {}.
    if (!params.is_object()) params = nlohmann::ordered_json::object();
    AnalyticsEvent e{std::string(service), std::move(name), std::move(params)};
    AppendLine(s, e);
    if (s.all.size() >= kKept) {
        // Drop the oldest half at once: a long run pays for the move rarely.
        const size_t drop = kKept / 2;
        s.all.erase(s.all.begin(), s.all.begin() + static_cast<std::ptrdiff_t>(drop));
        // The read position moves with the list: 70000 taken becomes 20000 after dropping 50000.
        // With 30000 taken it becomes 0, and the 20000 dropped unread never reach TakeNew.
        s.taken = s.taken > drop ? s.taken - drop : 0;
    }
    s.all.push_back(std::move(e));
}

std::vector<AnalyticsEvent> AnalyticsSink::TakeNew() {
    SinkState& s = S();
    std::vector<AnalyticsEvent> out(s.all.begin() + static_cast<std::ptrdiff_t>(s.taken), s.all.end());
    s.taken = s.all.size();
    return out;
}

// This is the live list, not a copy: a later Record can move its elements, and Reset empties it.
const std::vector<AnalyticsEvent>& AnalyticsSink::All() { return S().all; }

void AnalyticsSink::Reset() {
    SinkState& s = S();
    s.file.close();
    s = SinkState{};
}

}  // namespace tw
