#pragma once
// The controller on the root of a challenge level: its number in its series, how many platforms
// it has, the character it awards. Coming to life it becomes the level being played and starts
// the round; it counts the platforms the runner has reached; the finish line wins it, which
// awards its character the first time and unlocks the next level of the series.
#include <string>
#include <vector>

#include "challenge/challenge_types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class ChallengeModePrefab : public Behaviour {
public:
    static inline ChallengeModePrefab* inst = nullptr;

    // Editor data.
    int levelID = 1;
    std::string characterUnlock = "Christmas Elves";
    int platformCount = 0;
    challengeTypes challengeType = challengeTypes::FloorIsLava;
    std::string templateName;  // the template it was made from: a restart makes it afresh
    // The left edge of each platform in level order: reaching one counts it as passed.
    std::vector<float> platformStarts;

    // Run-time state.
    int characterUnlockID = 0;
    std::vector<Ref<GameObject>> players;
    bool complete = false;
    int platformsPassed = 0;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    int GetPlatformCount() const { return platformCount; }
    void Win();
    void GiveReward();

    // How many of `starts` lie at or behind x (the platforms a runner standing at x has reached).
    static int PlatformsReached(const std::vector<float>& starts, float x);
    // Which achievements (1, 2) winning this level of this series earns: none, the first, or both.
    static int AchievementsFor(challengeTypes type, int levelID);

private:
    void StartRound();
    void ShowCount();
    int shownPassed_ = -1;
};

}  // namespace tw
