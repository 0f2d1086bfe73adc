/*
 * Answers ray, sweep and overlap questions about the current physics world, and passes a few world
 * settings through. A static query finds the current world, turns sizes and degrees into a Box2D
 * shape and radians, and hands them to the world's Raycast, ShapeCast or Overlap. Those bring
 * Box2D up to date with the scene first, let the broad phase propose fixtures, drop the ones the
 * filter refuses and test the remaining ones exactly. Casts then reduce their raw hits to one per
 * collider. The working lists belong to the world and are refilled by each query, so one query
 * must finish before the next begins.
 */
#include "platform/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/physics_world_impl.h"

namespace tw {

namespace detail {
namespace {

// Collects the accepted fixtures into the world's reused list.
struct Gather : b2QueryCallback {
    // Clears the shared list on construction, so a leftover from the previous query cannot be
    // taken for a candidate. Constructing a second Gather on the same list wipes what the first
    // one found.
    Gather(const WorldImpl* w, LayerMask m, std::vector<b2Fixture*>& into) : world(w), mask(m), found(into) {
        found.clear();
    }
    const WorldImpl* world;
    LayerMask mask;
    std::vector<b2Fixture*>& found;
    bool ReportFixture(b2Fixture* f) override {
        if (world->Accept(f, mask)) found.push_back(f);
        // True tells Box2D to go on; false would end the search at this fixture.
        return true;
    }
};

// Infinity, the default of the public queries, becomes 100000, which keeps the end point of a cast
// finite. A distance of -3 becomes 0.
float ClampDistance(float d) {
    if (!(d >= 0.0f)) return 0.0f;  // negative or not a number
    return std::min(d, Physics2D::kMaxQueryDistance);
}

// The queries leave early with an empty answer when this fails, so no infinity or NaN reaches
// Box2D's tree or its distance function.
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Only the nearest hit per collider, nearest first (equal distances keep their order).
void Nearest(std::vector<RaycastHit2D>& hits, bool all, std::vector<RaycastHit2D>& out) {
    // `out` is emptied before `hits` is read, so the two must be different lists.
    out.clear();
    if (hits.empty()) return;
    if (!all) {
        // One pass is enough when a single hit is wanted. The strict comparison leaves a tie with
        // the hit that was recorded first.
        size_t best = 0;
        for (size_t i = 1; i < hits.size(); ++i)
            if (hits[i].distance < hits[best].distance) best = i;
        out.push_back(hits[best]);
        return;
    }
    // Insertion sort: stable, in place, and the lists are short (std::stable_sort would take a
    // temporary buffer).
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j) std::swap(hits[j], hits[j - 1]);
    // The hits are sorted by now, so the first one seen for a collider is its nearest. With
    // distances A 1, B 2, A 3 the result is A 1, B 2.
    for (auto& h : hits) {
        bool seen = false;
        for (const auto& o : out) seen = seen || o.collider == h.collider;
        if (!seen) out.push_back(h);
    }
}

// Radius that belongs to a shape's surface (polygon and edge skins are Box2D's own margin).
float SurfaceRadius(const b2Shape* s) { return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f; }

}  // namespace

// The filter shared by all the queries. It refuses fixtures whose link is missing, dead or already
// detached, which is why the code after it may use the link and its collider without checking
// again. The layer is read from the object itself, not from the copy kept in the link.
bool WorldImpl::Accept(const b2Fixture* f, LayerMask mask) const {
    const ColliderLink* l = LinkOf(f);
    if (!l || l->dead || !l->collider) return false;
    if (f->IsSensor() && !settings.queriesHitTriggers) return false;
    return mask.Contains(l->collider->gameObject()->layer());
}

// Joins two searches: colliders that already contain the origin, if the settings ask for them, and
// colliders whose surface the ray crosses. Both fill the same raw list, which Nearest then
// reduces.
void WorldImpl::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask, bool all,
                        std::vector<RaycastHit2D>& out) {
    EnsureSynced();
    // Emptied before the early return below: the one-result queries pass a list that still holds
    // their previous answer, and bad input must give no hit.
    out.clear();
    std::vector<RaycastHit2D>& hits = queryHits;
    hits.clear();
    if (!Finite(origin) || !Finite(direction)) return;
    Vector2 dir = direction.normalized();
    float dist = ClampDistance(distance);
    if (settings.queriesStartInColliders) {
        Gather g(this, mask, queryFound);
        b2AABB box;
        // The tree is searched by box, so the point gets a small margin around it. The margin only
        // widens the choice of candidates; TestPoint decides.
        box.lowerBound = ToB2(origin) - b2Vec2(b2_linearSlop, b2_linearSlop);
        box.upperBound = ToB2(origin) + b2Vec2(b2_linearSlop, b2_linearSlop);
        world.QueryAABB(&g, box);
        for (b2Fixture* f : g.found)
            if (f->TestPoint(ToB2(origin))) {
                RaycastHit2D h;
                h.point = h.centroid = origin;
                // No surface was crossed, so the normal simply faces back along the ray. These
                // hits enter the list ahead of the ray's own, so they win when distances are
                // equal.
                h.normal = -dir;
                h.collider = LinkOf(f)->ref;
                hits.push_back(h);
            }
    }
    // Without a length or a direction there is no ray to cast, and only the colliders around the
    // origin are reported.
    if (dist > 0.0f && dir.sqrMagnitude() > 0.0f) {
        struct Ray : b2RayCastCallback {
            const WorldImpl* world;
            LayerMask mask;
            bool all;
            float dist;
            std::vector<RaycastHit2D>* hits;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
                // -1 makes Box2D ignore this fixture and carry on with the ray at its present
                // length.
                if (!world->Accept(f, mask)) return -1.0f;
                RaycastHit2D h;
                h.point = h.centroid = FromB2(point);
                h.normal = FromB2(normal);
                h.fraction = fraction;
                h.distance = fraction * dist;
                h.collider = LinkOf(f)->ref;
                hits->push_back(h);
                // The return value sets how much of the ray is still searched: 1 keeps it whole,
                // so every collider is met, while the fraction cuts it at this hit. Box2D reports
                // fixtures in no particular order, so even the cut version may record several hits
                // before the nearest.
                return all ? 1.0f : fraction;
            }
        } ray;
        ray.world = this;
        ray.mask = mask;
        ray.all = all;
        ray.dist = dist;
        ray.hits = &hits;
        b2Vec2 from = ToB2(origin), to = ToB2(origin + dir * dist);
        // The end can round back onto the start although dist is positive: far from the world's
        // origin a short step may be smaller than the spacing between floats.
        if ((to - from).LengthSquared() > 0.0f) world.RayCast(&ray, from, to);  // Box2D asserts on empty rays
    }
    Nearest(hits, all, out);
}

// Sweeps `shape` (placed at origin, turned by angle) along direction. Each candidate is met by
// conservative advancement on Box2D's distance function: the gap closes no faster than the
// motion along the separating normal, so stepping by gap / closing speed never passes the hit.
// A shape that merely touches a collider and moves away from it does not hit it.
void WorldImpl::ShapeCast(const b2Shape& shape, float castRadius, Vector2 origin, float angle, Vector2 direction,
                          float distance, LayerMask mask, bool all, std::vector<RaycastHit2D>& out) {
    EnsureSynced();
    out.clear();
    std::vector<RaycastHit2D>& hits = queryHits;
    hits.clear();
    if (!Finite(origin) || !Finite(direction) || !std::isfinite(angle)) return;
    Vector2 dir = direction.normalized();
    float dist = ClampDistance(distance);
    // The whole sweep as one vector; t below runs from 0 to 1 along it.
    b2Vec2 move = ToB2(dir * dist);
    b2Transform xf(ToB2(origin), b2Rot(angle));

    b2AABB start, end, swept;
    shape.ComputeAABB(&start, xf, 0);
    end.lowerBound = start.lowerBound + move;
    end.upperBound = start.upperBound + move;
    // One box around the start and end placements covers everything in between, since the shape
    // slides in a straight line without turning.
    swept.Combine(start, end);
    Gather g(this, mask, queryFound);
    world.QueryAABB(&g, swept);

    b2DistanceProxy proxyB;
    // The proxy points at the shape's vertices instead of copying them, so the shape must outlive
    // the sweep.
    proxyB.Set(&shape, 0);
    // Advance to a hair short of touching, so that the last distance still gives a normal.
    const float tolerance = 0.25f * b2_linearSlop;
    // Each step aims at half the tolerance, so a head-on approach lands inside it and not exactly
    // on its edge, where rounding could cost more steps.
    const float aim = 0.5f * tolerance;
    for (b2Fixture* f : g.found) {
        const b2Shape* target = f->GetShape();
        const b2Transform& xfA = f->GetBody()->GetTransform();
        // The distance function is asked for the gap between bare cores (a circle's core is its
        // centre), and the real radii are taken off here. Circles of radius 2 and 0.5 touch when
        // their centres are 2.5 apart.
        float radii = SurfaceRadius(target) + castRadius;
        for (int32 child = 0; child < target->GetChildCount(); ++child) {
            b2DistanceProxy proxyA;
            proxyA.Set(target, child);
            b2SimplexCache cache;
            // A zero count marks the cache as empty; b2Distance would otherwise start from
            // garbage. Later rounds reuse it, which makes them cheaper because the shapes have
            // moved little.
            cache.count = 0;
            float t = 0.0f;
            bool hit = false, haveNormal = false;
            b2Vec2 normal(0.0f, 0.0f), pointA(0.0f, 0.0f);
            for (int iter = 0; iter < 40; ++iter) {
                b2DistanceInput in;
                in.proxyA = proxyA;
                in.proxyB = proxyB;
                in.transformA = xfA;
                in.transformB = b2Transform(xf.p + t * move, xf.q);
                in.useRadii = false;
                // Hides the result list of the same name until the end of this loop body.
                b2DistanceOutput out;
                b2Distance(&out, &cache, &in);
                if (out.distance <= b2_epsilon) {  // the cores overlap
                    hit = true;
                    break;
                }
                // Unit vector from the target towards the moving shape. It is kept across rounds,
                // so if the cores overlap in a later round the hit still has the last good normal.
                normal = (1.0f / out.distance) * (out.pointB - out.pointA);
                pointA = out.pointA;
                haveNormal = true;
                float gap = out.distance - radii;
                float closing = -b2Dot(move, normal);
                if (gap <= tolerance) {
                    // At t = 0 a shape within tolerance counts only if it truly overlaps or is
                    // moving in. This lets a body resting on the ground sweep upwards or sideways
                    // without hitting that ground.
                    hit = t > 0.0f || gap < -tolerance || closing > 0.0f;
                    break;
                }
                if (closing <= b2_epsilon) break;  // moving away: convex shapes never meet
                // For a sweep of length 10 straight at a surface with a gap of 1.000625 and an aim
                // of 0.000625, t grows by 1 / 10 to 0.1. The next round finds the gap within
                // tolerance and reports a hit at distance 1.
                t += (gap - aim) / closing;
                if (t > 1.0f) break;
                hit = iter == 39;  // still closing in after many steps: as good as touching
            }
            if (!hit) continue;
            RaycastHit2D h;
            h.fraction = t;
            h.distance = t * dist;
            h.centroid = origin + dir * h.distance;
            if (haveNormal) {
                h.normal = FromB2(normal);
                // Moves from the target's core out to its surface: a circle of radius 2 at (0, 0)
                // with normal (1, 0) gives the point (2, 0).
                h.point = FromB2(pointA + SurfaceRadius(target) * normal);
            } else {
                // The cores overlapped in the very first round, so there is no separating
                // direction to report; the reversed sweep direction and the shape's own position
                // stand in.
                h.normal = -dir;
                h.point = h.centroid;
            }
            h.collider = LinkOf(f)->ref;
            hits.push_back(h);
        }
    }
    Nearest(hits, all, out);
}

// A null shape means a point test, and then radius and angle play no part. Unless `all` is set the
// search stops at the first match in the tree's order, which is not necessarily the nearest
// collider.
void WorldImpl::Overlap(const b2Shape* shape, float radius, Vector2 point, float angle, LayerMask mask, bool all,
                        std::vector<Collider2D*>& out) {
    EnsureSynced();
    out.clear();
    if (!Finite(point) || !std::isfinite(angle)) return;
    Gather g(this, mask, queryFound);
    b2AABB box;
    b2Transform xf(ToB2(point), b2Rot(angle));
    if (shape) {
        shape->ComputeAABB(&box, xf, 0);
    } else {
        box.lowerBound = ToB2(point) - b2Vec2(b2_linearSlop, b2_linearSlop);
        box.upperBound = ToB2(point) + b2Vec2(b2_linearSlop, b2_linearSlop);
    }
    world.QueryAABB(&g, box);
    b2DistanceProxy proxyB;
    if (shape) proxyB.Set(shape, 0);
    for (b2Fixture* f : g.found) {
        Collider2D* c = LinkOf(f)->collider;
        // A collider can own several fixtures, and the tree can offer a fixture with several
        // children more than once. Checking first avoids both a duplicate and a needless distance
        // test.
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        bool inside = false;
        if (!shape) {
            // Box2D's edge and chain shapes enclose no area and answer false here, so a point
            // query does not find them.
            inside = f->TestPoint(ToB2(point));
        } else {
            for (int32 child = 0; child < f->GetShape()->GetChildCount() && !inside; ++child) {
                b2DistanceInput in;
                in.proxyA.Set(f->GetShape(), child);
                in.proxyB = proxyB;
                in.transformA = f->GetBody()->GetTransform();
                in.transformB = xf;
                in.useRadii = false;
                b2SimplexCache cache;
                cache.count = 0;
                b2DistanceOutput o;
                b2Distance(&o, &cache, &in);
                // Overlap must be real once radii are involved: circles of radius 1 and 0.5 with
                // centres 1.4 apart give -0.1 and count, while at 1.5 they just touch and do not.
                // Cores that meet count at once.
                inside = o.distance <= 10.0f * b2_epsilon || o.distance - SurfaceRadius(f->GetShape()) - radius < 0.0f;
            }
        }
        if (!inside) continue;
        out.push_back(c);
        if (!all) break;
    }
}

}  // namespace detail

// ---- the facade ---------------------------------------------------------------------------------

namespace {

// Null when no physics world is current; callers then return an empty answer.
detail::WorldImpl* World() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? &w->impl() : nullptr;
}

// SetAsBox takes half extents. A negative size works like a positive one, and a flat side keeps a
// sliver of thickness so the polygon does not collapse: (1, 0) becomes 0.5 by 0.0005.
b2PolygonShape Box(Vector2 size) {
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 0.0005f), std::max(std::fabs(size.y) * 0.5f, 0.0005f));
    return box;
}

// A negative radius becomes 0, leaving a bare point.
b2CircleShape Circle(float radius) {
    b2CircleShape c;
    c.m_radius = std::max(radius, 0.0f);
    return c;
}

// The one-result queries answer through the world's reused lists; the *All ones hand the caller
// a list of its own.
RaycastHit2D FirstHit(detail::WorldImpl& w) { return w.firstHit.empty() ? RaycastHit2D{} : w.firstHit.front(); }
// The list is overwritten by the next one-result overlap query, so the pointer is taken out at
// once.
Collider2D* FirstOverlap(detail::WorldImpl& w) { return w.firstOverlap.empty() ? nullptr : w.firstOverlap.front(); }

}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    auto* w = World();
    if (!w) return {};
    w->Raycast(origin, direction, distance, mask, false, w->firstHit);
    return FirstHit(*w);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    if (auto* w = World()) w->Raycast(origin, direction, distance, mask, true, hits);
    return hits;
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                LayerMask mask) {
    auto* w = World();
    if (!w) return {};
    b2PolygonShape box = Box(size);
    // The cast radius is 0 because a box has no rounding of its own; circle casts pass their
    // radius there and an angle of 0.
    w->ShapeCast(box, 0.0f, origin, angle * Mathf::Deg2Rad, direction, distance, mask, false, w->firstHit);
    return FirstHit(*w);
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance, LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    auto* w = World();
    if (!w) return hits;
    b2PolygonShape box = Box(size);
    w->ShapeCast(box, 0.0f, origin, angle * Mathf::Deg2Rad, direction, distance, mask, true, hits);
    return hits;
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask) {
    auto* w = World();
    if (!w) return {};
    b2CircleShape c = Circle(radius);
    w->ShapeCast(c, c.m_radius, origin, 0.0f, direction, distance, mask, false, w->firstHit);
    return FirstHit(*w);
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    auto* w = World();
    if (!w) return hits;
    b2CircleShape c = Circle(radius);
    w->ShapeCast(c, c.m_radius, origin, 0.0f, direction, distance, mask, true, hits);
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask mask) {
    auto* w = World();
    if (!w) return nullptr;
    w->Overlap(nullptr, 0.0f, point, 0.0f, mask, false, w->firstOverlap);
    return FirstOverlap(*w);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, LayerMask mask) {
    std::vector<Collider2D*> found;
    if (auto* w = World()) w->Overlap(nullptr, 0.0f, point, 0.0f, mask, true, found);
    return found;
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, LayerMask mask) {
    auto* w = World();
    if (!w) return nullptr;
    b2CircleShape c = Circle(radius);
    w->Overlap(&c, c.m_radius, point, 0.0f, mask, false, w->firstOverlap);
    return FirstOverlap(*w);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, LayerMask mask) {
    std::vector<Collider2D*> found;
    auto* w = World();
    if (!w) return found;
    b2CircleShape c = Circle(radius);
    w->Overlap(&c, c.m_radius, point, 0.0f, mask, true, found);
    return found;
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, LayerMask mask) {
    auto* w = World();
    if (!w) return nullptr;
    b2PolygonShape box = Box(size);
    w->Overlap(&box, 0.0f, point, angle * Mathf::Deg2Rad, mask, false, w->firstOverlap);
    return FirstOverlap(*w);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, LayerMask mask) {
    std::vector<Collider2D*> found;
    auto* w = World();
    if (!w) return found;
    b2PolygonShape box = Box(size);
    w->Overlap(&box, 0.0f, point, angle * Mathf::Deg2Rad, mask, true, found);
    return found;
}

// A null first collider touches nothing; the second is handed on as it is.
bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) { return a && a->IsTouching(b); }
bool Physics2D::IsTouchingLayers(const Collider2D* c, LayerMask mask) { return c && c->IsTouchingLayers(mask); }

// Without a world the getters answer with defaults, while the setters below do nothing and the
// value is not remembered for a later world.
Vector2 Physics2D::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : PhysicsSettings{}.gravity;
}

void Physics2D::SetGravity(Vector2 g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

bool Physics2D::queriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->settings().queriesHitTriggers : true;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetQueriesHitTriggers(hit);
}

// The settings store which layers do collide, so the answer is turned round here and again in
// IgnoreLayerCollision.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? !w->settings().Collides(a, b) : !PhysicsSettings{}.Collides(a, b);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetCollides(a, b, !ignore);
}

void Physics2D::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace tw
