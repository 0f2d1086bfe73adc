/*
 * Answers mouse-style questions from touch 0 alone, ignoring further fingers. The touch count is
 * tested before that touch is read, so without touches the questions give false and the position a
 * default vector.
 */
#include "util/input_util.h"

#include "platform/input/input.h"

namespace tw {

bool InputUtil::MousePressed() { return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began; }

bool InputUtil::MouseReleased() {
    if (Input::touchCount() == 0) return false;
    const TouchPhase phase = Input::GetTouch(0).phase;
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

bool InputUtil::MouseDrag() { return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Moved; }

Vector2 InputUtil::MousePosition() { return Input::touchCount() > 0 ? Input::GetTouch(0).position : Vector2(); }

}  // namespace tw
