/*
 * Hands out and takes back objects through stacks keyed by name. Both Get forms and ForceCreate
 * find or create the template's stack, let it supply the object and give that object the
 * template's name, the key Recycle later looks up. An object must keep that name while it is out,
 * or it ends up in another pool or in none.
 */
#include "util/pool_manager.h"

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tw {

PoolManager::Stacks& PoolManager::stacks() {
    static Stacks s;
    return s;
}

// The pointer stays valid while other pools are added, because std::map does not move its
// elements; Reset invalidates it.
RecycleStack* PoolManager::StackFor(const GameObject* prefab) {
    if (!prefab) {
        Debug::LogError("PoolManager: the template is null");
        return nullptr;
    }
    auto& all = stacks();
    auto it = all.find(prefab->name());
    if (it == all.end()) it = all.emplace(prefab->name(), RecycleStack{}).first;
    return &it->second;
}

GameObject* PoolManager::Named(GameObject* obj, const GameObject* prefab) {
    if (obj) obj->SetName(prefab->name());
    return obj;
}

GameObject* PoolManager::Get(const GameObject* prefab, Transform* parent, bool worldSpace) {
    RecycleStack* stack = StackFor(prefab);
    return stack ? Named(stack->RetrieveOrCreate(prefab, parent, worldSpace), prefab) : nullptr;
}

GameObject* PoolManager::Get(const GameObject* prefab, Vector3 position, Transform* parent) {
    RecycleStack* stack = StackFor(prefab);
    return stack ? Named(stack->RetrieveOrCreate(prefab, position, parent), prefab) : nullptr;
}

GameObject* PoolManager::ForceCreate(const GameObject* prefab, Transform* parent) {
    RecycleStack* stack = StackFor(prefab);
    return stack ? Named(stack->ForceCreate(prefab, parent), prefab) : nullptr;
}

void PoolManager::Recycle(GameObject* obj) {
    if (!obj) {
        Debug::LogWarning("PoolManager: the recycled object is null");
        return;
    }
    auto& all = stacks();
    auto it = all.find(obj->name());
    if (it == all.end()) {
        Debug::LogError("Trying to recycle object through PoolManager that wasn't created through it. Object name is " +
                        obj->name());
        return;
    }
    it->second.Recycle(obj);
}

int PoolManager::Prewarm(const GameObject* prefab, int idle) {
    RecycleStack* stack = StackFor(prefab);
    Scene* scene = Scene::Current();
    if (!stack || !scene) return 0;
    int made = 0;
    // Tops up to the target: with 2 entries and idle 5 it makes 3 copies, with 5 or more it makes
    // none.
    while (stack->Count() < idle) {
        GameObject* copy = scene->InstantiateSuspended(prefab, nullptr);
        // Without this exit a failed copy would leave the count unchanged and the loop would not
        // end.
        if (!copy) break;
        copy->SetActive(false);  // still suspended: this only marks it hidden
        scene->FinishConstruction(copy);
        stack->Pool.insert(stack->Pool.begin(), Ref<GameObject>(Named(copy, prefab)));
        ++made;
    }
    return made;
}

}  // namespace tw
