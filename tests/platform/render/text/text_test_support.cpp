/*
 * Lays pairs of images out as the rows of one opaque picture, and saves an image as a PNG.
 * ComposeGallery measures all rows before it creates the picture, then paints the ground and draws
 * row by row downwards. Blit blends colour but leaves the destination's alpha alone, so Fill has
 * to make the ground opaque first.
 */
#include "text_test_support.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tw::test {

namespace {

// Straight-alpha source over an opaque destination.
void Blit(Image& dst, const Image& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const int dx = ox + x, dy = oy + y;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const uint8_t* s = src.At(x, y);
            uint8_t* d = dst.At(dx, dy);
            const int a = s[3];
            // Adding 127 rounds to nearest: source 200 at alpha 128 over 38 gives (25600 + 4826 +
            // 127) / 255 = 119. Alpha 0 keeps d and 255 gives s exactly.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
        }
}

void Fill(Image& img, int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = std::max(0, y0); y < std::min(img.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x0 + w); ++x) {
            uint8_t* p = img.At(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
}

}  // namespace

Image ComposeGallery(const std::vector<GalleryRow>& rows) {
    const int pad = 12, split = 40;
    int left = 0, right = 0, height = pad;
    for (const auto& r : rows) {
        left = std::max(left, r.line.width);
        right = std::max(right, r.wrapped.width);
        // The initial pad is the top margin and each row brings its own below: rows 20 and 30 high
        // give 12 + 32 + 42 = 86.
        height += std::max(r.line.height, r.wrapped.height) + pad;
    }
    Image out(pad + left + split + right + pad, height);
    Fill(out, 0, 0, out.width, out.height, 38, 52, 74);
    int y = pad;
    bool stripe = false;
    for (const auto& r : rows) {
        const int h = std::max(r.line.height, r.wrapped.height);
        // The assignment flips the flag, so the first, third and later odd rows get a band.
        // Reaching 6 pixels beyond the row both ways, bands meet without gaps.
        if ((stripe = !stripe)) Fill(out, 0, y - pad / 2, out.width, h + pad, 46, 62, 88);
        // The wrapped block's box shows where its lines are meant to sit.
        Fill(out, pad + left + split - 2, y, 2, h, 90, 110, 140);
        Blit(out, r.line, pad, y);
        Blit(out, r.wrapped, pad + left + split, y);
        y += h + pad;
    }
    return out;
}

bool WritePng(const Image& img, const std::string& path, std::string* error) {
    if (img.empty()) {
        if (error) *error = "empty image";
        return false;
    }
    if (!stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace tw::test
