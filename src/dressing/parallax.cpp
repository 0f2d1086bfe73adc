#include "dressing/parallax.h"

#include <algorithm>

namespace tw {

void Parallax::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("speed", speed);
    v("resetOnEnable", resetOnEnable);
    v("maxDrift", maxDrift);
}

bool Parallax::TakeCamera() {
    m_cam = Camera::main();
    if (!m_cam) return false;
    lastPos = startCameraPos_ = m_cam->transform()->position();
    return true;
}

void Parallax::Awake() {
    startingLocalPos = transform()->localPosition();
    TakeCamera();
    awake_ = true;
}

void Parallax::OnEnable() {
    if (!awake_ || !resetOnEnable) return;
    transform()->SetLocalPosition(startingLocalPos);
    // The recorded place belongs to the camera's place at creation: follow from there, so a
    // camera that moved while the layer was off is caught up with rather than counted twice.
    if (m_cam) lastPos = startCameraPos_;
    drift_ = {};
}

namespace {
// The layer's step along one axis: the camera's step times the speed, less what would carry
// the layer further behind than the bound allows.
float Follow(float cameraStep, float speed, float bound, float& drift) {
    float step = cameraStep * speed;
    if (bound <= 0.0f) return step;
    float lag = std::clamp(drift + cameraStep - step, -bound, bound);
    step = cameraStep - (lag - drift);
    drift = lag;
    return step;
}
}  // namespace

void Parallax::Update() {
    if (!m_cam && !TakeCamera()) return;  // no camera yet (the run rig starts switched off)
    currentPos = m_cam->transform()->position();
    difference = currentPos - lastPos;
    Vector3 step{Follow(difference.x, speed.x, maxDrift.x, drift_.x), Follow(difference.y, speed.y, maxDrift.y, drift_.y),
                 Follow(difference.z, speed.z, maxDrift.z, drift_.z)};
    transform()->SetPosition(transform()->position() + step);
    lastPos = currentPos;
}

}  // namespace tw
