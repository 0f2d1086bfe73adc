/*
 * Closes one layer for each press of the back key. Having closed something, it sets
 * UIHandler::ESCConsumed, so that UIHandler's LateUpdate does not act on the same press; with
 * nothing open the flag is left as it was.
 */
#include "ui/settings_back_button_controller.h"

#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "ui/ui_handler.h"

namespace tw {

void SettingsBackButtonController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("credits", credits);
    v("language", language);
}

void SettingsBackButtonController::Update() {
    if (!Input::backKeyDown()) return;
    if (credits && credits->activeInHierarchy()) {
        credits->SetActive(false);
    } else if (language && language->activeInHierarchy()) {
        language->SetActive(false);
    } else if (gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
    } else {
        return;
    }
    UIHandler::ESCConsumed = true;
}

}  // namespace tw
