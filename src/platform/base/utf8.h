#pragma once
// Checking and mending UTF-8 from files. Text with broken sequences cannot go into JSON (the
// harness answers) nor be shaped, so readers of text tables mend it and say where.
#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

class Utf8 {
public:
    // The byte offset of the first invalid sequence (overlong forms, surrogates and code points
    // past U+10FFFF included), or npos when the text is valid.
    static size_t FirstInvalid(std::string_view text);
    // Each invalid sequence becomes U+FFFD. True when anything was replaced.
    static bool Repair(std::string& text);
};

}  // namespace tw
