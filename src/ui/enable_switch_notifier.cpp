#include "ui/enable_switch_notifier.h"

namespace tw {

void EnableSwitchNotifier::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("key", type);  // "type" names the component in content
}

void EnableSwitchNotifier::Methods(MethodTable& m) { m.Add("Notify", &EnableSwitchNotifier::Notify); }

}  // namespace tw
