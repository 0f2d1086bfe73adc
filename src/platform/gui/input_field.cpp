/*
 * Routes typed input to at most one focused field at a time. SDL events and direct Feed or FeedKey
 * calls go into one queue; Deliver empties it and turns each entry into InsertText, Backspace or
 * Submit on the field focused at that moment. Edits go through SetText, which cuts to the limit,
 * refreshes the labels and reports a real change. ActivateInputField takes the focus and connects
 * SDL; DeactivateInputField undoes both and then reports the end of editing.
 */
#include "platform/gui/input_field.h"

#include <SDL.h>

#include <cmath>
#include <mutex>

#include "platform/input/input.h"
#include "platform/scene/time.h"

namespace tw {
namespace {

// Not owned. OnDestroy clears it so that it can't outlive the field.
InputField* g_focused = nullptr;

// Text and keys share one queue so their order survives: "ab", Backspace, "c" ends as "ac". key
// counts only when isKey is set, text only when it isn't.
struct Pending {
    bool isKey = false;
    TextInput::Key key = TextInput::Key::Enter;
    std::string text;
};
// Guards g_pending, because SDL may run an event watch on the thread that posts the event.
std::mutex g_mutex;
std::vector<Pending> g_pending;

// The window's events reach us through an SDL event watch, so the input layer's own event
// handling stays as it is.
int WatchSdl(void*, SDL_Event* e) {
    if (!g_focused) return 0;
    if (e->type == SDL_TEXTINPUT) TextInput::Feed(e->text.text);
    else if (e->type == SDL_KEYDOWN) {
        SDL_Keycode k = e->key.keysym.sym;
        if (k == SDLK_BACKSPACE) TextInput::FeedKey(TextInput::Key::Backspace);
        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) TextInput::FeedKey(TextInput::Key::Enter);
    }
    return 0;
}

// Without SDL video this does nothing, and a field can still be focused and fed through TextInput.
void ConnectSdl(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_DelEventWatch(WatchSdl, nullptr);  // SDL may have been restarted since: add it afresh
    if (on) {
        SDL_AddEventWatch(WatchSdl, nullptr);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// UTF-8 bytes of the form 10xxxxxx. In "é" (C3 A9) only A9 matches, so counting the other bytes
// counts code points.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

size_t InputField::CountCharacters(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

namespace {
// The first `limit` characters of s (whole characters only).
std::string CutTo(std::string s, int limit) {
    if (limit <= 0) return s;
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // This byte would begin character limit + 1. With limit 2, "aéb" (61 C3 A9 62) stops at i
        // = 3 and keeps "aé".
        if (chars == static_cast<size_t>(limit)) return s.substr(0, i);
        ++chars;
    }
    return s;
}
}  // namespace

void InputField::SetTextWithoutNotify(std::string value) {
    text_ = CutTo(std::move(value), characterLimit);
    ShowText();
}

void InputField::SetText(std::string value) {
    // Compared after the cut, so typing into a full field raises no event.
    std::string old = text_;
    SetTextWithoutNotify(std::move(value));
    if (text_ != old) onValueChanged.Invoke(text_);
}

bool InputField::isFocused() const { return g_focused == this; }
InputField* InputField::focused() { return g_focused; }

void InputField::ActivateInputField() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    if (g_focused == this) return;
    // The old field's onEndEdit listeners run here, before this field has the focus.
    if (g_focused) g_focused->DeactivateInputField();
    g_focused = this;
    focusTime_ = Time::unscaledTime;
    ConnectSdl(true);
}

void InputField::DeactivateInputField() {
    if (g_focused != this) return;
    // Cleared before the listeners run, so one that disables or deactivates this field again
    // returns at the check above.
    g_focused = nullptr;
    ConnectSdl(false);
    onEndEdit.Invoke(text_);
}

void InputField::InsertText(std::string_view utf8) {
    std::string add;
    for (char c : utf8) {
        // A line break submits: "ab\ncd" adds "ab", ends editing and drops "cd".
        if (c == '\n' || c == '\r') {
            if (!add.empty()) SetText(text_ + add);
            Submit();
            return;
        }
        // Other bytes below 0x20 are dropped. The cast matters where char is signed: UTF-8 bytes
        // above 0x7F would be negative and lost.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') add += c == '\t' ? ' ' : c;
    }
    if (!add.empty()) SetText(text_ + add);
    focusTime_ = Time::unscaledTime;  // the caret stays lit while typing
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back to the lead byte so a character goes whole: "aé" is 3 bytes, i moves from 2 to 1,
    // and "a" remains.
    size_t i = text_.size() - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text_[i]))) --i;
    SetText(text_.substr(0, i));
    focusTime_ = Time::unscaledTime;
}

void InputField::Submit() { DeactivateInputField(); }

bool InputField::caretVisible() const {
    if (!isFocused()) return false;
    if (caretBlinkRate <= 0) return true;
    // At 1.7 blinks per second a period is about 0.59 s, and the caret is lit for the first half,
    // counted from focusTime_.
    double period = 1.0 / caretBlinkRate;
    return std::fmod(Time::unscaledTime - focusTime_, period) < period * 0.5;
}

void InputField::ShowText() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Text* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    // Repeated here because Fields changes text_ without touching the labels.
    ShowText();
    if (!isFocused()) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A press anywhere else ends editing.
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.phase != TouchPhase::Began) continue;
        GameObject* hit = EventSystem::Raycast(t.position);
        bool mine = false;
        // Climbs from the hit object, so a press on a child such as the label counts as this
        // field's own.
        for (Transform* p = hit ? hit->transform() : nullptr; p && !mine; p = p->parent()) mine = p == transform();
        if (!mine) {
            DeactivateInputField();
            return;
        }
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnDestroy() {
    // Drops the focus without calling onEndEdit, so no listener runs during destruction.
    if (g_focused == this) g_focused = nullptr;
}

void InputField::DrawAfterChildren(GuiPainter& p, float alpha) {
    Text* t = textComponent.get();
    if (!t || !caretVisible() || !t->isActiveAndEnabled()) return;
    Vector3 s = t->transform()->lossyScale();
    p.Begin(t->transform(), std::fabs(s.x));
    Vector2 at = t->caretBottom();
    float h = t->caretHeight() * 0.8f;
    Color c = caretColor;
    c.a *= alpha;
    p.Quad({at.x + caretWidth * 0.25f, at.y + t->caretHeight() * 0.1f, caretWidth, h}, c, nullptr);
}

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("characterLimit", characterLimit);
    v("caretBlinkRate", caretBlinkRate);
    v("caretWidth", caretWidth);
    v("caretColor", caretColor);
    // The visitor may overwrite this copy. characterLimit is visited earlier, so the cut uses the
    // loaded limit.
    std::string t = text_;
    v("text", t);
    text_ = CutTo(t, characterLimit);
}

namespace TextInput {
void Feed(std::string_view utf8) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.push_back({false, Key::Enter, std::string(utf8)});
}
void FeedKey(Key key) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.push_back({true, key, {}});
}
void Deliver() {
    std::vector<Pending> items;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Swapped out so that the lock is free while listeners run; one that calls Feed would
        // otherwise block on it. What it adds waits for the next Deliver.
        items.swap(g_pending);
    }
    for (const Pending& p : items) {
        // Read again for each entry, since a listener may have moved or ended the focus.
        InputField* f = g_focused;
        if (!f) return;  // editing ended: the rest goes nowhere
        if (!p.isKey) f->InsertText(p.text);
        else if (p.key == Key::Backspace) f->Backspace();
        else f->Submit();
    }
}
void Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.clear();
}
}  // namespace TextInput

}  // namespace tw
