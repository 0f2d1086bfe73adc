#pragma once
// A trigger zone inside a kit that fires its obstacle spawners when a player body walks in:
// once per kit activation (the kit re-arms it when it is deactivated).
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class ObstacleSpawner;

class ObstacleTriggerSpawner : public Behaviour {
public:
    std::vector<Ref<ObstacleSpawner>> obstacleSpawners;  // editor data
    bool triggered = false;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void OnTriggerEnter2D(Collider2D& other) override;

    void ResetTriggeredState() { triggered = false; }
};

}  // namespace tw
