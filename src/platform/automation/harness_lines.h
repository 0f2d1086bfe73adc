#pragma once
// Reading harness lines and writing answers safely: whatever bytes come in, a line gets one
// answer of valid JSON and the run goes on.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw {

namespace HarnessLines {

constexpr size_t kMaxLineBytes = 1 << 20;  // one MiB; a longer line is answered and skipped
constexpr int kMaxNesting = 64;            // arrays and objects inside each other

// Reads up to the next newline (not kept). A line longer than `maxBytes` is read to its end but
// only its first `maxBytes` are kept, and `tooLong` says so. False at the end of the input.
bool Read(std::istream& in, std::string& line, bool& tooLong, size_t maxBytes = kMaxLineBytes);

// The text with every byte that is not part of valid UTF-8 written as \xNN, so a message may
// quote what came in.
std::string EscapeInvalidUtf8(std::string_view text);

// How deeply arrays and objects nest in a JSON text (brackets inside strings do not count).
int NestingDepth(std::string_view text);

// One line of JSON; text that is not valid UTF-8 comes out with U+FFFD in its place.
std::string Dump(const nlohmann::ordered_json& answer);

}  // namespace HarnessLines

}  // namespace tw
