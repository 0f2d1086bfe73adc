/*
 * Adds the 2D and 3D physics components to the shared ComponentRegistry, each under a string equal
 * to its class name; none is known there until this function has run.
 */
#include "platform/physics/register_physics.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/spring_joint2d.h"

namespace tw {

void RegisterPhysicsComponents() {
    auto& r = ComponentRegistry::Get();
    // Register hands back an entry whose options can be set in place; the other types keep their
    // defaults.
    r.Register<Rigidbody2D>("Rigidbody2D").disallowMultiple = true;
    r.Register<BoxCollider2D>("BoxCollider2D");
    r.Register<CircleCollider2D>("CircleCollider2D");
    r.Register<EdgeCollider2D>("EdgeCollider2D");
    r.Register<SpringJoint2D>("SpringJoint2D");
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
}

}  // namespace tw
