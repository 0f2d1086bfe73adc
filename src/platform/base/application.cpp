/*
 * Keeps process-wide requests about quitting, frame rate, downscaling and resolution. The setters
 * merely record a wish; other code has to poll for it and act.
 */
#include "platform/base/application.h"

#include "platform/base/log.h"

namespace tw::Application {

namespace {
bool requested = false;
int targetFrameRate = 0;
bool downscaleWanted = false;
int requestedWidth = 0, requestedHeight = 0;
}

void Quit() {
    // Repeated calls are logged once until ResetQuit.
    if (!requested) Debug::Log("Application quit requested");
    requested = true;
}

bool quitRequested() { return requested; }
void ResetQuit() { requested = false; }

void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0; }
int TargetFrameRate() { return targetFrameRate; }

void SetDownscaleWanted(bool wanted) { downscaleWanted = wanted; }
bool DownscaleWanted() { return downscaleWanted; }

void RequestResolution(int width, int height) {
    requestedWidth = width;
    requestedHeight = height;
}

// Hands a request over once, then clears it. A later request replaces a waiting one, and a size of
// 0 or less counts as none.
bool TakeResolutionRequest(int& width, int& height) {
    if (requestedWidth <= 0 || requestedHeight <= 0) return false;
    width = requestedWidth;
    height = requestedHeight;
    requestedWidth = requestedHeight = 0;
    return true;
}

}  // namespace tw::Application
