#pragma once
// The window's input source: SDL events into the input facade. The event is passed untyped so
// that headers the game includes stay free of SDL.
namespace tw::SdlInput {

// Feeds one SDL_Event (pass its address). screenWidth/screenHeight are the window's size in the
// same pixels as the event's coordinates; positions become screen pixels with the origin at the
// bottom left. Returns true when the event was an input event it used.
bool HandleEvent(const void* sdlEvent, int screenWidth, int screenHeight);

}  // namespace tw::SdlInput
