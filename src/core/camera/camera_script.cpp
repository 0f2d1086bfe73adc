/*
 * Turns a fresh touch into the start of a run, then moves the camera once per fixed step. Awake
 * registers one instance and Start measures the offsets from the scene as it was laid out. Update
 * asks MayStartRun, and StartRun sets hasStarted, which lets FixedUpdate hand FollowedPoint's
 * result to Follow. lastPos carries the camera position from step to step, while cameraCenter ties
 * the landings reported through SetLastPlatformHeight to the vertical band. The view tests work in
 * any game state and share boundsCache and frustumPlanes.
 */
#include "core/camera/camera_script.h"

#include <algorithm>
#include <cmath>

#include "access/accessibility.h"
#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/gui/event_system.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "util/stored_keys.h"

namespace tw {
namespace {

// The critically damped follow of a spring, as game cameras use it: reaches the target without
// overshooting, in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // A step of no length must leave both position and velocity alone.
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (out > target)) {  // passed it: stop there
        out = target;
        velocity = 0.0f;
    }
    return out;
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const Vector2 d = target - current;
    const float dist = d.magnitude();
    // The zero test keeps the division below defined even when maxDelta is negative.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d * (maxDelta / dist);
}

Vector2 InsideUnitCircle() {
    const float angle = Random::Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(Random::Value());  // uniform over the disc, not bunched at the centre
    return {std::cos(angle) * r, std::sin(angle) * r};
}

// Used both to allow the starting tap and to let the camera follow, so the two agree on which
// states block them.
bool FollowsInState(GameStates s) { return s != GameStates::EOR && s != GameStates::MAIN_MENU; }

}  // namespace

void CameraScript::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("followTopYBound", followTopYBound);
    v("followBottomYBound", followBottomYBound);
    v("cameraCenterLerpTime", cameraCenterLerpTime);
    v("followSpeedY", followSpeedY);
    v("vessiksYOffsetMagic", vessiksYOffsetMagic);
    v("xSmooth", xSmooth);
    v("ySmooth", ySmooth);
}

void CameraScript::Methods(MethodTable& m) {
    m.Add("Reset", &CameraScript::Reset);
    m.Add("SetLastPlatformHeight", &CameraScript::SetLastPlatformHeight);
    m.Add("ToggleXsmooth", &CameraScript::ToggleXsmooth);
    m.Add("ToggleYSmooth", &CameraScript::ToggleYSmooth);
}

void CameraScript::Awake() {
    // The first instance stays registered. Only this component goes, not its object, and the other
    // callbacks compare instance with this so a duplicate does nothing meanwhile.
    if (instance && instance != this) {
        Debug::LogWarning("A second CameraScript on '" + gameObject()->name() + "' removes itself");
        tw::Destroy(this);
        return;
    }
    instance = this;
    CameraHook::instance = this;
    initPos = transform()->position();
    startPos = lastPos = initPos;  // a reset before the first frame has somewhere to go
}

void CameraScript::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // The hook is cleared only if it still points here, so another camera registered in the
    // meantime is kept.
    if (CameraHook::instance == this) CameraHook::instance = nullptr;
}

void CameraScript::Start() {
    if (instance != this) return;
    transform()->SetPosition(initPos);
    boundsCache = Bounds(Vector3::zero(), Vector3::one());
    m_cam = GetComponent<Camera>();

    PlayerObject* first = PlayerObject::players[0];
    PlayerObject* second = PlayerObject::players[1];
    playerObjects[0] = first ? first->gameObject() : nullptr;
    playerObjects[1] = second ? second->gameObject() : nullptr;

    const Vector3 pos = transform()->position();
    // Band centre and landing height start out equal, at the first body's height, so no ease is
    // pending when the run begins.
    if (first) lastPlatformHeight = cameraCenter = first->transform()->position().y;
    YOffset = vessiksYOffsetMagic;
    lastY = pos.y + vessiksYOffsetMagic;
    float leftX = pos.x;
    bool anyBody = false;
    for (PlayerObject* body : {first, second}) {
        if (!body) continue;
        const float x = body->transform()->position().x;
        leftX = anyBody ? std::min(leftX, x) : x;
        anyBody = true;
    }
    // Measured from the leftmost body: with the camera at x 2 and bodies at -3 and -1, xOffset is
    // 5, and Follow adds it to the followed x.
    xOffset = pos.x - leftX;
    if (m_cam) startOrthographicSize_ = m_cam->orthographicSize;
    if (first && second) {
        const Vector3 d = second->transform()->position() - first->transform()->position();
        startBodiesDistance_ = {std::fabs(d.x), std::fabs(d.y)};
    }
    lastPos = startPos = pos;
    // The frame rate belongs to the app shell; the engine has no per-app cap to set here.
}

// Puts the camera back where Start found it and re-arms the starting tap. lastPos has to move
// along with the transform, because Follow continues from lastPos and would otherwise pull the
// camera back to the old place.
void CameraScript::Reset() {
    transform()->SetPosition(startPos);
    hasStarted = false;
    lastPos = startPos;
    lastY = startPos.y;
}

// ---- starting the run -------------------------------------------------------------------------

bool CameraScript::MayStartRun() const {
    if (!FollowsInState(GameController::currentState)) return false;
    if (GameController::InputConsumed || Input::touchCount() == 0) return false;
    // Only the frame in which the finger lands counts, so a finger held down from before cannot
    // start a run.
    if (Input::GetTouch(0).phase != TouchPhase::Began) return false;
    // A tap on the interface belongs to the button under it.
    if (EventSystem::IsPointerOverGameObject()) return false;
    if (hasStarted) return false;
    if (const PanelsHook* panels = PanelsHook::instance)
        if (panels->IsPanelShown("Popups") || panels->IsPanelShown("CharacterSelect")) return false;
    return true;
}

void CameraScript::Update() {
    if (instance != this || !MayStartRun()) return;
    PlayerObject* body = PlayerObject::CurrentPlayer();
    // hasStarted stays false here, so a tap made before the landing is dropped and the player has
    // to tap again.
    if (!body || !body->hasDoneIntroLanding) return;
    StartRun(*body);
}

void CameraScript::StartRun(PlayerObject& body) {
    GameController::currentState = GameStates::PLAYING;
    const GameSkin* skin = PlayerController::instance ? PlayerController::instance->CurrentRunnerSkin() : nullptr;
    // The flag is set even when the skin has no sound, so the select sound is tried once until
    // something clears RoarPlayed.
    if (!PlayerController::RoarPlayed) {
        if (skin && !skin->select.empty()) Audio::Play(skin->select);
        PlayerController::RoarPlayed = true;
    }
    if (auto* panels = PanelsHook::instance) panels->SwitchToScreen("Nav", "HUD");
    StoredKeys::WriteFlag(StoredKeys::PlayedGameOnce, true);
    if (auto* analytics = AnalyticsHook::instance) {
        nlohmann::ordered_json params;
        params["name"] = body.CharacterName();
        params["habitat"] = std::string(StoredKeys::MemberName(GameController::CurrentEnvironment));
        params["characterlevel"] = body.CharacterAge();
        analytics->Event("character_collected", params);
    }
    // The bodies are released from kinematic mode here, which hands them to the physics as the run
    // starts.
    if (PlayerObject* first = PlayerObject::players[0]) first->SetKinematic(false);
    if (PlayerController::numCharacters == 2)
        if (PlayerObject* second = PlayerObject::players[1]) second->SetKinematic(false);
    hasStarted = true;
    if (auto* analytics = AnalyticsHook::instance) {
        // The analytics service's progression start: the level is the character's home.
        nlohmann::ordered_json params;
        params["status"] = "start";
        // Without a current skin the environment being played stands in for the character's home.
        params["level"] = std::string(StoredKeys::MemberName(skin ? skin->environmentFoundIn : GameController::CurrentEnvironment));
        params["score"] = 0;
        analytics->Event("progression", params);
    }
}

// ---- following --------------------------------------------------------------------------------

bool CameraScript::FollowedPoint(float& x, float& y) {
    // playerObjects was filled in Start, so a body that was absent then, or whose object is gone
    // now, is not followed as one of a pair.
    PlayerObject* a = playerObjects[0] ? PlayerObject::players[0] : nullptr;
    PlayerObject* b = playerObjects[1] ? PlayerObject::players[1] : nullptr;
    if (PlayerController::numCharacters != 2 || !a || !b) {
        PlayerObject* body = PlayerObject::CurrentPlayer();
        // With no current player, whichever recorded body exists is followed; with none at all the
        // caller skips the step.
        if (!body) body = a ? a : b;
        if (!body) return false;
        leftMostPlayer = bottomMostPlayer = body->transform()->position();
        x = leftMostPlayer.x;
        y = bottomMostPlayer.y;
        return true;
    }
    const Vector3 pa = a->transform()->position();
    const Vector3 pb = b->transform()->position();
    leftMostPlayer = pa.x <= pb.x ? pa : pb;
    bottomMostPlayer = pa.y < pb.y ? pa : pb;  // a tie takes the second
    // Left edge plus half the gap is the midpoint: bodies at x 2 and 6 give 4. The height comes
    // from the lower body instead.
    x = leftMostPlayer.x + std::fabs(pa.x - pb.x) * 0.5f;
    y = bottomMostPlayer.y;
    return true;
}

void CameraScript::FixedUpdate() {
    if (instance != this) return;
    const float dt = Time::fixedDeltaTime;
    if (FollowsInState(GameController::currentState) && hasStarted) {
        float x = 0.0f, y = 0.0f;
        if (FollowedPoint(x, y)) Follow(x, y, dt);
    }
    // Runs outside the state check, so an ease already under way finishes even when the camera is
    // not following.
    StepCentreLerp(dt);
}

void CameraScript::Follow(float followedX, float referenceY, float dt) {
    newXPos = followedX + xOffset;
    newYpos = referenceY + YOffset;
    // Below the band the camera trails the body by the bound. With centre and YOffset 0 and a
    // bound of -1.5, a body at -2 gives a goal of -0.5.
    if (newYpos < cameraCenter + followBottomYBound) {
        lowestY = newYpos - followBottomYBound + YOffset;
        StopCentreLerp();
    } else if (newYpos > lastPlatformHeight + followTopYBound) {
        lowestY = newYpos + YOffset - followTopYBound;
        StopCentreLerp();
    } else {
        lowestY = cameraCenter + YOffset;
    }

    Vector3 pos = transform()->position();
    // Without smoothing the step is capped by speed: 100 units per second is at most 2 units in a
    // 0.02 s step. z keeps the transform's value.
    pos.x = xSmooth ? SmoothDamp(lastPos.x, newXPos, vel.x, 0.2f, dt) : Mathf::MoveTowards(lastPos.x, newXPos, 100.0f * dt);
    pos.y = ySmooth ? SmoothDamp(lastPos.y, lowestY, vel.y, 0.2f, dt)
                    : Mathf::MoveTowards(lastPos.y, lowestY, followSpeedY * dt);

    shakeTimer -= dt;
    if (shakeTimer > 0.0f) {
        const Vector2 target = Vector2::Scale(InsideUnitCircle(), shakeSize);
        // shakeIntesity limits how far the offset may travel in one step, so a small value drifts
        // towards each random target instead of jumping to it.
        const Vector2 offset = MoveTowards({shakeOffset.x, shakeOffset.y}, target, shakeIntesity);
        shakeOffset = {offset.x, offset.y, 0.0f};
        pos.x += shakeOffset.x;
        pos.y += shakeOffset.y;
    }

    transform()->SetPosition(pos);
    // The shaken position is stored too, so the next step's follow starts there and pulls the
    // camera back towards its goal.
    lastPos = pos;
    if (newYpos != lastY) lastY = newYpos;
}

void CameraScript::SetLastPlatformHeight(float _newHeight) {
    // Landings within 0.1 of the last height are ignored, so tiny differences do not restart the
    // ease.
    if (std::fabs(_newHeight - lastPlatformHeight) <= 0.1f) return;
    lastPlatformHeight = _newHeight;
    if (lerpRunning_) cameraCenter = _newHeight;  // a landing during the ease jumps to it
    lerpRunning_ = true;
    // After a jump, start and goal are equal, so the ease runs its time without moving the centre.
    lerpFrom_ = cameraCenter;
    lerpElapsed_ = 0.0f;
}

// Ends the ease by completing it, not by freezing it: the centre takes the landing height at once.
// Follow calls this when the body leaves the band.
void CameraScript::StopCentreLerp() {
    if (!lerpRunning_) return;
    lerpRunning_ = false;
    cameraCenter = lastPlatformHeight;
}

void CameraScript::StepCentreLerp(float dt) {
    if (!lerpRunning_) return;
    lerpElapsed_ += dt;
    // A duration of zero or less finishes on the first step, which also keeps the division below
    // from dividing by zero.
    if (cameraCenterLerpTime <= 0.0f || lerpElapsed_ >= cameraCenterLerpTime) {
        lerpRunning_ = false;
        cameraCenter = lastPlatformHeight;
        return;
    }
    // Easing from 0 to 2 over 0.4 s, the centre stands at 0.5 after 0.1 s.
    cameraCenter = Mathf::Lerp(lerpFrom_, lastPlatformHeight, lerpElapsed_ / cameraCenterLerpTime);
}

// A new shake replaces the one in progress, and its offset grows again from zero.
void CameraScript::Shake(Vector2 a_shakeSize, float a_shakeIntensity, float time) {
    if (Accessibility::ReducedMotion()) return;  // the player asked for a still camera
    shakeSize = a_shakeSize;
    shakeIntesity = a_shakeIntensity;
    shakeTimer = time;
    shakeOffset = Vector3::zero();
}

// ---- view tests -------------------------------------------------------------------------------

bool CameraScript::Test(const Bounds& bounds) {
    if (!m_cam) m_cam = GetComponent<Camera>();
    Camera* cam = m_cam.get();
    // Without a camera, nothing counts as in view.
    if (!cam) return false;
    // Fresh planes for every question: the camera moves in the fixed step, callers ask any time.
    GeometryUtility::CalculateFrustumPlanes(*cam, frustumPlanes);
    return GeometryUtility::TestPlanesAABB(frustumPlanes, bounds);
}

bool CameraScript::CheckPointInCamera(Vector3 point) {
    // Only the centre is written; the box tested keeps the size held in boundsCache.
    boundsCache.center = point;
    return Test(boundsCache);
}

bool CameraScript::CheckPointInCamera(Vector3 position, Vector3 size) {
    boundsCache = Bounds(position, size);
    return Test(boundsCache);
}

bool CameraScript::CheckPointInCamera(const Bounds& bounds) { return Test(bounds); }

}  // namespace tw
