/*
 * Flips an option by its index and mirrors the stored values in pairs of game objects, one shown
 * for on and one for off. Toggle changes the option in Accessibility and then calls Refresh, which
 * reads every option back; OnEnable runs the same Refresh. The page keeps no values of its own.
 */
#include "access/accessibility_page.h"

#include "access/accessibility.h"
#include "platform/automation/harness.h"
#include "platform/base/log.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"

namespace tw {

void AccessibilityPage::Toggle(int option) {
    constexpr int count = static_cast<int>(std::size(Accessibility::kOptions));
    // An index outside 0 to count - 1 is logged and changes nothing, since it would read past the
    // option table.
    if (option < 0 || option >= count) {
        Debug::LogWarning("AccessibilityPage: no option " + std::to_string(option));
        return;
    }
    Accessibility::Toggle(Accessibility::kOptions[option]);
    Refresh();
}

void AccessibilityPage::Refresh() {
    for (size_t i = 0; i < std::size(Accessibility::kOptions); ++i) {
        const bool on = Accessibility::On(Accessibility::kOptions[i]);
        // Either list may be shorter than the option table or hold an empty reference; that look
        // is then left alone.
        if (i < onLooks.size())
            if (GameObject* g = onLooks[i].get()) g->SetActive(on);
        if (i < offLooks.size())
            if (GameObject* g = offLooks[i].get()) g->SetActive(!on);
    }
}

void AccessibilityPage::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("onLooks", onLooks);
    v("offLooks", offLooks);
}

void AccessibilityPage::Methods(MethodTable& m) {
    m.Add("Toggle", &AccessibilityPage::Toggle);
    m.Add("Refresh", &AccessibilityPage::Refresh);
}

void RegisterAccessComponents() {
    ComponentRegistry::Get().Register<AccessibilityPage>("AccessibilityPage");
    Harness::AddStateProvider("access", [](nlohmann::ordered_json& state) {
        nlohmann::ordered_json access;
        for (Accessibility::Option o : Accessibility::kOptions) access[std::string(Accessibility::NameOf(o))] = Accessibility::On(o);
        state["access"] = std::move(access);
    });
}

}  // namespace tw
