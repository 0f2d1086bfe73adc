/*
 * Splits the bytes of a tar archive into named members, checks them against the manifest and then
 * serves JSON and textures from them. OpenFile reads a file and passes its bytes to Open, which
 * runs ReadTar, compares members and manifest in both directions and only then fills in the name,
 * version and hash. A failure on the way gives null and a message. LoadJson and LoadTexture both
 * look names up through Find, and decoded textures stay in the bundle's own map until unloaded.
 */
#include "platform/services/bundle_archive.h"

#include <fstream>
#include <sstream>

#include <stb_image.h>

#include "platform/render/texture.h"
#include "platform/services/bundle_sha256.h"

namespace tw {
namespace {

constexpr size_t kBlock = 512;

// An octal field of a tar header (NUL or space terminated); false when it is not one.
bool Octal(const char* p, size_t n, uint64_t& out) {
    // Accepts leading spaces, then at least one octal digit, then nothing but NULs and spaces.
    // "0000644" followed by NUL gives 420; a field of blanks gives false.
    out = 0;
    size_t i = 0;
    while (i < n && p[i] == ' ') ++i;
    bool any = false;
    for (; i < n && p[i] >= '0' && p[i] <= '7'; ++i) {
        // Checked before each digit, so the value stays below 2^44 and the multiplication cannot
        // overflow.
        if (out > (uint64_t(1) << 40)) return false;
        out = out * 8 + uint64_t(p[i] - '0');
        any = true;
    }
    for (; i < n; ++i)
        if (p[i] != '\0' && p[i] != ' ') return false;
    return any;
}

// A tar text field that fills its whole width has no NUL, so the length is bounded by n.
std::string Field(const char* p, size_t n) {
    size_t len = 0;
    while (len < n && p[len] != '\0') ++len;
    return std::string(p, len);
}

bool SafeName(const std::string& name) {
    // The trailing slash has to be refused here: getline yields no empty last part for "a/", while
    // the empty part in "a//b" is caught by the loop below.
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == '\\' || c == 0x7f) return false;
    return true;
}

// The members of a ustar archive, in order. False with the reason when it is not a sound one.
bool ReadTar(const std::string& bytes, std::vector<std::pair<std::string, std::string>>& out, std::string& error) {
    if (bytes.size() % kBlock != 0 || bytes.size() < 2 * kBlock) {
        error = "not a tar archive (" + std::to_string(bytes.size()) + " bytes, not whole 512-byte blocks)";
        return false;
    }
    // Stays a multiple of 512, since it moves only by whole blocks: first past the header, then
    // past the padded contents.
    size_t at = 0;
    while (true) {
        if (at + kBlock > bytes.size()) {
            error = "the archive ends without its closing blocks";
            return false;
        }
        const char* h = bytes.data() + at;
        bool zero = true;
        for (size_t i = 0; i < kBlock && zero; ++i) zero = h[i] == '\0';
        if (zero) return true;  // the end marker
        const std::string where = "the header at byte " + std::to_string(at);
        // The checksum is the sum of the header's bytes taken as unsigned, with the eight bytes of
        // the checksum field itself counted as spaces.
        uint64_t sum = 0, stored = 0;
        for (size_t i = 0; i < kBlock; ++i)
            sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(h[i]);
        if (!Octal(h + 148, 8, stored) || stored != sum) {
            error = where + " has a wrong checksum";
            return false;
        }
        uint64_t size = 0;
        if (!Octal(h + 124, 12, size)) {
            error = where + " has no readable size";
            return false;
        }
        std::string name = Field(h, 100);
        // Field stops at the NUL, so only "ustar" followed by NUL matches. The older form "ustar"
        // plus a space does not, and its prefix bytes are left out of the name.
        if (Field(h + 257, 6) == "ustar") {
            const std::string prefix = Field(h + 345, 155);
            if (!prefix.empty()) name = prefix + "/" + name;
        }
        const char type = h[156];
        at += kBlock;
        // Contents fill whole blocks: 700 bytes take 1024, 512 take 512 and 0 take none.
        const uint64_t padded = (size + kBlock - 1) / kBlock * kBlock;
        // Must come before the contents are copied or skipped, so that both stay inside the
        // archive.
        if (size > bytes.size() || at + padded > bytes.size()) {
            error = where + " ('" + name + "') claims " + std::to_string(size) + " bytes past the archive's end";
            return false;
        }
        // Skipped before the name check, because folder names usually end in a slash, which
        // SafeName refuses.
        if (type == '5') {  // folders carry nothing
            at += padded;
            continue;
        }
        // Tar marks a plain file with '0' or, in old archives, with NUL. Links and devices have
        // other types and end the reading.
        if (type != '0' && type != '\0') {
            error = "member '" + name + "' is not a plain file (type '" + std::string(1, type) + "')";
            return false;
        }
        if (!SafeName(name)) {
            error = "member '" + name + "' has a name a bundle may not use";
            return false;
        }
        // A plain scan is enough, as the list never grows past kMaxFiles.
        for (const auto& [seen, _] : out)
            if (seen == name) {
                error = "member '" + name + "' appears twice";
                return false;
            }
        if (out.size() >= BundleArchive::kMaxFiles) {
            error = "more than " + std::to_string(BundleArchive::kMaxFiles) + " members";
            return false;
        }
        out.emplace_back(name, bytes.substr(at, size));
        at += padded;
    }
}

// Hashes are compared as text in Open, so only the lower-case spelling is accepted.
bool IsHex64(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::shared_ptr<BundleArchive> BundleArchive::Open(std::string bytes, const std::string& source, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "bundle " + source + ": " + why;
        return std::shared_ptr<BundleArchive>();
    };
    if (bytes.size() > kMaxBytes) return fail("larger than " + std::to_string(kMaxBytes) + " bytes");
    std::vector<std::pair<std::string, std::string>> members;
    std::string why;
    if (!ReadTar(bytes, members, why)) return fail(why);
    auto bundle = std::shared_ptr<BundleArchive>(new BundleArchive());
    // ReadTar has refused duplicates, so emplace never drops a member here.
    for (auto& [name, data] : members) bundle->files_.emplace(name, std::move(data));
    auto m = bundle->files_.find(kManifestName);
    if (m == bundle->files_.end()) return fail("no manifest.json");
    // With exceptions off, broken JSON gives a discarded value, which the next check refuses as
    // not an object.
    const nlohmann::json manifest = nlohmann::json::parse(m->second, nullptr, false);
    if (!manifest.is_object()) return fail("manifest.json is not a JSON object");
    // contains comes first because [] on a const object requires the key to exist.
    if (!manifest.contains("bundle") || !manifest["bundle"].is_string() || manifest["bundle"].get<std::string>().empty())
        return fail("manifest.json: /bundle: expected the bundle's name");
    // The upper limit is the largest 32-bit int, so the narrowing to int further down loses
    // nothing.
    if (!manifest.contains("version") || !manifest["version"].is_number_integer() ||
        manifest["version"].get<int64_t>() < 0 || manifest["version"].get<int64_t>() > 2147483647)
        return fail("manifest.json: /version: expected a whole number from 0 to 2147483647");
    if (!manifest.contains("files") || !manifest["files"].is_object())
        return fail("manifest.json: /files: expected an object of file names and SHA-256 hashes");
    for (const auto& [file, hash] : manifest["files"].items()) {
        if (!hash.is_string() || !IsHex64(hash.get<std::string>()))
            return fail("manifest.json: /files/" + file + ": expected 64 lower-case hex digits");
        auto f = bundle->files_.find(file);
        if (f == bundle->files_.end()) return fail("'" + file + "' is listed in manifest.json but missing");
        const std::string actual = BundleSha256(f->second);
        if (actual != hash.get<std::string>())
            return fail("'" + file + "' does not match its hash (manifest " + hash.get<std::string>() + ", file " +
                        actual + ")");
    }
    // The opposite direction: a member the manifest does not list also refuses the bundle. The
    // manifest itself is exempt, since it cannot hold its own hash.
    for (const auto& [file, _] : bundle->files_)
        if (file != kManifestName && !manifest["files"].contains(file))
            return fail("'" + file + "' is not listed in manifest.json");
    bundle->name_ = manifest["bundle"].get<std::string>();
    bundle->version_ = static_cast<int>(manifest["version"].get<int64_t>());
    bundle->source_ = source;
    // Hashed before the bytes are moved away on the next line. The members are copies, so they are
    // unaffected by that move.
    bundle->hash_ = BundleSha256(bytes);
    bundle->bytes_ = std::move(bytes);
    return bundle;
}

std::shared_ptr<BundleArchive> BundleArchive::OpenFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // With an error code this also gives false for folders and for paths that cannot be examined.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "bundle " + file.string() + ": no such file";
        return nullptr;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (ec || size > kMaxBytes) {
        error = "bundle " + file.string() + ": " + (ec ? ec.message() : "larger than " + std::to_string(kMaxBytes) + " bytes");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "bundle " + file.string() + ": cannot be read";
        return nullptr;
    }
    return Open(std::move(bytes), file.string(), error);
}

// The names come sorted, as the map keeps them, and include manifest.json.
std::vector<std::string> BundleArchive::FileNames() const {
    std::vector<std::string> names;
    for (const auto& [name, _] : files_) names.push_back(name);
    return names;
}

const std::string* BundleArchive::Find(const std::string& asset, const char* extension) const {
    // The first match wins: for "Icon_X" and ".png" it tries "Icon_X", "Icon_X.png",
    // "images/Icon_X.png" and "templates/Icon_X.png". The pointer returned refers into files_, so
    // it must not outlive the bundle.
    for (const std::string& candidate :
         {asset, asset + extension, "images/" + asset + extension, "templates/" + asset + extension}) {
        auto it = files_.find(candidate);
        if (it != files_.end()) return &it->second;
    }
    return nullptr;
}

bool BundleArchive::LoadJson(const std::string& asset, nlohmann::json& out, std::string& error) const {
    const std::string* text = Find(asset, ".json");
    if (!text) {
        error = "bundle " + source_ + ": no asset '" + asset + "'";
        return false;
    }
    out = nlohmann::json::parse(*text, nullptr, false);
    if (out.is_discarded()) {
        error = "bundle " + source_ + ": asset '" + asset + "' is not valid JSON";
        return false;
    }
    return true;
}

std::shared_ptr<Texture> BundleArchive::LoadTexture(const std::string& asset, std::string& error) {
    // The key is the name as asked for, so "Icon_X" and "images/Icon_X.png" are decoded and held
    // separately. UnloadTexture needs the same spelling.
    if (auto it = textures_.find(asset); it != textures_.end()) return it->second;
    const std::string* png = Find(asset, ".png");
    if (!png) {
        error = "bundle " + source_ + ": no image '" + asset + "'";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb return RGBA whatever the file holds, so the buffer is w * h * 4 bytes;
    // n only receives the file's own channel count.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png->data()),
                                                  static_cast<int>(png->size()), &w, &h, &n, 4);
    if (!pixels || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        // The buffer belongs to stb and has to be freed when a decoded image is refused for its
        // size, too.
        if (pixels) stbi_image_free(pixels);
        error = "bundle " + source_ + ": image '" + asset + "' cannot be decoded";
        return nullptr;
    }
    Image image(w, h);
    std::copy(pixels, pixels + static_cast<size_t>(w) * h * 4, image.rgba.begin());
    stbi_image_free(pixels);
    auto texture = Texture::Create(std::move(image), name_ + "@" + std::to_string(version_) + "/" + asset);
    textures_[asset] = texture;
    return texture;
}

// The next LoadTexture of this name decodes the image again.
void BundleArchive::UnloadTexture(const std::string& asset) { textures_.erase(asset); }

void BundleArchive::Unload() { textures_.clear(); }

}  // namespace tw
