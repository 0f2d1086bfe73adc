#pragma once
// A backdrop layer that follows the camera at its own rate: each frame it moves by the camera's
// movement times `speed`, component by component. (1, 0, 0) travels with the camera
// horizontally; (0, 0, 0) stays put in the world. `maxDrift` bounds, per axis, how far the
// layer may fall behind the camera (0: no bound): a course that sinks for minutes would
// otherwise carry a slow layer up the screen until it covers it.
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class Parallax : public Behaviour {
public:
    // Editor data.
    Vector3 speed;
    bool resetOnEnable = true;
    Vector3 maxDrift;

    // Run-time state.
    Ref<Camera> m_cam;
    Vector3 lastPos, currentPos, difference;
    Vector3 startingLocalPos;

    void Fields(FieldVisitor& v) override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool TakeCamera();
    Vector3 startCameraPos_;
    Vector3 drift_;  // how far the camera has moved beyond the layer since its recorded place  // where the camera stood when the layer was at its recorded place
    bool awake_ = false;
};

}  // namespace tw
