// Colour variants: each form applies variant 0 of its list when it becomes active, registers
// once under its category and leaves the registry when destroyed; an empty list is reported.
#include <gtest/gtest.h>

#include "dressing/color_collection.h"
#include "dressing/color_defs.h"
#include "dressing/color_variant_manager.h"
#include "dressing/image_color_variant.h"
#include "dressing/image_sprite_variant.h"
#include "dressing/line_renderer_color_variant.h"
#include "dressing/particle_color_variant.h"
#include "dressing/raw_image_color_variant.h"
#include "dressing/sprite_renderer_color_variant.h"
#include "dressing/text_color_variant.h"
#include "platform/base/log.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/shape_renderer.h"
#include "platform/scene/scene.h"

namespace tw::test {
namespace {

// Pairs a drawing component with its variant component on an object built in code, switches the
// object on and reads back the colour, picture or gradient that reached the drawing component. The
// activation is the event under test, so all settings are made while the object is inactive. The
// registry is static state in ColorVariantManager that outlives a scene, so the fixture resets it
// around each test. Refusals are checked through the log as well as through the unchanged colour.
// The last test reads colour constants and needs neither scene nor registry.
const Color kFirst = Color::FromBytes(10, 20, 30);
// Differs from kFirst in all three channels, and neither is white, so a wrong entry or an
// untouched target cannot pass for variant 0.
const Color kSecond = Color::FromBytes(200, 100, 50);

class ColorVariantTest : public ::testing::Test {
protected:
    Scene scene{"variants"};
    void SetUp() override { ColorVariantManager::Reset(); }
    // The scene is a member and is destroyed after TearDown, so the components still exist when
    // the registry is reset here.
    void TearDown() override { ColorVariantManager::Reset(); }

    // Returns raw pointers to components that the scene's object holds; they must not be used once
    // that object is destroyed.
    template <class Target, class Variant>
    std::pair<Target*, Variant*> Make(const char* name, std::vector<ColorVariant::Variant> variants, int category = 0) {
        GameObject* g = scene.CreateGameObject(name);
        // Off before the components go on. Otherwise the variant would become active with an empty
        // list and category 0, before the test's values are set.
        g->SetActive(false);
        Target* t = g->AddComponent<Target>();
        Variant* v = g->AddComponent<Variant>();
        v->variants = std::move(variants);
        v->categoryIndex = category;
        g->SetActive(true);
        return {t, v};
    }
    // Takes a log mark that the caller reads from LastSeq before the action, so lines logged
    // earlier, also by other tests, are not counted.
    static std::vector<std::string> Warnings(uint64_t since) {
        std::vector<std::string> out;
        for (const LogLine& l : LogSystem::Since(since, LogLevel::Warning)) out.push_back(l.text);
        return out;
    }
};

TEST_F(ColorVariantTest, EachColourFormShowsVariantZero) {
    const std::vector<ColorVariant::Variant> list{{0, kFirst}, {1, kSecond}};
    EXPECT_EQ((Make<UiImage, ImageColorVariant>("Image", list).first->color), kFirst);
    EXPECT_EQ((Make<RawImage, RawImageColorVariant>("Raw", list).first->color), kFirst);
    EXPECT_EQ((Make<Text, TextColorVariant>("Text", list).first->color), kFirst);
    EXPECT_EQ((Make<ShapeRenderer, SpriteRendererColorVariant>("Shape", list).first->color), kFirst);
    EXPECT_EQ((Make<ParticleSystem, ParticleColorVariant>("Particles", list).first->startColor.min), kFirst);
    // Make's default category is 0, so the five objects above all land in the first list.
    EXPECT_EQ(ColorVariantManager::allColorVariants[0].size(), 5u);
}

TEST_F(ColorVariantTest, AnEmptyListIsReportedAndChangesNothing) {
    struct Case {
        const char* name;
        // Builds the object when called, not when the table is filled, so its warning falls after
        // the mark taken in the loop.
        std::function<Color()> make;  // the target's colour after activation
    } cases[] = {
        {"ImageObject", [&] { return Make<UiImage, ImageColorVariant>("ImageObject", {}).first->color; }},
        {"ParticleObject",
         [&] { return Make<ParticleSystem, ParticleColorVariant>("ParticleObject", {}).first->startColor.min; }},
        {"TextObject", [&] { return Make<Text, TextColorVariant>("TextObject", {}).first->color; }},
        {"ShapeObject", [&] { return Make<ShapeRenderer, SpriteRendererColorVariant>("ShapeObject", {}).first->color; }},
    };
    for (const Case& c : cases) {
        const uint64_t mark = LogSystem::LastSeq();
        EXPECT_EQ(c.make(), Color::white()) << c.name << " keeps its own colour";
        // Comparing the whole list demands exactly one warning, and its text must match letter for
        // letter, spelling included, with the object's name at the end.
        EXPECT_EQ(Warnings(mark), std::vector<std::string>{std::string("Unassiganed variant color on ") + c.name});
    }
}

TEST_F(ColorVariantTest, RegistersOnceLeavesWhenDestroyedAndRefusesAnUnknownCategory) {
    // Category 2 rather than the default 0 shows that categoryIndex picks the list.
    auto [image, variant] = Make<UiImage, ImageColorVariant>("Image", {{0, kFirst}}, 2);
    variant->gameObject()->SetActive(false);
    variant->gameObject()->SetActive(true);
    EXPECT_EQ(ColorVariantManager::allColorVariants[2].size(), 1u) << "re-activation registers nothing more";
    EXPECT_EQ(ColorVariantManager::variantTypeIndices, (std::array<int, 3>{0, 0, 0}));
    // Destroys the object during the call, so image and variant dangle from here on.
    scene.DestroyImmediate(variant->gameObject());
    EXPECT_TRUE(ColorVariantManager::allColorVariants[2].empty());

    const uint64_t mark = LogSystem::LastSeq();
    // The index array above has three entries, so 7 lies outside it. The form must then neither
    // register nor apply kFirst, which leaves the image white.
    auto [odd, oddVariant] = Make<UiImage, ImageColorVariant>("Odd", {{0, kFirst}}, 7);
    EXPECT_FALSE(oddVariant->registered);
    EXPECT_EQ(odd->color, Color::white());
    EXPECT_EQ(Warnings(mark).size(), 1u);
}

TEST_F(ColorVariantTest, PictureAndGradientFormsTakeTheirOwnLists) {
    GameObject* g = scene.CreateGameObject("Picture");
    g->SetActive(false);
    auto* image = g->AddComponent<UiImage>();
    auto* sprite = g->AddComponent<ImageSpriteVariant>();
    // This form reads spriteVariants instead of the variants list that Make fills, so the object
    // is put together by hand, again while inactive.
    sprite->spriteVariants = {{"Checker"}, {"White"}};
    g->SetActive(true);
    EXPECT_EQ(image->texture, "Checker");

    GameObject* l = scene.CreateGameObject("Line");
    l->SetActive(false);
    auto* line = l->AddComponent<LineRenderer>();
    auto* lv = l->AddComponent<LineRendererColorVariant>();
    // Two different end colours show that the whole gradient is taken over and not a single
    // colour.
    lv->gradientVariants = {Gradient::Between(kFirst, kSecond)};
    l->SetActive(true);
    EXPECT_EQ(line->startColor(), kFirst);
    EXPECT_EQ(line->endColor(), kSecond);
}

TEST(ColorTables, NamedColoursAndTheSmallCollection) {
    EXPECT_EQ(ColorDefs::kCount, 140);
    EXPECT_EQ(ColorDefs::AliceBlue, Color::FromBytes(240, 248, 255));
    EXPECT_EQ(ColorDefs::LightGoldenodYellow, Color::FromBytes(250, 250, 210));
    EXPECT_EQ(ColorDefs::YellowGreen, Color::FromBytes(154, 205, 50));
    EXPECT_EQ(ColorDefs::Black.a, 1.0f);
    const ColorCollection c;
    EXPECT_EQ(c.Purple, Color(0.5f, 0.0f, 0.5f, 1.0f)) << "halfway between red and blue";
    // Red (1, 0, 0) and yellow (1, 1, 0) meet at green 0.5, so the expected value rests on a
    // yellow with full green and no blue.
    EXPECT_EQ(c.Orange, Color(1.0f, 0.5f, 0.0f, 1.0f)) << "halfway between red and yellow";
}

}  // namespace
}  // namespace tw::test
