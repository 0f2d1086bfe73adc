#pragma once
// Touches and the back key, as the game reads them. Sources (the SDL window, the harness's
// script) feed events in; BeginFrame turns them into this frame's state, one step per frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vector.h"

namespace tw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Gamepad buttons, and the keys that stand in for them (Space and Enter for South, the arrows
// for the d-pad). South taps and holds like a finger unless a control has the focus, which it
// then presses; East is the back key; the d-pad and stick move the focus.
enum class PadButton { South, East, Up, Down, Left, Right };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // When false, only one finger counts: a finger that goes down while another is held is
    // ignored until it lifts. Touches already down when it is switched off stay hidden, all but
    // the first.
    static inline bool multiTouchEnabled = true;

    static int touchCount();
    static Touch GetTouch(int index);  // a default touch when out of range
    static bool backKeyDown();         // the back key went down this frame
    // Something over the game (an advert on screen) takes this frame's back key: the game does
    // not see it.
    static void TakeBackKey();
    // A keyboard key by name ("F3", "F12") went down this frame: developer and desktop keys.
    static bool keyDown(std::string_view name);

    // Gamepad and keyboard. A source is whoever holds the button (the harness 0, the pad 1, the
    // keys 2 and up): South stays held while any source holds it.
    static void PressPad(PadButton button, int source = 0);
    static void ReleasePad(PadButton button, int source = 0);
    static bool navDown(PadButton direction);  // a d-pad direction went down this frame
    static bool submitDown();                  // South went down this frame and went to the focus
    static bool pointerPressed();              // a finger or the mouse went down this frame
    static bool padUsed();                     // a pad button or its key went down this frame
    // Set by the interface each frame: while true, South presses the focused control instead of
    // acting as a finger.
    static inline bool southPressesFocus = false;

    // Sources. Events queue up and take effect at the next BeginFrame; a touch changes phase at
    // most once per frame, so a press and release given together still span two frames.
    static void Press(int fingerId, Vector2 position);
    static void Move(int fingerId, Vector2 position);
    static void Release(int fingerId, bool canceled = false);
    static void PressBack();
    static void PressKey(std::string_view name);  // taken at the next frame
    static bool IsDown(int fingerId);  // pressed (queued or applied) and not released
    static int LowestFreeFinger();     // the smallest id that is neither down nor queued down

    static void BeginFrame();
    static void Reset();  // forgets every touch and queued event; multiTouchEnabled back on
};

// The screen the game is drawn on, in pixels.
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 160.0f;
    static Vector2 center() { return {width * 0.5f, height * 0.5f}; }
};

}  // namespace tw

#include "platform/scene/scene.h"

namespace tw {
// Applies the queued input at the start of each frame.
class InputSystem final : public SceneSystem {
public:
    void BeginFrame() override { Input::BeginFrame(); }
};
}  // namespace tw
