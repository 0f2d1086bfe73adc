#pragma once
// Keeps an interface element (or any object) over a point of the world as a camera sees it:
// the followed position projected to the screen, plus an offset in interface units.
#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace tw {

class UiFollowWorldObject : public Behaviour {
public:
    Vector3 offset;
    Ref<Transform> followed;
    Ref<Camera> uiCamera;  // the camera the world is seen through; the main camera when empty

    void Init(Transform* transformToFollow, Camera* camera);
    // Moves onto the followed point now.
    void Follow();

    void LateUpdate() override { Follow(); }
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
