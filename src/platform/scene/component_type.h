#pragma once
// What the engine knows about a component class: its content name, how to make one, which
// per-frame callbacks it overrides (so only those are called), and its content operations.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <map>
#include <vector>

namespace tw {

class Component;
class MethodTable;

enum CallbackFlags : unsigned {
    kCallsFixedUpdate = 1u << 0,
    kCallsUpdate = 1u << 1,
    kCallsLateUpdate = 1u << 2,
};

struct ComponentType {
    std::string name;                                   // the name content uses in "type"
    std::function<std::unique_ptr<Component>()> make;   // empty for abstract classes
    bool (*isA)(const Component*) = nullptr;            // true for this class and subclasses; a plain
                                                        // function: every component lookup calls it
    unsigned callbacks = 0;
    const MethodTable* methods = nullptr;               // operations content and the harness may call
    bool disallowMultiple = false;

    template <class T>
    static ComponentType& Of();                          // defined in component.h

    // isA, remembered per concrete class (the answer depends on nothing else): lookups run over
    // every component of a tree at each activation, and a failing dynamic_cast walks the class
    // hierarchy.
    bool Matches(const Component* c) const;

private:
    struct Seen {
        const ComponentType* concrete = nullptr;
        bool is = false;
    };
    mutable Seen seen_[16];
    mutable unsigned nextSeen_ = 0;
};

// Component classes by content name. Registration is explicit (see the game's registry), so
// nothing depends on static initialisers surviving the link.
class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    // Registers T under `name`, or under its class name (without namespaces) when none is given.
    // A name already taken by another class, or a class already registered under another name,
    // is refused with std::logic_error: content would silently make the wrong thing otherwise.
    // Registering the same class under the same name again is harmless.
    template <class T>
    ComponentType& Register(std::string_view name = {});
    const ComponentType* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    ComponentType& Add(ComponentType& type, std::string_view name, std::string_view className);
    std::map<std::string, ComponentType*, std::less<>> byName_;
};

}  // namespace tw
