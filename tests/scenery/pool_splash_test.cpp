// Bodies going in and out of pools: the trigger messages on the liquid's layer, the pooled
// splashes with their sounds, and their return after three seconds of real time.
#include <string>
#include <vector>

#include "scenery_fixture.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_system.h"

namespace tw::test {
namespace {

using Kind = EnvironmentWaveSurface::Layers;

// What a body hears: "Enter:<layer of the other collider>" and "Exit:<layer>".
class TriggerNotes : public Behaviour {
public:
    // Kept in order of arrival, so a test that compares the whole list also fails on a repeated,
    // missing or swapped message.
    std::vector<std::string> notes;
    void OnTriggerEnter2D(Collider2D& o) override { notes.push_back("Enter:" + Layers::LayerToName(o.gameObject()->layer())); }
    void OnTriggerExit2D(Collider2D& o) override { notes.push_back("Exit:" + Layers::LayerToName(o.gameObject()->layer())); }
};

// The tests keep one order. SplashTemplates comes before Pool, because the shared container is
// filled as soon as the first pool is made, without waiting for a frame. The body comes after
// that, two frames let it settle outside the liquid, and only then does MoveTo put it in.
class PoolSplashTest : public SceneryFixture {
protected:
    // A player-sized body floating (no gravity) at `at`.
    Rigidbody2D* Body(Vector2 at, Vector3 depth = {0, 0, 0}) {
        GameObject* g = scene->CreateGameObject("Body");
        g->SetLayer(std::string_view("Player"));
        // Only the z of the depth argument is used; x and y come from the first argument.
        g->transform()->SetPosition(Vector3{at.x, at.y, depth.z});
        g->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        auto* rb = g->AddComponent<Rigidbody2D>();
        // With no gravity the body stays where it was put, so each trigger message comes from a
        // MoveTo.
        rb->SetGravityScale(0);
        // Each call overwrites this pointer, so it belongs to the body made last. It is null until
        // Body has been called.
        notes = g->AddComponent<TriggerNotes>();
        return rb;
    }
    // The body jumps by its transform and not by velocity, keeping its z. The three frames let
    // physics notice the new overlap and the splash get placed; they also count towards the three
    // seconds a splash stays out.
    void MoveTo(Rigidbody2D* rb, Vector2 at) {
        Vector3 p = rb->transform()->position();
        rb->transform()->SetPosition({at.x, at.y, p.z});
        Frames(3);
    }
    // The effects under the shared container, and how many of them are showing.
    std::vector<GameObject*> Effects() const {
        // Read afresh on each call. Without a container the list is empty, so the counts below
        // become 0.
        std::vector<GameObject*> out;
        if (GameObject* c = EnvironmentWaveSurface::pfxContainer.get())
            for (Transform* t : c->transform()->children()) out.push_back(t->gameObject());
        return out;
    }
    // Copies carry their template's plain name, so one name matches all five of them.
    int Showing(const std::string& name) const {
        int n = 0;
        for (GameObject* e : Effects())
            if (e->name() == name && e->activeSelf()) ++n;
        return n;
    }
    // A splash that is out remains a child of the container, so Showing and Hidden together give
    // the number of copies made.
    int Hidden(const std::string& name) const {
        int n = 0;
        for (GameObject* e : Effects())
            if (e->name() == name && !e->activeSelf()) ++n;
        return n;
    }
    TriggerNotes* notes = nullptr;
};

struct KindCase {
    Kind kind;
    // Not always the name of the kind: a body in acid hears "Death".
    const char* layer;
    const char* splash;
    const char* inSound;   // "" when the liquid is silent
    const char* outSound;
};

class PoolKinds : public PoolSplashTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PoolKinds, ABodyGoingInAndOutGetsTheTriggerOnItsLayerAndASplashEachWay) {
    const KindCase c = GetParam();
    SplashTemplates();
    auto* pool = Pool(c.kind, {-3, 0}, 6, 3);
    // An x and z other than 0 make a splash left at the origin fail the position checks below.
    Rigidbody2D* body = Body({1.25f, 4}, {0, 0, 0.5f});
    Frames(2);
    // The body must start clear of the pool, or the exact lists of messages below would not match.
    ASSERT_TRUE(notes->notes.empty());
    ASSERT_EQ(Hidden(c.splash), 5);

    // The 0.8 high box now reaches from -1.9 to -1.1, wholly under the surface at 0. The splash is
    // still expected at 0, so its height cannot come from the body.
    MoveTo(body, {1.25f, -1.5f});
    EXPECT_EQ(notes->notes, (std::vector<std::string>{std::string("Enter:") + c.layer}));
    EXPECT_EQ(Showing(c.splash), 1);
    EXPECT_EQ(pool->splashesOut(), 1);
    for (GameObject* e : Effects())
        if (e->activeSelf()) {
            // At the body's x and z, at the height of the surface.
            EXPECT_NEAR(e->transform()->position().x, 1.25f, 1e-4f);
            EXPECT_NEAR(e->transform()->position().y, 0.0f, 1e-4f);
            EXPECT_NEAR(e->transform()->position().z, 0.5f, 1e-4f);
            auto* ps = e->GetComponent<ParticleSystem>();
            ASSERT_NE(ps, nullptr);
            EXPECT_TRUE(ps->isPlaying());
        }
    // The first character tells a silent liquid from a sounding one. The sum on the next line also
    // catches another liquid's sound: water gives 1 + 0, sand must give 0 + 0.
    if (*c.inSound) EXPECT_EQ(Played(c.inSound), 1);
    EXPECT_EQ(Played("Splash_In") + Played("Fireball_Enter"), *c.inSound ? 1 : 0);

    MoveTo(body, {1.25f, 6});
    EXPECT_EQ(notes->notes, (std::vector<std::string>{std::string("Enter:") + c.layer, std::string("Exit:") + c.layer}));
    // Two, because only a few frames have passed and the entry splash has not gone back yet.
    EXPECT_EQ(Showing(c.splash), 2);
    if (*c.outSound) EXPECT_EQ(Played(c.outSound), 1);
    EXPECT_EQ(Played("Splash_Out") + Played("Fireball_Exit"), *c.outSound ? 1 : 0);
}

// The case name is the splash name without its first four letters: "TestWaterSplash" gives
// "WaterSplash". A new row needs a splash name with such a prefix, and the rest must be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, PoolKinds,
                         ::testing::Values(KindCase{Kind::Water, "Water", "TestWaterSplash", "Splash_In", "Splash_Out"},
                                           KindCase{Kind::Sand, "Sand", "TestSandSplash", "", ""},
                                           KindCase{Kind::Lava, "Lava", "TestLavaSplash", "Fireball_Enter", "Fireball_Exit"},
                                           KindCase{Kind::Acid, "Death", "TestAcidSplash", "", ""}),
                         [](const auto& info) { return std::string(info.param.splash).substr(4); });

TEST_F(PoolSplashTest, TheFirstPoolFillsOneContainerWithFiveOfEachSplashInOrder) {
    SplashTemplates();
    Pool(Kind::Water, {-3, 0}, 6, 3);
    GameObject* container = EnvironmentWaveSurface::pfxContainer.get();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->name(), "WaterSplashPFXContainer");
    std::vector<std::string> names;
    for (GameObject* e : Effects()) {
        names.push_back(e->name());
        EXPECT_FALSE(e->activeSelf()) << e->name();
    }
    std::vector<std::string> expected;
    // The copies are made in rounds, one of each kind per round, not five of one kind in a row: 5
    // rounds of 4 make 20.
    for (int i = 0; i < 5; ++i)
        for (const char* n : {"TestAcidSplash", "TestLavaSplash", "TestWaterSplash", "TestSandSplash"}) expected.push_back(n);
    EXPECT_EQ(names, expected);
    for (const char* n : {"TestAcidSplash", "TestLavaSplash", "TestWaterSplash", "TestSandSplash"})
        EXPECT_EQ(PoolManager::stacks().at(n).Count(), 5) << n;

    // Later pools share it.
    Pool(Kind::Lava, {10, 0}, 6, 3);
    EXPECT_EQ(EnvironmentWaveSurface::pfxContainer.get(), container);
    EXPECT_EQ(Effects().size(), 20u);
}

TEST_F(PoolSplashTest, ASplashGoesBackToItsPoolAfterThreeSecondsOfRealTime) {
    SplashTemplates();
    Pool(Kind::Water, {-3, 0}, 6, 3);
    Rigidbody2D* body = Body({0, 4});
    Frames(2);
    Time::timeScale = 0.25f;  // slow motion: game time would need twelve seconds
    MoveTo(body, {0, -1.5f});
    ASSERT_EQ(Showing("TestWaterSplash"), 1);
    // At 60 frames a second the splash has been out for at most 153 frames, or 2.55 seconds, so it
    // must still show.
    Frames(150);  // 2.5 s of real time, plus the three frames of the move
    EXPECT_EQ(Showing("TestWaterSplash"), 1);
    // Now about 193 frames, or 3.2 seconds of real time. At quarter speed that is only 0.8 seconds
    // of game time, so a timer on game time would leave the splash showing.
    Frames(40);
    EXPECT_EQ(Showing("TestWaterSplash"), 0);
    // Being hidden is not enough: the copy must be back on its stack to be handed out again.
    EXPECT_EQ(PoolManager::stacks().at("TestWaterSplash").Count(), 5);

    // And is reused for the next splash rather than a new copy.
    MoveTo(body, {0, 6});
    EXPECT_EQ(Showing("TestWaterSplash"), 1);
    EXPECT_EQ(Effects().size(), 20u);
}

TEST_F(PoolSplashTest, AMissingSplashTemplatePlacesNothingAndPlaysNoSound) {
    // Only the water template is left out, so the container still holds the other kinds, and none
    // of them may stand in for it.
    SplashTemplates(/*water=*/false);
    auto* pool = Pool(Kind::Water, {-3, 0}, 6, 3);
    Rigidbody2D* body = Body({0, 4});
    Frames(2);
    MoveTo(body, {0, -1.5f});
    MoveTo(body, {0, 6});
    // The trigger messages do not depend on the splash; the sound does, as the checks below show.
    EXPECT_EQ(notes->notes, (std::vector<std::string>{"Enter:Water", "Exit:Water"}));
    EXPECT_EQ(pool->splashesOut(), 0);
    EXPECT_EQ(Hidden("TestWaterSplash") + Showing("TestWaterSplash"), 0);
    for (GameObject* e : Effects()) EXPECT_FALSE(e->activeSelf()) << e->name();
    EXPECT_EQ(Played("Splash_In"), 0);
    EXPECT_EQ(Played("Splash_Out"), 0);
}

TEST_F(PoolSplashTest, WithoutARoundControllerThereAreNoSplashesAndAnEmptyContainer) {
    auto* pool = Pool(Kind::Lava, {-3, 0}, 6, 3);
    ASSERT_NE(EnvironmentWaveSurface::pfxContainer.get(), nullptr);
    EXPECT_TRUE(Effects().empty());
    Rigidbody2D* body = Body({0, 4});
    Frames(2);
    MoveTo(body, {0, -1.5f});
    EXPECT_EQ(notes->notes, (std::vector<std::string>{"Enter:Lava"}));
    EXPECT_EQ(pool->splashesOut(), 0);
    EXPECT_EQ(Played("Fireball_Enter"), 0);
}

TEST_F(PoolSplashTest, SplashesOutWhenThePoolIsPutAwayGoBackAtOnce) {
    SplashTemplates();
    auto* pool = Pool(Kind::Sand, {-3, 0}, 6, 3);
    Rigidbody2D* body = Body({0, 4});
    Frames(2);
    MoveTo(body, {0, -1.5f});
    ASSERT_EQ(Showing("TestSandSplash"), 1);
    // No frame runs between this and the checks, so the splash must return within the call itself
    // and not when its three seconds are up.
    pool->gameObject()->SetActive(false);  // its kit went back to the course's pool
    EXPECT_EQ(Showing("TestSandSplash"), 0);
    EXPECT_EQ(pool->splashesOut(), 0);
    EXPECT_EQ(PoolManager::stacks().at("TestSandSplash").Count(), 5);
}

TEST_F(PoolSplashTest, ANewSceneGetsAFreshContainer) {
    SplashTemplates();
    Pool(Kind::Water, {-3, 0}, 6, 3);
    ASSERT_TRUE(EnvironmentWaveSurface::pfxContainer);
    // The physics world was built on the old scene, so it goes first; replacing the scene before
    // it would leave the world referring to a destroyed one.
    physics.reset();
    scene = std::make_unique<Scene>("second");
    scene->MakeCurrent();
    physics = std::make_unique<PhysicsWorld>(*scene, PhysicsSettings{});
    EXPECT_FALSE(EnvironmentWaveSurface::pfxContainer);  // went with its scene
    SplashTemplates();
    Pool(Kind::Water, {-3, 0}, 6, 3);
    ASSERT_TRUE(EnvironmentWaveSurface::pfxContainer);
    // The container handle is static and outlives scenes, so the new pool must have filled it with
    // an object of its own scene.
    EXPECT_EQ(EnvironmentWaveSurface::pfxContainer->scene(), scene.get());
}

}  // namespace
}  // namespace tw::test
