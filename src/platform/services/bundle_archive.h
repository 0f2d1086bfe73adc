#pragma once
// A content bundle: a plain tar archive (ustar) whose member "manifest.json" names the bundle,
// its version and the SHA-256 of every other member:
//   {"bundle": "crosspromo", "version": 3, "files": {"PromoData.json": "<64 hex>", ...}}
// Opening checks everything before anything is used: the tar headers and their checksums, the
// member names (relative, no "..", no links or devices), the manifest, that every listed file is
// present and hashes to what the manifest says, and that nothing unlisted rides along. A bundle
// that fails any check is refused whole, with a message naming what and where.
// JSON assets are read for the content loader; PNG images become textures named
// "<bundle>@<version>/<file>" that live as long as the bundle keeps them loaded.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw {

class Texture;

class BundleArchive {
public:
    static constexpr size_t kMaxBytes = 32u << 20;  // a promotion bundle is a few hundred KiB
    static constexpr size_t kMaxFiles = 512;
    static constexpr const char* kManifestName = "manifest.json";

    // Null with the reason in `error` when the bytes are not a sound bundle; `source` names
    // where they came from in messages.
    static std::shared_ptr<BundleArchive> Open(std::string bytes, const std::string& source, std::string& error);
    static std::shared_ptr<BundleArchive> OpenFile(const std::filesystem::path& file, std::string& error);

    const std::string& name() const { return name_; }
    int version() const { return version_; }
    const std::string& source() const { return source_; }
    const std::string& hash() const { return hash_; }  // of the whole archive
    const std::string& bytes() const { return bytes_; }
    std::vector<std::string> FileNames() const;
    bool Has(const std::string& file) const { return files_.count(file) != 0; }

    // A JSON asset: "PromoData" finds "PromoData.json". False with a message when missing or broken.
    bool LoadJson(const std::string& asset, nlohmann::json& out, std::string& error) const;
    // A PNG asset ("Icon_X" finds "Icon_X.png" or "images/Icon_X.png"), decoded and kept loaded
    // until Unload. Null with a message when missing or not an image.
    std::shared_ptr<Texture> LoadTexture(const std::string& asset, std::string& error);
    // Every image asset decoded now.
    size_t LoadedTextureCount() const { return textures_.size(); }
    // Drops the bundle's hold on every texture it decoded (a texture lives while anyone holds it).
    void Unload();
    // Drops one loaded texture.
    void UnloadTexture(const std::string& asset);

private:
    const std::string* Find(const std::string& asset, const char* extension) const;

    std::string name_, source_, hash_, bytes_;
    int version_ = 0;
    std::map<std::string, std::string> files_;  // member name -> contents
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace tw
