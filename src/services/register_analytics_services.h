#pragma once

namespace tw {

// Analytics, the games service, notifications, sharing and links: AnalyticsManager,
// GameCenterHandler, SocialManager, NotificationManager, RateMeAnalytics, OpenAppstoreURL,
// OpenPlatformSpecificURL, FirstPushNotification; the harness's "analytics" command and the
// "games", "notifications" and "links" parts of its state.
void RegisterAnalyticsServicesComponents();

}  // namespace tw
