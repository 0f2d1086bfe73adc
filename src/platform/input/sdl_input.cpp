/*
 * Turns SDL mouse, touch, keyboard and game controller events into calls on Input. HandleEvent is
 * the entry point: it reads one event, updates the shared Sources record and queues presses, moves
 * and releases, which take effect at the next Input::BeginFrame. The mouse and the SDL fingers
 * each borrow a facade finger id, remembered in Sources until the release. South is held by source
 * number instead, so a key and a pad can hold it at the same time.
 */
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
    // -1 while the mouse holds no finger; Held rejects negative ids.
    int mouse = -1;
    // Keyed by device and finger together, so equal finger ids on two touch screens stay apart.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    // Open game controllers by instance id, with which stick directions are past the threshold.
    struct Pad {
        // Opened by OpenPad and closed by ClosePad; this entry is the only place the handle is
        // kept.
        SDL_GameController* controller = nullptr;
        // Bit n stands for the PadButton of value n, so Up (2) is 4 and Left (4) is 16.
        unsigned stick = 0;  // a bit per PadButton direction
    };
    std::map<SDL_JoystickID, Pad> pads;
    bool controllersTried = false;
};

// Keyboard sources of South; pads use kPadSource + their instance id (within the 32 sources).
constexpr int kSpaceSource = 2, kEnterSource = 3, kPadSource = 4;
// Folds instance ids into sources 4 to 31: id 0 gives 4, 27 gives 31, and 28 wraps round to 4. The
// unsigned cast keeps the remainder from being negative.
int PadSource(SDL_JoystickID id) { return kPadSource + static_cast<int>(static_cast<unsigned>(id) % 28u); }

// The stick counts as a d-pad press past this much of its travel, and lets go under the smaller one.
constexpr int kStickPress = 20000, kStickLetGo = 12000;

Sources& S() {
    static Sources s;
    return s;
}

bool Held(int finger) { return finger >= 0 && Input::IsDown(finger); }

// LowestFreeFinger also skips ids that are queued down, so two presses arriving before the same
// BeginFrame get different fingers.
int PressNew(Vector2 at) {
    int id = Input::LowestFreeFinger();
    Input::Press(id, at);
    return id;
}

// Forgets the finger even when Input no longer holds it, so a stale id left by a reset is dropped
// without a second release.
void ReleaseHeld(int& finger, bool canceled) {
    if (Held(finger)) Input::Release(finger, canceled);
    finger = -1;
}

// Called for every event, but does nothing until SDL's video is up. The flag is set before the
// attempt, so a failed start is not repeated on each later event.
void ControllersOnce(Sources& s) {
    if (s.controllersTried || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    s.controllersTried = true;
    // The pads already plugged in arrive as device-added events, like ones plugged in later.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void OpenPad(Sources& s, int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts opens of the same controller, so closing here gives back only the extra reference
    // and the stored handle stays valid.
    if (s.pads.count(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    s.pads[id] = {c, 0};
}

void ClosePad(Sources& s, SDL_JoystickID id) {
    auto it = s.pads.find(id);
    if (it == s.pads.end()) return;
    Input::ReleasePad(PadButton::South, PadSource(id));  // unplugged while held
    SDL_GameControllerClose(it->second.controller);
    s.pads.erase(it);
}

// Writes out only when it returns true; on false the caller's variable is left as it was.
bool PadButtonOf(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::Down; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::Right; return true;
        default: return false;
    }
}

// The left stick as a d-pad: a press when it passes the threshold, once until it comes back.
void StickMoved(Sources& s, SDL_JoystickID id, Uint8 axis, Sint16 value) {
    auto it = s.pads.find(id);
    if (it == s.pads.end()) return;
    PadButton negative, positive;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) negative = PadButton::Left, positive = PadButton::Right;
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY) negative = PadButton::Up, positive = PadButton::Down;
    else return;
    // A reference into the map entry, so the bits last from one motion event to the next.
    unsigned& held = it->second.stick;
    // The gap between the two thresholds stops a trembling stick from pressing repeatedly. 21000
    // presses and sets the bit, 15000 changes nothing, 21000 again is still held, and 11000 clears
    // the bit so that the next push counts. Directions get no ReleasePad, only the bit is cleared.
    auto step = [&](PadButton d, bool past, bool back) {
        const unsigned bit = 1u << static_cast<unsigned>(d);
        if (past && !(held & bit)) {
            held |= bit;
            Input::PressPad(d, PadSource(id));
        } else if (back) {
            held &= ~bit;
        }
    };
    // Both sides are stepped on each event, so a jump from -25000 to 25000 clears the negative
    // direction and presses the positive one at once.
    step(negative, value <= -kStickPress, value > -kStickLetGo);
    step(positive, value >= kStickPress, value < kStickLetGo);
}

// SDL counts y downwards from the top, so it is flipped: in a window 960 high, y 0 becomes 960.
Vector2 FromWindow(int x, int y, int h) { return {static_cast<float>(x), static_cast<float>(h - y)}; }
// SDL gives finger positions as fractions of the window: (0.5, 0.25) at 540 by 960 becomes (270,
// 720).
Vector2 FromNormalised(float x, float y, int w, int h) { return {x * w, (1.0f - y) * h}; }

}  // namespace

bool HandleEvent(const void* sdlEvent, int screenWidth, int screenHeight) {
    if (!sdlEvent) return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    Sources& s = S();
    ControllersOnce(s);
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For this event SDL's which is a device index; for the other controller events it is
            // the instance id, which is what the pads map is keyed by.
            OpenPad(s, e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(s, e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (!PadButtonOf(e.cbutton.button, b)) return false;
            if (e.type == SDL_CONTROLLERBUTTONDOWN) Input::PressPad(b, PadSource(e.cbutton.which));
            else Input::ReleasePad(b, PadSource(e.cbutton.which));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            StickMoved(s, e.caxis.which, e.caxis.axis, e.caxis.value);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events made from the finger; the finger events count.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            // A press while the mouse already holds a finger keeps that finger; an id that Input
            // has forgotten is replaced by a new one.
            if (!Held(s.mouse)) s.mouse = PressNew(FromWindow(e.button.x, e.button.y, screenHeight));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            ReleaseHeld(s.mouse, false);
            return true;
        case SDL_MOUSEMOTION:
            // Movement without a held button is not a touch, so it is reported as unused.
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
            // Drops an entry whose finger Input has forgotten. After that a down event starts a
            // new finger, while a motion or up event finds none and does nothing.
            if (it != s.fingers.end() && !Held(it->second)) {
                s.fingers.erase(it);
                it = s.fingers.end();
            }
            if (e.type == SDL_FINGERDOWN) {
                if (it == s.fingers.end()) s.fingers[key] = PressNew(at);
                else Input::Move(it->second, at);
            } else if (it != s.fingers.end()) {
                // The lift carries a position too, so it is queued as a move before the release.
                Input::Move(it->second, at);
                if (e.type == SDL_FINGERUP) {
                    Input::Release(it->second);
                    s.fingers.erase(it);
                }
            }
            return true;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            const bool south = k == SDLK_SPACE || k == SDLK_RETURN || k == SDLK_KP_ENTER;
            PadButton arrow = PadButton::Up;
            const bool isArrow = k == SDLK_UP || k == SDLK_DOWN || k == SDLK_LEFT || k == SDLK_RIGHT;
            if (k == SDLK_DOWN) arrow = PadButton::Down;
            if (k == SDLK_LEFT) arrow = PadButton::Left;
            if (k == SDLK_RIGHT) arrow = PadButton::Right;
            // Repeats of South and the back keys are reported as used but press nothing, so
            // holding the key counts as one press.
            if (e.key.repeat) {
                if (isArrow) Input::PressPad(arrow, kSpaceSource);  // held arrows keep stepping
                return south || isArrow || k == SDLK_ESCAPE || k == SDLK_AC_BACK;
            }
            if (south) {
                // Space has its own source, so letting go of it leaves South held while Enter is
                // down. Return and keypad Enter share one.
                Input::PressPad(PadButton::South, k == SDLK_SPACE ? kSpaceSource : kEnterSource);
                return true;
            }
            if (isArrow) {
                Input::PressPad(arrow, kSpaceSource);
                return true;
            }
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                Input::PressBack();
                return true;
            }
            if (e.key.keysym.sym >= SDLK_F1 && e.key.keysym.sym <= SDLK_F12) {
                // The keycodes F1 to F12 are consecutive, so F3 gives 2 + 1 and the name "F3".
                Input::PressKey("F" + std::to_string(e.key.keysym.sym - SDLK_F1 + 1));
                return true;
            }
            return false;
        }
        case SDL_KEYUP: {
            const SDL_Keycode k = e.key.keysym.sym;
            // Only South has a hold to end; the other keys act on the way down alone.
            if (k != SDLK_SPACE && k != SDLK_RETURN && k != SDLK_KP_ENTER) return false;
            Input::ReleasePad(PadButton::South, k == SDLK_SPACE ? kSpaceSource : kEnterSource);
            return true;
        }
        case SDL_WINDOWEVENT:
            // A window that loses focus never hears the button come up: end what is held as
            // cancelled. The app still wants this event for its focus callbacks.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseHeld(s.mouse, true);
                for (int source : {kSpaceSource, kEnterSource}) Input::ReleasePad(PadButton::South, source);
                for (const auto& [id, pad] : s.pads) Input::ReleasePad(PadButton::South, PadSource(id));
                // Entries stay in the map during the loop and are cleared afterwards, so a later
                // motion or up event for these fingers finds nothing to act on.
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
