#include "platform/base/application.h"

#include "platform/base/log.h"

namespace tw::Application {

namespace {
bool requested = false;
}

void Quit() {
    if (!requested) Debug::Log("Application quit requested");
    requested = true;
}

bool quitRequested() { return requested; }
void ResetQuit() { requested = false; }

}  // namespace tw::Application
