/*
 * Helpers for JSON content: reading is passed on to ContentFile, while file names and keys are
 * turned into text for messages and JSON pointers.
 */
#include "platform/anim/json_file.h"

#include "platform/content/content_file.h"

namespace tw {

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& where, std::string& message) {
    return ContentFile::ReadJson(file, out, where, message);
}

std::string RelativeContentName(const std::filesystem::path& file, const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::path rel = std::filesystem::relative(file, dataDir, ec);
    // A file outside the data folder keeps its full name.
    if (ec || rel.empty() || rel.native().rfind("..", 0) == 0) return file.generic_string();
    return rel.generic_string();
}

std::string JsonPointerToken(std::string_view key) {
    std::string out;
    // One pass, so the tilde written for a slash is not escaped again: a/b~ becomes a~1b~0.
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace tw
