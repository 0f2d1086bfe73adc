#pragma once
// The 2D physics world of one scene, on Box2D. The app makes one per live scene, right after the
// scene and before its content is loaded:
//     physics_ = std::make_unique<PhysicsWorld>(*scene_, content_->project());
// It adds itself to the scene's systems; each fixed step it applies what changed in the scene,
// steps Box2D, writes bodies back to their transforms and then delivers the contact messages.
// Destroy it before its scene.
//
// Messages: OnCollisionEnter2D comes at the moment Box2D first finds the touch, inside the step
// and before the touch is resolved, so a handler can switch the contact off (Collision2D::enabled);
// physics changes made there wait until the step ends. OnCollisionStay2D, OnCollisionExit2D and
// the three trigger messages come after the step. Each goes to every active and enabled component
// on the collider's object and, for a collider on a child of a body's object, on the body's object
// too. Colliders that are switched off or deactivated end their touches with an exit; when the
// other collider was destroyed before the exit is delivered, the exit is dropped.
#include <memory>

#include "platform/base/vector.h"
#include "platform/physics/physics_settings.h"
#include "platform/scene/scene.h"

namespace tw {

namespace detail {
struct WorldImpl;
}

class PhysicsWorld final : public SceneSystem {
public:
    PhysicsWorld(Scene& scene, const PhysicsSettings& settings);
    // Reads the settings from the project (problems are logged with their place).
    PhysicsWorld(Scene& scene, const ProjectSettings& project);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current scene (else the newest one), or null.
    static PhysicsWorld* Current();
    static PhysicsWorld* For(const Scene* scene);

    void FixedStep(float dt) override;
    void SyncTransforms();

    Scene& scene() const;
    const PhysicsSettings& settings() const;
    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    void SetQueriesHitTriggers(bool hit);
    void SetCollides(int layerA, int layerB, bool collides);

    int bodyCount() const;     // Box2D bodies, static holders of loose colliders included
    int touchingCount() const; // collider pairs touching now
    int stepCount() const;

    detail::WorldImpl& impl() const { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace tw
