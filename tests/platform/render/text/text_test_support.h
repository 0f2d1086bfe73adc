#pragma once
// Pixel measurements for the text tests, and the gallery picture.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace tw::test {

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
    bool valid() const { return x1 >= x0 && y1 >= y0; }
    int width() const { return valid() ? x1 - x0 + 1 : 0; }
    int height() const { return valid() ? y1 - y0 + 1 : 0; }
};

// The box around every pixel with any alpha, optionally only within rows [rowBegin, rowEnd).
inline Box InkBox(const Image& img, int rowBegin = 0, int rowEnd = -1) {
    if (rowEnd < 0) rowEnd = img.height;
    Box b{img.width, img.height, -1, -1};
    for (int y = std::max(0, rowBegin); y < std::min(img.height, rowEnd); ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y)[3]) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

// Sum of alpha over the image, in full pixels.
inline double InkOf(const Image& img) {
    double sum = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i] / 255.0;
    return sum;
}

inline std::vector<int> ColumnInk(const Image& img) {
    std::vector<int> cols(static_cast<size_t>(std::max(0, img.width)), 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) cols[x] += img.At(x, y)[3];
    return cols;
}

struct GalleryRow {
    std::string label;
    Image line;     // the sentence on one line
    Image wrapped;  // the same, wrapped narrow
};

// Rows on a dark ground: the one-line version on the left, the wrapped one on the right.
Image ComposeGallery(const std::vector<GalleryRow>& rows);
bool WritePng(const Image& img, const std::string& path, std::string* error);

}  // namespace tw::test
