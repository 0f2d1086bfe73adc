#pragma once
// The social SDK on the desktop: initialisation always succeeds, and the app-activation event is
// recorded beside the analytics events (service "social").
#include <functional>

namespace tw {

class LocalSocial {
public:
    static bool initialised();
    // Calls `done(true)` once the SDK is ready (at once on the desktop).
    static void Init(const std::function<void(bool)>& done);
    static void ActivateApp();
    static void Reset();
};

}  // namespace tw
