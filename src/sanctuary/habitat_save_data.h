#pragma once
// A habitat's saved record: its name, whether it is unlocked, and the characters housed in it,
// stored as a JSON object under "HabitatData_" + the habitat's index.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct HabitatSaveData {
    std::string name;
    bool isUnlocked = false;
    std::vector<int> housedCharacters;

    // {"name":...,"isUnlocked":...,"housedCharacters":[...]}, members in that order.
    std::string ToJson() const;
    // None, with the reason, for text that is not such an object (a member of the wrong type, a
    // broken document). Missing members keep their defaults; unknown ones are ignored.
    static std::optional<HabitatSaveData> FromJson(std::string_view text, std::string* why = nullptr);

    bool operator==(const HabitatSaveData&) const = default;
};

}  // namespace tw
