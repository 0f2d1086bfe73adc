// Snakes: notifiers start the strike for the watched layer only; the strike shows its head and
// its bite kills.
#include "animals_fixture.h"
#include "hazards/jungle_snake.h"
#include "hazards/jungle_snake_notifier.h"

namespace tw::test {
namespace {

const nlohmann::json kSnake = nlohmann::json::parse(R"({
  "defaultState": "Idle",
  "states": [{"name": "Idle"},
             {"name": "Attack_Left", "clip": "left", "transitions": [{"to": "Idle", "exitTime": 1}]},
             {"name": "Attack_Right", "clip": "right", "transitions": [{"to": "Idle", "exitTime": 1}]}],
  "clips": [{"name": "left", "length": 0.4, "events": [
               {"time": 0, "method": "LeftHeadActive", "component": "JungleSnake"},
               {"time": 0.2, "method": "Die", "component": "JungleSnake"}]},
            {"name": "right", "length": 0.4, "events": [
               {"time": 0, "method": "RightHeadActive", "component": "JungleSnake"},
               {"time": 0.2, "method": "Die", "component": "JungleSnake"}]}]
})");

// The snake stands at the origin with its notifiers two units to either side. Their boxes are 2
// wide, covering x from -3 to -1 and from 1 to 3, so a body can be in one without touching the
// other.
class JungleSnakeTest : public AnimalsTest {
protected:
    void SetUp() override {
        AnimalsTest::SetUp();
        StandInRoster();
        GameObject* g = Object("Snake", {0, 0});
        anim = g->AddComponent<Animator>();
        anim->SetController(Controller(kSnake, "snake-test"));
        left = Object("LeftHead", {-0.3f, 1}, "Default", g->transform());
        right = Object("RightHead", {0.3f, 1}, "Default", g->transform());
        // Only the left head shows at first, so a strike to the right has to switch both heads.
        right->SetActive(false);
        snake = g->AddComponent<JungleSnake>();
        snake->leftHead = left;
        snake->rightHead = right;
        leftNotifier = Notifier(g, "NotifierLeft", {-2, 1}, "Attack_Left");
        rightNotifier = Notifier(g, "NotifierRight", {2, 1}, "Attack_Right");
        Frames(1);
    }
    // The box must be a child of the snake, since the notifier looks for its snake in its parents.
    JungleSnakeNotifier* Notifier(GameObject* snakeObject, const std::string& name, Vector2 at, const std::string& play) {
        GameObject* n = Object(name, at, "Ignore Raycast", snakeObject->transform());
        auto* box = n->AddComponent<BoxCollider2D>();
        box->SetSize({2, 2});
        box->SetIsTrigger(true);
        auto* notifier = n->AddComponent<JungleSnakeNotifier>();
        notifier->animToPlay = play;
        return notifier;
    }
    // Reads the fixture's own animator pointer, so it still works after a test clears the snake's.
    std::string State() { return anim->GetCurrentAnimatorStateInfo(0).name; }

    Animator* anim = nullptr;
    JungleSnake* snake = nullptr;
    GameObject *left = nullptr, *right = nullptr;
    JungleSnakeNotifier *leftNotifier = nullptr, *rightNotifier = nullptr;
};

TEST_F(JungleSnakeTest, ABodyComingFromTheRightMeetsTheRightHeadAndItsBite) {
    EXPECT_EQ(leftNotifier->jungleSnake.get(), snake) << "found in the parents";
    runner.object->transform()->SetPosition({2, 1, 0});
    // One step in, the event at 0 s has fired and the bite at 0.2 s has not.
    Frames(1);
    EXPECT_EQ(State(), "Attack_Right");
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    EXPECT_TRUE(causeLog.causes.empty()) << "the kill waits for the bite";
    // Thirteen steps in all make 0.26 s, past the bite.
    Frames(12);
    EXPECT_EQ(causeLog.causes, std::vector<std::string>{"Killed By Snake"});
}

TEST_F(JungleSnakeTest, OnlyTheWatchedLayerStartsAStrike) {
    GameObject* rock = Object("Rock", {-20, 1}, "Default");
    rock->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
    rock->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    rock->transform()->SetPosition({-2, 1, 0});
    // At 0.6 s a whole strike would be over and the state Idle again, so the empty cause list is
    // what shows that none began.
    Frames(30);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(causeLog.causes.empty());

    leftNotifier->layer = "Default";  // a notifier set to watch something else
    // The rock has to leave and come back, because the notifier reacts to a body entering and this
    // one was already inside when the layer changed.
    rock->transform()->SetPosition({-20, 1, 0});
    Frames(1);
    rock->transform()->SetPosition({-2, 1, 0});
    Frames(1);
    EXPECT_EQ(State(), "Attack_Left");
}

TEST_F(JungleSnakeTest, HeadsShowOneAtATime) {
    snake->RightHeadActive();
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    snake->LeftHeadActive();
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
}

TEST_F(JungleSnakeTest, ASnakeWithoutAControllerPlaysNothing) {
    // Clears only the snake's reference; the animator is still on the object and would show a
    // strike if one started.
    snake->anim = nullptr;
    snake->PlayAnim("Attack_Left");
    Frames(30);
    EXPECT_TRUE(causeLog.causes.empty());
    EXPECT_EQ(State(), "Idle");
}

TEST_F(JungleSnakeTest, ANotifierWithNoSnakeAboveItSaysSoAndDoesNothing) {
    GameObject* lone = Object("StrayNotifier", {10, 1}, "Ignore Raycast");
    auto* box = lone->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    auto* n = lone->AddComponent<JungleSnakeNotifier>();
    // No frame has run yet: the search and its warning both happen while the component is being
    // added.
    EXPECT_EQ(n->jungleSnake.get(), nullptr);
    const auto warnings = Logged(LogLevel::Warning);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "JungleSnake script not set on notifier 'StrayNotifier', animation won't play"),
              warnings.end());
    runner.object->transform()->SetPosition({10, 1, 0});
    Frames(5);
    EXPECT_TRUE(causeLog.causes.empty());
    n->Die();  // the strike's event on a notifier does nothing
    EXPECT_TRUE(causeLog.causes.empty());
}

}  // namespace
}  // namespace tw::test
