/*
 * Moves the game between the sanctuary, a run and a challenge level, and owns the coin balance and
 * the round count. LoadGame and StartChallengeLevel set up play; Die records the round, then picks
 * FullReset or ChallengeReset by inChallengeLevel. PreGameTasks, called at start and by both
 * resets, reads count and coins back from the store, so a change has to be stored before a reset
 * runs. Other systems are reached through hook instances that may be null, hence the checks around
 * them. Quitting and pausing stamp the exit time from which Start and a resume credit income.
 */
#include "core/game_controller.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/coin_animation.h"
#include "core/game_ui_controller.h"
#include "core/player_controller.h"
#include "core/round_hooks.h"
#include "core/ui_currency.h"
#include "platform/audio/audio.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "progression/skin_manager.h"
#include "ui/enable_switch.h"
#include "util/quill_utils.h"
#include "util/stored_keys.h"

namespace tw {

namespace {

// The stored last-exit date is a binary date; 0 is the unset default.
double HoursSince(int64_t binaryDate) {
    if (binaryDate == 0) return 0.0;
    auto elapsed = Clock::Now() - Clock::FromBinaryDate(binaryDate);
    // A device clock set back would give a negative span, which counts as no time away. Ninety
    // minutes give 1.5.
    return std::max(0.0, std::chrono::duration<double, std::ratio<3600>>(elapsed).count());
}

// Runs for as long as its coroutine lives. A touch marked as consumed stays so until the frame
// ends, so code that checks the flag later in the same frame, such as the camera's starting tap,
// leaves it alone.
Sequence ClearInputAtEndOfFrames() {
    for (;;) {
        co_await WaitEndOfFrame{};
        GameController::InputConsumed = false;
    }
}

// Waiting for the end of the frame lets everything in the current frame run under one time scale.
// Resuming sets the scale to 1, not to whatever it was before the pause.
Sequence TogglePauseAtEndOfFrame() {
    co_await WaitEndOfFrame{};
    if (Time::timeScale > 0.0f) {
        Time::timeScale = 0.0f;
        GameController::PAUSE = true;
    } else if (Time::timeScale == 0.0f) {
        Time::timeScale = 1.0f;
        GameController::PAUSE = false;
    }
}

void StopUnderwaterAndRestoreVolumes() {
    Audio::Stop("Underwater_Loop");
    Audio::SetCategoryVolume("SFX", 1.0f);
    Audio::SetCategoryVolume("VO", 1.0f);
}

}  // namespace

void GameController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("gameTitle", gameTitle);
    v("TitleText", TitleText);
    v("ThreeDaysNoPlay", ThreeDaysNoPlay);
    v("EnoughCoinsToUnlock", EnoughCoinsToUnlock);
    v("PlatformCoin", PlatformCoin);
    v("waterPFXPrefab", waterPFXPrefab);
    v("sandPFXPrefab", sandPFXPrefab);
    v("lavaPFXPrefab", lavaPFXPrefab);
    v("acidPFXPrefab", acidPFXPrefab);
    v("unlockCost", unlockCost);
    v("defaultAudioSnapshot", defaultAudioSnapshot);
    v("caveAudioSnapshot", caveAudioSnapshot);
    v("inChallengeLevel", inChallengeLevel);
    v("mainCamera", mainCamera);
    v("sanctuary", sanctuary);
    v("CoinNotificationText", CoinNotificationText);
    v("MonkeyFactNotifications", MonkeyFactNotifications);
    v("notificationSounds", notificationSounds);
}

void GameController::Methods(MethodTable& m) {
    m.Add("LoadGame", &GameController::LoadGame);
    m.Add("EnterSanctuary", &GameController::EnterSanctuary);
    m.Add("Die", &GameController::Die);
    m.Add("FullReset", &GameController::FullReset);
    m.Add("PreGameTasks", &GameController::PreGameTasks);
    m.Add("Pause", &GameController::Pause);
    m.Add("Unlock", &GameController::Unlock);
    m.Add("UpdateNotificationText", &GameController::UpdateNotificationText);
    m.Add("CoinParam", &GameController::CoinParam);
    m.Add("SetCoinParam", &GameController::SetCoinParam);
    m.Add("StartChallengeLevel", &GameController::StartChallengeLevel);
    m.Add("QuitChallengeMode", static_cast<void (GameController::*)(bool)>(&GameController::QuitChallengeMode));
}

// Class-wide values outlive a controller object, so a fresh game has to put them back by hand.
void GameController::ResetClassState() {
    PAUSE = false;
    InputConsumed = false;
    currentState = GameStates::MAIN_MENU;
    totalRoundsPlayed = 0;
    CageSpawnedThisRound = false;
    CurrentEnvironment = Environments::NONE;
}

void GameController::Awake() {
    Input::multiTouchEnabled = false;
    if (instance && instance != this) {
        Debug::LogWarning("A second GameController on '" + gameObject()->name() + "' removes itself");
        // Here the duplicate's whole object goes, and the return keeps it from initialising
        // analytics and ads a second time.
        gameObject()->scene()->Destroy(gameObject());
        return;
    }
    instance = this;
    if (AnalyticsHook::instance) AnalyticsHook::instance->Init();
    if (AdsHook::instance) AdsHook::instance->Init();
}

void GameController::OnEnable() {
    // Relies on Awake having set instance, so a duplicate does not start a second clearing loop.
    if (instance == this) StartCoroutine(ClearInputAtEndOfFrames());
}

void GameController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameController::Start() {
    if (instance != this) return;
    if (ChallengeHook::instance) ChallengeHook::instance->InitButtons();
    if (SettingsHook::instance) SettingsHook::instance->ApplyStoredSettings();
    // Loads the stored coins and round count before anything below uses them. currentState is
    // normally still MAIN_MENU at this point, which holds back the rating popup.
    PreGameTasks();
    auto* notes = NotificationsHook::instance;
    if (StoredKeys::ReadFlag(StoredKeys::HasAcceptedNotiPopup)) {
        if (notes) {
            notes->Init();
            notes->CancelAll();
        }
        UpdateNotificationText();
    }
    EnterSanctuary();
    if (auto* s = SanctuaryHook::instance) {
        // A first launch has no exit date, so now is stored and the credit below covers
        // practically no time.
        if (s->LastAppExit() == 0) s->SetLastAppExit(Clock::ToBinaryDate(Clock::Now()));
    }
    // Comes after EnterSanctuary, which runs the sanctuary's Init, and after the date check above.
    CreditIncomeSinceLastExit();
    if (notes) {
        notes->Init();
        // The player is back, so reminders scheduled by OnApplicationQuit are withdrawn.
        notes->CancelAll();
    }
    UpdateNotificationText();
}

// Refreshes the rates first so the hours away are paid at current ones. The stored exit date is
// not moved here; the quit and pause handlers write it.
void GameController::CreditIncomeSinceLastExit() {
    auto* s = SanctuaryHook::instance;
    if (!s) return;
    s->RefreshIncomeAllRates();
    s->ProcessInactiveIncomeAll(HoursSince(s->LastAppExit()));
}

int GameController::RateMeResurfaceRounds() {
    // Until a value has been stored, the remote setting decides the round of the first popup.
    return StoredKeys::ReadInt(StoredKeys::RateMeResurfaceRounds, RemoteSettingsHook::RateRound());
}
void GameController::SetRateMeResurfaceRounds(int rounds) {
    StoredKeys::WriteInt(StoredKeys::RateMeResurfaceRounds, rounds);
}
bool GameController::RateMeFlowFinished() { return StoredKeys::ReadFlag(StoredKeys::RateMeFlowFinished); }

void GameController::PreGameTasks() {
    totalRoundsPlayed = StoredKeys::ReadInt(StoredKeys::RoundsPlayed);
    // The count has to match exactly, not merely reach the target. During a death the check can
    // pass because Die sets the state to SOR before it resets.
    if (totalRoundsPlayed == RateMeResurfaceRounds() && !RateMeFlowFinished() &&
        currentState != GameStates::MAIN_MENU) {
        // The target moves on before the popup opens, so a second call with the same count does
        // not ask again. A target of 5 with a resurface step of 10 becomes 15.
        SetRateMeResurfaceRounds(RateMeResurfaceRounds() + RemoteSettingsHook::RateResurface());
        if (auto* r = RateMeHook::instance) r->RateMePopup();
        StoredKeys::WriteFlag(StoredKeys::RateMeShown, true);
        if (auto* a = AnalyticsHook::instance) a->Event("rate_me_panel", {{"action", "shown"}});
        Prefs::Save();
    }
    // Reloading loses nothing, since SetCoinParam stores every new balance.
    coins_ = StoredKeys::ReadInt(StoredKeys::Coins);
    UICurrency::RefreshAll();
    if (auto* roster = PlayerController::instance) {
        if (const GameSkin* skin = roster->CurrentRunnerSkin()) skin->UpdateFoodDisplay(skin->FoodEaten());
    }
}

void GameController::SetCoinParam(int value) {
    // Only gains count towards the round, and the comparison needs the old balance, so it precedes
    // the assignment. Going from 100 to 130 adds 30; going from 130 to 50 adds nothing.
    if (value > coins_ && PlayerController::instance)
        PlayerController::instance->coinsCollectedThisRound += value - coins_;
    coins_ = value;
    UICurrency::RefreshAll();
    if (auto* hud = HudHook::instance) hud->UpdateCoins();
    Audio::Play("Coin");
    CoinAnimation::Pop();
    StoredKeys::WriteInt(StoredKeys::Coins, coins_);
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::CanAffordBitbox, coins_ >= unlockCost);
    // The upgrade button may not be live yet (the menu is hidden in a run): wait for it.
    if (MenuHook::instance && SanctuaryHook::instance) {
        // Both hooks are tested again when the wait ends, since either may have gone by then. The
        // balance is read at that moment too, so several changes made during a run all end with
        // the latest one.
        StartCoroutine(QuillUtils::WaitForCondition(
            [] { return MenuHook::instance && MenuHook::instance->HabitatUpgradeButtonLive(); },
            [this] {
                if (MenuHook::instance && SanctuaryHook::instance)
                    MenuHook::instance->SetHabitatUpgradeInactive(!SanctuaryHook::instance->CanAffordHabitatUpgrade(coins_));
            }));
    }
}

void GameController::Transition(const std::string& snapshot) {
    // An empty name leaves the current audio mix as it is.
    if (!snapshot.empty()) Audio::TransitionToSnapshot(snapshot, 0.3f);
}

void GameController::SetPlayersActive(bool active) {
    auto* roster = PlayerController::instance;
    if (!roster) return;
    // Entries may be empty, so each body is tested before use.
    for (auto& body : roster->Players)
        if (body) body->SetActive(active);
}

void GameController::LoadGame(Environments environment) {
    // Only the three environments have a course and a backdrop: anything else would lay an
    // invisible run and store its name under the habitat keys.
    if (environment != Environments::SAVANNAH && environment != Environments::ARCTIC &&
        environment != Environments::JUNGLE) {
        const std::string_view name = StoredKeys::MemberName(environment);
        Debug::LogError(fmt::format("GameController.LoadGame: environment {}{}{}{} is not SAVANNAH, ARCTIC or JUNGLE; "
                                    "no run is loaded",
                                    static_cast<int>(environment), name.empty() ? "" : " (", name,
                                    name.empty() ? "" : ")"));
        return;
    }
    currentState = GameStates::SOR;
    CurrentEnvironment = environment;
    StartAmbientAudio(environment, false);
    if (auto* b = BackdropHook::instance) b->EnableBackdrop(environment);
    if (auto* roster = PlayerController::instance) {
        // EnterSanctuary switches the bodies off, so the main runner has to be switched on again
        // before the players are reset.
        if (GameObject* runner = roster->Body(PlayerController::kMainRunner)) runner->SetActive(true);
        roster->ResetPlayers();
    }
    if (auto* g = GroundSpawnerHook::instance) g->Init();
    if (sanctuary) sanctuary->SetActive(false);
    if (mainCamera) mainCamera->SetActive(true);
    currentState = GameStates::SOR;
}

void GameController::EnterSanctuary() {
    // FullReset re-initialises the ground spawner and resets the backdrop, so clearing the
    // platforms and hiding the kits has to follow it. The bodies are switched off last for the
    // same reason: the reset works on them.
    FullReset();
    if (auto* g = GroundSpawnerHook::instance) g->ClearPlatforms();
    if (auto* b = BackdropHook::instance) b->DisableAllKits();
    if (sanctuary) sanctuary->SetActive(true);
    if (mainCamera) mainCamera->SetActive(false);
    SetPlayersActive(false);
    if (auto* s = SanctuaryHook::instance) s->Init();
}

void GameController::Die() {
    Transition(defaultAudioSnapshot);
    ++totalRoundsPlayed;
    // Stored before the reset below, because PreGameTasks overwrites totalRoundsPlayed with the
    // stored count.
    StoredKeys::WriteInt(StoredKeys::RoundsPlayed, totalRoundsPlayed);
    // Experience is skipped when the round is already in its end state.
    if (currentState != GameStates::EOR && PlayerController::instance) PlayerController::instance->UpdateEXP(false);
    if (auto* p = PanelsHook::instance) p->SwitchToScreen("EOR", "Nav");
    currentState = GameStates::SOR;
    if (inChallengeLevel)
        ChallengeReset();
    else
        FullReset();
    // Only a count that equals a listed milestone is reported, to analytics and to attribution
    // alike. Leaving a challenge passes through here as well and counts as a round.
    if (std::find(std::begin(kMilestones), std::end(kMilestones), totalRoundsPlayed) != std::end(kMilestones)) {
        if (auto* a = AnalyticsHook::instance) {
            a->Event("DeathMilstone:" + std::to_string(totalRoundsPlayed), nlohmann::ordered_json::object());
            a->AttributionEvent("DeathMilstone", std::to_string(totalRoundsPlayed));
        }
    }
}

void GameController::FullReset() {
    CageSpawnedThisRound = false;
    auto* roster = PlayerController::instance;
    if (roster) {
        if (GameObject* rescue = roster->Body(PlayerController::kRescueBody)) rescue->SetActive(false);
        // The hand-over only acts while two characters share turns.
        PlayerController::numCharacters = 2;
        if (auto* main = PlayerBodyHook::On(roster->Body(PlayerController::kMainRunner))) main->SetMyTurn();
        // Back to one character straight after the hand-over; the camera and other readers of
        // numCharacters would otherwise expect a pair.
        PlayerController::numCharacters = 1;
    }
    if (auto* b = BackdropHook::instance) b->ResetBackdrop();
    if (roster) {
        // The score is saved before it is zeroed; the other order would save 0.
        roster->SaveScore();
        roster->SetScoreValue(0);
    }
    if (auto* c = CameraHook::instance) c->Reset();
    if (roster) roster->ResetPlayers();
    if (auto* g = GroundSpawnerHook::instance) {
        // With no environment chosen yet, as at the first start, there is no course to reset and
        // only Init runs.
        if (CurrentEnvironment != Environments::NONE) g->Reset();
        g->Init();
    }
    StartAmbientAudio(CurrentEnvironment, false);
    Transition(defaultAudioSnapshot);
    PreGameTasks();
    StopUnderwaterAndRestoreVolumes();
    if (auto* s = SanctuaryHook::instance; s && s->Rescuing()) {
        // Cleared before the rescue is spawned, so the next reset does not start it again.
        s->SetRescuing(false);
        Vector3 at;
        if (roster)
            if (auto* main = PlayerBodyHook::On(roster->Body(PlayerController::kMainRunner))) at = main->Position();
        // The position was read after ResetPlayers, so the rescued character appears relative to
        // where the runner starts, not where it died.
        s->SpawnRescueCharacter(at, false);
        s->StartRescue();
    }
}

// The challenge counterpart of FullReset: the score is dropped without being saved, the cave sound
// replaces the environment's, and the level restarts in place of the ground spawner.
void GameController::ChallengeReset() {
    auto* roster = PlayerController::instance;
    if (roster) roster->SetScoreValue(0);
    if (auto* c = CameraHook::instance) c->Reset();
    if (auto* b = BackdropHook::instance) b->ResetBackdrop();
    if (auto* e = EndOfRoundHook::instance) e->ResetJackpotBonus();
    if (roster) roster->ResetPlayers();
    StartAmbientAudio(Environments::NONE, true);
    Transition(caveAudioSnapshot);
    PreGameTasks();
    StopUnderwaterAndRestoreVolumes();
    if (auto* ch = ChallengeHook::instance) ch->RestartCurrentLevel();
    if (auto* ch = ChallengeHook::instance) ch->SetScoreLabel("0");
}

void GameController::StartChallengeLevel(std::string levelTemplate) {
    Content* content = Content::Current();
    GameObject* level = content ? content->Template(levelTemplate) : nullptr;
    // Checked before any state changes, so an unknown template leaves the game exactly where it
    // was.
    if (!level) {
        Debug::LogError("StartChallengeLevel: no level template '" + levelTemplate + "'");
        return;
    }
    inChallengeLevel = true;
    if (sanctuary) sanctuary->SetActive(false);
    if (mainCamera) mainCamera->SetActive(true);
    // As in LoadGame, the runner may still be switched off from the sanctuary and is woken before
    // the reset.
    if (auto* roster = PlayerController::instance) {
        if (GameObject* runner = roster->Body(PlayerController::kMainRunner)) runner->SetActive(true);
        roster->ResetPlayers();
    }
    // The level stands alone: no course, no environment backdrop (it brings its own sky).
    if (auto* g = GroundSpawnerHook::instance) g->ClearPlatforms();
    if (auto* b = BackdropHook::instance) b->DisableAllKits();
    StartAmbientAudio(Environments::NONE, true);
    Transition(caveAudioSnapshot);
    if (auto* p = PanelsHook::instance) {
        p->SetPanelEnabled("MainMenu", false);
        p->SwitchToScreen("Nav", "HUD");
    }
    if (GameUIController* hud = GameUIController::Inst) hud->SetChallengeUI();
    // The level's own controller takes over from here (it sets PLAYING when it comes to life).
    gameObject()->scene()->Instantiate(level);
}

void GameController::QuitChallengeMode() {
    // Cleared first, because Die reads it to choose the reset: with false it takes FullReset and
    // the normal game comes back instead of a restarted level.
    inChallengeLevel = false;
    if (auto* ch = ChallengeHook::instance) ch->DestroyCurrentLevel();
    Die();
    if (GameUIController* hud = GameUIController::Inst) hud->SetGameUI();
}

void GameController::QuitChallengeMode(bool showLevelSelect) {
    auto* ch = ChallengeHook::instance;
    // Read before quitting, since the level that knows its type is destroyed on the way out.
    const int type = ch ? ch->CurrentLevelType() : 0;
    QuitChallengeMode();
    if (showLevelSelect && ChallengeHook::instance) ChallengeHook::instance->ShowLevelSelect(type);
}

// Each bed is either played or stopped, so switching needs no knowledge of what sounded before.
// ARCTIC without a challenge leaves just Amb_Arctic; a challenge leaves just Amb_Cave; NONE falls
// back to Amb_Savannah.
void GameController::StartAmbientAudio(Environments environment, bool challenge) {
    auto bed = [](const char* name, bool on) {
        if (on)
            Audio::Play(name);
        else
            Audio::Stop(name);
    };
    bed("Amb_Jungle", environment == Environments::JUNGLE && !challenge);
    bed("Amb_Arctic", environment == Environments::ARCTIC && !challenge);
    bed("Amb_Savannah", !challenge && (environment == Environments::NONE || environment == Environments::SAVANNAH));
    bed("Amb_Cave", challenge);
}

// A toggle: the same call pauses and resumes, with the change taking effect at the end of the
// frame.
void GameController::Pause() { StartCoroutine(TogglePauseAtEndOfFrame()); }

void GameController::Unlock(Environments environment) {
    auto* roster = PlayerController::instance;
    if (!roster) return;
    // An environment without a pool keeps index 0: no character is unlocked, yet the reward is
    // still shown for that entry.
    int index = 0;
    std::vector<int>* pool = nullptr;
    switch (environment) {
        case Environments::SAVANNAH: pool = &roster->savannahChars; break;
        case Environments::JUNGLE: pool = &roster->jungleChars; break;
        case Environments::ARCTIC: pool = &roster->arcticChars; break;
        default: break;
    }
    if (pool) {
        // Nothing left to win here, so neither a reward nor a save follows.
        if (pool->empty()) return;
        const int at = QuillUtils::GetRandomIndex(*pool);
        index = (*pool)[static_cast<size_t>(at)];
        // The drawn entry leaves the pool so it cannot be drawn from it again; its value was
        // copied out first. From {4, 7, 9}, position 1 yields skin 7 and leaves {4, 9}.
        pool->erase(pool->begin() + at);
        if (index >= 0 && index < static_cast<int>(roster->skinInfo.size()))
            SkinManager::UnlockChar(roster->skinInfo[static_cast<size_t>(index)]);
    }
    if (auto* s = SanctuaryHook::instance) {
        std::string model;
        // The pool holds plain numbers, so the index is checked against the roster again; out of
        // range, the reward is shown with an empty model name.
        if (index >= 0 && index < static_cast<int>(roster->skinInfo.size()))
            model = roster->skinInfo[static_cast<size_t>(index)].CurrentModel();
        const std::string last = SkinManager::unlockedCharacters.empty() ? "" : SkinManager::unlockedCharacters.back();
        s->ShowReward(index, model, last);
    }
    SkinManager::SavePurchases();
}

void GameController::UpdateNotificationText() {
    TitleText = gameTitle;
    // An empty list keeps the text set in the fields. The picks made here are what
    // OnApplicationQuit schedules.
    if (!CoinNotificationText.empty()) EnoughCoinsToUnlock = QuillUtils::GetRandom(CoinNotificationText);
    if (!MonkeyFactNotifications.empty()) ThreeDaysNoPlay = QuillUtils::GetRandom(MonkeyFactNotifications);
}

void GameController::OnApplicationQuit() {
    if (instance != this) return;
    auto* s = SanctuaryHook::instance;
    // The exit date and the save come before the notification check, so they happen even where
    // notifications are absent.
    if (s) s->SetLastAppExit(Clock::ToBinaryDate(Clock::Now()));
    Prefs::Save();
    auto* notes = NotificationsHook::instance;
    if (!notes) return;
    auto sound = [this] { return notificationSounds.empty() ? std::string() : QuillUtils::GetRandom(notificationSounds); };
    // With no habitat that will ever fill, the coin reminder waits the longest a reminder waits.
    double hours = s ? s->SmallestHoursUntilMaxed() : std::numeric_limits<double>::infinity();
    if (!std::isfinite(hours)) hours = 48.0;
    // At least an hour passes before the coin reminder: 0.25 hours becomes 1, scheduled as 3600
    // seconds.
    hours = std::max(1.0, hours);
    notes->Schedule(hours * 3600.0, TitleText, EnoughCoinsToUnlock, sound());
    // The second reminder does not depend on income and is due after 172800 seconds.
    notes->Schedule(2 * 24 * 3600.0, TitleText, ThreeDaysNoPlay, sound());
}

void GameController::OnApplicationPause(bool paused) {
    if (instance != this) return;
    if (paused) {
        // Leaving the foreground counts as an exit, so the resume branch below credits the time
        // spent away from this stamp.
        if (auto* s = SanctuaryHook::instance) s->SetLastAppExit(Clock::ToBinaryDate(Clock::Now()));
        return;
    }
    CreditIncomeSinceLastExit();
    if (auto* a = AnalyticsHook::instance) a->Reconnect();
}

}  // namespace tw
