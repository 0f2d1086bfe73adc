#pragma once
// Scene buttons that queue a popup: by layout alone, or with a record set up in the scene.
#include "platform/scene/component.h"
#include "ui/popup_info.h"

namespace tw {

class PopupWindowNotifier : public Behaviour {
public:
    PopupWindowContainer::PopupIDs popupId = PopupWindowContainer::PopupIDs::Default;
    void ShowPopup();
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

class PopupWindowNotifierWithPopulate : public Behaviour {
public:
    std::shared_ptr<PopupInfo> popupInfo = std::make_shared<PopupInfo>();
    void ShowPopup();
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
