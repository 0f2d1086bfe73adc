/*
 * Converts between panel ids and their member names through the enum's name table; a failed lookup
 * gives "?" or an empty optional.
 */
#include "ui/panel_id.h"

namespace tw {

std::string_view PanelName(PanelID id) {
    const std::string* name = EnumInfoOf<PanelID>().NameOf(static_cast<long long>(id));
    return name ? std::string_view(*name) : std::string_view("?");
}

std::optional<PanelID> PanelFromName(std::string_view name) {
    long long value = 0;
    if (!EnumInfoOf<PanelID>().ValueOf(name, value)) return std::nullopt;
    return static_cast<PanelID>(value);
}

}  // namespace tw
