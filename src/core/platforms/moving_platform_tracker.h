#pragma once
// Moves a platform along an axis by a curve (or by its animator, stepped by hand) once the
// bodies it needs stand on it, and carries the bodies standing on it, jump reference points
// and all, so that a jump from a moving platform lands where the platform has gone.
#include <vector>

#include "platform/anim/curve.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class Animator;
class Collider2D;
class PlayerObject;

class MovingPlatformTracker : public Behaviour {
public:
    enum class CharsNeededForMovement : int32_t { None = 0, One = 1, Two = 2, OneHold = 3, TwoHold = 4 };
    TW_ENUM_IN_CLASS(CharsNeededForMovement, None, One, Two, OneHold, TwoHold)

    // Editor data.
    CharsNeededForMovement charsNeededForMovement = CharsNeededForMovement::None;
    Vector2 platformMovementAxis;
    AnimationCurve platformMovementCurve;  // seconds since the movement began -> multiple of the axis
    Ref<Animator> m_anim;                  // optional: moves the platform instead

    // Run-time state.
    bool triggerMovement = false;
    float movementTimer = 0.0f;
    Vector2 startPos, lastPos, posDiff;
    std::vector<Ref<PlayerObject>> players;    // standing on it, at most two
    std::vector<Ref<PlayerObject>> clearList;  // left it during the last step
    static constexpr Vector2 up{0.0f, -1.0f};  // contact normals point from the body into the platform
    static constexpr Vector2 zero{0.0f, 0.0f};
    Ref<Collider2D> m_col;

    void Fields(FieldVisitor& v) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(Collision2D& collision) override;
    void OnCollisionStay2D(Collision2D& collision) override;
    void OnCollisionExit2D(Collision2D& collision) override;

private:
    static PlayerObject* BodyOf(Collision2D& collision);
    static bool FromAbove(const Collision2D& collision);
    bool ShouldMove();
    void Add(PlayerObject* body);
    void Remove(std::vector<Ref<PlayerObject>>& list, const PlayerObject* body);
    static bool Contains(const std::vector<Ref<PlayerObject>>& list, const PlayerObject* body);
    Vector2 Position() const;
    void SetPosition(Vector2 p);
};

}  // namespace tw
