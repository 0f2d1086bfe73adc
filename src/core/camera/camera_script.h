#pragma once
// The run camera. The first tap after the animal has landed starts the run; from then on the
// camera follows the live body in the fixed step: horizontally at the offset it had at start,
// vertically only when the body leaves a band around the height of the last landing, whose
// centre eases to each new landing. It can shake, and answers whether a point or box is in view.
#include <array>
#include <limits>

#include "core/round_hooks.h"
#include "platform/base/rect.h"
#include "platform/base/vector.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class PlayerObject;

class CameraScript : public Behaviour, public CameraHook {
public:
    static inline CameraScript* instance = nullptr;

    // Editor data.
    float followTopYBound = 3.0f;
    float followBottomYBound = -1.5f;
    float cameraCenterLerpTime = 0.4f;
    float followSpeedY = 30.0f;
    float vessiksYOffsetMagic = 0.0f;
    bool xSmooth = false;
    bool ySmooth = false;  // debug: smooth-damp the vertical follow too

    // Run-time state (public: tests and the harness read it).
    std::array<Ref<GameObject>, 2> playerObjects;
    float YOffset = 0.0f;
    float xOffset = 0.0f;
    float lastPlatformHeight = 0.0f;
    float cameraCenter = 0.0f;
    float lowestY = std::numeric_limits<float>::max();
    Vector2 vel;
    Vector2 shakeSize;
    float shakeIntesity = 0.0f;
    float shakeTimer = 0.0f;
    Vector3 shakeOffset;
    bool hasStarted = false;
    Vector3 initPos, startPos, lastPos;
    Ref<Camera> m_cam;
    Bounds boundsCache{Vector3::zero(), Vector3::one()};
    std::array<Plane, 6> frustumPlanes{};
    float newXPos = 0.0f, newYpos = 0.0f;
    Vector3 leftMostPlayer, bottomMostPlayer;
    float lastY = 0.0f;
    Vector3 deathCameraTarget;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // CameraHook.
    void Reset() override;

    void SetLastPlatformHeight(float _newHeight);
    void Shake(Vector2 a_shakeSize, float a_shakeIntensity, float time);
    void DeathCameraTarget(Vector3 target) { deathCameraTarget = target; }
    bool CheckPointInCamera(Vector3 point);
    bool CheckPointInCamera(Vector3 position, Vector3 size);
    bool CheckPointInCamera(const Bounds& bounds);
    void ToggleXsmooth() { xSmooth = !xSmooth; }
    void ToggleYSmooth() { ySmooth = !ySmooth; }

    // One fixed step of following a body at x = followedX whose height reference is referenceY
    // (the band, the smoothing, the shake). FixedUpdate calls it with the bodies' positions.
    void Follow(float followedX, float referenceY, float dt);
    bool CentreLerpRunning() const { return lerpRunning_; }

private:
    bool MayStartRun() const;
    void StartRun(PlayerObject& body);
    bool FollowedPoint(float& x, float& y);
    void StopCentreLerp();
    void StepCentreLerp(float dt);
    bool Test(const Bounds& bounds);

    bool lerpRunning_ = false;
    float lerpFrom_ = 0.0f;
    float lerpElapsed_ = 0.0f;
    float startOrthographicSize_ = 0.0f;
    Vector2 startBodiesDistance_;
};

}  // namespace tw
