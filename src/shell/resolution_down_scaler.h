#pragma once
// The resolution reduction for slow machines (--downscale): before the first frame, once per
// process, the game is drawn at three quarters of the screen's width (never below 720) and the
// height that keeps its shape.
#include "platform/scene/component.h"
#include "shell/app.h"

namespace tw {

class ResolutionDownScaler : public Behaviour {
public:
    static inline bool done = false;  // once per process

    static Resolution Reduced(int screenWidth, int screenHeight);
    void Start() override;
};

}  // namespace tw
