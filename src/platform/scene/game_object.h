#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component_type.h"
#include "platform/scene/ref.h"

namespace tw {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag);  // must be a tag of the project
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    bool SetLayer(std::string_view layerName);  // false (and an error) for an unknown name

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect at once, with its callbacks; the per-frame lists are safe against it.
    void SetActive(bool value);

    template <class T>
    T* AddComponent();
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const ComponentType& type) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // These look at this object first, then down (or up) the hierarchy. Without includeInactive,
    // only objects active in the hierarchy count.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    Component* GetComponentInChildren(const ComponentType& type, bool includeInactive = false) const;
    // fn(T*) for each component GetComponents / GetComponentsInChildren would list, in the same
    // order, without building the list (per-frame code must not allocate). The walk goes by index
    // and reads activity as it goes: fn may switch things on and off or add components, but
    // should not reorder what is still to come.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const;
    template <class T, class Fn>
    void ForEachComponentInChildren(bool includeInactive, Fn&& fn) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    static bool ComponentIsDestroying(const Component& c);

    // Scene-wide lookup of an active object by name or by path ("Root/Child").
    static GameObject* Find(std::string_view nameOrPath);

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene* scene, std::string name);

    void CollectInChildren(const ComponentType& type, bool includeInactive, bool firstOnly,
                           std::vector<Component*>& out) const;
    Component* FindInParent(const ComponentType& type, bool includeInactive) const;
    // For the templates above, which cannot see Transform (it includes this header).
    size_t ChildCount() const;
    GameObject* Child(size_t index) const;
    // Marks the children as walked for as long as it lives (see Transform::childrenWalked).
    struct ChildWalk {
        explicit ChildWalk(const GameObject* g);
        ~ChildWalk();
        ChildWalk(const ChildWalk&) = delete;
        ChildWalk& operator=(const ChildWalk&) = delete;
        const Transform* t;
    };

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool suspended_ = false;       // being built: no callbacks until it is complete
    bool pendingDestroy_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
    size_t sceneSlot_ = 0;
};

}  // namespace tw

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace tw {

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(ComponentType::Of<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    // The lookup checked the class already; a second dynamic_cast would only repeat it.
    return static_cast<T*>(GetComponent(ComponentType::Of<T>()));
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    const ComponentType& type = ComponentType::Of<T>();
    for (const auto& c : components_)
        if (!ComponentIsDestroying(*c) && type.Matches(c.get())) out.push_back(static_cast<T*>(c.get()));
}

template <class T, class Fn>
void GameObject::ForEachComponent(Fn&& fn) const {
    const ComponentType& type = ComponentType::Of<T>();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!ComponentIsDestroying(*c) && type.Matches(c)) fn(static_cast<T*>(c));
    }
}

template <class T, class Fn>
void GameObject::ForEachComponentInChildren(bool includeInactive, Fn&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return;
    ForEachComponent<T>(fn);
    ChildWalk walk(this);
    for (size_t i = 0; i < ChildCount(); ++i) Child(i)->ForEachComponentInChildren<T>(includeInactive, fn);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return static_cast<T*>(GetComponentInChildren(ComponentType::Of<T>(), includeInactive));
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    CollectInChildren(ComponentType::Of<T>(), includeInactive, false, found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(static_cast<T*>(c));
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    return static_cast<T*>(FindInParent(ComponentType::Of<T>(), includeInactive));
}

}  // namespace tw
