#pragma once
// One screen or layer of the interface. It changes state only by playing one of four animator
// states ("On", "OnIdle", "Off", "OffIdle"); the "Off" clip ends with DisablePanel, which
// deactivates it. Showing it can bring other panels along or send them away, and push it on the
// manager's back history.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/gui/button.h"
#include "platform/scene/component.h"
#include "ui/panel_id.h"

namespace tw {

class Animator;
class CanvasGroup;

class Panel : public Behaviour {
public:
    static constexpr std::string_view onTransitionName = "On";
    static constexpr std::string_view onIdleTransitionName = "OnIdle";
    static constexpr std::string_view offTransitionName = "Off";
    static constexpr std::string_view offIdleTransitionName = "OffIdle";

    PanelID id = PanelID::MainMenu;
    bool addToNavigationHistory = true;
    std::vector<Ref<GameObject>> enableObjectsOnEnable;
    std::vector<PanelID> otherPanelsToShow;
    std::vector<PanelID> otherPanelsToNotShow;
    ClickEvent onPanelEnabled;
    std::vector<PanelID> otherPanelsToDisableWithThis;
    ClickEvent onPanelDisabled;
    // Run at the end of the frame in which this panel is deactivated, every time, until replaced.
    std::function<void()> disableCallback;

    bool transitioning = false;
    bool startupComplete = false;

    Animator* anim();
    CanvasGroup* canvasGroup();

    void Init();
    void Transition(std::string_view transitionName);
    void RefreshAnimator();
    void OnStartupComplete();
    void TransitionComplete();
    void DisablePanel();
    void PerformDefaultOnTransition() { Transition(onTransitionName); }
    void PerformDefaultOffTransition() { Transition(offTransitionName); }
    void NavigateBack();
    void ReturnToScreen(PanelID panelID);

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void ReturnToScreenIndex(int panelID);
    void TransitionName(std::string name) { Transition(name); }
    bool LookUpAnimator();

    Ref<Animator> anim_;
    Ref<CanvasGroup> group_;
    bool animLookedUp_ = false;
};

}  // namespace tw
