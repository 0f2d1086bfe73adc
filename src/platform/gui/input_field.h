#pragma once
// A one-line text entry: a click gives it focus, typed text goes in (up to characterLimit
// characters), backspace takes the last character out, enter ends editing. A caret blinks
// after the text while it has focus; the placeholder shows while it is empty.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/button.h"
#include "platform/gui/gui_draw.h"
#include "platform/gui/text_label.h"

namespace tw {

class TextEvent {
public:
    void AddListener(std::function<void(const std::string&)> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(const std::string& value) {
        auto copy = listeners_;
        for (auto& fn : copy) fn(value);
    }

private:
    std::vector<std::function<void(const std::string&)>> listeners_;
};

class InputField : public Selectable, public IPointerClickHandler, public IDrawAfterChildren {
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0;  // characters (not bytes); 0 = no limit
    float caretBlinkRate = 1.7f;  // blinks per second; 0 = steady
    float caretWidth = 4.0f;      // interface units
    Color caretColor{0.16f, 0.16f, 0.25f, 1.0f};
    TextEvent onValueChanged;
    TextEvent onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string value);  // cut to the limit; tells onValueChanged when it changed
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const;
    static InputField* focused();
    void ActivateInputField();
    void DeactivateInputField();  // tells onEndEdit

    // What typing does (SDL text events arrive here too, through TextInput).
    void InsertText(std::string_view utf8);
    void Backspace();
    void Submit();  // enter: ends editing

    bool caretVisible() const;
    static size_t CountCharacters(std::string_view utf8);

    void OnPointerClick(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void DrawAfterChildren(GuiPainter& painter, float groupAlpha) override;
    void Fields(FieldVisitor& v) override;

private:
    void ShowText();
    std::string text_;
    double focusTime_ = 0;
};

// Typed text for the focused input field. The window's text and key events are fed here; tests
// and the harness feed it directly. Delivered once per frame by the interface system.
namespace TextInput {
enum class Key { Backspace, Enter };
void Feed(std::string_view utf8);
void FeedKey(Key key);
void Deliver();
void Clear();
}  // namespace TextInput

}  // namespace tw
