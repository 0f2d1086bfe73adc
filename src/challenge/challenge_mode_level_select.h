#pragma once
// One level-select screen of a series: its level buttons, a way to the other series and a way
// back. The first screen of a series registers itself as that series' screen; the round reaches
// challenge mode through ChallengeHook, which the screens implement (the first one alive holds
// the hook). Screens start active, register, and hide themselves before the first frame.
#include <map>

#include "challenge/challenge_types.h"
#include "core/round_hooks.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class ChallengeModeLevelSelect : public Behaviour, public ChallengeHook {
public:
    static inline std::map<challengeTypes, Ref<GameObject>> challengeModeLevelSelectInstances;

    // Editor data.
    challengeTypes challengeModeType = challengeTypes::FloorIsLava;
    bool hideOnStart = true;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static GameObject* Get(challengeTypes t);
    static void DisableAll();
    // Shows the screen of a series (and no other).
    static void Open(challengeTypes t);
    void UnockAllLevels();

    // The screen's buttons: the other series, and back to where the player came from.
    void OpenSeries(int challengeType) { Open(static_cast<challengeTypes>(challengeType)); }
    void Close();

    // ChallengeHook.
    void InitButtons() override;
    void RestartCurrentLevel() override;
    void DestroyCurrentLevel() override;
    int CurrentLevelType() const override;
    void ShowLevelSelect(int challengeType) override;
    bool LevelLive() const override;
    void Win() override;
    void SetScoreLabel(const std::string& text) override;
};

}  // namespace tw
