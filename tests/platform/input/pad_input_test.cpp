// Gamepad buttons and their keys: South as a finger or as the focus's press, East as back, the
// d-pad as focus moves, several sources holding South as one.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keycode.h>

#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

namespace tw::test {
namespace {

// Each test feeds presses and releases to the static Input state, calls BeginFrame, and reads what
// that frame reports. Whatever is given between two BeginFrame calls shows up at the next one, so
// the number of BeginFrame calls is part of what is tested. Most tests call Input directly, and
// the last also goes through SDL events. The state is shared by the whole process, so it is reset
// before and after each test.
class PadInputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(PadInputTest, SouthHoldsAFingerInMidScreenUntilReleased) {
    Input::PressPad(PadButton::South);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Screen::center());
    EXPECT_FALSE(Input::pointerPressed()) << "a pad's finger is not a touch: the focus stays";
    EXPECT_TRUE(Input::padUsed());
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::ReleasePad(PadButton::South);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(PadInputTest, ATapGivenInOneFrameStillSpansTwo) {
    Input::PressPad(PadButton::South);
    // Both calls arrive before the first BeginFrame, so the release has to wait its turn: frame
    // one shows Began, frame two Ended, and frame three has no touch left.
    Input::ReleasePad(PadButton::South);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PadInputTest, SouthGoesToTheFocusInsteadOfAFingerWhileTheFocusTakesIt) {
    Input::southPressesFocus = true;
    Input::PressPad(PadButton::South);
    Input::BeginFrame();
    EXPECT_TRUE(Input::submitDown());
    EXPECT_EQ(Input::touchCount(), 0);
    // Held on, and the focus hidden meanwhile: its release is no finger's either.
    Input::southPressesFocus = false;
    // South is still held here, but submitDown lasts only for the frame of the press.
    Input::BeginFrame();
    EXPECT_FALSE(Input::submitDown());
    Input::ReleasePad(PadButton::South);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PadInputTest, SeveralSourcesHoldingSouthAreOneFingerLetGoWithTheLast) {
    // The second argument tells the holders apart. Releasing 1 leaves 2 holding, so the finger
    // stays Stationary, and it ends only when 2 lets go.
    Input::PressPad(PadButton::South, 1);
    Input::PressPad(PadButton::South, 2);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    Input::ReleasePad(PadButton::South, 1);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::ReleasePad(PadButton::South, 7);  // never held: nothing
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::ReleasePad(PadButton::South, 2);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(PadInputTest, EastIsBackAndTheDirectionsAreFocusMovesForOneFrame) {
    struct Case {
        PadButton button;
        bool back, up, left;
    };
    // No button is released between rounds, so East is still held while Up is tried, and its back
    // must not show again.
    for (const Case& c : {Case{PadButton::East, true, false, false}, Case{PadButton::Up, false, true, false},
                          Case{PadButton::Left, false, false, true}}) {
        Input::PressPad(c.button);
        Input::BeginFrame();
        EXPECT_EQ(Input::backKeyDown(), c.back);
        EXPECT_EQ(Input::navDown(PadButton::Up), c.up);
        EXPECT_EQ(Input::navDown(PadButton::Left), c.left);
        EXPECT_EQ(Input::touchCount(), 0);
        // The button is still down in this second frame, so holding it must not repeat the back or
        // the move.
        Input::BeginFrame();
        EXPECT_FALSE(Input::backKeyDown());
        EXPECT_FALSE(Input::navDown(c.button));
    }
}

TEST_F(PadInputTest, ATouchIsAPointerPressAndTheKeysStandInForThePad) {
    // This finger is never lifted, which is why it still counts in the total at the end.
    Input::Press(3, {10, 10});
    Input::BeginFrame();
    EXPECT_TRUE(Input::pointerPressed());
    Input::BeginFrame();
    EXPECT_FALSE(Input::pointerPressed());

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    for (SDL_Keycode k : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}) {
        e.key.keysym.sym = k;
        EXPECT_TRUE(SdlInput::HandleEvent(&e, 540, 960));
    }
    // All four key presses fall into this one frame, so the four directions must be reported side
    // by side, none replacing another.
    Input::BeginFrame();
    for (PadButton d : {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right}) EXPECT_TRUE(Input::navDown(d));
    e.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(SdlInput::HandleEvent(&e, 540, 960));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 2) << "Enter holds like Space (the touch at 10,10 is still down)";
}

}  // namespace
}  // namespace tw::test
