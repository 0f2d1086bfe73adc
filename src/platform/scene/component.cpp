/*
 * Connects a component to its object and scene, switches behaviours on and off, and keeps the
 * table from content names to component classes. A behaviour's own flag is only half of being
 * live: the scene is told of a change only while the object is active too. Timed sequences are
 * handed to the scene's scheduler under the behaviour that started them.
 */
#include "platform/scene/component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/base/log.h"
#include "platform/scene/scene.h"

namespace tw {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }
bool Component::isActiveAndEnabled() const { return live_; }

// The flag is stored even when the object is inactive or has no scene, but the scene is told only
// if the change can take effect now. Setting the value it already has does nothing.
void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* g = gameObject();
    if (!g || !g->activeInHierarchy() || !g->scene()) return;
    if (value) g->scene()->MakeLive(this);
    else g->scene()->MakeDead(this);
}

void Behaviour::Fields(FieldVisitor& v) { v("enabled", enabled_); }

SequenceHandle Behaviour::StartCoroutine(Sequence sequence) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Timed sequence not started: '" + name() + "' (" + type().name +
                          ") is inactive or disabled");
        return {};
    }
    // Only a live behaviour gets here, so object and scene are used without the null checks the
    // two stop methods make.
    return gameObject()->scene()->sequences().Start(this, std::move(sequence));
}

void Behaviour::StopCoroutine(SequenceHandle handle) {
    if (gameObject() && gameObject()->scene()) gameObject()->scene()->sequences().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (gameObject() && gameObject()->scene()) gameObject()->scene()->sequences().StopAll(this);
}

std::string detail::DemangledName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : type.name();
    // The demangler's buffer comes from malloc and is ours to free; freeing the null it gives on
    // failure is harmless.
    std::free(raw);
    if (name.rfind("tw::", 0) == 0) name = name.substr(4);  // unregistered classes read as their C++ name
    return name;
}

// The 16 slots are filled in turn, so the 17th new concrete class lands in slot 16 % 16 = 0 and
// replaces the oldest answer. The component must not be null.
bool ComponentType::Matches(const Component* c) const {
    const ComponentType* concrete = &c->type();
    for (const Seen& s : seen_)
        if (s.concrete == concrete) return s.is;
    const bool is = isA(c);
    seen_[nextSeen_++ % std::size(seen_)] = {concrete, is};
    return is;
}

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry r;
    return r;
}

ComponentType& ComponentRegistry::Add(ComponentType& type, std::string_view name, std::string_view className) {
    std::string chosen(name);
    if (chosen.empty()) {
        // The class name without its namespaces: "tw::ui::Panel" registers as "Panel".
        const size_t colons = className.rfind("::");
        chosen = std::string(colons == std::string_view::npos ? className : className.substr(colons + 2));
    }
    auto it = byName_.find(chosen);
    if (it != byName_.end() && it->second != &type)
        throw std::logic_error("component name '" + chosen + "' is already registered for another class (" +
                               std::string(className) + " asked for it); register " + std::string(className) +
                               " under a name of its own");
    if (it == byName_.end()) {
        // The table is keyed by name, so finding a class under another name means walking it. Both
        // refusals come before any change, leaving type and table as they were.
        for (const auto& [taken, other] : byName_)
            if (other == &type)
                throw std::logic_error("component class " + std::string(className) + " is already registered as '" +
                                       taken + "'; it cannot also be '" + chosen +
                                       "' (one content name per class)");
    }
    type.name = chosen;
    byName_.emplace(chosen, &type);
    return type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, t] : byName_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace tw
