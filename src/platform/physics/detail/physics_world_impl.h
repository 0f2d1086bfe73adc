#pragma once
// Inside the physics world: Box2D and the links between its bodies and the scene's components.
// Only the physics layer's own .cpp files include this header.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/spring_joint2d.h"

namespace tw::detail {

struct ColliderLink;

// How many colliders and rigidbodies exist, switched on or not (hidden pooled copies included).
struct ComponentCensus {
    size_t colliders = 0;
    size_t rigidbodies = 0;
};
ComponentCensus& Census();

// A Box2D body and what places it: a Rigidbody2D, or the static holder of a collider that has no
// body above it.
struct BodyLink {
    b2Body* body = nullptr;
    Rigidbody2D* rb = nullptr;       // null for a holder
    GameObject* owner = nullptr;     // whose transform places the body
    ColliderLink* heldCollider = nullptr;  // for a holder: the collider it carries
    bool dead = false;
    uint64_t poseKey = 0;            // the owner's transform chain when body and transform last agreed
    float angle = 0.0f;              // radians, as last agreed with the transform
    bool massDirty = true;
    // Per-step bookkeeping.
    bool moving = false, turning = false;
    b2Vec2 savedVelocity{0.0f, 0.0f};
    b2Vec2 moveTarget{0.0f, 0.0f};
    float savedAngular = 0.0f;
    b2Vec2 beforeStep{0.0f, 0.0f};
};

struct ColliderLink {
    Collider2D* collider = nullptr;  // null once detached
    Transform* transform = nullptr;  // the collider's, kept to spare lookups
    GameObject* object = nullptr;
    Ref<Collider2D> ref;
    uint64_t id = 0;                 // the collider's packed id: pairs are keyed by it
    BodyLink* body = nullptr;        // what its fixtures hang on
    std::vector<b2Fixture*> fixtures;
    uint64_t chainKey = 0;           // which objects are above it, to notice a new parent
    uint64_t versions = 0;           // its transform chain with versions, at the last reconcile
    bool moved = true;               // that chain changed at the last reconcile
    uint64_t shapeKey = 0;
    uint32_t builtVersion = 0;       // the collider's shapeVersion its fixtures were built from
    bool rebuild = true;
    int layer = -1;                  // the layer its fixtures filter as
    bool dead = false;
    bool reportedBadShape = false;
    bool reportedLayer = false;
};

struct JointLink {
    SpringJoint2D* joint = nullptr;  // null once detached
    b2DistanceJoint* b2joint = nullptr;
    BodyLink* a = nullptr;
    BodyLink* b = nullptr;           // null: the connected anchor is a world point
    uint32_t version = 0;            // the joint's version the Box2D joint was made from
    float length = -1.0f, minLength = -1.0f, maxLength = -1.0f, stiffness = -1.0f, damping = -1.0f;
    bool dead = false;
};

using PairKey = std::pair<uint64_t, uint64_t>;  // collider ids, lower first

// Two colliders that touch, or touched until this step. Touching means a Box2D contact that is
// touching, or an overlap found by the world itself for pairs Box2D leaves out (no dynamic body).
struct Pair {
    Ref<Collider2D> a, b;            // a has the lower id
    bool trigger = false;
    std::vector<b2Contact*> contacts;  // Box2D contacts touching now
    bool ownTouch = false;
    uint32_t ownStep = 0;
    std::vector<ContactPoint2D> ownPoints;  // normals from a towards b
    bool delivered = false;          // enter sent and exit not yet
    bool deliveredTrigger = false;
    uint32_t enterStep = 0;
    bool enabled = true;             // a collision handler may switch it off for the whole touch
    bool touching() const { return !contacts.empty() || ownTouch; }
    // Back to a new pair's state; the lists keep their memory for the next touch.
    void Recycle();
};

enum class EventKind { Enter, Stay, Exit };

struct ContactEvent {
    EventKind kind;
    bool trigger;
    PairKey key;
    Ref<Collider2D> a, b;
    Ref<Rigidbody2D> rbA, rbB;
    bool enabled = true;
    std::vector<ContactPoint2D> points;  // normals from a towards b
    Vector2 velocityA, velocityB;
};

struct WorldImpl final : b2ContactListener, b2DestructionListener {
    WorldImpl(PhysicsWorld& owner, Scene& scene, const PhysicsSettings& settings);
    ~WorldImpl() override;

    PhysicsWorld& owner;
    Scene* scene;
    // Reused buffers of the step's bookkeeping, so that a steady world allocates nothing. The
    // per-depth ones are deques: a callback may cause deliveries of its own, and growing a deque
    // at its end leaves the outer levels' references valid.
    std::deque<std::vector<Ref<Component>>> receiverLists;
    std::deque<Collision2D> collisionLists;
    int deliverDepth = 0;
    std::vector<ContactEvent> events;  // this step's, reused slot by slot
    size_t eventCount = 0;
    bool diffing = false;
    ContactEvent solveEvent;           // the enter sent from inside Box2D's step
    std::vector<b2Fixture*> kinematicFound;
    std::vector<ContactPoint2D> kinematicPoints;
    std::vector<b2Fixture*> queryFound;
    std::vector<RaycastHit2D> queryHits;
    std::vector<RaycastHit2D> firstHit;     // the one-result queries' answer
    std::vector<Collider2D*> firstOverlap;
    ColliderShape2D shapeScratch;
    struct WriteBackItem {
        BodyLink* b;
        int depth;
        size_t order;
    };
    std::vector<WriteBackItem> writeBackItems;
    PhysicsSettings settings;
    b2World world;
    b2Body* ground = nullptr;        // anchors joints to world points
    std::vector<std::unique_ptr<BodyLink>> bodies;  // rigidbodies' and holders
    std::vector<BodyLink*> rigidbodies;              // only the rigidbodies' (few)
    std::vector<ColliderLink*> scratch;
    std::vector<std::unique_ptr<ColliderLink>> colliders;
    std::vector<std::unique_ptr<JointLink>> joints;
    std::vector<std::unique_ptr<ColliderLink>> spareColliders;  // dead links kept for reuse
    std::vector<std::unique_ptr<BodyLink>> spareBodies;
    size_t attachedColliders = 0;
    size_t pairsMade = 0;
    size_t collidersMade = 0, bodiesMade = 0;  // links ever made: what the link lists may hold
    std::map<PairKey, Pair> pairs;
    std::vector<std::map<PairKey, Pair>::node_type> sparePairs;  // ended pairs' nodes, for new ones
    bool structureDirty = true;
    bool ownersDirty = true;
    bool deadLinks = false;
    bool newBodies = false;
    bool calledDuringStep = false;   // handlers ran inside Box2D's step
    uint32_t stepSeq = 0;
    float lastDt = 0.02f;

    bool locked() const { return world.IsLocked(); }
    static ColliderLink* LinkOfCollider(const Collider2D* c) { return c->link_; }

    // Components come and go.
    void Attach(Rigidbody2D* rb);
    void Detach(Rigidbody2D* rb);
    void Attach(Collider2D* c);
    void Detach(Collider2D* c);
    void Attach(SpringJoint2D* j);
    void Detach(SpringJoint2D* j);
    void AdoptScene();
    void ReleaseComponents();

    // Scene -> Box2D. Does nothing while Box2D is stepping.
    void Reconcile();
    void EnsureSynced();  // before a query
    void Step(float dt);

    // Rigidbody2D's changes.
    void ApplyBody(BodyLink& b);
    void ApplyMass(BodyLink& b);
    void TeleportToTransform(BodyLink& b, uint64_t key);

    // Contacts.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
    Pair* PairOf(b2Contact* contact, bool create);
    Pair& PairFor(const PairKey& key);  // found or made
    std::map<PairKey, Pair>::iterator ErasePair(std::map<PairKey, Pair>::iterator it);
    void DetectKinematicTouches();
    void DiffAndDeliver();
    void Deliver(ContactEvent& e);
    // Fills e in place (its point list keeps its memory). The pair's trigger flag is taken from
    // `trigger`, which differs from p.trigger when a touch turned from trigger to solid.
    void FillEvent(ContactEvent& e, EventKind kind, const PairKey& key, const Pair& p, bool trigger,
                   b2Contact* only = nullptr);
    ContactEvent& NextEvent();
    bool Touching(const Collider2D* a, const Collider2D* b) const;
    bool TouchingLayers(const Collider2D* c, LayerMask mask) const;
    bool BodyTouching(const BodyLink* body, const Collider2D* other, LayerMask mask) const;

    // Queries.
    bool Accept(const b2Fixture* f, LayerMask mask) const;
    // Each writes its answer into `out` (cleared first): the nearest hit per collider, nearest
    // first, or only the nearest one unless `all`.
    void Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask, bool all,
                 std::vector<RaycastHit2D>& out);
    void ShapeCast(const b2Shape& shape, float castRadius, Vector2 origin, float angle, Vector2 direction,
                   float distance, LayerMask mask, bool all, std::vector<RaycastHit2D>& out);
    void Overlap(const b2Shape* shape, float radius, Vector2 point, float angle, LayerMask mask, bool all,
                 std::vector<Collider2D*>& out);

private:
    void CreateBody(BodyLink& b);
    std::unique_ptr<ColliderLink> NewColliderLink();
    std::unique_ptr<BodyLink> NewBodyLink();
    void MakeSpareColliders();
    void ReserveContactMemory();
    void MakeSpareBodies();
    BodyLink* FindOwner(ColliderLink& c);
    BodyLink* HolderFor(ColliderLink& c);
    void DestroyFixtures(ColliderLink& c);
    void BuildFixtures(ColliderLink& c, uint64_t shapeKey);
    b2Filter FilterFor(ColliderLink& c, int layer);
    uint64_t ShapeKey(const ColliderLink& c) const;
    void ReconcileJoint(JointLink& j);
    void PrepareMoves(float dt);
    void FinishMoves();
    void WriteBack();
    void Compact();
};

// Hashes of a transform's place in the hierarchy: which transforms are above it, and (with their
// versions) whether any of them changed.
uint64_t ChainIdentity(const Transform* t);
uint64_t ChainVersions(const Transform* t, const Transform* stopAt = nullptr);
float Angle2D(const Transform* t);  // radians, of the object's right axis in the xy plane

inline ColliderLink* LinkOf(const b2Fixture* f) {
    return f ? reinterpret_cast<ColliderLink*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}
inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace tw::detail
