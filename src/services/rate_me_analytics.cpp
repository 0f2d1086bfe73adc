/*
 * Records answers to the rate-me popup: a final answer sets a saved flag, and each answer is also
 * sent to analytics.
 */
#include "services/rate_me_analytics.h"

#include <algorithm>
#include <cctype>

#include "platform/store/prefs.h"
#include "services/analytics_manager.h"
#include "util/stored_keys.h"

namespace tw {

void RateMeAnalytics::Methods(MethodTable& m) { m.Add("SendAnalytics", &RateMeAnalytics::SendAnalytics); }

bool RateMeAnalytics::FinishesFlow(const std::string& action) {
    std::string lower = action;
    // The unsigned char parameter matters, since tolower is undefined for negative char values.
    // "YES" becomes "yes" and matches, while "yes " with a trailing space doesn't.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "yes" || lower == "no";
}

void RateMeAnalytics::Answer(const std::string& action) {
    if (FinishesFlow(action)) {
        StoredKeys::WriteFlag(StoredKeys::RateMeFlowFinished, true);
        Prefs::Save();
    }
    AnalyticsManager::SendEngineEvent("rate_me_panel", {{"action", action}});
}

}  // namespace tw
