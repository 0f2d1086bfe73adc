#pragma once
// The games service: signs the local player in once per process, unlocks achievements, reports
// the best distances to the leaderboard and shows both in the achievements panel.
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

struct AchievementInfo {
    std::string_view id;
    std::string_view title;        // English; the panel translates it
    std::string_view description;  // English
};

class GameCenterHandler : public Behaviour {
public:
    // Identifiers the games service issued for this game.
    static constexpr std::string_view kDistance1500 = "tumblewick.run_1500";
    static constexpr std::string_view kDistance3000 = "tumblewick.run_3000";
    static constexpr std::string_view kLavaLevel5 = "tumblewick.lava_5";
    static constexpr std::string_view kLavaLevel12 = "tumblewick.lava_12";
    static constexpr std::string_view kNewFriend = "tumblewick.new_friend";
    static const std::vector<AchievementInfo>& Achievements();

    std::string leaderboardId = "tumblewick.best_distance";
    Ref<GameObject> panel;       // the achievements and leaderboard panel, hidden until asked for
    Ref<GameObject> rows;        // one child per achievement, in the order of Achievements()
    std::vector<Ref<Text>> scoreLabels;  // the best runs, best first
    Ref<Text> noScoresLabel;     // shown while the leaderboard is empty
    Ref<GameObject> menuLeaderboardButton;  // shown with the sanctuary's main menu
    Ref<GameObject> navLeaderboardButton;   // shown with the pre-round bar

    static inline GameCenterHandler* Inst = nullptr;  // the newest handler
    static inline bool init = false;                  // the service was set up in this process

    void UnlockAchievement(const std::string& achievementID);
    void ReportScore(int score);
    void ShowLeaderBoard();
    void HideLeaderBoard();
    bool PanelShown() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void RefreshPanel();
};

}  // namespace tw
