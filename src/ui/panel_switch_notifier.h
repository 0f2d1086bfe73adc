#pragma once
// A scene button that leaves the panel it was created in for another one.
#include "platform/scene/component.h"
#include "ui/panel_id.h"

namespace tw {

class PanelSwitchNotifier : public Behaviour {
public:
    PanelID PanelToSwitchTo = PanelID::MainMenu;
    PanelID PanelToSwitchFrom = PanelID::MainMenu;

    void Switch();
    void BackButtonPressed();
    void BackButtonPressed(GameObject* panelToDismiss);

    void Awake() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
