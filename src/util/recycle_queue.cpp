/*
 * Hands out hidden objects in the order they were recycled: Recycle adds at the back, and Take
 * removes from the front, making a new copy only when no live entry is left. A null passed to
 * Recycle is logged and not added.
 */
#include "util/recycle_queue.h"

#include "platform/base/log.h"
#include "platform/scene/scene.h"

namespace tw {

void RecycleQueue::Recycle(GameObject* obj) {
    if (!obj) {
        Debug::LogWarning("RecycleQueue: the recycled object is null");
        return;
    }
    obj->SetActive(false);
    Pool.emplace_back(obj);
}

GameObject* RecycleQueue::RetrieveOrCreate(const GameObject* prefab, Transform* parent, bool worldSpace) {
    return Take(prefab, nullptr, parent, worldSpace);
}

GameObject* RecycleQueue::RetrieveOrCreate(const GameObject* prefab, Vector3 position, Transform* parent) {
    return Take(prefab, &position, parent, false);
}

GameObject* RecycleQueue::ForceCreate(const GameObject* prefab, Transform* parent) {
    return Instantiate(prefab, parent, false);
}

GameObject* RecycleQueue::Take(const GameObject* prefab, const Vector3* position, Transform* parent,
                               bool worldSpace) {
    GameObject* obj = nullptr;
    // A destroyed entry reads as null and is discarded, so a pool holding nothing else ends up
    // empty and leads to a new copy.
    while (!Pool.empty() && !obj) {
        obj = Pool.front().get();
        Pool.pop_front();
    }
    if (!obj) {
        if (position) return Instantiate(prefab, *position, Quaternion::identity(), parent);
        return Instantiate(prefab, parent, worldSpace);
    }
    // With no parent given, a reused object stays under the one it already has.
    if (parent) obj->transform()->SetParent(parent, false);
    if (position) obj->transform()->SetPosition(*position);
    obj->SetActive(true);
    return obj;
}

void RecycleQueue::Empty() {
    while (!Pool.empty()) {
        GameObject* obj = Pool.back().get();
        Pool.pop_back();
        if (obj && obj->scene()) obj->scene()->Destroy(obj);
    }
}

}  // namespace tw
