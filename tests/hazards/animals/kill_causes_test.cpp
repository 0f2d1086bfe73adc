// Every hazard that kills by itself kills through the roster with its own cause text.
#include <functional>

#include "animals_fixture.h"
#include "hazards/fish_controller.h"
#include "hazards/jungle_croc_snapping.h"
#include "hazards/jungle_croc_snapping_notifier.h"
#include "hazards/jungle_snake.h"
#include "hazards/jungle_snake_notifier.h"
#include "hazards/kill_player_after_timer.h"
#include "hazards/spider_death.h"

namespace tw::test {
namespace {

// Builds one small scene per hazard, puts a body where the hazard reaches it, and waits for the
// first death. Each case carries its own build function, which the test calls with the fixture, so
// the lambdas make objects through the fixture's public helpers. The causes gather in causeLog,
// and the test compares the first with the expected text and then looks for the same text in the
// log.
class KillCauseTest;
// The build function takes the fixture by reference, which is why the fixture is declared ahead of
// this struct.
struct CauseCase {
    const char* name;
    std::function<void(KillCauseTest&)> build;  // the hazard, and a body walking into it
    const char* cause;
};

// The parameter interface is mixed in because the base is already a test fixture. The using lines
// make its helpers public, as the case lambdas are not members and could not call them otherwise.
class KillCauseTest : public AnimalsTest, public ::testing::WithParamInterface<CauseCase> {
public:
    using AnimalsTest::Controller;
    using AnimalsTest::Object;
    using AnimalsTest::PlayerBox;
    using AnimalsTest::RealRoster;
    using AnimalsTest::StandInRoster;
    GameObject* Trigger(const std::string& name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
        GameObject* g = Object(name, at, "Ignore Raycast", parent);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return g;
    }
    // Built in one go: its components wake with their references set.
    GameObject* Suspended(const std::string& name, Vector2 at) {
        GameObject* g = scene->CreateSuspended(name);
        g->transform()->SetPosition(Vector3(at));
        return g;
    }
    // Must follow Suspended once the references are set; the components wake here.
    void Finish(GameObject* g) { scene->FinishConstruction(g); }
    // Sets the position at once, so the body is inside the hazard's box on the next step without
    // crossing the space between.
    void WalkRunnerTo(Vector2 at) { runner.object->transform()->SetPosition(Vector3(at)); }
    // Index 1 is the runner; index 0 is the rescue body.
    GameObject* RealRunner() { return realBodies[1]->gameObject(); }
};

// The Die event names no component, so the same controller serves the crocodile and the snake:
// whichever of them sits beside the animator answers it.
const nlohmann::json kBiter = nlohmann::json::parse(R"({
  "defaultState": "Idle",
  "states": [{"name": "Idle"}, {"name": "Attack", "clip": "bite"}],
  "clips": [{"name": "bite", "length": 0.3, "events": [{"time": 0.1, "method": "Die"}]}]})");

TEST_P(KillCauseTest, TheHazardKillsBothBodiesWithItsCause) {
    GetParam().build(*this);
    // Up to 6 s of steps, far more than the timers and the bite need (0.1 to 0.4 s). It stops at
    // the first cause, so a hazard that does not kill fails below instead of hanging.
    for (int i = 0; i < 300 && causeLog.causes.empty(); ++i) Frames(1);
    ASSERT_FALSE(causeLog.causes.empty()) << GetParam().name << " never killed";
    EXPECT_EQ(causeLog.causes.front(), GetParam().cause);
    const std::string logged = std::string("Death: ") + GetParam().cause;
    const auto lines = Logged(LogLevel::Log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), logged), lines.end()) << "the roster logs the cause";
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, KillCauseTest,
    ::testing::Values(
        CauseCase{"SnappingCrocodile",
                  [](KillCauseTest& t) {
                      t.StandInRoster();
                      GameObject* g = t.Object("SnappingCroc");
                      g->AddComponent<Animator>()->SetController(t.Controller(kBiter, "biter"));
                      // The mouth is opened by hand, since this controller has no Open state whose
                      // event would do it.
                      g->AddComponent<JungleCrocSnapping>()->SetOpen(1);
                      t.Trigger("Notifier", {-3, 1}, {2, 2}, g->transform())
                          ->AddComponent<JungleCrocSnappingNotifier>();
                      t.WalkRunnerTo({-3, 1});
                  },
                  "Killed By Croc"},
        CauseCase{"Snake",
                  [](KillCauseTest& t) {
                      t.StandInRoster();
                      GameObject* g = t.Object("Snake");
                      g->AddComponent<Animator>()->SetController(t.Controller(kBiter, "biter"));
                      g->AddComponent<JungleSnake>();
                      // The notifier must name a state of the small controller, which has Attack
                      // but no left or right strike.
                      t.Trigger("Notifier", {-2, 1}, {2, 2}, g->transform())
                          ->AddComponent<JungleSnakeNotifier>()
                          ->animToPlay = "Attack";
                      t.WalkRunnerTo({-2, 1});
                  },
                  "Killed By Snake"},
        CauseCase{"Spider",
                  [](KillCauseTest& t) {
                      t.RealRoster({-20, 0}, {-30, 0});
                      GameObject* g = t.Trigger("Spider", {5, 3}, {1, 1});
                      g->AddComponent<SpiderDeath>()->deathTimer = Timer(0.3f, Timer::TimerType::ManualReset);
                      // The spider holds real player bodies, not plain boxes on the player layer,
                      // so this case moves the runner of the real roster.
                      t.RealRunner()->transform()->SetPosition({5, 3, 0});
                  },
                  "Grabbed by spider"},
        CauseCase{"SwimmingFish",
                  [](KillCauseTest& t) {
                      t.StandInRoster();
                      // Built suspended so that both corners of its area are set before the fish
                      // wakes.
                      GameObject* g = t.Suspended("SwimmingFish", {0, -3});
                      GameObject* tl = t.Object("TopLeft", {-5, -1}, "Default", g->transform());
                      GameObject* br = t.Object("BottomRight", {5, -8}, "Default", g->transform());
                      auto* fish = g->AddComponent<FishController>();
                      fish->topLeft = tl->transform();
                      fish->bottomRight = br->transform();
                      t.Finish(g);
                      t.WalkRunnerTo({2, -3});
                  },
                  "Eaten by swimming fish"},
        CauseCase{"KillTimer",
                  [](KillCauseTest& t) {
                      t.StandInRoster();
                      GameObject* g = t.Trigger("LavaClock", {8, 0}, {2, 2});
                      auto* timer = g->AddComponent<KillPlayerAfterTimer>();
                      timer->animationPlayTimes = static_cast<int>(OnEvent::AnimationTiming::OnTriggerEnter);
                      // Without this the trigger event would not arm the timer and nobody would
                      // die.
                      timer->onceOff = true;
                      timer->timer = Timer(0.4f, Timer::TimerType::ManualReset);
                      t.WalkRunnerTo({8, 0});
                  },
                  "Time death from LavaClock"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test
