#pragma once
// One player animal in the run world: a Box2D body with a box collider, an exchangeable model
// ("art"), a trail and particle effects. It reads the touch, follows the scripted jump curve while
// the finger is held, falls under physics, lands, climbs walls, reacts to water, vines and
// quicksand, dies, and hands the turn to the other body. Jumps, landings and surfaces run in the
// fixed step; input and the state handlers per frame.
#include <array>
#include <string>

#include "core/round_hooks.h"
#include "platform/anim/curve.h"
#include "platform/base/color.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/sequence.h"
#include "progression/game_skin.h"

namespace tw {

class Animator;
class BoxCollider2D;
class CameraScript;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class TrailRenderer;

class PlayerObject : public Behaviour, public PlayerBodyHook {
public:
    enum class PlayerStates : int32_t {
        Grounded = 0, Jumping = 1, Falling = 2, InWater = 3, OnVine = 4,
        InQuickSand = 5, Dead = 6, Dying = 7, OnWall = 8
    };

    static constexpr const char* WaterCollisionLayer = "Water";
    static constexpr const char* GroundCollisionLayer = "Ground";
    static constexpr const char* VineCollisionLayer = "Vine";
    static constexpr const char* QuickSandCollisionLayer = "Sand";
    static constexpr const char* NoJumpCollisionLayer = "NoJumpCollision";
    static constexpr const char* UnclimbableWallCollisionTag = "Unclimbable";

    // Shared by both bodies.
    static inline std::array<PlayerObject*, 2> players{nullptr, nullptr};
    static inline float reloadDelay = 0.5f;
    static PlayerObject* CurrentPlayer();
    // The body whose object is the given one (or the collision's other object), else null. The
    // shared helpers' player lookup lives here so that the utilities need not know the body.
    static PlayerObject* GetPlayerScript(const GameObject* object);
    static PlayerObject* GetPlayerScript(const Collision2D& collision);

    // Editor data.
    int playerID = 1;
    bool myTurn = false;
    Ref<GameObject> characterArt;
    Ref<GameObject> turnPFX;      // the turn marker (an object with a ParticleSystem)
    Ref<ParticleSystem> jumpLandPfx;
    Ref<ParticleSystem> deathPFX;  // recoloured per character

    // Run-time state (public: the camera, the surfaces, the harness and tests read it).
    PlayerStates currentState = PlayerStates::Grounded;
    PlayerStates lastState = PlayerStates::Grounded;
    Ref<PlayerObject> otherPlayerObject;
    Vector3 characterArtOffset;
    Vector3 startPos;
    bool inputDown = false, inputUp = false, inputPersist = false;
    float lastInputDown = -1000.0f;
    bool hasJumped = false;
    float currentJumpTimer = 0.0f;
    AnimationCurve currentJumpCurve;
    Vector3 jumpStartPos, lastPos, currentVelocity;
    bool shouldStop = false;
    bool hasDoneIntroLanding = false;
    float jumpStartDifference = 1.0f;
    bool wallClimbing = false, wallJumping = false;
    int wallJumpsDone = 0;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(Collision2D& collision) override;
    void OnCollisionStay2D(Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    // Interfaces.
    void SetMyTurn() override;
    void Stop();
    void Reset() override;
    void SwapSkin(int skinIndex) override;
    void SwapSkin(const GameSkin& skin);
    void EnableTrail(bool enabled);
    void MoveTransformWithLastPos(Vector3 diff);
    bool CanJump() const;
    bool isGrounded() const { return currentState == PlayerStates::Grounded; }
    BoxCollider2D* Collider() const;
    Rigidbody2D* Body() const;
    const GameSkin* CurrentSkin() const;
    void SetCurrentSkin(const GameSkin& skin);
    void Die(std::string_view reason) override;
    void SetDying();
    void RecolourDeathPFX(Color minCol, Color maxCol);

    // PlayerBodyHook.
    GameObject* Object() override { return gameObject(); }
    bool IsGrounded() const override { return isGrounded(); }
    Vector3 Position() const override;
    void MovePosition(Vector2 position) override;
    void SetKinematic(bool kinematic) override;
    void SetGravityScale(float scale) override;
    void SetTrail(bool on) override { EnableTrail(on); }
    std::string CharacterName() const override;
    int CharacterAge() const override;

    // Whether this body's per-frame and per-step work runs now (the rescue flag picks the body).
    bool Live() const;
    // How fast the body really moved over its last fixed steps: the run moves it by position, so
    // its rigidbody's own velocity stays at rest on the ground.
    Vector2 movedVelocity() const { return movedVelocity_; }
    static const char* StateName(PlayerStates state);
    // The sting a death plays in an environment.
    static const char* DeathSound(Environments environment);
    // Back to a fresh process (tests).
    static void ResetClassState();

private:
    void SampleInput();
    void StepInput();
    void GraceForPresses();
    void ReadyHandler();
    void JumpingHandler();
    void FallingHandler();
    void WallHandler();
    void DeadHandler();
    void LandingCue(bool includeNoJump, const char* sound);
    void CreateJumpCurve();
    void JumpStep(float dt);
    void Release();
    void GroundProbe();
    void Land();
    void ClingToWall(bool rotateAndMove, Vector2 contactPoint);
    void EnterWall();
    void StartWallClimb();
    void SurfaceStep(float dt);
    void HandTurnIfOtherReady();
    bool OtherReady() const;
    void OtherTakesTurn();
    void ApplyCharacterColours();
    void StartDrowningTimer();
    Sequence DrowningTimer(float seconds);
    Sequence SlowMotion();
    void ClimbStep(float dt);
    void UprightStep(float dt);
    Animator* Anim() const;
    void MeasureMovement();

    Ref<Rigidbody2D> body_;
    Ref<BoxCollider2D> collider_;
    Ref<Animator> anim_;
    Ref<TrailRenderer> trail_;
    Ref<GameObject> trailObject_;
    int skinIndex_ = -1;
    bool pressSeen_ = false, releaseSeen_ = false;  // touch edges waiting for the next fixed step
    double pressStepTime_ = -1000.0;                 // the end of the step that took the last press
    double leftGroundAt_ = -1000.0;                  // when it last ran off an edge
    double bufferedPressAt_ = -1000.0;               // a press made in the air, kept for the landing
    bool bufferedHeld_ = false;                      // and still held
    struct Climb {
        bool active = false;
        Vector2 start;
        float height = 0.0f, skinHeight = 0.0f, timer = 0.0f;
    } climb_;
    struct Upright {
        bool active = false;
        float from = 0.0f, timer = 0.0f;
    } upright_;
    int sampledFrame_ = -1;
    int drowningGeneration_ = 0;  // a reset makes pending timers do nothing
    // The running drowning timer and the generation it counts for: while it runs, staying in the
    // water starts no other (the first timer decides, later ones would find the body dead).
    SequenceHandle drowningTimer_;
    int drowningTimerGeneration_ = -1;
    Vector2 movedVelocity_, measuredAt_;
    double measuredTime_ = -1.0;  // below 0: nothing measured since the last reset
};

}  // namespace tw
