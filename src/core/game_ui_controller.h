#pragma once
// The in-round display's controller (on the HUD panel): the score and coin labels, the distance
// bar with its high-score marker, the pause button, the hazard warning arrow at the right edge,
// the tutorial hints, and the swap between the normal and the challenge display. Every frame it
// moves the distance bar on, and the rescue bar while a rescue runs. Labels are rewritten only
// when what they say changes, into the strings they already hold.
#include <vector>

#include "core/round_hooks.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/slider.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "world/ftue_control.h"

namespace tw {

class GameUIController : public Behaviour, public HudHook, public FtueHudHook {
public:
    static inline GameUIController* Inst = nullptr;

    // Scene references and editor data.
    Ref<Text> coinText, scoreText;
    Ref<RectTransform> scoreTextRectT;
    Ref<RectTransform> warning;
    std::vector<Ref<GameObject>> gameUIObjects, challengeUIObjects;
    int distanceInterval = 500;
    Ref<Text> minBarText, currentBarText, maxBarText;
    Ref<Slider> barSlider;
    Ref<RectTransform> highScoreRt;
    float barWidth = 600.0f;  // interface units the marker's place is scaled to
    // The rescue bar the rescue body's RescueBar shows over the animal being carried.
    Ref<GameObject> rescueBar;
    Ref<UiImage> rescueBarFill;
    Ref<GameObject> FTUEHierarchy, FTUESingleTap, FTUERapidTap, FTUEText, FTUEText02;
    int barStartScore = 0, barEndScore = 0;

    // The distance bar for a score: its start and end, where the score sits on it (0..1),
    // whether the high-score marker shows and where (interface units from the bar's left).
    struct DistanceBar {
        int start = 0, end = 0;
        float fill = 0.0f;
        bool showMarker = false;
        float markerX = 0.0f;
    };
    static DistanceBar DistanceBarFor(int score, int interval, int highScore, float barWidth);

    void SetScore(int score) override;
    void SetScoreScale(float scale);
    void UpdateCoins() override;
    void SetWarningPos(float yPos);
    void ToggleWarning(bool state);
    void SetChallengeUI();
    void SetGameUI();
    void ShowFTUE(FTUECommands command) override;
    void HideFTUE() override;
    void ShowFTUECommand(int command) { ShowFTUE(static_cast<FTUECommands>(command)); }
    void ResetButtonPressed();
    void BackToSanctuary();
    void Pause();
    void UpdateDistanceBar();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    // Writes a number into a label unless it already shows it.
    static void ShowNumber(Text* label, int value, int& shown);

    int shownScore_ = -1, shownCoins_ = -1;
    int shownStart_ = -1, shownEnd_ = -1, shownCurrent_ = -1;
};

}  // namespace tw
