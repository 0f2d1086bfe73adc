/*
 * Puts the popup queue on screen using the popup panel and the containers under this object. Awake
 * registers it with the PanelManager, and Start has the panel's disable callback resume the queue.
 * The base class calls ShowContainer to pick a layout and then Show to enable the panel. Meanwhile
 * Update watches for a layer with nothing visible on it and sends it off after a short grace time.
 */
#include "ui/popup_window_ui.h"

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "ui/panel.h"
#include "ui/panel_manager.h"

namespace tw {

namespace {
constexpr float kAllOffGrace = 0.25f;
bool ActiveInHierarchy(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
}  // namespace

void PopupWindowUI::Fields(FieldVisitor& v) {
    PopupMessageBase::Fields(v);
    v("fppPopup", fppPopup);
    v("rateMePopup", rateMePopup);
    v("notificationsPopup", notificationsPopup);
    v("timeAllOff", timeAllOff);
}

void PopupWindowUI::Methods(MethodTable& m) {
    PopupMessageBase::Methods(m);
    m.Add("Show", &PopupWindowUI::Show);
    m.Add("Hide", &PopupWindowUI::Hide);
    m.Add("IsShowing", &PopupWindowUI::IsShowing);
    m.Add("DisableAll", &PopupWindowUI::DisableAll);
}

void PopupWindowUI::Awake() {
    // The first controller to wake takes the slot and later ones leave it alone. OnDestroy
    // therefore clears it only if it still holds this object.
    if (PanelManager* manager = PanelManager::Instance; manager && !manager->popupController)
        manager->popupController = this;
}

void PopupWindowUI::OnDestroy() {
    if (PanelManager* manager = PanelManager::Instance; manager && manager->popupController.get() == this)
        manager->popupController = Ref<PopupMessageBase>();
    if (PopupHook::instance == this) PopupHook::instance = nullptr;
}

namespace {
LocIDs StringId(const std::string& name) {
    // An empty name quietly means None, while an unknown one is logged first. Both leave the
    // label's text as it is.
    if (name.empty()) return LocIDs::None;
    long long value = 0;
    if (EnumInfoOf<LocIDs>().ValueOf(name, value)) return static_cast<LocIDs>(value);
    Debug::LogError("Popup: no string id '" + name + "'");
    return LocIDs::None;
}
}  // namespace

void PopupWindowUI::CloseOpen() {
    // The open popup's callbacks are dropped without being run. Requests still waiting in the
    // queue are kept.
    ConfirmCallback = nullptr;
    CancelCallback = nullptr;
    if (IsShowing()) Hide();
}

void PopupWindowUI::Queue(const std::string& title, const std::string& message, const std::string& confirm,
                          const std::string& substring) {
    std::vector<std::string> substrings;
    // An empty substring adds no entry, so the message gets an empty list and not a list with one
    // blank string.
    if (!substring.empty()) substrings.push_back(substring);
    PopupOrQueue(PopupInfo(StringId(title), {}, StringId(message), StringId(confirm), PopupWindowContainer::PopupIDs::Default,
                           std::move(substrings)));
}

void PopupWindowUI::Start() {
    if (PanelManager* manager = PanelManager::Instance)
        manager->SetPanelDisableCallback(PopupPanelId, [this] { PanelTransitionCallback(); });
}

void PopupWindowUI::Show() {
    if (PanelManager* manager = PanelManager::Instance) manager->EnableScreen(PopupPanelId);
}

void PopupWindowUI::Hide() {
    if (PanelManager* manager = PanelManager::Instance) manager->DisableScreen(PopupPanelId);
}

bool PopupWindowUI::IsShowing() const {
    const PanelManager* manager = PanelManager::Instance;
    // The state is read from the manager and not stored here, so it follows panel changes made
    // elsewhere.
    return manager && manager->IsScreenEnabled(PopupPanelId);
}

const std::vector<Ref<PopupWindowContainer>>& PopupWindowUI::popups() {
    // The hierarchy is searched once, on first use, so containers added later are not found. Loops
    // over the list skip empty references.
    if (!looked_) {
        looked_ = true;
        for (PopupWindowContainer* c : gameObject()->GetComponentsInChildren<PopupWindowContainer>(true))
            popups_.emplace_back(c);
    }
    return popups_;
}

PopupWindowContainer* PopupWindowUI::ShowContainer(PopupWindowContainer::PopupIDs popupId) {
    PopupWindowContainer* found = nullptr;
    for (const Ref<PopupWindowContainer>& c : popups()) {
        if (!c) continue;
        const bool match = c->popupId == popupId;
        // Matching containers are switched on and the rest off in one pass. If two share an id,
        // both turn on and the last is returned. With no match all end up off, and the null result
        // makes TryShowNext drop the request.
        c->gameObject()->SetActive(match);
        if (match) found = c.get();
    }
    return found;
}

void PopupWindowUI::DisableAll() {
    for (const Ref<PopupWindowContainer>& c : popups())
        if (c) c->gameObject()->SetActive(false);
}

PopupWindowContainer* PopupWindowUI::ShownContainer() {
    if (!gameObject()->activeInHierarchy()) return nullptr;
    for (const Ref<PopupWindowContainer>& c : popups())
        if (c && c->gameObject()->activeInHierarchy()) return c.get();
    return nullptr;
}

void PopupWindowUI::Update() {
    bool anything = ActiveInHierarchy(fppPopup) || ActiveInHierarchy(rateMePopup) || ActiveInHierarchy(notificationsPopup);
    for (const Ref<PopupWindowContainer>& c : popups())
        if (c && c->gameObject()->activeInHierarchy()) anything = true;
    if (anything) {
        // Anything visible restarts the countdown, so a brief gap between two popups doesn't close
        // the layer.
        timeAllOff = kAllOffGrace;
        return;
    }
    // With frames of 0.1 seconds, 0.25 falls to 0.15, 0.05 and then below zero, so the third empty
    // frame closes the layer.
    timeAllOff -= Time::deltaTime;
    if (timeAllOff > 0.0f) return;
    // Restarting the countdown spaces out repeats: if the layer stays empty and active, the
    // transition is asked for again after another grace time, not on every frame.
    timeAllOff = kAllOffGrace;
    if (PanelManager* manager = PanelManager::Instance)
        if (Panel* layer = manager->panel(PopupPanelId)) layer->Transition(Panel::offTransitionName);
}

}  // namespace tw
