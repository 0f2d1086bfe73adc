#pragma once
// The game's reports to the analytics service (design and progression events), the attribution
// service (named events) and the engine's analytics (events with parameters). On the desktop all
// three go to the analytics sink: analytics.jsonl in the data folder and the harness.
//
// The round reaches it through AnalyticsHook::Event, which sorts each name by its service:
// "progression" (params status, level, score) is a progression event; a name whose part before
// ':' is a design category ("AdSource:Jackpot", "Tutorial:Step1", ...) is a design event
// (a "value" param becomes its value); every other name is an engine event with its params.
#include <optional>
#include <string>
#include <string_view>

#include "core/round_hooks.h"
#include "platform/scene/component.h"

namespace tw {

class AnalyticsManager : public Behaviour, public AnalyticsHook {
public:
    // The attribution service's API key, a build setting (32 upper-case letters and digits).
    std::string attributionKey = std::string(kDefaultAttributionKey);
    static constexpr std::string_view kDefaultAttributionKey = "KQ7TPMRA2XBN5VDEJ8HCLW3FGU6YSZ4P";

    static inline AnalyticsManager* Inst = nullptr;

    // The static face the rest of the game uses.
    static void SendGameAnalyticEvent(const std::string& name);
    static void SendGameAnalyticEvent(const std::string& name, float value);
    static void SendGameAnalyticEventWithSessionTime(const std::string& name);
    static void SendGameAnalyticEventWithSessionTimeFTUE(const std::string& name);
    static void SendProgressionEvent(const std::string& status, const std::string& levelType, int score);
    static void SendAttributionEvent(const std::string& name);
    static void SendAttributionEvent(const std::string& name, const std::string& amount);
    static void SendEngineEvent(const std::string& name, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
    static void Connect();

    // Scaled seconds since start in whole minutes, halves to the even neighbour (150 s -> 2).
    static int SessionMinutes(double scaledSeconds);
    static bool IsDesignEvent(std::string_view name);
    static bool IsValidAttributionKey(std::string_view key);
    static const std::string& ActiveAttributionKey();

    // AnalyticsHook
    void Init() override;
    void Reconnect() override { Connect(); }
    void Event(const std::string& name, const nlohmann::ordered_json& params) override;
    void AttributionEvent(const std::string& name, const std::string& value) override;
    void ReportScore(int score) override;
    void UnlockDistanceAchievement(int which) override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    static void ResetClassState();  // tests

private:
    void SendDesign(std::string name) { SendGameAnalyticEvent(name); }
    void SendDesignWithSessionTime(std::string name) { SendGameAnalyticEventWithSessionTime(name); }
    void SendDesignWithSessionTimeFTUE(std::string name) { SendGameAnalyticEventWithSessionTimeFTUE(name); }
    static inline bool initialised_ = false;
};

}  // namespace tw
