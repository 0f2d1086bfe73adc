/*
 * Counts down checkTimer in frame time, then compares the camera's x with the platform's and calls
 * the scorer's Cleanup when the gap is wide enough.
 */
#include "world/platform_distance_deleter.h"

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "world/ground_scorer.h"

namespace tw {

void PlatformDistanceDeleter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("checkTimer", checkTimer);
    v("cameraObj", cameraObj);
    v("scorer", scorer);
}

void PlatformDistanceDeleter::Start() {
    currentCheck = checkTimer;
    if (!cameraObj)
        if (Camera* cam = Camera::main()) cameraObj = cam->gameObject();
    if (!scorer) scorer = GetComponent<GroundScorer>();
}

void PlatformDistanceDeleter::Update() {
    currentCheck -= Time::deltaTime;
    if (currentCheck >= 0.0f) return;
    GameObject* cam = cameraObj.get();
    GroundScorer* s = scorer.get();
    // With xSize 10 and the platform at x = 50, cleanup waits until the camera is beyond 80.
    if (cam && s && cam->transform()->position().x > transform()->position().x + 3.0f * s->xSize) s->Cleanup();
    currentCheck = checkTimer;
}

}  // namespace tw
