#include "hazards/jumping_enemy.h"

#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "util/quill_utils.h"

namespace tw {

void JumpingEnemy::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("jumpCurve", jumpCurve);
    v("flipOnDescent", flipOnDescent);
    v("jumpInterval", jumpInterval);
    v("initialJumpTimeOffset", initialJumpTimeOffset);
    v("timeUntilNextJump", timeUntilNextJump);
    v("currentJumpPos", currentJumpPos);
    v("yStart", yStart);
    v("startingRot", startingRot);
    v("pos", pos);
    v("rot", rot);
}

// The registered form takes only the interval and the offset. InitTimes adds the object's own
// curve and flag.
void JumpingEnemy::Methods(MethodTable& m) { m.Add("Init", &JumpingEnemy::InitTimes); }

void JumpingEnemy::Init(const AnimationCurve&, bool, float _jumpInterval, float _initialJumpTimeOffset) {
    // Moving to the parent's origin comes first, because the world position read below becomes the
    // base of every jump.
    transform()->SetLocalPosition(zero);
    jumpInterval = _jumpInterval;
    initialJumpTimeOffset = _initialJumpTimeOffset;
    timeUntilNextJump = initialJumpTimeOffset;
    pos = transform()->position();
    yStart = pos.y;
    rot = transform()->eulerAngles();
    startingRot = rot.z;
    initialised_ = true;
}

// One placed straight into a scene or kit, with no spawner to start it, starts from where it is.
void JumpingEnemy::Start() {
    if (!initialised_) InitTimes(jumpInterval, initialJumpTimeOffset);
}

void JumpingEnemy::OnEnable() { transform()->SetLocalPosition(zero); }

void JumpingEnemy::OnDisable() {
    currentJumpPos = 0.0f;
    // Without a recorded start, the lines below would send the object to the world origin.
    if (!initialised_) return;
    transform()->SetPosition({pos.x, yStart, pos.z});
    SetZAngle(startingRot);
}

// The wait and the leap both count in steps, so it leaps at the same moment at any frame rate.
void JumpingEnemy::FixedUpdate() {
    if (timeUntilNextJump > 0.0f) {
        timeUntilNextJump -= Time::fixedDeltaTime;
        if (timeUntilNextJump > 0.0f) return;
    }
    const float dt = Time::fixedDeltaTime;
    const float y = yStart + jumpCurve.Evaluate(currentJumpPos);
    currentJumpPos += dt;
    if (flipOnDescent) SetZAngle(y < transform()->position().y ? startingRot + 180.0f : startingRot);
    transform()->SetPosition({pos.x, y, pos.z});
    if (currentJumpPos > QuillUtils::Duration(jumpCurve)) {
        currentJumpPos = 0.0f;
        timeUntilNextJump = jumpInterval;
        SetZAngle(startingRot);
    }
}

void JumpingEnemy::SetZAngle(float degrees) {
    rot.z = degrees;
    transform()->SetEulerAngles(rot);
}

}  // namespace tw
