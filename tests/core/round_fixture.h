/*
 * Puts a whole round on test-owned state: SetUp clears the static state, starts the null audio
 * backend from files written to a temp folder, and points the hook statics at the fixture's fakes.
 * A test then calls Build, which assembles the scene while suspended and wakes it once the fields
 * are filled, and Frame to move time on. Calls from the controllers land in the fakes, which log
 * them in order or count them, and answer queries from fields a test can set beforehand. TearDown
 * destroys the scene first, then shuts audio down and clears the static state again.
 */
#pragma once
// A small round built in code: the controller and the roster on one object, two player bodies,
// the sanctuary root and the run camera, with recording stand-ins for the subsystems the round
// calls, and the recording sound backend with the few sounds the round plays.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/game_controller.h"
#include "core/play_time_tracker.h"
#include "core/player_controller.h"
#include "core/round_hooks.h"
#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "progression/player_level_controller.h"
#include "progression/skin_manager.h"
#include "support/temp_dir.h"
#include "util/stored_keys.h"

namespace tw::test {

// Tests steer the queries through the plain fields, such as grounded and age, and read the effects
// back from the same fields, the counters and the lists.
struct FakeBody : PlayerBodyHook {
    GameObject* object = nullptr;
    std::string character = "Achiles";
    int age = 0;
    Vector3 position;
    bool grounded = true, dead = false, kinematic = false, trail = false;
    int deaths = 0, resets = 0, turns = 0;
    std::vector<int> skins;
    std::vector<Vector2> moves;

    GameObject* Object() override { return object; }
    void Die(std::string_view) override {
        // A second call before Reset is ignored, so deaths counts lives ended and not calls to
        // Die.
        if (dead) return;
        dead = true;
        ++deaths;
    }
    void Reset() override {
        dead = false;
        ++resets;
    }
    void SetMyTurn() override { ++turns; }
    void SwapSkin(int id) override { skins.push_back(id); }
    bool IsGrounded() const override { return grounded; }
    Vector3 Position() const override { return position; }
    void MovePosition(Vector2 p) override {
        moves.push_back(p);
        // Only x and y follow the move and z is kept: from {1, 2, 5} a move to {3, 4} gives {3, 4,
        // 5}.
        position = {p.x, p.y, position.z};
    }
    void SetKinematic(bool k) override { kinematic = k; }
    void SetGravityScale(float) override {}
    void SetTrail(bool on) override { trail = on; }
    std::string CharacterName() const override { return character; }
    int CharacterAge() const override { return age; }
};

struct FakeAnalytics : AnalyticsHook {
    std::vector<std::pair<std::string, nlohmann::ordered_json>> events;
    std::vector<std::pair<std::string, std::string>> attribution;
    std::vector<int> reported, achievements;
    int inits = 0;
    void Init() override { ++inits; }
    void Reconnect() override {}
    void Event(const std::string& n, const nlohmann::ordered_json& p) override { events.emplace_back(n, p); }
    void AttributionEvent(const std::string& n, const std::string& v) override { attribution.emplace_back(n, v); }
    void ReportScore(int s) override { reported.push_back(s); }
    void UnlockDistanceAchievement(int w) override { achievements.push_back(w); }
    // Drops the payloads, so a test can compare the order of events with a plain list of strings.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.first);
        return out;
    }
};

struct FakeRateMe : RateMeHook {
    int opened = 0;
    void RateMePopup() override { ++opened; }
};

struct FakePanels : PanelsHook {
    // Both kinds of call share one list, so their relative order can be checked: a switch reads
    // "A>B", a panel turned on "A+", turned off "A-".
    std::vector<std::string> log;
    void SwitchToScreen(std::string_view from, std::string_view to) override {
        log.push_back(std::string(from) + ">" + std::string(to));
    }
    void SetPanelEnabled(std::string_view p, bool on) override { log.push_back(std::string(p) + (on ? "+" : "-")); }
};

// Records what the round shows on its display.
struct FakeHud : HudHook {
    std::vector<int> scores, coinLabels;
    void SetScore(int s) override { scores.push_back(s); }
    // The call carries no amount, so the value is read from the controller at that moment; -1
    // records a call made while no controller instance exists.
    void UpdateCoins() override { coinLabels.push_back(GameController::instance ? GameController::instance->CoinParam() : -1); }
};

// The last exit and the rescuing flag are real state: what the round writes is what it reads back
// later. The hours until maxed change only when a test sets them.
struct FakeSanctuary : SanctuaryHook {
    int inits = 0, refreshes = 0, rescuesStarted = 0;
    std::vector<double> creditedHours;
    double hoursUntilMaxed = 3.0;
    int64_t lastExit = 0;
    bool rescuing = false;
    std::vector<std::pair<Vector3, bool>> spawned;
    std::vector<int> rewards;
    void Init() override { ++inits; }
    void RefreshIncomeAllRates() override { ++refreshes; }
    // Keeps the hours as passed and works out no income from them.
    void ProcessInactiveIncomeAll(double h) override { creditedHours.push_back(h); }
    double SmallestHoursUntilMaxed() const override { return hoursUntilMaxed; }
    int64_t LastAppExit() const override { return lastExit; }
    void SetLastAppExit(int64_t d) override { lastExit = d; }
    bool Rescuing() const override { return rescuing; }
    void SetRescuing(bool r) override { rescuing = r; }
    void SpawnRescueCharacter(Vector3 p, bool reroll) override { spawned.emplace_back(p, reroll); }
    void StartRescue() override { ++rescuesStarted; }
    bool CanAffordHabitatUpgrade(int) const override { return true; }
    void ShowReward(int index, const std::string&, const std::string&) override { rewards.push_back(index); }
};

struct FakeSpawner : GroundSpawnerHook {
    int resets = 0, inits = 0, clears = 0;
    std::string nearest;
    void Reset() override { ++resets; }
    void Init() override { ++inits; }
    void ClearPlatforms() override { ++clears; }
    // The position is ignored; a test chooses the kit by setting nearest.
    std::string NearestActiveKitName(Vector3) const override { return nearest; }
};

struct FakeEndOfRound : EndOfRoundHook {
    std::vector<bool> offers;
    void SetOfferRescueContinue(bool o) override { offers.push_back(o); }
    void ResetJackpotBonus() override {}
};

struct FakeNotifications : NotificationsHook {
    struct Note {
        double delay;
        std::string title, body, sound;
    };
    std::vector<Note> scheduled;
    int inits = 0, cancels = 0;
    void Init() override { ++inits; }
    // Counts the call but leaves scheduled as it is, so notes planned before a cancel can still be
    // inspected.
    void CancelAll() override { ++cancels; }
    void Schedule(double d, const std::string& t, const std::string& b, const std::string& s) override {
        scheduled.push_back({d, t, b, s});
    }
};

inline const char* kRoundMixer = R"({"categories": {"SFX": 1, "VO": 1, "KVOX_SFX": 1, "Ambience": 1}, "snapshots": {"Default": {}}})";
// Each sound is described by generated waves, so no sample files are needed, and each category
// named here must also stand in the mixer text above.
inline const char* kRoundBank = R"({
  "Coin": {"category": "SFX", "voices": [{"wave": "square", "frequency": 880, "duration": 0.05}]},
  "Jungle_Death": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Underwater_Loop": {"category": "SFX", "loop": true, "length": 0.1, "voices": [{"wave": "sine", "duration": 0.1}]},
  "Amb_Jungle": {"category": "Ambience", "loop": true, "length": 0.1, "voices": [{"wave": "sine", "duration": 0.1}]},
  "Amb_Arctic": {"category": "Ambience", "loop": true, "length": 0.1, "voices": [{"wave": "sine", "duration": 0.1}]},
  "Amb_Savannah": {"category": "Ambience", "loop": true, "length": 0.1, "voices": [{"wave": "sine", "duration": 0.1}]},
  "Amb_Cave": {"category": "Ambience", "loop": true, "length": 0.1, "voices": [{"wave": "sine", "duration": 0.1}]}
})";

// Every skin gets the same three level models, so tests that look at models can tell levels apart
// but not skins.
inline GameSkin Skin(std::string name, Environments env, RarityLevel rarity, bool initiallyUnlocked = false) {
    GameSkin s;
    s.name = std::move(name);
    s.environmentFoundIn = env;
    s.rarity = rarity;
    s.initiallyUnlocked = initiallyUnlocked;
    s.levelModels = {"m0", "m1", "m2"};
    return s;
}

class RoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Prefs and the class state outlive a single test, so they are cleared before anything
        // here reads them.
        Prefs::DeleteAll();
        SkinManager::Forget();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
        // The session starts now, so time spent in earlier tests does not count as play time.
        PlayTimeTracker::sessionStart = Clock::Now();
        // Three levels starting at 0, 100 and 300 experience; rope length and pull speed stay at 1
        // so that they do not vary with the level.
        PlayerLevelController::ReadTable("level,exp,ropeLen,maxPullSpeed\n0,0,1,1\n1,100,1,1\n2,300,1,1\n", "test levels");
        // Both files have to be on disk before Audio::Start is given the folder.
        dir.Write("content/audio/mixer.json", kRoundMixer);
        dir.Write("content/audio/round.json", kRoundBank);
        ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
        sound = Audio::Recorder();
        ASSERT_NE(sound, nullptr);
        // The hooks are installed before Build, so components can already reach them while they
        // wake.
        AnalyticsHook::instance = &analytics;
        RateMeHook::instance = &rateMe;
        PanelsHook::instance = &panels;
        HudHook::instance = &hud;
        SanctuaryHook::instance = &sanctuaryHook;
        GroundSpawnerHook::instance = &spawner;
        EndOfRoundHook::instance = &eor;
        NotificationsHook::instance = &notes;
        // The objects are compared at call time, so this can be installed before Build has created
        // them. After Build an object that is neither body yields nullptr.
        PlayerBodyHook::Of = [this](GameObject* g) -> PlayerBodyHook* {
            if (g == rescue.object) return &rescue;
            if (g == runner.object) return &runner;
            return nullptr;
        };
        // The current body is the runner whatever the roster has selected.
        PlayerBodyHook::Current = [this]() -> PlayerBodyHook* { return &runner; };
        // Taken last, so a test can tell its own log messages from those of the set-up.
        logStart = LogSystem::LastSeq();
    }
    void TearDown() override {
        // The scene goes first, while audio and the hooks are still there for components that use
        // them as they are destroyed.
        scene.reset();
        Audio::Shutdown();
        Input::Reset();
        AnalyticsHook::instance = nullptr;
        PanelsHook::instance = nullptr;
        HudHook::instance = nullptr;
        SanctuaryHook::instance = nullptr;
        GroundSpawnerHook::instance = nullptr;
        EndOfRoundHook::instance = nullptr;
        NotificationsHook::instance = nullptr;
        // Both lambdas capture this, so they must not outlive the fixture.
        PlayerBodyHook::Of = nullptr;
        PlayerBodyHook::Current = nullptr;
        SkinManager::Forget();
        Prefs::DeleteAll();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
    }

    // The catalogue in arranged order: savannah Achiles (common, initially owned), Zebra (common),
    // Lion (legendary), jungle Monkey (rare), arctic Seal (common).
    std::vector<GameSkin> Catalogue() {
        return {Skin("Achiles", Environments::SAVANNAH, RarityLevel::COMMON, true),
                Skin("Zebra", Environments::SAVANNAH, RarityLevel::COMMON),
                Skin("Lion", Environments::SAVANNAH, RarityLevel::LEGENDARY),
                Skin("Monkey", Environments::JUNGLE, RarityLevel::RARE),
                Skin("Seal", Environments::ARCTIC, RarityLevel::COMMON)};
    }

    // Builds the round; `before` runs after the components are added and before they wake.
    void Build(std::function<void()> before = {}) {
        scene = std::make_unique<Scene>("round");
        scene->MakeCurrent();
        // Suspended, the components added below do not wake until FinishConstruction, which leaves
        // time to fill in the fields they may read on waking.
        GameObject* round = scene->CreateSuspended("Round");
        sanctuary = scene->CreateGameObject("Sanctuary", round->transform());
        camera = scene->CreateGameObject("RunCamera", round->transform());
        rescue.object = scene->CreateGameObject("RescueBody", round->transform());
        runner.object = scene->CreateGameObject("MainRunner", round->transform());
        game = round->AddComponent<GameController>();
        roster = round->AddComponent<PlayerController>();
        game->sanctuary = sanctuary;
        game->mainCamera = camera;
        game->CoinNotificationText = {"coins!"};
        game->MonkeyFactNotifications = {"fact!"};
        // The order gives the indices tests rely on: 0 is the rescue body, 1 the runner.
        roster->Players = {rescue.object, runner.object};
        roster->skinInfo = Catalogue();
        // Runs after the defaults above, so it can override any of them; an empty function is
        // skipped.
        if (before) before();
        scene->FinishConstruction(round);
    }
    void Frame() { scene->Frame(1.0f / 60.0f); }
    // Counts exact name matches, so a sound played twice gives 2 and one never played gives 0.
    int Played(const std::string& name) const {
        int n = 0;
        for (const auto& p : sound->Played()) n += p == name;
        return n;
    }
    bool Stopped(const std::string& name) const {
        for (const auto& r : sound->records())
            if (r.kind == AudioRecord::Kind::Stop && r.sound == name) return true;
        return false;
    }

    TempDir dir;
    NullAudioBackend* sound = nullptr;
    FakeBody rescue, runner;
    FakeAnalytics analytics;
    FakeRateMe rateMe;
    FakePanels panels;
    FakeHud hud;
    FakeSanctuary sanctuaryHook;
    FakeSpawner spawner;
    FakeEndOfRound eor;
    FakeNotifications notes;
    // Null until Build. Declared after the fakes, so it is destroyed before them even if TearDown
    // has not reset it.
    std::unique_ptr<Scene> scene;
    // These point into the scene and are null before Build; they must not be used once the scene
    // is reset.
    GameObject *sanctuary = nullptr, *camera = nullptr;
    GameController* game = nullptr;
    PlayerController* roster = nullptr;
    uint64_t logStart = 0;
};

}  // namespace tw::test
