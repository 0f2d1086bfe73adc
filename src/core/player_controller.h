#pragma once
// The roster of the two player bodies and the keeper of the run's score, the high score, the
// arranged character catalogue and the experience of the played character. It runs the body on
// the ground, is the one way every hazard kills the player, resets the bodies between rounds and
// hands control between the main runner and the rescue body. The bodies themselves are reached
// through PlayerBodyHook (round_hooks.h).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/curve.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/environments.h"
#include "progression/game_skin.h"
#include "util/stored_keys.h"

namespace tw {

class PlayerBodyHook;

class PlayerController : public Behaviour {
public:
    static constexpr int kRescueBody = 0;  // slot of Players: the body with playerID 2
    static constexpr int kMainRunner = 1;  // the body with playerID 1
    static constexpr std::string_view EXPString = StoredKeys::PlayerEXPPrefix.name;

    static inline PlayerController* instance = nullptr;
    static inline bool RoarPlayed = false;
    static inline int currentSkin1 = 0;
    static inline int currentSkin2 = 0;
    static inline int numCharacters = 1;
    static inline bool RescuePause = false;

    // Editor data.
    std::string level1Name = "Cub", level2Name = "Teen", level3Name = "Adult";
    std::vector<Ref<GameObject>> Players;  // [kRescueBody, kMainRunner]
    float minInputTime = 0.1f;
    // Grace for presses a moment off: a press this long after running off an edge still jumps
    // (coyote time), and one this long before a landing (or held through it) jumps on landing.
    float coyoteTime = 0.1f;
    float jumpBufferTime = 0.12f;
    float runSpeed = 6.0f;
    AnimationCurve wallJumpCurve;
    float wallJumpTime = 0.4f;
    int maxJumps = 3;
    std::vector<float> wallJumpHeightsPerAge{1.0f, 1.25f, 1.5f};
    Vector2 wallJumpEndForce{2.0f, 4.0f};
    std::vector<std::string> commonLevelAnimators;

    // The arranged catalogue; read from the catalogue file when the roster is created with none.
    std::vector<GameSkin> skinInfo;

    std::vector<int> commons, uncommons, rares, epics;
    std::vector<int> savannahChars, jungleChars, arcticChars;
    std::map<Environments, int> unlockedChars, totalChars;

    int m_score = 0;
    bool highScoreUnsaved_ = false;     // a new best written to the store, not yet saved
    double highScoreSavedAt_ = -1e300;  // Time::unscaledTime of its last save
    bool highScoreBeaten = false;
    // A best that rises every frame is saved at most this often (unscaled seconds), besides at
    // pause, quit, death and the round's end: a crash loses at most these last seconds of it.
    static constexpr double kRisingHighScoreSaveSeconds = 5.0;
    int currentExp = 0;
    int coinsCollectedThisRound = 0;
    int foodCollectedThisRound = 0;
    std::string lastKillReason;  // the cause of this round's death; empty while the round lives

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static const std::string& Level1Name();
    static const std::string& Level2Name();
    static const std::string& Level3Name();
    static bool FirstPlay();

    int score() const { return m_score; }
    void SetScoreValue(int value);  // the `score` setter
    void SaveHighScore();
    void SetScore(int value);
    void UpdateScore();
    void SaveScore();

    void KillBothPlayers(std::string_view reason);
    void ResetPlayers();
    void SetSkin(bool firstCharacter, int skinID);
    void UpdateEXP(bool updateSlider);
    int GetCurrentExp() const { return currentExp; }
    int CurrentLevel() const { return currentLevel_; }  // of the played character, from the level table

    GameSkin* GetSkinByName(std::string_view name);
    GameSkin* GetSkinBySkinName(std::string_view name);
    int NumCollectedChars() const;
    void RemoveCharacterFromUnlockables(int characterID);
    bool AllCharactersUnlocked() const;
    int GetUnlockedCharacters(Environments environment) const;
    int GetTotalCharacters(Environments environment) const;

    static void SpawnSecondCharacter(GameObject* parent);
    static void SwitchCharacters();
    static void ToggleSecondCharacter(const Vector3* position = nullptr);
    void ToggleSecondCharacterAtRunner() { ToggleSecondCharacter(); }  // for content and the harness
    void ShowUnlockedChar(const GameSkin& skin);
    void RescueAd();
    void Rescue();

    void SetGravityMod(float gravityMod);
    MethodStatus SetGravityModText(std::string gravityMod);  // fails on a text that is no number
    void SetTimeScale(float scale);
    void DeletePrefs();

    // The body object of a slot, or null.
    GameObject* Body(int slot) const;
    PlayerBodyHook* BodyHook(int slot) const;
    // The character of the body that holds the turn (the main runner's slot while there is none).
    const GameSkin* CurrentRunnerSkin() const;
    const GameSkin* SkinAt(int index) const;

    // Back to the state a fresh process starts with (tests; a cleared save).
    static void ResetClassState();

private:
    // The registered forms: a character index the catalogue lacks or a time scale outside 0 to
    // 100 is the caller's failure, and nothing is changed or stored.
    MethodStatus SetSkinByIndex(bool firstCharacter, int skinID);
    MethodStatus SetTimeScaleInRange(float scale);
    void BuildLockedLists();
    int currentLevel_ = 0;
    std::string deathLine_;  // the "Death: " log line, composed here
};

}  // namespace tw
