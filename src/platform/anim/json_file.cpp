/*
 * Loads JSON content with error places a person can find, and forms names for files and keys.
 */
#include "platform/anim/json_file.h"

#include <fstream>
#include <sstream>

namespace tw {

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& where, std::string& message) {
    where.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        message = "cannot read the file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    try {
        // Parse errors throw, and comments in the file are skipped. A failed parse leaves out
        // unchanged.
        out = nlohmann::json::parse(text, nullptr, true, true);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') { ++line; col = 1; }
            else ++col;
        }
        std::string what = e.what();
        if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
        where = "line " + std::to_string(line) + ", column " + std::to_string(col);
        message = what;
        return false;
    }
}

std::string RelativeContentName(const std::filesystem::path& file, const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::path rel = std::filesystem::relative(file, dataDir, ec);
    // A file outside the data folder keeps its path as given.
    if (ec || rel.empty() || rel.native().rfind("..", 0) == 0) return file.generic_string();
    return rel.generic_string();
}

std::string JsonPointerToken(std::string_view key) {
    std::string out;
    // "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace tw
