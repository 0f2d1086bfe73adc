#pragma once
// The scene: owns every object in it and states the lifecycle. One frame runs, in order:
//   1. systems' BeginFrame (platform events, input)
//   2. fixed steps: for each step of accumulated scaled time: Start for new components,
//      FixedUpdate on all, then systems' FixedStep (physics step, contact callbacks)
//   3. Start for new components, then Update
//   4. timed sequences
//   5. LateUpdate
//   6. end-of-frame sequences, then end-of-frame callbacks
//   7. Start for components that woke during the frame, then systems' Render
//   8. deferred destruction
// Activation changes take effect at once (with their callbacks); creation, destruction and list
// changes made during iteration never disturb the iteration itself. What would, is refused with
// an error naming the fix: creating objects while the scene is torn down, adding end-of-frame
// callbacks while they run, DestroyImmediate during an activation walk (Awake, OnEnable,
// OnDisable) and reordering children while they are walked.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/quaternion.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/sequence.h"
#include "platform/scene/transform.h"

namespace tw {

// An engine layer that takes part in the frame (input, physics, rendering).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float dt) {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

class Scene {
public:
    enum class Kind { Live, Assets };  // asset scenes hold templates: nothing in them ever runs

    explicit Scene(std::string name = "game", Kind kind = Kind::Live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The live scene game code creates objects in. The newest live scene, unless changed.
    static Scene* Current();
    void MakeCurrent();
    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }

    // Null (with an error) while the scene is torn down.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // For loaders: the object gets no callbacks until FinishConstruction on its root.
    GameObject* CreateSuspended(std::string name);
    void FinishConstruction(GameObject* root);

    // Copies an object and its children; references inside the copy point into the copy.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // For loaders: a copy that stays suspended until FinishConstruction on its root.
    GameObject* InstantiateSuspended(const GameObject* original, Transform* parent);

    // At the end of the frame (or after delaySeconds of game time). Handles read as null after.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component, float delaySeconds = 0.0f);
    // Refused (with an error) inside Awake, OnEnable or OnDisable: use Destroy there.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void FlushDestroyed();  // runs the deferred destruction now (tests, loaders)

    const std::vector<Transform*>& roots() const { return roots_; }
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return static_cast<T*>(FindObjectOfType(ComponentType::Of<T>(), includeInactive));
    }
    Component* FindObjectOfType(const ComponentType& type, bool includeInactive) const;
    size_t objectCount() const { return objects_.size(); }

    void Frame(float deltaSeconds);
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    void AddSystem(SceneSystem* system);
    void RemoveSystem(SceneSystem* system);
    // Runs every frame. Refused (with an error) from inside an end-of-frame callback.
    void AddEndOfFrameCallback(std::function<void()> callback);
    bool tearingDown() const { return tearingDown_; }

    SequenceScheduler& sequences() { return sequences_; }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    GameObject* NewObject(std::string name, bool suspended);
    bool RefuseCreation(std::string_view what) const;  // true (with an error) while tearing down
    GameObject* InstantiateImpl(const GameObject* original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation, bool finish = true);
    void AttachRoot(Transform* t);
    void DetachRoot(Transform* t);
    // Lifecycle transitions. All are idempotent and safe to re-enter from callbacks.
    void ActivateTree(GameObject* root);
    void DeactivateTree(GameObject* root);
    void AwakeAndEnable(Component* c);
    void MakeLive(Component* c);
    void MakeDead(Component* c);
    void RunPendingStarts();
    void RunDestroyQueue();
    const std::vector<SceneSystem*>& SystemsSnapshot();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void CompactLists();
    template <class Fn>
    void ForEachLive(Fn&& fn);

    // Work lists of the tree walks, reused so activation allocates nothing once they have grown.
    // Walks nest (an OnEnable may activate another tree): each depth has its own lists, kept in a
    // deque so that a deeper level never moves the lists of the levels still running.
    struct TreeScratch {
        std::vector<Ref<GameObject>> objects;
        std::vector<GameObject*> stack;
        std::vector<GameObject*> subtree;  // a destroyed object and everything under it
    };
    class ScratchLease {
    public:
        explicit ScratchLease(Scene& scene);
        ~ScratchLease();
        ScratchLease(const ScratchLease&) = delete;
        ScratchLease& operator=(const ScratchLease&) = delete;
        TreeScratch& operator*() const { return *lists_; }
        TreeScratch* operator->() const { return lists_; }

    private:
        Scene& scene_;
        TreeScratch* lists_;
    };

    std::string name_;
    Kind kind_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> lists_[3];  // FixedUpdate, Update, LateUpdate; null = removed
    int iterating_ = 0;
    bool listHoles_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startBatch_;  // the starts being run, swapped with pendingStart_
    bool runningStarts_ = false;
    std::deque<TreeScratch> treeScratch_;
    size_t treeDepth_ = 0;
    struct PendingDestroy {
        ObjectId id;
        double atTime;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<PendingDestroy> destroyBatch_, destroyLater_;
    bool runningDestroys_ = false;
    std::vector<SceneSystem*> systems_;
    std::vector<SceneSystem*> systemsSnapshot_;
    std::vector<std::function<void()>> endOfFrame_;
    SequenceScheduler sequences_;
    float fixedAccumulator_ = 0.0f;
    bool tearingDown_ = false;
    bool runningEndOfFrame_ = false;
    int activationWalks_ = 0;  // Awake / OnEnable / OnDisable walks in progress
};

// Shorthands on the current scene, as game code writes them.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);

}  // namespace tw
