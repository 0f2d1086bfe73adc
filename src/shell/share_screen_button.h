#pragma once
// Shares a screenshot with the score: the picture is written as screenshotName (screenshot.png)
// in the data folder, and handed with a text and the store page to the share service once the
// file is there.
#include <string>

#include "platform/scene/component.h"

namespace tw {

class ShareScreenButton : public Behaviour {
public:
    std::string screenshotText = "I ran {0} in Tumblewick! Can you beat me?";  // English; {0}: the score
    std::string screenshotName = "screenshot.png";
    std::string appStoreId = "com.tumblewick.game";
    std::string screenShotPath;  // where the last picture went
    std::string text;            // what the last share said

    static inline ShareScreenButton* Inst = nullptr;

    void ShareScreenshot();
    void PermissionCallback(std::string permissionWasGranted);
    bool busy() const { return busy_; }
    // The share text: the translated format with the score, a space and the store page.
    static std::string ShareText(const std::string& format, int score, const std::string& appId);

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    Sequence Capture();
    Sequence DelayedShare();
    bool busy_ = false;
};

}  // namespace tw
