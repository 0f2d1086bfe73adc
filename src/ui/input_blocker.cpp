#include "ui/input_blocker.h"

#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace tw {

void InputBlocker::Awake() {
    instance = gameObject();
    countdown_ = Timer(kMaxBlockSeconds, Timer::TimerType::ManualReset, [this] { gameObject()->SetActive(false); });
    gameObject()->SetActive(false);
}

void InputBlocker::OnDestroy() {
    if (instance == gameObject()) instance = nullptr;
}

void InputBlocker::OnEnable() { countdown_.Reset(); }

void InputBlocker::Update() {
    // Real time: a paused round must not leave the screen blocked.
    countdown_.Update(Time::unscaledDeltaTime);
}

}  // namespace tw
