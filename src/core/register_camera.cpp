/*
 * Makes the camera and death-effect components known to the component registry, then adds a
 * provider that reports the live camera to the harness. The provider runs later than the
 * registration, whenever the harness gathers state.
 */
#include "core/register_camera.h"

#include "core/camera/camera_script.h"
#include "core/camera/screen_shake.h"
#include "core/camera/white_flash.h"
#include "core/platforms/change_death_pfx_on_collision.h"
#include "core/platforms/death_pfx_physics_override.h"
#include "core/platforms/moving_platform_tracker.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "platform/scene/transform.h"

namespace tw {

void RegisterCameraComponents() {
    auto& registry = ComponentRegistry::Get();
    // Register hands back the type's entry, so the flag is set on it in the same statement.
    registry.Register<CameraScript>("CameraScript").disallowMultiple = true;
    registry.Register<ScreenShake>("ScreenShake");
    registry.Register<WhiteFlash>("WhiteFlash").disallowMultiple = true;
    registry.Register<MovingPlatformTracker>("MovingPlatformTracker").disallowMultiple = true;
    registry.Register<DeathPFXPhysicsOverride>("DeathPFXPhysicsOverride").disallowMultiple = true;
    registry.Register<ChangeDeathPFXOnCollision>("ChangeDeathPFXOnCollision");

    Harness::AddStateProvider("camera", [](nlohmann::ordered_json& state) {
        // The instance is looked up on each call, so a camera that is replaced later is still
        // found.
        const CameraScript* cam = CameraScript::instance;
        // With no camera the "camera" key is left out altogether.
        if (!cam) return;
        const Vector3 p = cam->transform()->position();
        nlohmann::ordered_json camera;
        camera["x"] = p.x;
        camera["y"] = p.y;
        camera["started"] = cam->hasStarted;
        camera["center"] = cam->cameraCenter;
        state["camera"] = std::move(camera);
    });
}

}  // namespace tw
