#pragma once
// Makes the physics components known to content by their type names: Rigidbody2D,
// BoxCollider2D, CircleCollider2D, EdgeCollider2D, SpringJoint2D, BoxCollider, SphereCollider.
namespace tw {
void RegisterPhysicsComponents();
}
