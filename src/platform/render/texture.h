#pragma once
// Textures: an image the renderer draws with. Each has a name; textures made in code get one
// too, so materials that point at them survive copying. Find() also loads
// content/textures/NAME.png the first time a name is asked for.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/image.h"

namespace tw {

class Texture {
public:
    enum class Filter { Bilinear, Point };

    static std::shared_ptr<Texture> Create(Image image, std::string name = {});
    // A registered texture, a built-in one ("Checker", "White") or content/textures/NAME.png;
    // null (and one error) when there is none.
    static std::shared_ptr<Texture> Find(std::string_view name);
    // A vertical gradient, bottom colour to top colour: skies and backdrops.
    static std::shared_ptr<Texture> VerticalGradient(Color bottom, Color top, int height = 64, std::string name = {});

    const std::string& name() const { return name_; }
    const Image& image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    void SetImage(Image image);
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }  // bumps when the pixels change
    Filter filter = Filter::Bilinear;

    ~Texture();

private:
    Texture() = default;
    std::string name_;
    Image image_;
    uint64_t id_ = 0;
    uint32_t version_ = 0;
};

// Writes an image as PNG; false with a message when it cannot.
bool WritePng(const Image& image, const std::string& path, std::string* error = nullptr);
// Reads a PNG (or any format stb reads); false with a message when it cannot.
bool ReadImageFile(const std::string& path, Image& out, std::string* error = nullptr);

}  // namespace tw
