/*
 * Runs a single shared dialog through static calls: each display call fills in the text, rewires
 * the buttons it needs, chooses which buttons are visible and turns the panel on last. A press
 * closes the panel and then runs the caller's callback. Without an instance the display calls
 * return at once and their callbacks are dropped.
 */
#include "ui/ui_popup.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tw {

void UIPopup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("OkayButton", OkayButton);
    v("LeftButton", LeftButton);
    v("RightButton", RightButton);
    v("panel", panel);
    v("Description", Description);
}

void UIPopup::Methods(MethodTable& m) { m.Add("Close", &UIPopup::CloseFromButton); }

void UIPopup::Awake() {
    // A second dialog destroys its whole game object and returns before becoming owner, so the
    // first one keeps serving the static calls.
    if (instance && instance != this) {
        gameObject()->scene()->Destroy(gameObject());
        return;
    }
    instance = this;
    owner_ = true;
}

void UIPopup::OnDestroy() {
    if (owner_ && instance == this) instance = nullptr;
}

void UIPopup::Start() {
    // Looks each caption up once, so that later dialogs need not search the button's children
    // again.
    auto caption = [](const Ref<Button>& b) -> Text* {
        return b ? b->GetComponentInChildren<Text>(true) : nullptr;
    };
    okayCaption_ = caption(OkayButton);
    leftCaption_ = caption(LeftButton);
    rightCaption_ = caption(RightButton);
}

// Uses the caption stored by Start, or searches the button directly when none is stored, as when a
// dialog is requested before Start has run. Any button that is neither OkayButton nor LeftButton
// is taken to be the right one.
Text* UIPopup::CaptionOf(const Ref<Button>& button) {
    if (!instance || !button) return nullptr;
    if (button == instance->OkayButton) return instance->okayCaption_ ? instance->okayCaption_.get() : button->GetComponentInChildren<Text>(true);
    if (button == instance->LeftButton) return instance->leftCaption_ ? instance->leftCaption_.get() : button->GetComponentInChildren<Text>(true);
    return instance->rightCaption_ ? instance->rightCaption_.get() : button->GetComponentInChildren<Text>(true);
}

void UIPopup::Wire(const Ref<Button>& button, std::function<void()> callback) {
    if (!button) return;
    // The buttons are reused by every dialog, so the callbacks of the previous one must go first
    // or they would fire again.
    button->onClick.RemoveAllListeners();
    // Added ahead of the callback so that a callback which opens another dialog does not have it
    // hidden by this same press.
    button->onClick.AddListener([] { Close(); });
    if (callback) button->onClick.AddListener(std::move(callback));
}

void UIPopup::DisplayTextOptions(const std::string& description, std::function<void()> leftButtonCallback,
                                 std::function<void()> rightButtonCallback, const std::string& leftButtonText,
                                 const std::string& rightButtonText) {
    UIPopup* p = instance;
    if (!p) return;
    if (p->Description) p->Description->text = description;
    if (Text* t = CaptionOf(p->LeftButton)) t->text = leftButtonText;
    Wire(p->LeftButton, std::move(leftButtonCallback));
    if (Text* t = CaptionOf(p->RightButton)) t->text = rightButtonText;
    Wire(p->RightButton, std::move(rightButtonCallback));
    if (p->LeftButton) p->LeftButton->gameObject()->SetActive(true);
    if (p->RightButton) p->RightButton->gameObject()->SetActive(true);
    if (p->OkayButton) p->OkayButton->gameObject()->SetActive(false);
    if (p->panel) p->panel->SetActive(true);
}

void UIPopup::DisplayTextOptions(const std::string& description, const std::string&, const std::string&) {
    // Both callbacks are empty, so either button merely closes the dialog.
    DisplayTextOptions(description, {}, {}, "Yes", "No");
}

void UIPopup::DisplayTextSingleButton(const std::string& description, const std::string& buttonText,
                                      std::function<void()> buttonCallback) {
    // A message the player must see gets one button rather than nothing at all.
    UIPopup* p = instance;
    if (!p) return;
    if (p->Description) p->Description->text = description;
    if (Text* t = CaptionOf(p->OkayButton)) t->text = buttonText;
    Wire(p->OkayButton, std::move(buttonCallback));
    if (p->OkayButton) p->OkayButton->gameObject()->SetActive(true);
    if (p->LeftButton) p->LeftButton->gameObject()->SetActive(false);
    if (p->RightButton) p->RightButton->gameObject()->SetActive(false);
    if (p->panel) p->panel->SetActive(true);
}

void UIPopup::DisplayCoinRewardedTextOptions(const std::string& description, const std::string& coinText,
                                             const std::string& leftButtonText, const std::string& rightButtonText,
                                             std::function<void()> leftButtonCallback,
                                             std::function<void()> rightButtonCallback) {
    // The coin text becomes a second line of the description: "Well done" and "50 coins" show one
    // above the other.
    DisplayTextOptions(description + "\n" + coinText, std::move(leftButtonCallback), std::move(rightButtonCallback),
                       leftButtonText, rightButtonText);
}

void UIPopup::Close() {
    // Only hides the panel; texts and listeners stay until the next display call replaces them.
    if (instance && instance->panel) instance->panel->SetActive(false);
}

bool UIPopup::IsOpen() { return instance && instance->panel && instance->panel->activeSelf(); }

}  // namespace tw
