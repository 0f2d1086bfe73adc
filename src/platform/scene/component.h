#pragma once
// Component: a piece of behaviour or data on a GameObject. Behaviour: a component with an
// enabled flag that can host timed sequences. The engine calls the virtual callbacks below.
#include <string>
#include <type_traits>

#include "platform/scene/component_type.h"
#include "platform/scene/fields.h"
#include "platform/scene/methods.h"
#include "platform/scene/ref.h"
#include "platform/scene/sequence.h"

namespace tw {

class GameObject;
class Transform;
class Scene;
class Collision2D;  // defined by the physics layer
class Collider2D;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    const ComponentType& type() const { return *type_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // True for components without an enabled flag.
    virtual bool enabled() const { return true; }
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // Serialised fields (see fields.h).
    virtual void Fields(FieldVisitor& v) {}

    // Once, when the object it was built with is finished (its fields are loaded), hidden or not
    // and before anything wakes: for sizing the component's own memory from its own data, so
    // that a copy made ahead of play wakes without allocating. Touches nothing else.
    virtual void OnConstructed() {}

    // Callbacks, in the order the engine gives them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter2D(Collision2D& collision) {}
    virtual void OnCollisionStay2D(Collision2D& collision) {}
    virtual void OnCollisionExit2D(Collision2D& collision) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    friend class Behaviour;
    friend class SequenceScheduler;

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool awoken_ = false;
    bool live_ = false;      // OnEnable delivered and not yet OnDisable
    bool started_ = false;
    bool destroying_ = false;
    int listSlot_[3] = {-1, -1, -1};  // positions in the scene's per-frame lists
    int runningSequences_ = 0;
};

class Behaviour : public Component {
public:
    bool enabled() const override { return enabled_; }
    void SetEnabled(bool value);

    void Fields(FieldVisitor& v) override;

    // Runs the sequence's first step now; later steps run after Update each frame. The
    // sequence stops when this behaviour is disabled, deactivated or destroyed.
    SequenceHandle StartCoroutine(Sequence sequence);
    void StopCoroutine(SequenceHandle handle);
    void StopAllCoroutines();

private:
    bool enabled_ = true;
};

}  // namespace tw

#include "platform/scene/game_object.h"

namespace tw {

namespace detail {
std::string DemangledName(const std::type_info& type);
template <class T>
constexpr unsigned CallbacksOf() {
    unsigned flags = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) flags |= kCallsFixedUpdate;
    if (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) flags |= kCallsUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) flags |= kCallsLateUpdate;
    return flags;
}
template <class T>
const ComponentType* RefComponentType() {
    if constexpr (std::is_same_v<T, GameObject>)
        return nullptr;
    else
        return &ComponentType::Of<T>();
}
}  // namespace detail

template <class T>
ComponentType& ComponentType::Of() {
    static_assert(std::is_base_of_v<Component, T>, "not a component");
    static ComponentType type = [] {
        ComponentType t;
        t.name = detail::DemangledName(typeid(T));
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.make = [] { return std::unique_ptr<Component>(new T()); };
        t.isA = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        t.callbacks = detail::CallbacksOf<T>();
        if constexpr (requires(MethodTable& m) { T::Methods(m); }) {
            static MethodTable table;
            T::Methods(table);
            t.methods = &table;
        }
        return t;
    }();
    return type;
}

template <class T>
ComponentType& ComponentRegistry::Register(std::string_view name) {
    return Add(ComponentType::Of<T>(), name, detail::DemangledName(typeid(T)));
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace tw
