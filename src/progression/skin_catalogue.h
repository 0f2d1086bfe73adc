#pragma once
// Reading and arranging the catalogue (data/content/characters.json: a list of GameSkin records).
//
// Arranged order, which every stored character index refers to: HIDDEN records dropped, then a
// stable sort by environment (savannah, jungle, arctic; see MarlUtils::OrderIndex), then by
// rarity ascending. Records that tie keep their order in the file, so the file order decides
// and must only ever be appended to within a group.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content.h"
#include "progression/game_skin.h"

namespace tw {

class SkinCatalogue {
public:
    // The file, relative to the data folder.
    static constexpr const char* kFile = "content/characters.json";

    // Reads the catalogue file of the data folder (Content::Current()'s, else the default).
    // Records with errors are reported (file and JSON path) and left out; the rest load.
    static std::vector<GameSkin> Load(std::vector<ContentError>& errors);
    static std::vector<GameSkin> Load(const std::filesystem::path& dataDir, std::vector<ContentError>& errors);
    // The same from JSON in memory; `file` names it in errors.
    static std::vector<GameSkin> Parse(const nlohmann::json& list, const std::string& file,
                                       std::vector<ContentError>& errors);

    // Drops HIDDEN records, sorts (see above) and numbers them.
    static void Arrange(std::vector<GameSkin>& skins);

    // The first record with exactly that name, or null.
    static GameSkin* Find(std::vector<GameSkin>& skins, std::string_view name);
};

}  // namespace tw
