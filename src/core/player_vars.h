#pragma once
// The jump and surface tuning of the player bodies, set in the editor and copied into the
// bodies' shared tuning before the first frame. The curves and the drowning time are read from
// PlayerVars::instance when needed.
#include "platform/anim/curve.h"
#include "platform/scene/component.h"

namespace tw {

// What the bodies share; filled from PlayerVars at start.
struct PlayerTuning {
    float gravityModifier = 1.0f;
    float JumpTime = 0.5f;
    float playerMass = 1.0f;
    float releaseDropSpeed = 30.0f;
    float waterFallingSpeed = 10.0f;
    float waterPullingSpeed = 10.0f;
    float vineFallingSpeed = 5.0f;
    float quickSandFallingSpeed = 2.0f;
    float quickSandPullSpeed = 4.0f;
};

class PlayerVars : public Behaviour {
public:
    static inline PlayerVars* instance = nullptr;
    static inline PlayerTuning bodyTuning;  // read by the player bodies

    float gravityModifier = 1.0f;
    float playerMass = 1.0f;
    AnimationCurve jumpCurve;  // time -> height above the take-off point
    AnimationCurve jumpSpeed;  // jump timer -> speed factor
    float JumpTime = 0.5f;
    float releaseDropSpeed = 30.0f;
    float waterFallingSpeed = 10.0f;
    float waterPullingSpeed = 10.0f;
    float waterDeathTime = 1.0f;
    float vineFallingSpeed = 5.0f;
    float quickSandFallingSpeed = 2.0f;
    float quickSandPullSpeed = 4.0f;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace tw
