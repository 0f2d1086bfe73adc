#pragma once
// Calling a registered operation by name, for click lists, animation events and the harness.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tw {

class GameObject;

// Calls `method` on the first component of `target` that registers it (of type `component`
// when that is not empty). Returns false with a message when there is no such operation, the
// arguments do not fit, or the operation reports that it could not do it; `result` gets the operation's return value (null for none).
bool InvokeMethod(GameObject* target, std::string_view component, std::string_view method,
                  const nlohmann::json& args, std::string* error = nullptr, nlohmann::json* result = nullptr);

// One entry of a click list or event list in content: {"target": "#Path", "method": "Play", "args": [1]}.
struct MethodCall {
    Ref<GameObject> target;
    std::string component;  // optional: the component type that should answer
    std::string method;
    nlohmann::json args = nlohmann::json::array();
    void Fields(FieldVisitor& v);
    bool Invoke() const;  // logs what went wrong
};

}  // namespace tw
