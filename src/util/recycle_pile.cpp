/*
 * Serves both reuse orders from one vector: Recycle hides an object and appends it, and PopNext
 * takes from the back or the front according to order_. Take asks PopNext first and instantiates
 * only when it gets null. The object returned has left the pool, so the caller must recycle it to
 * have it reused.
 */
#include "util/recycle_pile.h"

#include <string>

#include "platform/base/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"

namespace tw {

void RecyclePile::Fields(FieldVisitor& v) { v("Pool", Pool); }

void RecyclePile::Recycle(GameObject* obj) {
    if (!obj) {
        Debug::LogWarning(std::string(name_) + ": the recycled object is null");
        return;
    }
    obj->SetActive(false);
    Pool.emplace_back(obj);
}

GameObject* RecyclePile::RetrieveOrCreate(const GameObject* prefab, Transform* parent, bool worldSpace) {
    return Take(prefab, nullptr, parent, worldSpace);
}

GameObject* RecyclePile::RetrieveOrCreate(const GameObject* prefab, Vector3 position, Transform* parent) {
    return Take(prefab, &position, parent, false);
}

GameObject* RecyclePile::ForceCreate(const GameObject* prefab, Transform* parent) {
    return Instantiate(prefab, parent, false);
}

GameObject* RecyclePile::PopNext() {
    // After A, B and C are recycled, last in first out gives C and first in first out gives A.
    // Destroyed entries met on the way are dropped for good.
    while (!Pool.empty()) {
        Ref<GameObject> next;
        if (order_ == Order::LastInFirstOut) {
            next = Pool.back();
            Pool.pop_back();
        } else {
            next = Pool.front();
            Pool.erase(Pool.begin());  // pools hold a handful of copies
        }
        if (GameObject* obj = next.get()) return obj;
    }
    return nullptr;
}

GameObject* RecyclePile::Take(const GameObject* prefab, const Vector3* position, Transform* parent, bool worldSpace) {
    GameObject* obj = PopNext();
    if (!obj) {
        if (position) return Instantiate(prefab, *position, Quaternion::identity(), parent);
        return Instantiate(prefab, parent, worldSpace);
    }
    // worldSpace plays no part for a reused object, only for a new copy made without a position.
    if (parent) obj->transform()->SetParent(parent, false);
    if (position) obj->transform()->SetPosition(*position);
    obj->SetActive(true);
    return obj;
}

void RecyclePile::Empty() {
    while (!Pool.empty()) {
        GameObject* obj = Pool.back().get();
        Pool.pop_back();
        if (obj && obj->scene()) obj->scene()->Destroy(obj);
    }
}

}  // namespace tw
