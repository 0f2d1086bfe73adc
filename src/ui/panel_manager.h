#pragma once
// Owns every panel of the interface: a table indexed by PanelID, the back history, and the one
// way every other part of the game changes screens. The round reaches it through PanelsHook by
// panel name.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/round_hooks.h"
#include "platform/scene/component.h"
#include "ui/panel_id.h"

namespace tw {

class Panel;
class PopupMessageBase;
class Text;

class PanelManager : public Behaviour, public PanelsHook {
public:
    static inline PanelManager* Instance = nullptr;

    std::vector<PanelID> initialPanels;
    PanelID FallbackReturnToPanel = PanelID::MainMenu;
    Ref<PopupMessageBase> popupController;  // the scene's popup queue
    bool OnScreenNavigationDebugging = false;
    Ref<Text> navigationDebugLabel;  // where the debug overlay writes the history

    // Bottom (oldest) first.
    const std::vector<PanelID>& navHistory() const { return navHistory_; }
    // Empty where the scene has no panel of that id.
    Panel* panel(PanelID id) const;
    const std::array<Ref<Panel>, kPanelCount>& panels() const { return panels_; }

    void Initialize();
    void EnableScreen(PanelID panelId);
    void EnableScreen(int panelId);
    void DisableScreen(PanelID panelId);
    void SwitchToScreen(PanelID fromScreen, PanelID toScreen);
    void Transition(PanelID panelId, std::string_view transitionName);
    void Transition(PanelID panelId) { EnableScreen(panelId); }
    void EnableScreenInstant(PanelID panelId);
    void DisableScreenInstant(PanelID panelId);
    void TurnOffScreenImmediately(PanelID panelId);
    bool IsScreenEnabled(PanelID panelId) const;
    void EnableOnlyScreen(PanelID panelToLeaveOn);
    void EnableOnlyScreens(const std::vector<PanelID>& panelIDs);
    void DisableAllScreens(bool turnOffImmediately);
    void SetPanelDisableCallback(PanelID panelId, std::function<void()> callback);
    void CallOnNextFrame(std::function<void()> callback);
    void AddScreenToNavHistory(PanelID panelID);
    void NavigateBack();
    PanelID PeekLastScreen() const;
    void ReturnToScreen(PanelID panelID);

    // PanelsHook: the round names panels by their member names.
    void SwitchToScreen(std::string_view from, std::string_view to) override;
    void SetPanelEnabled(std::string_view panel, bool enabled) override;
    bool IsPanelShown(std::string_view panel) const override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    bool Named(std::string_view name, PanelID& out) const;
    void RefreshDebugOverlay();
    // Content-facing forms (scene buttons pass plain integers).
    void DisableScreenIndex(int panelId);
    void SwitchToScreenIndex(int fromScreen, int toScreen);
    void EnableScreenInstantIndex(int panelId);
    void DisableScreenInstantIndex(int panelId);
    void TurnOffScreenImmediatelyIndex(int panelId);
    void EnableOnlyScreenIndex(int panelId);
    void ReturnToScreenIndex(int panelId);
    bool ValidIndex(int panelId, const char* operation) const;

    std::array<Ref<Panel>, kPanelCount> panels_{};
    std::vector<PanelID> navHistory_;
    bool owner_ = false;  // this copy is the Instance
    size_t shownHistoryVersion_ = ~size_t{0};
    size_t historyVersion_ = 0;
};

}  // namespace tw
