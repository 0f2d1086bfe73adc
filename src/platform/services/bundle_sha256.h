#pragma once
// SHA-256 of a byte string, as 64 lower-case hex digits: the hash a bundle's manifest lists for
// each of its files.
#include <string>
#include <string_view>

namespace tw {

std::string BundleSha256(std::string_view bytes);

}  // namespace tw
