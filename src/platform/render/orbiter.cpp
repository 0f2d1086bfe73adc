/*
 * Moves an object round an ellipse in its parent's space, rebuilding the position from a fixed
 * centre and a running angle.
 */
#include "platform/render/orbiter.h"

#include <cmath>

#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

void Orbiter::Start() {
    center_ = transform()->localPosition();
    // Must be set before Update, which advances it and places the object.
    angle_ = phase;
    Update();
}

void Orbiter::Update() {
    angle_ += speed * Time::deltaTime;
    float a = angle_ * Mathf::Deg2Rad;
    transform()->SetLocalPosition(center_ + Vector3{std::cos(a) * radius * squash.x, std::sin(a) * radius * squash.y, 0});
}

void Orbiter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("radius", radius);
    v("speed", speed);
    v("phase", phase);
    v("squash", squash);
}

}  // namespace tw
