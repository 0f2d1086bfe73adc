#pragma once
// The sanctuary's orthographic camera: it eases towards its target (a habitat, or a tapped
// animal with a zoom) by a fixed fraction of the way each frame, holding the target at a chosen
// height of the view, and moves between habitats on swipes.
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class SanctuaryCameraManager : public Behaviour {
public:
    static inline SanctuaryCameraManager* Inst = nullptr;
    // What the camera follows: a position, or an object while one is set.
    static inline Vector3 TargetPosition;
    static inline Ref<Transform> TargetTransform;
    static inline float TargetZoom = 1.0f;
    static inline int CurrentTargetIndex = 0;

    // Editor data.
    Ref<Camera> cam;
    int initialTargetIndex = 0;
    float distanceToTarget = 10.0f;
    float viewPortHeightToAlign = 0.42f;
    float lerpSpeed = 0.12f;

    // Runtime.
    float initialOrthographicSize = 5.0f;
    Vector3 offset;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ResetTargets();
    bool NextSwipeTarget();
    bool PrevSwipeTarget();
    // Follows the object (a tapped animal) with that zoom.
    static void Focus(Transform* target, float zoom);
    // Where the camera is heading now.
    static Vector3 CurrentTarget();
    // Moves straight to the target (no easing): a screenshot or a test sees the end at once.
    void Snap();

    static void ResetClassState();

private:
    void Step(float fraction);
};

}  // namespace tw
