#pragma once
// The free-coins animal in the run's world (its log lines call it the meerkat): before a round
// starts it stands by the course, and a tap on it offers a random amount of coins for watching
// a rewarded video, at most once every timeBetweenJackpotGoats seconds. The amount offered is
// stored until it is paid out, so it stays the same across sessions.
#include <cstdint>

#include "platform/anim/animator.h"
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class JackpotBonus : public Behaviour {
public:
    static inline JackpotBonus* instance = nullptr;

    bool tapped = false;
    int timeBetweenJackpotGoats = 120;
    Ref<Text> coinText;
    Ref<GameObject> parentObj;  // the animal shown in the world (and tapped); shown or hidden as a whole
    Ref<Animator> anim;         // optional: "Appear" when it is offered, "Tap" when tapped
    int coinsToAdd = 0;
    float timeSincePress = 1.0f;

    // Whole seconds from 1970-01-01 00:00 local time to now: Unix time plus the time-zone offset.
    static int64_t ClockSeconds();
    static bool InterstitialReady();
    static int DrawCoins();  // from the remote free-coin range, its upper end not drawn

    void Reset();
    void Trigger();
    void AdWatchCallback();
    bool Offered() const { return parentObj && parentObj->activeSelf(); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void Paid();
    void Skipped();
    void LookForTap();
    bool IsAnimal(const GameObject* object) const;
    bool owner_ = false;
    int lookedFrame_ = -1;
};

}  // namespace tw
