#pragma once
// 3D picking: rays against the BoxCollider and SphereCollider components of the current scene.
#include <limits>
#include <vector>

#include "platform/base/ray.h"
#include "platform/physics/collider.h"
#include "platform/scene/layers.h"
#include "platform/scene/ref.h"

namespace tw {

struct RaycastHit {
    Vector3 point;
    Vector3 normal;  // of the surface hit, unit, facing the ray
    float distance = 0.0f;
    Ref<Collider> collider;

    explicit operator bool() const { return static_cast<bool>(collider); }
    GameObject* gameObject() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static inline bool queriesHitTriggers = true;

    // The nearest collider on a layer of the mask that the ray enters within maxDistance.
    static RaycastHit Raycast(const Ray& ray, float maxDistance = kInfinity,
                              LayerMask layerMask = LayerMask::Everything());
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask layerMask = LayerMask::Everything());
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              LayerMask layerMask = LayerMask::Everything());
};

}  // namespace tw
