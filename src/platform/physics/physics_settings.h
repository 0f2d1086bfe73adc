#pragma once
// The "physics" section of content/project.json:
//   "physics": {
//     "gravity": [0, -9.81],
//     "ignore": [["UI", "*"], ["Player", "Player"]],  // layer pairs that never collide; "*" is every layer
//     "queriesHitTriggers": true,       // casts and overlap tests see trigger colliders
//     "queriesStartInColliders": true,  // a ray that starts inside a collider hits it at distance 0
//     "autoSyncTransforms": true,       // queries first apply transforms moved since the last step
//     "allowSleeping": true,
//     "velocityIterations": 8,
//     "positionIterations": 3
//   }
// Every pair of layers not listed collides. Only the first 16 layers can collide (Box2D has 16
// category bits); objects on a layer past those collide as if on "Default".
#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/vector.h"
#include "platform/content/content.h"

namespace tw {

struct PhysicsSettings {
    static constexpr int kCollisionLayers = 16;

    Vector2 gravity{0.0f, -9.81f};
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    bool autoSyncTransforms = true;
    bool allowSleeping = true;
    int velocityIterations = 8;
    int positionIterations = 3;

    PhysicsSettings();
    bool Collides(int layerA, int layerB) const;
    void SetCollides(int layerA, int layerB, bool collides);
    uint16_t CollisionMask(int layer) const;  // the layers this one collides with

    // Reads the project's physics section. Each problem is logged and added to errors with the
    // file and JSON path; the setting in question keeps its default and the rest still apply.
    static PhysicsSettings FromProject(const ProjectSettings& project, std::vector<ContentError>* errors = nullptr);

private:
    std::array<uint16_t, kCollisionLayers> masks_;
};

}  // namespace tw
