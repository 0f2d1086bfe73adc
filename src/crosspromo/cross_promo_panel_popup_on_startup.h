#pragma once
// Opens the promotion panel once per start when the remote switch allows it, and never on the
// first start that gets this far (that start only marks "AfterFirstRound").
#include "platform/scene/component.h"
#include "platform/scene/sequence.h"

namespace tw {

class CrossPromoPanelPopupOnStartup : public Behaviour {
public:
    void OpenPanelWhenPossible();
    bool shownThisStart() const { return shown_; }

    void Start() override;
    void OnDestroy() override;

private:
    Sequence OpenPanelWhenAllowed();
    int listener_ = 0;
    bool shown_ = false;
};

}  // namespace tw
