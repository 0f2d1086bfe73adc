/*
 * Downloads bundles or plain text on a detached thread and keeps bundles on disk between runs.
 * Bundle tries the cache first and starts a transfer only when no cached file opens. The caller
 * then polls isDone, and the first call after the transfer has ended runs Finish, which opens the
 * bundle, checks its name and stores it. Worker and request share only the Transfer object. With
 * an empty cache folder nothing is found or kept, and requests still work.
 */
#include "platform/services/bundle_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "platform/base/log.h"
#include "platform/services/bundle_sha256.h"

namespace tw {
namespace {

void CurlOnce() {
    // Every worker thread comes through here, and curl's global setup must run once, before any
    // handle is made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::string*>(user);
    const size_t n = size * count;
    // Returning less than was offered makes curl stop with CURLE_WRITE_ERROR, which Fetch reports
    // as a bundle that is too large.
    if (out->size() + n > BundleArchive::kMaxBytes) return 0;  // too big: the transfer stops
    out->append(data, n);
    return n;
}

// Runs on the worker thread: the whole body of `url`, or the reason it could not be had.
void Fetch(std::string url, std::string& bytes, std::string& error) {
    CurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "curl could not start";
        return;
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A caller may pass a file URL, but a redirect may not lead to one.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Turns HTTP statuses from 400 up into errors; otherwise the error page would arrive as the
    // body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for timeouts, which is unsuitable in a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, BundleRequest::kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bytes);
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        // curl does not fill the buffer for every error, so the general text for the code stands
        // in.
        error = url + ": " + (message[0] ? std::string(message) : std::string(curl_easy_strerror(code)));
        if (code == CURLE_WRITE_ERROR) error = url + ": larger than " + std::to_string(BundleArchive::kMaxBytes) + " bytes";
        // Drops the part that had already arrived.
        bytes.clear();
    }
    curl_easy_cleanup(curl);
}

}  // namespace

std::string EscapeUrl(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum and the index c >> 4 need values from 0 to 255. "a b/c" becomes
    // "a%20b%2Fc"; with its slashes escaped, a name makes a single folder in the cache.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// --- the cache ---

BundleCache& BundleCache::Get() {
    static BundleCache cache;
    return cache;
}

std::filesystem::path BundleCache::File(const std::string& name, int version) const {
    // Version 3 of "crosspromo" is kept as crosspromo/3.bundle inside the cache folder.
    return folder_ / EscapeUrl(name) / (std::to_string(version) + ".bundle");
}

bool BundleCache::Has(const std::string& name, int version) const {
    std::error_code ec;
    return !folder_.empty() && std::filesystem::is_regular_file(File(name, version), ec);
}

std::shared_ptr<BundleArchive> BundleCache::Open(const std::string& name, int version, std::string& error) const {
    return BundleArchive::OpenFile(File(name, version), error);
}

bool BundleCache::Store(const BundleArchive& bundle, const std::string& name, int version, std::string& error) const {
    if (folder_.empty()) return true;  // nowhere to keep it: used this session only
    const auto file = File(name, version);
    std::error_code ec;
    // A failure here is not examined by itself; it shows when the file below cannot be written.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written under another name and renamed when complete, so an interrupted write leaves no
    // partial .bundle file. Versions skips the leftover, whose extension is ".part".
    const auto temp = file.string() + ".part";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bundle.bytes().data(), static_cast<std::streamsize>(bundle.bytes().size()));
        if (!out) {
            error = "cannot write the bundle cache file " + temp;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot store the bundle cache file " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::vector<int> BundleCache::Versions(const std::string& name) const {
    std::vector<int> versions;
    std::error_code ec;
    if (folder_.empty()) return versions;
    // If the folder does not exist, the error code is set and the loop has no entries, so the list
    // comes back empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / EscapeUrl(name), ec)) {
        const auto path = entry.path();
        if (path.extension() != ".bundle") continue;
        try {
            size_t used = 0;
            const std::string stem = path.stem().string();
            const int v = std::stoi(stem, &used);
            // stoi reads "3x" as 3 but uses one character of two, so the name is skipped. Names
            // without a number or beyond int throw and are skipped as well.
            if (used == stem.size()) versions.push_back(v);
        } catch (...) {
        }
    }
    std::sort(versions.begin(), versions.end());
    return versions;
}

int BundleCache::ClearOtherCachedVersions(const std::string& name, const std::string& keepHash) const {
    int removed = 0;
    for (int v : Versions(name)) {
        std::string error;
        auto cached = Open(name, v, error);
        // Compared by the hash of the whole archive, not by version: the same bytes stored under
        // two versions both stay. A file that no longer opens is removed.
        if (cached && cached->hash() == keepHash) continue;
        std::error_code ec;
        if (std::filesystem::remove(File(name, v), ec)) ++removed;
    }
    return removed;
}

bool BundleCache::ClearCache() const {
    if (folder_.empty()) return true;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    return !ec;
}

// --- requests ---

std::shared_ptr<BundleRequest> BundleRequest::Bundle(std::string url, std::string name, int version) {
    auto request = std::shared_ptr<BundleRequest>(new BundleRequest());
    request->url_ = std::move(url);
    request->name_ = std::move(name);
    request->version_ = version;
    BundleCache& cache = BundleCache::Get();
    // A cached bundle is opened within this call, so the request is already done when it is
    // returned.
    if (cache.Has(request->name_, version)) {
        request->fromCache_ = true;
        request->finished_ = true;
        request->bundle_ = cache.Open(request->name_, version, request->error_);
        if (request->bundle_) return request;
        // A cache file that no longer opens is dropped and fetched again.
        std::error_code ec;
        std::filesystem::remove(cache.File(request->name_, version), ec);
        request->fromCache_ = false;
        request->finished_ = false;
        request->error_.clear();
    }
    request->StartTransfer();
    return request;
}

// Leaves version_ unset, which is how Finish knows to deliver text instead of opening a bundle.
std::shared_ptr<BundleRequest> BundleRequest::Raw(std::string url) {
    auto request = std::shared_ptr<BundleRequest>(new BundleRequest());
    request->url_ = std::move(url);
    request->StartTransfer();
    return request;
}

// The download runs on its own thread and leaves its result in the shared transfer for the main thread.
void BundleRequest::StartTransfer() {
    transfer_ = std::make_shared<Transfer>();
    // The thread holds its own share of the transfer and a copy of the URL, so the request may be
    // destroyed while the download is still running.
    std::thread([t = transfer_, u = url_] {
        std::string bytes, error;
        Fetch(u, bytes, error);
        std::lock_guard lock(t->mutex);
        t->bytes = std::move(bytes);
        t->error = std::move(error);
        // Set last, once the bytes and the error are in place, because isDone reads it without
        // taking the lock.
        t->done = true;
    }).detach();
}

BundleRequest::~BundleRequest() = default;

bool BundleRequest::isDone() {
    if (finished_) return true;
    if (!transfer_ || !transfer_->done) return false;
    Finish();
    return true;
}

void BundleRequest::Finish() {
    // Set before any early return, so a failed request also counts as done and Finish does not run
    // twice.
    finished_ = true;
    std::string bytes;
    {
        std::lock_guard lock(transfer_->mutex);
        bytes = std::move(transfer_->bytes);
        error_ = transfer_->error;
    }
    if (!error_.empty()) return;
    // Tests whether a version was given, not its value: version 0 is still a bundle.
    if (!version_) {
        text_ = std::move(bytes);
        return;
    }
    bundle_ = BundleArchive::Open(std::move(bytes), url_, error_);
    if (!bundle_) return;
    if (bundle_->name() != name_) {
        error_ = "bundle " + url_ + ": is the bundle '" + bundle_->name() + "', not '" + name_ + "'";
        bundle_.reset();
        return;
    }
    std::string cacheError;
    if (!BundleCache::Get().Store(*bundle_, name_, *version_, cacheError))
        Debug::LogWarning(cacheError + " (the bundle is used, but not kept for the next start)");
}

}  // namespace tw
