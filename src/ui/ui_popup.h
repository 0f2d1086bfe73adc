/*
 * Declares a dialog that callers use without holding a reference: the static functions act on
 * whichever component claimed the instance pointer. Because all callers share the same buttons and
 * text, a new display call replaces the dialog already showing.
 */
#pragma once
// The old two-button dialog, outside the popup queue. One per scene; everything is static.
#include <functional>
#include <string>

#include "platform/gui/button.h"
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class UIPopup : public Behaviour {
public:
    // Null until Awake has run and again once the owner is destroyed; in between, every static
    // call works on this object.
    static inline UIPopup* instance = nullptr;

    Ref<Button> OkayButton;
    Ref<Button> LeftButton;
    Ref<Button> RightButton;
    // The object switched on and off to show the dialog; IsOpen reads its active flag, so no
    // separate open state is kept.
    Ref<GameObject> panel;
    Ref<Text> Description;

    // Either callback may be empty, in which case its button only closes the dialog.
    static void DisplayTextOptions(const std::string& description, std::function<void()> leftButtonCallback,
                                   std::function<void()> rightButtonCallback, const std::string& leftButtonText,
                                   const std::string& rightButtonText);
    // The captions given here are not used: the dialog says "Yes" and "No".
    static void DisplayTextOptions(const std::string& description, const std::string& leftButtonText,
                                   const std::string& rightButtonText);
    static void DisplayTextSingleButton(const std::string& description, const std::string& buttonText,
                                        std::function<void()> buttonCallback);
    static void DisplayCoinRewardedTextOptions(const std::string& description, const std::string& coinText,
                                               const std::string& leftButtonText, const std::string& rightButtonText,
                                               std::function<void()> leftButtonCallback,
                                               std::function<void()> rightButtonCallback);
    static void Close();
    static bool IsOpen();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    // A member wrapper, so that the method table can bind the static Close under an instance
    // method.
    void CloseFromButton() { Close(); }
    static Text* CaptionOf(const Ref<Button>& button);
    static void Wire(const Ref<Button>& button, std::function<void()> callback);

    // Filled in Start and empty before it, which CaptionOf allows for.
    Ref<Text> okayCaption_, leftCaption_, rightCaption_;
    bool owner_ = false;
};

}  // namespace tw
