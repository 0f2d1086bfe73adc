/*
 * Shows the ghost setting as a pair of objects and flips it on a press. The setting itself lives
 * in GhostRunner; Refresh only reads it back.
 */
#include "ghost/ghost_switch.h"

#include "ghost/ghost_runner.h"
#include "localisation/localisation.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/methods.h"
#include "platform/scene/game_object.h"

namespace tw {

void GhostSwitch::Toggle() {
    GhostRunner::SetEnabled(!GhostRunner::Enabled());
    Refresh();
}

// Both are redone each time the row appears, as language and setting may have changed while it was
// hidden.
void GhostSwitch::OnEnable() {
    FollowReadingDirection();
    Refresh();
}

namespace {
// Negates x, so 40 becomes -40 and a second call restores it.
void MirrorX(GameObject* object) {
    if (auto* rect = object ? object->GetComponent<RectTransform>() : nullptr) {
        const Vector2 p = rect->anchoredPosition();
        rect->SetAnchoredPosition({-p.x, p.y});
    }
}
}  // namespace

void GhostSwitch::FollowReadingDirection() {
    const bool rightToLeft = Localisation::CurrentLanguage() == Language::Arabic;
    // Mirroring is a flip, not a fixed placement, so it must run only when the direction really
    // changes.
    if (rightToLeft == mirrored_) return;
    mirrored_ = rightToLeft;
    if (Text* text = label.get()) {
        text->alignment = text->alignment == TextAnchor::MiddleLeft ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
        MirrorX(text->gameObject());
    }
    MirrorX(knobSwitch.get());
}

void GhostSwitch::Refresh() {
    const bool enabled = GhostRunner::Enabled();
    if (GameObject* o = on.get()) o->SetActive(enabled);
    if (GameObject* o = off.get()) o->SetActive(!enabled);
}

void GhostSwitch::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("on", on);
    v("off", off);
    v("label", label);
    v("knobSwitch", knobSwitch);
}

void GhostSwitch::Methods(MethodTable& m) { m.Add("Toggle", &GhostSwitch::Toggle); }

}  // namespace tw
