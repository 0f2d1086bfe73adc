/*
 * Binds a popup record's content-set values to their field names and tells whether a click event
 * has calls.
 */
#include "ui/popup_info.h"

namespace tw {

void PopupInfo::Fields(FieldVisitor& v) {
    v("popupId", popupId);
    v("titleLabelsID", titleLabelsID);
    v("imagePrefab", imagePrefab);
    v("messageLabelsID", messageLabelsID);
    v("messageSubstrings", messageSubstrings);
    v("confirmLabelsID", confirmLabelsID);
    v("cancelLabelsID", cancelLabelsID);
    v("messageOverrideAndroid", messageOverrideAndroid);
    // Only the event's call list is bound. The two std::function callbacks can be set from code
    // alone.
    v("confirmEvent", confirmEvent.calls);
    v("cancelEvent", cancelEvent.calls);
}

bool HasListeners(const ClickEvent& event) { return !event.calls.empty(); }

}  // namespace tw
