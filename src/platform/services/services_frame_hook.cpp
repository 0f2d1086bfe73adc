#include "platform/services/services_frame_hook.h"

#include "platform/input/input.h"
#include "platform/scene/time.h"
#include "platform/services/advert_network.h"
#include "platform/services/remote_settings_file.h"

namespace tw {

namespace {
class ServicesClock final : public SceneSystem {
public:
    void BeginFrame() override {
        AdvertNetwork& network = AdvertNetwork::Get();
        // The back key closes a video on screen, as a phone's does; the game under it never sees it.
        if (network.showing() && Input::backKeyDown()) {
            Input::TakeBackKey();
            network.CloseByPlayer();
        }
        network.Tick(Time::unscaledDeltaTime);
        RemoteSettingsFile::Get().Tick(Time::unscaledDeltaTime);
    }
};
}  // namespace

SceneSystem& AdvertAndSettingsFrameHook() {
    static ServicesClock clock;
    return clock;
}

}  // namespace tw
