#pragma once
// The simulated network's video on screen: a full-screen layer over the interface with a fake
// advert playing, a countdown, a progress bar and a close button that works at any moment
// (closing early forfeits the reward). It draws nothing itself: the layout is content.
#include "platform/gui/rect_transform.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/component.h"
#include "platform/services/advert_network.h"

namespace tw {

class AdvertOverlay : public Behaviour, public AdvertView {
public:
    Ref<GameObject> screen;           // shown while a video plays
    Ref<Text> countdown;              // whole seconds left
    Ref<UiImage> progressBar;         // filled as the video plays
    Ref<RectTransform> bouncer;       // the advert's little actor, hopping
    float bounceHeight = 160.0f;      // interface units
    float bouncePeriod = 0.8f;        // seconds per hop

    void Present(const std::string& placement) override;
    void Dismiss() override;
    void Close();  // the close button

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void ShowClock();
    int shownSeconds_ = -1;
    Vector2 bounceBase_;
    bool baseKnown_ = false;
};

}  // namespace tw
