#pragma once
// Fetching content bundles: over http(s) or from file:// addresses with curl, on a worker thread,
// polled from the main thread. A request with a version is served from the bundle cache when that
// version of the bundle is cached; otherwise the archive is fetched, checked whole
// (BundleArchive::Open) and only then stored in the cache under its version. A request without a
// version fetches raw bytes (a manifest) and caches nothing.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/bundle_archive.h"

namespace tw {

// The bundle cache: DATA/bundles/NAME/VERSION.bundle.
class BundleCache {
public:
    static BundleCache& Get();
    // Where cached bundles go; empty (a memory-only store): nothing is cached.
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }
    bool ready() const { return true; }  // the desktop cache needs no warming up

    std::filesystem::path File(const std::string& name, int version) const;
    bool Has(const std::string& name, int version) const;
    std::shared_ptr<BundleArchive> Open(const std::string& name, int version, std::string& error) const;
    // Stores a checked bundle under its name and `version`, through a temporary file and a rename.
    bool Store(const BundleArchive& bundle, const std::string& name, int version, std::string& error) const;
    // The cached versions of a bundle name.
    std::vector<int> Versions(const std::string& name) const;
    // Removes every cached version of `name` whose archive does not hash to `keepHash`.
    int ClearOtherCachedVersions(const std::string& name, const std::string& keepHash) const;
    // Removes the whole cache; false when something could not be removed.
    bool ClearCache() const;

private:
    std::filesystem::path folder_;
};

class BundleRequest {
public:
    static constexpr long kTimeoutSeconds = 20;

    // The bundle `name` at `url`, at `version` (served from the cache when cached).
    static std::shared_ptr<BundleRequest> Bundle(std::string url, std::string name, int version);
    // Raw bytes at `url` (no version, no cache).
    static std::shared_ptr<BundleRequest> Raw(std::string url);

    // The fetch has ended (then for a bundle: checked, cached, `bundle()` or `error()` set).
    bool isDone();
    bool ok() { return isDone() && error_.empty(); }
    const std::string& error() { return error_; }
    const std::string& url() const { return url_; }
    bool fromCache() const { return fromCache_; }
    std::shared_ptr<BundleArchive> bundle() { return bundle_; }
    const std::string& text() { return text_; }

    ~BundleRequest();

private:
    struct Transfer {
        std::mutex mutex;
        std::atomic<bool> done{false};
        std::string bytes, error;
    };
    void Finish();
    void StartTransfer();

    std::string url_, name_;
    std::optional<int> version_;
    bool fromCache_ = false, finished_ = false;
    std::shared_ptr<Transfer> transfer_;
    std::shared_ptr<BundleArchive> bundle_;
    std::string text_, error_;
};

// The URL-escaped form of a text (unreserved characters kept, the rest as %XX).
std::string EscapeUrl(const std::string& text);

}  // namespace tw
