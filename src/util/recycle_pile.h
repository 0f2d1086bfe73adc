#pragma once
// Hidden copies of one template kept for reuse. RecycleStack (last in, first out) and
// RecycleQueue (first in, first out) share everything but the end they reuse from.
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/ref.h"

namespace tw {

class FieldVisitor;
class GameObject;
class Transform;

class RecyclePile {
public:
    std::vector<Ref<GameObject>> Pool;  // the newest is the back

    void Fields(FieldVisitor& v);

    // Hides obj and adds it; a null object is refused with a warning. No check for an object
    // already in the pool.
    void Recycle(GameObject* obj);

    // The next entry in this pile's order (skipping destroyed ones), activated; or a new copy in
    // the template's own active state. A new copy is made under parent (worldSpace as for
    // Instantiate); a reused one is moved under it keeping its local position, rotation and
    // scale. A given position is then applied in world space.
    GameObject* RetrieveOrCreate(const GameObject* prefab, Transform* parent = nullptr, bool worldSpace = false);
    GameObject* RetrieveOrCreate(const GameObject* prefab, Vector3 position, Transform* parent = nullptr);

    // Always a new copy; not pooled.
    GameObject* ForceCreate(const GameObject* prefab, Transform* parent = nullptr);

    // Destroys every pooled object, newest first, with the scene's deferred destruction.
    void Empty();
    void Clear() { Pool.clear(); }
    int Count() const { return static_cast<int>(Pool.size()); }

protected:
    enum class Order { LastInFirstOut, FirstInFirstOut };
    RecyclePile(Order order, const char* name) : order_(order), name_(name) {}

private:
    GameObject* Take(const GameObject* prefab, const Vector3* position, Transform* parent, bool worldSpace);
    GameObject* PopNext();  // null when only destroyed entries were left

    Order order_;
    const char* name_;
};

}  // namespace tw
