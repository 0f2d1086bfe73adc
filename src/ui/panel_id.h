#pragma once
// Every full-screen or layered piece of the interface. The numbers size the panel table and are
// used by scene button bindings, so never renumber them.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/scene/fields.h"

namespace tw {

enum class PanelID : int32_t {
    MainMenu = 0,
    HUD = 1,
    EOR = 2,
    Popups = 3,
    Settings = 4,
    CharacterSelect = 5,
    Currency = 6,
    CharacterDetails = 7,
    Pause = 8,
    TitleScreen = 9,
    Nav = 10,
    CharacterUnlock = 11,
    FTUE = 12,
};
TW_ENUM(PanelID, MainMenu, HUD, EOR, Popups, Settings, CharacterSelect, Currency, CharacterDetails, Pause,
        TitleScreen, Nav, CharacterUnlock, FTUE)

inline constexpr int kPanelCount = 13;

// "Pause" for PanelID::Pause; "?" for a value outside the table.
std::string_view PanelName(PanelID id);
// The id named by its member name, or nothing.
std::optional<PanelID> PanelFromName(std::string_view name);
inline bool IsPanelIndex(long long value) { return value >= 0 && value < kPanelCount; }

}  // namespace tw
