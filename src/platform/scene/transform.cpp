/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent links. World setters convert their input into the parent's space and
 * keep only the local result. Each transform sits in one sibling list, the parent's children or
 * the scene's roots, and the reordering and reparenting code edits that list. A change bumps the
 * version of this transform alone, so the versions of its descendants do not show that they moved
 * with it.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/scene/scene.h"

namespace tw {
namespace {
// A scale of 0 has no inverse; answering 0 maps a flattened axis to coordinate 0 instead of
// letting infinities or NaN into stored values.
float SafeInverse(float s) { return s == 0.0f ? 0.0f : 1.0f / s; }
}  // namespace

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale first, then rotate, then offset. Without rotation, point x = 3 with scale 2 and
    // position 1 becomes 2 * 3 + 1 = 7 in the parent's space; the parent then repeats this up to
    // the root.
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes TransformPoint in reverse order, outermost ancestor first: x = 7 with position 1 and
    // scale 2 gives (7 - 1) / 2 = 3.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
            unrotated.z * SafeInverse(localScale_.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) {
    // If an ancestor has a zero scale on some axis, that coordinate is lost here and position()
    // may not give p back.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over repeated calls.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Touch();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // TransformDirection only rotates, so a local delta keeps its length in world units whatever
    // the scale.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDeg, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    // Multiplying on the left turns about the world axes, on the right about the transform's own
    // axes.
    if (worldSpace) SetRotation(r * rotation());
    else SetLocalRotation(localRotation_ * r);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// SetParent relies on the walk starting at this transform itself: that also refuses making a
// transform its own parent. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds: " + std::to_string(index) + " of '" + name() + "'");
        return nullptr;
    }
    return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first sibling with the name wins and there is no backtracking: for "A/B" with two
        // children "A", only the first is searched for "B".
        for (Transform* c : t->children_)
            if (c->name() == part) { next = c; break; }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and gives null. A trailing slash is harmless:
    // "Body/" finds "Body".
    return const_cast<Transform*>(t == this ? nullptr : t);
}

// The list that holds this transform, chosen by the current value of parent_. Without a parent the
// object must be in a scene.
std::vector<Transform*>& Transform::Siblings() const {
    return parent_ ? parent_->children_ : gameObject()->scene()->roots_;
}

bool Transform::RefuseReorder(const char* change) const {
    // Scene roots have no parent to count walks, so they are never refused.
    if (!parent_ || parent_->childWalks_ == 0) return false;
    Debug::LogError(std::string("Cannot ") + change + " '" + name() + "' while the children of '" + parent_->name() +
                    "' are walked (ForEachComponentInChildren); note what to move during the walk and move it after");
    return true;
}

int Transform::GetSiblingIndex() const {
    auto& s = Siblings();
    auto it = std::find(s.begin(), s.end(), this);
    return it == s.end() ? 0 : static_cast<int>(it - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& s = Siblings();
    auto it = std::find(s.begin(), s.end(), this);
    if (it == s.end()) return;
    if (RefuseReorder("reorder")) return;
    s.erase(it);
    // Clamped after the erase, so index is the place in the final list: with 4 siblings 3 remain,
    // and 9 becomes 3, the end. SetAsLastSibling depends on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* g = gameObject();
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("Cannot parent '" + name() + "' under its own child '" + newParent->name() + "'");
        return;
    }
    if (newParent && newParent->gameObject()->scene() != g->scene()) {
        Debug::LogError("Cannot parent '" + name() + "' under an object of another scene");
        return;
    }
    if (RefuseReorder("take away")) return;
    // World values and the active state must be read before parent_ changes, as they are computed
    // through the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = g->activeInHierarchy_;

    // Siblings() follows parent_, so the old list is fetched before the assignment and the new one
    // after it.
    auto& old = Siblings();
    old.erase(std::remove(old.begin(), old.end(), this), old.end());
    parent_ = newParent;
    Siblings().push_back(this);

    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * wr : wr).normalized();
        // Divides the scales axis by axis: a world scale of 2 under a parent scale of 4 is stored
        // as 0.5.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = {ws.x * SafeInverse(ps.x), ws.y * SafeInverse(ps.y), ws.z * SafeInverse(ps.z)};
    }
    Touch();

    Scene* scene = g->scene();
    if (!scene || g->suspended_) return;
    // Moving under an inactive parent can switch the whole subtree off, and moving out can switch
    // it on; the scene is told only when the state really changes.
    bool nowActive = g->activeSelf_ && (!parent_ || parent_->gameObject()->activeInHierarchy_);
    if (wasActive && !nowActive) scene->DeactivateTree(g);
    else if (!wasActive && nowActive) scene->ActivateTree(g);
}

void Transform::DetachChildren() {
    if (childWalks_ > 0) {
        Debug::LogError("Cannot detach the children of '" + name() +
                        "' while they are walked (ForEachComponentInChildren); detach them after the walk");
        return;
    }
    // Each SetParent call erases the child from children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

void Transform::Fields(FieldVisitor& v) {
    Vector3 p = localPosition_, s = localScale_;
    Quaternion r = localRotation_;
    v("localPosition", p);
    v("localRotation", r);
    v("localScale", s);
    // The visitor may only read the values; comparing first keeps a plain read from bumping the
    // version.
    if (!(p == localPosition_) || !(r == localRotation_) || !(s == localScale_)) {
        localPosition_ = p;
        localRotation_ = r;
        localScale_ = s;
        Touch();
    }
}

}  // namespace tw
