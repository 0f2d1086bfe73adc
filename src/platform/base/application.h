#pragma once
// The game's own request to close the app (a quit prompt answered yes). The window loop ends
// at the next frame; a scripted run only logs it and goes on.
namespace tw::Application {

void Quit();
bool quitRequested();
void ResetQuit();  // for tests and a fresh start

// The frame rate the window keeps to where the display does not pace it (vsync); 0 leaves it to
// the command line's --fps. Set by the game's shell.
void SetTargetFrameRate(int framesPerSecond);
int TargetFrameRate();

// The resolution reduction for slow machines: whether the player asked for it (--downscale), and
// the game's request to draw at another resolution, which the app takes after the frame.
void SetDownscaleWanted(bool wanted);
bool DownscaleWanted();
void RequestResolution(int width, int height);
bool TakeResolutionRequest(int& width, int& height);  // false when nothing is asked

}  // namespace tw::Application
