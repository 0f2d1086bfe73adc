/*
 * Turns a habitat's record into JSON text and back. Writing goes through an ordered object, so the
 * members keep the order they are assigned in. Reading checks a member's type before taking it and
 * stops at the first wrong one, so a caller gets a whole record or none.
 */
#include "sanctuary/habitat_save_data.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace tw {

std::string HabitatSaveData::ToJson() const {
    nlohmann::ordered_json j;
    j["name"] = name;
    j["isUnlocked"] = isUnlocked;
    j["housedCharacters"] = housedCharacters;
    return j.dump();
}

std::optional<HabitatSaveData> HabitatSaveData::FromJson(std::string_view text, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<HabitatSaveData> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // With exceptions switched off, broken text comes back as a discarded value, which the next
    // line tests.
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return fail("not JSON");
    if (!j.is_object()) return fail("not a JSON object");
    HabitatSaveData d;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) return fail("\"name\" is not a text");
        d.name = it->get<std::string>();
    }
    if (auto it = j.find("isUnlocked"); it != j.end()) {
        if (!it->is_boolean()) return fail("\"isUnlocked\" is not true or false");
        d.isUnlocked = it->get<bool>();
    }
    if (auto it = j.find("housedCharacters"); it != j.end()) {
        if (!it->is_array()) return fail("\"housedCharacters\" is not a list");
        for (const auto& n : *it) {
            // The type test runs first, so 1.5 is refused before any conversion; 2147483648 then
            // fails the range test instead of being cut to an int.
            if (!n.is_number_integer() || n.get<long long>() < std::numeric_limits<int>::min() ||
                n.get<long long>() > std::numeric_limits<int>::max())
                return fail("\"housedCharacters\" holds " + n.dump() + ", not a whole number");
            d.housedCharacters.push_back(n.get<int>());
        }
    }
    return d;
}

}  // namespace tw
