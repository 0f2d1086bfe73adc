#pragma once
// One level button of a level-select screen. Each time it becomes active it shows its level as
// the one to play now (with its border), locked, or completed (replayable); a level completed
// since the screen was last seen plays its "Unlock" animation once, a second after it shows.
#include <map>
#include <string>

#include "challenge/challenge_types.h"
#include "platform/anim/animator.h"
#include "platform/gui/button.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class ChallengeModePrefab;

class EnterChallengeLevel : public Behaviour {
public:
    enum class State { Current, Locked, Completed };

    static inline std::map<challengeTypes, bool> ShouldPlayUnlockAnim;
    static inline bool ShouldShowOnReload = false;

    // Editor data.
    std::string levelPrefab;  // the level template
    Ref<Animator> m_anim;
    Ref<GameObject> unlockedBorder, timer;
    Ref<GameObject> lockIcon, completedIcon;  // what a locked and a completed level show besides
    challengeTypes challengeType = challengeTypes::FloorIsLava;

    // Read when the button is created: the level's controller on its template.
    Ref<ChallengeModePrefab> levelData;
    // What the last refresh showed, and how often "Unlock" has played (the harness reads them).
    State shown = State::Locked;
    int unlockPlays = 0;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    static void Init();
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void EnterLevel();
    void RefreshButtonStates();

    int LevelID() const;
    // The state of level `level` when the series' stored progress is `progress`.
    static State StateFor(int progress, int level);
    static const char* StateName(State s);

private:
    Button* OwnButton() const;
    void Play(const char* state);
};

}  // namespace tw
