/*
 * Checks that contact and trigger messages, the IsTouching queries and the motion of bodies agree
 * with one another. Tests lay out walls, triggers and bodies through the fixture, attach a
 * ContactLog, advance the world with Steps and then read what arrived. Entries in the journal read
 * receiver:event:other, and the logs of one test share it, so a test that cares about a later
 * phase clears it first. Some handlers act from inside the message, switching a contact off or
 * changing the body's type, and the steps after that show whether the world respected it.
 */
#include "physics_fixture.h"

namespace tw::test {
namespace {

// Makes a case name fit for gtest: "landing, wall made last" becomes "landing__wall_made_last".
// Names in one suite must still differ after this, since gtest refuses duplicates.
std::string Safe(std::string n) {
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

// ---- triggers ----------------------------------------------------------------------------------

struct TriggerCase {
    const char* name;
    RigidbodyType2D type;
    // True swaps the roles: the moving body carries the trigger and the zone becomes solid ground.
    bool moverIsTrigger;
};

class TriggerTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

// At 5 units per second a step of 0.02 s moves the body 0.1. The zone spans x = 4 to 6 and the
// body reaches 0.25 to each side, so they overlap while its centre goes from 3.75 to 6.25, about
// steps 38 to 63. After 100 steps it is at 10, well clear, so the exit has had time to arrive.
TEST_P(TriggerTest, EnterAndExitFireOnceEach) {
    const TriggerCase& c = GetParam();
    BoxCollider2D* zone = Trigger("Water", {5, 0}, {2, 2}, c.moverIsTrigger ? "Ground" : "Water");
    // Exactly one side of the pair is a trigger in each case, and that must be enough for both
    // sides to get trigger messages.
    zone->SetIsTrigger(!c.moverIsTrigger);
    Log(zone->gameObject());
    Rigidbody2D* rb = Body("Player", {0, 0}, {0.5f, 0.5f}, "Player", c.type);
    rb->GetComponent<BoxCollider2D>()->SetIsTrigger(c.moverIsTrigger);
    rb->SetGravityScale(0);
    rb->SetVelocity({5, 0});  // through the zone in about 0.6 s
    Log(rb->gameObject());
    int staysWhileInside = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        if (rb->GetComponent<BoxCollider2D>()->IsTouching(zone)) ++staysWhileInside;
    }
    EXPECT_EQ(Count("Player:TriggerEnter:Water"), 1) << Journal();
    EXPECT_EQ(Count("Player:TriggerExit:Water"), 1) << Journal();
    EXPECT_EQ(Count("Water:TriggerEnter:Player"), 1) << Journal();
    EXPECT_EQ(Count("Water:TriggerExit:Player"), 1) << Journal();
    // Inside for (2 + 0.5) / 5 s = 25 steps: a stay on each but the first.
    EXPECT_NEAR(Count("Player:TriggerStay:Water"), 24, 1) << Journal();
    // One more than the stays, because IsTouching is already true on the step that brings the
    // enter.
    EXPECT_NEAR(staysWhileInside, 25, 1);
    EXPECT_EQ(Count("Player:Enter:Water"), 0);  // no collision messages for triggers
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerTest,
    ::testing::Values(TriggerCase{"dynamic body", RigidbodyType2D::Dynamic, false},
                      TriggerCase{"kinematic body", RigidbodyType2D::Kinematic, false},
                      TriggerCase{"kinematic trigger through solid ground", RigidbodyType2D::Kinematic, true},
                      TriggerCase{"dynamic trigger through solid ground", RigidbodyType2D::Dynamic, true}),
    [](const auto& info) { return Safe(info.param.name); });

TEST_F(PhysicsTest, TurningKinematicInsideATriggerKeepsTheTouch) {
    // Box2D drops a body's contacts when its type changes; the touch must not end for that.
    BoxCollider2D* vine = Trigger("Vine", {0, 0}, {2, 4}, "Vine");
    // The body's underside starts at 2.5, half a unit above the vine's top at 2. The fall takes
    // some 16 of the 40 steps, which leaves more than 20 for the stays counted below.
    Rigidbody2D* rb = Body("Player", {0, 3});
    Log(rb->gameObject());
    ContactLog* log = rb->GetComponent<ContactLog>();
    // The type changes inside the enter message itself, while the touch is just beginning.
    // Clearing the velocity holds the body within the vine: a kinematic body is not pulled by
    // gravity but would keep the speed it fell with.
    log->onTriggerEnter = [&](Collider2D&) {
        rb->SetIsKinematic(true);
        rb->SetVelocity({});
    };
    Steps(40);
    EXPECT_EQ(Count("Player:TriggerEnter:Vine"), 1) << Journal();
    EXPECT_EQ(Count("Player:TriggerExit:Vine"), 0) << Journal();
    EXPECT_GT(Count("Player:TriggerStay:Vine"), 20);
    EXPECT_TRUE(rb->GetComponent<BoxCollider2D>()->IsTouching(vine));
}

// ---- normals -----------------------------------------------------------------------------------

struct NormalCase {
    const char* name;
    Vector2 wallAt, wallSize, start, velocity;
    Vector2 bodySees;  // the wall's sees the opposite
    bool wallFirst;    // Box2D's fixture order follows creation; both orders must read the same
};

class NormalTest : public PhysicsTest, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(NormalTest, NormalsPointFromTheOtherColliderToTheReceiver) {
    const NormalCase& c = GetParam();
    BoxCollider2D* wall = nullptr;
    // The wall is made either here or after the body, never both, so that each order of creation
    // is tried with the same geometry.
    if (c.wallFirst) wall = Wall("Wall", c.wallAt, c.wallSize);
    Rigidbody2D* rb = Body("Player", c.start);
    // Gravity is left on just for the landings. Sideways and upward runs need a straight path, or
    // the body would drop away from the face it is meant to hit.
    rb->SetGravityScale(c.velocity.y < 0 ? 1.0f : 0.0f);
    rb->SetVelocity(c.velocity);
    if (!c.wallFirst) wall = Wall("Wall", c.wallAt, c.wallSize);
    ContactLog* mine = Log(rb->gameObject());
    ContactLog* its = Log(wall->gameObject());
    Steps(60);
    // These have to be fatal checks, since front() on an empty vector is undefined.
    ASSERT_FALSE(mine->enters.empty()) << c.name;
    ASSERT_FALSE(its->enters.empty()) << c.name;
    const Collision2D& m = mine->enters.front();
    const Collision2D& w = its->enters.front();
    ASSERT_GE(m.contactCount(), 1);
    ASSERT_EQ(m.contactCount(), w.contactCount());
    for (const auto& p : m.contacts) {
        EXPECT_NEAR(p.normal.x, c.bodySees.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.normal.y, c.bodySees.y, 1e-4f) << c.name;
    }
    for (const auto& p : w.contacts) {
        EXPECT_NEAR(p.normal.x, -c.bodySees.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.normal.y, -c.bodySees.y, 1e-4f) << c.name;
    }
    // Who is who, seen from each side.
    EXPECT_EQ(m.collider.get(), wall);
    // In a message, collider, rigidbody and gameObject mean the other side, while otherCollider
    // and otherRigidbody mean the receiver's own. Handlers such as PassUpThrough below rely on
    // this.
    EXPECT_EQ(m.otherCollider.get(), rb->GetComponent<BoxCollider2D>());
    EXPECT_EQ(m.otherRigidbody.get(), rb);
    EXPECT_FALSE(m.rigidbody);  // the wall is static
    EXPECT_EQ(m.gameObject.get(), wall->gameObject());
    EXPECT_EQ(w.rigidbody.get(), rb);
    EXPECT_EQ(w.gameObject.get(), rb->gameObject());
    // Coming together reads as a relative velocity along the receiver's normal.
    EXPECT_GT(Vector2::Dot(m.relativeVelocity, c.bodySees), 1.0f);
    EXPECT_GT(Vector2::Dot(w.relativeVelocity, -c.bodySees), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, NormalTest,
    ::testing::Values(NormalCase{"landing", {0, -0.5f}, {10, 1}, {0, 2}, {0, -1}, {0, 1}, true},
                      NormalCase{"landing, wall made last", {0, -0.5f}, {10, 1}, {0, 2}, {0, -1}, {0, 1}, false},
                      NormalCase{"running into a wall", {3, 0}, {1, 4}, {0, 0}, {8, 0}, {-1, 0}, true},
                      NormalCase{"running into a wall, wall made last", {3, 0}, {1, 4}, {0, 0}, {8, 0}, {-1, 0}, false},
                      NormalCase{"backing into a wall", {-3, 0}, {1, 4}, {0, 0}, {-8, 0}, {1, 0}, true},
                      NormalCase{"hitting a ceiling", {0, 3}, {10, 1}, {0, 0}, {0, 8}, {0, -1}, false}),
    [](const auto& info) { return Safe(info.param.name); });

// ---- touching ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, IsTouchingMatchesTheContactMessages) {
    BoxCollider2D* ground = Wall("Ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* rb = Body("Ball", {0, 3});
    auto* box = rb->GetComponent<BoxCollider2D>();
    box->SetBounciness(0.6f);  // a few bounces: several enters and exits
    ContactLog* log = Log(rb->gameObject());
    int mismatches = 0, touchingSteps = 0;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        // There is one other collider, so more enters than exits means that a touch is open now.
        // IsTouching must say the same after each step, in the air as well as on the ground.
        bool byMessages = log->Count("Enter") > log->Count("Exit");
        bool touching = box->IsTouching(ground);
        touchingSteps += touching;
        mismatches += touching != byMessages;
        // The question must not depend on who asks: ground, box and body all have to give one
        // answer.
        mismatches += ground->IsTouching(box) != touching;
        mismatches += rb->IsTouching(ground) != touching;
        mismatches += box->IsTouchingLayers(Mask({"Ground"})) != touching;
        // Nothing on these layers exists here, so a true of any kind counts as a mismatch.
        mismatches += box->IsTouchingLayers(Mask({"Water", "Death"}));
        mismatches += rb->IsTouchingLayers(Mask({"Ground"})) != touching;
    }
    EXPECT_GE(log->Count("Enter"), 3);  // it did bounce
    // By the end the ball has come to rest, so its last enter has no exit yet.
    EXPECT_EQ(log->Count("Enter"), log->Count("Exit") + 1);
    EXPECT_GT(touchingSteps, 50);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(PhysicsTest, StayComesEveryStepWhileResting) {
    Wall("Ground", {0, -0.5f}, {20, 1});
    // The box starts 0.1 above the ground, so 30 steps are plenty for it to land and settle before
    // the stays are counted.
    Rigidbody2D* rb = Body("Box", {0, 0.6f});
    ContactLog* log = Log(rb->gameObject());
    Steps(30);
    ASSERT_EQ(log->Count("Enter"), 1);
    int before = log->Count("Stay");
    Steps(25);
    // The count is exact: a resting box gets one stay for each step, with no gaps while it lies
    // still.
    EXPECT_EQ(log->Count("Stay"), before + 25);
    EXPECT_EQ(log->Count("Exit"), 0);
    EXPECT_GE(log->last.contactCount(), 1);
    EXPECT_GT(log->last.contacts[0].normalImpulse, 0.0f);  // the ground holds it up
}

// ---- one-way ground ----------------------------------------------------------------------------

// Ground that a rising body passes up through and a falling one lands on, made as the game makes
// it: the body's own collision-start handler switches the contact off while it moves up.
class PassUpThrough : public Behaviour {
public:
    // The argument is a reference because the answer travels back through it: clearing enabled is
    // what tells the world to let the pair pass. It has to be decided here, while the velocity is
    // still the one from before the impact.
    void OnCollisionEnter2D(Collision2D& c) override {
        // otherRigidbody is the receiver's own body and may be empty, so it is tested before use;
        // collider is the ground being hit.
        if (c.otherRigidbody && c.otherRigidbody->velocity().y > 0.0f &&
            c.collider->gameObject()->layer() == Layers::NameToLayer("NoJumpCollision"))
            c.enabled = false;
    }
};

struct OneWayCase {
    bool filter;
};
class OneWayTest : public PhysicsTest, public ::testing::WithParamInterface<OneWayCase> {};

TEST_P(OneWayTest, ARisingBodyPassesUpAndLandsOnTop) {
    BoxCollider2D* ledge = Wall("Ledge", {0, 3}, {6, 0.5f}, "NoJumpCollision");
    Rigidbody2D* rb = Body("Player", {0, 0});
    // Added ahead of the log, whose first recorded enter is expected to show the contact already
    // switched off.
    if (GetParam().filter) rb->gameObject()->AddComponent<PassUpThrough>();
    ContactLog* log = Log(rb->gameObject());
    rb->SetVelocity({0, 12});  // peaks about 7 up
    float highest = 0;
    int touchingWhileRising = 0;
    bool rising = true;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        highest = std::max(highest, rb->position().y);
        // Once the body stops rising this stays false, so the later landing on the ledge is not
        // counted as a touch on the way up.
        rising = rising && rb->velocity().y > 0;
        if (rising && rb->GetComponent<BoxCollider2D>()->IsTouching(ledge)) ++touchingWhileRising;
    }
    if (GetParam().filter) {
        EXPECT_GT(highest, 6.0f);
        EXPECT_NEAR(rb->position().y, 3.25f + 0.5f, 0.03f);  // standing on the ledge
        // A contact that has been switched off must not read as touching, even while the shapes
        // overlap.
        EXPECT_EQ(touchingWhileRising, 0);
        // Passing through: enter and exit, no stay; then the landing: enter and stays.
        ASSERT_GE(log->enters.size(), 2u) << Journal();
        EXPECT_FALSE(log->enters[0].enabled);
        EXPECT_TRUE(log->enters[1].enabled);
        // The one exit belongs to the pass through the ledge; the landing is still open at the
        // end.
        EXPECT_EQ(log->Count("Exit"), 1);
        EXPECT_GT(log->Count("Stay"), 10);
    } else {
        // The ledge's underside is at 3 - 0.25 = 2.75, so a blocked body gets its centre no higher
        // than about 2.25.
        EXPECT_LT(highest, 3.0f);  // it hit the ledge's underside
        EXPECT_LT(rb->position().y, 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(OneWay, OneWayTest, ::testing::Values(OneWayCase{true}, OneWayCase{false}));

// ---- who hears -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, MessagesGoToEveryEnabledComponentOfTheObjectAndItsBody) {
    Wall("Ground", {0, -0.5f}, {20, 1});
    GameObject* player = Object("Player", {0, 3}, "Player");
    player->AddComponent<Rigidbody2D>();
    Log(player, "Body");
    ContactLog* off = Log(player, "Off");
    // A component that is switched off must hear nothing, though its neighbour on the same object
    // does.
    off->SetEnabled(false);
    // The collider sits on a child that has no body of its own, so it belongs to the player's. A
    // hit must reach the components on the child and those on the object with the body.
    GameObject* feet = scene->CreateGameObject("Feet", player->transform());
    feet->AddComponent<BoxCollider2D>();
    Log(feet, "Feet");
    Log(feet, "Feet2");
    GameObject* bystander = Object("Bystander", {50, 50});
    Log(bystander);
    Steps(60);
    EXPECT_EQ(Count("Body:Enter:Ground"), 1) << Journal();
    EXPECT_EQ(Count("Feet:Enter:Ground"), 1) << Journal();
    EXPECT_EQ(Count("Feet2:Enter:Ground"), 1) << Journal();
    EXPECT_EQ(Count("Off:Enter:Ground"), 0);
    EXPECT_EQ(bystander->GetComponent<ContactLog>()->events.size(), 0u);
}

struct EndCase {
    const char* name;
    std::function<void(Scene&, GameObject& body, GameObject& ground)> end;
    // Zero for destroyed ground: the touch ends without a message when the other collider no
    // longer exists. Ground that is merely switched off or deactivated still gives one exit.
    int exits;  // the body's exits afterwards
};

class EndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, TouchesEndWhenACollierGoes) {
    BoxCollider2D* ground = Wall("Ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* rb = Body("Box", {0, 0.6f});
    ContactLog* log = Log(rb->gameObject());
    Steps(20);
    ASSERT_EQ(log->Count("Enter"), 1);
    // The change falls between steps, so the steps that follow are what turns it into an exit.
    GetParam().end(*scene, *rb->gameObject(), *ground->gameObject());
    Steps(10);
    EXPECT_EQ(log->Count("Exit"), GetParam().exits) << GetParam().name << "\n" << Journal();
    // No further stays may come, which shows that the touch is really gone and not just reported
    // as ended.
    int stays = log->Count("Stay");
    Steps(5);
    EXPECT_EQ(log->Count("Stay"), stays);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndTest,
    ::testing::Values(
        EndCase{"ground switched off", [](Scene&, GameObject&, GameObject& g) { g.GetComponent<BoxCollider2D>()->SetEnabled(false); }, 1},
        EndCase{"ground deactivated", [](Scene&, GameObject&, GameObject& g) { g.SetActive(false); }, 1},
        EndCase{"ground destroyed", [](Scene& s, GameObject&, GameObject& g) { s.Destroy(&g); }, 0},
        EndCase{"own collider switched off", [](Scene&, GameObject& b, GameObject&) { b.GetComponent<BoxCollider2D>()->SetEnabled(false); }, 1},
        EndCase{"body no longer simulated", [](Scene&, GameObject& b, GameObject&) { b.GetComponent<Rigidbody2D>()->SetSimulated(false); }, 1}),
    [](const auto& info) { return Safe(info.param.name); });

TEST_F(PhysicsTest, ReenablingAColliderStartsANewTouch) {
    BoxCollider2D* ground = Wall("Ground", {0, -0.5f}, {20, 1});
    // At 0.5 the box exactly meets the ground's top at 0. With gravity off it stays there while
    // the ground is away, so the second enter comes from the collider's return and not from a new
    // fall.
    Rigidbody2D* rb = Body("Box", {0, 0.5f});
    rb->SetGravityScale(0);
    ContactLog* log = Log(rb->gameObject());
    Steps(5);
    ASSERT_EQ(log->Count("Enter"), 1) << Journal();
    ground->SetEnabled(false);
    Steps(2);
    ground->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(log->Count("Enter"), 2) << Journal();
    EXPECT_EQ(log->Count("Exit"), 1);
}

// The world reuses ended touches and the links of colliders that left; nothing of the old ones
// may show in the new.
TEST_F(PhysicsTest, ATouchSwitchedOffDoesNotCarryOverToTheNextOne) {
    BoxCollider2D* first = Wall("First", {0, -0.5f}, {4, 1});
    Rigidbody2D* rb = Body("Box", {0, 0.6f});
    ContactLog* log = Log(rb->gameObject());
    // The switch is set once, at the enter, and must hold for as long as this touch lasts.
    log->onEnter = [&](Collision2D& c) {
        if (c.collider.get() == first) c.enabled = false;
    };
    Steps(40);
    ASSERT_EQ(Count("Box:Enter:First"), 1) << Journal();
    // Below -1.5 the box's top is under the first ground's bottom at -1, so it has left completely
    // and the exit checked next is due.
    EXPECT_LT(rb->position().y, -1.5f);  // the switched-off touch let it fall through
    EXPECT_EQ(Count("Box:Exit:First"), 1) << Journal();
    // Far below, a new touch with other ground: a fresh pair, switched on.
    Wall("Second", {0, -20.5f}, {4, 1});
    // The second ground's top is at -20 and the box's underside at -19.9, a short drop that ends
    // with the centre at -19.5.
    rb->SetPosition({0, -19.4f});
    rb->SetVelocity({0, 0});
    Steps(30);
    EXPECT_EQ(Count("Box:Enter:Second"), 1) << Journal();
    EXPECT_GT(Count("Box:Stay:Second"), 10) << Journal();
    EXPECT_NEAR(rb->position().y, -19.5f, 0.05f);  // resting on it
    EXPECT_TRUE(log->last.enabled);
    // Back on the first ground: the old pair's switch is gone with its touch.
    rb->SetPosition({0, 0.6f});
    rb->SetVelocity({0, 0});
    // Without the handler nothing switches the contact off on purpose, so if the box fell through
    // again, a leftover of the first touch would be the cause.
    log->onEnter = nullptr;
    Steps(30);
    EXPECT_EQ(Count("Box:Enter:First"), 2) << Journal();
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, CollidersSwitchedOnInPlaceOfOthersTouchAsThemselves) {
    // Kits switch their platforms off behind the runner and on ahead of it.
    std::vector<BoxCollider2D*> old;
    // Platforms 4 wide stand 5 apart, and the box starts over the first one, at x = 0.
    for (int i = 0; i < 6; ++i) old.push_back(Wall("Old" + std::to_string(i), {i * 5.0f, -0.5f}, {4, 1}));
    Rigidbody2D* rb = Body("Box", {0, 0.6f});
    Log(rb->gameObject());
    Steps(10);
    ASSERT_EQ(Count("Box:Enter:Old0"), 1) << Journal();
    for (BoxCollider2D* b : old) b->gameObject()->SetActive(false);
    Steps(2);  // the links of the old ones are let go of here
    BoxCollider2D* fresh = nullptr;
    for (int i = 0; i < 6; ++i) {
        BoxCollider2D* b = Wall("New" + std::to_string(i), {i * 5.0f, -10.5f}, {4, 1});
        // Platform 2 is at x = 2 * 5 = 10, right under the place where the box is put next.
        if (i == 2) fresh = b;
    }
    rb->SetPosition({10, -9.4f});
    rb->SetVelocity({0, 0});
    // Cleared after the steps that ended the touch with Old0, so an entry naming an old platform
    // from here on would be a stale identity.
    journal.clear();
    Steps(20);
    EXPECT_EQ(Count("Box:Enter:New2"), 1) << Journal();
    for (const std::string& e : journal) EXPECT_EQ(e.find("Old"), std::string::npos) << e;
    // Cast at x = 12 to miss the box, which covers 9.5 to 10.5. The query must name the new
    // platform and not one whose place it may have taken.
    RaycastHit2D hit = Physics2D::Raycast({12, -5}, {0, -1}, 20, LayerMask::GetMask({"Ground"}));
    EXPECT_EQ(hit.collider.get(), static_cast<Collider2D*>(fresh));
    // Switched back on, an old platform is found again where it was.
    old[2]->gameObject()->SetActive(true);
    // No step is run after the switch, so the query has to see the platform at once. The ray
    // reaches down to -15 and could meet New2 as well; the old platform at 0 must win as the
    // nearer.
    RaycastHit2D again = Physics2D::Raycast({12, 5}, {0, -1}, 20, LayerMask::GetMask({"Ground"}));
    EXPECT_EQ(again.collider.get(), static_cast<Collider2D*>(old[2]));
}

// More touches at once than the world keeps ready, and a whole set of colliders swapped for hidden
// ones within one frame (a course laid again): every touch still begins and ends once, as itself.
TEST_F(PhysicsTest, ManyTouchesAndAWholeSwapInOneFrameEachArriveOnce) {
    constexpr int kCount = 40;
    Rigidbody2D* rb = Body("Box", {0, 0}, {4, 4});
    rb->SetGravityScale(0);
    Log(rb->gameObject());
    std::vector<GameObject*> shown, hidden;
    for (int i = 0; i < kCount; ++i) {
        // Centres run from -1.5 to -1.5 + 3 * 39 / 40 = 1.425. With 0.25 to each side, all the
        // triggers lie within the box, which spans -2 to 2, so each one is touched at the same
        // time.
        const float x = -1.5f + 3.0f * static_cast<float>(i) / kCount;
        shown.push_back(Trigger("Shown" + std::to_string(i), {x, 0}, {0.5f, 0.5f})->gameObject());
        GameObject* h = Trigger("Hidden" + std::to_string(i), {x, 0}, {0.5f, 0.5f})->gameObject();
        h->SetActive(false);
        hidden.push_back(h);
    }
    Steps(2);
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(Count("Box:TriggerEnter:Shown" + std::to_string(i)), 1) << i << "\n" << Journal();
    journal.clear();
    for (int i = 0; i < kCount; ++i) {
        // Each pair swaps in the same place with no step between, so the world meets 40 endings
        // and 40 beginnings together.
        shown[i]->SetActive(false);
        hidden[i]->SetActive(true);
    }
    Steps(2);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(Count("Box:TriggerExit:Shown" + std::to_string(i)), 1) << i << "\n" << Journal();
        EXPECT_EQ(Count("Box:TriggerEnter:Hidden" + std::to_string(i)), 1) << i << "\n" << Journal();
    }
    // A trigger that was switched off must not seem to enter again when its touch is reused for a
    // hidden one.
    EXPECT_EQ(Count("Box:TriggerEnter:Shown0"), 0);
}

// ---- kinematic bodies ------------------------------------------------------------------------------

struct KinematicCase {
    bool full;
};
class KinematicTest : public PhysicsTest, public ::testing::WithParamInterface<KinematicCase> {};

TEST_P(KinematicTest, FullKinematicContactsReportStaticWalls) {
    BoxCollider2D* wall = Wall("Wall", {3, 0}, {1, 4});
    Rigidbody2D* rb = Body("Player", {0, 0}, {1, 1}, "Player", RigidbodyType2D::Kinematic);
    // Decides whether a kinematic body gets contacts with static colliders at all; the motion is
    // the same either way.
    rb->SetUseFullKinematicContacts(GetParam().full);
    rb->SetVelocity({4, 0});
    ContactLog* log = Log(rb->gameObject());
    Steps(100);  // it moves on through the wall: nothing pushes a kinematic body
    // 100 steps of 0.08 carry it to about 8. It overlaps the wall while its centre is between 2
    // and 4, so both the enter and the exit are over by then.
    EXPECT_GT(rb->position().x, 7.5f);
    if (GetParam().full) {
        ASSERT_EQ(log->Count("Enter"), 1) << Journal();
        EXPECT_EQ(log->Count("Exit"), 1);
        ASSERT_GE(log->enters[0].contactCount(), 1);
        EXPECT_NEAR(log->enters[0].contacts[0].normal.x, -1.0f, 1e-4f);
        EXPECT_EQ(log->enters[0].collider.get(), wall);
    } else {
        // Not even an exit may come for a touch that was never reported.
        EXPECT_EQ(log->events.size(), 0u) << Journal();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinematic, KinematicTest, ::testing::Values(KinematicCase{true}, KinematicCase{false}));

}  // namespace
}  // namespace tw::test
