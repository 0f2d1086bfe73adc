/*
 * Moves a panel between shown and hidden, with an Animator state driving the visible change. Init
 * hides it through its CanvasGroup; Transition activates it, updates history and related panels,
 * and plays a state; bound methods such as TransitionComplete and DisablePanel then finish the
 * change. The transitioning flag is set when a state starts playing and cleared by those methods
 * or by OnDisable. PanelManager is reached through its static Instance, which may be null.
 */
#include "ui/panel.h"

#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/gui/canvas.h"
#include "platform/scene/game_object.h"
#include "ui/panel_manager.h"

namespace tw {

void Panel::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("id", id);
    v("addToNavigationHistory", addToNavigationHistory);
    v("enableObjectsOnEnable", enableObjectsOnEnable);
    v("otherPanelsToShow", otherPanelsToShow);
    v("otherPanelsToNotShow", otherPanelsToNotShow);
    v("onPanelEnabled", onPanelEnabled.calls);
    v("otherPanelsToDisableWithThis", otherPanelsToDisableWithThis);
    v("onPanelDisabled", onPanelDisabled.calls);
    v("transitioning", transitioning);
    v("startupComplete", startupComplete);
}

void Panel::Methods(MethodTable& m) {
    m.Add("Transition", &Panel::TransitionName);
    m.Add("RefreshAnimator", &Panel::RefreshAnimator);
    m.Add("OnStartupComplete", &Panel::OnStartupComplete);
    m.Add("TransitionComplete", &Panel::TransitionComplete);
    m.Add("DisablePanel", &Panel::DisablePanel);
    m.Add("PerformDefaultOnTransition", &Panel::PerformDefaultOnTransition);
    m.Add("PerformDefaultOffTransition", &Panel::PerformDefaultOffTransition);
    m.Add("NavigateBack", &Panel::NavigateBack);
    // Content passes a plain number, so the name is bound to the form that checks the range.
    m.Add("ReturnToScreen", &Panel::ReturnToScreenIndex);
}

bool Panel::LookUpAnimator() {
    // A found animator is kept; while none is found, each call searches again.
    if (!animLookedUp_ || !anim_) {
        anim_ = GetComponent<Animator>();
        animLookedUp_ = true;
    }
    if (anim_) return true;
    Debug::LogError("Panel '" + name() + "' has no Animator: it cannot transition");
    return false;
}

Animator* Panel::anim() {
    if (!animLookedUp_ || !anim_) {
        anim_ = GetComponent<Animator>();
        animLookedUp_ = true;
    }
    return anim_.get();
}

CanvasGroup* Panel::canvasGroup() {
    if (!group_) group_ = GetComponent<CanvasGroup>();
    return group_.get();
}

void Panel::RefreshAnimator() {
    animLookedUp_ = false;
    anim_ = Ref<Animator>();
    anim();
}

void Panel::Init() {
    LookUpAnimator();
    startupComplete = false;
    if (CanvasGroup* group = canvasGroup()) {
        // The object's active state is left alone; OnStartupComplete does the deactivating if
        // nothing has transitioned the panel by then.
        group->alpha = 0.0f;
        group->interactable = false;
        group->blocksRaycasts = false;
    } else {
        Debug::LogError("Panel '" + name() + "' has no CanvasGroup");
    }
    transitioning = false;
}

void Panel::Transition(std::string_view transitionName) {
    // Without an animator nothing else happens: no activation, history entry or event.
    if (!LookUpAnimator()) return;
    // Set before the state plays, so a late OnStartupComplete does not hide the panel again.
    startupComplete = true;
    PanelManager* manager = PanelManager::Instance;
    // Everything but a plain "Off" shows the panel, "OffIdle" included.
    if (transitionName != offTransitionName) {
        if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
        // Recorded before the companions are shown, so their own history entries land after this
        // one.
        if (manager && addToNavigationHistory) manager->AddScreenToNavHistory(id);
        if (manager) {
            // This panel is already active here, so two panels that list each other do not keep
            // enabling one another without end.
            for (PanelID other : otherPanelsToShow)
                if (!manager->IsScreenEnabled(other)) manager->EnableScreen(other);
            for (PanelID other : otherPanelsToNotShow) manager->DisableScreen(other);
        }
        onPanelEnabled.Invoke();
    } else {
        if (manager)
            for (PanelID other : otherPanelsToDisableWithThis) manager->DisableScreen(other);
        onPanelDisabled.Invoke();
    }
    // Under an inactive parent no state is played, and transitioning keeps its old value.
    if (gameObject()->activeInHierarchy()) {
        anim_->Play(transitionName, 0, 0.0f);
        transitioning = true;
    }
}

void Panel::DisablePanel() {
    if (CanvasGroup* group = canvasGroup()) {
        group->alpha = 0.0f;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    transitioning = false;
    gameObject()->SetActive(false);
}

void Panel::OnStartupComplete() {
    // Only a panel nobody has transitioned yet hides itself when its entry state reports.
    if (!startupComplete) DisablePanel();
}

void Panel::TransitionComplete() { transitioning = false; }

void Panel::NavigateBack() {
    if (PanelManager* manager = PanelManager::Instance) manager->NavigateBack();
}

void Panel::ReturnToScreen(PanelID panelID) {
    if (PanelManager* manager = PanelManager::Instance) manager->ReturnToScreen(panelID);
}

void Panel::ReturnToScreenIndex(int panelID) {
    if (!IsPanelIndex(panelID)) {
        Debug::LogError("Panel '" + name() + "': ReturnToScreen(" + std::to_string(panelID) + ") is not a panel id");
        return;
    }
    ReturnToScreen(static_cast<PanelID>(panelID));
}

void Panel::OnEnable() {
    for (const Ref<GameObject>& object : enableObjectsOnEnable)
        if (object) object->SetActive(true);
}

void Panel::OnDisable() {
    transitioning = false;
    if (!disableCallback || gameObject()->activeInHierarchy()) return;  // the component alone was disabled
    PanelManager* manager = PanelManager::Instance;
    // Handed to the manager because this object is now inactive; the manager gets a copy, so the
    // callback is still here for the next time.
    if (manager && manager->isActiveAndEnabled()) manager->CallOnNextFrame(disableCallback);
}

}  // namespace tw
