#pragma once
// A switchable logger for areas that are noisy while being worked on (the cross promotion, say):
// Console logs everything, ConsoleErrorsOnly only warnings and errors, OnScreen everything to the
// developer overlay too (it shows the engine log), None nothing.
#include <string_view>

#include "platform/scene/fields.h"

namespace tw {

enum class DebugTypes : int { None = 0, Console = 1, ConsoleErrorsOnly = 2, OnScreen = 3 };
TW_ENUM(DebugTypes, None, Console, ConsoleErrorsOnly, OnScreen)

class DebugLogging {
public:
    DebugTypes DebugType = DebugTypes::Console;

    void Log(std::string_view message) const;
    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;
    // Whether a line of this kind is written at all.
    bool Writes(bool isErrorOrWarning) const;
};

}  // namespace tw
