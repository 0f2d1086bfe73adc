/*
 * Keeps one process-wide ready flag: Init sets it before calling back, Reset clears it, and
 * activation events are recorded only while it is set.
 */
#include "platform/services/local_social.h"

#include "platform/services/analytics_sink.h"

namespace tw {

namespace {
bool ready = false;
}

bool LocalSocial::initialised() { return ready; }

void LocalSocial::Init(const std::function<void(bool)>& done) {
    ready = true;
    if (done) done(true);
}

void LocalSocial::ActivateApp() {
    if (ready) AnalyticsSink::Record("social", "app_activation", nlohmann::ordered_json::object());
}

void LocalSocial::Reset() { ready = false; }

}  // namespace tw
