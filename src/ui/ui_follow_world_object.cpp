/*
 * Projects the followed transform through the camera and moves this object to the result, once
 * from Init and then on each LateUpdate. Without a target or a camera the object stays where it
 * is.
 */
#include "ui/ui_follow_world_object.h"

#include "platform/gui/canvas.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/game_object.h"

namespace tw {

void UiFollowWorldObject::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("offset", offset);
    v("followed", followed);
    v("uiCamera", uiCamera);
}

void UiFollowWorldObject::Init(Transform* transformToFollow, Camera* camera) {
    followed = transformToFollow;
    uiCamera = camera;
    Follow();
}

void UiFollowWorldObject::Follow() {
    Transform* target = followed.get();
    Camera* camera = uiCamera ? uiCamera.get() : Camera::main();
    if (!target || !camera) return;
    const Vector3 screen = camera->WorldToScreenPoint(target->position());
    if (GetComponent<RectTransform>()) {
        // Under an overlay canvas the world is the screen in pixels; the rectangle reads the
        // move back into its anchored position.
        const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
        // The offset is in interface units and the target in pixels: at a scale factor of 2, an
        // offset of 10 moves 20 pixels. The object keeps its own depth.
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        const Vector3 at{screen.x + offset.x * scale, screen.y + offset.y * scale, transform()->position().z};
        transform()->SetPosition(at);
        return;
    }
    // An object without a rectangle takes the projected depth too, with the offset unscaled.
    transform()->SetLocalPosition({screen.x + offset.x, screen.y + offset.y, screen.z + offset.z});
}

}  // namespace tw
