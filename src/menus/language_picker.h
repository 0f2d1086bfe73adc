#pragma once
// The settings screen's language page: one button per language (in Language order), each named
// in its own language; the current one carries a tick. Choosing one shows the interface in it at
// once, stores it for the next start, and closes the page.
#include <vector>

#include "platform/scene/component.h"

namespace tw {

class LanguagePicker : public Behaviour {
public:
    std::vector<Ref<GameObject>> ticks;  // one per language, in Language order

    MethodStatus Choose(int language);

    void OnEnable() override { RefreshTicks(); }
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void RefreshTicks();
};

}  // namespace tw
