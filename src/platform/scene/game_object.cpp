/*
 * Keeps a scene object's tag, layer, active flag and component list, and looks components up on
 * the object, down its children or up its parents. A tag or layer is checked against the defined
 * ones before it is stored, so a refused value leaves the old one in place. Changes of activity
 * and newly added components are handed on to the owning scene, which brings them into effect.
 * Lookups pass over components that are being destroyed but are still in the list.
 */
#include "platform/scene/game_object.h"

#include "platform/base/log.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"

namespace tw {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::ComponentIsDestroying(const Component& c) { return c.destroying_; }

void GameObject::SetTag(std::string_view tag) {
    if (!Tags::Exists(tag)) {
        Debug::LogError("Tag: " + std::string(tag) + " is not defined (object '" + name_ + "')");
        return;
    }
    tag_ = std::string(tag);
}

void GameObject::SetLayer(int layer) {
    // With kMaxLayers at 32, layers 0 to 31 are accepted; 32 or -1 is logged and layer_ stays as
    // it was.
    if (layer < 0 || layer >= Layers::kMaxLayers) {
        Debug::LogError("Layer " + std::to_string(layer) + " is out of range (object '" + name_ + "')");
        return;
    }
    layer_ = layer;
}

bool GameObject::SetLayer(std::string_view layerName) {
    int l = Layers::NameToLayer(layerName);
    if (l < 0) {
        Debug::LogError("Unknown layer '" + std::string(layerName) + "' (object '" + name_ + "')");
        return false;
    }
    layer_ = l;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Stored before the scene is told, so code that runs during the switch already reads the new
    // value.
    activeSelf_ = value;
    // With no scene, or while the object is still being built, only the flag changes.
    if (!scene_ || suspended_) return;
    if (value) scene_->ActivateTree(this);
    else scene_->DeactivateTree(this);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.make) {
        Debug::LogError("Cannot add component '" + type.name + "' to '" + name_ + "': it cannot be created");
        return nullptr;
    }
    // GetComponent ignores a component that is being destroyed, so one on its way out does not
    // block its replacement.
    if (type.disallowMultiple && GetComponent(type)) {
        Debug::LogWarning("'" + name_ + "' already has a " + type.name);
        return GetComponent(type);
    }
    std::unique_ptr<Component> c = type.make();
    c->gameObject_ = this;
    c->type_ = &type;
    // Taken before the move, which leaves c empty; components_ owns the component from then on.
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (activeInHierarchy_ && scene_) scene_->AwakeAndEnable(raw);
    return raw;
}

Component* GameObject::GetComponent(const ComponentType& type) const {
    for (const auto& c : components_)
        if (!c->destroying_ && type.Matches(c.get())) return c.get();
    return nullptr;
}

void GameObject::CollectInChildren(const ComponentType& type, bool includeInactive, bool firstOnly,
                                   std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c->destroying_ || !type.Matches(c.get())) continue;
        out.push_back(c.get());
        if (firstOnly) return;
    }
    for (Transform* child : transform_->children()) {
        child->gameObject()->CollectInChildren(type, includeInactive, firstOnly, out);
        // With firstOnly the caller must pass an empty list: an entry already in it would end the
        // walk after the first child.
        if (firstOnly && !out.empty()) return;
    }
}

Component* GameObject::GetComponentInChildren(const ComponentType& type, bool includeInactive) const {
    // The same walk as CollectInChildren, without a list: it runs in per-frame code.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_)
        if (!c->destroying_ && type.Matches(c.get())) return c.get();
    for (Transform* child : transform_->children())
        if (Component* c = child->gameObject()->GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

// A count rather than a flag, so nested walks over the same children can each end without ending
// the others.
GameObject::ChildWalk::ChildWalk(const GameObject* g) : t(g->transform_) { ++t->childWalks_; }
GameObject::ChildWalk::~ChildWalk() { --t->childWalks_; }

size_t GameObject::ChildCount() const { return transform_->children().size(); }
GameObject* GameObject::Child(size_t index) const { return transform_->children()[index]->gameObject(); }

Component* GameObject::FindInParent(const ComponentType& type, bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        // Skips this one object and goes on to its parent, whereas the walks down drop the whole
        // subtree of an inactive object.
        if (!includeInactive && !g->activeInHierarchy_) continue;
        if (Component* c = g->GetComponent(type)) return c;
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Scene* s = Scene::Current();
    return s ? s->Find(nameOrPath) : nullptr;
}

}  // namespace tw
