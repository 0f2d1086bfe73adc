/*
 * Turns a back key press into a click on one button.
 */
#include "ui/android_back.h"

#include "platform/input/input.h"
#include "ui/ui_handler.h"

namespace tw {

void AndroidBack::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("myButton", myButton);
    v("bypassPopup", bypassPopup);
}

void AndroidBack::Start() {
    if (!myButton) myButton = GetComponent<Button>();
}

void AndroidBack::Update() {
    if (!Input::backKeyDown() || UIHandler::ESCConsumed || !bypassPopup) return;
    // Marked before the click, so whatever the click runs already sees the key as taken.
    UIHandler::ESCConsumed = true;
    if (myButton) myButton->onClick.Invoke();
}

}  // namespace tw
