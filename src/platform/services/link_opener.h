#pragma once
// Opens web and store addresses with the desktop's opener (xdg-open), started directly, never
// through a shell. Only http, https and the store's "market" scheme are opened; anything else is
// refused with the reason. Without a desktop session the address is only recorded.
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class LinkOpener {
public:
    // Why this address may not be opened, or "" when it may.
    static std::string Problem(std::string_view url);
    static bool Open(std::string_view url, std::string* why = nullptr);
    static const std::vector<std::string>& Opened();  // every address accepted in this process
    static void Reset();
};

}  // namespace tw
