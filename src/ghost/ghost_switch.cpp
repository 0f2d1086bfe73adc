#include "ghost/ghost_switch.h"

#include "ghost/ghost_runner.h"
#include "platform/scene/methods.h"
#include "platform/scene/game_object.h"

namespace tw {

void GhostSwitch::Toggle() {
    GhostRunner::SetEnabled(!GhostRunner::Enabled());
    Refresh();
}

void GhostSwitch::OnEnable() { Refresh(); }

void GhostSwitch::Refresh() {
    const bool enabled = GhostRunner::Enabled();
    if (GameObject* o = on.get()) o->SetActive(enabled);
    if (GameObject* o = off.get()) o->SetActive(!enabled);
}

void GhostSwitch::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("on", on);
    v("off", off);
}

void GhostSwitch::Methods(MethodTable& m) { m.Add("Toggle", &GhostSwitch::Toggle); }

}  // namespace tw
