/*
 * Turns the character file into a list of validated records, then filters, sorts and numbers them.
 * Load finds and reads the JSON and leaves the checking to Parse, which gathers errors and keeps
 * the records that have none. Arrange is a separate step for the caller, and until it has run the
 * list is in file order and still holds the hidden records.
 */
#include "progression/skin_catalogue.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/content/content_file.h"
#include "platform/scene/field_json.h"
#include "util/marl_utils.h"

namespace tw {

namespace fs = std::filesystem;

std::vector<GameSkin> SkinCatalogue::Load(std::vector<ContentError>& errors) {
    Content* c = Content::Current();
    return Load(c ? c->dataDir() : fs::path(TW_DEFAULT_DATA_DIR), errors);
}

std::vector<GameSkin> SkinCatalogue::Load(const fs::path& dataDir, std::vector<ContentError>& errors) {
    nlohmann::json j;
    std::string where, message;
    if (!ContentFile::ReadJson(dataDir / kFile, j, where, message)) {
        // An empty `where` means the error has no place inside the JSON, so the message says which
        // file was wanted instead.
        errors.push_back({kFile, where, where.empty() ? message + " (the character catalogue)" : message});
        return {};
    }
    return Parse(j, kFile, errors);
}

// Checks each record on its own: one bad record is reported and dropped, and the loop goes on, so
// a single run reports the errors of the whole list.
std::vector<GameSkin> SkinCatalogue::Parse(const nlohmann::json& list, const std::string& file,
                                           std::vector<ContentError>& errors) {
    std::vector<GameSkin> out;
    if (!list.is_array()) {
        errors.push_back({file, "/", "expected a list of character records"});
        return out;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        // Paths use the position in the file, such as "/3/Cost" for the fourth record, and not the
        // index that Arrange gives later.
        std::string path = "/" + std::to_string(i);
        const auto& node = list[i];
        if (!node.is_object()) {
            errors.push_back({file, path, "expected a character record (an object)"});
            continue;
        }
        GameSkin skin;
        std::vector<FieldError> fieldErrors;
        JsonFieldReader reader(node, path, nullptr, fieldErrors);
        skin.Fields(reader);
        // Runs after Fields, because a key counts as unknown when Fields did not ask for it; this
        // catches misspelt keys. "comment" is let through for notes.
        for (const auto& key : reader.UnvisitedKeys({"comment"}))
            fieldErrors.push_back({path + "/" + key, "unknown field of a character record"});
        // Errors are collected per record rather than returned at the first one. A name enters the
        // set as soon as it passes the name checks, so a record dropped for another reason still
        // blocks a later one of the same name.
        auto fail = [&](const std::string& at, std::string message) { fieldErrors.push_back({path + at, std::move(message)}); };
        // The owned list is matched with blanks trimmed, so a name must not start or end with one.
        if (skin.name.empty() || std::isspace(static_cast<unsigned char>(skin.name.front())) ||
            std::isspace(static_cast<unsigned char>(skin.name.back())))
            fail("/name", "a character needs a name that neither starts nor ends with a blank");
        else if (skin.name.find('+') != std::string::npos)
            fail("/name", "a name cannot hold '+' (it separates the owned list)");
        else if (!names.insert(skin.name).second)
            fail("/name", "another character is already named '" + skin.name + "'");
        if (skin.levelModels.size() != GameSkin::kAges)
            fail("/levelModels", "expected " + std::to_string(GameSkin::kAges) + " model names (cub, teen, adult)");
        for (size_t m = 0; m < skin.levelModels.size(); ++m)
            if (skin.levelModels[m].empty()) fail("/levelModels/" + std::to_string(m), "empty model name");
        // Fewer animators than ages is allowed, unlike the models, which must match the number of
        // ages exactly.
        if (skin.levelAnimators.size() > GameSkin::kAges) fail("/levelAnimators", "more animators than ages");
        if (skin.puffColors.size() != 2) fail("/puffColors", "expected two colours");
        if (skin.explodyBitsColors.size() != 2) fail("/explodyBitsColors", "expected two colours");
        if (skin.nameLoc == LocIDs::None) fail("/nameLoc", "a character needs its name string");
        if (skin.rarity == RarityLevel::NUM_ELEMENTS) fail("/rarity", "NUM_ELEMENTS is not a rarity");
        // Written as a negation so that a NaN price, if the type can hold one, fails too.
        if (!(skin.Cost >= 0)) fail("/Cost", "expected a price of 0 or more");
        if (!fieldErrors.empty()) {
            for (auto& e : fieldErrors) errors.push_back({file, e.path, e.message});
            continue;
        }
        out.push_back(std::move(skin));
    }
    return out;
}

// Dropping comes first and numbering last, so that an index equals the record's position in the
// finished list. Removing or reordering entries afterwards would break that.
void SkinCatalogue::Arrange(std::vector<GameSkin>& skins) {
    std::erase_if(skins, [](const GameSkin& s) { return s.rarity == RarityLevel::HIDDEN; });
    // The sort has to be stable: records equal in environment and rarity keep their file order,
    // which keeps their indexes the same from run to run.
    std::stable_sort(skins.begin(), skins.end(), [](const GameSkin& a, const GameSkin& b) {
        int ea = MarlUtils::OrderIndex(a.environmentFoundIn), eb = MarlUtils::OrderIndex(b.environmentFoundIn);
        if (ea != eb) return ea < eb;
        return static_cast<int>(a.rarity) < static_cast<int>(b.rarity);
    });
    for (size_t i = 0; i < skins.size(); ++i) skins[i].SetIndex(static_cast<int>(i));
}

// The pointer refers into the given vector, so it lasts until that vector is resized or
// rearranged.
GameSkin* SkinCatalogue::Find(std::vector<GameSkin>& skins, std::string_view name) {
    for (auto& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace tw
