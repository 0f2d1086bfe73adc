#include "core/autoplay/course_view.h"

#include <algorithm>
#include <cmath>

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
    for (const ComponentType* t : sensors)
        if (g->GetComponent(*t)) return true;
    return false;
}

// The room the body keeps from death zones and animals.
constexpr float kDeathClearance = 0.05f;
// The body's ground probe reaches this far below its box.
constexpr float kProbeReach = 0.25f;
// Steps of the scans along the ground.
constexpr float kScanStep = 0.1f;
}  // namespace

CourseView::CourseView(Rect view, const HazardWatch* watch)
    : view_(view), movers_(watch ? &watch->movers() : nullptr), animals_(watch ? &watch->animals() : nullptr) {
    ground_ = Layers::NameToLayer(PlayerObject::GroundCollisionLayer);
    noJump_ = Layers::NameToLayer(PlayerObject::NoJumpCollisionLayer);
    death_ = Layers::NameToLayer("Death");
    water_ = Layers::NameToLayer(PlayerObject::WaterCollisionLayer);
    sand_ = Layers::NameToLayer(PlayerObject::QuickSandCollisionLayer);
    vine_ = Layers::NameToLayer(PlayerObject::VineCollisionLayer);
    solid_ = LayerMask::GetMask({PlayerObject::GroundCollisionLayer, PlayerObject::NoJumpCollisionLayer, "Death"});
    standing_ = LayerMask::GetMask({PlayerObject::GroundCollisionLayer, PlayerObject::NoJumpCollisionLayer});
    hazards_ = LayerMask::GetMask({"Death", PlayerObject::WaterCollisionLayer, PlayerObject::QuickSandCollisionLayer,
                                   "Ignore Raycast"});
    vines_ = LayerMask::GetMask({PlayerObject::VineCollisionLayer});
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

bool CourseView::Seen(Vector2 p) const {
    // A little slack: a platform's corner on the screen's rim is still seen.
    return p.x >= view_.xMin() - 0.5f && p.x <= view_.xMax() + 0.5f && p.y >= view_.yMin() - 0.5f &&
           p.y <= view_.yMax() + 0.5f;
}

Surface CourseView::SurfaceOf(const Collider2D* collider) const {
    const GameObject* g = collider ? collider->gameObject() : nullptr;
    if (!g) return Surface::None;
    const int layer = g->layer();
    if (layer == ground_) return Surface::Ground;
    if (layer == noJump_) return Surface::NoJump;
    if (layer == death_) return Surface::Death;
    if (layer == water_) return Surface::Water;
    if (layer == sand_) return Surface::Sand;
    if (layer == vine_) return Surface::Vine;
    if (IsStrikeZone(collider)) return Surface::Death;
    return Surface::None;
}

SweepHit CourseView::Sweep(Vector2 centre, Vector2 size, Vector2 delta) const {
    SweepHit out;
    const float distance = delta.magnitude();
    if (distance <= 1e-6f) return out;
    const Vector2 dir = delta / distance;
    for (const RaycastHit2D& h : Physics2D::BoxCastAll(centre, size, 0.0f, dir, distance, solid_)) {
        const Collider2D* c = h.collider.get();
        if (!c || c->isTrigger() || !Seen(h.point) || Moving(c)) continue;
        // Moving away from it or sliding along it.
        if (Vector2::Dot(h.normal, dir) > -0.01f) continue;
        const Surface s = SurfaceOf(c);
        // One-way ground stops only a body coming down onto its top.
        if (s == Surface::NoJump && !(dir.y < 0.0f && h.normal.y > 0.25f && h.distance > 0.0f)) continue;
        out.hit = true;
        out.distance = h.distance;
        out.normal = h.normal;
        out.surface = s;
        out.collider = c;
        out.climbable = s == Surface::Ground && !c->gameObject()->CompareTag(PlayerObject::UnclimbableWallCollisionTag);
        out.top = c->bounds().max().y;
        return out;
    }
    return out;
}

Overlaps CourseView::Overlapping(Vector2 centre, Vector2 size, float time) const {
    Overlaps o;
    // Death zones and animals are given a little room; water and quicksand count once entered;
    // a vine holds the body while any of it touches.
    const Vector2 wide = size + Vector2{2.0f * kDeathClearance, 2.0f * kDeathClearance};
    if (movers_) {
        for (const HazardWatch::Mover& m : *movers_) {
            const Vector2 at = m.CentreAt(time);
            if (std::fabs(at.x - centre.x) < m.extents.x + wide.x * 0.5f &&
                std::fabs(at.y - centre.y) < m.extents.y + wide.y * 0.5f)
                o.death = true;
        }
    }
    for (Collider2D* c : Physics2D::OverlapBoxAll(centre, wide, 0.0f, hazards_)) {
        if (Moving(c)) continue;
        switch (SurfaceOf(c)) {
            case Surface::Death: o.death = true; break;
            case Surface::Water:
            case Surface::Sand: {
                // Only inside the body's own box.
                const Bounds b = c->bounds();
                if (std::fabs(b.center.x - centre.x) < b.extents.x + size.x * 0.5f &&
                    std::fabs(b.center.y - centre.y) < b.extents.y + size.y * 0.5f)
                    (SurfaceOf(c) == Surface::Water ? o.water : o.sand) = true;
                break;
            }
            default: break;
        }
    }
    for (Collider2D* c : Physics2D::OverlapBoxAll(centre, size + Vector2{0.02f, 0.02f}, 0.0f, vines_))
        o.vines.push_back(c);
    return o;
}

bool CourseView::Supported(Vector2 centre, Vector2 size) const {
    return static_cast<bool>(Physics2D::BoxCast(centre, size, 0.0f, {0.0f, -1.0f}, kProbeReach, standing_));
}

bool CourseView::GroundUnder(float x, float feetY) const {
    const float above = 0.1f;
    for (const RaycastHit2D& h : Physics2D::RaycastAll({x, feetY + above}, {0.0f, -1.0f}, above + kProbeReach, standing_))
        if (h.collider && !h.collider->isTrigger()) return true;
    return false;
}

RunLimit CourseView::LimitAhead(Vector2 centre, Vector2 size, float maxDistance) const {
    const Vector2 half = size * 0.5f;
    const float feet = centre.y - half.y;
    const float seen = std::max(0.0f, view_.xMax() - (centre.x + half.x));
    const float reach = std::min(maxDistance, seen);
    RunLimit limit{centre.x + reach, RunLimit::Kind::View};

    // A wall or a step: the body's box raised off the floor it runs on.
    const Vector2 wallBox{size.x - 0.02f, size.y - 0.08f};
    for (const RaycastHit2D& h :
         Physics2D::BoxCastAll(centre + Vector2{0.0f, 0.04f}, wallBox, 0.0f, {1.0f, 0.0f}, reach, standing_)) {
        const Collider2D* c = h.collider.get();
        if (!c || c->isTrigger() || SurfaceOf(c) != Surface::Ground || h.normal.x > -0.25f) continue;
        limit = {centre.x + std::max(0.0f, h.distance - 0.01f), RunLimit::Kind::Wall};
        break;
    }
    // A hazard in the way at the body's height (a death zone, an animal, water, quicksand).
    const Vector2 hazardBox{size.x - 0.02f, size.y - 0.04f};
    const float hazardReach = limit.x - centre.x;
    if (hazardReach > 0.0f) {
        for (const RaycastHit2D& h : Physics2D::BoxCastAll(centre + Vector2{0.0f, 0.03f}, hazardBox, 0.0f,
                                                           {1.0f, 0.0f}, hazardReach, hazards_)) {
            if (!h.collider || !Seen(h.point) || SurfaceOf(h.collider.get()) == Surface::None) continue;
            limit = {centre.x + std::max(0.0f, h.distance - 0.02f), RunLimit::Kind::Hazard};
            break;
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
    const CourseView course(view);
    const LayerMask mask = LayerMask::GetMask({"Death", "Ignore Raycast"});
    for (Track& t : tracks_) t.current = false;
    for (Collider2D* c : Physics2D::OverlapBoxAll(view.center(), view.size(), 0.0f, mask)) {
        if (course.SurfaceOf(c) != Surface::Death) continue;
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
        Mover m{t.collider.get(), {b.center.x, b.center.y}, {b.extents.x, b.extents.y}, {}, {}};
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
