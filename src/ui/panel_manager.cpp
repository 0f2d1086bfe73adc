/*
 * Holds the table of panels, indexed by PanelID, and the back history, and turns requests by id,
 * number or name into panel changes. Awake claims the shared instance pointers and fills the table
 * from the child panels; Start then shows the initial ones. Showing a screen goes through
 * Panel::Transition, which calls back into AddScreenToNavHistory and can enable or disable further
 * panels, so the history changes as a side effect. Each history change bumps historyVersion_,
 * which tells the debug overlay when to redraw.
 */
#include "ui/panel_manager.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/text_label.h"
#include "platform/scene/game_object.h"
#include "ui/panel.h"
#include "ui/popup_message_base.h"

namespace tw {

namespace {
// Taken by value so the coroutine owns the callback after the caller has returned.
Sequence Wait1FrameThenCall(std::function<void()> callback) {
    co_await WaitEndOfFrame{};
    if (callback) callback();
}
}  // namespace

void PanelManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("initialPanels", initialPanels);
    v("FallbackReturnToPanel", FallbackReturnToPanel);
    v("popupController", popupController);
    v("OnScreenNavigationDebugging", OnScreenNavigationDebugging);
    v("navigationDebugLabel", navigationDebugLabel);
}

void PanelManager::Methods(MethodTable& m) {
    // The cast picks the int overload, since EnableScreen also takes a PanelID.
    m.Add("EnableScreen", static_cast<void (PanelManager::*)(int)>(&PanelManager::EnableScreen));
    m.Add("DisableScreen", &PanelManager::DisableScreenIndex);
    m.Add("SwitchToScreen", &PanelManager::SwitchToScreenIndex);
    m.Add("EnableScreenInstant", &PanelManager::EnableScreenInstantIndex);
    m.Add("DisableScreenInstant", &PanelManager::DisableScreenInstantIndex);
    m.Add("TurnOffScreenImmediately", &PanelManager::TurnOffScreenImmediatelyIndex);
    m.Add("EnableOnlyScreen", &PanelManager::EnableOnlyScreenIndex);
    m.Add("DisableAllScreens", &PanelManager::DisableAllScreens);
    m.Add("NavigateBack", &PanelManager::NavigateBack);
    m.Add("ReturnToScreen", &PanelManager::ReturnToScreenIndex);
}

// ---- creation ---------------------------------------------------------------------------------

void PanelManager::Awake() {
    // A second manager leaves before taking owner_, which Start and OnDestroy test before they do
    // anything.
    if (Instance) {
        Debug::LogError("Singleton Instance trying to be set multiple times");
        return;
    }
    Instance = this;
    PanelsHook::instance = this;
    owner_ = true;
    navHistory_.reserve(64);
    // Seeded so that showing MainMenu first adds no second entry.
    navHistory_.push_back(PanelID::MainMenu);
    ++historyVersion_;
    Initialize();
    // The popup layer starts hidden and wakes only when first shown; the round reaches the queue
    // before that, through the manager's reference.
    if (auto* queue = dynamic_cast<PopupHook*>(popupController.get())) PopupHook::instance = queue;
}

void PanelManager::OnDestroy() {
    if (!owner_) return;
    if (Instance == this) Instance = nullptr;
    if (PanelsHook::instance == this) PanelsHook::instance = nullptr;
    if (PopupHook::instance && PopupHook::instance == dynamic_cast<PopupHook*>(popupController.get()))
        PopupHook::instance = nullptr;
}

void PanelManager::Initialize() {
    panels_.fill(Ref<Panel>());
    for (Panel* p : gameObject()->GetComponentsInChildren<Panel>(true)) {
        const long long index = static_cast<long long>(p->id);
        if (!IsPanelIndex(index)) {
            Debug::LogError("Panel '" + p->name() + "' has an id outside the panel table");
            continue;
        }
        Ref<Panel>& slot = panels_[static_cast<size_t>(index)];
        if (slot)
            Debug::LogError("Unable to initialize panels. Multiple panels share same ID: " + slot->name() + ", " +
                            p->name());
        // After a duplicate id the later panel takes the slot; the earlier one is neither
        // initialised below nor reachable by id.
        slot = p;
    }
    for (Ref<Panel>& slot : panels_)
        if (slot) slot->Init();
}

void PanelManager::Start() {
    if (!owner_) return;
    // Goes by id, not by the order in initialPanels: with {Nav, MainMenu} the menu (0) is shown
    // before Nav (10), and history entries follow that order.
    for (size_t i = 0; i < panels_.size(); ++i) {
        Panel* p = panels_[i].get();
        if (!p) continue;
        if (std::find(initialPanels.begin(), initialPanels.end(), static_cast<PanelID>(i)) == initialPanels.end())
            continue;
        // Transition does nothing for a panel without an animator, so activating it here first
        // still makes it active.
        p->gameObject()->SetActive(true);
        p->Transition(Panel::onTransitionName);
    }
}

// ---- the table --------------------------------------------------------------------------------

Panel* PanelManager::panel(PanelID id) const {
    // Null for an id out of range as well as for an empty slot, so callers need one check.
    const long long index = static_cast<long long>(id);
    return IsPanelIndex(index) ? panels_[static_cast<size_t>(index)].get() : nullptr;
}

void PanelManager::EnableScreen(PanelID panelId) {
    if (Panel* p = panel(panelId)) p->Transition(Panel::onTransitionName);
}

void PanelManager::EnableScreen(int panelId) {
    if (ValidIndex(panelId, "EnableScreen")) EnableScreen(static_cast<PanelID>(panelId));
}

void PanelManager::DisableScreen(PanelID panelId) {
    Panel* p = panel(panelId);
    if (!p) {
        // Composed in place: a round's death frame hides panels and should not allocate for it.
        char line[96];
        const std::string_view name = PanelName(panelId);
        const int n = std::snprintf(line, sizeof line, "Panel '%.*s' not found in the hierarchy",
                                    static_cast<int>(name.size()), name.data());
        // snprintf returns the length it wanted to write, so it is capped at 95, the most the
        // 96-byte buffer holds before the terminator; a negative result gives an empty line.
        Debug::LogError(std::string_view(line, n > 0 ? std::min<size_t>(static_cast<size_t>(n), sizeof line - 1) : 0));
        return;
    }
    // An active panel stays active until DisablePanel is called at the end of the clip, so
    // IsScreenEnabled is still true right after this call.
    p->Transition(Panel::offTransitionName);
}

void PanelManager::SwitchToScreen(PanelID fromScreen, PanelID toScreen) {
    DisableScreen(fromScreen);
    EnableScreen(toScreen);
}

void PanelManager::Transition(PanelID panelId, std::string_view transitionName) {
    Panel* p = panel(panelId);
    if (!p) {
        Debug::LogWarning("Unable to transition Panel " + std::string(PanelName(panelId)));
        return;
    }
    p->Transition(transitionName);
}

// Takes the same path as EnableScreen, history and events included; just the animator state
// differs.
void PanelManager::EnableScreenInstant(PanelID panelId) {
    if (Panel* p = panel(panelId)) p->Transition(Panel::onIdleTransitionName);
}

void PanelManager::DisableScreenInstant(PanelID panelId) {
    if (Panel* p = panel(panelId)) p->Transition(Panel::offIdleTransitionName);
}

// Plays no clip and raises no onPanelDisabled, though Panel::OnDisable can still pass on the
// disable callback.
void PanelManager::TurnOffScreenImmediately(PanelID panelId) {
    if (Panel* p = panel(panelId)) p->gameObject()->SetActive(false);
}

bool PanelManager::IsScreenEnabled(PanelID panelId) const {
    const Panel* p = panel(panelId);
    return p && p->gameObject()->activeSelf();
}

void PanelManager::EnableOnlyScreen(PanelID panelToLeaveOn) { EnableOnlyScreens({panelToLeaveOn}); }

void PanelManager::EnableOnlyScreens(const std::vector<PanelID>& panelIDs) {
    // Each filled slot is sent Off, even an inactive panel, so its onPanelDisabled can run too; a
    // panel in the list is then sent On.
    for (size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i]) DisableScreen(static_cast<PanelID>(i));
    for (PanelID id : panelIDs) EnableScreen(id);
}

void PanelManager::DisableAllScreens(bool turnOffImmediately) {
    for (size_t i = 0; i < panels_.size(); ++i) {
        Panel* p = panels_[i].get();
        // Skipping inactive panels keeps their onPanelDisabled from running again.
        if (!p || !p->gameObject()->activeSelf()) continue;
        if (turnOffImmediately)
            p->gameObject()->SetActive(false);
        else
            DisableScreen(static_cast<PanelID>(i));
    }
}

void PanelManager::SetPanelDisableCallback(PanelID panelId, std::function<void()> callback) {
    if (Panel* p = panel(panelId)) p->disableCallback = std::move(callback);
}

void PanelManager::CallOnNextFrame(std::function<void()> callback) {
    // The wait runs as a coroutine on this component, so an inactive manager drops the callback
    // instead of starting it.
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("PanelManager is inactive: a callback for the end of the frame was dropped");
        return;
    }
    StartCoroutine(Wait1FrameThenCall(std::move(callback)));
}

// ---- history ----------------------------------------------------------------------------------

void PanelManager::AddScreenToNavHistory(PanelID panelID) {
    // Just the top is compared: HUD after HUD is dropped, while MainMenu, HUD, MainMenu keeps
    // three entries.
    if (!navHistory_.empty() && navHistory_.back() == panelID) return;
    navHistory_.push_back(panelID);
    ++historyVersion_;
}

// Goes one screen back by taking two entries off and letting EnableScreen put the second on again:
// MainMenu, CharacterSelect, CharacterDetails shrinks to MainMenu, then becomes MainMenu,
// CharacterSelect when that panel records itself.
void PanelManager::NavigateBack() {
    // With one entry there is nothing behind the current screen: stay where we are.
    if (navHistory_.size() < 2) return;
    Audio::Play("UI_BackPress");
    const PanelID current = navHistory_.back();
    navHistory_.pop_back();
    const PanelID previous = navHistory_.back();
    navHistory_.pop_back();
    ++historyVersion_;
    DisableScreen(current);
    EnableScreen(previous);
}

PanelID PanelManager::PeekLastScreen() const {
    return navHistory_.size() >= 2 ? navHistory_[navHistory_.size() - 2] : PanelID::MainMenu;
}

// Unwinds the history down to the target, hiding what was above it. From MainMenu,
// CharacterSelect, CharacterDetails, a return to MainMenu hides the last two and leaves one entry,
// and EnableScreen adds no duplicate because MainMenu is already on top.
void PanelManager::ReturnToScreen(PanelID panelID) {
    PanelID target = panelID;
    // If the fallback is not in the history either, the loop below empties it and the fallback is
    // still enabled.
    if (std::find(navHistory_.begin(), navHistory_.end(), target) == navHistory_.end()) target = FallbackReturnToPanel;
    while (!navHistory_.empty() && navHistory_.back() != target) {
        const PanelID top = navHistory_.back();
        navHistory_.pop_back();
        ++historyVersion_;
        // Screens that are already off or not in the table are passed over, which also avoids
        // DisableScreen's error.
        if (IsScreenEnabled(top)) DisableScreen(top);
    }
    EnableScreen(target);
}

// ---- the round's names ------------------------------------------------------------------------

bool PanelManager::Named(std::string_view name, PanelID& out) const {
    // out is written just on success, so callers must test the result before using it.
    if (std::optional<PanelID> id = PanelFromName(name)) {
        out = *id;
        return true;
    }
    Debug::LogWarning("Unable to transition Panel " + std::string(name));
    return false;
}

void PanelManager::SwitchToScreen(std::string_view from, std::string_view to) {
    PanelID a, b;
    // Both names are resolved before anything moves; one bad name is logged and the other still
    // takes effect.
    const bool hasFrom = Named(from, a), hasTo = Named(to, b);
    if (hasFrom) DisableScreen(a);
    if (hasTo) EnableScreen(b);
}

void PanelManager::SetPanelEnabled(std::string_view name, bool enabled) {
    PanelID id;
    if (!Named(name, id)) return;
    if (enabled)
        EnableScreen(id);
    else
        DisableScreen(id);
}

bool PanelManager::IsPanelShown(std::string_view name) const {
    // Asks PanelFromName directly, so an unknown name reads as not shown and logs nothing.
    std::optional<PanelID> id = PanelFromName(name);
    return id && IsScreenEnabled(*id);
}

// ---- content-facing forms ---------------------------------------------------------------------

bool PanelManager::ValidIndex(int panelId, const char* operation) const {
    if (IsPanelIndex(panelId)) return true;
    Debug::LogError(std::string("PanelManager.") + operation + ": " + std::to_string(panelId) + " is not a panel id");
    return false;
}

void PanelManager::DisableScreenIndex(int panelId) {
    if (ValidIndex(panelId, "DisableScreen")) DisableScreen(static_cast<PanelID>(panelId));
}
void PanelManager::SwitchToScreenIndex(int fromScreen, int toScreen) {
    // Unlike the form by name, one bad number here stops both halves.
    if (ValidIndex(fromScreen, "SwitchToScreen") && ValidIndex(toScreen, "SwitchToScreen"))
        SwitchToScreen(static_cast<PanelID>(fromScreen), static_cast<PanelID>(toScreen));
}
void PanelManager::EnableScreenInstantIndex(int panelId) {
    if (ValidIndex(panelId, "EnableScreenInstant")) EnableScreenInstant(static_cast<PanelID>(panelId));
}
void PanelManager::DisableScreenInstantIndex(int panelId) {
    if (ValidIndex(panelId, "DisableScreenInstant")) DisableScreenInstant(static_cast<PanelID>(panelId));
}
void PanelManager::TurnOffScreenImmediatelyIndex(int panelId) {
    if (ValidIndex(panelId, "TurnOffScreenImmediately")) TurnOffScreenImmediately(static_cast<PanelID>(panelId));
}
void PanelManager::EnableOnlyScreenIndex(int panelId) {
    if (ValidIndex(panelId, "EnableOnlyScreen")) EnableOnlyScreen(static_cast<PanelID>(panelId));
}
void PanelManager::ReturnToScreenIndex(int panelId) {
    if (ValidIndex(panelId, "ReturnToScreen")) ReturnToScreen(static_cast<PanelID>(panelId));
}

// ---- the debug overlay ------------------------------------------------------------------------

void PanelManager::LateUpdate() {
    if (OnScreenNavigationDebugging) RefreshDebugOverlay();
}

void PanelManager::RefreshDebugOverlay() {
    // Built on first use, unless content already supplied a label.
    if (!navigationDebugLabel) {
        GameObject* label = gameObject()->scene()->CreateGameObject("NavigationDebug", transform());
        auto* rect = label->AddComponent<RectTransform>();
        rect->SetAnchors({0.01f, 0.5f}, {0.01f, 0.5f});
        rect->SetPivot({0.0f, 0.5f});
        rect->SetSizeDelta({400.0f, 600.0f});
        Text* text = label->AddComponent<Text>();
        text->fontSize = 20;
        text->raycastTarget = false;
        navigationDebugLabel = text;
    }
    // Comparing versions spares rebuilding the text in frames where the history has not changed.
    if (shownHistoryVersion_ == historyVersion_) return;
    shownHistoryVersion_ = historyVersion_;
    std::string lines;
    for (size_t i = 0; i < navHistory_.size(); ++i) {
        if (i > 0) lines += "\n -> ";
        lines += PanelName(navHistory_[i]);
    }
    navigationDebugLabel->text = std::move(lines);
}

}  // namespace tw
