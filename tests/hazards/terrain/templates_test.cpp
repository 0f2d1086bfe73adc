// The shipped terrain templates and their models build from the game's content without a single
// content error, and each piece works once placed.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/show_warning.h"
#include "game/register.h"
#include "hazards/crystal_notifier.h"
#include "hazards/custom_rope_segment_spawn.h"
#include "hazards/falling_crystal.h"
#include "hazards/falling_platform.h"
#include "hazards/falling_rock.h"
#include "hazards/falling_rock_notifier.h"
#include "hazards/jungle_rolling_rock.h"
#include "hazards/platform_wobble.h"
#include "hazards/rope_segment.h"
#include "hazards/rotator.h"
#include "hazards/straight_line.h"
#include "hazards/waypoint_nav.h"
#include "platform/anim/animator.h"
#include "platform/content/content.h"
#include "platform/render/line_renderer.h"
#include "platform/render/model.h"
#include "platform/render/model_renderer.h"
#include "platform/render/particle_system.h"
#include "terrain_fixture.h"
#include "util/pool_pfx.h"

namespace tw::test {
namespace {

// Loads the shipped content, places one terrain template per test in the physics scene and tries
// it out. SetUp registers the components and loads the project before Place builds a template and
// copies it into the scene. The parameterised test then runs the checks shared by all pieces, on
// models and animators, and hands the copy to the check of its own Piece. Those checks read the
// template's links and layers first, then in most cases add ground or bodies and run frames to see
// it move.
class TerrainTemplatesTest : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        RegisterGameComponents();
        // The model cache is reached through static calls and outlives a test, so it is emptied on
        // both sides: here before this test's content is loaded, and in TearDown before that
        // content goes.
        Models::ClearCache();
        content = std::make_unique<Content>(TW_TEST_DATA_DIR);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no check runs on a
        // project that did not load.
        ASSERT_TRUE(content->LoadProject());
        // A static flag shared by all ropes, put in a known state here whatever an earlier test
        // left in it.
        RopeSegment::disableSegmentsHack = false;
    }
    void TearDown() override {
        Models::ClearCache();
        content.reset();
        TerrainTest::TearDown();
    }
    // A copy of the template in the test's scene.
    GameObject* Place(const char* name, Vector2 at) {
        // Errors are reported even when a template comes back, so a piece that builds with
        // complaints still fails. On a null template the caller gets null and has to stop there
        // itself.
        GameObject* tpl = content->Template(name);
        for (const auto& e : content->errors()) ADD_FAILURE() << e.ToString();
        if (!tpl) return nullptr;
        GameObject* copy = scene->Instantiate(tpl);
        copy->transform()->SetPosition({at.x, at.y, 0});
        return copy;
    }
    int Layer(const char* name) const { return Layers::NameToLayer(name); }
    std::unique_ptr<Content> content;
};

// Declared ahead because the two types need each other: Piece names the fixture in its check's
// signature, and the fixture takes Piece as its parameter type.
class TerrainTemplateTest;
struct Piece {
    // Serves both as the template to load and as the test's name suffix, so it may hold only
    // characters GoogleTest accepts in a name.
    const char* name;
    std::function<void(TerrainTemplateTest&, GameObject*)> check;
};
void PrintTo(const Piece& p, std::ostream* os) { *os << p.name; }
// The checks are lambdas outside the class and cannot reach protected members, so the helpers they
// call are made public here.
class TerrainTemplateTest : public TerrainTemplatesTest, public ::testing::WithParamInterface<Piece> {
public:
    using TerrainTemplatesTest::Frames;
    using TerrainTemplatesTest::Layer;
    using TerrainTemplatesTest::Seconds;
    using TerrainTemplatesTest::Body;
    using TerrainTemplatesTest::Box;
    using TerrainTemplatesTest::sound;
};

TEST_P(TerrainTemplateTest, ItLoadsCleanlyAndWorks) {
    const Piece& p = GetParam();
    GameObject* copy = Place(p.name, {0, 0});
    ASSERT_NE(copy, nullptr);
    // Every model it draws builds.
    for (ModelRenderer* m : copy->GetComponentsInChildren<ModelRenderer>(true)) {
        // A fresh list for each model. A model may build and still report errors, so the result
        // and the list are checked separately.
        std::vector<ContentError> errors;
        EXPECT_NE(Models::Get(m->model, ModelAge::Default, &errors), nullptr) << m->model;
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    }
    // Every animator it runs has its controller.
    for (Animator* a : copy->GetComponentsInChildren<Animator>(true)) EXPECT_TRUE(a->hasController()) << a->controller;
    // Kept last: a failed ASSERT inside a check leaves only that lambda, and nothing after it here
    // would depend on the copy.
    p.check(*this, copy);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, TerrainTemplateTest,
    ::testing::Values(
        Piece{"FallingCrystal",
              [](TerrainTemplateTest& t, GameObject* g) {
                  auto* crystal = g->GetComponentInChildren<FallingCrystal>(true);
                  ASSERT_NE(crystal, nullptr);
                  EXPECT_FALSE(crystal->enabled()) << "it waits for its notifier";
                  EXPECT_EQ(crystal->gameObject()->layer(), t.Layer("Death"));
                  ASSERT_TRUE(crystal->m_collider);
                  EXPECT_TRUE(crystal->m_collider->isTrigger());
                  EXPECT_TRUE(crystal->layer.Contains(t.Layer("Ground")));
                  ASSERT_TRUE(crystal->pfxPrefab);
                  EXPECT_NE(crystal->pfxPrefab->GetComponent<PoolPFX>(), nullptr) << "its effect goes back to the pool";
                  // The notifier must point at this very crystal, since the crystal starts
                  // disabled and waits for it.
                  EXPECT_EQ(g->GetComponentInChildren<CrystalNotifier>()->fallingCrystal.get(), crystal);
                  // Hung 7 over the ground, a body running under it brings it down on itself.
                  g->transform()->SetPosition({0, 7, 0});
                  t.Box("Ground", {0, -1}, {40, 2});
                  // The ground's top is at y 0 and the body is 0.9 high, so a centre at 0.46
                  // starts it just clear of the ground. At 6.5 a second it is under the crystal
                  // after about 0.46 seconds, some 28 frames.
                  Rigidbody2D* body = t.Body("Runner", {-3, 0.46f});
                  body->SetVelocity({6.5f, 0});
                  bool hit = false;
                  for (int i = 0; i < 90 && !hit; ++i) {
                      t.Frames(1);
                      // The sideways speed is renewed each frame so that friction cannot slow the
                      // run, while the vertical speed is kept for gravity to work on.
                      body->SetVelocity({6.5f, body->velocity().y});
                      // Read after every frame and not once at the end, because the touch may last
                      // only a moment before the crystal bursts.
                      hit = body->IsTouchingLayers(LayerMask::GetMask({"Death"}));
                  }
                  EXPECT_TRUE(hit) << "the crystal reached the body before it burst";
              }},
        Piece{"FallingRock",
              [](TerrainTemplateTest& t, GameObject* g) {
                  auto* rock = g->GetComponentInChildren<FallingRock>(true);
                  ASSERT_NE(rock, nullptr);
                  FallingRock::ResetAllIn(g);
                  ASSERT_TRUE(rock->noti);
                  EXPECT_EQ(rock->noti->fallingRock.get(), rock);
                  ASSERT_TRUE(rock->rotator);
                  EXPECT_FALSE(rock->rotator->enabled());
                  EXPECT_EQ(rock->gameObject()->layer(), t.Layer("Death"));
                  g->transform()->SetPosition({0, 6.6f, 0});
                  t.Box("Ground", {0, -1}, {40, 2});
                  Rigidbody2D* body = t.Body("Stander", {0, 0.46f});
                  // Its box spans x -2.95 to -2.05, clear of the stander in the middle, so the
                  // touch checked below is the stander's own.
                  t.Body("Visitor", {-2.5f, 2});
                  t.Seconds(1.5f);
                  EXPECT_EQ(rock->state, FallingRock::State::Idle);
                  EXPECT_LT(rock->transform()->position().y, 2.0f) << "it fell";
                  // The mask takes in only Death, so the ground the body stands on does not count
                  // as a touch.
                  EXPECT_TRUE(body->IsTouchingLayers(LayerMask::GetMask({"Death"}))) << "onto the body below";
              }},
        Piece{"RollingRock",
              [](TerrainTemplateTest& t, GameObject* g) {
                  // Only the set-up is checked for this piece; no frames are run.
                  ASSERT_NE(g->GetComponent<JungleRollingRock>(), nullptr);
                  EXPECT_EQ(g->layer(), t.Layer("Death"));
                  auto* col = g->GetComponent<Collider2D>();
                  ASSERT_NE(col, nullptr);
                  EXPECT_TRUE(col->isTrigger());
              }},
        Piece{"FallingPlatform",
              [](TerrainTemplateTest& t, GameObject* g) {
                  auto* fp = g->GetComponentInChildren<FallingPlatform>();
                  ASSERT_NE(fp, nullptr);
                  EXPECT_EQ(fp->gameObject()->layer(), t.Layer("Ground"));
                  ASSERT_TRUE(fp->animator);
                  // The component holds the trigger's name as text and the controller defines the
                  // parameter, so the two must be renamed together.
                  EXPECT_TRUE(fp->animator->HasParameter(fp->animTriggerName));
                  t.Body("Body", {0, 0.8f});
                  // Waits by the template's own delay, so retuning it does not break the test. The
                  // extra 0.2 seconds, 12 frames, leave time for the drop onto the platform and
                  // the start of its fall.
                  t.Seconds(fp->delay + 0.2f);
                  EXPECT_TRUE(fp->falling);
                  EXPECT_EQ(fp->animator->GetCurrentAnimatorStateInfo(0).name, "Crumble");
                  EXPECT_LT(fp->transform()->position().y, 0.0f);
              }},
        Piece{"WobblePlatform",
              [](TerrainTemplateTest& t, GameObject* g) {
                  auto* w = g->GetComponentInChildren<PlatformWobble>();
                  ASSERT_NE(w, nullptr);
                  EXPECT_EQ(w->gameObject()->layer(), t.Layer("Ground"));
                  Rigidbody2D* body = t.Body("Body", {-1.6f, 0.7f});
                  // Without this the box could tip over and slide as the platform tilts, and the
                  // load would no longer stay where the test put it.
                  body->SetFreezeRotation(true);
                  body->SetGravityScale(3.0f);  // as a player body
                  t.Seconds(0.4f);
                  EXPECT_EQ(w->activeCollisions, 1);
                  // A positive turn about z is counter-clockwise, which lowers the left end, so
                  // the sign tells which way it tips.
                  EXPECT_GT(w->rot.z, 4.0f) << "tipping towards the body on its left";
              }},
        Piece{"Rope",
              [](TerrainTemplateTest& t, GameObject* g) {
                  auto* spawn = g->GetComponent<CustomRopeSegmentSpawn>();
                  ASSERT_NE(spawn, nullptr);
                  // Element 0 is the anchor and element 1 the tip in the lines below, so the count
                  // is made certain before either is read.
                  ASSERT_EQ(spawn->players.size(), 2u);
                  g->transform()->SetPosition({0, 8, 0});
                  // 240 frames let the swing die down; measured sooner, the tip could still be far
                  // out to one side.
                  t.Seconds(4.0f);
                  ASSERT_EQ(static_cast<int>(spawn->ropeSegmentArr.size()), spawn->ropeSegments);
                  // It swings down and hangs: the tip under the anchor, the rope held together.
                  const Vector3 anchor = spawn->players[0]->transform()->position();
                  const Vector3 tip = spawn->players[1]->transform()->position();
                  EXPECT_EQ(anchor, Vector3(0, 8, 0));
                  // Both limits scale with the rope's length. For a length of 5 the tip must hang
                  // more than 4 below the anchor, yet less than 10 away from it, which a rope come
                  // apart would exceed.
                  EXPECT_LT(tip.y, anchor.y - spawn->ropeLength * 0.8f);
                  EXPECT_LT(Vector3::Distance(anchor, tip), spawn->ropeLength * 2.0f);
                  EXPECT_LT(std::fabs(tip.x - anchor.x), 1.5f);
                  auto* grab = spawn->players[1]->transform()->Find("Grab");
                  ASSERT_NE(grab, nullptr);
                  EXPECT_EQ(grab->gameObject()->layer(), t.Layer("Vine")) << "a body can catch its tip";
              }},
        Piece{"Rotator",
              [](TerrainTemplateTest& t, GameObject* g) {
                  auto* r = g->GetComponentInChildren<Rotator>();
                  ASSERT_NE(r, nullptr);
                  EXPECT_EQ(r->gameObject()->layer(), t.Layer("Death"));
                  const Quaternion before = r->transform()->rotation();
                  t.Frames(10);
                  // Only asks that the rotation changed, so speed and axis can be retuned in the
                  // template without touching this test.
                  EXPECT_NE(r->transform()->rotation(), before);
              }},
        Piece{"Porcupine",
              [](TerrainTemplateTest& t, GameObject* g) {
                  auto* nav = g->GetComponent<WaypointNav>();
                  ASSERT_NE(nav, nullptr);
                  EXPECT_EQ(nav->targetPositions.size(), 2u);
                  // What shows its body (to a player's eye and the bot's ray casts) kills nothing by
                  // itself: only its rush does.
                  auto* body = g->GetComponent<Collider2D>();
                  ASSERT_NE(body, nullptr);
                  EXPECT_TRUE(body->isTrigger());
                  EXPECT_NE(g->layer(), t.Layer("Death"));
                  ModelRenderer* art = g->GetComponentInChildren<ModelRenderer>();
                  ASSERT_NE(art, nullptr);
                  EXPECT_TRUE(art->bounds().Contains(body->bounds().center)) << "its body is where it is drawn";
                  // Taken before the 30 frames below; only x is compared, so the patrol has to
                  // move sideways to pass.
                  const float x = g->transform()->position().x;
                  t.Seconds(0.5f);
                  EXPECT_NE(g->transform()->position().x, x) << "it patrols";
              }},
        Piece{"Eagle",
              [](TerrainTemplateTest& t, GameObject* g) {
                  Transform* bird = g->transform()->Find("Bird");
                  ASSERT_NE(bird, nullptr);
                  EXPECT_EQ(bird->gameObject()->layer(), t.Layer("Death"));
                  // It screeches as it comes: its warning plays the alert once the camera is near,
                  // switched on by the spawner that places it.
                  auto* warning = g->GetComponent<ShowWarning>();
                  ASSERT_NE(warning, nullptr);
                  EXPECT_EQ(warning->enemyType, ShowWarning::EnemyType::EAGLE);
                  EXPECT_FALSE(warning->enabled());
                  EXPECT_TRUE(warning->m_collider) << "it points at the bird";
                  auto* path = g->GetComponentInChildren<StraightLine>();
                  ASSERT_NE(path, nullptr);
                  // Fatal, because the distance check below walks these points in pairs and has
                  // nothing to measure against without them.
                  ASSERT_GE(path->points.size(), 5u) << "its swoop is drawn";
                  // The drawn line is where it flies: from the upper right down to skim the ground
                  // at its place, and up again to the left.
                  auto offLine = [&](Vector3 p) {
                      float best = 1e9f;
                      for (size_t i = 0; i + 1 < path->points.size(); ++i) {
                          const Vector3 a = path->points[i], b = path->points[i + 1];
                          const Vector3 d = b - a;
                          // How far along the segment the nearest point lies, held between its
                          // ends. With a at (0, 0), b at (4, 0) and p at (1, 2), f is 4 / 16 =
                          // 0.25 and the distance 2; a p beyond b gives 1 and is measured from b
                          // itself. Neighbouring points must differ, as their squared distance is
                          // the divisor.
                          const float f = std::clamp(Vector3::Dot(p - a, d) / d.sqrMagnitude(), 0.0f, 1.0f);
                          best = std::min(best, (a + d * f - p).magnitude());
                      }
                      return best;
                  };
                  Vector3 lowest = bird->position();
                  double lowestAt = 0;
                  // Six seconds, watched frame by frame, so that a short stray from the line and
                  // the exact lowest point are both caught.
                  for (int i = 0; i < 360; ++i) {
                      t.Frames(1);
                      const Vector3 p = bird->position();
                      // The flight is held to the drawn line only within 11.5 of its place;
                      // farther out the bird may leave it.
                      if (std::fabs(p.x) < 11.5f) EXPECT_LT(offLine(p), 0.4f) << "frame " << i << " at " << p.x << ", " << p.y;
                      // Strictly lower, so the time kept is that of first reaching the bottom,
                      // even if the bird stays level there for a while.
                      if (p.y < lowest.y) {
                          lowest = p;
                          lowestAt = Time::time;
                      }
                  }
                  EXPECT_NEAR(lowest.y, 0.7f, 0.15f) << "at the bottom of its swoop";
                  EXPECT_NEAR(lowest.x, 0.0f, 0.3f);
                  EXPECT_GT(lowestAt, 1.5) << "slow enough to be seen coming";
              }},
        Piece{"CrystalShatter",
              [](TerrainTemplateTest& t, GameObject* g) {
                  auto* fx = g->GetComponent<PoolPFX>();
                  ASSERT_NE(fx, nullptr);
                  // The pooled effect must refer to the particle system on its own object.
                  EXPECT_EQ(fx->pfx.get(), g->GetComponent<ParticleSystem>());
              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test
