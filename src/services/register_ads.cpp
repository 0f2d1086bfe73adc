/*
 * Registers the advert and remote settings parts with the engine and opens them to the automation
 * harness. The "ad" command starts a request, its callbacks add a word to a shared list when it
 * ends, and the "ad" state provider reports that list with the current advert status. A script
 * therefore sends a command and then watches the state for the result.
 */
#include "services/register_ads.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "platform/services/advert_network.h"
#include "platform/services/remote_settings_file.h"
#include "services/ad_manager.h"
#include "services/remote_sync.h"
#include "services/ui_claim_popup.h"

namespace tw {

namespace {

// What became of the requests the harness made, in the order they ended.
std::vector<std::string>& HarnessOutcomes() {
    // The list lives as long as the process and only grows here, so a script should compare its
    // length before and after a request.
    static std::vector<std::string> outcomes;
    return outcomes;
}

// {"cmd":"ad","show":"PLACEMENT"} asks for a rewarded video; {"cmd":"ad","claim":N} opens the
// claim popup for N coins. Either way the outcome lands in state.ad.outcomes.
bool AdCommand(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error) {
    const bool show = cmd.contains("show"), claim = cmd.contains("claim");
    // Equal flags mean that both keys or neither were given, and either case is refused.
    if (show == claim) {
        error = "ad needs one of \"show\" (a placement name) or \"claim\" (coins)";
        return false;
    }
    // Builds a callback that owns its copy of the word, so it can still run after AdCommand has
    // returned.
    auto outcome = [](std::string what) { return [what] { HarnessOutcomes().push_back(what); }; };
    if (show) {
        const auto& p = cmd["show"];
        if (!p.is_string() || p.get<std::string>().size() > 64) {
            error = "\"show\" should be a placement name of at most 64 characters";
            return false;
        }
        AdManager::ShowIncentivized(p.get<std::string>(), outcome("success"), outcome("failure"));
    } else {
        const auto& c = cmd["claim"];
        // The type test comes first, so 1.5 or "5" is refused before it is read as an integer. The
        // upper limit also fits a 32-bit int, which keeps the later cast exact.
        if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() > 1'000'000'000) {
            error = "\"claim\" should be whole coins from 0 to 1000000000";
            return false;
        }
        UIClaimPopup::ShowPopup(static_cast<int>(c.get<int64_t>()), outcome("accept"), outcome("decline"));
    }
    // Tells the script whether a request is still in flight; if so, its outcome will appear in the
    // state later.
    answer["waiting"] = AdManager::Instance().inFlight();
    return true;
}

void AdState(nlohmann::ordered_json& state) {
    const AdvertNetwork& network = AdvertNetwork::Get();
    const AdManager& ads = AdManager::Instance();
    nlohmann::ordered_json ad = nlohmann::ordered_json::object();
    ad["shown"] = network.showing();
    // Null while no advert is showing, so an old placement name isn't reported.
    ad["placement"] = network.showing() ? nlohmann::ordered_json(network.placement()) : nlohmann::ordered_json();
    // Rounded to hundredths: 3.14159 becomes 314.159, then 314, then 3.14.
    ad["secondsLeft"] = std::round(network.secondsLeft() * 100.0f) / 100.0f;
    ad["waiting"] = ads.inFlight();  // a request whose outcome has not run yet
    ad["ready"] = AdManager::IsIncentivisedReady();
    ad["interstitialReady"] = AdManager::IsInterstitialReady();
    ad["mode"] = std::string(AdvertNetwork::ModeName(network.mode()));
    ad["outcomes"] = HarnessOutcomes();
    state["ad"] = std::move(ad);
}

void RemoteState(nlohmann::ordered_json& state) {
    // A local copy, so adding "deliveries" changes only the reported state.
    nlohmann::ordered_json remote = RemoteSync::Values();
    remote["deliveries"] = RemoteSettingsFile::Get().deliveries();
    state["remote"] = std::move(remote);
}

}  // namespace

void RegisterAdsComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<RemoteSync>("RemoteSync");
    registry.Register<UIClaimPopup>("UIClaimPopup");
    // The advert service lives for the whole process.
    AdsHook::instance = &AdManager::Instance();
    Harness::AddCommand("ad", AdCommand);
    Harness::AddStateProvider("ad", AdState);
    Harness::AddStateProvider("remote", RemoteState);
}

}  // namespace tw
