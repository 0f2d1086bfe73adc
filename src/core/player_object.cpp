/*
 * Moves one player body through running, jumping, falling, clinging to walls and dying. Touches
 * are sampled once a frame and their edges kept for FixedUpdate, where StepInput runs the state's
 * handler before the state's own movement. Collision callbacks then land the body or put it on a
 * wall. A jump ends in two parts: Stop sets shouldStop and Falling, and Release later hands the
 * body back to physics. Of the two bodies the rescue flag picks the live one, while myTurn says
 * which answers a press; that turn passes through otherPlayerObject.
 */
#include "core/player_object.h"

#include <algorithm>
#include <cmath>

#include "access/accessibility.h"
#include "core/camera/camera_script.h"
#include "core/game_controller.h"
#include "core/pfx_recolour.h"
#include "core/player_controller.h"
#include "core/player_vars.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/gui/event_system.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/model_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/content/content.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/store/prefs.h"
#include "util/quill_utils.h"

namespace tw {

namespace {

// The jump timer counts ticks of this length, scaled by the speed curve.
constexpr float kJumpTick = 0.016666f;
// The sweep uses a box this much smaller on each side than the collider, so that the ground the
// body stands on (which Box2D keeps a hair inside its skin) does not block the take-off.
constexpr float kSweepSkin = 0.04f;

LayerMask Mask(std::initializer_list<std::string_view> names) { return LayerMask::GetMask(names); }

bool OnLayer(const GameObject* object, std::string_view layer) {
    return object && object->layer() == Layers::NameToLayer(layer);
}

// A missing partner counts as not ready, so callers need no null test.
bool Ready(const PlayerObject* body) { return body && body->CanJump(); }

// Without a sanctuary no rescue is under way, and the main runner is the live body.
bool RescueFlag() { return SanctuaryHook::instance && SanctuaryHook::instance->Rescuing(); }

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// A mirrored object has a negative scale, which would give a box of negative size: size 2 by 1 at
// scale (-1.5, 1) must become 3 by 1.
Vector2 Scaled(Vector2 size, Vector3 scale) { return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)}; }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = Mathf::DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return target;
    return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

// Blends the short way round: half way from 350 to 0 is 355, not 175.
float LerpAngle(float a, float b, float t) { return a + Mathf::DeltaAngle(a, b) * Mathf::Clamp01(t); }

// The finish line lives with the hazards; its ground carries no landing rules of the body.
bool CarriesFinishLine(const GameObject* object) {
    // Looked up by name, so this code needs no header from the hazards. While the type is not
    // registered, no ground counts as the finish line.
    const ComponentType* finish = ComponentRegistry::Get().Find("FinishLine");
    return finish && object->GetComponent(*finish);
}

// fmod keeps the sign, hence the extra turn: -30 becomes 330, and 370 becomes 10.
float Angle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

}  // namespace

// The second slot is the answer whenever the first lacks the turn, even if it lacks the turn too
// or is empty, so the result can be null.
PlayerObject* PlayerObject::CurrentPlayer() {
    if (players[0] && players[0]->myTurn) return players[0];
    return players[1];
}

PlayerObject* PlayerObject::GetPlayerScript(const GameObject* object) {
    if (!object) return nullptr;
    for (PlayerObject* p : players)
        if (p && p->gameObject() == object) return p;
    return nullptr;
}

PlayerObject* PlayerObject::GetPlayerScript(const Collision2D& collision) {
    return GetPlayerScript(collision.gameObject.get());
}

void PlayerObject::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("playerID", playerID);
    v("myTurn", myTurn);
    v("otherPlayerObject", otherPlayerObject);
    v("characterArt", characterArt);
    v("turnPFX", turnPFX);
    v("jumpLandPfx", jumpLandPfx);
    v("deathPFX", deathPFX);
}

void PlayerObject::Methods(MethodTable& m) {
    m.Add("SetMyTurn", &PlayerObject::SetMyTurn);
    m.Add("Reset", &PlayerObject::Reset);
    m.Add("Stop", &PlayerObject::Stop);
    m.Add("EnableTrail", &PlayerObject::EnableTrail);
    m.Add("SetDying", &PlayerObject::SetDying);
}

// There is no default case, so a compiler with switch warnings on points out a state added without
// a text.
const char* PlayerObject::StateName(PlayerStates state) {
    switch (state) {
        case PlayerStates::Grounded: return "Grounded";
        case PlayerStates::Jumping: return "Jumping";
        case PlayerStates::Falling: return "Falling";
        case PlayerStates::InWater: return "InWater";
        case PlayerStates::OnVine: return "OnVine";
        case PlayerStates::InQuickSand: return "InQuickSand";
        case PlayerStates::Dead: return "Dead";
        case PlayerStates::Dying: return "Dying";
        case PlayerStates::OnWall: return "OnWall";
    }
    return "?";
}

// reloadDelay is shared by both bodies, as players is.
void PlayerObject::ResetClassState() {
    players = {nullptr, nullptr};
    reloadDelay = 0.5f;
}

// ---- lifecycle --------------------------------------------------------------------------------

void PlayerObject::Awake() {
    // Cached here, since Reset, the turns and the hook calls all reach the rigid body through
    // Body().
    body_ = gameObject()->GetComponent<Rigidbody2D>();
    if (TrailRenderer* trail = gameObject()->GetComponentInChildren<TrailRenderer>(true)) {
        trail_ = trail;
        trailObject_ = trail->gameObject();
    }
    // Slot 0 holds playerID 1 and slot 1 holds playerID 2. Another ID is not registered, so
    // CurrentPlayer and GetPlayerScript will not find that body.
    if (playerID >= 1 && playerID <= 2) players[static_cast<size_t>(playerID - 1)] = this;
    // Taken before the body has moved, as Reset puts it back on this spot.
    startPos = transform()->position();
    // SwapSkin places later art at this offset, so a new model stands where the first one did.
    if (characterArt) characterArtOffset = characterArt->transform()->localPosition();
    // These two functions let the roster reach the bodies without knowing this class. Each body
    // installs the same pair, so a second Awake changes nothing.
    PlayerBodyHook::Of = [](GameObject* object) -> PlayerBodyHook* {
        return object ? object->GetComponent<PlayerObject>() : nullptr;
    };
    PlayerBodyHook::Current = []() -> PlayerBodyHook* { return CurrentPlayer(); };
}

void PlayerObject::Start() {
    const PlayerTuning& tuning = PlayerVars::bodyTuning;
    if (Rigidbody2D* rb = Body()) {
        rb->SetGravityScale(tuning.gravityModifier);
        rb->SetMass(tuning.playerMass);
    }
    anim_ = Anim();
    collider_ = gameObject()->GetComponent<BoxCollider2D>();
    if (!collider_) Debug::LogError("PlayerObject on " + gameObject()->name() + " needs a BoxCollider2D");
    // Takes effect only with two characters in play; see the first line of SetMyTurn.
    if (myTurn) SetMyTurn();
    reloadDelay = 0.5f;
    // The rescue body waits switched off until the roster spawns or toggles it. This comes last,
    // after the caches above are filled.
    if (playerID == 2) gameObject()->SetActive(false);
}

// CurrentPlayer and GetPlayerScript hand out these raw pointers, so a destroyed body must not stay
// in the array.
void PlayerObject::OnDestroy() {
    for (auto& p : players)
        if (p == this) p = nullptr;
}

// During a rescue playerID 1 stands still, otherwise playerID 2 does. Update, FixedUpdate and the
// contact callbacks all leave early for the body that is not live.
bool PlayerObject::Live() const {
    const bool rescuing = RescueFlag();
    return !((rescuing && playerID == 1) || (!rescuing && playerID == 2));
}

// Until Start or SwapSkin has cached an animator, it is searched for: the art object first, then
// its children, inactive ones included.
Animator* PlayerObject::Anim() const {
    if (anim_) return anim_.get();
    if (!characterArt) return gameObject()->GetComponentInChildren<Animator>(true);
    if (Animator* a = characterArt->GetComponent<Animator>()) return a;
    return characterArt->GetComponentInChildren<Animator>(true);
}

Rigidbody2D* PlayerObject::Body() const { return body_.get(); }
BoxCollider2D* PlayerObject::Collider() const { return collider_.get(); }

// Also the test for passing the turn: the partner gets it only while it could act on a press.
bool PlayerObject::CanJump() const {
    return currentState == PlayerStates::Grounded || currentState == PlayerStates::OnVine;
}

// ---- per frame --------------------------------------------------------------------------------

void PlayerObject::SampleInput() {
    // Once a frame, before the frame's first step when it has one: a press acts in the step
    // that follows it, not a frame later.
    if (sampledFrame_ == Time::frameCount) return;
    // Both Update and FixedUpdate call this, and the mark makes the first call of a frame the one
    // that counts.
    sampledFrame_ = Time::frameCount;
    if (GameController::InputConsumed || Input::touchCount() == 0) return;
    const Touch touch = Input::GetTouch(0);
    const bool over = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // The order of these three lines matters. The release is judged by the flags of the frame
    // before, and the hold by this frame's press. A touch that began over the interface never set
    // inputDown, so its release is not reported either.
    inputUp = over && (inputPersist || inputDown);
    inputDown = touch.phase == TouchPhase::Began && !EventSystem::IsPointerOverGameObject(touch.fingerId);
    inputPersist = !over && (inputPersist || inputDown);
    // The edges wait for the next fixed step, which is where the body acts on them: a frame
    // without a step (a fast display) loses none, a frame with two acts on them once.
    if (inputDown) pressSeen_ = true;
    if (inputUp) releaseSeen_ = true;
}

// Speed is taken from the distance really covered between fixed steps: 0.24 units over two steps
// of 0.02 s gives 6. The first sample after a reset has nothing to compare with and gives zero.
void PlayerObject::MeasureMovement() {
    const Vector2 p = XY(transform()->position());
    if (measuredTime_ >= 0.0 && Time::fixedTime <= measuredTime_) return;  // no step since
    movedVelocity_ = measuredTime_ < 0.0 ? Vector2{} : (p - measuredAt_) / static_cast<float>(Time::fixedTime - measuredTime_);
    measuredAt_ = p;
    measuredTime_ = Time::fixedTime;
}

void PlayerObject::Update() {
    if (!Live()) {
        // A negative time marks "no sample", so that waking up somewhere else is not taken for
        // movement.
        measuredTime_ = -1.0;
        movedVelocity_ = {};
        return;
    }
    MeasureMovement();
    if (GameController::PAUSE) return;
    const bool playing = GameController::currentState == GameStates::PLAYING;
    if (playing && PlayerController::instance) PlayerController::instance->UpdateScore();
    Animator* anim = Anim();
    if (anim)
        anim->SetBool("Run", currentState == PlayerStates::Grounded && myTurn && playing &&
                                 !PlayerController::RescuePause);
    SampleInput();
    // The test is strictly below zero. DeadHandler counts the delay down, so the end-of-round
    // state follows the death by that delay.
    if (reloadDelay < 0.0f) GameController::currentState = GameStates::EOR;
    switch (currentState) {
        // A rising body passes through the one-way ledges, so they are left out of the look-ahead
        // here and included while falling.
        case PlayerStates::Jumping: LandingCue(false, "SFX_Running_Lp"); break;
        case PlayerStates::Falling: LandingCue(true, "Land"); break;
        case PlayerStates::Dead: DeadHandler(); break;
        default: break;
    }
}

// What the frame's handlers did once, per fixed step: the press and the release the frames have
// seen since the last step, the death zones, and the state's own rules. Game time runs in steps,
// so the same touches at the same times give the same run at any frame rate.
void PlayerObject::StepInput() {
    // The frame's flags are put aside and restored at the end, since the step works on the
    // collected edges instead.
    const bool held = inputPersist, frameDown = inputDown, frameUp = inputUp;
    inputDown = pressSeen_;
    inputUp = releaseSeen_;
    // A press and its release both between two steps (a quick tap on a fast display) still
    // count as a press held for this step.
    inputPersist = held || pressSeen_;
    if (inputDown) {
        // JumpingHandler measures the length of the hold from this step.
        pressStepTime_ = Time::fixedTime;
        lastInputDown = static_cast<float>(pressStepTime_);
    }
    pressSeen_ = releaseSeen_ = false;
    // Comes before the state switch, as it may change the state to Grounded or turn a kept press
    // into a new one for the handler to act on.
    GraceForPresses();
    // The dead states are left out, so lying in a death zone does not report another death in each
    // step.
    if (currentState != PlayerStates::Dead && currentState != PlayerStates::Dying && Collider() &&
        Collider()->isActiveAndEnabled() && Collider()->IsTouchingLayers(Mask({"Death"}))) {
        if (PlayerController::instance) PlayerController::instance->KillBothPlayers("Died by hitting a death collider");
        Audio::Stop("SFX_Running_Lp");
        Audio::Stop("SFX_WallSlide");
    }
    switch (currentState) {
        case PlayerStates::Grounded:
        case PlayerStates::OnVine: ReadyHandler(); break;
        case PlayerStates::Jumping: JumpingHandler(); break;
        case PlayerStates::Falling: FallingHandler(); break;
        case PlayerStates::OnWall: WallHandler(); break;
        default: break;
    }
    // Holds the state this step's input ended with. Contacts and the ground probe may change the
    // state afterwards, and ReadyHandler sees the difference in the next step.
    if (currentState != PlayerStates::Dying) lastState = currentState;
    // The frame's own view of the touch goes on; only this step counted the quick tap as held.
    inputPersist = held;
    inputDown = frameDown;
    inputUp = frameUp;
}

// A press a moment late or early still jumps. Late: just after running off an edge (not out of
// a jump), the body jumps as from the ground. Early: a press while in the air is kept, and a
// landing within the grace after it, or while it is still held, jumps at once.
void PlayerObject::GraceForPresses() {
    const PlayerController* roster = PlayerController::instance;
    const double coyote = roster ? roster->coyoteTime : 0.0;
    const double buffer = roster ? roster->jumpBufferTime : 0.0;
    const double now = Time::fixedTime;
    // After a release, an early press no longer counts as held and depends on its age alone.
    if (inputUp) bufferedHeld_ = false;
    // With a grace of 0.1 s and the edge left at 10.00, a press at 10.08 still jumps. One at 10.12
    // is too late and is kept for the landing by the next test instead. A fall that follows a jump
    // has hasJumped set and gets no such grace.
    if (inputDown && currentState == PlayerStates::Falling && !hasJumped && !shouldStop && hasDoneIntroLanding &&
        myTurn && !PlayerController::RescuePause && now - leftGroundAt_ <= coyote + 1e-4) {
        currentState = PlayerStates::Grounded;  // the ready handler below takes it from here
        // A time far in the past uses up the grace, so one edge cannot give two jumps.
        leftGroundAt_ = -1000.0;
        return;
    }
    if (inputDown && (currentState == PlayerStates::Falling || currentState == PlayerStates::Jumping)) {
        bufferedPressAt_ = now;
        bufferedHeld_ = inputPersist;
        return;
    }
    // One step is added because a landing made in a contact callback is only noticed here in a
    // later step, and 1e-4 absorbs rounding. With 0.12 s of grace and steps of 0.02 s, a press at
    // 5.00 still counts at 5.14.
    if (!inputDown && CanJump() && !hasJumped && bufferedPressAt_ > -1.0 &&
        (bufferedHeld_ || now - bufferedPressAt_ <= buffer + Time::fixedDeltaTime + 1e-4)) {
        inputDown = true;
        inputPersist = true;  // a tap kept from the air is held for this step, as a quick tap is
        // The hold is timed from the landing, not from the press in the air, so the jump gets its
        // full minimum length.
        pressStepTime_ = now;
        lastInputDown = static_cast<float>(now);
    }
    // Once the body stands, hangs on a vine or clings to a wall, the kept press has had its chance
    // and is forgotten, used or not.
    if (CanJump() || currentState == PlayerStates::OnWall) {
        bufferedPressAt_ = -1000.0;
        bufferedHeld_ = false;
    }
}

void PlayerObject::ReadyHandler() {
    if (currentState != lastState) Audio::Stop("SFX_WallSlide");
    // hasDoneIntroLanding stays false until the first floor contact after a reset, so presses
    // during the drop into the level do nothing.
    if (!hasJumped && myTurn && hasDoneIntroLanding && inputDown && !PlayerController::RescuePause) {
        Audio::Stop("SFX_Rope_Lp");
        hasJumped = true;
        if (Rigidbody2D* rb = Body()) rb->SetFreezeRotation(false);
        // Zero is the sign for FixedUpdate to build the jump curve, which it does later in this
        // same step.
        currentJumpTimer = 0.0f;
        if (Animator* anim = Anim()) {
            anim->SetBool("Jump", true);
            anim->SetFloat("AnimSpeed", 1.0f);
        }
        if (jumpLandPfx) jumpLandPfx->Play();
    }
    // StepInput sets inputPersist along with each press, so a fresh press passes both tests and
    // the jump starts without losing a step.
    if (myTurn && hasJumped && hasDoneIntroLanding && inputPersist && !PlayerController::RescuePause) {
        Audio::Stop("SFX_Running_Lp");
        currentState = PlayerStates::Jumping;
    }
}

// Starts the landing animation and sound shortly before the ground is reached, by looking up to 5
// units ahead along the velocity. The "Jumping" clip and the "Landing" flag keep it to one cue for
// each landing.
void PlayerObject::LandingCue(bool includeNoJump, const char* sound) {
    Animator* anim = Anim();
    if (!anim || anim->GetBool("Landing") || !anim->GetCurrentAnimatorStateInfo(0).IsName("Jumping")) return;
    Rigidbody2D* rb = Body();
    if (!rb) return;
    const Vector2 v = rb->velocity();
    const Vector3 p = transform()->position();
    const LayerMask mask = includeNoJump ? Mask({GroundCollisionLayer, NoJumpCollisionLayer})
                                         : Mask({GroundCollisionLayer});
    if (!Physics2D::Raycast({p.x, p.y + 1.5f}, v.normalized(), 5.0f, mask)) return;
    Audio::Play(sound);
    anim->SetTrigger("Landing");
    anim->SetBool("Jump", false);
    // A faster fall plays a faster landing: a speed of 20 gives 1.2.
    anim->SetFloat("AnimSpeed", v.magnitude() / 100.0f + 1.0f);
}

void PlayerObject::JumpingHandler() {
    const float minInput =
        Accessibility::TapWindow(PlayerController::instance ? PlayerController::instance->minInputTime : 0.1f);
    // Counted in steps from the one that took the press: a hold of minInputTime jumps that long.
    if (Time::fixedTime - pressStepTime_ >= minInput - 1e-4 && (inputUp || !inputPersist)) {
        // A release before the minimum hold does not cut the jump at once. With 0.1 s, a press at
        // 3.00 and a release at 3.04, the jump goes on until 3.10 and ends then, because the hold
        // is gone.
        Stop();
        if (Rigidbody2D* rb = Body()) rb->SetIsKinematic(false);
    }
    if (hasJumped && myTurn && inputPersist) {
        const float angle = transform()->eulerAngles().z;
        // 720 degrees a second is 14.4 in a step of 0.02 s, so a body lying at 90 degrees after a
        // wall climb is upright in seven steps. This happens only while the press is held.
        const float upright = MoveTowardsAngle(angle, 0.0f, 720.0f * Time::fixedDeltaTime);
        transform()->SetEulerAngles({0.0f, 0.0f, upright});
        if (Rigidbody2D* rb = Body()) rb->SetAngularVelocity(0.0f);
    }
}

// A falling body cannot answer a press, so the turn goes to a partner that can.
void PlayerObject::FallingHandler() {
    if (myTurn && OtherReady()) OtherTakesTurn();
}

void PlayerObject::WallHandler() {
    if (!hasJumped && myTurn && inputDown) {
        if (Animator* anim = Anim()) {
            anim->SetBool("Jump", true);
            anim->SetFloat("AnimSpeed", 1.0f);
        }
        const int maxJumps = PlayerController::instance ? PlayerController::instance->maxJumps : 3;
        // With maxJumps 3 the climbs at counts 0, 1 and 2 are allowed. A further press starts
        // none, hasJumped stays false and the body remains on the wall until a floor contact
        // resets the count.
        if (wallJumpsDone < maxJumps) StartWallClimb();
    }
    if (myTurn && hasJumped && inputPersist) currentState = PlayerStates::Jumping;
}

void PlayerObject::StartWallClimb() {
    PlayerController* roster = PlayerController::instance;
    const int maxJumps = roster ? roster->maxJumps : 3;
    hasJumped = true;
    // Zero starts the ordinary jump curve as well. FixedUpdate runs ClimbStep after it, so the
    // climb has the last word on the position.
    currentJumpTimer = 0.0f;
    SetKinematic(true);
    currentState = PlayerStates::Jumping;
    const Vector2 start = XY(transform()->position());
    PlayerObject* current = CurrentPlayer();
    const GameSkin* skin = current ? current->CurrentSkin() : CurrentSkin();
    const float skinHeight = skin ? skin->WallJumpHeight() : 1.0f;
    // Each climb in a row is lower. For a skin height of 1.5 and three jumps the lifts are 1.5,
    // 1.0 and 0.5, taken before the count goes up. The max keeps a maxJumps of 0 from dividing by
    // zero.
    const float height =
        (1.0f - static_cast<float>(wallJumpsDone) / static_cast<float>(std::max(1, maxJumps))) * skinHeight;
    ++wallJumpsDone;
    Audio::Stop("SFX_WallSlide");
    if (Rigidbody2D* rb = Body()) rb->SetRotation(90.0f);
    transform()->SetEulerAngles({0.0f, 0.0f, 90.0f});
    wallJumping = true;
    // The start point is stored because ClimbStep sets positions relative to it, not step by step.
    climb_ = {true, start, height, skinHeight, 0.0f};
}

// The climb and the turn upright after it move the body, so they run in the fixed steps: a
// timer over wallJumpTime, as a timed sequence would count it, whatever the frame rate.
void PlayerObject::ClimbStep(float dt) {
    PlayerController* roster = PlayerController::instance;
    const float time = roster ? roster->wallJumpTime : 0.4f;
    climb_.timer += dt;
    if (climb_.timer >= time) {
        climb_.active = false;
        // JumpStep can kill the body earlier in this same step, after FixedUpdate has looked for
        // death; the state must then not be turned back to Falling.
        if (currentState == PlayerStates::Dead || currentState == PlayerStates::Dying) return;
        currentState = PlayerStates::Falling;
        if (Animator* anim = Anim()) anim->SetBool("Jump", true);
        SetKinematic(false);
        const Vector2 force = roster ? roster->wallJumpEndForce : Vector2{2.0f, 4.0f};
        // The climb ends with a push forward and up, which carries the body over the edge of the
        // wall.
        if (Rigidbody2D* rb = Body()) rb->SetVelocity(force);
        return;
    }
    const float t = time > 0.0f ? climb_.timer / time : 1.0f;
    // The curve turns the share of time passed into a share of the height. At 0.1 s of 0.4 s it is
    // read at 0.25; if it gives 0.5 there, a climb of 1.5 stands 0.75 above its start.
    const float lift = roster ? roster->wallJumpCurve.Evaluate(t) : t;
    const Vector2 p{climb_.start.x, climb_.start.y + climb_.height * lift};
    if (Rigidbody2D* rb = Body()) {
        rb->SetPosition(p);
        rb->SetVelocity({});  // the lift alone moves it
    }
    transform()->SetPosition({p.x, p.y, transform()->position().z});
    const Vector3 now = transform()->position();
    // The ray starts one unit behind the body and looks forward. When it no longer meets ground,
    // the top of the wall has been passed and the turn upright begins. Clearing wallJumping makes
    // that happen once for each climb.
    if (wallJumping && !Physics2D::Raycast({now.x - 1.0f, now.y}, {1.0f, 0.0f}, climb_.skinHeight,
                                           Mask({GroundCollisionLayer}))) {
        wallJumping = false;
        upright_ = {true, transform()->eulerAngles().z, 0.0f};
    }
}

void PlayerObject::UprightStep(float dt) {
    const float time = PlayerController::instance ? PlayerController::instance->wallJumpTime : 0.4f;
    upright_.timer += dt;
    const float t = time > 0.0f ? std::min(1.0f, upright_.timer / time) : 1.0f;
    if (upright_.timer >= time) upright_.active = false;
    if (!upright_.active && t < 1.0f) return;
    const float angle = LerpAngle(upright_.from, 0.0f, t);
    transform()->SetEulerAngles({0.0f, 0.0f, angle});
    if (Rigidbody2D* rb = Body()) rb->SetRotation(angle);
}

void PlayerObject::DeadHandler() {
    reloadDelay -= Time::deltaTime;
    // A tap skips the rest of the wait. It sets exactly 0, and the next frame's countdown takes it
    // below, which is what Update waits for.
    if (inputDown && reloadDelay > 0.0f) reloadDelay = 0.0f;
}

// ---- per fixed step ---------------------------------------------------------------------------

void PlayerObject::FixedUpdate() {
    if (!Live()) return;
    if (!GameController::PAUSE) {
        SampleInput();
        StepInput();
    }
    const float dt = Time::fixedDeltaTime;
    // A death stops a climb or turn in progress, or these would go on moving the dead body.
    if (currentState == PlayerStates::Dead || currentState == PlayerStates::Dying) climb_.active = upright_.active = false;
    if (upright_.active) UprightStep(dt);
    switch (currentState) {
        case PlayerStates::Jumping:
            // Only a take-off sets the timer to 0, and JumpStep moves it on, so the curve is built
            // once at the start of a jump.
            if (currentJumpTimer == 0.0f) CreateJumpCurve();
            if (currentJumpTimer < PlayerVars::bodyTuning.JumpTime) JumpStep(Time::fixedDeltaTime);
            break;
        case PlayerStates::Falling:
            // Stop has ended the jump but the body still stands outside physics; this gives it
            // back. After a release of the press that is in the same step, after a finished curve
            // in the next.
            if (shouldStop) Release();
            break;
        case PlayerStates::Grounded: GroundProbe(); break;
        case PlayerStates::InWater:
        case PlayerStates::OnVine:
        case PlayerStates::InQuickSand: SurfaceStep(Time::fixedDeltaTime); break;
        case PlayerStates::OnWall:
        case PlayerStates::Dead:
        case PlayerStates::Dying: break;
    }
    // Last, so that the climb's lift decides where the body is for this step's physics.
    if (climb_.active) ClimbStep(dt);
}

void PlayerObject::CreateJumpCurve() {
    SetKinematic(true);
    // The run may have moved the body already in this step, aimed from the ground: the jump
    // takes over from here, or the move would pull it back down into the ground it leaves.
    if (Rigidbody2D* rb = Body()) rb->CancelMovePosition();
    lastPos = transform()->position();
    if (const GameSkin* skin = CurrentSkin()) {
        Audio::Play(skin->jump);
        Audio::Play(skin->exert);
    }
    jumpStartPos = transform()->position();
    PlayerVars* vars = PlayerVars::instance;
    if (!vars) return;
    currentJumpCurve = vars->jumpCurve;
    // Copied at each take-off into the shared tuning, which is what the timer tests in this class
    // compare with.
    PlayerVars::bodyTuning.JumpTime = vars->JumpTime;
    jumpStartDifference = 1.0f;
    PlayerObject* other = otherPlayerObject.get();
    // The curve is stretched only when two characters play and the partner is ahead. With a last
    // key at 1 and the partner 3 units away, the scale is 3 / 1 + 1 = 4, applied to times and
    // values alike.
    if (other && transform()->position().x < other->transform()->position().x &&
        PlayerController::numCharacters != 1 && !vars->jumpCurve.keys.empty()) {
        const float last = vars->jumpCurve.keys.back().time;
        const float dx = std::fabs(other->transform()->position().x - transform()->position().x);
        const float scale = last > 0.0f ? dx / last + 1.0f : 1.0f;
        jumpStartDifference = scale;
        AnimationCurve scaled = vars->jumpCurve;
        for (auto& key : scaled.keys) {
            key.time *= scale;
            key.value *= scale;
        }
        currentJumpCurve = scaled;
    }
}

void PlayerObject::JumpStep(float dt) {
    PlayerVars* vars = PlayerVars::instance;
    PlayerController* roster = PlayerController::instance;
    // Without a curve the jump cannot be placed, so it ends at once and the body falls.
    if (!vars || currentJumpCurve.keys.empty() || vars->jumpCurve.keys.empty()) {
        Stop();
        return;
    }
    const float jumpTime = PlayerVars::bodyTuning.JumpTime;
    // The timer counts ticks, not seconds: at a curve speed of 1, a step of 0.02 s adds about 1.2.
    currentJumpTimer += vars->jumpSpeed.Evaluate(currentJumpTimer) / kJumpTick * dt;
    const float T = currentJumpCurve.keys.back().time;
    const float T0 = vars->jumpCurve.keys.back().time;
    const float runSpeed = roster ? roster->runSpeed : 6.0f;
    const Vector3 pos = transform()->position();
    // Dividing by T / T0 takes a stretch out of the height again. For a curve stretched four
    // times, a peak of 2 is read as 8, and 8 / 4 gives 2.
    const float height = currentJumpCurve.Evaluate(T * std::min(currentJumpTimer, jumpTime) / jumpTime) / (T / T0);
    // The height is measured from the take-off point, so errors do not add up over the steps,
    // while x advances from the present position.
    Vector3 target{pos.x + runSpeed * dt, jumpStartPos.y + height, 0.0f};

    const Vector3 delta = target - lastPos;
    const float distance = Vector2{delta.x, delta.y}.magnitude();
    const Vector2 direction = distance > 0.0f ? Vector2{delta.x, delta.y} / distance : Vector2{1.0f, 0.0f};
    if (BoxCollider2D* box = Collider(); box && distance > 0.0f) {
        const Bounds b = box->bounds();
        const Vector2 size = Scaled(box->size(), transform()->lossyScale());
        // The lower limit keeps a very small collider from ending up with a zero or negative sweep
        // box.
        const Vector2 sweepSize{std::max(0.05f, size.x - 2.0f * kSweepSkin), std::max(0.05f, size.y - 2.0f * kSweepSkin)};
        const RaycastHit2D hit = Physics2D::BoxCast(XY(b.center), sweepSize, transform()->eulerAngles().z, direction,
                                                    distance,
                                                    Mask({GroundCollisionLayer, "Death", NoJumpCollisionLayer}));
        // A surface facing almost the same way as the movement is being left, not hit, so it does
        // not stop the body. Running straight into a surface gives a value near -1.
        if (hit && !hit.collider->isTrigger() && Vector2::Dot(hit.normal, direction) < 0.9f) {
            const bool onNoJump = OnLayer(hit.collider->gameObject(), NoJumpCollisionLayer);
            // A one-way ledge stops only a descending body; ground and death colliders stop it in
            // either direction.
            if (direction.y < 0.0f || !onNoJump) {
                target = lastPos + Vector3{direction.x, direction.y, 0.0f} * hit.distance;
                // The body is moved only as far as the hit, and a full timer makes the test at the
                // end finish the jump.
                currentJumpTimer = jumpTime;
                if (OnLayer(hit.collider->gameObject(), "Death")) {
                    if (roster) roster->KillBothPlayers("Died by jumping into a death collider");
                    // Returns before Stop below, which would set the state to Falling after the
                    // death.
                    return;
                }
            }
        }
    }
    Vector3 moved = target - lastPos;
    // Limits a single step to 100 units.
    if (moved.magnitude() > 100.0f) moved = moved.normalized() * 100.0f;
    const Vector3 next{lastPos.x + moved.x, lastPos.y + moved.y, pos.z};
    transform()->SetPosition(next);
    // Transform and rigid body are set together, so that neither pulls the body back to an older
    // place.
    if (Rigidbody2D* rb = Body()) rb->SetPosition(XY(next));
    // Release uses this speed to decide how fast the body starts to fall.
    currentVelocity = (next - lastPos) / dt;
    lastPos = next;
    if (currentJumpTimer >= jumpTime) Stop();
}

// Only marks the end. The body is not given back to physics until Release, which FixedUpdate or a
// floor contact calls.
void PlayerObject::Stop() {
    shouldStop = true;
    currentState = PlayerStates::Falling;
    Audio::Stop("SFX_Running_Lp");
    Audio::Stop("SFX_WallSlide");
}

void PlayerObject::Release() {
    const float runSpeed = PlayerController::instance ? PlayerController::instance->runSpeed : 6.0f;
    if (Rigidbody2D* rb = Body()) {
        rb->SetIsKinematic(false);
        rb->SetPosition(XY(transform()->position()));
        // The body leaves the curve going down, at releaseDropSpeed or faster. With a drop speed
        // of 3, rising at 5 becomes -3, while falling at 8 stays -8.
        rb->SetVelocity({runSpeed, std::min(currentVelocity.y, -PlayerVars::bodyTuning.releaseDropSpeed)});
    }
    currentVelocity = {};
    if (OtherReady()) OtherTakesTurn();
    shouldStop = false;
    // A timer at JumpTime means that no jump is running; JumpStep and the contact code both test
    // for it.
    currentJumpTimer = PlayerVars::bodyTuning.JumpTime;
}

void PlayerObject::GroundProbe() {
    Rigidbody2D* rb = Body();
    if (rb) {
        // A running body is kept upright in every step, whatever turn a contact gave it.
        rb->SetAngularVelocity(0.0f);
        rb->SetRotation(0.0f);
    }
    BoxCollider2D* box = Collider();
    if (!box || !box->isActiveAndEnabled()) return;
    const Bounds b = box->bounds();
    const Vector2 size = Scaled(box->size(), transform()->lossyScale());
    // Any ground within 0.25 units below keeps the body Grounded, so small gaps and bumps do not
    // start a fall.
    if (Physics2D::BoxCast(XY(b.center), size, 0.0f, {0.0f, -1.0f}, 0.25f,
                           Mask({GroundCollisionLayer, NoJumpCollisionLayer})))
        return;
    currentState = PlayerStates::Falling;
    // Starts the grace for a late press. hasJumped is left false, which tells this fall from the
    // end of a jump.
    leftGroundAt_ = Time::fixedTime;
    if (Animator* anim = Anim()) anim->SetBool("Jump", true);
    const float runSpeed = PlayerController::instance ? PlayerController::instance->runSpeed : 6.0f;
    // The roster pushes only grounded bodies, so the running speed has to be handed over here or
    // the body would drop straight down.
    if (rb) rb->SetVelocity({runSpeed, 0.0f});
    PlayerObject* other = otherPlayerObject.get();
    if (other && ((myTurn && other->currentState == PlayerStates::Grounded) ||
                  other->currentState == PlayerStates::OnVine))
        OtherTakesTurn();
}

// ---- contacts ---------------------------------------------------------------------------------

namespace {
// Walls are met while running to the right, so their normals point left. The limit allows about 75
// degrees of slope, and a normal of (-0.7, 0.7) counts as both wall and floor.
bool IsWallNormal(Vector2 n) { return Vector2::Dot(n, {-1.0f, 0.0f}) > 0.25f; }
bool IsFloorNormal(Vector2 n) { return Vector2::Dot(n, {0.0f, 1.0f}) > 0.25f; }
}  // namespace

void PlayerObject::OnCollisionEnter2D(Collision2D& collision) {
    if (!Live()) return;
    GameObject* other = collision.gameObject.get();
    if (!other) return;
    const bool ground = OnLayer(other, GroundCollisionLayer);
    const bool noJump = OnLayer(other, NoJumpCollisionLayer);
    if (!ground && !noJump) return;
    if (CarriesFinishLine(other)) return;
    bool wall = false, floor = false;
    Vector2 wallPoint;
    for (const ContactPoint2D& c : collision.contacts) {
        // The first wall contact gives the point the body is placed against.
        if (IsWallNormal(c.normal) && !wall) {
            wall = true;
            wallPoint = c.point;
        }
        if (IsFloorNormal(c.normal)) floor = true;
    }
    // One-way ledges: a body rising through (or meeting the side of) one passes.
    if (noJump && !floor) {
        collision.enabled = false;
        return;
    }
    // Sliding down a wall onto the floor lands the body, even if the wall is still touched.
    if (currentState == PlayerStates::OnWall && floor) {
        Land();
        return;
    }
    if (wall && !other->CompareTag(UnclimbableWallCollisionTag) && !noJump) {
        // The count goes on from wall to wall, so climbs cannot be strung together without limit.
        // It starts again after a landing, or when this contact includes a floor.
        if (!wallClimbing || floor) wallJumpsDone = 0;
        wallClimbing = true;
        // Only a falling body is turned and moved onto the wall; in other states it clings where
        // it is.
        ClingToWall(currentState == PlayerStates::Falling, wallPoint);
        return;
    }
    // A floor met in the Jumping state is not handled here, as the sweep in JumpStep ends that
    // jump first.
    if (floor && currentState == PlayerStates::Falling) {
        if (jumpLandPfx) jumpLandPfx->Play();
        Audio::Stop("SFX_WallSlide");
        // The first landing after a reset is the drop into the level: it gives no running sound,
        // but lets presses count from now on.
        if (hasDoneIntroLanding)
            Audio::Play("SFX_Running_Lp");
        else
            hasDoneIntroLanding = true;
        Land();
    }
}

void PlayerObject::ClingToWall(bool rotateAndMove, Vector2 contactPoint) {
    Rigidbody2D* rb = Body();
    if (rotateAndMove) {
        Audio::Stop("SFX_WallSlide");
        if (rb) rb->SetRotation(90.0f);
        transform()->SetEulerAngles({0.0f, 0.0f, 90.0f});
        // Onto the contact point with the collider's face, not its centre: a centre on the
        // point would sink half the body into the wall.
        const float half = Collider() ? Collider()->bounds().extents.x : 0.0f;
        // With the contact at x = 10 and a half width of 0.5, the centre goes to 9.5.
        const Vector2 at{contactPoint.x - half, transform()->position().y};
        transform()->SetPosition({at.x, at.y, transform()->position().z});
        if (rb) rb->SetPosition(at);
    }
    Audio::Stop("SFX_Running_Lp");
    EnterWall();
}

// Ends any jump by filling its timer, and clears hasJumped so that WallHandler accepts the next
// press. The sliding starts from rest.
void PlayerObject::EnterWall() {
    currentState = PlayerStates::OnWall;
    Audio::Play("SFX_WallSlide");
    currentJumpTimer = PlayerVars::bodyTuning.JumpTime;
    currentVelocity = {};
    if (Rigidbody2D* rb = Body()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0.0f);
    }
    hasJumped = false;
    if (OtherReady()) OtherTakesTurn();
}

// Release comes first because it sets a falling speed, and the zero velocity at the end has to
// overwrite it.
void PlayerObject::Land() {
    if (shouldStop) Release();  // see the floor contact below
    currentState = PlayerStates::Grounded;
    if (CameraScript::instance) CameraScript::instance->SetLastPlatformHeight(transform()->position().y);
    hasJumped = false;
    wallClimbing = false;
    Rigidbody2D* rb = Body();
    // Rotation is locked only when the body hardly spins, below 30 degrees a second. A take-off
    // unlocks it again.
    if (rb && std::fabs(rb->angularVelocity()) < 30.0f) rb->SetFreezeRotation(true);
    // If neither this body nor its partner could take a press, the turn would be lost; the one
    // that lands picks it up.
    if (!OtherReady() && !myTurn) SetMyTurn();
    if (rb) rb->SetVelocity({});
}

void PlayerObject::OnCollisionStay2D(Collision2D& collision) {
    if (!Live() || currentState == PlayerStates::Dead || currentState == PlayerStates::Dying) return;
    GameObject* other = collision.gameObject.get();
    // Catches landings the look-ahead in LandingCue did not announce: the body already touches
    // something while its jumping clip still plays.
    if (Animator* anim = Anim()) {
        const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
        if (!info.IsName("Idle") && info.IsName("Jumping")) {
            anim->SetTrigger("Landing");
            anim->SetBool("Jump", false);
            Audio::Play("Land");
        }
    }
    // Worked out before the loop, so that the result does not depend on the order of the contacts.
    bool anyWall = false;
    for (const ContactPoint2D& c : collision.contacts) anyWall = anyWall || IsWallNormal(c.normal);
    const bool climbable = other && !other->CompareTag(UnclimbableWallCollisionTag);
    Rigidbody2D* rb = Body();
    for (const ContactPoint2D& c : collision.contacts) {
        // Far more lenient than the test at first contact: almost any normal pointing upwards
        // counts as floor. The loop ends there, so one floor contact settles the matter.
        if (Vector2::Dot(c.normal, {0.0f, 1.0f}) > 0.01f) {
            wallJumpsDone = 0;
            if (currentState == PlayerStates::Falling) {
                // A jump that ended against this floor still has its release to come: do it
                // now, or the body would stand kinematic, sunk into the floor, and be thrown
                // down at the release speed at the next edge. Landing does the same.
                if (shouldStop) Release();
                if (jumpLandPfx) jumpLandPfx->Play();
                currentState = PlayerStates::Grounded;
                if (CameraScript::instance) CameraScript::instance->SetLastPlatformHeight(transform()->position().y);
            }
            const float angle = Angle360(transform()->eulerAngles().z);
            // Rights a body that has come to rest on its side or tilted by more than 2 degrees.
            // up() is read after the rotation is cleared, so the shift goes straight down by half
            // the width: 0.5 for a body one unit wide.
            if (rb && std::fabs(rb->angularVelocity()) < 0.01f && rb->velocity() == Vector2{} && angle > 2.0f &&
                angle < 358.0f) {
                transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
                rb->SetRotation(0.0f);
                rb->SetFreezeRotation(false);
                const float halfWidth = Collider() ? Collider()->bounds().extents.x : 0.0f;
                const Vector3 moved = transform()->position() + transform()->up() * -halfWidth;
                transform()->SetPosition(moved);
                rb->SetPosition(XY(moved));
            }
            hasJumped = false;
            break;
        }
        // Reached when no floor contact came earlier in the list. After EnterWall the state is
        // OnWall, so later contacts do not repeat it.
        if (currentState == PlayerStates::Falling && anyWall && climbable) EnterWall();
    }
    // Something was met in the middle of a jump without a floor, since a floor contact clears
    // hasJumped above. The curve is ended and the body set back by one time step of travel: at a
    // speed of 6 and 0.02 s, that is 0.12 units.
    if (hasJumped && currentJumpTimer < PlayerVars::bodyTuning.JumpTime) {
        Audio::Stop("SFX_WallSlide");
        currentJumpTimer = PlayerVars::bodyTuning.JumpTime;
        if (rb) {
            const Vector2 back = XY(transform()->position()) - rb->velocity() * Time::deltaTime;
            transform()->SetPosition({back.x, back.y, transform()->position().z});
            rb->SetPosition(back);
            rb->SetIsKinematic(false);
        }
    }
}

// ---- turns ------------------------------------------------------------------------------------

bool PlayerObject::OtherReady() const { return Ready(otherPlayerObject.get()); }

void PlayerObject::OtherTakesTurn() {
    if (PlayerObject* other = otherPlayerObject.get()) other->SetMyTurn();
}

void PlayerObject::SetMyTurn() {
    // With one character the turn does not move at all. PlayerController::SwitchCharacters sets
    // the count to 2 around its call for this reason.
    if (PlayerController::numCharacters != 2) return;
    myTurn = true;
    if (turnPFX) {
        turnPFX->SetActive(true);
        if (auto* ps = turnPFX->GetComponent<ParticleSystem>(); ps && !ps->isPlaying()) ps->Play();
    }
    if (PlayerObject* other = otherPlayerObject.get()) {
        // Taken from the partner in the same call, so that a press is not answered by both bodies.
        other->myTurn = false;
        if (other->turnPFX) {
            if (auto* ps = other->turnPFX->GetComponent<ParticleSystem>(); ps && ps->isPlaying()) ps->Stop();
            other->turnPFX->SetActive(false);
        }
    }
}

// ---- reset, dressing --------------------------------------------------------------------------

void PlayerObject::Reset() {
    ++drowningGeneration_;
    if (characterArt) characterArt->SetActive(true);
    Prefs::Save();
    Audio::Stop("SFX_QuickSandFall");
    Audio::Stop("Underwater_Loop");

    currentState = PlayerStates::Grounded;
    // Set equal to the new state, so that the next step does not see a change.
    lastState = PlayerStates::Grounded;
    transform()->SetPosition(startPos);
    measuredTime_ = -1.0;  // a jump back to the start is no movement
    movedVelocity_ = {};
    // Longer than the 0.5 s set in Start: a death after a reset waits 2.5 s, or until a tap.
    reloadDelay = 2.5f;
    if (PlayerController::instance) PlayerController::instance->SetEnabled(true);
    if (Rigidbody2D* rb = Body()) {
        rb->SetPosition(XY(startPos));
        rb->SetVelocity({});
        rb->SetAngularVelocity(0.0f);
        // Set directly, because SetKinematic(false) leaves a static body as it is.
        rb->SetBodyType(RigidbodyType2D::Dynamic);
        rb->SetGravityScale(PlayerVars::bodyTuning.gravityModifier);
    }
    if (BoxCollider2D* box = Collider()) box->SetEnabled(true);
    if (characterArt)
        characterArt->ForEachComponentInChildren<Drawable>(true, [](Drawable* d) { d->SetEnabled(true); });
    if (trailObject_ && trail_) trailObject_->SetActive(true);
    if (playerID == 1) SetMyTurn();
    transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
    if (Rigidbody2D* rb = Body()) rb->SetRotation(0.0f);
    if (deathPFX) {
        deathPFX->Clear(true);
        if (deathPFX->isPlaying()) deathPFX->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    }
    ApplyCharacterColours();

    currentJumpTimer = 0.0f;
    hasJumped = false;
    shouldStop = false;
    wallClimbing = wallJumping = false;
    wallJumpsDone = 0;
    currentVelocity = {};
    inputDown = inputUp = inputPersist = false;
    pressSeen_ = releaseSeen_ = false;
    // Times far in the past stand for "none", so that an old press or an old edge cannot start a
    // jump in the new round.
    pressStepTime_ = -1000.0;
    leftGroundAt_ = bufferedPressAt_ = -1000.0;
    bufferedHeld_ = false;
    climb_ = {};
    upright_ = {};
    // The next floor contact counts as the drop into the level again.
    hasDoneIntroLanding = false;
    // The touch that asked for the reset must not jump as well; SampleInput takes no touches while
    // this is set.
    GameController::InputConsumed = true;
    if (PlayerController::instance) PlayerController::instance->SetScore(0);
}

// Needs both colours of a pair. A character with fewer leaves that part of the effect with the
// colours it had.
void PlayerObject::ApplyCharacterColours() {
    if (!deathPFX) return;
    auto* recolour = deathPFX->gameObject()->GetComponent<PFXRecolour>();
    const GameSkin* skin = CurrentSkin();
    if (!recolour || !skin) return;
    if (skin->puffColors.size() >= 2) recolour->SetColours(skin->puffColors[0], skin->puffColors[1], 0);
    if (skin->explodyBitsColors.size() >= 2)
        recolour->SetColours(skin->explodyBitsColors[0], skin->explodyBitsColors[1], 1);
    recolour->Recolour();
}

// Looked up by index each time instead of kept as a pointer, which a refilled catalogue would
// leave dangling.
const GameSkin* PlayerObject::CurrentSkin() const {
    return PlayerController::instance ? PlayerController::instance->SkinAt(skinIndex_) : nullptr;
}

void PlayerObject::SetCurrentSkin(const GameSkin& skin) { skinIndex_ = skin.Index(); }

// An unknown index is logged and the present look stays, so the body is not left without art.
void PlayerObject::SwapSkin(int skinIndex) {
    const GameSkin* skin = PlayerController::instance ? PlayerController::instance->SkinAt(skinIndex) : nullptr;
    if (!skin) {
        Debug::LogError("SwapSkin: no character at index " + std::to_string(skinIndex));
        return;
    }
    SwapSkin(*skin);
}

// Builds new art in place of the old and carries over its scale and rotation, which are read
// before the old object is destroyed. The chosen character is recorded before the scene is needed,
// so CurrentSkin is right even without a scene.
void PlayerObject::SwapSkin(const GameSkin& skin) {
    Vector3 artScale{1, 1, 1};
    Quaternion artRotation;
    if (GameObject* old = characterArt.get()) {
        artScale = old->transform()->localScale();
        artRotation = old->transform()->localRotation();
        Destroy(old);
    }
    SetCurrentSkin(skin);
    Scene* scene = Scene::Current();
    if (!scene) return;
    GameObject* art = scene->CreateGameObject("Art", transform());
    art->SetLayer(gameObject()->layer());
    art->transform()->SetLocalPosition(characterArtOffset);
    // The model's own turn (a three-quarter view of an animal facing +x) stays; the art has no
    // rotation of its own in the world's plane.
    art->transform()->SetLocalRotation(artRotation);
    art->transform()->SetLocalScale(artScale);
    auto* model = art->AddComponent<ModelRenderer>();
    model->model = skin.CurrentModel();
    model->sortingOrder = 10;
    auto* anim = art->AddComponent<Animator>();
    anim->SetController(skin.CurrentAnimator());
    // Both references must move to the new object, or Anim() would go on giving the animator of
    // the destroyed art.
    characterArt = art;
    anim_ = anim;

    // Read before the old trail is destroyed, so that the new one sits in the same place. If no
    // template is found, the old trail stays.
    const Vector3 trailLocal = trailObject_ ? trailObject_->transform()->localPosition() : Vector3{};
    GameObject* trailTemplate = nullptr;
    if (!skin.playerTrail.empty())
        if (Content* content = Content::Current()) trailTemplate = content->Template(skin.playerTrail);
    if (trailTemplate) {
        if (trailObject_) Destroy(trailObject_.get());
        GameObject* trail = Instantiate(trailTemplate, transform());
        trail->transform()->SetLocalPosition(trailLocal);
        trailObject_ = trail;
        trail_ = trail->GetComponentInChildren<TrailRenderer>(true);
    } else if (!skin.playerTrail.empty()) {
        Debug::LogError("ERROR: No playerTrail set for " + skin.name +
                        " character!\n -* Using Previous playerTrail to avoid CRASH! *- ");
        Debug::LogError("ERROR: No playerTrail set for " + skin.name + " character!");
    }
    // Comes after the new character is recorded, since the colours are taken from CurrentSkin().
    ApplyCharacterColours();
}

void PlayerObject::EnableTrail(bool enabled) {
    if (!trailObject_) return;
    // Old points are removed before the trail shows again, or a streak would be drawn from where
    // it was last seen.
    trailObject_->ForEachComponentInChildren<TrailRenderer>(true, [](TrailRenderer* t) { t->Clear(); });
    trailObject_->SetActive(enabled);
}

// Shifts the jump's reference points along with the body. Otherwise the next JumpStep would take
// the shift for movement, or pull the body back to the old take-off height.
void PlayerObject::MoveTransformWithLastPos(Vector3 diff) {
    const Vector3 p = transform()->position() + diff;
    transform()->SetPosition(p);
    if (Rigidbody2D* rb = Body()) rb->SetPosition(XY(p));
    lastPos = lastPos + diff;
    jumpStartPos = jumpStartPos + diff;
}

// ---- hook -------------------------------------------------------------------------------------

Vector3 PlayerObject::Position() const { return transform()->position(); }

void PlayerObject::MovePosition(Vector2 position) {
    if (Rigidbody2D* rb = Body()) rb->MovePosition(position);
}

void PlayerObject::SetKinematic(bool kinematic) {
    if (Rigidbody2D* rb = Body()) {
        // A static body is not woken by a request to leave the kinematic state; Reset is what
        // makes it dynamic again.
        if (rb->bodyType() == RigidbodyType2D::Static && !kinematic) return;
        rb->SetIsKinematic(kinematic);
    }
}

void PlayerObject::SetGravityScale(float scale) {
    if (Rigidbody2D* rb = Body()) rb->SetGravityScale(scale);
}

// Gives an empty name when there is no roster or no matching index, and the roster's search then
// falls back on its own chosen index.
std::string PlayerObject::CharacterName() const {
    const GameSkin* skin = CurrentSkin();
    return skin ? skin->name : std::string();
}

int PlayerObject::CharacterAge() const {
    const GameSkin* skin = CurrentSkin();
    return skin ? skin->CurrentAge() : 0;
}

}  // namespace tw
