#pragma once
// Queries against the current scene's physics world, filtered by layer mask. Triggers are hit
// unless queriesHitTriggers is off. Distances left at infinity are capped at kMaxQueryDistance.
// A cast that starts inside a collider hits it at distance 0. With no physics world the queries
// find nothing.
#include <limits>
#include <vector>

#include "platform/base/vector.h"
#include "platform/physics/raycast_hit2d.h"
#include "platform/scene/layers.h"

namespace tw {

class Collider2D;

class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxQueryDistance = 100000.0f;

    // The closest hit along the ray.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                LayerMask layerMask = LayerMask::Everything());
    // Every collider the ray meets (one hit each), nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                LayerMask layerMask = LayerMask::Everything());
    // A box of `size`, turned by angleDegrees, swept from origin along direction.
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angleDegrees, Vector2 direction,
                                float distance = kInfinity, LayerMask layerMask = LayerMask::Everything());
    static std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, float angleDegrees, Vector2 direction,
                                                float distance = kInfinity,
                                                LayerMask layerMask = LayerMask::Everything());
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = kInfinity,
                                   LayerMask layerMask = LayerMask::Everything());
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = kInfinity,
                                                   LayerMask layerMask = LayerMask::Everything());

    static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask = LayerMask::Everything());
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, LayerMask layerMask = LayerMask::Everything());
    static Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask layerMask = LayerMask::Everything());
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     LayerMask layerMask = LayerMask::Everything());
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angleDegrees,
                                  LayerMask layerMask = LayerMask::Everything());
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angleDegrees,
                                                  LayerMask layerMask = LayerMask::Everything());

    static bool IsTouching(const Collider2D* a, const Collider2D* b);
    static bool IsTouchingLayers(const Collider2D* collider, LayerMask layerMask = LayerMask::Everything());

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    // Applies transform moves and new or changed colliders now (queries do it themselves while
    // autoSyncTransforms is on).
    static void SyncTransforms();
};

}  // namespace tw
