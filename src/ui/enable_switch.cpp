/*
 * Applies a published yes or no to three lists of scene targets.
 */
#include "ui/enable_switch.h"

#include "platform/base/log.h"

namespace tw {

void EnableSwitch::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("key", type);  // "type" names the component in content
    v("enabledStateObjects", enabledStateObjects);
    v("enabledStateComponents", enabledStateComponents);
    v("disabledStateObjects", disabledStateObjects);
}

void EnableSwitch::Methods(MethodTable& m) { m.Add("SetEnabled", &EnableSwitch::SetEnabledState); }

void EnableSwitch::OnEnable() {
    // Keeps a repeated enable from registering twice.
    if (registered_) return;
    // The switch has no single target of its own, so null is passed in its place.
    RegisterDisplayField(this, nullptr, type);
}

// Empty references are skipped. The disabled list goes last, so an object in both object lists
// ends up inactive for true and active for false.
void EnableSwitch::SetEnabledState(bool enable) {
    for (const Ref<GameObject>& g : enabledStateObjects)
        if (GameObject* o = g.get()) o->SetActive(enable);
    for (const Ref<Behaviour>& c : enabledStateComponents)
        if (Behaviour* b = c.get()) b->SetEnabled(enable);
    for (const Ref<GameObject>& g : disabledStateObjects)
        if (GameObject* o = g.get()) o->SetActive(!enable);
}

// With several targets there is no one object to hide or show, so both calls only log a warning.
void EnableSwitch::HideField() { Debug::LogWarning("EnableSwitch on '" + name() + "' cannot be hidden; switch it instead"); }

void EnableSwitch::ShowField() { Debug::LogWarning("EnableSwitch on '" + name() + "' cannot be shown; switch it instead"); }

}  // namespace tw
