#pragma once
// The game's own request to close the app (a quit prompt answered yes). The window loop ends
// at the next frame; a scripted run only logs it and goes on.
namespace tw::Application {

void Quit();
bool quitRequested();
void ResetQuit();  // for tests and a fresh start

}  // namespace tw::Application
