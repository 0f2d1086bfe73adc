#pragma once
// The rescue's progress, on the rescue body: a bar over the rescued animal that fills as the
// score goes from where the rescue began to the distance it needs. Full, it completes the rescue:
// the character is won and shown, and the main runner takes over where the rescued animal is,
// moving as it moved.
#include "platform/base/vector.h"
#include "platform/gui/ui_image.h"

namespace tw {

class UiFollowWorldObject;

class RescueBar : public Behaviour {
public:
    static inline Vector2 vel;  // the rescue body's velocity when the rescue completed

    Ref<GameObject> rescueBarObject;  // the bar; the HUD's when not set here
    Ref<UiImage> rescueBarImage;      // a filled image
    int rescBarStartScore = 0, rescBarEndScore = 0;

    // The fill for a score on a bar from start to end (0..1).
    static float FillFor(int score, int start, int end);
    // The RescueBar on the roster's rescue body, or null.
    static RescueBar* OnRescueBody();

    void ShowRescueBar(int requiredScore);
    void UpdateRescueBar();
    void HideRescueBar();
    bool shown() const;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    // Takes the HUD's bar when none is set on this body.
    void FindBar();
    void CompleteRescue();
};

}  // namespace tw
