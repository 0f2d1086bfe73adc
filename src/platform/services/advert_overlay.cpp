/*
 * Puts the network's current video on screen without keeping a clock of its own. Present and
 * Dismiss switch the screen object, and while a video is showing, Update reads the seconds left
 * and the progress back from AdvertNetwork. The close button only forwards to CloseByPlayer.
 */
#include "platform/services/advert_overlay.h"

#include <cmath>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace tw {

void AdvertOverlay::Fields(FieldVisitor& v) {
    v("screen", screen);
    v("countdown", countdown);
    v("progressBar", progressBar);
    v("bouncer", bouncer);
    v("bounceHeight", bounceHeight);
    v("bouncePeriod", bouncePeriod);
}

void AdvertOverlay::Methods(MethodTable& m) { m.Add("Close", &AdvertOverlay::Close); }

void AdvertOverlay::Awake() {
    if (GameObject* s = screen.get()) s->SetActive(AdvertNetwork::Get().showing());
    AdvertNetwork::Get().SetView(this);
}

void AdvertOverlay::OnDestroy() {
    // Another overlay may have registered since, and its registration must survive this one's end.
    if (AdvertNetwork::Get().view() == this) AdvertNetwork::Get().SetView(nullptr);
}

void AdvertOverlay::Present(const std::string&) {
    // No countdown value equals -1, so ShowClock rewrites the label even when the new video starts
    // on the number last shown.
    shownSeconds_ = -1;
    if (GameObject* s = screen.get()) s->SetActive(true);
    ShowClock();
}

void AdvertOverlay::Dismiss() {
    if (GameObject* s = screen.get()) s->SetActive(false);
}

void AdvertOverlay::Close() { AdvertNetwork::Get().CloseByPlayer(); }

void AdvertOverlay::ShowClock() {
    const AdvertNetwork& network = AdvertNetwork::Get();
    const int seconds = static_cast<int>(std::ceil(network.secondsLeft()));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        if (Text* t = countdown.get()) t->SetText(std::to_string(seconds));
    }
    if (UiImage* bar = progressBar.get()) bar->fillAmount = network.progress();
}

void AdvertOverlay::Update() {
    if (!AdvertNetwork::Get().showing()) return;
    ShowClock();
    if (RectTransform* b = bouncer.get(); b && bouncePeriod > 0.0f) {
        // The resting position is taken once, before the first hop; read again later, it would
        // already include a hop.
        if (!baseKnown_) {
            bounceBase_ = b->anchoredPosition();
            baseKnown_ = true;
        }
        const float phase = std::fmod(Time::unscaledTime, bouncePeriod) / bouncePeriod;
        const float hop = 4.0f * phase * (1.0f - phase);  // a parabola: up and down once a period
        b->SetAnchoredPosition({bounceBase_.x, bounceBase_.y + bounceHeight * hop});
    }
}

}  // namespace tw
