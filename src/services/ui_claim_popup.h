#pragma once
// The claim popup: "you earned N coins", with a button that watches a rewarded video to take
// twice as many and one that takes them as they are. Exactly one of the caller's actions runs,
// once: accept when the video was watched; decline when the player takes the single amount,
// the video fails, or the popup leaves the screen unanswered (closed by something else). The
// component sits on the popup's layout and notices it leaving.
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/component.h"

namespace tw {

struct PopupInfo;

class UIClaimPopup : public Behaviour {
public:
    using Action = std::function<void()>;

    static inline int coinsToAward = 0;

    // Queues the popup for `coins` (shown as the amount and its double).
    static void ShowPopup(int coins, Action onAccept, Action onDecline);
    // Claims queued or on screen whose outcome has not run (tests, the harness).
    static int OpenClaims();

    void OnDisable() override;

private:
    struct Request;
    static std::vector<std::shared_ptr<Request>>& Open();
};

}  // namespace tw
