#pragma once
// Reading content files safely: only regular files (a FIFO, a folder or a device given as a
// content file would hang or fail oddly), at most kMaxBytes, and JSON parsed with the place of
// every problem (line and column for syntax, the JSON pointer for numbers out of range and for
// nesting deeper than kMaxJsonDepth).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw {

class ContentFile {
public:
    static constexpr size_t kMaxBytes = size_t{64} << 20;
    // Deep enough for any object tree the loader accepts (see Content::kMaxDepth), shallow
    // enough that nothing recursing over a document runs out of stack.
    static constexpr int kMaxJsonDepth = 512;

    // Reads the whole file. False with a message (not naming the file) when it cannot.
    static bool ReadText(const std::filesystem::path& file, std::string& text, std::string& message);

    // Parses JSON (comments allowed). False with `where` ("line L, column C" or a JSON pointer)
    // and a message.
    static bool ParseJson(std::string_view text, nlohmann::json& out, std::string& where, std::string& message);

    // Both: `where` is empty when the file itself cannot be read.
    static bool ReadJson(const std::filesystem::path& file, nlohmann::json& out, std::string& where,
                         std::string& message);
};

}  // namespace tw
