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
// Every pair of layers not listed collides. The project names up to 32 layers (3D picking and the
// interface use layers that 2D physics never sees); Box2D has 16 collision category bits, which go
// only to the named layers that collide with some named layer, in layer order (then, while bits
// are left, to unnamed layers, which code may use by number). A layer that collides with nothing
// (["UI", "*"]) needs no bit. More than 16 colliding layers is an error naming them; the layers
// past the 16th get no bit and collide with nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/vector.h"
#include "platform/content/content.h"

namespace tw {

struct PhysicsSettings {
    static constexpr int kLayers = 32;          // layers the project can name
    static constexpr int kCollisionLayers = 16;  // Box2D's category bits

    Vector2 gravity{0.0f, -9.81f};
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    bool autoSyncTransforms = true;
    bool allowSleeping = true;
    int velocityIterations = 8;
    int positionIterations = 3;

    // The layer names are the engine's at this moment (Layers::All()).
    PhysicsSettings();
    explicit PhysicsSettings(std::vector<std::string> layerNames);
    bool Collides(int layerA, int layerB) const;
    // Changes the matrix and gives out the bits again; logs an error when more than 16 layers
    // then collide.
    void SetCollides(int layerA, int layerB, bool collides);
    uint16_t CategoryBits(int layer) const;   // 0 for a layer without a bit
    uint16_t CollisionMask(int layer) const;  // the bits of the layers this one collides with
    int CategoryBit(int layer) const;         // -1 without one
    // The named layers that collide but found no bit (empty while at most 16 collide).
    const std::vector<int>& LayersWithoutBits() const { return overflow_; }
    bool Named(int layer) const;  // the project gives it a name
    // "A, B and C": the names of those layers, for messages.
    std::string OverflowNames() const;

    // Reads the project's physics section. Each problem is logged and added to errors with the
    // file and JSON path; the setting in question keeps its default and the rest still apply.
    static PhysicsSettings FromProject(const ProjectSettings& project, std::vector<ContentError>* errors = nullptr);

private:
    void SetPair(int layerA, int layerB, bool collides);  // the matrix only
    void AssignBits();

    std::vector<std::string> names_;
    std::array<uint32_t, kLayers> matrix_;  // bit b of entry a: layers a and b collide
    std::array<int8_t, kLayers> bit_;
    std::vector<int> overflow_;
};

}  // namespace tw
