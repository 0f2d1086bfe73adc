#pragma once
// A CPU image: straight (not premultiplied) RGBA, 8 bits per channel, rows top to bottom.
#include <cstdint>
#include <vector>

#include "platform/base/color.h"

namespace tw {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    Color Pixel(int x, int y) const {
        const uint8_t* p = At(x, y);
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
};

}  // namespace tw
