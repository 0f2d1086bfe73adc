/*
 * Makes the analytics, games, notification, sharing and link components known to the component
 * registry and exposes the state of the platform services behind them to the harness. Analytics
 * events are fetched by a command, while the state providers rebuild their part of the state each
 * time they run, so nothing is cached here.
 */
#include "services/register_analytics_services.h"

#include "platform/automation/harness.h"
#include "platform/base/clock.h"
#include "platform/scene/component_type.h"
#include "platform/services/analytics_sink.h"
#include "platform/services/link_opener.h"
#include "platform/services/local_games_service.h"
#include "platform/services/local_notifications.h"
#include "services/analytics_manager.h"
#include "services/first_push_notification.h"
#include "services/game_center_handler.h"
#include "services/notification_manager.h"
#include "services/open_appstore_url.h"
#include "services/open_platform_specific_url.h"
#include "services/rate_me_analytics.h"
#include "services/social_manager.h"

namespace tw {

namespace {
// Due times become hours relative to a single clock reading taken before the loop, so all entries
// of one list share the same reference. A reminder due in 5400 seconds gives 1.5, and one already
// past gives a negative number.
nlohmann::ordered_json Reminders(const std::vector<LocalNotification>& list) {
    // Starting from an explicit array makes an empty list read as [] rather than null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    const int64_t now = Clock::UnixSeconds();
    for (const auto& n : list)
        out.push_back({{"title", n.title}, {"body", n.body}, {"dueInHours", static_cast<double>(n.due - now) / 3600.0}});
    return out;
}
}  // namespace

void RegisterAnalyticsServicesComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<AnalyticsManager>();
    registry.Register<GameCenterHandler>();
    registry.Register<SocialManager>();
    registry.Register<NotificationManager>();
    registry.Register<RateMeAnalytics>();
    registry.Register<OpenAppstoreURL>();
    registry.Register<OpenPlatformSpecificURL>();
    registry.Register<FirstPushNotification>();

    Harness::AddCommand("analytics", [](const nlohmann::ordered_json&, nlohmann::ordered_json& answer, std::string&) {
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        for (auto& e : AnalyticsSink::TakeNew())
            events.push_back({{"service", e.service}, {"name", e.name}, {"params", e.params}});
        answer["events"] = std::move(events);
        return true;
    });
    Harness::AddStateProvider("games", [](nlohmann::ordered_json& state) {
        nlohmann::ordered_json games;
        games["signedIn"] = LocalGamesService::authenticated();
        games["achievements"] = LocalGamesService::UnlockedAchievements();
        // State can be asked for while no GameCenterHandler exists: the leaderboard is then an
        // empty list and the panel false, while sign-in and achievements come from the service and
        // are still reported.
        const GameCenterHandler* handler = GameCenterHandler::Inst;
        games["leaderboard"] = handler ? LocalGamesService::Scores(handler->leaderboardId) : std::vector<int>{};
        games["panel"] = handler && handler->PanelShown();
        state["games"] = std::move(games);
    });
    Harness::AddStateProvider("notifications", [](nlohmann::ordered_json& state) {
        state["notifications"] = {{"pending", Reminders(LocalNotifications::Pending())},
                                  {"leftByLastSession", Reminders(LocalNotifications::LeftByLastSession())}};
    });
    Harness::AddStateProvider("links", [](nlohmann::ordered_json& state) { state["links"] = LinkOpener::Opened(); });
}

}  // namespace tw
