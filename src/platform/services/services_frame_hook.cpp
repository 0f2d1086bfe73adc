#include "platform/services/services_frame_hook.h"

#include "platform/scene/time.h"
#include "platform/services/advert_network.h"
#include "platform/services/remote_settings_file.h"

namespace tw {

namespace {
class ServicesClock final : public SceneSystem {
public:
    void BeginFrame() override {
        AdvertNetwork::Get().Tick(Time::unscaledDeltaTime);
        RemoteSettingsFile::Get().Tick(Time::unscaledDeltaTime);
    }
};
}  // namespace

SceneSystem& AdvertAndSettingsFrameHook() {
    static ServicesClock clock;
    return clock;
}

}  // namespace tw
