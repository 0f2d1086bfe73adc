/*
 * Creates textures, finds them by name, and converts between images and files. Create enters a
 * texture in a shared registry through a weak reference, and the destructor removes that entry
 * again. Find looks there first, then among the textures held for the whole run, then builds one
 * of two built-in patterns or reads a PNG from the content directory. What Find makes goes through
 * Create as well, so such textures sit in both maps.
 */
#include "platform/render/texture.h"

#include <atomic>
#include <filesystem>
#include <map>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/base/log.h"
#include "platform/content/content.h"

namespace tw {
namespace {
std::atomic<uint64_t> g_nextId{1};
// Made once and never destroyed: textures held by other statics (a cached sky, the material
// cache) die at exit in any order and still find it. It stays reachable, so it is no leak.
struct Registry {
    // Weak entries let a texture die with its last owner. The transparent comparator allows lookup
    // by string_view without building a string.
    std::map<std::string, std::weak_ptr<Texture>, std::less<>> named;
    // Content textures stay loaded for the run (they are few and small).
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> loaded;
};
Registry& TheRegistry() {
    static Registry* r = new Registry();
    return *r;
}
auto& Named() { return TheRegistry().named; }
auto& Loaded() { return TheRegistry().loaded; }
}  // namespace

// The id is taken before the name because an unnamed texture is called after it, such as
// "texture#7". Reusing a name points the entry at the newer texture, while the older one lives on
// with its owners.
std::shared_ptr<Texture> Texture::Create(Image image, std::string name) {
    std::shared_ptr<Texture> t(new Texture());
    t->id_ = g_nextId++;
    t->name_ = name.empty() ? "texture#" + std::to_string(t->id_) : std::move(name);
    t->image_ = std::move(image);
    Named()[t->name_] = t;
    return t;
}

Texture::~Texture() {
    auto it = Named().find(name_);
    // By now this texture's own weak entry has expired. An entry that is still alive belongs to a
    // newer texture of the same name and must stay.
    if (it != Named().end() && it->second.expired()) Named().erase(it);
}

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

std::shared_ptr<Texture> Texture::Find(std::string_view name) {
    if (auto it = Named().find(name); it != Named().end())
        if (auto t = it->second.lock()) return t;
    // A null entry here records an earlier failed read, so the file is not tried again and the
    // error is logged once.
    if (auto it = Loaded().find(name); it != Loaded().end()) return it->second;
    if (name == "Checker" || name == "White") {
        // Built in: a soft two-tone checker (for showing texture offsets) and plain white.
        Image img(name == "Checker" ? 64 : 2, name == "Checker" ? 64 : 2);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // Cells are 16 pixels wide: at x = 20, y = 5 the sum 1 + 0 is odd, so the pixel is
                // dark.
                bool checker = name == "Checker", dark = checker && ((x / 16 + y / 16) % 2);
                uint8_t* p = img.At(x, y);
                p[0] = !checker ? 255 : dark ? 120 : 250;
                p[1] = !checker ? 255 : dark ? 170 : 246;
                p[2] = !checker ? 255 : dark ? 225 : 236;
                p[3] = 255;
            }
        auto t = Create(std::move(img), std::string(name));
        t->filter = Filter::Point;
        Loaded()[std::string(name)] = t;
        return t;
    }
    Content* content = Content::Current();
    // Nothing is recorded here, so a name asked for before there is a current Content can still
    // load later.
    if (!content || name.empty()) return nullptr;
    std::filesystem::path file = content->contentDir() / "textures" / (std::string(name) + ".png");
    Image img;
    std::string error;
    if (!ReadImageFile(file.string(), img, &error)) {
        Debug::LogError("texture '" + std::string(name) + "': " + error);
        Loaded()[std::string(name)] = nullptr;
        return nullptr;
    }
    auto t = Create(std::move(img), std::string(name));
    Loaded()[std::string(name)] = t;
    return t;
}

std::shared_ptr<Texture> Texture::VerticalGradient(Color bottom, Color top, int height, std::string name) {
    // At least two rows, so that the division by height - 1 below is never by zero.
    Image img(1, std::max(2, height));
    for (int y = 0; y < img.height; ++y) {
        Color c = Color::Lerp(top, bottom, static_cast<float>(y) / (img.height - 1));  // rows run top down
        uint8_t* p = img.At(0, y);
        // Adding 0.5 rounds to nearest instead of cutting off: 0.5 * 255 + 0.5 gives 128.
        p[0] = static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255 + 0.5f);
        p[1] = static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255 + 0.5f);
        p[2] = static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255 + 0.5f);
        p[3] = static_cast<uint8_t>(Mathf::Clamp01(c.a) * 255 + 0.5f);
    }
    return Create(std::move(img), std::move(name));
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    if (image.empty()) {
        if (error) *error = "the image is empty";
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A failure to create the directory is not reported here; it shows up when the write below
    // fails.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadImageFile(const std::string& path, Image& out, std::string* error) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA whatever the file holds; n only receives the file's own channel
    // count. On failure out is left untouched.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = "cannot read " + path + (stbi_failure_reason() ? std::string(": ") + stbi_failure_reason() : "");
        return false;
    }
    out = Image(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, out.rgba.begin());
    stbi_image_free(data);
    return true;
}

}  // namespace tw
