#pragma once
// A spider's grab: a player body that enters its trigger is held (frozen as dying), carried by
// posDiff every fixed step, and killed when the death timer runs out. The timer advances once per
// held body, so two held bodies die twice as fast.
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "util/timer.h"

namespace tw {

class Collider2D;
class PlayerObject;

class SpiderDeath : public Behaviour {
public:
    // Editor data.
    Timer deathTimer;
    Vector2 posDiff;  // drift per fixed step, of the grab and of the held bodies
    Ref<Collider2D> m_col;  // the grab trigger; this object's collider unless set

    // Run-time state.
    Vector2 defaultOffset;  // the grab's offset when created
    std::vector<Ref<PlayerObject>> deadPlayers;

    void Fields(FieldVisitor& v) override;

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    int HeldCount() const;

private:
    static PlayerObject* PlayerBehind(GameObject* object);
};

}  // namespace tw
