#pragma once
// Hidden copies of one template kept for reuse, in a list (the ground spawner's kits). Taking
// from it reuses the last entry, or a random one; only Empty() destroys anything.
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/ref.h"

namespace tw {

class FieldVisitor;
class GameObject;
class Transform;

class RecycleList {
public:
    std::vector<Ref<GameObject>> Pool;

    void Fields(FieldVisitor& v);

    // Hides obj and keeps it, once.
    void Recycle(GameObject* obj);
    void RemoveFromPool(GameObject* obj);
    // Keeps obj, once, without hiding it.
    void AddUniqueObjectToPool(GameObject* obj);

    // The last entry (skipping destroyed ones) under parent, activated; or, with nothing to
    // reuse, a new copy in the template's own active state. Under a parent, the object keeps its
    // local position, rotation and scale; a given position is then applied in world space.
    GameObject* RetrieveOrCreate(const GameObject* prefab, Transform* parent = nullptr);
    GameObject* RetrieveOrCreate(const GameObject* prefab, Vector3 position, Transform* parent = nullptr);
    GameObject* RetrieveOrCreate(const GameObject* prefab, Vector3 position, bool& created,
                                 Transform* parent = nullptr);

    // The same with a random entry; forceCreate makes a new copy and leaves the pool alone.
    GameObject* RetrieveOrCreateRandom(const GameObject* prefab, Transform* parent = nullptr);
    GameObject* RetrieveOrCreateRandom(const GameObject* prefab, Vector3 position, bool& created,
                                       Transform* parent = nullptr, bool forceCreate = false);

    // Always a new copy; not pooled.
    GameObject* ForceCreate(const GameObject* prefab, Transform* parent = nullptr);

    // Destroys every pooled object, last first. Destruction is the scene's deferred kind: the
    // objects go at the end of the frame (or at the scene's FlushDestroyed), in that order.
    void Empty();
    // Forgets every entry; the objects stay where they are.
    void Clear() { Pool.clear(); }

    int Count() const { return static_cast<int>(Pool.size()); }
    // Reading only: the entry is returned by value, so assigning to it changes nothing.
    Ref<GameObject> operator[](int index) const { return Pool[static_cast<size_t>(index)]; }

private:
    GameObject* Take(const GameObject* prefab, const Vector3* position, bool* created, Transform* parent,
                     bool random, bool forceCreate);
};

}  // namespace tw
