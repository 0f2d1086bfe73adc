#pragma once
// A full-screen touch blocker: whoever needs the screen to ignore touches for a moment
// activates it, and it lets go by itself after two seconds at most.
#include "platform/scene/component.h"
#include "util/timer.h"

namespace tw {

class InputBlocker : public Behaviour {
public:
    static inline GameObject* instance = nullptr;
    static constexpr float kMaxBlockSeconds = 2.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    float secondsLeft() const { return countdown_.currentTime; }

private:
    Timer countdown_;
};

}  // namespace tw
