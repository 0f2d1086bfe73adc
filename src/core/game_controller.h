#pragma once
// The one controller of a round: the round state, the coin balance, rounds played, the
// environment played, the resets between rounds, the move between the sanctuary and a run, the
// ambient sound beds, the pre-round rate-me check and the reminder texts scheduled on quit.
// Subsystems it drives that may not exist yet are reached through round_hooks.h.
#include <string>
#include <vector>

#include "core/game_states.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/environments.h"

namespace tw {

class GameController : public Behaviour {
public:
    static inline GameController* instance = nullptr;
    static inline bool PAUSE = false;
    static inline bool InputConsumed = false;
    static inline GameStates currentState = GameStates::MAIN_MENU;
    static inline int totalRoundsPlayed = 0;
    static inline bool CageSpawnedThisRound = false;
    static inline Environments CurrentEnvironment = Environments::NONE;

    // Milestone rounds that send "DeathMilstone" events.
    static constexpr int kMilestones[] = {20, 50, 100, 200};

    // Editor data.
    std::string gameTitle = "Tumblewick";  // the reminders' title
    std::string TitleText, ThreeDaysNoPlay, EnoughCoinsToUnlock;
    std::string PlatformCoin;  // template names, used by the course and the water surface
    std::string waterPFXPrefab, sandPFXPrefab, lavaPFXPrefab, acidPFXPrefab;
    int unlockCost = 1000;
    std::string defaultAudioSnapshot, caveAudioSnapshot;
    bool inChallengeLevel = false;
    Ref<GameObject> mainCamera, sanctuary;
    std::vector<std::string> CoinNotificationText, MonkeyFactNotifications, notificationSounds;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

    int CoinParam() const { return coins_; }
    void SetCoinParam(int value);

    static int RateMeResurfaceRounds();
    static void SetRateMeResurfaceRounds(int rounds);
    static bool RateMeFlowFinished();

    void LoadGame(Environments environment);
    void EnterSanctuary();
    void Die();
    void FullReset();
    void ChallengeReset();
    void PreGameTasks();
    // Builds the level from its template (its controller starts the level) and shows the run.
    void StartChallengeLevel(std::string levelTemplate);
    void QuitChallengeMode();
    void QuitChallengeMode(bool showLevelSelect);
    static void StartAmbientAudio(Environments environment, bool challenge);
    void Pause();
    void Unlock(Environments environment);
    void UpdateNotificationText();

    // Back to the state a fresh process starts with (tests; a cleared save).
    static void ResetClassState();

private:
    void Transition(const std::string& snapshot);
    void CreditIncomeSinceLastExit();
    void SetPlayersActive(bool active);

    int coins_ = 0;
};

}  // namespace tw
