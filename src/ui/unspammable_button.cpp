/*
 * Locks the button on a press and counts frame time in Update until it may be pressed again.
 */
#include "ui/unspammable_button.h"

#include "platform/scene/time.h"

namespace tw {

void UnspammableButton::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("timeBetweenPresses", timeBetweenPresses);
}

void UnspammableButton::Methods(MethodTable& m) { m.Add("Press", &UnspammableButton::Press); }

void UnspammableButton::Awake() {
    button_ = GetComponent<Button>();
    // The listener holds a Ref rather than a bare this, so a click after this component is gone
    // finds null.
    Ref<UnspammableButton> self(this);
    if (Button* b = button_.get())
        b->onClick.AddListener([self] {
            if (UnspammableButton* u = self.get()) u->Press();
        });
}

void UnspammableButton::Press() {
    timeSinceLastPress = 0.0f;
    if (Button* b = button_.get()) b->SetInteractable(false);
}

void UnspammableButton::Update() {
    Button* b = button_.get();
    // The frame that reaches the limit still returns: with 0.5 and frames of 0.25, the third
    // Update unlocks the button.
    if (timeSinceLastPress < timeBetweenPresses) {
        timeSinceLastPress += Time::deltaTime;
        return;
    }
    if (b && !b->interactable) b->SetInteractable(true);
}

}  // namespace tw
