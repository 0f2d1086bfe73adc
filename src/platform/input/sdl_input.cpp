#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <map>
#include <string>
#include <utility>

#include "platform/input/input.h"

namespace tw::SdlInput {
namespace {

// Which facade finger each physical source holds. Entries go stale when the facade is reset
// (tests, a new round of the harness); every use checks them against Input::IsDown.
struct Sources {
    int mouse = -1;
    int space = -1;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
};

Sources& S() {
    static Sources s;
    return s;
}

bool Held(int finger) { return finger >= 0 && Input::IsDown(finger); }

int PressNew(Vector2 at) {
    int id = Input::LowestFreeFinger();
    Input::Press(id, at);
    return id;
}

void ReleaseHeld(int& finger, bool canceled) {
    if (Held(finger)) Input::Release(finger, canceled);
    finger = -1;
}

Vector2 FromWindow(int x, int y, int h) { return {static_cast<float>(x), static_cast<float>(h - y)}; }
Vector2 FromNormalised(float x, float y, int w, int h) { return {x * w, (1.0f - y) * h}; }

}  // namespace

bool HandleEvent(const void* sdlEvent, int screenWidth, int screenHeight) {
    if (!sdlEvent) return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    Sources& s = S();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events made from the finger; the finger events count.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (!Held(s.mouse)) s.mouse = PressNew(FromWindow(e.button.x, e.button.y, screenHeight));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            ReleaseHeld(s.mouse, false);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !Held(s.mouse)) return false;
            Input::Move(s.mouse, FromWindow(e.motion.x, e.motion.y, screenHeight));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // made from the mouse
            auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            Vector2 at = FromNormalised(e.tfinger.x, e.tfinger.y, screenWidth, screenHeight);
            auto it = s.fingers.find(key);
            if (it != s.fingers.end() && !Held(it->second)) {
                s.fingers.erase(it);
                it = s.fingers.end();
            }
            if (e.type == SDL_FINGERDOWN) {
                if (it == s.fingers.end()) s.fingers[key] = PressNew(at);
                else Input::Move(it->second, at);
            } else if (it != s.fingers.end()) {
                Input::Move(it->second, at);
                if (e.type == SDL_FINGERUP) {
                    Input::Release(it->second);
                    s.fingers.erase(it);
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) return e.key.keysym.sym == SDLK_SPACE || e.key.keysym.sym == SDLK_ESCAPE ||
                                     e.key.keysym.sym == SDLK_AC_BACK;
            if (e.key.keysym.sym == SDLK_SPACE) {
                if (!Held(s.space)) s.space = PressNew({screenWidth * 0.5f, screenHeight * 0.5f});
                return true;
            }
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                Input::PressBack();
                return true;
            }
            if (e.key.keysym.sym >= SDLK_F1 && e.key.keysym.sym <= SDLK_F12) {
                Input::PressKey("F" + std::to_string(e.key.keysym.sym - SDLK_F1 + 1));
                return true;
            }
            return false;
        case SDL_KEYUP:
            if (e.key.keysym.sym != SDLK_SPACE) return false;
            ReleaseHeld(s.space, false);
            return true;
        case SDL_WINDOWEVENT:
            // A window that loses focus never hears the button come up: end what is held as
            // cancelled. The app still wants this event for its focus callbacks.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseHeld(s.mouse, true);
                ReleaseHeld(s.space, true);
                for (auto& [k, finger] : s.fingers)
                    if (Held(finger)) Input::Release(finger, true);
                s.fingers.clear();
            }
            return false;
        default:
            return false;
    }
}

}  // namespace tw::SdlInput
