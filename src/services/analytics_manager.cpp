/*
 * Turns game events into records for the analytics sink, each tagged with the kind of service it
 * is meant for. Calls arrive either through the AnalyticsHook interface, where Event picks the
 * sender from the name, or straight through the static senders, which need no live component. Both
 * routes end in AnalyticsSink::Record. The attribution key is shared by the whole process: Awake
 * sets it and Connect reads it, so Awake has to run before Init for a configured key to appear in
 * the connect record. Scores and distance achievements go to GameCenterHandler instead of the
 * sink.
 */
#include "services/analytics_manager.h"

#include <array>
#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/services/analytics_sink.h"
#include "services/game_center_handler.h"

namespace tw {

namespace {
// The design categories the game sends (the part of the name before ':').
constexpr std::array<std::string_view, 6> kDesignCategories = {"AdSource", "LevelUp", "SanctuaryLevelUp", "Tutorial",
                                                               "DeathMilstone", "FTUE"};
// Holds the one key that Awake writes and Connect sends. It is returned by reference, so assigning
// to the result changes the key for every later caller.
std::string& KeyInUse() {
    static std::string key(AnalyticsManager::kDefaultAttributionKey);
    return key;
}
}  // namespace

void AnalyticsManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("attributionKey", attributionKey);
}

void AnalyticsManager::Methods(MethodTable& m) {
    // For click lists and animation events.
    m.Add("SendGameAnalyticEvent", &AnalyticsManager::SendDesign);
    // The private Send wrappers are registered because they are ordinary members with a single
    // signature, while SendGameAnalyticEvent is static and overloaded, so its bare name would be
    // ambiguous here.
    m.Add("SendGameAnalyticEventWithSessionTime", &AnalyticsManager::SendDesignWithSessionTime);
    m.Add("SendGameAnalyticEventWithSessionTimeFTUE", &AnalyticsManager::SendDesignWithSessionTimeFTUE);
}

void AnalyticsManager::Awake() {
    Inst = this;
    AnalyticsHook::instance = this;
    // A malformed key doesn't stop analytics: the error is logged and the default takes its place,
    // so KeyInUse holds a well-formed key either way.
    if (IsValidAttributionKey(attributionKey)) {
        KeyInUse() = attributionKey;
    } else {
        Debug::LogError("AnalyticsManager on '" + gameObject()->name() + "': attributionKey \"" + attributionKey +
                        "\" is not 32 upper-case letters and digits; the built-in key is used");
        KeyInUse() = std::string(kDefaultAttributionKey);
    }
}

void AnalyticsManager::OnDestroy() {
    // A newer component may already have replaced this one, so each pointer is cleared only if it
    // still points here.
    if (Inst == this) Inst = nullptr;
    if (AnalyticsHook::instance == this) AnalyticsHook::instance = nullptr;
}

// Puts back the state that outlives a component, so the next Init logs its ready line again and
// Connect sends the default key until another Awake.
void AnalyticsManager::ResetClassState() {
    initialised_ = false;
    KeyInUse() = std::string(kDefaultAttributionKey);
}

// The length is checked first, so an empty key fails at once. Lower-case letters, spaces and
// dashes are refused rather than converted.
bool AnalyticsManager::IsValidAttributionKey(std::string_view key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

const std::string& AnalyticsManager::ActiveAttributionKey() { return KeyInUse(); }

// Rounds to the nearest minute and sends exact halves to the even side: 90 s is 1.5, whose lower
// neighbour 1 is odd, so the result is 2; 210 s is 3.5 and gives 4.
int AnalyticsManager::SessionMinutes(double scaledSeconds) {
    const double minutes = scaledSeconds / 60.0;
    const double down = std::floor(minutes);
    const double fraction = minutes - down;
    double rounded = fraction < 0.5 ? down : fraction > 0.5 ? down + 1.0 : (std::fmod(down, 2.0) == 0.0 ? down : down + 1.0);
    return static_cast<int>(rounded);
}

// Only the text before the first colon is compared, by exact case. "Tutorial:Step1" matches, while
// "Tutorial" without a colon and "tutorial:Step1" do not. A category missing from
// kDesignCategories makes Event send the name as an engine event.
bool AnalyticsManager::IsDesignEvent(std::string_view name) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view category = name.substr(0, colon);
    for (std::string_view c : kDesignCategories)
        if (c == category) return true;
    return false;
}

void AnalyticsManager::Init() {
    // The flag guards only the log line. Connect stays outside it, so each Init adds a connect
    // record.
    if (!initialised_) {
        initialised_ = true;
        Debug::Log("Analytics: local sink ready");
    }
    Connect();
}

void AnalyticsManager::Connect() {
    AnalyticsSink::Record("attribution", "connect", {{"key", KeyInUse()}});
}

void AnalyticsManager::SendGameAnalyticEvent(const std::string& name) {
    AnalyticsSink::Record("design", name, nlohmann::ordered_json::object());
}

void AnalyticsManager::SendGameAnalyticEvent(const std::string& name, float value) {
    AnalyticsSink::Record("design", name, {{"value", value}});
}

void AnalyticsManager::SendGameAnalyticEventWithSessionTime(const std::string& name) {
    // The minutes come from the scaled game clock and travel as the event's value.
    SendGameAnalyticEvent(name, static_cast<float>(SessionMinutes(Time::time)));
}

void AnalyticsManager::SendGameAnalyticEventWithSessionTimeFTUE(const std::string& name) {
    // "Step1" is sent as "FTUE:Step1", with the session minutes as its value.
    SendGameAnalyticEventWithSessionTime("FTUE:" + name);
}

void AnalyticsManager::SendProgressionEvent(const std::string& status, const std::string& levelType, int score) {
    AnalyticsSink::Record("progression", status, {{"status", status}, {"level", levelType}, {"score", score}});
}

void AnalyticsManager::SendAttributionEvent(const std::string& name) {
    AnalyticsSink::Record("attribution", name, nlohmann::ordered_json::object());
}

void AnalyticsManager::SendAttributionEvent(const std::string& name, const std::string& amount) {
    AnalyticsSink::Record("attribution", name, {{"amount", amount}});
}

void AnalyticsManager::SendEngineEvent(const std::string& name, const nlohmann::ordered_json& params) {
    // Anything that isn't an object, such as null or an array, is replaced by an empty object, so
    // the sink gets an object from here in every case.
    AnalyticsSink::Record("engine", name, params.is_object() ? params : nlohmann::ordered_json::object());
}

void AnalyticsManager::Event(const std::string& name, const nlohmann::ordered_json& params) {
    if (name == "progression") {
        // Both readers fall back instead of throwing: a missing or wrongly typed param becomes an
        // empty string or 0. A fractional score loses its fraction, so 12.7 is sent as 12.
        auto text = [&](const char* key) {
            auto it = params.find(key);
            return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        auto number = [&](const char* key) {
            auto it = params.find(key);
            return it != params.end() && it->is_number() ? it->get<int>() : 0;
        };
        SendProgressionEvent(text("status"), text("level"), number("score"));
        return;
    }
    if (IsDesignEvent(name)) {
        auto value = params.find("value");
        // A value that isn't a number is dropped and the event goes out without one.
        if (value != params.end() && value->is_number()) SendGameAnalyticEvent(name, value->get<float>());
        else SendGameAnalyticEvent(name);
        return;
    }
    SendEngineEvent(name, params);
}

void AnalyticsManager::AttributionEvent(const std::string& name, const std::string& value) {
    // An empty value selects the overload without an amount, so the record has no "amount" entry.
    if (value.empty()) SendAttributionEvent(name);
    else SendAttributionEvent(name, value);
}

void AnalyticsManager::ReportScore(int score) {
    // Without a live handler the score is dropped, not kept for later.
    if (GameCenterHandler* games = GameCenterHandler::Inst) games->ReportScore(score);
}

void AnalyticsManager::UnlockDistanceAchievement(int which) {
    GameCenterHandler* games = GameCenterHandler::Inst;
    if (!games) return;
    // 1 stands for the 1,500 run and 2 for the 3,000 run; other numbers do nothing.
    if (which == 1) games->UnlockAchievement(std::string(GameCenterHandler::kDistance1500));
    else if (which == 2) games->UnlockAchievement(std::string(GameCenterHandler::kDistance3000));
}

}  // namespace tw
