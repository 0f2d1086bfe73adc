#pragma once
// The keyboard and gamepad focus: which interactable button of the screen in view the d-pad,
// stick or arrow keys point at, and South presses. The focus is hidden until a direction is used
// and hides again at the next touch or click, so touch and mouse players never see it.
#include <string>
#include <vector>

#include "platform/base/rect.h"
#include "platform/input/input.h"

namespace tw {

class Button;
class GuiPainter;

class FocusNavigator {
public:
    // One frame, after input: moves, shows or hides the focus and presses it on South.
    static void Update();
    static Button* Focused();  // null while hidden
    static std::string FocusedPath();  // the focused button's path, empty while hidden
    static void Reset();

    // The buttons the focus can go to: active, interactable, on screen and not under anything
    // else (a popup over a panel keeps the focus to itself).
    static std::vector<Button*> Candidates();
    // The next rectangle from `from` in a direction: the nearest whose centre lies that way,
    // straight lines preferred to diagonals; -1 when none. Rectangles in screen pixels, y up.
    static int Step(const std::vector<Rect>& rects, int from, PadButton direction);
    // Where the focus starts on a screen: the top-most, then left-most rectangle; -1 when none.
    static int First(const std::vector<Rect>& rects);

    // Draws the ring around the focused button (the interface's last layer).
    static void DrawRing(GuiPainter& painter);
};

}  // namespace tw
