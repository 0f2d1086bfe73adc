#pragma once
// Reads the bound display field tables by key name, for the harness: the last value published
// under a key, of whichever field kind has that key.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw {

class FieldQuery {
public:
    // Fills answer with "key", "kind", "value" and "published" and returns true; false with the
    // reason when no kind (or not the asked kind) has the key. `kind` may be empty.
    static bool Lookup(std::string_view key, std::string_view kind, nlohmann::ordered_json& answer, std::string& error);
    // Forgets every published value and subscription of every kind (tests).
    static void ClearAll();
};

}  // namespace tw
