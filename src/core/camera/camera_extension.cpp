/*
 * Searches the current scene for the tagged interface camera and keeps the hit, so the tree is
 * walked only while nothing is cached.
 */
#include "core/camera/camera_extension.h"

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tw {
namespace {

// The first active object tagged "UICamera" that carries a camera, depth first.
Camera* FindTagged(const Transform* t) {
    GameObject* g = t->gameObject();
    // An inactive object takes its whole subtree out of the search.
    if (!g->activeInHierarchy()) return nullptr;
    if (g->CompareTag("UICamera"))
        if (Camera* cam = g->GetComponent<Camera>()) return cam;
    // A tagged object without a camera does not end the search; its children are still tried.
    for (const Transform* child : t->children())
        if (Camera* cam = FindTagged(child)) return cam;
    return nullptr;
}

}  // namespace

Camera* CameraExtension::GetUICamera(Camera* /*camera*/) {
    if (Camera* cached = uiCamera.get()) return cached;
    if (Scene* scene = Scene::Current()) {
        for (const Transform* root : scene->roots()) {
            if (Camera* cam = FindTagged(root)) {
                uiCamera = cam;
                return cam;
            }
        }
    }
    Debug::LogWarning("Camera tagged 'UICamera' does not exist, tag UI Camera correctly. Returning Main Camera instead.");
    // The fallback is not cached, so a tagged camera that appears later is still found.
    return Camera::main();
}

}  // namespace tw
