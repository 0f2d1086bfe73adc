#pragma once
// Position, rotation and scale, relative to the parent, and the ordered list of children.
#include <string_view>
#include <vector>

#include "platform/base/quaternion.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); Touch(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 lossyScale() const;  // approximate under rotated non-uniform parents, as usual

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDeg, bool worldSpace = false);
    void SetPositionAndRotation(Vector3 p, Quaternion q) { SetPosition(p); SetRotation(q); }

    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself, as usual

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Room for this many children, so that parenting pooled objects here during play does not
    // grow the list then.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    // A direct child by name, or a path of names ("Body/Head").
    Transform* Find(std::string_view nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void DetachChildren();
    // While a walk over this transform's children runs (GameObject::ForEachComponentInChildren),
    // reordering them or taking one away is refused with an error; adding one is fine.
    bool childrenWalked() const { return childWalks_ > 0; }

    // Bumped by every change of this transform's own values; engine layers use it to notice moves.
    uint32_t version() const { return version_; }

    void Fields(FieldVisitor& v) override;

private:
    friend class GameObject;
    friend class Scene;
    void Touch() { ++version_; }
    std::vector<Transform*>& Siblings() const;
    bool RefuseReorder(const char* change) const;  // true (with an error) while the siblings are walked

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t version_ = 0;
    mutable int childWalks_ = 0;
};

}  // namespace tw
