#pragma once
// Base of the small relays that react to one of their object's engine events (created, first
// frame, became active, collision or trigger start and end). Subclasses override OnEventTrigger,
// or read hasplayed. Subclasses overriding a callback below must call this class's version.
#include "platform/scene/component.h"

namespace tw {

class OnEvent : public Behaviour {
public:
    // Bits of animationPlayTimes, one per event.
    enum class AnimationTiming : int {
        Awake = 1,
        Start = 2,
        OnCollisionEnter = 4,
        OnCollisionExit = 8,
        OnTriggerEnter = 16,
        OnTriggerExit = 32,
        OnEnable = 64,
    };
    TW_ENUM_IN_CLASS(AnimationTiming, Awake, Start, OnCollisionEnter, OnCollisionExit, OnTriggerEnter, OnTriggerExit,
                     OnEnable)

    int animationPlayTimes = 0;
    bool onceOff = false;
    bool shouldResetOnDisable = true;
    bool hasplayed = false;

    void Fields(FieldVisitor& v) override;

    virtual void OnEventTrigger() {}
    // Fires when every bit of time is in animationPlayTimes (and it has not played, if once off).
    void CheckEvent(int time);
    void CheckEvent(AnimationTiming time) { CheckEvent(static_cast<int>(time)); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(Collision2D& collision) override;
    void OnCollisionExit2D(Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

private:
    void Fire(AnimationTiming event);
};

inline int operator|(OnEvent::AnimationTiming a, OnEvent::AnimationTiming b) {
    return static_cast<int>(a) | static_cast<int>(b);
}
inline int operator|(int a, OnEvent::AnimationTiming b) { return a | static_cast<int>(b); }

}  // namespace tw
