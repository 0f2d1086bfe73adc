#pragma once
// Where analytics, attribution, progression and engine events go on the desktop: one JSON line
// each appended to analytics.jsonl in the data folder, and kept in memory for the harness.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw {

struct AnalyticsEvent {
    std::string service;  // "design", "progression", "attribution", "engine", "social"
    std::string name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
};

class AnalyticsSink {
public:
    static void Record(std::string_view service, std::string name, nlohmann::ordered_json params);
    // The events recorded since the last call, oldest first (at most kKept of them).
    static std::vector<AnalyticsEvent> TakeNew();
    // Every event kept since start (the newest kKept), oldest first.
    static const std::vector<AnalyticsEvent>& All();
    static void Reset();  // forgets the events and closes the file (tests, a fresh start)

    static constexpr size_t kKept = 100000;
};

}  // namespace tw
