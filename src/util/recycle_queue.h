#pragma once
// As RecycleStack, first in first out: the copy hidden longest is reused first.
#include <deque>

#include "platform/base/vector.h"
#include "platform/scene/ref.h"

namespace tw {

class GameObject;
class Transform;

class RecycleQueue {
public:
    std::deque<Ref<GameObject>> Pool;  // the oldest is the front

    // Hides obj and queues it; a null object is refused with a warning.
    void Recycle(GameObject* obj);

    // The oldest entry (skipping destroyed ones), activated; or a new copy, as RecycleStack.
    GameObject* RetrieveOrCreate(const GameObject* prefab, Transform* parent = nullptr, bool worldSpace = false);
    GameObject* RetrieveOrCreate(const GameObject* prefab, Vector3 position, Transform* parent = nullptr);

    GameObject* ForceCreate(const GameObject* prefab, Transform* parent = nullptr);

    // Destroys every pooled object, newest first, with the scene's deferred destruction.
    void Empty();
    void Clear() { Pool.clear(); }
    int Count() const { return static_cast<int>(Pool.size()); }

private:
    GameObject* Take(const GameObject* prefab, const Vector3* position, Transform* parent, bool worldSpace);
};

}  // namespace tw
