#pragma once
// Hidden copies of one template kept for reuse, last in first out (coins, emoji, hit effects,
// popup fades, and every pool of PoolManager).
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/ref.h"

namespace tw {

class FieldVisitor;
class GameObject;
class Transform;

class RecycleStack {
public:
    std::vector<Ref<GameObject>> Pool;  // the top is the back

    void Fields(FieldVisitor& v);

    // Hides obj and pushes it; a null object is refused with a warning. No check for an object
    // already in the pool.
    void Recycle(GameObject* obj);

    // The top entry (skipping destroyed ones), activated; or a new copy in the template's own
    // active state. A new copy is made under parent (worldSpace as for Instantiate); a reused one
    // is moved under it keeping its local position, rotation and scale. A given position is then
    // applied in world space.
    GameObject* RetrieveOrCreate(const GameObject* prefab, Transform* parent = nullptr, bool worldSpace = false);
    GameObject* RetrieveOrCreate(const GameObject* prefab, Vector3 position, Transform* parent = nullptr);

    // Always a new copy; not pooled.
    GameObject* ForceCreate(const GameObject* prefab, Transform* parent = nullptr);

    // Destroys every pooled object, top first, with the scene's deferred destruction.
    void Empty();
    void Clear() { Pool.clear(); }
    int Count() const { return static_cast<int>(Pool.size()); }

private:
    GameObject* Take(const GameObject* prefab, const Vector3* position, Transform* parent, bool worldSpace);
};

}  // namespace tw
