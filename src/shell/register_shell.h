#pragma once

namespace tw {

// The app shell: App, Framerate, ResolutionDownScaler, NotchLayout, ShareScreenButton,
// ShareScreenSet, DebugButton; the harness's "key" command and the "shell" and "share" parts of
// its state.
void RegisterShellComponents();

}  // namespace tw
