// The physics world's contacts: what Box2D reports, the touches it leaves out (no dynamic body in
// the pair), and the messages to components.
#include <algorithm>

#include "platform/physics/detail/physics_world_impl.h"

namespace tw::detail {
namespace {

// Puts the smaller id first, so (7, 3) and (3, 7) both give {3, 7}. A pair's a and b sides follow
// this order, and so do the directions of the normals.
PairKey KeyOf(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

// Both sides must accept each other; one willing mask is not enough. Group indexes are not looked
// at.
bool ShouldCollide(const b2Filter& a, const b2Filter& b) {
    return (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
}

// A collider that has a link but no body gives null here without asking the hierarchy.
Rigidbody2D* BodyOf(Collider2D* c) {
    if (!c) return nullptr;
    if (ColliderLink* l = WorldImpl::LinkOfCollider(c)) return l->body ? l->body->rb : nullptr;
    return c->attachedRigidbody();  // detached: ask the hierarchy
}

// Every active and enabled component on the collider's object and on its body's object.
void Receivers(Collider2D* c, Rigidbody2D* rb, std::vector<Ref<Component>>& out) {
    // The list is reused between deliveries, so it still holds the last receivers.
    out.clear();
    // Keeps handles, not plain pointers: a callback may destroy a component further down the list,
    // and Deliver checks each handle again before it calls.
    auto add = [&](GameObject* g) {
        for (const auto& comp : g->components())
            if (comp->isActiveAndEnabled()) out.emplace_back(comp.get());
    };
    add(c->gameObject());
    // The test keeps a component from getting the same message twice when collider and body sit on
    // one object.
    if (rb && rb->gameObject() != c->gameObject()) add(rb->gameObject());
}

// Box2D's manifold for two shapes (its functions take them in a fixed order of kinds). Returns
// the number of points; `swapped` tells that b came first.
int32 Collide(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb, b2WorldManifold& wm,
              bool& swapped) {
    auto isEdge = [](const b2Shape* s) { return s->GetType() == b2Shape::e_edge; };
    // Box2D has edge-circle, edge-polygon and polygon-circle functions but not their reverses, so
    // an edge must come first, and a polygon before a circle. Circle against polygon is swapped,
    // polygon against circle is not.
    swapped = (isEdge(b) && !isEdge(a)) ||
              (a->GetType() == b2Shape::e_circle && b->GetType() == b2Shape::e_polygon);
    if (swapped) {
        // After one exchange the order is right, so the inner call cannot swap again and its flag
        // can be dropped. The normal in wm then runs from b to a, which the outer `swapped` tells
        // the caller.
        bool again = false;
        return Collide(b, xb, a, xa, wm, again);
    }
    b2Manifold m;
    // Kinds without a branch below, such as edge against edge, keep this zero and count as not
    // touching.
    m.pointCount = 0;
    using T = b2Shape::Type;
    T ta = a->GetType(), tb = b->GetType();
    if (ta == T::e_circle && tb == T::e_circle)
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(a), xa, static_cast<const b2CircleShape*>(b), xb);
    else if (ta == T::e_polygon && tb == T::e_circle)
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(a), xa, static_cast<const b2CircleShape*>(b), xb);
    else if (ta == T::e_polygon && tb == T::e_polygon)
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(a), xa, static_cast<const b2PolygonShape*>(b), xb);
    else if (ta == T::e_edge && tb == T::e_circle)
        b2CollideEdgeAndCircle(&m, static_cast<const b2EdgeShape*>(a), xa, static_cast<const b2CircleShape*>(b), xb);
    else if (ta == T::e_edge && tb == T::e_polygon)
        b2CollideEdgeAndPolygon(&m, static_cast<const b2EdgeShape*>(a), xa, static_cast<const b2PolygonShape*>(b), xb);
    // With no points wm is left unfilled, so its contents mean something only when the return
    // value is above zero.
    if (m.pointCount > 0) wm.Initialize(&m, xa, a->m_radius, xb, b->m_radius);
    return m.pointCount;
}

}  // namespace

// Brings a used pair back to its starting state. clear() keeps the lists' capacity, which is the
// point of reusing pairs. A field added to Pair must be reset here as well, or it leaks into the
// next touch that gets this node.
void Pair::Recycle() {
    a = {};
    b = {};
    trigger = false;
    contacts.clear();
    ownTouch = false;
    ownStep = 0;
    ownPoints.clear();
    delivered = false;
    deliveredTrigger = false;
    enterStep = 0;
    enabled = true;
}

// A round has a handful of touching pairs at once (three at most in the scripted benchmark
// round), so room for sixteen of everything means a busy moment grows no list.
void WorldImpl::ReserveContactMemory() {
    // Must run before there are any contacts, because it moves every node out of `pairs` and sets
    // the count of nodes afresh.
    constexpr size_t kPairs = 16;
    constexpr size_t kPoints = 8;  // a pair's contact points: two per Box2D contact
    for (size_t i = 0; i < kPairs; ++i) {
        // The keys only need to differ so that sixteen nodes get made. The nodes are taken out
        // again below, and PairFor gives each its real key later.
        Pair& p = pairs[PairKey{UINT64_MAX - i, UINT64_MAX}];
        p.contacts.reserve(2);
        p.ownPoints.reserve(kPoints);
    }
    pairsMade = kPairs;
    sparePairs.reserve(kPairs);
    while (!pairs.empty()) sparePairs.push_back(pairs.extract(pairs.begin()));
    // The slots exist from the start, so events.size() is not the number of events; eventCount is.
    events.resize(kPairs);
    for (ContactEvent& e : events) e.points.reserve(kPoints);
    kinematicFound.reserve(kPairs);
    kinematicPoints.reserve(kPoints);
    queryFound.reserve(kPairs);
    queryHits.reserve(kPairs);
    firstHit.reserve(1);
    firstOverlap.reserve(1);
}

// Finds the pair or makes one, from a spare node if there is one. A pair made here has null
// handles, and the caller must set a and b. The reference stays good while other pairs come and
// go, as map nodes do not move.
Pair& WorldImpl::PairFor(const PairKey& key) {
    if (auto it = pairs.find(key); it != pairs.end()) return it->second;
    if (sparePairs.empty()) {
        // Making the 17th node, for example, reserves 17 places, so ErasePair can put back every
        // node without allocating.
        sparePairs.reserve(++pairsMade);  // room to keep every node made when its pair ends
        return pairs[key];
    }
    auto node = std::move(sparePairs.back());
    sparePairs.pop_back();
    // A map key can be changed only while its node is outside the map, so this comes before the
    // insert.
    node.key() = key;
    node.mapped().Recycle();
    return pairs.insert(std::move(node)).position->second;
}

std::map<PairKey, Pair>::iterator WorldImpl::ErasePair(std::map<PairKey, Pair>::iterator it) {
    // Taken first, because extract makes `it` useless for walking on.
    auto next = std::next(it);
    sparePairs.push_back(pairs.extract(it));
    sparePairs.back().mapped().Recycle();  // lets go of the colliders' handles now
    return next;
}

// Gives null when a fixture has no link or both belong to the same collider. A dead link only
// prevents a new pair: one that exists is still found, so EndContact can take its contact out.
Pair* WorldImpl::PairOf(b2Contact* contact, bool create) {
    ColliderLink* la = LinkOf(contact->GetFixtureA());
    ColliderLink* lb = LinkOf(contact->GetFixtureB());
    if (!la || !lb || la->id == lb->id) return nullptr;
    PairKey key = KeyOf(la->id, lb->id);
    auto it = pairs.find(key);
    if (it != pairs.end()) return &it->second;
    if (!create || la->dead || lb->dead) return nullptr;
    Pair& p = PairFor(key);
    // With la's id 9 and lb's id 4 the key is {4, 9}, so a becomes lb's collider and b becomes
    // la's.
    p.a = la->id == key.first ? la->ref : lb->ref;
    p.b = la->id == key.first ? lb->ref : la->ref;
    return &p;
}

// Only records the touch. The enter message is sent later, by PreSolve or by DiffAndDeliver.
// Colliders with several fixtures can have several contacts in one pair.
void WorldImpl::BeginContact(b2Contact* contact) {
    ColliderLink* la = LinkOf(contact->GetFixtureA());
    ColliderLink* lb = LinkOf(contact->GetFixtureB());
    if (!la || !lb || la->dead || lb->dead) return;
    Pair* p = PairOf(contact, true);
    if (!p) return;
    // Whether the pair is a trigger is decided when its touch starts, so this stands before the
    // contact is added; further contacts do not change it.
    if (!p->touching()) p->trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (std::find(p->contacts.begin(), p->contacts.end(), contact) == p->contacts.end()) p->contacts.push_back(contact);
}

void WorldImpl::EndContact(b2Contact* contact) {
    Pair* p = PairOf(contact, false);
    if (!p) return;
    // No exit is sent here. DiffAndDeliver looks at the pair after the step, so a contact that
    // ends while another one still holds the pair together causes no message.
    p->contacts.erase(std::remove(p->contacts.begin(), p->contacts.end(), contact), p->contacts.end());
}

void WorldImpl::PreSolve(b2Contact* contact, const b2Manifold*) {
    Pair* p = PairOf(contact, false);
    if (!p) return;
    if (!p->delivered) {
        // The touch is new: its enter goes out now, before Box2D resolves it, so that a handler
        // can switch it off (one-way ground). Physics changes made there wait for the step's end.
        p->delivered = true;
        p->deliveredTrigger = false;
        // Tells DiffAndDeliver that the enter belongs to this step, so that no stay follows it in
        // the same step.
        p->enterStep = stepSeq;
        // Neither link can be null here, since PairOf has just found a pair through them.
        ColliderLink* la = LinkOf(contact->GetFixtureA());
        ColliderLink* lb = LinkOf(contact->GetFixtureB());
        PairKey key = KeyOf(la->id, lb->id);
        FillEvent(solveEvent, EventKind::Enter, key, *p, p->trigger, contact);
        calledDuringStep = true;
        Deliver(solveEvent);
        // The handler may have changed the pairs, so the old pointer is not used again. Deliver
        // has also stored the handler's choice of `enabled` in the pair by now.
        p = PairOf(contact, false);
        if (!p) return;
    }
    // Box2D switches a contact on again at every update, so a pair that is off must be switched
    // off on each call, not just on the first.
    if (!p->enabled) contact->SetEnabled(false);
}

// Box2D calls this for joints it destroys along with a body. Clearing the pointer keeps the link
// from using a joint that is gone.
void WorldImpl::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<JointLink*>(joint->GetUserData().pointer)) j->b2joint = nullptr;
}

// The same for fixtures that go with their body: the link's list must not keep a dead pointer.
void WorldImpl::SayGoodbye(b2Fixture* fixture) {
    if (ColliderLink* l = LinkOf(fixture))
        l->fixtures.erase(std::remove(l->fixtures.begin(), l->fixtures.end(), fixture), l->fixtures.end());
}

// Box2D makes no contacts unless a dynamic body takes part; a kinematic body moving through static
// or kinematic shapes is checked here: triggers always, solid shapes when the kinematic body asks
// for full kinematic contacts.
void WorldImpl::DetectKinematicTouches() {
    struct Gather : b2QueryCallback {
        explicit Gather(std::vector<b2Fixture*>& into) : found(into) {}
        std::vector<b2Fixture*>& found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } gather(kinematicFound);
    for (BodyLink* bl : rigidbodies) {
        b2Body* body = bl->body;
        // Only live, enabled kinematic bodies start a search; static ones are found as the other
        // side.
        if (bl->dead || !body || body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
        const b2Transform& xfA = body->GetTransform();
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            ColliderLink* la = LinkOf(f);
            if (!la || la->dead) continue;
            for (int32 ca = 0; ca < f->GetShape()->GetChildCount(); ++ca) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, xfA, ca);
                gather.found.clear();
                // The query compares enlarged boxes, so what it finds are candidates only; the
                // shape tests below decide.
                world.QueryAABB(&gather, box);
                for (b2Fixture* g : gather.found) {
                    b2Body* other = g->GetBody();
                    // Pairs with a dynamic body get real Box2D contacts, and taking them here too
                    // would count them twice.
                    if (other == body || other->GetType() == b2_dynamicBody) continue;
                    ColliderLink* lb = LinkOf(g);
                    if (!lb || lb->dead || lb->id == la->id) continue;
                    // Two kinematic bodies can find each other. With ids 3 and 8 the pair is
                    // handled only while the loop is at 3, so its points are not added twice.
                    if (other->GetType() == b2_kinematicBody && la->id > lb->id) continue;  // seen from the other side
                    if (!ShouldCollide(f->GetFilterData(), g->GetFilterData())) continue;
                    bool sensor = f->IsSensor() || g->IsSensor();
                    if (!sensor) {
                        Rigidbody2D* ra = bl->rb;
                        Rigidbody2D* rbOther = lb->body ? lb->body->rb : nullptr;
                        // One kinematic body asking is enough. The setting of a body that is not
                        // kinematic has no say.
                        bool full = (ra && ra->fullKinematicContacts_) ||
                                    (rbOther && other->GetType() == b2_kinematicBody && rbOther->fullKinematicContacts_);
                        if (!full) continue;
                    }
                    const b2Transform& xfB = other->GetTransform();
                    PairKey key = KeyOf(la->id, lb->id);
                    bool aFirst = la->id == key.first;
                    std::vector<ContactPoint2D>& points = kinematicPoints;
                    points.clear();
                    for (int32 cb = 0; cb < g->GetShape()->GetChildCount(); ++cb) {
                        if (sensor) {
                            // The empty point only marks the overlap so that the list is not
                            // empty; trigger points are never stored in the pair.
                            if (b2TestOverlap(f->GetShape(), ca, g->GetShape(), cb, xfA, xfB)) points.push_back({});
                            continue;
                        }
                        b2WorldManifold wm;
                        bool swapped = false;
                        int32 count = Collide(f->GetShape(), xfA, g->GetShape(), xfB, wm, swapped);
                        // wm.normal runs from the first shape Box2D was given to the second.
                        bool fromA = swapped ? !aFirst : aFirst;
                        // Makes the normal run from the pair's a to its b. With la's id 9 and lb's
                        // id 4, la is b: an unswapped normal runs from b to a and is turned round,
                        // while a swapped one already runs from a to b and is kept.
                        b2Vec2 n = fromA ? wm.normal : -wm.normal;
                        for (int32 i = 0; i < count; ++i)
                            points.push_back({FromB2(wm.points[i]), FromB2(n), wm.separations[i], 0.0f, 0.0f});
                    }
                    if (points.empty()) continue;
                    Pair& p = PairFor(key);
                    // Null handles mean PairFor has just made the pair.
                    if (!p.a) {
                        p.a = aFirst ? la->ref : lb->ref;
                        p.b = aFirst ? lb->ref : la->ref;
                    }
                    // The first find of a step throws out the last step's points; further fixtures
                    // of the same two colliders then add to the list.
                    if (p.ownStep != stepSeq) {
                        p.ownPoints.clear();
                        p.ownStep = stepSeq;
                    }
                    if (!p.touching()) p.trigger = sensor;
                    // Holds for this step only: DiffAndDeliver drops it unless ownStep is the
                    // current step, so a touch must be found anew each time.
                    p.ownTouch = true;
                    if (!sensor) p.ownPoints.insert(p.ownPoints.end(), points.begin(), points.end());
                }
            }
        }
    }
}

// Takes a snapshot of the pair, with velocities as they are now, since delivery can come after the
// pair has gone. `trigger` is passed separately because an exit may have to report the kind the
// touch had before. `only` limits Box2D's points to one contact, as PreSolve needs.
void WorldImpl::FillEvent(ContactEvent& e, EventKind kind, const PairKey& key, const Pair& p, bool trigger,
                          b2Contact* only) {
    e.kind = kind;
    e.trigger = trigger;
    e.key = key;
    e.a = p.a;
    e.b = p.b;
    e.enabled = p.enabled;
    e.points.clear();
    Collider2D* A = p.a.get();
    Collider2D* B = p.b.get();
    Rigidbody2D* ra = BodyOf(A);
    Rigidbody2D* rb = BodyOf(B);
    e.rbA = ra;
    e.rbB = rb;
    e.velocityA = ra ? ra->velocity() : Vector2{};
    e.velocityB = rb ? rb->velocity() : Vector2{};
    // Trigger messages and exits carry no points.
    if (trigger || kind == EventKind::Exit) return;
    auto add = [&](b2Contact* c) {
        if (!c->IsTouching()) return;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const b2Manifold* m = c->GetManifold();
        ColliderLink* la = LinkOf(c->GetFixtureA());
        // If fixture A's collider has id 9 and the key is {4, 9}, Box2D's normal runs from b to a
        // and must be turned round.
        bool flip = !la || la->id != key.first;  // Box2D's normal runs from fixture A to fixture B
        for (int32 i = 0; i < m->pointCount; ++i)
            e.points.push_back({FromB2(wm.points[i]), FromB2(flip ? -wm.normal : wm.normal), wm.separations[i],
                                m->points[i].normalImpulse, m->points[i].tangentImpulse});
    };
    if (only) add(only);
    else
        for (b2Contact* c : p.contacts) add(c);
    // Points found in an earlier step are stale and stay out.
    if (p.ownStep == stepSeq) e.points.insert(e.points.end(), p.ownPoints.begin(), p.ownPoints.end());
}

// Growing the list can move its events, so use the returned reference before the next call.
ContactEvent& WorldImpl::NextEvent() {
    if (eventCount == events.size()) events.emplace_back();
    return events[eventCount++];
}

void WorldImpl::DiffAndDeliver() {
    // The step's events reuse their slots; a second diff started from a callback (nothing does
    // that today) would overwrite the list it is delivering from, so it is refused.
    if (diffing) return;
    diffing = true;
    eventCount = 0;
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& p = it->second;
        // The kinematic check did not find this touch again in this step, so its own part has
        // ended.
        if (p.ownStep != stepSeq) p.ownTouch = false;
        bool touching = p.touching() && p.a && p.b;
        if (touching && p.delivered && p.deliveredTrigger != p.trigger) {
            // It turned from trigger to solid (or back): the old touch ends, a new one begins.
            FillEvent(NextEvent(), EventKind::Exit, it->first, p, p.deliveredTrigger);
            // Falls into the enter case below, so exit and enter go out in the same step, in that
            // order.
            p.delivered = false;
            // A handler may have switched the old touch off; the new one starts switched on.
            p.enabled = true;
        }
        if (touching && !p.delivered) {
            p.delivered = true;
            p.deliveredTrigger = p.trigger;
            p.enterStep = stepSeq;
            FillEvent(NextEvent(), EventKind::Enter, it->first, p, p.trigger);
        } else if (touching) {
            // No stay in the step of the enter, nor for a solid touch that was switched off. Such
            // a pair stays in the map and still gets its exit.
            if (p.enterStep != stepSeq && (p.trigger || p.enabled))
                FillEvent(NextEvent(), EventKind::Stay, it->first, p, p.trigger);
        } else {
            // A touch that came and went before any enter was sent ends silently.
            if (p.delivered) FillEvent(NextEvent(), EventKind::Exit, it->first, p, p.trigger);
            // The exit event has its own copies of the handles, so the pair can be recycled before
            // delivery.
            it = ErasePair(it);
            continue;
        }
        ++it;
    }
    // Delivery waits until the walk is over, as callbacks may change `pairs` and upset the
    // iterator.
    for (size_t i = 0; i < eventCount; ++i) Deliver(events[i]);
    diffing = false;
}

void WorldImpl::Deliver(ContactEvent& e) {
    // One reused receiver list and collision per nesting level (a callback may cause deliveries
    // of its own), so that steady contacts allocate nothing.
    if (receiverLists.size() <= static_cast<size_t>(deliverDepth)) {
        receiverLists.resize(static_cast<size_t>(deliverDepth) + 1);
        collisionLists.resize(static_cast<size_t>(deliverDepth) + 1);
        // Room for the busiest objects' components at once, so the first hazard with many
        // behaviours met late in a run does not grow the list.
        receiverLists.back().reserve(32);
    }
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(deliverDepth);
    std::vector<Ref<Component>>& receivers = receiverLists[static_cast<size_t>(deliverDepth - 1)];
    for (int side = 0; side < 2; ++side) {
        Collider2D* self = (side ? e.b : e.a).get();
        Collider2D* other = (side ? e.a : e.b).get();
        if (!self || !other) return;  // one of them was destroyed: nothing to tell
        Rigidbody2D* selfRb = (side ? e.rbB : e.rbA).get();
        Receivers(self, selfRb, receivers);
        if (e.trigger) {
            for (auto& r : receivers) {
                Component* c = r.get();
                other = (side ? e.a : e.b).get();
                if (!c || !other || !c->isActiveAndEnabled()) continue;
                switch (e.kind) {
                    case EventKind::Enter: c->OnTriggerEnter2D(*other); break;
                    case EventKind::Stay: c->OnTriggerStay2D(*other); break;
                    case EventKind::Exit: c->OnTriggerExit2D(*other); break;
                }
            }
            continue;
        }
        Collision2D& col = collisionLists[static_cast<size_t>(deliverDepth - 1)];
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = side ? e.rbA : e.rbB;
        col.otherRigidbody = selfRb;
        col.gameObject = other->gameObject();
        col.contacts.assign(e.points.begin(), e.points.end());
        if (side == 0)  // the points' normals run from a to b; a wants them from b towards itself
            for (auto& cp : col.contacts) cp.normal = -cp.normal;
        col.relativeVelocity = side ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
        col.enabled = e.enabled;
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            switch (e.kind) {
                case EventKind::Enter: c->OnCollisionEnter2D(col); break;
                case EventKind::Stay: c->OnCollisionStay2D(col); break;
                case EventKind::Exit: c->OnCollisionExit2D(col); break;
            }
        }
        e.enabled = col.enabled;
    }
    if (!e.trigger && e.kind != EventKind::Exit)
        if (auto it = pairs.find(e.key); it != pairs.end()) it->second.enabled = e.enabled;
}

// A solid pair that a handler switched off does not count as touching; a trigger pair counts
// regardless of `enabled`.
bool WorldImpl::Touching(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    auto it = pairs.find(KeyOf(a->GetInstanceId().Packed(), b->GetInstanceId().Packed()));
    if (it == pairs.end()) return false;
    const Pair& p = it->second;
    return p.touching() && (p.trigger || p.enabled);
}

bool WorldImpl::TouchingLayers(const Collider2D* c, LayerMask mask) const {
    if (!c) return false;
    uint64_t id = c->GetInstanceId().Packed();
    // Walks all pairs because the collider can be on either side of the key, and the map is sorted
    // by the smaller id first.
    for (const auto& [key, p] : pairs) {
        if (key.first != id && key.second != id) continue;
        if (!p.touching() || !(p.trigger || p.enabled)) continue;
        const Collider2D* other = (key.first == id ? p.b : p.a).get();
        if (other && mask.Contains(other->gameObject()->layer())) return true;
    }
    return false;
}

// With `only` given, just that collider counts and the mask is ignored; otherwise any collider on
// a layer in the mask does.
bool WorldImpl::BodyTouching(const BodyLink* body, const Collider2D* only, LayerMask mask) const {
    if (!body) return false;
    for (const auto& [key, p] : pairs) {
        if (!p.touching() || !(p.trigger || p.enabled)) continue;
        Collider2D* A = p.a.get();
        Collider2D* B = p.b.get();
        if (!A || !B) continue;
        // The body's collider may be a or b, so both ways round are tried.
        for (int side = 0; side < 2; ++side) {
            Collider2D* mine = side ? B : A;
            Collider2D* other = side ? A : B;
            // A collider without a link belongs to no body here and is passed over.
            if (!mine->link_ || mine->link_->body != body) continue;
            if (only ? other == only : mask.Contains(other->gameObject()->layer())) return true;
        }
    }
    return false;
}

}  // namespace tw::detail
