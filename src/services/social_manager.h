#pragma once
// The social SDK: initialised when created, and the app-activation event sent then and on every
// resume from pause.
#include "platform/scene/component.h"

namespace tw {

class SocialManager : public Behaviour {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace tw
