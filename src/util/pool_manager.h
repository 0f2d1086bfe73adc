#pragma once
// The game-wide pools, one RecycleStack per template name. Everything taken out is named exactly
// as its template, so Recycle finds its way back by name alone; two templates sharing a name
// share a pool.
#include <map>
#include <string>

#include "platform/base/vector.h"
#include "util/recycle_stack.h"

namespace tw {

class GameObject;
class Transform;

class PoolManager {
public:
    using Stacks = std::map<std::string, RecycleStack, std::less<>>;

    // Lives for the whole run; starts empty.
    static Stacks& stacks();

    static GameObject* Get(const GameObject* prefab, Transform* parent = nullptr, bool worldSpace = false);
    static GameObject* Get(const GameObject* prefab, Vector3 position, Transform* parent = nullptr);
    static GameObject* ForceCreate(const GameObject* prefab, Transform* parent = nullptr);

    // Back into the pool of its name. An object whose name has no pool is left alone, with an
    // error.
    static void Recycle(GameObject* obj);

    // Makes hidden copies of prefab until its pool holds at least idle entries, so that play can
    // take them instead of copying the template then (copying allocates a great deal). A copy is
    // made suspended and hidden, so nothing in it wakes before it is first taken; it waits at the
    // scene's root, under the pool entries already there. Returns the number of copies made.
    static int Prewarm(const GameObject* prefab, int idle);

    // Forgets every pool (the objects stay): for a fresh start in tests and tools.
    static void Reset() { stacks().clear(); }

private:
    static RecycleStack* StackFor(const GameObject* prefab);
    static GameObject* Named(GameObject* obj, const GameObject* prefab);
};

}  // namespace tw
