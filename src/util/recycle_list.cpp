/*
 * Keeps hidden objects in one list and hands them out again before making new copies. Recycle
 * hides an object and adds it if it isn't listed yet, and each RetrieveOrCreate form goes through
 * Take, which removes the entry it returns. The caller must therefore recycle the object again to
 * have it reused. Entries can outlive their objects, so taking and emptying both check each one
 * for null.
 */
#include "util/recycle_list.h"

#include <algorithm>

#include "platform/base/random.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"

namespace tw {

namespace {
// A new copy in the live scene; at the position with no rotation when one is given.
GameObject* NewCopy(const GameObject* prefab, const Vector3* position, Transform* parent) {
    if (position) return Instantiate(prefab, *position, Quaternion::identity(), parent);
    return Instantiate(prefab, parent, false);
}
}  // namespace

void RecycleList::Fields(FieldVisitor& v) { v("Pool", Pool); }

void RecycleList::Recycle(GameObject* obj) {
    if (!obj) return;
    obj->SetActive(false);
    // The duplicate check keeps one entry per object, so recycling the same object twice does not
    // let two callers receive it.
    AddUniqueObjectToPool(obj);
}

void RecycleList::RemoveFromPool(GameObject* obj) {
    if (!obj) return;  // a null would match the first destroyed entry
    auto it = std::find(Pool.begin(), Pool.end(), obj);
    if (it != Pool.end()) Pool.erase(it);
}

void RecycleList::AddUniqueObjectToPool(GameObject* obj) {
    if (!obj) return;
    if (std::find(Pool.begin(), Pool.end(), obj) == Pool.end()) Pool.emplace_back(obj);
}

GameObject* RecycleList::RetrieveOrCreate(const GameObject* prefab, Transform* parent) {
    return Take(prefab, nullptr, nullptr, parent, false, false);
}

GameObject* RecycleList::RetrieveOrCreate(const GameObject* prefab, Vector3 position, Transform* parent) {
    return Take(prefab, &position, nullptr, parent, false, false);
}

GameObject* RecycleList::RetrieveOrCreate(const GameObject* prefab, Vector3 position, bool& created,
                                          Transform* parent) {
    return Take(prefab, &position, &created, parent, false, false);
}

GameObject* RecycleList::RetrieveOrCreateRandom(const GameObject* prefab, Transform* parent) {
    return Take(prefab, nullptr, nullptr, parent, true, false);
}

GameObject* RecycleList::RetrieveOrCreateRandom(const GameObject* prefab, Vector3 position, bool& created,
                                                Transform* parent, bool forceCreate) {
    return Take(prefab, &position, &created, parent, true, forceCreate);
}

GameObject* RecycleList::ForceCreate(const GameObject* prefab, Transform* parent) {
    return NewCopy(prefab, nullptr, parent);
}

GameObject* RecycleList::Take(const GameObject* prefab, const Vector3* position, bool* created, Transform* parent,
                              bool random, bool forceCreate) {
    if (Pool.empty() || forceCreate) {
        // Left in the template's active state: the caller decides when it shows.
        if (created) *created = true;
        return NewCopy(prefab, position, parent);
    }
    GameObject* obj = nullptr;
    if (random) {
        const size_t tries = Pool.size();
        // Each pass erases the entry it drew, destroyed or not, so the loop ends after at most as
        // many passes as there were entries. With two destroyed entries and one live one, the live
        // one turns up by the third pass.
        for (size_t i = 0; i < tries && !Pool.empty() && !obj; ++i) {
            const auto at = Pool.begin() + Random::Range(0, static_cast<int>(Pool.size()));
            obj = at->get();
            Pool.erase(at);
        }
    } else {
        while (!Pool.empty() && !obj) {
            obj = Pool.back().get();
            Pool.pop_back();
        }
    }
    if (created) *created = !obj;
    if (!obj) obj = NewCopy(prefab, position, parent);
    if (!obj) return nullptr;
    if (parent) obj->transform()->SetParent(parent, false);
    // Has to follow SetParent, which keeps local values and so can move the object in the world.
    // Placing an unparented object at x 3 and then putting it under an unrotated, unscaled parent
    // at x 10 would leave it at 13.
    if (position) obj->transform()->SetPosition(*position);
    obj->SetActive(true);
    return obj;
}

void RecycleList::Empty() {
    while (!Pool.empty()) {
        GameObject* obj = Pool.back().get();
        Pool.pop_back();
        if (obj && obj->scene()) obj->scene()->Destroy(obj);
    }
}

}  // namespace tw
