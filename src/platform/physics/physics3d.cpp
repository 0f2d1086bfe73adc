/*
 * Enabled colliders sit in one process-wide list, and a ray query walks it from front to back.
 * Colliders of another scene, off the mask or switched-off triggers are skipped; the rest run
 * their own ray test, which fills the RaycastHit only when it returns true. Centres, sizes and
 * scales are read through the transform during the test, so a moved object needs no sync step
 * before a query.
 */
#include "platform/physics/physics3d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"

namespace tw {

namespace {

// The live 3D colliders, in the order they were enabled.
std::vector<Collider*>& Live() {
    static std::vector<Collider*> live;
    return live;
}

// NaN in the direction or distance fails its comparison, so it is rejected along with a zero
// direction and a negative distance. An infinite distance passes.
bool Usable(const Ray& ray, float maxDistance) {
    return std::isfinite(ray.origin.x) && std::isfinite(ray.origin.y) && std::isfinite(ray.origin.z) &&
           ray.direction.sqrMagnitude() > 0.5f && maxDistance >= 0.0f;
}

}  // namespace

void Collider::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("isTrigger", isTrigger_);
}

void Collider::OnEnable() {
    auto& live = Live();
    // Listed twice, a collider would appear twice in RaycastAll.
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Collider::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

// ---- box ------------------------------------------------------------------------------------------

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    Vector3 e = size_ * 0.5f;
    Bounds b(t->TransformPoint(center_), Vector3::zero());
    // Any corner can be outermost once the box is turned, so all eight are added. Bits 0, 1 and 2
    // of i pick the signs: i = 5 gives (+x, -y, +z).
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z};
        b.Encapsulate(t->TransformPoint(center_ + corner));
    }
    return b;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!Usable(ray, maxDistance)) return false;
    const Transform* t = transform();
    // In the box's own axes the ray is origin + s * dir with the same s as in the world (the map
    // is affine), so the entry parameter is the world distance.
    Vector3 o = t->InverseTransformPoint(ray.origin) - center_;
    // d must not be normalised: at scale 2 a unit ray gives a d of length 0.5, so a local gap of 1
    // is crossed at s = 2, its world length.
    Vector3 d = t->InverseTransformPoint(ray.origin + ray.direction) - center_ - o;
    Vector3 e = Vector3(std::fabs(size_.x), std::fabs(size_.y), std::fabs(size_.z)) * 0.5f;
    float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z}, ec[3] = {e.x, e.y, e.z};
    float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.0f;
    // The ray is in the box while it is between the faces of all three axes, so the largest entry
    // and the smallest exit count. With o.x = -3, d.x = 1 and e.x = 0.5, x gives 2.5 and 3.5.
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(dc[k]) < 1e-12f) {
            if (oc[k] < -ec[k] || oc[k] > ec[k]) return false;
            continue;
        }
        float t0 = (-ec[k] - oc[k]) / dc[k], t1 = (ec[k] - oc[k]) / dc[k];
        float s = -1.0f;  // entering through the face at -e
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            axis = k;
            sign = s;
        }
        exit = std::min(exit, t1);
    }
    // A negative enter means the box is behind the ray or around its origin; neither is a hit.
    if (axis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
    Vector3 localNormal;
    (axis == 0 ? localNormal.x : axis == 1 ? localNormal.y : localNormal.z) = sign;
    // Normals go through the inverse transpose: divide by the scale, then turn.
    Vector3 s = t->lossyScale();
    // A negative scale flips the sign, which keeps the normal facing the ray on a mirrored box.
    Vector3 n{localNormal.x / (s.x == 0 ? 1 : s.x), localNormal.y / (s.y == 0 ? 1 : s.y),
              localNormal.z / (s.z == 0 ? 1 : s.z)};
    hit.point = ray.GetPoint(enter);
    hit.normal = t->TransformDirection(n).normalized();
    hit.distance = enter;
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("center", center_);
    v("size", size_);
}

// ---- sphere --------------------------------------------------------------------------------------

Vector3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center_); }

float SphereCollider::worldRadius() const {
    Vector3 s = transform()->lossyScale();
    // The largest axis wins, so uneven scale still gives a sphere: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    return std::fabs(radius_) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::bounds() const {
    float r = worldRadius();
    return Bounds(worldCenter(), Vector3(r, r, r) * 2.0f);
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!Usable(ray, maxDistance)) return false;
    Vector3 c = worldCenter();
    float r = worldRadius();
    Vector3 m = ray.origin - c;
    float b = Vector3::Dot(m, ray.direction);
    float q = Vector3::Dot(m, m) - r * r;
    if (q <= 0.0f) return false;  // starts inside
    if (b > 0.0f) return false;   // outside and pointing away
    // With a unit direction the surface is met where s^2 + 2bs + q = 0, and the smaller root is
    // the entry. Aimed at a unit sphere from 5 away: b = -5, q = 24, disc = 1, s = 4.
    float disc = b * b - q;
    if (disc < 0.0f) return false;
    float s = -b - std::sqrt(disc);
    if (s < 0.0f || s > maxDistance) return false;
    hit.point = ray.GetPoint(s);
    hit.normal = (hit.point - c).normalized();
    hit.distance = s;
    hit.collider = const_cast<SphereCollider*>(this);
    return true;
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("center", center_);
    v("radius", radius_);
}

// ---- queries -------------------------------------------------------------------------------------

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> hits;
    Scene* scene = Scene::Current();
    for (Collider* c : std::vector<Collider*>(Live())) {
        if (c->gameObject()->scene() != scene || !mask.Contains(c->gameObject()->layer())) continue;
        if (c->isTrigger() && !queriesHitTriggers) continue;
        RaycastHit h;
        if (c->Raycast(ray, maxDistance, h)) hits.push_back(h);
    }
    // Stable, so hits at equal distance stay in the order their colliders were enabled.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask) {
    RaycastHit best;
    Scene* scene = Scene::Current();
    for (Collider* c : Live()) {
        if (c->gameObject()->scene() != scene || !mask.Contains(c->gameObject()->layer())) continue;
        if (c->isTrigger() && !queriesHitTriggers) continue;
        RaycastHit h;
        // The strict < leaves a tie with the collider enabled first, as in RaycastAll.
        if (c->Raycast(ray, maxDistance, h) && (!best || h.distance < best.distance)) best = h;
    }
    return best;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) {
    hit = Raycast(ray, maxDistance, mask);
    return static_cast<bool>(hit);
}

}  // namespace tw
