#pragma once
// On a hazard that comes in from off screen (an eagle, a boulder, a dragon): once the camera is
// within distanceToStart of it, its alert plays once and the HUD's arrow at the right edge points
// at its height, until the hazard comes into view. Switched on by the obstacle spawner.
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"

namespace tw {

class ShowWarning : public Behaviour {
public:
    enum class EnemyType : int { EAGLE = 0, BOULDER = 1, DRAGON = 2 };
    TW_ENUM_IN_CLASS(EnemyType, EAGLE, BOULDER, DRAGON)

    Ref<Collider2D> m_collider;  // this object's when not set
    Ref<Camera> mainCam;
    float distanceToStart = 20.0f;
    EnemyType enemyType = EnemyType::EAGLE;
    bool playedAudio = false;

    static const char* AlertSound(EnemyType type);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
