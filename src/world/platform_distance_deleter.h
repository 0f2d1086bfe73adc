#pragma once
// Added at run time to each scored platform: once a second it checks whether the camera has
// left the platform far behind (three platform widths past it) and then has the scorer clean
// the platform up.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class GroundScorer;

class PlatformDistanceDeleter : public Behaviour {
public:
    float checkTimer = 1.0f;  // seconds between checks
    float currentCheck = 0.0f;
    Ref<GameObject> cameraObj;
    Ref<GroundScorer> scorer;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace tw
