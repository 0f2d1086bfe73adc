#pragma once
// Finds the camera that draws the interface: the one tagged "UICamera", else the main camera.
#include "platform/scene/ref.h"

namespace tw {

class Camera;

class CameraExtension {
public:
    static inline Ref<Camera> uiCamera;  // cached; a destroyed camera reads as none

    static Camera* GetUICamera(Camera* camera = nullptr);
};

}  // namespace tw
