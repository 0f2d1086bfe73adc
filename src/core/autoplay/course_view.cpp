#include "core/autoplay/course_view.h"

#include <algorithm>
#include <cmath>

#include "core/animal_reach.h"
#include "core/platforms/moving_platform_tracker.h"
#include "core/player_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace tw {

namespace {
// The animals that strike at whatever enters their reach; the reach is the trigger zone on
// which the animal senses the player, and a practised player keeps out of it as from a death
// zone.
bool IsStrikeZone(const Collider2D* c) {
    static const std::vector<const ComponentType*> sensors = [] {
        std::vector<const ComponentType*> types;
        for (const char* name : {"JungleSnakeNotifier", "JungleCrocSnappingNotifier", "SpiderDeath"})
            if (const ComponentType* t = ComponentRegistry::Get().Find(name)) types.push_back(t);
        return types;
    }();
    const GameObject* g = c ? c->gameObject() : nullptr;
    if (!g || !c->isTrigger()) return false;
    // An animal that rushes at what comes near shows its body as a trigger (its reach is watched).
    if (g->GetComponent<AnimalReach>()) return true;
    for (const ComponentType* t : sensors)
        if (g->GetComponent(*t)) return true;
    return false;
}

// The room the body keeps from death zones and animals.
constexpr float kDeathClearance = 0.05f;
// ... and from the circle in which an animal rushes at it.
constexpr float kReachClearance = 0.15f;
// The body's ground probe reaches this far below its box.
constexpr float kProbeReach = 0.25f;
// Steps of the scans along the ground.
constexpr float kScanStep = 0.1f;
}  // namespace

// ---- the course in view -----------------------------------------------------------------------

namespace {

struct LayerIds {
    int ground, noJump, death, water, sand, vine;
    LayerIds()
        : ground(Layers::NameToLayer(PlayerObject::GroundCollisionLayer)),
          noJump(Layers::NameToLayer(PlayerObject::NoJumpCollisionLayer)),
          death(Layers::NameToLayer("Death")),
          water(Layers::NameToLayer(PlayerObject::WaterCollisionLayer)),
          sand(Layers::NameToLayer(PlayerObject::QuickSandCollisionLayer)),
          vine(Layers::NameToLayer(PlayerObject::VineCollisionLayer)) {}
};

bool Inside(float v, float lo, float hi) { return v > lo && v < hi; }

Surface SurfaceWith(const Collider2D* collider, const LayerIds& ids) {
    const GameObject* g = collider ? collider->gameObject() : nullptr;
    if (!g) return Surface::None;
    const int layer = g->layer();
    if (layer == ids.ground) return Surface::Ground;
    if (layer == ids.noJump) return Surface::NoJump;
    if (layer == ids.death) return Surface::Death;
    if (layer == ids.water) return Surface::Water;
    if (layer == ids.sand) return Surface::Sand;
    if (layer == ids.vine) return Surface::Vine;
    if (IsStrikeZone(collider)) return Surface::Death;
    return Surface::None;
}

}  // namespace

Surface CourseView::SurfaceOf(const Collider2D* collider) { return SurfaceWith(collider, LayerIds()); }

CourseView::CourseView(Rect view, const HazardWatch* watch)
    : view_(view), movers_(watch ? &watch->movers() : nullptr), animals_(watch ? &watch->animals() : nullptr) {
    if (view.width <= 0.0f || view.height <= 0.0f) return;
    // One look at everything in view; every question after that is answered from it.
    const LayerMask mask = LayerMask::GetMask({PlayerObject::GroundCollisionLayer, PlayerObject::NoJumpCollisionLayer,
                                               "Death", PlayerObject::WaterCollisionLayer,
                                               PlayerObject::QuickSandCollisionLayer, PlayerObject::VineCollisionLayer,
                                               "Ignore Raycast"});
    const LayerIds ids;
    for (Collider2D* c : Physics2D::OverlapBoxAll(view.center(), view.size(), 0.0f, mask)) {
        const Surface surface = SurfaceWith(c, ids);
        if (surface == Surface::None) continue;
        const Bounds b = c->bounds();
        Shape shape;
        shape.min = {b.min().x, b.min().y};
        shape.max = {b.max().x, b.max().y};
        shape.surface = surface;
        shape.trigger = c->isTrigger();
        shape.climbable = surface == Surface::Ground && !c->gameObject()->CompareTag(PlayerObject::UnclimbableWallCollisionTag);
        shape.collider = c;
        shape.moving = Moving(c);
        if (surface == Surface::Ground || surface == Surface::NoJump)
            if (const auto* tracker = c->gameObject()->GetComponentInParent<MovingPlatformTracker>(false))
                if (tracker->isActiveAndEnabled() && tracker->platformMovementAxis != Vector2{}) shape.platform = tracker;
        shapes_.push_back(shape);
    }
}

Vector2 CourseView::Shape::Shift(float time) const {
    const MovingPlatformTracker* p = platform;
    if (!p || time <= 0.0f) return {};
    // Only a platform already under way keeps going; one that waits for a body stays put.
    const bool going = p->charsNeededForMovement == MovingPlatformTracker::CharsNeededForMovement::None ||
                       p->triggerMovement;
    if (!going) return {};
    const float now = p->platformMovementCurve.Evaluate(p->movementTimer);
    const float then = p->platformMovementCurve.Evaluate(p->movementTimer + time);
    return p->platformMovementAxis * (then - now);
}

CourseView::Shape CourseView::Shape::At(float time) const {
    Shape s = *this;
    const Vector2 d = Shift(time);
    s.min += d;
    s.max += d;
    return s;
}

Vector2 CourseView::Carry(Vector2 centre, Vector2 size, float time, float dt) const {
    const Vector2 half = size * 0.5f;
    for (const Shape& s : shapes_) {
        if (!s.platform || s.trigger) continue;
        const Shape here = s.At(time);
        float t = 0.0f;
        Vector2 n;
        if (Meet(here, centre, half, {0.0f, -kProbeReach}, t, n)) return s.Shift(time + dt) - s.Shift(time);
    }
    return {};
}

Rect CourseView::ViewOf(const Camera* camera) {
    if (!camera) return {};
    const float depth = -camera->transform()->position().z;
    const Vector3 a = camera->ViewportToWorldPoint({0.0f, 0.0f, depth});
    const Vector3 b = camera->ViewportToWorldPoint({1.0f, 1.0f, depth});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

float CourseView::Clearance(Vector2 centre, Vector2 size, float time) const {
    float nearest = 1e9f;
    if (!animals_) return nearest;
    for (const HazardWatch::Mover& m : *animals_) {
        const Vector2 at = m.CentreAt(time);
        const float dx = std::max(0.0f, std::fabs(at.x - centre.x) - m.extents.x - size.x * 0.5f);
        const float dy = std::max(0.0f, std::fabs(at.y - centre.y) - m.extents.y - size.y * 0.5f);
        nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
    }
    return nearest;
}

bool CourseView::Moving(const Collider2D* collider) const {
    if (!movers_) return false;
    for (const HazardWatch::Mover& m : *movers_)
        if (m.collider == collider) return true;
    return false;
}

// The box (centre, half) moved by delta against one shape: the fraction of delta at which they
// meet and the face met, as a box cast answers it (a cast starting inside meets at 0, facing
// against the motion).
bool CourseView::Meet(const Shape& s, Vector2 centre, Vector2 half, Vector2 delta, float& t, Vector2& normal) {
    const Vector2 lo{s.min.x - half.x, s.min.y - half.y}, hi{s.max.x + half.x, s.max.y + half.y};
    if (Inside(centre.x, lo.x, hi.x) && Inside(centre.y, lo.y, hi.y)) {
        t = 0.0f;
        const float len = delta.magnitude();
        normal = len > 0.0f ? delta * (-1.0f / len) : Vector2{0.0f, 1.0f};
        return true;
    }
    float enter = 0.0f, exit = 1.0f;
    Vector2 face;
    const float c[2] = {centre.x, centre.y}, d[2] = {delta.x, delta.y}, l[2] = {lo.x, lo.y}, h[2] = {hi.x, hi.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-9f) {
            if (c[axis] <= l[axis] || c[axis] >= h[axis]) return false;
            continue;
        }
        float t0 = (l[axis] - c[axis]) / d[axis], t1 = (h[axis] - c[axis]) / d[axis];
        float sign = -1.0f;  // entering through the low face: the normal points down the axis
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            face = axis == 0 ? Vector2{sign, 0.0f} : Vector2{0.0f, sign};
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (face == Vector2{}) return false;  // already past the entering face (inside on one axis only)
    t = enter;
    normal = face;
    return true;
}

SweepHit CourseView::Sweep(Vector2 centre, Vector2 size, Vector2 delta, float time) const {
    SweepHit out;
    const float distance = delta.magnitude();
    if (distance <= 1e-6f) return out;
    const Vector2 dir = delta / distance;
    const Vector2 half = size * 0.5f;
    float best = 2.0f;
    for (const Shape& shape : shapes_) {
        if (shape.trigger || shape.moving) continue;
        if (shape.surface != Surface::Ground && shape.surface != Surface::NoJump && shape.surface != Surface::Death) continue;
        const Shape s = shape.platform ? shape.At(time) : shape;
        float t = 0.0f;
        Vector2 n;
        if (!Meet(s, centre, half, delta, t, n) || t >= best) continue;
        // Moving away from it or sliding along it.
        if (Vector2::Dot(n, dir) > -0.01f) continue;
        // One-way ground stops only a body coming down onto its top.
        if (s.surface == Surface::NoJump && !(dir.y < 0.0f && n.y > 0.25f && t > 0.0f)) continue;
        best = t;
        out.hit = true;
        out.distance = t * distance;
        out.normal = n;
        out.surface = s.surface;
        out.collider = s.collider;
        out.climbable = s.climbable;
        out.top = s.max.y;
    }
    return out;
}

Overlaps CourseView::Overlapping(Vector2 centre, Vector2 size, float time) const {
    Overlaps o;
    // Death zones and animals are given a little room; water and quicksand count once entered;
    // a vine holds the body while any of it touches.
    const Vector2 wide = size * 0.5f + Vector2{kDeathClearance, kDeathClearance};
    const Vector2 half = size * 0.5f;
    const Vector2 vine = half + Vector2{0.01f, 0.01f};
    auto overlaps = [&](const Shape& s, Vector2 h) {
        return centre.x + h.x > s.min.x && centre.x - h.x < s.max.x && centre.y + h.y > s.min.y &&
               centre.y - h.y < s.max.y;
    };
    if (movers_) {
        for (const HazardWatch::Mover& m : *movers_) {
            const Vector2 at = m.CentreAt(time);
            if (std::fabs(at.x - centre.x) < m.extents.x + wide.x && std::fabs(at.y - centre.y) < m.extents.y + wide.y)
                o.death = true;
        }
    }
    if (animals_ && HazardWatch::WithinReach(*animals_, centre, time)) o.death = true;
    for (const Shape& s : shapes_) {
        switch (s.surface) {
            case Surface::Death:
                if (!s.moving && overlaps(s, wide)) o.death = true;
                break;
            case Surface::Water:
                if (overlaps(s, half)) o.water = true;
                break;
            case Surface::Sand:
                if (overlaps(s, half)) o.sand = true;
                break;
            case Surface::Vine:
                if (overlaps(s, vine)) o.vines.push_back(s.collider);
                break;
            default: break;
        }
    }
    return o;
}

bool CourseView::Supported(Vector2 centre, Vector2 size, float time) const {
    const Vector2 half = size * 0.5f;
    for (const Shape& shape : shapes_) {
        if (shape.surface != Surface::Ground && shape.surface != Surface::NoJump) continue;
        const Shape s = shape.platform ? shape.At(time) : shape;
        float t = 0.0f;
        Vector2 n;
        if (Meet(s, centre, half, {0.0f, -kProbeReach}, t, n)) return true;
    }
    return false;
}

bool CourseView::GroundUnder(float x, float feetY) const {
    const float from = feetY + 0.1f, to = feetY - kProbeReach;
    for (const Shape& s : shapes_) {
        if (s.trigger || (s.surface != Surface::Ground && s.surface != Surface::NoJump)) continue;
        if (x < s.min.x || x > s.max.x) continue;
        // A ray down from `from` to `to` meets the shape (or starts inside it).
        if (s.max.y >= to && s.min.y <= from) return true;
    }
    return false;
}

RunLimit CourseView::LimitAhead(Vector2 centre, Vector2 size, float maxDistance) const {
    const Vector2 half = size * 0.5f;
    const float feet = centre.y - half.y;
    const float seen = std::max(0.0f, view_.xMax() - (centre.x + half.x));
    const float reach = std::min(maxDistance, seen);
    RunLimit limit{centre.x + reach, RunLimit::Kind::View};
    if (reach <= 0.0f) return limit;

    // A wall or a step: the body's box raised off the floor it runs on; then a hazard in the
    // way at the body's height (a death zone, an animal, water, quicksand).
    const Vector2 wallHalf{half.x - 0.01f, half.y - 0.04f};
    const Vector2 wallFrom = centre + Vector2{0.0f, 0.04f};
    const Vector2 hazardHalf{half.x - 0.01f, half.y - 0.02f};
    const Vector2 hazardFrom = centre + Vector2{0.0f, 0.03f};
    for (const Shape& s : shapes_) {
        float t = 0.0f;
        Vector2 n;
        if (s.surface == Surface::Ground && !s.trigger) {
            if (Meet(s, wallFrom, wallHalf, {reach, 0.0f}, t, n) && n.x < -0.25f) {
                const float x = centre.x + std::max(0.0f, t * reach - 0.01f);
                if (x < limit.x) limit = {x, RunLimit::Kind::Wall};
            }
        } else if (s.surface == Surface::Death || s.surface == Surface::Water || s.surface == Surface::Sand) {
            if (Meet(s, hazardFrom, hazardHalf, {reach, 0.0f}, t, n)) {
                const float x = centre.x + std::max(0.0f, t * reach - 0.02f);
                if (x < limit.x) limit = {x, RunLimit::Kind::Hazard};
            }
        }
    }
    // The circle in which an animal rushes at the body.
    if (animals_) {
        for (const HazardWatch::Mover& m : *animals_) {
            if (m.reach <= 0.0f) continue;
            const Vector2 o = m.centre + m.origin;
            const float dy = centre.y - o.y, r = m.reach + kReachClearance;
            if (std::fabs(dy) >= r || o.x < centre.x) continue;
            const float x = std::max(centre.x, o.x - std::sqrt(r * r - dy * dy) - 0.02f);
            if (x < limit.x) limit = {x, RunLimit::Kind::Hazard};
        }
    }
    // The end of the ground: the body keeps standing until its box has passed it.
    const float scanTo = limit.x + half.x;
    float last = centre.x;
    for (float x = centre.x; x <= scanTo; x += kScanStep) {
        if (GroundUnder(x, feet)) {
            last = x;
            continue;
        }
        float lo = last, hi = x;
        for (int i = 0; i < 4; ++i) {
            const float mid = 0.5f * (lo + hi);
            (GroundUnder(mid, feet) ? lo : hi) = mid;
        }
        const float gap = lo + half.x - 0.02f;
        if (gap < limit.x) limit = {std::max(centre.x - half.x, gap), RunLimit::Kind::Gap};
        break;
    }
    return limit;
}

float CourseView::SupportBehind(Vector2 centre, Vector2 size, float maxDistance) const {
    const float feet = centre.y - size.y * 0.5f;
    for (float d = 0.0f; d <= maxDistance; d += kScanStep) {
        if (GroundUnder(centre.x - d, feet)) continue;
        float lo = std::max(0.0f, d - kScanStep), hi = d;  // lo has ground, hi has none
        for (int i = 0; i < 4; ++i) {
            const float mid = 0.5f * (lo + hi);
            (GroundUnder(centre.x - mid, feet) ? lo : hi) = mid;
        }
        return lo;
    }
    return maxDistance;
}

}  // namespace tw

namespace tw {

// ---- hazards in motion ------------------------------------------------------------------------

namespace {
// Samples kept per hazard, and the least motion that counts as moving.
constexpr size_t kSamples = 10;
constexpr float kMovingSpeed = 0.3f;
constexpr float kMovingAcceleration = 2.0f;
// Motion is followed this far ahead, no further.
constexpr float kHorizon = 1.0f;

double Det3(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// m x = b by Cramer's rule; false when m is singular.
bool Solve3(const double m[3][3], const double b[3], double x[3]) {
    const double d = Det3(m);
    if (std::fabs(d) < 1e-12) return false;
    for (int k = 0; k < 3; ++k) {
        double mk[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) mk[r][c] = c == k ? b[r] : m[r][c];
        x[k] = Det3(mk) / d;
    }
    return true;
}

// An animal rather than a fixed death zone: it has a moving body or is animated.
bool IsAnimal(const Collider2D* c) {
    if (const Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->bodyType() != RigidbodyType2D::Static) return true;
    const GameObject* g = c->gameObject();
    if (g->GetComponent<AnimalReach>()) return true;
    if (g->GetComponent<Animator>()) return true;
    const Transform* parent = g->transform()->parent();
    return parent && parent->gameObject()->GetComponent<Animator>();
}

// Least squares p + v t + a t^2 / 2 through (time, centre) samples, t relative to the newest
// (scaled to the span of the samples, which keeps the equations well conditioned).
void Fit(const std::vector<std::pair<double, Vector2>>& seen, Vector2& v, Vector2& a) {
    v = a = {};
    if (seen.size() < 3) return;
    const double t0 = seen.back().first;
    const double span = t0 - seen.front().first;
    if (span <= 1e-6) return;
    double s[5] = {0, 0, 0, 0, 0};  // sums of u^k, u = t / span
    double bx[3] = {0, 0, 0}, by[3] = {0, 0, 0};
    for (const auto& [time, p] : seen) {
        const double u = (time - t0) / span;
        double uk = 1.0;
        for (int k = 0; k < 5; ++k, uk *= u) s[k] += uk;
        bx[0] += p.x, by[0] += p.y;
        bx[1] += p.x * u, by[1] += p.y * u;
        bx[2] += p.x * u * u, by[2] += p.y * u * u;
    }
    const double m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
    double cx[3], cy[3];
    if (!Solve3(m, bx, cx) || !Solve3(m, by, cy)) return;
    v = {static_cast<float>(cx[1] / span), static_cast<float>(cy[1] / span)};
    a = {static_cast<float>(2.0 * cx[2] / (span * span)), static_cast<float>(2.0 * cy[2] / (span * span))};
}
}  // namespace

bool HazardWatch::WithinReach(const std::vector<Mover>& animals, Vector2 centre, float time) {
    for (const Mover& m : animals) {
        if (m.reach <= 0.0f) continue;
        const float r = m.reach + kReachClearance;
        const Vector2 o = m.CentreAt(time) + m.origin;
        if ((o - centre).sqrMagnitude() < r * r) return true;
    }
    return false;
}

Vector2 HazardWatch::Mover::CentreAt(float time) const {
    const float t = std::clamp(time, 0.0f, kHorizon);
    // Something slowing down comes to rest; only gravity turns a rise into a fall.
    auto along = [t](float p, float v, float a, bool gravity) {
        float until = t;
        if (v * a < 0.0f && !(gravity && a < 0.0f)) until = std::min(t, -v / a);
        return p + v * until + 0.5f * a * until * until;
    };
    return {along(centre.x, velocity.x, acceleration.x, false), along(centre.y, velocity.y, acceleration.y, true)};
}

void HazardWatch::Clear() {
    tracks_.clear();
    movers_.clear();
}

void HazardWatch::Observe(Rect view, double time, double stepTime, bool stepped) {
    movers_.clear();
    animals_.clear();
    if (view.width <= 0.0f || view.height <= 0.0f) {
        tracks_.clear();
        return;
    }
    const LayerMask mask = LayerMask::GetMask({"Death", "Ignore Raycast"});
    for (Track& t : tracks_) t.current = false;
    for (Collider2D* c : Physics2D::OverlapBoxAll(view.center(), view.size(), 0.0f, mask)) {
        if (CourseView::SurfaceOf(c) != Surface::Death) continue;
        Track* track = nullptr;
        for (Track& t : tracks_)
            if (t.collider.get() == c) track = &t;
        if (!track) {
            tracks_.push_back({Ref<Collider2D>(c), {}, false, IsAnimal(c), false});
            track = &tracks_.back();
        }
        track->current = true;
        const Vector3 b = c->bounds().center;
        const Vector2 centre{b.x, b.y};
        if (!track->seen.empty() && track->seen.back().time >= time) continue;
        if (!stepped && !track->seen.empty() && (centre - track->seen.back().centre).magnitude() > 1e-5f)
            track->perFrame = true;
        track->seen.push_back({time, stepTime, stepped, centre});
        while (track->seen.size() > kSamples) track->seen.pop_front();
    }
    tracks_.erase(std::remove_if(tracks_.begin(), tracks_.end(),
                                 [](const Track& t) { return !t.current || !t.collider; }),
                  tracks_.end());
    std::vector<std::pair<double, Vector2>> points;
    for (const Track& t : tracks_) {
        // Stepped things are seen as of their last step; animated ones as of the frame.
        points.clear();
        for (const Sample& s : t.seen)
            if (t.perFrame) points.emplace_back(s.time, s.centre);
            else if (s.stepped) points.emplace_back(s.stepTime, s.centre);
        const Bounds b = t.collider->bounds();
        Mover m;
        m.collider = t.collider.get();
        m.centre = {b.center.x, b.center.y};
        m.extents = {b.extents.x, b.extents.y};
        if (const AnimalReach* nav = t.collider->gameObject()->GetComponent<AnimalReach>()) {
            const Vector3 o = nav->ReachCentre();
            m.reach = nav->ReachRadius();
            m.origin = Vector2{o.x, o.y} - m.centre;
        }
        // Come to rest: still over its last few looks, whatever the fit through the stop says.
        const size_t n = points.size();
        const bool resting = n >= 3 && (points[n - 1].second - points[n - 3].second).magnitude() < 1e-4f;
        if (!resting) {
            Fit(points, m.velocity, m.acceleration);
            m.acceleration = {std::clamp(m.acceleration.x, -60.0f, 60.0f), std::clamp(m.acceleration.y, -60.0f, 60.0f)};
        }
        const bool moving = m.velocity.magnitude() >= kMovingSpeed || m.acceleration.magnitude() >= kMovingAcceleration;
        if (!moving) m.velocity = m.acceleration = {};
        if (moving) movers_.push_back(m);
        if (t.animal || moving) animals_.push_back(m);
    }
}

}  // namespace tw
