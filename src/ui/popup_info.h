#pragma once
// A popup request: which layout, which strings, an optional picture, and what answering it does.
// Whoever queues it owns it; the queue holds it by reference until it is shown.
#include <functional>
#include <string>
#include <vector>

#include "localisation/loc_ids.h"
#include "platform/gui/button.h"
#include "ui/popup_window_container.h"

namespace tw {

struct PopupInfo {
    PopupWindowContainer::PopupIDs popupId = PopupWindowContainer::PopupIDs::Default;
    LocIDs titleLabelsID = LocIDs::None;  // None leaves the label as it is; so for the others
    Ref<GameObject> imagePrefab;
    LocIDs messageLabelsID = LocIDs::None;
    std::vector<std::string> messageSubstrings;
    LocIDs confirmLabelsID = LocIDs::None;
    LocIDs cancelLabelsID = LocIDs::None;
    LocIDs messageOverrideAndroid = LocIDs::None;
    ClickEvent confirmEvent;
    ClickEvent cancelEvent;
    std::function<void()> confirmCallback;
    std::function<void()> cancelCallback;

    PopupInfo() = default;
    PopupInfo(LocIDs title, Ref<GameObject> image, LocIDs message, LocIDs confirm, PopupWindowContainer::PopupIDs id,
              std::vector<std::string> substrings = {}, std::function<void()> onConfirm = {},
              std::function<void()> onCancel = {})
        : popupId(id),
          titleLabelsID(title),
          imagePrefab(image),
          messageLabelsID(message),
          messageSubstrings(std::move(substrings)),
          confirmLabelsID(confirm),
          confirmCallback(std::move(onConfirm)),
          cancelCallback(std::move(onCancel)) {}

    void Fields(FieldVisitor& v);
};

// Whether an event list has anything to call (set in content or added by code).
bool HasListeners(const ClickEvent& event);

}  // namespace tw
