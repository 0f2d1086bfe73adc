#include "dressing/parallax.h"

#include "util/marl_utils.h"

namespace tw {

void Parallax::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("speed", speed);
    v("resetOnEnable", resetOnEnable);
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
}

void Parallax::Update() {
    if (!m_cam && !TakeCamera()) return;  // no camera yet (the run rig starts switched off)
    currentPos = m_cam->transform()->position();
    difference = currentPos - lastPos;
    transform()->SetPosition(transform()->position() + MarlUtils::ScaleVec(difference, speed));
    lastPos = currentPos;
}

}  // namespace tw
