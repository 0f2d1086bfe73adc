// The in-round display: the distance bar and its high-score marker, the labels, the warning arrow
// of hazards coming in from off screen, the rescue bar, and the hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/camera/camera_fixture.h"
#include "core/game_ui_controller.h"
#include "core/rescue_bar.h"
#include "core/show_warning.h"
#include "localisation/loc_manager.h"
#include "localisation/ui_loc_text_label.h"
#include "platform/gui/canvas.h"
#include "platform/gui/ui_image.h"
#include "platform/physics/box_collider2d.h"
#include "progression/skin_manager.h"
#include "ui/enable_switch.h"
#include "ui/field_query.h"
#include "ui/int_field.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

TEST(DistanceBar, RunsInStepsOfTheIntervalWithTheMarkerOnlyOnTheBarHoldingTheHighScore) {
    // A bar starts at the score rounded down to a multiple of 500, so 1230 lies on 1000..1500 and
    // fills 230 / 500 = 0.46. A score of 1500 opens the next bar at 0, while 1499 is still on the
    // old one at 499 / 500 = 0.998.
    const struct {
        int score;
        int start, end;
        float fill;
        bool marker;
        float markerX;
    } cases[] = {
        {0, 0, 500, 0.0f, false, 0},        // the high score lies beyond this bar's end
        {1230, 1000, 1500, 0.46f, true, 480},  // 1400 is 0.8 along 1000..1500, times 600
        {1500, 1500, 2000, 0.0f, false, 0},  // 1400 is below this bar's start
        {1499, 1000, 1500, 0.998f, true, 480},
    };
    for (const auto& c : cases) {
        // After the score come the interval of 500, the high score of 1400 and the bar width of
        // 600 that the marker position is scaled by.
        const auto bar = GameUIController::DistanceBarFor(c.score, 500, 1400, 600);
        EXPECT_EQ(bar.start, c.start) << "score " << c.score;
        EXPECT_EQ(bar.end, c.end) << "score " << c.score;
        EXPECT_NEAR(bar.fill, c.fill, 1e-4f) << "score " << c.score;
        EXPECT_EQ(bar.showMarker, c.marker) << "score " << c.score;
        // The position is compared only when the marker shows. Its value on a bar without a marker
        // is left open.
        if (c.marker) EXPECT_FLOAT_EQ(bar.markerX, c.markerX) << "score " << c.score;
    }
    // The high score exactly at a bar's end marks that bar, at its right end.
    const auto atEnd = GameUIController::DistanceBarFor(1230, 500, 1500, 600);
    EXPECT_TRUE(atEnd.showMarker);
    EXPECT_FLOAT_EQ(atEnd.markerX, 600.0f);
}

// Counts how often its object is switched on.
class EnableCounter : public Behaviour {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// The sounds are described as short generated voices, so no recordings are needed. The keys are
// the names the tests count plays by.
inline const char* kAlertBank = R"({
  "Enemy_Eagle_Alert": {"category": "SFX", "voices": [{"wave": "square", "frequency": 880, "duration": 0.05}]},
  "Enemy_Boulder_Alert": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Enemy_Dragon_Alert": {"category": "SFX", "voices": [{"wave": "sine", "frequency": 440, "duration": 0.05}]},
  "KVOX_Roar": {"category": "KVOX_SFX", "voices": [{"wave": "square", "frequency": 220, "duration": 0.05}]}
})";

class HudTest : public CameraFixture {
public:
    void SetUp() override {
        CameraFixture::SetUp();
        // Field values are kept outside the scene, so they are cleared before and after each test.
        // A value left by one test would otherwise show up in the next one's labels and switches.
        FieldQuery::ClearAll();
        // Audio is stopped and started again so that the bank written in between is the one
        // loaded. The recorder is fetched after the restart to listen to the new session.
        Audio::Shutdown();
        dir.Write("content/audio/camera.json", kAlertBank);
        ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
        sound = Audio::Recorder();
    }
    void TearDown() override {
        FieldQuery::ClearAll();
        CameraFixture::TearDown();
    }

    GameObject* Ui(const char* name, GameObject* parent, Vector2 size = {100, 50}) {
        GameObject* g = scene->CreateGameObject(name, parent ? parent->transform() : nullptr);
        g->AddComponent<RectTransform>()->SetSizeDelta(size);
        return g;
    }
    Text* Label(const char* name, GameObject* parent) { return Ui(name, parent)->AddComponent<Text>(); }

    // A display built the way the HUD template builds it, on a canvas.
    GameUIController* MakeHud() {
        GameObject* canvas = scene->CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* root = scene->CreateSuspended("HUD");
        root->transform()->SetParent(canvas->transform(), false);
        root->AddComponent<RectTransform>();
        hud = root->AddComponent<GameUIController>();
        scene->FinishConstruction(root);
        hud->scoreText = Label("Score", root);
        hud->coinText = Label("Coins", root);
        hud->minBarText = Label("Start", root);
        hud->maxBarText = Label("End", root);
        hud->currentBarText = Label("Current", root);
        // The width of 600 is what the marker position scales with: 0.8 along the bar gives 480 in
        // the tests.
        GameObject* bar = Ui("Bar", root, {600, 40});
        hud->barSlider = bar->AddComponent<Slider>();
        GameObject* marker = Ui("Marker", bar);
        // Anchoring the marker to the left middle of the bar makes its anchored x the distance
        // from the bar's left end, which is the value the tests read.
        marker->GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
        hud->highScoreRt = marker->GetComponent<RectTransform>();
        // The object stays suspended until the field type is set, so the component knows which
        // value it shows when it wakes. The switch below is built the same way.
        GameObject* best = scene->CreateSuspended("Best");
        best->transform()->SetParent(marker->transform(), false);
        best->AddComponent<Text>();
        best->AddComponent<IntField>()->type = IntField::DataField::HighScore;
        scene->FinishConstruction(best);
        GameObject* switcher = scene->CreateSuspended("MarkerSwitch");
        // The switch hangs under the bar beside the marker, not inside it. Hiding the marker
        // therefore leaves the switch active and able to show it again.
        switcher->transform()->SetParent(bar->transform(), false);
        auto* sw = switcher->AddComponent<EnableSwitch>();
        sw->type = EnableSwitch::DataField::ShowHighScoreInDistanceBar;
        sw->enabledStateObjects = {marker};
        scene->FinishConstruction(switcher);
        GameObject* arrow = Ui("Warning", root);
        arrowEnables = arrow->AddComponent<EnableCounter>();
        arrow->SetActive(false);
        // The counter may already have counted the arrow's first activation, so it is zeroed once
        // the arrow is off. From here it counts only what the warnings do.
        arrowEnables->enables = 0;
        hud->warning = arrow->GetComponent<RectTransform>();
        hud->FTUEHierarchy = Ui("Hints", root);
        hud->FTUESingleTap = Ui("SingleTap", hud->FTUEHierarchy.get());
        hud->FTUERapidTap = Ui("RapidTap", hud->FTUEHierarchy.get());
        hud->FTUEText = Ui("Text", hud->FTUEHierarchy.get());
        hud->FTUEText02 = Ui("Text02", hud->FTUEHierarchy.get());
        GameObject* rescueBar = Ui("RescueBar", root, {240, 36});
        hud->rescueBar = rescueBar;
        GameObject* fill = Ui("Fill", rescueBar);
        auto* image = fill->AddComponent<UiImage>();
        image->type = ImageType::Filled;
        hud->rescueBarFill = image;
        // The bar starts hidden, so a test can see ShowRescueBar open it.
        rescueBar->SetActive(false);
        return hud;
    }

    // A hazard with a 1 x 1 collider and its warning, switched on as a spawner does.
    ShowWarning* MakeHazard(Vector2 at, ShowWarning::EnemyType type, Camera* cam) {
        GameObject* g = scene->CreateSuspended("Eagle");
        g->transform()->SetPosition(Vector3(at));
        g->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        auto* w = g->AddComponent<ShowWarning>();
        w->enemyType = type;
        w->distanceToStart = 20.0f;
        w->mainCam = cam;
        // The warning is kept disabled while the object is finished and enabled afterwards, so it
        // comes on with its type, reach and camera already set.
        w->SetEnabled(false);
        scene->FinishConstruction(g);
        w->SetEnabled(true);
        return w;
    }
    static const std::string& TextOf(const Ref<Text>& t) { return t->text; }

    GameUIController* hud = nullptr;
    EnableCounter* arrowEnables = nullptr;
};

TEST_F(HudTest, TheDistanceBarFollowsTheScoreAndPlacesTheHighScoreMarker) {
    PlayerController* roster = MakeRoster(nullptr);
    MakeHud();
    Frames(1);  // the roster starts from a score of 0
    // The best is written straight to the store after the first frame. The next frame has to pick
    // it up from there.
    StoredKeys::WriteInt(StoredKeys::HighScore, 1400);
    roster->SetScoreValue(1230);
    Frames(1);
    EXPECT_EQ(TextOf(hud->minBarText), "1000");
    EXPECT_EQ(TextOf(hud->maxBarText), "1500");
    EXPECT_EQ(TextOf(hud->currentBarText), "1230");
    EXPECT_EQ(TextOf(hud->scoreText), "1230");
    EXPECT_NEAR(hud->barSlider->value(), 0.46f, 1e-4f);
    EXPECT_TRUE(hud->highScoreRt->gameObject()->activeSelf()) << "the marker is switched on";
    // 1400 on the bar 1000..1500 is 400 / 500 = 0.8 of the way, times the width of 600.
    EXPECT_FLOAT_EQ(hud->highScoreRt->anchoredPosition().x, 480.0f);
    EXPECT_EQ(IntField::GetUpdateEvent(IntField::DataField::HighScore).currentValue, 1400);
    EXPECT_EQ(hud->highScoreRt->gameObject()->transform()->Find("Best")->gameObject()->GetComponent<Text>()->text,
              "1400");

    // A score past the best raises it: the marker rides with the score on its bar.
    roster->SetScoreValue(1500);
    Frames(1);
    EXPECT_EQ(TextOf(hud->minBarText), "1500");
    EXPECT_EQ(TextOf(hud->maxBarText), "2000");
    EXPECT_TRUE(hud->highScoreRt->gameObject()->activeSelf());
    // The best has risen to 1500 with the score, and 1500 is this bar's start, so the marker
    // stands at 0. With the old best of 1400 there would be no marker here.
    EXPECT_FLOAT_EQ(hud->highScoreRt->anchoredPosition().x, 0.0f);
    EXPECT_EQ(IntField::GetUpdateEvent(IntField::DataField::HighScore).currentValue, 1500);

    // A best beyond this bar's end: no marker.
    StoredKeys::WriteInt(StoredKeys::HighScore, 2600);
    // The score is still 1500, so the bar ends at 2000 and 2600 lies past it.
    Frames(1);
    EXPECT_FALSE(hud->highScoreRt->gameObject()->activeSelf());
}

TEST_F(HudTest, TheCoinLabelShowsTheBalanceWhenTheDisplayComesBack) {
    GameObject* g = scene->CreateSuspended("Round");
    auto* game = g->AddComponent<GameController>();
    scene->FinishConstruction(g);
    MakeHud();
    game->SetCoinParam(42);
    EXPECT_EQ(TextOf(hud->coinText), "42");
    hud->gameObject()->SetActive(false);
    // The balance changes in the store only, while the label is inactive. Showing 77 afterwards
    // means the display reads the current balance when it is switched on, without waiting for
    // another change.
    StoredKeys::WriteInt(StoredKeys::Coins, 77);
    game->PreGameTasks();  // the balance changes while the display is away
    hud->gameObject()->SetActive(true);
    EXPECT_EQ(TextOf(hud->coinText), "77");
}

TEST_F(HudTest, AHazardAlreadyInViewAlertsOnceAndItsArrowComesAndGoesInOneFrame) {
    CameraScript* camera = MakeCamera({0, 0, -10});
    MakeHud();
    Frames(1);
    // The hazard stands inside the view from the start, so there is nothing to announce for long.
    // The alert still sounds once.
    ShowWarning* hazard = MakeHazard({3, 2}, ShowWarning::EnemyType::BOULDER, camera->GetComponent<Camera>());
    Frames(1);
    EXPECT_EQ(Played("Enemy_Boulder_Alert"), 1);
    // The arrow is switched on and off within a single frame, so its final state alone would hide
    // that it was shown. The counter is what proves it.
    EXPECT_EQ(arrowEnables->enables, 1) << "shown";
    EXPECT_FALSE(hud->warning->gameObject()->activeSelf()) << "and hidden again";
    EXPECT_FALSE(hazard->enabled()) << "the warning is done";
    Frames(3);
    EXPECT_EQ(Played("Enemy_Boulder_Alert"), 1);
}

TEST_F(HudTest, AHazardOffScreenPointsTheArrowAtItsHeightUntilItComesIntoView) {
    CameraScript* camera = MakeCamera({0, 0, -10});
    Camera* cam = camera->GetComponent<Camera>();
    MakeHud();
    Frames(1);
    // Beyond the right edge (the view is 9 units wide either side at this aspect), within reach.
    ShowWarning* far = MakeHazard({40, 0}, ShowWarning::EnemyType::EAGLE, cam);
    Frames(2);
    EXPECT_EQ(Played("Enemy_Eagle_Alert"), 0) << "20 units away is the nearest that alerts";
    // At 14 the hazard is past the right edge at 9 but within the reach of 20, which is when the
    // arrow shows and the alert sounds.
    far->transform()->SetPosition({14, 4, 0});
    Frames(2);
    EXPECT_EQ(Played("Enemy_Eagle_Alert"), 1);
    EXPECT_TRUE(hud->warning->gameObject()->activeSelf());
    // The arrow's height is a share of the screen: the hazard's projected pixel height divided by
    // the screen height. Both anchors get the same value, so the arrow sits at a point and does
    // not stretch.
    const float expected = cam->WorldToScreenPoint({14, 4, 0}).y / static_cast<float>(Screen::height);
    EXPECT_NEAR(hud->warning->anchorMin.y, expected, 1e-4f);
    EXPECT_EQ(hud->warning->anchorMin.x, 1.0f) << "at the right edge";
    EXPECT_EQ(hud->warning->anchorMax.y, hud->warning->anchorMin.y);
    // At x 4 the hazard is inside the view. The arrow goes, the warning disables itself and the
    // alert is not repeated.
    far->transform()->SetPosition({4, 4, 0});
    Frames(1);
    EXPECT_FALSE(hud->warning->gameObject()->activeSelf());
    EXPECT_FALSE(far->enabled());
    EXPECT_EQ(Played("Enemy_Eagle_Alert"), 1);
}

TEST_F(HudTest, TheHintsShowOneAtATimeAndGoWhenTheDisplayComesBack) {
    MakeHud();
    hud->ShowFTUE(FTUECommands::ShowRapidTap);
    EXPECT_TRUE(hud->FTUEHierarchy->activeSelf());
    EXPECT_TRUE(hud->FTUERapidTap->activeSelf());
    EXPECT_FALSE(hud->FTUESingleTap->activeSelf());
    // Showing another hint hides the one before, so the caller need not call HideFTUE in between.
    hud->ShowFTUE(FTUECommands::ShowText02);
    EXPECT_TRUE(hud->FTUEText02->activeSelf());
    EXPECT_FALSE(hud->FTUERapidTap->activeSelf());
    // Switching the display off and on is enough to clear the hints, without any call to HideFTUE.
    hud->gameObject()->SetActive(false);
    hud->gameObject()->SetActive(true);
    EXPECT_FALSE(hud->FTUEHierarchy->activeSelf());
}

// Looks the name up in the static list of unlocked characters, which is where a won rescue has to
// appear.
bool Owned(const std::string& name) {
    const auto& owned = SkinManager::unlockedCharacters;
    return std::find(owned.begin(), owned.end(), name) != owned.end();
}

TEST(RescueBarFill, IsTheScoresPlaceBetweenStartAndEnd) {
    // The fill is (score - start) / (end - start), held between 0 and 1: 450 on 200..700 gives 250
    // / 500 = 0.5, 900 stays at 1 and 100 at 0. An empty range such as 300..300 counts as full and
    // must not divide by zero.
    const struct {
        int score, start, end;
        float fill;
    } cases[] = {{200, 200, 700, 0.0f}, {450, 200, 700, 0.5f}, {700, 200, 700, 1.0f}, {900, 200, 700, 1.0f},
                 {100, 200, 700, 0.0f}, {300, 300, 300, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(RescueBar::FillFor(c.score, c.start, c.end), c.fill) << c.score << " on " << c.start << ".." << c.end;
}

TEST_F(HudTest, AFullRescueBarWinsTheCharacterAndHandsTheRunBack) {
    PlayerObject* runner = MakeBody(1, {0, 0.5f}, false);
    PlayerObject* rescued = MakeBody(2, {6, 3}, true);
    runner->otherPlayerObject = rescued;
    rescued->otherPlayerObject = runner;
    GameObject* round = scene->CreateSuspended("Round");
    auto* roster = round->AddComponent<PlayerController>();
    // Achiles is owned from the start and Zebra is locked, so the rescue has something to win.
    roster->skinInfo = {Skin("Achiles", Environments::SAVANNAH, RarityLevel::COMMON, true),
                        Skin("Zebra", Environments::SAVANNAH, RarityLevel::COMMON)};
    roster->Players = {rescued->gameObject(), runner->gameObject()};
    scene->FinishConstruction(round);
    runner->SetCurrentSkin(*roster->GetSkinBySkinName("Achiles"));
    rescued->SetCurrentSkin(*roster->GetSkinBySkinName("Zebra"));
    auto* bar = rescued->gameObject()->AddComponent<RescueBar>();
    MakeHud();
    FakeSanctuary sanctuary;
    sanctuary.rescuing = true;
    // The static pointer refers to a local fake, so it has to be cleared before the test returns.
    // The checks after that read the fake directly.
    SanctuaryHook::instance = &sanctuary;
    rescued->Body()->SetVelocity({4, 1});

    roster->SetScoreValue(100);
    // The bar runs from the score at this moment, 100, to the given 600. At 350 it is therefore
    // (350 - 100) / 500 = 0.5 full, which wins nothing yet.
    bar->ShowRescueBar(600);
    EXPECT_TRUE(hud->rescueBar->activeSelf());
    EXPECT_EQ(bar->rescBarStartScore, 100);
    roster->SetScoreValue(350);
    bar->UpdateRescueBar();
    EXPECT_FLOAT_EQ(hud->rescueBarFill->fillAmount, 0.5f);
    EXPECT_FALSE(Owned("Zebra"));

    roster->SetScoreValue(600);
    bar->UpdateRescueBar();
    SanctuaryHook::instance = nullptr;
    EXPECT_TRUE(Owned("Zebra"));
    EXPECT_FALSE(hud->rescueBar->activeSelf());
    EXPECT_FALSE(rescued->gameObject()->activeSelf());
    EXPECT_FALSE(sanctuary.rescuing);
    EXPECT_EQ(runner->currentState, PlayerObject::PlayerStates::Falling);
    // The runner takes over at the place of the rescued animal, x 6, and not where it was left at
    // x 0.
    EXPECT_NEAR(runner->transform()->position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(RescueBar::vel.x, 4.0f, 1e-3f);
    EXPECT_NEAR(runner->Body()->velocity().x, 4.0f, 1e-3f) << "the runner moves on as the rescued animal moved";
}

TEST_F(HudTest, HintTextsAreReadyBeforeTheirFirstShow) {
    GameObject* locObject = scene->CreateSuspended("Loc");
    auto* loc = locObject->AddComponent<LocManager>();
    scene->FinishConstruction(locObject);
    // The table is tab-separated, with a header line and one row for the hint. Each language
    // column holds its own number, so the text found shows which column was read.
    std::string table = "Key";
    for (int i = 0; i < LocManager::NumLanguages; ++i) table += "\tL" + std::to_string(i);
    table += "\nHint";
    for (int i = 0; i < LocManager::NumLanguages; ++i) table += "\tTap-" + std::to_string(i);
    ASSERT_TRUE(loc->LoadTable(table + "\n"));
    MakeHud();
    GameObject* hint = hud->FTUESingleTap.get();
    GameObject* textObject = scene->CreateSuspended("Text");
    textObject->transform()->SetParent(hint->transform(), false);
    textObject->AddComponent<Text>()->text = "placeholder";
    // Lines are counted from 1 with the header included, so 2 is the Hint row. Its first language
    // column gives Tap-0.
    textObject->AddComponent<UILocTextLabel>()->csvLineNo = 2;
    scene->FinishConstruction(textObject);
    // The hints are hidden before the first frame, so the label has to be filled while its object
    // is inactive. Otherwise the placeholder would be seen on the first show.
    hud->HideFTUE();
    Frames(1);
    EXPECT_FALSE(textObject->activeInHierarchy());
    EXPECT_EQ(textObject->GetComponent<Text>()->text, "Tap-0") << "filled while hidden";
    hud->ShowFTUE(FTUECommands::ShowSingleTap);
    Frames(1);
    EXPECT_EQ(textObject->GetComponent<Text>()->text, "Tap-0");
}

}  // namespace
}  // namespace tw::test
