#pragma once
// The claim popup: "you earned N coins", with a button that watches a rewarded video to take
// twice as many and one that takes them as they are. Exactly one of the caller's actions runs,
// once: accept when the video was watched, decline when the player takes the single amount or
// the video fails. The component sits on the popup's layout.
#include <functional>

#include "platform/scene/component.h"

namespace tw {

class UIClaimPopup : public Behaviour {
public:
    using Action = std::function<void()>;

    static inline int coinsToAward = 0;

    // Queues the popup for `coins` (shown as the amount and its double).
    static void ShowPopup(int coins, Action onAccept, Action onDecline);
};

}  // namespace tw
