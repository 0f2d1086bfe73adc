// Ropes: the pulling links and the two ways of building a rope between two ends.
#include "hazards/custom_rope_segment_spawn.h"
#include "hazards/rope_controller.h"
#include "hazards/rope_segment.h"
#include "platform/base/log.h"
#include "platform/physics/spring_joint2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "terrain_fixture.h"

namespace tw::test {
namespace {

class RopeTest : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        // The flag is static and outlives the objects of a test. It is cleared before and after,
        // so a test that turns it on, or stops early at a failed assert, cannot switch off the
        // links of the next one.
        RopeSegment::disableSegmentsHack = false;
    }
    void TearDown() override {
        RopeSegment::disableSegmentsHack = false;
        TerrainTest::TearDown();
    }
    // A rope end: a body carrying a rope segment.
    RopeSegment* End(const std::string& name, Vector2 at, const std::string& layer, bool kinematic = false) {
        Rigidbody2D* rb = Body(name, at, layer, {0.1f, 0.1f});
        // A kinematic body is not moved by forces, so this end can serve as a fixed anchor while
        // its neighbour is pulled.
        if (kinematic) rb->SetBodyType(RigidbodyType2D::Kinematic);
        return rb->gameObject()->AddComponent<RopeSegment>();
    }
    CustomRopeSegmentSpawn* Spawner(std::vector<Ref<RopeSegment>> ends) {
        GameObject* g = Obj("Rope", {0, 0});
        // The object stays inactive while its fields are filled in, so the spawner comes to life
        // with its settings and ends already in place. Activating it earlier would let it wake
        // with default values.
        g->SetActive(false);
        auto* spawn = g->AddComponent<CustomRopeSegmentSpawn>();
        // Four segments over a length of 2 give a rest distance of 0.5 a link, and the stretch
        // length of 3 gives a limit of 0.75.
        spawn->ropeSegments = 4;
        spawn->ropeLength = 2.0f;
        spawn->ropeStretchLength = 3.0f;
        spawn->stiffness = 2.0f;
        spawn->ropeDrag = 0.7f;
        spawn->offSet = {0, 0.1f, 0};
        spawn->LineRendererMaterial = std::make_shared<Material>("vine");
        spawn->players = std::move(ends);
        g->SetActive(true);
        return spawn;
    }
};

TEST_F(RopeTest, TheSegmentRopeLinksItsEndsThroughNewSegments) {
    RopeSegment* a = End("A", {1, 1}, "Player");
    RopeSegment* b = End("B", {6, 1}, "Default");
    CustomRopeSegmentSpawn* spawn = Spawner({a, b});
    scene->Frame(0.001f);  // built before its first frame; too short a frame for physics to move it
    ASSERT_EQ(spawn->ropeSegmentArr.size(), 4u);
    const float link = 2.0f / 4.0f;
    for (size_t i = 0; i < 4; ++i) {
        RopeSegment* s = spawn->ropeSegmentArr[i].get();
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE(i);
        EXPECT_EQ(s->gameObject()->name(), "Rope Segment (" + std::to_string(i) + ")");
        EXPECT_EQ(s->transform()->parent(), spawn->transform());
        EXPECT_FLOAT_EQ(s->distance, link);
        EXPECT_FLOAT_EQ(s->maxDistance, 3.0f / 4.0f);
        // The squared distance is a derived value, 0.25 here, and must agree with distance
        // whenever the rope is built.
        EXPECT_FLOAT_EQ(s->distanceSqr, link * link);
        EXPECT_FLOAT_EQ(s->stiffnes, 2.0f);
        EXPECT_FLOAT_EQ(s->drag, 0.7f);
        EXPECT_EQ(s->offset, Vector3(0, 0.1f, 0));
        EXPECT_EQ(s->lineRendMaterial, spawn->LineRendererMaterial);
        EXPECT_EQ(s->transform()->localScale(), Vector3::one());
        EXPECT_EQ(s->gameObject()->layer(), Layers::NameToLayer("Rope"));
        ASSERT_NE(s->m_rigidBody.get(), nullptr);
        EXPECT_FLOAT_EQ(s->m_rigidBody->gravityScale(), 2.5f);
        EXPECT_FLOAT_EQ(s->m_rigidBody->drag(), 0.7f);
        auto* circle = s->GetComponent<CircleCollider2D>();
        ASSERT_NE(circle, nullptr);
        EXPECT_FLOAT_EQ(circle->radius(), 0.1f);
        ASSERT_NE(s->m_lineRend.get(), nullptr);
        EXPECT_FLOAT_EQ(s->m_lineRend->startWidth, 0.25f);
        EXPECT_EQ(s->m_lineRend->sharedMaterial, spawn->LineRendererMaterial);
        // Laid out to the right of the first end, 1.5 above it: the first two share a place.
        const float along = link * static_cast<float>(i == 0 ? 1 : i) * 0.95f;
        // With a step of 0.5 * 0.95 = 0.475, the four segments stand at x 1.475, 1.475, 1.95 and
        // 2.425. The layout depends on the first end alone: the second end is at x 6, and the
        // links have to draw the rope together.
        EXPECT_NEAR(s->transform()->position().x, 1.0f + along, 1e-4f);
        EXPECT_NEAR(s->transform()->position().y, 2.5f, 1e-4f);
        // Neighbours: the one before and the one after, the ends at the ends.
        ASSERT_EQ(s->connectedTo.size(), 2u);
        // The order in connectedTo is fixed: the neighbour towards the first end comes first, the
        // one towards the second end comes next. The given ends stand in where a segment has no
        // neighbour of its own kind.
        EXPECT_EQ(s->connectedTo[0].get(), i == 0 ? a : spawn->ropeSegmentArr[i - 1].get());
        EXPECT_EQ(s->connectedTo[1].get(), i == 3 ? b : spawn->ropeSegmentArr[i + 1].get());
    }
    // An end knows one neighbour, the segment next to it, and so closes the chain in both
    // directions.
    ASSERT_EQ(a->connectedTo.size(), 1u);
    EXPECT_EQ(a->connectedTo[0].get(), spawn->ropeSegmentArr.front().get());
    ASSERT_EQ(b->connectedTo.size(), 1u);
    EXPECT_EQ(b->connectedTo[0].get(), spawn->ropeSegmentArr.back().get());
    for (RopeSegment* end : {a, b}) {
        EXPECT_FLOAT_EQ(end->distance, link);
        EXPECT_FLOAT_EQ(end->stiffnes, 2.0f);
        EXPECT_EQ(end->lineRendMaterial, spawn->LineRendererMaterial);
        EXPECT_FLOAT_EQ(end->distanceSqr, link * link) << "the ends pull too";
    }
    // A player body keeps its layer and physics; any other end becomes rope.
    EXPECT_EQ(a->gameObject()->layer(), Layers::NameToLayer("Player"));
    // The body's own gravity scale of 1 is kept, where the new segments get 2.5. Changing it would
    // alter how a player falls as soon as a rope is tied on.
    EXPECT_FLOAT_EQ(a->m_rigidBody->gravityScale(), 1.0f);
    EXPECT_EQ(b->gameObject()->layer(), Layers::NameToLayer("Rope"));
}

TEST_F(RopeTest, WithoutEndsItTiesTheTwoPlayerBodies) {
    MakeBodies({2, 1}, {5, 1});
    // The bodies need their rope segments before the spawner is activated, because those
    // components are what it collects as ends.
    auto* mainEnd = runner.object->AddComponent<RopeSegment>();
    auto* rescueEnd = rescue.object->AddComponent<RopeSegment>();
    CustomRopeSegmentSpawn* spawn = Spawner({});
    scene->Frame(0.001f);
    ASSERT_EQ(spawn->players.size(), 2u);
    EXPECT_EQ(spawn->players[0].get(), mainEnd) << "the main runner is the first end";
    EXPECT_EQ(spawn->players[1].get(), rescueEnd);
    ASSERT_EQ(spawn->ropeSegmentArr.size(), 4u);
    // The first segment at 2 + 0.475 confirms the order of the ends: counted from the rescue body
    // it would be at 5.475.
    EXPECT_NEAR(spawn->ropeSegmentArr[0]->transform()->position().x, 2.0f + 0.5f * 0.95f, 1e-4f);
    EXPECT_EQ(mainEnd->connectedTo[0].get(), spawn->ropeSegmentArr.front().get());
    EXPECT_EQ(rescueEnd->connectedTo[0].get(), spawn->ropeSegmentArr.back().get());
}

TEST_F(RopeTest, WithNoEndsToFindItSaysSoAndBuildsNothing) {
    // Taking the last sequence number first limits the search below to messages logged by this
    // rope, not by earlier tests.
    const uint64_t before = LogSystem::LastSeq();
    CustomRopeSegmentSpawn* spawn = Spawner({});
    Frame();
    EXPECT_TRUE(spawn->ropeSegmentArr.empty());
    EXPECT_EQ(spawn->transform()->childCount(), 0);
    std::string errors;
    // The texts are joined, so the expected message is found wherever it stands among other
    // errors, and the whole text is shown on failure.
    for (const auto& l : LogSystem::Since(before, LogLevel::Error)) errors += l.text;
    EXPECT_NE(errors.find("CustomRopeSegmentSpawn on 'Rope'"), std::string::npos) << errors;
}

// Two separate pairs are compared, both with a rest distance of 0.5. Anchor and far are 2 apart,
// so that link is stretched; slackAnchor and near are 0.3 apart, so that one is slack. Without
// gravity, any velocity has to come from a link.
TEST_F(RopeTest, AStretchedLinkPullsItsNeighbourAndASlackOneDoesNot) {
    world->SetGravity({0, 0});
    RopeSegment* anchor = End("Anchor", {0, 0}, "Default", true);
    RopeSegment* far = End("Far", {2, 0}, "Default");
    RopeSegment* near = End("Near", {0, 3.3f}, "Default");
    RopeSegment* slackAnchor = End("SlackAnchor", {0, 3}, "Default", true);
    for (RopeSegment* s : {anchor, far, near, slackAnchor}) {
        s->distance = 0.5f;
        s->stiffnes = 1.0f;
    }
    anchor->connectedTo = {far};
    far->connectedTo = {anchor};
    slackAnchor->connectedTo = {near};
    near->connectedTo = {slackAnchor};
    // Init follows the distances and neighbours, so that it works with the final values.
    for (RopeSegment* s : {anchor, far, near, slackAnchor}) s->Init();
    for (RopeSegment* s : {anchor, far, near, slackAnchor}) s->m_rigidBody->SetGravityScale(0);
    Frames(2);
    EXPECT_LT(far->m_rigidBody->velocity().x, -0.1f) << "pulled back towards the anchor";
    EXPECT_NEAR(far->m_rigidBody->velocity().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(near->m_rigidBody->velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(near->m_rigidBody->velocity().y, 0.0f);
    // The line runs from each link to its neighbour.
    ASSERT_EQ(far->m_lineRend->positionCount(), 2);
    // Point 1 is the neighbour's end of the line, and the neighbour is the anchor at x 0.
    EXPECT_NEAR(far->m_lineRend->GetPosition(1).x, 0.0f, 1e-4f);
}

// Three links stand 1 apart with a rest distance of 0.5, so both gaps are stretched by the same
// amount. One call on the first link must reach the last one through the middle.
TEST_F(RopeTest, APullPassesDownTheChain) {
    world->SetGravity({0, 0});
    RopeSegment* a = End("A", {0, 0}, "Default", true);
    RopeSegment* b = End("B", {1, 0}, "Default");
    RopeSegment* c = End("C", {2, 0}, "Default");
    a->connectedTo = {b};
    b->connectedTo = {a, c};
    c->connectedTo = {b};
    for (RopeSegment* s : {a, b, c}) {
        s->distance = 0.5f;
        s->stiffnes = 1.0f;
        // Disabled links do not pull by themselves each frame, so the velocities measured below
        // come from the single Pull call.
        s->SetEnabled(false);  // stepped by hand below
        s->Init();
        s->m_rigidBody->SetGravityScale(0);
    }
    Frame();  // the bodies join the world
    a->Pull(1);
    // The links name each other in both directions, a to b and b back to a. A mark left standing
    // after the pass would still be there at the next pull.
    EXPECT_FALSE(a->hasBeenPulled) << "unmarked once the pull has passed";
    // The pull shows up as velocity once physics has stepped.
    Frames(2);
    // The middle link is pulled both ways alike; the far end only towards the anchor.
    EXPECT_NEAR(b->m_rigidBody->velocity().x, 0.0f, 1e-4f);
    EXPECT_LT(c->m_rigidBody->velocity().x, -0.01f) << "the far end was pulled through the middle";
}

// The order matters: adding a link clears the switch, so it is set after A exists. One frame then
// lets A see it and disable itself, and adding B clears it again for the whole class.
TEST_F(RopeTest, TheClassWideSwitchTurnsLinksOffAndANewLinkClearsIt) {
    RopeSegment* a = End("A", {0, 0}, "Default");
    RopeSegment::disableSegmentsHack = true;
    Frame();
    EXPECT_FALSE(a->enabled());
    End("B", {3, 0}, "Default");
    EXPECT_FALSE(RopeSegment::disableSegmentsHack);
}

TEST_F(RopeTest, TheSpringRopeBuildsItsLinksAndSprings) {
    Rigidbody2D* first = Body("First", {3, 2});
    Rigidbody2D* second = Body("Second", {6, 2});
    GameObject* g = Obj("Controller", {0, 0});
    g->SetActive(false);
    auto* rope = g->AddComponent<RopeController>();
    // Three links over a length of 3 give each spring a rest distance of 1.
    rope->numRopeSegments = 3;
    rope->totalRopeLength = 3.0f;
    rope->ropeMass = 0.2f;
    rope->ropeLinearDrag = 0.4f;
    rope->ropeFrequency = 5.0f;
    rope->players = {first, second};
    g->SetActive(true);
    Frame();

    GameObject* parent = rope->ropeParent.get();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->name(), "Rope Parent");
    ASSERT_NE(rope->m_lineRend.get(), nullptr);
    EXPECT_EQ(rope->m_lineRend->gameObject(), parent);
    EXPECT_FLOAT_EQ(rope->m_lineRend->startWidth, 0.5f);
    ASSERT_EQ(rope->ropeSegments.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        GameObject* s = rope->ropeSegments[static_cast<size_t>(i)].get();
        SCOPED_TRACE(i);
        EXPECT_EQ(s->name(), "Rope Segment (" + std::to_string(i) + ")");
        EXPECT_EQ(s->transform()->parent(), parent->transform());
        EXPECT_EQ(s->layer(), Layers::NameToLayer("Rope"));
        auto* rb = s->GetComponent<Rigidbody2D>();
        EXPECT_FLOAT_EQ(rb->mass(), 0.2f);
        EXPECT_FLOAT_EQ(rb->drag(), 0.4f);
        auto boxes = s->GetComponents<BoxCollider2D>();
        ASSERT_EQ(boxes.size(), i == 2 ? 2u : 1u) << "the last link has a second box";
        // The first link's box is half as tall as the others, but its offset is the same.
        EXPECT_EQ(boxes[0]->size(), i == 0 ? Vector2(0.25f, 0.5f) : Vector2(0.25f, 1.0f));
        EXPECT_EQ(boxes[0]->offset(), Vector2(0, 0.5f));
    }
    // Springs: first body -> link 0, second body -> last link, link i -> link i - 1.
    const auto& springs = rope->springs();
    // Three links need two springs between them and one for each body, which makes four. The list
    // holds the two body springs first, so the link springs start at index 2.
    ASSERT_EQ(springs.size(), 4u);
    EXPECT_EQ(springs[0]->gameObject(), first->gameObject());
    EXPECT_EQ(springs[0]->anchor(), Vector2(0, 1.25f));
    EXPECT_EQ(springs[0]->connectedBody(), rope->ropeSegments[0]->GetComponent<Rigidbody2D>());
    EXPECT_EQ(springs[1]->gameObject(), second->gameObject());
    EXPECT_EQ(springs[1]->anchor(), Vector2(0, 1.25f));
    EXPECT_EQ(springs[1]->connectedBody(), rope->ropeSegments[2]->GetComponent<Rigidbody2D>());
    EXPECT_EQ(springs[2]->gameObject(), rope->ropeSegments[1].get());
    EXPECT_EQ(springs[2]->connectedBody(), rope->ropeSegments[0]->GetComponent<Rigidbody2D>());
    EXPECT_EQ(springs[3]->gameObject(), rope->ropeSegments[2].get());
    EXPECT_EQ(springs[3]->connectedBody(), rope->ropeSegments[1]->GetComponent<Rigidbody2D>());
    for (const auto& s : springs) {
        // Springs to the bodies get the same rest distance as those between links, 3.0 / 3.
        EXPECT_FLOAT_EQ(s->distance(), 1.0f);
        EXPECT_FLOAT_EQ(s->frequency(), 5.0f);
        EXPECT_EQ(s->connectedAnchor(), Vector2::zero());
    }
    // The line: first body + 1 up, the links, second body + 1 up.
    ASSERT_EQ(rope->m_lineRend->positionCount(), 5);
    // The line starts 1 above the body, while the spring is anchored at 1.25, so the two offsets
    // must not be taken for one value.
    EXPECT_EQ(rope->m_lineRend->GetPosition(0), first->transform()->position() + Vector3(0, 1, 0));
    EXPECT_EQ(rope->m_lineRend->GetPosition(4), second->transform()->position() + Vector3(0, 1, 0));

    // Asked to, it sets every spring to the whole length.
    rope->ropeNeedsUpdate = true;
    // The update gives each spring the full 3.0, not a third of it as when the rope was built. The
    // springs list is a reference, so it shows the change without being fetched again.
    Frame();
    for (const auto& s : springs) EXPECT_FLOAT_EQ(s->distance(), 3.0f);

    // While links are switched off the line keeps its ends.
    const Vector3 end = rope->m_lineRend->GetPosition(0);
    RopeSegment::disableSegmentsHack = true;
    // The body is moved far away, so a line that was still being redrawn would differ clearly from
    // the saved point.
    first->SetPosition({20, 20});
    Frames(2);
    EXPECT_EQ(rope->m_lineRend->GetPosition(0), end);
}

TEST_F(RopeTest, TheSpringRopeWithoutTwoBodiesSaysSo) {
    const uint64_t before = LogSystem::LastSeq();
    GameObject* g = Obj("Controller", {0, 0});
    auto* rope = g->AddComponent<RopeController>();
    rope->players = {Body("Only", {0, 0})};
    Frame();
    // With one body there is nothing to tie, so the controller must stop before it creates the
    // parent object, leaving no half-built rope behind.
    EXPECT_FALSE(rope->ropeParent);
    std::string errors;
    for (const auto& l : LogSystem::Since(before, LogLevel::Error)) errors += l.text;
    EXPECT_NE(errors.find("RopeController on 'Controller'"), std::string::npos) << errors;
}

}  // namespace
}  // namespace tw::test
