#pragma once
// Reading one JSON content file with a message that names the line and column of a syntax error.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace tw {

// False when the file cannot be read or parsed; `where` is empty or "line L, column C".
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& where, std::string& message);

// The file's name relative to the data folder, with forward slashes, for messages.
std::string RelativeContentName(const std::filesystem::path& file, const std::filesystem::path& dataDir);

// A JSON pointer token: "~" and "/" escaped.
std::string JsonPointerToken(std::string_view key);

}  // namespace tw
