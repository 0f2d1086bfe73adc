/*
 * Keeps a Box2D world in step with the scene's rigidbodies, colliders and spring joints. Attaching
 * or detaching a component only links or unlinks it and raises flags, because Box2D forbids
 * structural changes while it steps; Reconcile later turns those flags, and hashes of the
 * transforms, into bodies, fixtures and joints. Step reconciles, sets up requested moves, runs
 * Box2D, writes the poses back to the transforms and then hands over to the contact delivery. A
 * body's poseKey ties the two directions together: it records the transform state the body
 * matches, so a different hash means something else moved the object.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/log.h"
#include "platform/physics/physics_limits.h"
#include "platform/physics/detail/physics_world_impl.h"
#include "platform/scene/layers.h"
#include "platform/scene/time.h"

namespace tw {

namespace detail {
namespace {

constexpr float kMinExtent = 0.001f;    // Box2D asserts on shapes without area
constexpr float kLongest = 100000.0f;  // a spring's free upper length

// Folds one value into a running hash. The order of folding matters, so the same transforms in
// another order of parents give another key. The keys are compared for equality alone and mean
// nothing outside this run, since addresses go into them.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}
// Takes the raw bits, so a NaN scale equals itself in a key and does not look like a change at
// each reconcile, as comparing floats would make it.
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(float f) { return std::isfinite(f); }

b2BodyType TypeOf(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// A root has depth 1, its child 2; WriteBack sorts by this.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}

}  // namespace

// Hashes the addresses of the transform and its ancestors. It changes when something is reparented
// but not when it moves, so a collider that merely moved can keep its body without a new search.
uint64_t ChainIdentity(const Transform* t) {
    uint64_t h = 0x51ED27u;
    for (; t; t = t->parent()) h = Mix(h, reinterpret_cast<uintptr_t>(t));
    return h;
}

// Adds each transform's version to its address, so a move, turn or scaling anywhere up the chain
// changes the result. stopAt itself is left out; with the default the walk goes to the root.
uint64_t ChainVersions(const Transform* t, const Transform* stopAt) {
    uint64_t h = 0xC0FFEEu;
    for (; t && t != stopAt; t = t->parent()) h = Mix(Mix(h, reinterpret_cast<uintptr_t>(t)), t->version());
    return h;
}

// Projects the object's world right axis onto the XY plane and measures its direction, in radians
// from -pi to pi. A quarter turn about z gives (0, 1) and so pi/2. When the axis points along z
// nothing is left to measure, and the angle is taken as 0.
float Angle2D(const Transform* t) {
    Vector3 r = t->rotation() * Vector3::right();
    if (std::fabs(r.x) < 1e-12f && std::fabs(r.y) < 1e-12f) return 0.0f;
    return std::atan2(r.y, r.x);
}

// ---- life of the world -----------------------------------------------------------------------

WorldImpl::WorldImpl(PhysicsWorld& o, Scene& s, const PhysicsSettings& st)
    : owner(o), scene(&s), settings(st), world(ToB2(st.gravity)) {
    world.SetContactListener(this);
    world.SetDestructionListener(this);
    world.SetAllowSleeping(settings.allowSleeping);
    // A default definition makes a static body at the origin without shapes. Joints with no
    // connected body hang on it, and bodyCount leaves it out.
    b2BodyDef def;
    ground = world.CreateBody(&def);
    ReserveContactMemory();
}

WorldImpl::~WorldImpl() {
    // Components can outlive the world, so their pointers into it are cleared while the links
    // still exist.
    ReleaseComponents();
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
}

void WorldImpl::ReleaseComponents() {
    for (auto& b : bodies)
        if (b->rb) {
            // Cleared on both sides: the component no longer points at a link about to be freed,
            // and with link_ null it can be attached to another world.
            b->rb->link_ = nullptr;
            b->rb->world_ = nullptr;
            b->rb = nullptr;
        }
    for (auto& c : colliders)
        if (c->collider) {
            c->collider->link_ = nullptr;
            c->collider->world_ = nullptr;
            c->collider = nullptr;
        }
    for (auto& j : joints)
        if (j->joint) {
            j->joint->link_ = nullptr;
            j->joint->world_ = nullptr;
            j->joint = nullptr;
        }
}

void WorldImpl::AdoptScene() {
    // Picks up components that were active before the world existed. Attach skips those already
    // linked, and the search for each collider's body waits for Reconcile, so the order of the
    // three loops does not decide which body a collider gets.
    for (Transform* root : scene->roots()) {
        GameObject* g = root->gameObject();
        for (Rigidbody2D* rb : g->GetComponentsInChildren<Rigidbody2D>())
            if (rb->isActiveAndEnabled()) Attach(rb);
        for (Collider2D* c : g->GetComponentsInChildren<Collider2D>())
            if (c->isActiveAndEnabled()) Attach(c);
        for (SpringJoint2D* j : g->GetComponentsInChildren<SpringJoint2D>())
            if (j->isActiveAndEnabled()) Attach(j);
    }
}

// ---- components come and go ------------------------------------------------------------------

void WorldImpl::Attach(Rigidbody2D* rb) {
    if (rb->link_) return;
    // One object gets one body. A disabled Rigidbody2D has no link and does not count, so another
    // one on the object can take over while it is off.
    for (const auto& other : rb->gameObject()->components()) {
        auto* o = dynamic_cast<Rigidbody2D*>(other.get());
        if (o && o != rb && o->link_) {
            Debug::LogWarning("'" + rb->name() + "' has a second Rigidbody2D; only the first one moves it");
            return;
        }
    }
    std::unique_ptr<BodyLink> b = NewBodyLink();
    b->rb = rb;
    b->owner = rb->gameObject();
    rb->link_ = b.get();
    rb->world_ = this;
    // Marks everything as pending; CreateBody then strikes off what the body definition already
    // carries.
    rb->dirty_ = Rigidbody2D::kAll;
    rigidbodies.push_back(b.get());
    bodies.push_back(std::move(b));
    // The Box2D body itself is made in Reconcile, since a component can be enabled from a callback
    // while the world is locked.
    newBodies = true;
    structureDirty = ownersDirty = true;
}

void WorldImpl::Detach(Rigidbody2D* rb) {
    BodyLink* b = rb->link_;
    if (!b) return;
    // Keep the motion, so that enabling the object again carries on from it.
    if (b->body) {
        // A velocity set but not yet applied is newer than the body's, so it is kept; otherwise
        // the body's current one is saved.
        if (!(rb->dirty_ & Rigidbody2D::kVelocity)) rb->velocity_ = FromB2(b->body->GetLinearVelocity());
        if (!(rb->dirty_ & Rigidbody2D::kAngular))
            rb->angularVelocity_ = b->body->GetAngularVelocity() * Mathf::Rad2Deg;
    }
    b->rb = nullptr;
    // The link and its Box2D body stay until Reconcile, which first moves the colliders and joints
    // off them.
    b->dead = true;
    deadLinks = true;
    rb->link_ = nullptr;
    rb->world_ = nullptr;
    structureDirty = ownersDirty = true;
}

void WorldImpl::Attach(Collider2D* c) {
    if (c->link_) return;
    std::unique_ptr<ColliderLink> l = NewColliderLink();
    l->collider = c;
    // The transform and object are cached so that Reconcile can check a resting collider for
    // changes with little work.
    l->transform = c->transform();
    l->object = c->gameObject();
    l->ref = c;
    l->id = c->GetInstanceId().Packed();
    c->link_ = l.get();
    c->world_ = this;
    colliders.push_back(std::move(l));
    ++attachedColliders;
    structureDirty = true;
}

void WorldImpl::Detach(Collider2D* c) {
    ColliderLink* l = c->link_;
    if (!l) return;
    // The fixtures remain in Box2D until the next Reconcile, so code that reaches this link
    // through them meets a null collider in the meantime.
    l->collider = nullptr;
    l->dead = true;
    deadLinks = true;
    --attachedColliders;
    c->link_ = nullptr;
    c->world_ = nullptr;
    structureDirty = true;
}

void WorldImpl::Attach(SpringJoint2D* j) {
    if (j->link_) return;
    // Joint links are allocated one by one and freed by Compact; unlike collider and body links
    // they are not recycled.
    auto l = std::make_unique<JointLink>();
    l->joint = j;
    j->link_ = l.get();
    j->world_ = this;
    joints.push_back(std::move(l));
    structureDirty = true;
}

void WorldImpl::Detach(SpringJoint2D* j) {
    JointLink* l = j->link_;
    if (!l) return;
    l->joint = nullptr;
    l->dead = true;
    deadLinks = true;
    j->link_ = nullptr;
    j->world_ = nullptr;
    structureDirty = true;
}

// ---- scene -> Box2D ----------------------------------------------------------------------------

void WorldImpl::DestroyFixtures(ColliderLink& c) {
    if (c.body && c.body->body)
        for (b2Fixture* f : c.fixtures) c.body->body->DestroyFixture(f);  // ends its touches (EndContact)
    // Box2D recomputes a body's mass from the remaining shapes when a fixture goes, which
    // overwrites the mass ApplyMass had set, so it has to be applied again.
    if (!c.fixtures.empty() && c.body) c.body->massDirty = true;
    c.fixtures.clear();
}

void WorldImpl::CreateBody(BodyLink& b) {
    Transform* t = b.owner->transform();
    Vector3 p = t->position();
    float angle = Angle2D(t);
    b2BodyDef def;
    // With a position out of range or an angle that is not finite the body is still made, at the
    // origin with angle 0, so that the links have something to hold. The next change of the
    // transform tries again.
    if (PhysicsLimits::Coordinate(p.xy()) && Finite(angle)) {
        def.position = {p.x, p.y};
        def.angle = angle;
    }
    // Links live behind unique_ptr, so this address stays valid when the list of links grows.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    if (Rigidbody2D* rb = b.rb) {
        def.type = TypeOf(rb->bodyType_);
        def.gravityScale = rb->gravityScale_;
        def.linearDamping = rb->drag_;
        def.angularDamping = rb->angularDrag_;
        def.fixedRotation = rb->freezeRotation();
        def.bullet = rb->detection_ == CollisionDetectionMode2D::Continuous;
        def.enabled = rb->simulated_;
        if (def.type != b2_staticBody) {
            def.linearVelocity = ToB2(rb->velocity_);
            def.angularVelocity = rb->angularVelocity_ * Mathf::Deg2Rad;
        }
        // A definition has no place for forces or a sleep request. They stay pending, and
        // ApplyBody delivers them later in the same Reconcile.
        rb->dirty_ &= Rigidbody2D::kForces | Rigidbody2D::kSleep;
    } else {
        def.type = b2_staticBody;
    }
    b.body = world.CreateBody(&def);
    // The angle the transform and body agree on; WriteBack turns the transform by the difference
    // from it.
    b.angle = b.body->GetAngle();
    b.poseKey = ChainVersions(t);
    b.massDirty = true;
}

BodyLink* WorldImpl::FindOwner(ColliderLink& c) {
    // Starts at the collider's own object and climbs, so the nearest attached Rigidbody2D wins.
    // One that is disabled has no link and is passed over, which lets the collider join a body
    // further up.
    for (Transform* t = c.collider->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->link_ && !rb->link_->dead)
                return rb->link_;
    return nullptr;
}

BodyLink* WorldImpl::HolderFor(ColliderLink& c) {
    // A collider without a Rigidbody2D above it gets a static body of its own, the holder. It is
    // kept as long as it still belongs to this collider, so a repeated search returns the same one
    // and the caller sees no change.
    if (c.body && !c.body->rb && !c.body->dead && c.body->heldCollider == &c) return c.body;
    std::unique_ptr<BodyLink> h = NewBodyLink();
    h->owner = c.collider->gameObject();
    h->heldCollider = &c;
    BodyLink* raw = h.get();
    bodies.push_back(std::move(h));
    // Reconcile looks for new bodies a second time after the owner search, and that pass makes the
    // holder's Box2D body.
    newBodies = true;
    return raw;
}

b2Filter WorldImpl::FilterFor(ColliderLink& c, int layer) {
    b2Filter f;
    // A layer without a collision bit collides with nothing. A named layer that collides with no
    // layer needs none; a layer past the sixteen bits (reported when the project was read) or one
    // the project never named is named here for the first collider on it.
    if (!c.reportedLayer && settings.CategoryBit(layer) < 0) {
        // Tells a layer that lost out on a bit from one that was never named, as the message
        // differs. A named layer that ignores everything matches neither and stays silent.
        const std::vector<int>& over = settings.LayersWithoutBits();
        const bool overflow = std::find(over.begin(), over.end(), layer) != over.end();
        if (overflow || !settings.Named(layer)) {
            Debug::LogError("'" + c.collider->name() + "' is on layer " +
                            (overflow ? "'" + Layers::LayerToName(layer) + "'" : std::to_string(layer) + ", which the project does not name") +
                            ", without a collision bit; it collides with nothing");
            // Remembered on the link, so a collider is reported once for as long as it stays
            // attached.
            c.reportedLayer = true;
        }
    }
    // Box2D lets two shapes meet when each one's category is in the other's mask. A layer without
    // a bit has 0 in both, so nothing matches; group 0 leaves the decision to these bits.
    f.categoryBits = settings.CategoryBits(layer);
    f.maskBits = settings.CollisionMask(layer);
    f.groupIndex = 0;
    return f;
}

uint64_t WorldImpl::ShapeKey(const ColliderLink& c) const {
    // Covers what the fixtures depend on besides the body's own pose: the shape, the scale in x
    // and y, and the transforms between collider and body. Moving a car leaves the key of its
    // wheel collider alone, since the body carries the fixtures along, while moving the wheel
    // within the car changes it and forces a rebuild.
    const Transform* t = c.collider->transform();
    Vector3 s = t->lossyScale();
    uint64_t h = Mix(Mix(Mix(0xB0Bu, c.collider->shapeVersion()), Bits(s.x)), Bits(s.y));
    if (c.body && c.body->owner != c.collider->gameObject())
        h = Mix(h, ChainVersions(t, c.body->owner->transform()));
    return h;
}

void WorldImpl::BuildFixtures(ColliderLink& c, uint64_t key) {
    DestroyFixtures(c);
    c.shapeKey = key;
    c.builtVersion = c.collider->shapeVersion();
    c.rebuild = false;
    Collider2D* col = c.collider;
    b2Body* body = c.body->body;
    // Shapes arrive in world space and fixtures are stored in the body's frame, so the body must
    // already stand where its transform is. For an unturned body at (10, 0), a centre at (12, 1)
    // becomes (2, 1).
    const b2Transform xf = body->GetTransform();
    const float bodyAngle = body->GetAngle();
    auto local = [&](Vector2 w) { return b2MulT(xf, ToB2(w)); };

    ColliderShape2D& s = shapeScratch;  // keeps an edge's point list
    col->GetWorldShape(s);
    // The layer is taken along with the shape, which is why Reconcile skips its own layer check
    // after a build.
    c.layer = col->gameObject()->layer();
    b2FixtureDef def;
    // Density 1 only sets how the mass is spread over the shapes; ApplyMass scales the result to
    // the rigidbody's mass.
    def.density = 1.0f;
    def.friction = col->friction_;
    def.restitution = col->bounciness_;
    def.isSensor = col->isTrigger_;
    def.filter = FilterFor(c, c.layer);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);

    bool bad = false;
    switch (s.kind) {
        case ColliderShape2D::Kind::Box: {
            // Checked before Box2D sees the numbers, because its asserts would end the program.
            if (!PhysicsLimits::Coordinate(s.center) || !PhysicsLimits::Extent(s.halfSize) || !Finite(s.angle)) {
                bad = true;
                break;
            }
            b2PolygonShape poly;
            // SetAsBox takes half sizes. A half width of -0.5 from a mirrored object becomes 0.5,
            // and 0 becomes 0.001.
            poly.SetAsBox(std::max(std::fabs(s.halfSize.x), kMinExtent), std::max(std::fabs(s.halfSize.y), kMinExtent),
                          local(s.center), s.angle - bodyAngle);
            def.shape = &poly;
            c.fixtures.push_back(body->CreateFixture(&def));
            break;
        }
        case ColliderShape2D::Kind::Circle: {
            if (!PhysicsLimits::Coordinate(s.center) || !PhysicsLimits::Extent(s.radius)) { bad = true; break; }
            b2CircleShape circle;
            circle.m_p = local(s.center);
            circle.m_radius = std::max(std::fabs(s.radius), kMinExtent);
            def.shape = &circle;
            c.fixtures.push_back(body->CreateFixture(&def));
            break;
        }
        case ColliderShape2D::Kind::Edges: {
            // Each pair of neighbouring points becomes a fixture, so 4 points give up to 3.
            // Writing i + 1 < size keeps an empty list from wrapping below zero. A bad point costs
            // the segments that touch it, and the others are still built.
            for (size_t i = 0; i + 1 < s.points.size(); ++i) {
                if (!PhysicsLimits::Coordinate(s.points[i]) || !PhysicsLimits::Coordinate(s.points[i + 1])) {
                    bad = true;
                    continue;
                }
                b2Vec2 a = local(s.points[i]), b = local(s.points[i + 1]);
                if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) continue;  // Box2D needs length
                b2EdgeShape edge;
                // Two-sided, so bodies are stopped whichever side they come from.
                edge.SetTwoSided(a, b);
                def.shape = &edge;
                c.fixtures.push_back(body->CreateFixture(&def));
            }
            break;
        }
    }
    if (bad && !c.reportedBadShape)
        Debug::LogError("'" + col->name() + "': " + col->type().name +
                        " has a position or size that is not a finite number or is out of the physics engine's range;"
                        " that part of it is left out");
    if (bad) {
        c.reportedBadShape = true;
        c.rebuild = true;  // try again at the next reconcile: the transform may be sane by then
    }
    // CreateFixture also recomputes the body's mass from density, so the wanted mass must be put
    // back.
    c.body->massDirty = true;
}

void WorldImpl::TeleportToTransform(BodyLink& b, uint64_t key) {
    Transform* t = b.owner->transform();
    Vector3 p = t->position();
    float angle = Angle2D(t);
    // Recorded even if the pose is refused below, so a bad transform is not tried again until it
    // changes.
    b.poseKey = key;
    if (!PhysicsLimits::Coordinate(p.xy()) || !Finite(angle)) return;
    b.body->SetTransform({p.x, p.y}, angle);
    b.angle = angle;
    // A dynamic body needs no more than this: once awake, it wakes what it touches during the
    // step.
    if (b.body->GetType() != b2_staticBody) b.body->SetAwake(true);
    if (b.body->GetType() == b2_dynamicBody) return;
    // A static or kinematic shape moved by hand: sleeping bodies it now meets must notice.
    for (b2ContactEdge* ce = b.body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    // The contact list above holds what the body met at its old place. This query looks for
    // dynamic bodies around its shapes at the new place, where no contacts exist yet.
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, b.body->GetTransform(), i);
            world.QueryAABB(&waker, box);
        }
}

// Pushes the properties marked in dirty_ to the Box2D body, in an order that matters. The type
// comes first because it decides whether velocity and force have any effect; mass comes before
// impulses, which are divided by it; velocity comes before impulses, so that setting (3, 0) and
// adding an impulse of (2, 0) at mass 1 ends at (5, 0) and does not lose the impulse.
void WorldImpl::ApplyBody(BodyLink& b) {
    Rigidbody2D* rb = b.rb;
    b2Body* body = b.body;
    if (!rb || !body || locked()) return;
    // Taken after the locked check, so requests made during a step stay marked for the next
    // reconcile.
    unsigned d = rb->dirty_;
    rb->dirty_ = 0;
    if (d & Rigidbody2D::kType) {
        b2BodyType type = TypeOf(rb->bodyType_);
        if (body->GetType() != type) {
            body->SetType(type);
            // Box2D recomputes the mass from density on a change of type, and likewise when fixed
            // rotation is switched.
            b.massDirty = true;
        }
    }
    if (d & Rigidbody2D::kGravity) body->SetGravityScale(rb->gravityScale_);
    if (d & Rigidbody2D::kDamping) {
        body->SetLinearDamping(rb->drag_);
        body->SetAngularDamping(rb->angularDrag_);
    }
    if (d & Rigidbody2D::kFlags) {
        if (body->IsFixedRotation() != rb->freezeRotation()) {
            body->SetFixedRotation(rb->freezeRotation());
            b.massDirty = true;
        }
        body->SetBullet(rb->detection_ == CollisionDetectionMode2D::Continuous);
    }
    if (d & Rigidbody2D::kMass) b.massDirty = true;
    if (d & Rigidbody2D::kSimulated) body->SetEnabled(rb->simulated_);
    if (b.massDirty) ApplyMass(b);
    if (d & Rigidbody2D::kVelocity) body->SetLinearVelocity(ToB2(rb->velocity_));
    if (d & Rigidbody2D::kAngular) body->SetAngularVelocity(rb->angularVelocity_ * Mathf::Deg2Rad);
    if (d & Rigidbody2D::kForces) {
        if (body->GetType() == b2_dynamicBody) {
            if (rb->force_.sqrMagnitude() > 0) body->ApplyForceToCenter(ToB2(rb->force_), true);
            if (rb->torque_ != 0) body->ApplyTorque(rb->torque_, true);
            if (rb->impulse_.sqrMagnitude() > 0) body->ApplyLinearImpulseToCenter(ToB2(rb->impulse_), true);
            if (rb->angularImpulse_ != 0) body->ApplyAngularImpulse(rb->angularImpulse_, true);
        }
        // Emptied for other body types as well, so forces added to a kinematic body do not pile up
        // and burst out when it turns dynamic.
        rb->force_ = rb->impulse_ = {};
        rb->torque_ = rb->angularImpulse_ = 0.0f;
    }
    // Handled last, because setting a velocity or applying a force wakes the body and would undo a
    // request to sleep. A positive value wakes, a negative one puts to sleep.
    if ((d & Rigidbody2D::kSleep) && rb->sleepRequest_) {
        body->SetAwake(rb->sleepRequest_ > 0);
        rb->sleepRequest_ = 0;
    }
}

// Gives a dynamic body the mass its Rigidbody2D asks for while keeping the centre and the spread
// that its shapes imply. It has to follow changes to fixtures, type or fixed rotation, since each
// of these makes Box2D recompute the mass from density.
void WorldImpl::ApplyMass(BodyLink& b) {
    b.massDirty = false;
    b2Body* body = b.body;
    if (!b.rb || !body || locked() || body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();  // from the shapes at density 1
    // Summed from the fixtures to learn whether any shape has mass: edges have none.
    float shapeMass = 0.0f;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData fm;
        f->GetMassData(&fm);
        shapeMass += fm.mass;
    }
    b2MassData md;
    body->GetMassData(&md);
    float want = std::max(b.rb->mass_, 1e-4f);
    // Without any shape mass the body gets its mass at its origin and no inertia, so torque does
    // not turn it.
    if (shapeMass <= 0.0f) {
        md.mass = want;
        md.center.SetZero();
        md.I = 0.0f;
    } else {
        // Box2D takes the inertia about the body's origin and asserts that what is left about the
        // centre stays positive; keep that centre part clear of rounding for far-off shapes.
        float offset = b2Dot(md.center, md.center);
        // Takes the inertia back to the centre, scales it by the mass ratio, and moves it out
        // again below. With shape mass 4, inertia 6, offset 1 and a wanted mass of 2, the central
        // part is (6 - 4) x 2/4 = 1, and the result is 1 + 2 x 1 = 3.
        float central = (md.I - md.mass * offset) * (want / md.mass);
        // Subtracting two large, nearly equal numbers can leave zero or less, so the floor grows
        // with the offset term.
        central = std::max(central, 1e-5f * want * offset + 1e-9f);
        md.mass = want;
        md.I = central + want * offset;
    }
    body->SetMassData(&md);
}

// Makes, tunes or removes the Box2D joint behind one SpringJoint2D. It runs at the end of
// Reconcile because anchors are converted with the bodies' poses and the stiffness depends on
// their masses.
void WorldImpl::ReconcileJoint(JointLink& j) {
    SpringJoint2D* sj = j.joint;
    if (!sj) return;
    Rigidbody2D* own = sj->GetComponent<Rigidbody2D>();
    BodyLink* a = own ? own->link_ : nullptr;
    Rigidbody2D* other = sj->connectedBody_.get();
    BodyLink* b = other ? other->link_ : nullptr;
    // A connected body that was destroyed leaves the joint holding nothing (not the world).
    bool lost = !other && !sj->connectedBody_.id().IsNull();
    // Both ends must have living bodies, and different ones. A connected body that is merely
    // disabled takes the joint down, and it is made again when that body returns.
    bool ready = !lost && a && a->body && !a->dead && (!other || (b && b->body && !b->dead)) && a != b;
    // New ends or a new version_ mean building the joint afresh; length, frequency and damping are
    // compared separately further down.
    if (!ready || j.a != a || j.b != b || j.version != sj->version_) {
        if (j.b2joint) world.DestroyJoint(j.b2joint);
        j.b2joint = nullptr;
        j.a = j.b = nullptr;
    }
    if (!ready) return;
    float length = std::clamp(sj->distance_, b2_linearSlop, kLongest);
    bool spring = sj->frequency_ > 0.0f;
    // A rigid joint pins both limits to the length; a spring leaves them wide open and lets the
    // stiffness pull towards the length. Distance 2 at frequency 0 gives limits 2 and 2.
    float minLength = spring ? b2_linearSlop : length;
    float maxLength = spring ? kLongest : length;
    float stiffness = 0.0f, damping = 0.0f;
    b2Body* bodyB = b ? b->body : ground;
    // Derived from the masses of both bodies, so it is recomputed at each reconcile and a change
    // of mass reaches the joint as well.
    if (spring) b2LinearStiffness(stiffness, damping, sj->frequency_, std::max(0.0f, sj->dampingRatio_), a->body, bodyB);
    if (!j.b2joint) {
        b2DistanceJointDef def;
        def.bodyA = a->body;
        def.bodyB = bodyB;
        // Anchors are in the objects' own (scaled) axes; Box2D wants them in the bodies' frames.
        Vector3 wa = own->transform()->TransformPoint(sj->anchor_);
        def.localAnchorA = b2MulT(a->body->GetTransform(), b2Vec2(wa.x, wa.y));
        if (b) {
            Vector3 wb = other->transform()->TransformPoint(sj->connectedAnchor_);
            def.localAnchorB = b2MulT(b->body->GetTransform(), b2Vec2(wb.x, wb.y));
        } else {
            // With no connected body the anchor is a point in the world. The ground body sits
            // unturned at the origin, so its local coordinates are the world's.
            def.localAnchorB = ToB2(sj->connectedAnchor_);
        }
        def.length = length;
        def.minLength = minLength;
        def.maxLength = maxLength;
        def.stiffness = stiffness;
        def.damping = damping;
        def.collideConnected = sj->enableCollision_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
        j.b2joint = static_cast<b2DistanceJoint*>(world.CreateJoint(&def));
        j.a = a;
        j.b = b;
        j.version = sj->version_;
        j.length = length;
        j.minLength = minLength;
        j.maxLength = maxLength;
        j.stiffness = stiffness;
        j.damping = damping;
        return;
    }
    // Setting a length drops the joint's warm start; only do it when something changed.
    bool tuned = j.minLength != minLength || j.maxLength != maxLength || j.length != length ||
                 j.stiffness != stiffness || j.damping != damping;
    if (tuned) {  // resting bodies must notice the new length
        a->body->SetAwake(true);
        bodyB->SetAwake(true);
    }
    if (j.minLength != minLength || j.maxLength != maxLength || j.length != length) {
        j.b2joint->SetMinLength(minLength);
        j.b2joint->SetMaxLength(maxLength);
        j.b2joint->SetLength(length);
        j.minLength = minLength;
        j.maxLength = maxLength;
        j.length = length;
    }
    // Set apart from the lengths because changing these keeps the warm start.
    if (j.stiffness != stiffness || j.damping != damping) {
        j.b2joint->SetStiffness(stiffness);
        j.b2joint->SetDamping(damping);
        j.stiffness = stiffness;
        j.damping = damping;
    }
}

namespace {
// Removes the dead links in place, keeping the order of the rest, and keeps the dead ones for
// reuse: kits switch their colliders on and off all the time.
template <class T, class Dead>
void Harvest(std::vector<std::unique_ptr<T>>& links, std::vector<std::unique_ptr<T>>& spare, Dead dead) {
    // Live links slide down over the gaps: [a, X, b] with X dead becomes [a, b] and X moves to
    // spare. The resize then cuts off slots that have already been moved from.
    size_t kept = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        if (dead(*links[i])) {
            spare.push_back(std::move(links[i]));
        } else {
            if (kept != i) links[kept] = std::move(links[i]);
            ++kept;
        }
    }
    links.resize(kept);
}
}  // namespace

ComponentCensus& Census() {
    // Built at first use and shared by the worlds in the program.
    static ComponentCensus census;
    return census;
}

// Makes at once a link for every collider that may still switch on, and room for all links in
// the lists that hold them, so that a round switching its colliders on and off never allocates.
void WorldImpl::MakeSpareColliders() {
    const size_t census = Census().colliders;
    // With 50 colliders counted and 20 attached, 30 links are made. If the count does not exceed
    // those attached, one is made, so the caller finds a spare in any case.
    const size_t want = census > attachedColliders ? census - attachedColliders : 1;
    // A running total. Reserving it in each list means no list has to grow, even if every link
    // ends up in the same one.
    collidersMade += want;
    colliders.reserve(collidersMade);
    spareColliders.reserve(collidersMade);
    scratch.reserve(collidersMade);
    for (size_t i = 0; i < want; ++i) {
        auto l = std::make_unique<ColliderLink>();
        l->fixtures.reserve(1);  // a box or a circle
        spareColliders.push_back(std::move(l));
    }
}

// The same for bodies: one per rigidbody, and one holder per collider without a body above it.
void WorldImpl::MakeSpareBodies() {
    // The most that could be needed: a body for each rigidbody plus a holder for each collider.
    const size_t census = Census().colliders + Census().rigidbodies;
    const size_t want = census > bodies.size() ? census - bodies.size() : 1;
    bodiesMade += want;
    bodies.reserve(bodiesMade);
    spareBodies.reserve(bodiesMade);
    rigidbodies.reserve(Census().rigidbodies);
    for (size_t i = 0; i < want; ++i) spareBodies.push_back(std::make_unique<BodyLink>());
}

std::unique_ptr<ColliderLink> WorldImpl::NewColliderLink() {
    if (spareColliders.empty()) MakeSpareColliders();
    std::unique_ptr<ColliderLink> l = std::move(spareColliders.back());
    spareColliders.pop_back();
    // The list is taken out before the reset wipes the link, then emptied and put back, so nothing
    // of the previous collider survives but the capacity.
    std::vector<b2Fixture*> fixtures = std::move(l->fixtures);  // keeps its memory
    *l = ColliderLink{};
    fixtures.clear();
    l->fixtures = std::move(fixtures);
    return l;
}

std::unique_ptr<BodyLink> WorldImpl::NewBodyLink() {
    if (spareBodies.empty()) MakeSpareBodies();
    std::unique_ptr<BodyLink> b = std::move(spareBodies.back());
    // Cleared when handed out, not when retired, so a spare link keeps its dead flag until it is
    // used again.
    spareBodies.pop_back();
    *b = BodyLink{};
    return b;
}

void WorldImpl::Compact() {
    // This list holds plain pointers, so dead entries must leave it before their links can be
    // handed out for another body.
    rigidbodies.erase(std::remove_if(rigidbodies.begin(), rigidbodies.end(), [](BodyLink* b) { return b->dead; }),
                      rigidbodies.end());
    Harvest(colliders, spareColliders, [](const ColliderLink& c) { return c.dead; });
    // A dead link that still has a Box2D body is kept until Reconcile has destroyed that body.
    Harvest(bodies, spareBodies, [](const BodyLink& b) { return b.dead && !b.body; });
    joints.erase(std::remove_if(joints.begin(), joints.end(),
                                [this](const auto& j) {
                                    if (!j->dead) return false;
                                    if (j->b2joint) world.DestroyJoint(j->b2joint);
                                    return true;
                                }),
                 joints.end());
}

// Brings Box2D up to date with the scene, in an order where each stage relies on the ones before.
// Departed components are cleared away, bodies are made, colliders find their bodies, bodies move
// to their transforms, properties are applied, fixtures are built relative to the moved bodies,
// then masses follow from the fixtures and joints from the masses. While the world is locked it
// does nothing and leaves the flags raised for a later call.
void WorldImpl::Reconcile() {
    if (locked()) return;
    if (deadLinks) {
        // Colliders that left: their touches end here.
        for (auto& c : colliders) {
            if (!c->dead) continue;
            DestroyFixtures(*c);
            if (c->body && !c->body->rb) c->body->dead = true;  // its holder goes too (already flagged)
            c->body = nullptr;
        }
        // Bodies that left: colliders still on them move to another body or become static.
        for (auto& b : bodies) {
            if (!b->dead || !b->body) continue;
            for (auto& c : colliders)
                if (c->body == b.get()) {
                    // Fixtures go before the body does, since destroying the body would free them
                    // and leave stale pointers in the list.
                    DestroyFixtures(*c);
                    c->body = nullptr;
                    c->rebuild = true;
                    ownersDirty = true;
                }
            for (auto& j : joints)
                if (j->a == b.get() || j->b == b.get()) {
                    // Box2D destroys a body's joints along with it, so they are taken down first
                    // and their pointers cleared.
                    if (j->b2joint) world.DestroyJoint(j->b2joint);
                    j->b2joint = nullptr;
                    j->a = j->b = nullptr;
                }
            world.DestroyBody(b->body);
            b->body = nullptr;
        }
        Compact();
    }
    // Lowered before the collider loop, which may raise it again for a holder it abandons; that
    // link is then collected at the next reconcile.
    deadLinks = false;
    if (newBodies)
        for (auto& b : bodies)
            if (!b->body && !b->dead) CreateBody(*b);

    // Which body each collider hangs on. One walk up the hierarchy per collider tells whether
    // anything above it changed at all (a move, a new parent, a scale); most colliders sit still
    // and are done with after that walk.
    scratch.clear();
    for (auto& cp : colliders) {
        ColliderLink* c = cp.get();
        uint64_t versions = ChainVersions(c->transform);
        // Compared with the hash from the previous reconcile, so it covers moves of any ancestor
        // and also those written back by a step.
        c->moved = versions != c->versions;
        c->versions = versions;
        // Skips a collider when nothing above it, its shape or its layer changed. For one on a
        // holder the holder's pose must match too; a rigidbody's pose is checked in its own loop
        // below.
        if (!c->moved && !ownersDirty && c->body && !c->rebuild && c->collider->shapeVersion() == c->builtVersion &&
            c->object->layer() == c->layer && (c->body->rb || c->body->poseKey == versions))
            continue;
        scratch.push_back(c);
        // Only the shape or layer changed, so the body stays the same and the search is spared.
        if (!c->moved && !ownersDirty && c->body) continue;
        uint64_t chain = ChainIdentity(c->transform);
        // It moved but has the same ancestors, and no rigidbody came or went, so its body is still
        // the right one.
        if (!ownersDirty && chain == c->chainKey && c->body) continue;
        c->chainKey = chain;
        BodyLink* ownerBody = FindOwner(*c);
        if (!ownerBody) ownerBody = HolderFor(*c);
        if (ownerBody == c->body) continue;
        // Must run while c->body is still the old body, because the fixtures belong to that one.
        DestroyFixtures(*c);
        // A holder serves a single collider, so once that collider has joined another body nothing
        // needs it.
        if (c->body && !c->body->rb && c->body->body) {  // leaves its holder
            world.DestroyBody(c->body->body);
            c->body->body = nullptr;
            c->body->dead = true;
            deadLinks = true;
        }
        c->body = ownerBody;
        c->rebuild = true;
    }
    ownersDirty = false;
    if (newBodies)
        for (auto& b : bodies)
            if (!b->body && !b->dead) CreateBody(*b);
    // Lowered after the second pass, which makes the bodies of holders created by the loop above.
    newBodies = false;

    // Transforms moved by hand teleport their bodies (holders follow their collider below).
    for (BodyLink* b : rigidbodies) {
        if (b->dead || !b->body) continue;
        uint64_t key = ChainVersions(b->owner->transform());
        // CreateBody and WriteBack store the key of the pose they agreed on, so a difference here
        // comes from outside the simulation, a moved parent included.
        if (key != b->poseKey) TeleportToTransform(*b, key);
    }
    for (BodyLink* b : rigidbodies)
        if (b->rb && b->body && b->rb->dirty_) ApplyBody(*b);

    // Holders' places, shapes and layers of the colliders that changed.
    for (ColliderLink* c : scratch) {
        BodyLink* b = c->body;
        if (!b || !b->body) continue;
        if (!b->rb && c->versions != b->poseKey) TeleportToTransform(*b, c->versions);  // same object, same chain
        if (c->moved || c->rebuild || c->collider->shapeVersion() != c->builtVersion) {
            uint64_t key = ShapeKey(*c);
            // A collider that moved along with its body has an unchanged key, and its fixtures are
            // kept with the contacts on them.
            if (c->rebuild || key != c->shapeKey) {
                BuildFixtures(*c, key);
                continue;
            }
        }
        int layer = c->object->layer();
        if (layer == c->layer) continue;
        b2Filter filter = FilterFor(*c, layer);
        // Changing the filter in place keeps the fixtures, and Box2D checks their existing
        // contacts against the new bits.
        for (b2Fixture* f : c->fixtures) f->SetFilterData(filter);
        c->layer = layer;
        b->body->SetAwake(true);
    }
    // Comes after the fixtures, as building or destroying one resets the mass.
    for (BodyLink* b : rigidbodies)
        if (b->massDirty && b->body) ApplyMass(*b);
    for (auto& j : joints) ReconcileJoint(*j);
    structureDirty = false;
}

void WorldImpl::EnsureSynced() {
    if (locked()) return;
    // With automatic syncing off, moved transforms wait for the next step, but components that
    // came or went are still brought in.
    if (structureDirty || settings.autoSyncTransforms) Reconcile();
}

// ---- the step ----------------------------------------------------------------------------------

void WorldImpl::PrepareMoves(float dt) {
    b2Vec2 g = world.GetGravity();
    for (BodyLink* b : rigidbodies) {
        Rigidbody2D* rb = b->rb;
        if (!rb || !b->body || b->body->GetType() == b2_staticBody) continue;
        b2Body* body = b->body;
        bool dynamic = body->GetType() == b2_dynamicBody;
        if (rb->hasMoveTarget_) {
            rb->hasMoveTarget_ = false;
            // The velocity that lands the body on the target after this step's integration.
            b2Vec2 v = (1.0f / dt) * (ToB2(rb->moveTarget_) - body->GetPosition());
            // Undoes in advance what Box2D does to a dynamic body's velocity: it adds gravity,
            // then divides by 1 + dt x damping. With dt 0.02, gravity -9.81 and no damping, a
            // target at the same height needs an upward velocity of 0.1962.
            if (dynamic) v = (1.0f + dt * body->GetLinearDamping()) * v - (dt * body->GetGravityScale()) * g;
            // Put back by FinishMoves, so the move does not leave the body flying on at this
            // speed.
            b->savedVelocity = body->GetLinearVelocity();
            b->moveTarget = ToB2(rb->moveTarget_);
            body->SetLinearVelocity(v);
            body->SetAwake(true);
            b->moving = true;
        }
        if (rb->hasMoveRotation_) {
            rb->hasMoveRotation_ = false;
            // The difference is not wrapped: going from 10 to 350 degrees turns 340 degrees
            // forward, not 20 back.
            float w = (rb->moveRotation_ * Mathf::Deg2Rad - body->GetAngle()) / dt;
            if (dynamic) w *= 1.0f + dt * body->GetAngularDamping();
            b->savedAngular = body->GetAngularVelocity();
            body->SetAngularVelocity(w);
            body->SetAwake(true);
            b->turning = true;
        }
        // FinishMoves returns frozen axes to this place.
        b->beforeStep = body->GetPosition();
    }
}

void WorldImpl::FinishMoves() {
    for (BodyLink* b : rigidbodies) {
        Rigidbody2D* rb = b->rb;
        if (!rb || !b->body) continue;
        b2Body* body = b->body;
        if (b->moving) {
            // Restores the velocity from before the move, which also drops what collisions did to
            // it in this step.
            body->SetLinearVelocity(b->savedVelocity);
            // Box2D caps a step's travel; a kinematic body still gets all the way.
            if (body->GetType() == b2_kinematicBody && body->GetPosition() != b->moveTarget)
                body->SetTransform(b->moveTarget, body->GetAngle());
        }
        if (b->turning) body->SetAngularVelocity(b->savedAngular);
        b->moving = b->turning = false;
        // Box2D can fix rotation but not a single axis, so frozen positions are corrected after
        // the step: bit 1 stands for x and bit 2 for y.
        unsigned frozen = static_cast<unsigned>(rb->constraints_) & 3u;
        if (!frozen || body->GetType() != b2_dynamicBody) continue;
        b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
        if (frozen & 1u) { p.x = b->beforeStep.x; v.x = 0.0f; }
        if (frozen & 2u) { p.y = b->beforeStep.y; v.y = 0.0f; }
        // Skipped when nothing shifted, since SetTransform also refreshes the body's shapes in the
        // broad phase.
        if (p != body->GetPosition()) body->SetTransform(p, body->GetAngle());
        body->SetLinearVelocity(v);
    }
}

void WorldImpl::WriteBack() {
    // A member list, so its memory is reused from step to step.
    std::vector<WriteBackItem>& items = writeBackItems;
    items.clear();
    for (BodyLink* b : rigidbodies) {
        if (!b->rb || !b->body || b->dead || b->body->GetType() == b2_staticBody || !b->body->IsEnabled()) continue;
        // A transform moved while the world stepped (from a collision callback) keeps its new
        // place: the body goes there at the next reconcile.
        if (ChainVersions(b->owner->transform()) != b->poseKey) continue;
        // The running index breaks ties between equal depths in the sort below.
        items.push_back({b, Depth(b->owner->transform()), items.size()});
    }
    // Parents first, so a child body's place is written over its parent's new one.
    // Ties keep their order without stable_sort's temporary buffer.
    std::sort(items.begin(), items.end(), [](const WriteBackItem& x, const WriteBackItem& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
    });
    for (const WriteBackItem& it : items) {
        BodyLink& b = *it.b;
        Transform* t = b.owner->transform();
        b2Vec2 p = b.body->GetPosition();
        float angle = b.body->GetAngle();
        Vector3 cur = t->position();
        // Written only when different, so a resting body leaves its transform's version alone and
        // its colliders are skipped in Reconcile. The depth z belongs to the scene and is kept.
        if (p.x != cur.x || p.y != cur.y) t->SetPosition({p.x, p.y, cur.z});
        if (angle != b.angle) {
            // Turns by the change in angle about the world's z axis and does not set the angle
            // outright, so a tilt about the other axes survives. Going from 0.5 to 0.6 radians
            // adds about 5.7 degrees.
            t->SetRotation(Quaternion::AngleAxis((angle - b.angle) * Mathf::Rad2Deg, Vector3::forward()) * t->rotation());
            b.angle = angle;
        }
    }
    // A separate pass, because writing a parent changes the hashes of its children. Taken after
    // the writes, the keys match and the next reconcile does not mistake the simulation's own
    // moves for moves by hand.
    for (const WriteBackItem& it : items) it.b->poseKey = ChainVersions(it.b->owner->transform());
}

void WorldImpl::Step(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    lastDt = dt;
    // Moves and forces requested since the last step must reach the bodies before Box2D runs.
    Reconcile();
    PrepareMoves(dt);
    ++stepSeq;
    world.Step(dt, settings.velocityIterations, settings.positionIterations);
    // Precedes WriteBack, so the transforms receive the corrected positions of frozen and moved
    // bodies.
    FinishMoves();
    WriteBack();
    if (structureDirty || calledDuringStep) Reconcile();  // what callbacks asked for during the step
    calledDuringStep = false;
    DetectKinematicTouches();
    // Runs last, when Box2D has finished its step and the transforms show the new poses.
    DiffAndDeliver();
}

}  // namespace detail

// ---- the public face ---------------------------------------------------------------------------

namespace {
std::vector<PhysicsWorld*>& Worlds() {
    // Holds plain pointers in order of creation; each world enters itself when built and leaves
    // when destroyed.
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsSettings& settings)
    : impl_(std::make_unique<detail::WorldImpl>(*this, scene, settings)) {
    Worlds().push_back(this);
    scene.AddSystem(this);
    // The world is listed and added to the scene before it takes in the components that are
    // already active.
    impl_->AdoptScene();
}

PhysicsWorld::PhysicsWorld(Scene& scene, const ProjectSettings& project)
    : PhysicsWorld(scene, PhysicsSettings::FromProject(project)) {}

PhysicsWorld::~PhysicsWorld() {
    // The scene lets go of the world first, so it cannot step one that is half gone; impl_ is
    // needed for this and is therefore released last.
    impl_->scene->RemoveSystem(this);
    auto& w = Worlds();
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    // Prefers the world of the current scene, then falls back to the newest one, and gives null
    // when there is none.
    if (PhysicsWorld* w = For(Scene::Current())) return w;
    return Worlds().empty() ? nullptr : Worlds().back();
}

PhysicsWorld* PhysicsWorld::For(const Scene* scene) {
    if (!scene) return nullptr;
    auto& worlds = Worlds();
    for (auto it = worlds.rbegin(); it != worlds.rend(); ++it)  // one world per scene; the newest wins
        if ((*it)->impl_->scene == scene) return *it;
    return nullptr;
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::SyncTransforms() { impl_->Reconcile(); }
Scene& PhysicsWorld::scene() const { return *impl_->scene; }
const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }
Vector2 PhysicsWorld::gravity() const { return impl_->settings.gravity; }

void PhysicsWorld::SetGravity(Vector2 g) {
    // A gravity that is not finite is ignored and the old one stays.
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
    impl_->settings.gravity = g;
    impl_->world.SetGravity(detail::ToB2(g));
    // Sleeping bodies are not simulated and would hang in place under the new gravity.
    if (!impl_->locked())
        for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->settings.queriesHitTriggers = hit; }

void PhysicsWorld::SetCollides(int a, int b, bool collides) {
    impl_->settings.SetCollides(a, b, collides);
    // No object's layer equals -2, so each collider fails the comparison in Reconcile and gets a
    // new filter, even if its own layer did not change.
    for (auto& c : impl_->colliders) c->layer = -2;  // refilter at the next reconcile
    impl_->structureDirty = true;
}

int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount() - 1; }  // less the ground anchor

int PhysicsWorld::touchingCount() const {
    int n = 0;
    // The list can hold pairs that are not touching, so its size would count too many.
    for (const auto& [k, p] : impl_->pairs) n += p.touching() ? 1 : 0;
    return n;
}

int PhysicsWorld::stepCount() const { return static_cast<int>(impl_->stepSeq); }

}  // namespace tw
