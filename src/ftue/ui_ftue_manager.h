#pragma once
// The first-time explanation panels on the FTUE layer and the flags that show each once: panel 1
// on the first visit to the sanctuary, panel 2 (then 3, with a gift of coins) after the tutorial
// run, panel 4 on the first rescue press, panel 5 when the first animal is given. The menus ask
// it which hints (pointing hands) to show.
#include <array>
#include <string_view>

#include "core/round_hooks.h"
#include "platform/scene/component.h"

namespace tw {

class UIFTUEManager : public Behaviour, public FtueHook {
public:
    static constexpr std::string_view Panel1Acknowledged = "FTUEPanel1Acknowledged";
    static constexpr std::string_view Panel4Acknowledged = "FTUEPanel4Acknowledged";
    static constexpr std::string_view Panel5Acknowledged = "FTUEPanel5Acknowledged";
    static constexpr std::string_view Panel6Acknowledged = "FTUEPanel6Acknowledged";
    static constexpr std::string_view Panel7Acknowledged = "FTUEPanel7Acknowledged";
    static constexpr std::string_view ShouldShowPanel2 = "ShouldShowFTUEPanel2";
    static constexpr int kGiftCoins = 800;

    Ref<GameObject> panel1, panel2, panel3, panel4, panel5, panel6, panel7;

    static inline UIFTUEManager* instance = nullptr;

    void Init();
    void Open();  // every panel hidden
    void ShowPanel3();
    void FinishPanel3();
    bool UpgradeHabitatPressed() { return false; }
    void UpgradeAnimalPressed() {}
    // The panel on screen (1 to 7), or 0 when none is.
    int ShownPanel() const;

    // FtueHook
    void EnteredSanctuary() override;
    bool BitBoxPressed() override;
    void FirstCharacterUnlocked() override;
    void SwipedHabitat() override;
    bool ShouldShowEORSanctuaryHand() const override;
    bool ShouldShowUpgradeHand() const override;
    bool ShouldShowSwipeHand() const override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void ShowPanel(int number);
    static Sequence EnterAfterStartUp(Ref<UIFTUEManager> self);
    bool panel5Due_ = false;  // the first animal came while the sanctuary was not on screen
    std::array<GameObject*, 7> Panels() const;
};

}  // namespace tw
