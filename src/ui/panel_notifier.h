#pragma once
// A scene button's way to switch panels without code: show and hide lists, or leave the panel
// it sits in for another.
#include <vector>

#include "platform/scene/component.h"
#include "ui/panel_id.h"

namespace tw {

class Panel;

class PanelNotifier : public Behaviour {
public:
    PanelID panelToSwitchTo = PanelID::MainMenu;
    std::vector<PanelID> panelsToEnable;
    std::vector<PanelID> panelsToDisable;

    void TransitionAll();
    void Switch();
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    Ref<Panel> parentPanel;
};

// The nearest Panel at or above an object, or null with the error that names the object.
Panel* EnclosingPanel(GameObject* object);

}  // namespace tw
