// Statics that hold textures (a cached sky, the material cache) let them go at exit after the
// texture registry's own turn has passed. Each case runs in a fresh process that ends normally;
// touching freed memory at exit, or a leak the leak checker reports, ends it with another status.
// AddressSanitizer sees every such fault; a plain build only the ones the allocator trips over.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/content/content.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

// Made before anything in the engine: destroyed after the engine's own statics.
struct SkyCache {
    SkyCache() {}  // NOLINT: dynamic, so it is made (and later destroyed) where it is first used
    std::shared_ptr<Texture> sky;
};

void HoldATextureInAStatic() {
    static SkyCache cache;
    cache.sky = Texture::VerticalGradient(Color::blue(), Color::white(), 16, "CachedSky");
}

void HoldATextureInTheMaterialCache() {
    TempDir dir;
    dir.Write("content/materials/SkySide.json", R"({"textures": [{"name": "_MainTex", "texture": "White"}]})");
    Content content(dir.path());
    auto m = Material::Find("SkySide");
    if (!m || !m->GetTexture("_MainTex")) std::exit(3);
}

struct ExitCase {
    const char* name;
    void (*hold)();
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class TexturesAtExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(TexturesAtExit, TheProcessEndsCleanly) {
    // A fresh process, so the holder is made before the registries are.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GetParam().hold();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Holders, TexturesAtExit,
                         ::testing::Values(ExitCase{"TextureInAStatic", HoldATextureInAStatic},
                                           ExitCase{"TextureInTheMaterialCache", HoldATextureInTheMaterialCache}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test
