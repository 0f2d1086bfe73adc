/*
 * Binds a popup layout's id and optional parts to their field names, and turns a popup id into
 * text for messages.
 */
#include "ui/popup_window_container.h"

namespace tw {

void PopupWindowContainer::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("popupId", popupId);
    v("cancelButton", cancelButton);
    v("titleText", titleText);
    v("messageText", messageText);
    v("confirmButtonText", confirmButtonText);
    v("cancelButtonText", cancelButtonText);
    v("imageContainer", imageContainer);
}

std::string_view PopupIdName(PopupWindowContainer::PopupIDs id) {
    const std::string* name = EnumInfoOf<PopupWindowContainer::PopupIDs>().NameOf(static_cast<long long>(id));
    // A value without a name gives "?". Otherwise the view refers to the enum table's own string
    // without copying it.
    return name ? std::string_view(*name) : std::string_view("?");
}

}  // namespace tw
