/*
 * Runs an operation, named by text, on a scene object. InvokeMethod goes through the components in
 * list order and gives the JSON arguments to the first one whose method table has the name; if
 * none has it, a built-in SetActive may answer. MethodCall holds such a call as content fields and
 * logs the error text when it fails.
 */
#include "platform/scene/invoke.h"

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace tw {

bool InvokeMethod(GameObject* target, std::string_view component, std::string_view method,
                  const nlohmann::json& args, std::string* error, nlohmann::json* result) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (!target) return fail("the target object does not exist");
    for (const auto& c : target->components()) {
        const ComponentType& type = c->type();
        if (!component.empty() && type.name != component) continue;
        if (!type.methods) continue;
        const MethodTable::Entry* entry = type.methods->Find(method);
        if (!entry) continue;
        try {
            nlohmann::json r = entry->call(*c, args);
            if (result) *result = std::move(r);
            // Leaving here also ends the loop, so it never continues over a component list that
            // the operation may have changed.
            return true;
        } catch (const MethodError& e) {
            // The method table's own messages already begin with the method name, so the text goes
            // out unchanged; other exceptions get the name added below.
            return fail(e.what());
        } catch (const std::exception& e) {
            // An operation's own fault is its caller's error, not the end of the game.
            return fail(std::string(method) + " failed: " + e.what());
        }
    }
    // Content switches objects on and off directly, as a click list entry on the object itself.
    if (method == "SetActive" && (component.empty() || component == "GameObject")) {
        // Reached only when no matching component registers SetActive, so a component's own
        // version comes first. [true] passes; [1], [] and [true, false] are refused.
        if (!args.is_array() || args.size() != 1 || !args[0].is_boolean())
            return fail("SetActive: takes one argument, true or false");
        target->SetActive(args[0].get<bool>());
        if (result) *result = nullptr;
        return true;
    }
    std::string where = component.empty() ? std::string("any component") : "component " + std::string(component);
    return fail("no operation '" + std::string(method) + "' on " + where + " of '" + target->name() + "'");
}

void MethodCall::Fields(FieldVisitor& v) {
    v("target", target);
    v("component", component);
    v("method", method);
    v("args", args);
}

bool MethodCall::Invoke() const {
    std::string error;
    if (InvokeMethod(target.get(), component, method, args, &error)) return true;
    Debug::LogError("Call of '" + method + "' failed: " + error);
    return false;
}

}  // namespace tw
