#include "services/debug_logging.h"

#include "platform/base/log.h"

namespace tw {

bool DebugLogging::Writes(bool isErrorOrWarning) const {
    switch (DebugType) {
        case DebugTypes::None: return false;
        case DebugTypes::Console:
        case DebugTypes::OnScreen: return true;
        case DebugTypes::ConsoleErrorsOnly: return isErrorOrWarning;
    }
    return false;
}

// The on-screen console is the developer overlay, which shows the engine log: both paths are one.
void DebugLogging::Log(std::string_view message) const {
    if (Writes(false)) Debug::Log(message);
}

void DebugLogging::LogWarning(std::string_view message) const {
    if (Writes(true)) Debug::LogWarning(message);
}

void DebugLogging::LogError(std::string_view message) const {
    if (Writes(true)) Debug::LogError(message);
}

}  // namespace tw
