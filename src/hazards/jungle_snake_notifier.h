#pragma once
// A trigger beside a snake: a collider on the watched layer entering it starts the strike.
#include <string>

#include "platform/scene/component.h"

namespace tw {

class JungleSnake;

class JungleSnakeNotifier : public Behaviour {
public:
    Ref<JungleSnake> jungleSnake;  // the snake in its parents unless set
    std::string animToPlay = "Attack_Left";
    std::string layer = "Player";

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // Strike animations also call Die on the notifiers' objects; nothing to do here.
    void Die() {}
};

}  // namespace tw
