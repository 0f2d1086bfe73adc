#pragma once
// The share sheet on the desktop: the shared file stays in the data folder and its path and text
// are reported (in the log and to the harness).
#include <string>
#include <vector>

namespace tw {

struct SharedItem {
    std::string text, path, mimeType;
};

class LocalShare {
public:
    // False with a reason when the file is not there to share.
    static bool Share(const std::string& text, const std::string& path, const std::string& mimeType, std::string* why);
    static const std::vector<SharedItem>& History();  // every share of this process, oldest first
    static void Reset();
};

}  // namespace tw
