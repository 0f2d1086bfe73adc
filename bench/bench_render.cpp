// Rendering costs: a full offscreen 540 x 960 frame of 2,000 shapes through the software
// renderer (the headless screenshot path), the same scene's draw lists alone (null backend),
// and a frame of animal models.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/content/content.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/model_renderer.h"
#include "platform/render/register_render.h"
#include "platform/render/renderer.h"
#include "platform/render/shape_renderer.h"
#include "platform/scene/scene.h"

namespace tw {
namespace {

// Measures drawing through the renderer with different backends behind the same scene. ShapeScene
// sets the screen size, attaches a renderer to its scene and fills the view with shapes computed
// from their index, so runs are comparable. The backend passed in decides what is timed: the
// software one rasterises, while CountingBackend drops the draw lists and leaves the cost of
// building them. The last benchmark sets up its own scene in the same order, with models in place
// of shapes.
struct ShapeScene {
    Scene scene{"bench-shapes"};
    // Declared after the scene so that it is destroyed first, while the scene it is attached to
    // still exists.
    std::unique_ptr<Renderer> renderer;

    explicit ShapeScene(std::unique_ptr<RenderBackend> backend, int count, bool antiAlias = true) {
        RegisterRenderComponents();
        // Screen is shared static state, so it is set before the renderer and camera are made, and
        // each benchmark that needs this size sets it again.
        Screen::width = 540;
        Screen::height = 960;
        renderer = std::make_unique<Renderer>(std::move(backend));
        renderer->Attach(scene);
        Camera* cam = scene.CreateGameObject("Camera")->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 0, -10});
        // Half the view's height: 16 units over 960 pixels is 60 pixels a unit, and 540 pixels
        // show 9 units across.
        cam->orthographicSize = 8;
        const ShapeKind kinds[] = {ShapeKind::Circle, ShapeKind::RoundedRectangle, ShapeKind::Rectangle,
                                   ShapeKind::Ellipse, ShapeKind::Capsule};
        for (int i = 0; i < count; ++i) {
            auto* s = scene.CreateGameObject("Shape")->AddComponent<ShapeRenderer>();
            // A loose grid with overlaps, sizes of 15 to 40 pixels: busy like a level full of coins.
            float x = -4.3f + (i * 37 % 100) * 0.087f, y = -7.7f + (i * 53 % 160) * 0.097f;
            // The multipliers scatter the shapes without a random generator. For i = 3, 111 % 100
            // = 11 gives x = -3.343 and 159 % 160 = 159 gives y = 7.723. The pair of remainders
            // repeats after 800 shapes, so 2,000 shapes stack two or three deep on 800 places.
            s->transform()->SetPosition({x, y, 0});
            s->shape = kinds[i % 5];
            float size = 0.25f + (i % 7) * 0.06f;
            // Capsules are made taller than wide: i = 4 gives a width of 0.49 and a height of
            // 0.882.
            s->size = {size, size * (s->shape == ShapeKind::Capsule ? 1.8f : 1.0f)};
            // The remainders keep each channel at 249 or less, so the casts to a byte never wrap.
            s->color = Color::FromBytes(static_cast<uint8_t>(60 + i * 13 % 190), static_cast<uint8_t>(90 + i * 29 % 160),
                                        static_cast<uint8_t>(80 + i * 7 % 170));
            // One shape in four has an outline, 1.8 pixels wide at this scale, and one in three a
            // gradient; i = 0, 12, 24 and so on have both.
            if (i % 4 == 0) s->outlineWidth = 0.03f;
            s->antiAlias = antiAlias;
            if (i % 3 == 0) {
                s->gradient = GradientDirection::Vertical;
                s->gradientColor = Color::white();
            }
        }
    }
};

// Arg 1: soft edges (the default look); arg 0: hard edges.
void BM_OffscreenFrame2000Shapes(benchmark::State& state) {
    ShapeScene s(CreateSoftwareBackend(), 2000, state.range(0) != 0);
    Image img;
    for (auto _ : state) {
        s.renderer->DrawFrame();
        benchmark::DoNotOptimize(s.renderer->stats().triangles);
    }
    // Taken from the last frame; nothing in the scene changes between frames, so it stands for all
    // of them.
    state.counters["triangles"] = static_cast<double>(s.renderer->stats().triangles);
    state.SetLabel(state.range(0) ? "540x960 software, soft edges" : "540x960 software, hard edges");
}
BENCHMARK(BM_OffscreenFrame2000Shapes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_OffscreenFrame2000ShapesWithReadback(benchmark::State& state) {
    // Edges are soft by default, so this compares with the arg 1 run above, with Capture in place
    // of DrawFrame. The image is kept across passes rather than made anew.
    ShapeScene s(CreateSoftwareBackend(), 2000);
    Image img;
    for (auto _ : state) {
        s.renderer->Capture(img);
        benchmark::DoNotOptimize(img.rgba.data());
    }
}
BENCHMARK(BM_OffscreenFrame2000ShapesWithReadback)->Unit(benchmark::kMillisecond);

// Building the triangles only: what every drawable costs before a backend sees it.
class CountingBackend final : public RenderBackend {
public:
    const char* name() const override { return "counting"; }
    bool drawsEveryFrame() const override { return false; }
    bool BeginFrame(int, int) override { return true; }
    void Clear(const PixelRect&, Color) override {}
    void SetClip(const PixelRect&) override {}
    // Adds up the triangles and drops the list, so no rasterising enters the time. The sum runs on
    // over frames, as nothing here resets it.
    void Draw(const DrawList& list) override { triangles += list.triangleCount(); }
    bool ReadPixels(Image&) override { return false; }
    void Present() override {}
    size_t triangles = 0;
};

void BM_DrawList2000Shapes(benchmark::State& state) {
    ShapeScene s(std::make_unique<CountingBackend>(), 2000);
    for (auto _ : state) s.renderer->DrawFrame();
}
BENCHMARK(BM_DrawList2000Shapes)->Unit(benchmark::kMillisecond);

void BM_OffscreenFrame24Animals(benchmark::State& state) {
    RegisterRenderComponents();
    // Content, scene and renderer are destroyed in reverse order, so the renderer goes first and
    // the content outlives the models' scene.
    Content content(TW_BENCH_DATA_DIR);
    Screen::width = 540;
    Screen::height = 960;
    Scene scene("bench-models");
    Renderer renderer(CreateSoftwareBackend());
    renderer.Attach(scene);
    Camera* cam = scene.CreateGameObject("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -30});
    cam->orthographicSize = 8;
    const char* animals[] = {"lion", "elephant", "fox", "zebra", "panda", "polar_bear", "crocodile", "bird"};
    int i = 0;
    for (const char* a : animals)
        for (const char* age : {"", "_teen", "_cub"}) {
            auto* m = scene.CreateGameObject(a)->AddComponent<ModelRenderer>();
            // Model names are put together from animal and age, such as "lion_teen"; 8 animals in
            // 3 ages make the 24 models.
            m->model = std::string(a) + age;
            // Three columns and eight rows, filled row by row: i = 7 is column 1, row 2, at x = 0
            // and y = 2.7. The last row is at y = -6.8, still inside the view's 8 units.
            m->transform()->SetPosition({-3.0f + (i % 3) * 3.0f, 6.5f - (i / 3) * 1.9f, 0});
            m->transform()->SetEulerAngles({6, 28, 0});
            m->transform()->SetLocalScale({0.4f, 0.4f, 0.4f});
            ++i;
        }
    // No frame is drawn before the loop, so whatever the first one has to prepare is counted in
    // the time.
    for (auto _ : state) renderer.DrawFrame();
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}
BENCHMARK(BM_OffscreenFrame24Animals)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
