#pragma once
// The accessibility options, each stored through the key index and off until the player
// switches it on: reduced motion (no camera shake, no white flash) and a longer tap window (a
// short press jumps as a longer one, for players who press slowly).
#include <string_view>

#include "util/stored_keys.h"

namespace tw {

class Accessibility {
public:
    enum class Option { ReducedMotion, LongerTapWindow };
    static constexpr Option kOptions[] = {Option::ReducedMotion, Option::LongerTapWindow};
    // How much longer the tap window is with the option on.
    static constexpr float kLongerTapScale = 2.0f;

    static const StoredKey& KeyOf(Option option);
    static std::string_view NameOf(Option option);  // "reducedMotion", "longerTapWindow"
    static bool On(Option option);
    static void Set(Option option, bool on);  // stores and saves at once
    static void Toggle(Option option) { Set(option, !On(option)); }

    static bool ReducedMotion() { return On(Option::ReducedMotion); }
    // The body's minimum press time, longer with the option on.
    static float TapWindow(float base) { return On(Option::LongerTapWindow) ? base * kLongerTapScale : base; }
};

}  // namespace tw
