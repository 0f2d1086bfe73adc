/*
 * Runs a share as a chain of steps spread over several frames. ShareScreenshot settles the file
 * path and the text, then starts Capture, which has ShareScreenSet take the picture and writes it
 * as a PNG; DelayedShare then waits for the file and passes it to LocalShare. The flag busy_ is
 * held from the first step until the chain ends or fails, so the path and text members are not
 * overwritten by a second request halfway.
 */
#include "shell/share_screen_button.h"

#include <filesystem>

#include "core/player_controller.h"
#include "localisation/localisation.h"
#include "platform/base/log.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"
#include "platform/services/local_services.h"
#include "platform/services/local_share.h"
#include "services/analytics_manager.h"
#include "shell/share_screen_set.h"
#include "ui/panel_manager.h"
#include "ui/popup_message_base.h"

namespace tw {

void ShareScreenButton::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("screenshotText", screenshotText);
    v("screenshotName", screenshotName);
    v("appStoreId", appStoreId);
}

// Content calls these two by name, so the strings have to stay as they are even if the methods are
// renamed.
void ShareScreenButton::Methods(MethodTable& m) {
    m.Add("ShareScreenshot", &ShareScreenButton::ShareScreenshot);
    m.Add("PermissionCallback", &ShareScreenButton::PermissionCallback);
}

void ShareScreenButton::Awake() { Inst = this; }

void ShareScreenButton::OnDestroy() {
    // A newer button may have replaced Inst in its own Awake; destroying the older one must not
    // clear that.
    if (Inst == this) Inst = nullptr;
}

std::string ShareScreenButton::ShareText(const std::string& format, int score, const std::string& appId) {
    std::string out = format;
    if (size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(score));
    return out + " https://play.google.com/store/apps/details?id=" + appId;
}

void ShareScreenButton::ShareScreenshot() {
    if (busy_) return;  // one share at a time
    const std::filesystem::path path = LocalServices::FileInDataFolder(screenshotName);
    // A name with a slash would point to another folder, so it is refused along with an empty name
    // or a missing data folder. This comes before busy_ is set, so the next press can try again.
    if (path.empty() || screenshotName.empty() || screenshotName.find('/') != std::string::npos) {
        Debug::LogError("Share: no data folder to write '" + screenshotName + "' into");
        return;
    }
    screenShotPath = path.string();
    // The text takes the score at the press, or 0 without a player; the card reads it again when
    // the picture is taken.
    const int score = PlayerController::instance ? PlayerController::instance->score() : 0;
    text = ShareText(Localisation::GetLocalisedString(screenshotText), score, appStoreId);
    busy_ = true;
    StartCoroutine(Capture());
}

void ShareScreenButton::PermissionCallback(std::string permissionWasGranted) {
    Debug::Log("Callback.permissionWasGranted = " + permissionWasGranted);
    // Only the exact text "true" counts as granted; any other answer leads to the popup and the
    // failure event. The event is sent even when there is no panel manager to show the popup.
    if (permissionWasGranted == "true") {
        ShareScreenshot();
        return;
    }
    if (PanelManager* panels = PanelManager::Instance)
        if (PopupMessageBase* popups = panels->popupController.get()) {
            PopupInfo info;
            info.popupId = PopupWindowContainer::PopupIDs::Default;
            info.titleLabelsID = LocIDs::Pop_CameraPermissions;
            info.messageLabelsID = LocIDs::Pop_CameraPermissions;
            info.confirmLabelsID = LocIDs::Confirm_Okay;
            popups->PopupOrQueue(std::move(info));
        }
    AnalyticsManager::SendEngineEvent("ShareButton_Pressed_Permission_Fail");
}

Sequence ShareScreenButton::Capture() {
    // With an error code passed in, removal does not throw, and a file that is not there is no
    // error.
    std::error_code ec;
    std::filesystem::remove(screenShotPath, ec);  // an older picture never goes out by mistake
    ShareScreenSet* set = ShareScreenSet::Inst;
    if (set && set->card) set->card->SetActive(true);
    co_await WaitNextFrame{};  // the score card is laid out with this frame
    Image picture;
    std::string why;
    if (!set || !set->TakeScreenShot(picture, &why)) {
        Debug::LogError("Share: no picture (" + (set ? why : std::string("nothing to take it")) + ")");
        // Each early exit has to release busy_, or every later share would be ignored.
        busy_ = false;
        co_return;
    }
    if (!WritePng(picture, screenShotPath, &why)) {
        Debug::LogError("Share: cannot write " + screenShotPath + ": " + why);
        busy_ = false;
        co_return;
    }
    // busy_ stays set here, because DelayedShare takes it over and clears it.
    StartCoroutine(DelayedShare());
}

// Looks for the file about twenty times a second, and goes straight on if it is already there.
Sequence ShareScreenButton::DelayedShare() {
    std::error_code ec;
    while (!std::filesystem::exists(screenShotPath, ec)) co_await WaitRealSeconds{0.05f};
    std::string why;
    if (LocalShare::Share(text, screenShotPath, "image/png", &why))
        AnalyticsManager::SendEngineEvent("ShareButton_Pressed_Success");
    else
        Debug::LogError("Share: " + why);
    busy_ = false;
}

}  // namespace tw
