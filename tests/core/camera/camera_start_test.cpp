// Starting the run on the first tap, and following the real player bodies in the fixed step.
#include <functional>

#include "camera_fixture.h"
#include "platform/gui/button.h"
#include "platform/gui/canvas.h"
#include "platform/gui/graphic.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

// Puts one runner above flat ground and drives it with simulated touches, so the tests can compare
// the camera, analytics, panels and stored flags before and after a tap. BuildRun must come first,
// because it fills the pointers that Land, Started and the tests dereference. Land then steps the
// scene until the runner is down, after which a tap may start the run. The members are public
// because the StartCase callbacks reach them from outside the class.
class CameraRunTest : public CameraFixture {
public:
    // Ground whose top is at y = 0, the main runner dropped onto it, the roster and the camera.
    void BuildRun(float dropFrom = 1.5f) {
        // Centre 10 with width 60 spans x from -20 to 40, which leaves the runner, starting at x =
        // 0, 40 units of ground to its right.
        Wall("Ground", {10.0f, -0.5f}, {60.0f, 1.0f});
        body = MakeBody(1, {0.0f, dropFrom});
        roster = MakeRoster(body);
        cam = MakeCamera();
        GameController::currentState = GameStates::SOR;
    }
    void Land() {
        // The cap of 120 frames makes a body that never lands fail the assertion below instead of
        // looping for ever.
        for (int i = 0; i < 120 && !body->hasDoneIntroLanding; ++i) Frames(1);
        ASSERT_TRUE(body->hasDoneIntroLanding);
        Frames(2);
        // Tests count and index events from here, so events[0] must be the first one caused by
        // their own tap.
        analytics.events.clear();  // the roster's own reports at start
    }
    // A finger down this frame (mid-screen unless told), lifted the frame after.
    void Tap(Vector2 at = Screen::center()) {
        Input::Press(0, at);
        Frames(1);
        // The finger stays down for one whole frame so the press is seen, and the frame after the
        // release lets the next Tap count as a new touch.
        Input::Release(0);
        Frames(1);
    }
    void ButtonMidScreen() {
        GameObject* root = scene->CreateSuspended("Canvas");
        root->AddComponent<RectTransform>();
        auto* canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        scene->FinishConstruction(root);
        GameObject* b = scene->CreateGameObject("Play", root->transform());
        auto* r = b->AddComponent<RectTransform>();
        // Anchors and pivot at one half centre the rectangle on the canvas, reaching 150 units to
        // each side and 100 up and down, so the default Tap lands inside it.
        r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
        r->SetSizeDelta({300.0f, 200.0f});
        b->AddComponent<Graphic>();
        b->AddComponent<Button>();
        // Lays the canvas out at once, so the button has its place before the tap is tested
        // against it.
        canvas->UpdateLayout({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
    }
    // A start needs both the camera's flag and the game state. A false result therefore only says
    // that one of them is missing.
    bool Started() const { return cam->hasStarted && GameController::currentState == GameStates::PLAYING; }

    // Null until BuildRun runs. The two-body test skips BuildRun and sets cam alone, so body and
    // roster stay null there.
    PlayerObject* body = nullptr;
    PlayerController* roster = nullptr;
    CameraScript* cam = nullptr;
};

struct StartCase {
    const char* name;
    // May be empty, as in OnceLanded, so it is tested before being called.
    std::function<void(CameraRunTest&)> before;  // after the landing, before the tap
    bool starts;
};

class CameraStartTest : public CameraRunTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CameraStartTest, TheFirstTapStartsTheRunOnlyWhenItMay) {
    const StartCase& c = GetParam();
    BuildRun();
    Land();
    if (c.before) c.before(*this);
    // Read after the callback, because some cases change the state themselves: AtTheEndOfTheRound
    // must still be EOR after the tap, not SOR.
    const GameStates before = GameController::currentState;
    Tap();
    EXPECT_EQ(Started(), c.starts);
    // Started() would be false even if only half of a start had happened, so a refused tap is also
    // checked for side effects one by one.
    if (!c.starts) {
        EXPECT_EQ(GameController::currentState, before);
        EXPECT_TRUE(analytics.events.empty());
        EXPECT_TRUE(panels.log.empty());
        EXPECT_FALSE(StoredKeys::ReadFlag(StoredKeys::PlayedGameOnce));
    }
}

// The last argument turns each name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraStartTest,
    ::testing::Values(
        StartCase{"OnceLanded", {}, true},
        StartCase{"WithTheHudShown", [](CameraRunTest& t) { t.panels.shown.insert("HUD"); }, true},
        StartCase{"BeforeTheFirstLanding", [](CameraRunTest& t) { t.body->hasDoneIntroLanding = false; }, false},
        StartCase{"OverAButton", [](CameraRunTest& t) { t.ButtonMidScreen(); }, false},
        StartCase{"WhileAPopupIsShown", [](CameraRunTest& t) { t.panels.shown.insert("Popups"); }, false},
        StartCase{"WhileCharacterSelectIsShown", [](CameraRunTest& t) { t.panels.shown.insert("CharacterSelect"); }, false},
        StartCase{"WithTheTouchConsumed", [](CameraRunTest&) { GameController::InputConsumed = true; }, false},
        StartCase{"AtTheEndOfTheRound", [](CameraRunTest&) { GameController::currentState = GameStates::EOR; }, false},
        StartCase{"InTheSanctuary", [](CameraRunTest&) { GameController::currentState = GameStates::MAIN_MENU; }, false},
        StartCase{"WithAFingerAlreadyDown",
                  [](CameraRunTest& t) {
                      // The press lands while the touch is consumed; the finger stays down.
                      GameController::InputConsumed = true;
                      // Finger 0 is the one Tap presses, so Tap's own press finds it already held
                      // and is no new touch.
                      Input::Press(0, Screen::center());
                      t.Frames(1);
                      // Cleared before the tap, so that the held finger is the sole reason left
                      // for refusing the start.
                      GameController::InputConsumed = false;
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRunTest, ATapInTheAirDoesNothingAndTheTapAfterTheLandingStarts) {
    BuildRun(6.0f);
    Frames(3);
    // Guards the premise: a drop from 6 instead of 1.5 must still be under way when the first tap
    // comes.
    ASSERT_FALSE(body->hasDoneIntroLanding);
    Tap();
    EXPECT_FALSE(Started());
    Land();
    Tap();
    EXPECT_TRUE(Started());
}

TEST_F(CameraRunTest, StartingTheRunRoarsOncePerSessionAndReportsTheRound) {
    BuildRun();
    GameController::CurrentEnvironment = Environments::JUNGLE;
    roster->skinInfo[0].SetCurrentAge(2);
    Land();
    // Gives the start something to undo. Press and release are written out because Tap would run a
    // second frame before the check.
    body->SetKinematic(true);
    ASSERT_TRUE(body->Body()->isKinematic());
    Input::Press(0, Screen::center());
    Frames(1);
    ASSERT_TRUE(Started());
    // Checked at once: the jump the same tap starts makes the body kinematic again later.
    EXPECT_FALSE(body->Body()->isKinematic());
    Input::Release(0);
    Frames(1);
    EXPECT_EQ(Played("KVOX_Roar"), 1);
    EXPECT_TRUE(PlayerController::RoarPlayed);
    EXPECT_EQ(panels.log, std::vector<std::string>{"Nav>HUD"});
    EXPECT_TRUE(StoredKeys::ReadFlag(StoredKeys::PlayedGameOnce));
    // An assertion, since the lines below index both events; their order matters too.
    ASSERT_EQ(analytics.Names(), (std::vector<std::string>{"character_collected", "progression"}));
    const auto& collected = analytics.events[0].second;
    EXPECT_EQ(collected["name"], "Achiles");
    EXPECT_EQ(collected["habitat"], "JUNGLE");
    EXPECT_EQ(collected["characterlevel"], 2);
    const auto& progression = analytics.events[1].second;
    EXPECT_EQ(progression["status"], "start");
    EXPECT_EQ(progression["level"], "SAVANNAH") << "the character's home, not the course";
    EXPECT_EQ(progression["score"], 0);

    // More taps in the same run change nothing.
    Tap();
    EXPECT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(panels.log.size(), 1u);

    // The next round starts again, without a second roar.
    cam->Reset();
    // Land is not called here because it would clear the events: two from the first round and two
    // from this one make the 4 expected below.
    GameController::currentState = GameStates::SOR;
    Tap();
    EXPECT_TRUE(Started());
    EXPECT_EQ(Played("KVOX_Roar"), 1);
    EXPECT_EQ(analytics.events.size(), 4u);
}

TEST_F(CameraRunTest, TheCameraWaitsForTheTapThenFollowsTheBody) {
    BuildRun();
    Land();
    ASSERT_NEAR(cam->xOffset, 1.5f, 1e-4f) << "taken from the body's place when the camera started";
    const Vector3 waiting = cam->transform()->position();
    Frames(10);
    EXPECT_EQ(cam->transform()->position(), waiting);

    Tap();
    ASSERT_TRUE(Started());
    Frames(60);  // the roster runs the body right
    const Vector3 p = body->transform()->position();
    // Proves the runner really ran; otherwise a camera that never moved could pass the next check.
    ASSERT_GT(p.x, 3.0f);
    EXPECT_NEAR(cam->transform()->position().x, p.x + cam->xOffset, 0.2f);
    // Height is compared with the camera's own centre line, not with p.y, so a jump by the runner
    // does not disturb it.
    EXPECT_NEAR(cam->transform()->position().y, cam->cameraCenter + cam->YOffset, 1e-3f);

    // Once the round is over the camera stays where it is.
    GameController::currentState = GameStates::EOR;
    const Vector3 stopped = cam->transform()->position();
    // A jump of 5 right and 3 up would drag along a camera that still followed, so exact equality
    // afterwards shows it has let go.
    body->transform()->SetPosition(p + Vector3{5.0f, 3.0f, 0.0f});
    Frames(10);
    EXPECT_EQ(cam->transform()->position(), stopped);
}

TEST_F(CameraRunTest, ALandingMovesTheBandToThePlatform) {
    BuildRun(3.0f);
    Frames(1);
    const float before = cam->lastPlatformHeight;
    ASSERT_NEAR(before, 3.0f, 0.05f) << "the body's height when the camera started";
    Land();
    // Gives cameraCenter time to arrive, as it must equal the platform height to float precision
    // and not merely approach it.
    Frames(25);
    EXPECT_NEAR(cam->lastPlatformHeight, 0.5f, 0.05f) << "the body's centre on the ground";
    EXPECT_FLOAT_EQ(cam->cameraCenter, cam->lastPlatformHeight);
}

// With two characters the camera follows their midpoint and the lower of them; with one, the
// body that holds the turn.
TEST_F(CameraRunTest, TwoBodiesAreFollowedByTheirMidpointAndTheLowerOne) {
    // Each row places both bodies, runs one frame and reads the camera's targets. In the first row
    // x is (0 + 4) / 2 = 2 and y is the lower of 0 and -1. With one character the second body at
    // (-4, -3) is ignored, which leaves (0, 2).
    const struct {
        const char* what;
        int characters;
        Vector2 first, second;
        float x, y;         // the followed x and the height reference
        bool secondLowest;  // which body is bottomMostPlayer
    } cases[] = {
        {"second ahead and lower", 2, {0, 0}, {4, -1}, 2.0f, -1.0f, true},
        {"first ahead and lower", 2, {5, 2}, {1, 3}, 3.0f, 2.0f, false},
        {"level: the second counts", 2, {0, 1}, {2, 1}, 1.0f, 1.0f, true},
        {"one character: the turn holder", 1, {0, 2}, {-4, -3}, 0.0f, 2.0f, false},
    };
    PlayerObject* first = MakeBody(1, {0, 0}, true);
    PlayerObject* second = MakeBody(2, {0, 0}, false);
    cam = MakeCamera();
    Frames(1);
    for (PlayerObject* b : {first, second}) {
        b->currentState = PlayerObject::PlayerStates::Dying;  // holds still
        // Without gravity the bodies stay exactly where each row puts them.
        b->Body()->SetBodyType(RigidbodyType2D::Kinematic);
    }
    GameController::currentState = GameStates::PLAYING;
    // Set by hand because this test has no roster and makes no tap.
    cam->hasStarted = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerController::numCharacters = c.characters;
        first->transform()->SetPosition(Vector3(c.first));
        second->transform()->SetPosition(Vector3(c.second));
        Frames(1);
        EXPECT_NEAR(cam->newXPos, c.x + cam->xOffset, 1e-4f);
        EXPECT_NEAR(cam->newYpos, c.y + cam->YOffset, 1e-4f);
        const Vector2 lowest = c.secondLowest ? c.second : c.first;
        // Comparing x is enough to tell the bodies apart, since no row gives both the same x.
        EXPECT_NEAR(cam->bottomMostPlayer.x, lowest.x, 1e-4f);
    }
}

}  // namespace
}  // namespace tw::test
