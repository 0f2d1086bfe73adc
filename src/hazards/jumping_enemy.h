#pragma once
// An animal that leaps up from its spot at intervals (fish and crocodiles out of the water,
// fireballs out of lava): the height follows a curve, the x and z stay where it was placed.
// The obstacle spawner starts it with Init; the curve and the flip come from the template.
#include "platform/anim/curve.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class JumpingEnemy : public Behaviour {
public:
    // Editor data.
    AnimationCurve jumpCurve;     // seconds into the jump -> height above the start
    bool flipOnDescent = false;   // upside down while falling
    float jumpInterval = 1.0f;
    float initialJumpTimeOffset = 0.25f;

    // Run-time state.
    float timeUntilNextJump = 0.0f;
    float currentJumpPos = 0.0f;  // seconds into the current jump
    float yStart = 0.0f;
    float startingRot = 0.0f;     // z angle, degrees
    Vector3 pos, rot;             // cached world position and Euler angles
    static constexpr Vector3 zero{0, 0, 0};

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    // The curve and flag are not used: the template's own values hold.
    void Init(const AnimationCurve& _animCurve, bool _flipOnDescent, float _jumpInterval, float _initialJumpTimeOffset);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void SetZAngle(float degrees);
    void InitTimes(float interval, float offset) { Init(jumpCurve, flipOnDescent, interval, offset); }
    bool initialised_ = false;  // a copy never placed has no start to return to
};

}  // namespace tw
