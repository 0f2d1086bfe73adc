/*
 * Checks how SDL events are translated into calls on the Input facade. Small builders make mouse,
 * finger and key events, Feed() hands them to SdlInput::HandleEvent with a fixed window size, and
 * BeginFrame makes the result readable as touches. The returned bool is tested too, as it tells
 * whether the event was used up. Mouse and touch share one set of finger ids, and the origin moves
 * from SDL's top-left to the bottom-left.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace tw::test {
namespace {

constexpr int kW = 540, kH = 960;

// SDL_Event is a union, so the fields written must match the type: motion events and button events
// keep their coordinates in different members.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards. The default
// device is an ordinary one, not the id SDL reserves for touches made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL reports a held key as further key-down events with the repeat field set.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    bool Feed(const SDL_Event& e) { return SdlInput::HandleEvent(&e, kW, kH); }
};

TEST_F(SdlInputTest, TheMouseIsTheFirstTouchWithTheOriginBottomLeft) {
    EXPECT_FALSE(Feed(Mouse(SDL_MOUSEMOTION, 50, 50)));  // no button: nothing
    EXPECT_TRUE(Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // The y axis is flipped against the window height: 200 from the top is 760 from the bottom.
    EXPECT_EQ(t.position, Vector2(100, kH - 200));
    EXPECT_TRUE(Feed(Mouse(SDL_MOUSEMOTION, 120, 150)));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, kH - 150));
    EXPECT_TRUE(Feed(Mouse(SDL_MOUSEBUTTONUP, 120, 150)));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// SDL can make mouse events out of touches and touches out of the mouse, marking both with
// reserved ids. Taking them would count one press twice.
TEST_F(SdlInputTest, OtherButtonsAndMouseEventsMadeFromFingersAreLeftOut) {
    EXPECT_FALSE(Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, FingersBecomeTouchesInPixels) {
    EXPECT_TRUE(Feed(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f)));
    EXPECT_TRUE(Feed(Finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f)));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // With the flip, 0.75 from the top is 0.25 from the bottom, so the touch is at (135, 240).
    // SDL's own ids 77 and 78 become 0 and 1 in order of arrival.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.25f * kW, 0.25f * kH));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Feed(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.75f)));
    EXPECT_TRUE(Feed(Finger(SDL_FINGERUP, 78, 0.5f, 0.5f)));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.5f * kW, 0.25f * kH));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_TRUE(Feed(Finger(SDL_FINGERUP, 77, 0.5f, 0.75f)));
    Input::BeginFrame();
    // The second frame drops the ended touch, which leaves no finger held before the reuse check.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Ids are reused from the lowest.
    Feed(Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(SdlInputTest, SpaceIsATapInMidScreen) {
    EXPECT_TRUE(Feed(Key(SDL_KEYDOWN, SDLK_SPACE)));
    // The repeat is reported as handled but must not queue another press; the Stationary phase in
    // the second frame shows that a single touch is being held.
    EXPECT_TRUE(Feed(Key(SDL_KEYDOWN, SDLK_SPACE, true)));  // held: the key repeats
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(kW / 2.0f, kH / 2.0f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Feed(Key(SDL_KEYUP, SDLK_SPACE)));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Feed(Key(SDL_KEYDOWN, SDLK_a)));
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackKeyAreBack) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        EXPECT_TRUE(Feed(Key(SDL_KEYDOWN, k)));
        Input::BeginFrame();
        EXPECT_TRUE(Input::backKeyDown()) << k;
        // A repeat must not count as a new back press, or holding the key would go back again and
        // again.
        Feed(Key(SDL_KEYDOWN, k, true));
        Input::BeginFrame();
        EXPECT_FALSE(Input::backKeyDown()) << k;
    }
}

// The mouse takes finger 0 and the touch finger 1, and both must be cancelled, because their
// release events may never arrive once focus is gone. Canceled, unlike Ended, tells readers that
// the finger was not lifted on purpose.
TEST_F(SdlInputTest, LosingFocusCancelsWhatIsHeld) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Input::BeginFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FALSE(Feed(focus));  // the app still wants it for its own focus handling
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    // The mouse coming back up later changes nothing.
    Feed(Mouse(SDL_MOUSEBUTTONUP, 10, 10));
    // The late release finds nothing held, so this frame just removes the cancelled touches.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The translation layer has to notice that the facade was reset. If it still believed the mouse
// was held, the second button-down would not start a new touch.
TEST_F(SdlInputTest, AResetFacadeForgetsHeldSources) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Input::BeginFrame();
    Input::Reset();
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 30, 30));  // a fresh press, not a stale hold
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace
}  // namespace tw::test
