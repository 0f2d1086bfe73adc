// What the sanctuary's art costs to draw: the sky template with its scenery and the three
// habitats at their last level, six animals in each, seen through the camera the art was designed
// for (SanctuarySky's DesignCamera) on a 540 x 960 screen. Once as draw lists alone (what every
// frame costs before a backend sees it) and once through the software renderer (the headless
// screenshot path).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/register.h"
#include "platform/content/content.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/model_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace tw {
namespace {

class CountingBackend final : public RenderBackend {
public:
    const char* name() const override { return "counting"; }
    bool drawsEveryFrame() const override { return false; }
    bool BeginFrame(int, int) override { return true; }
    void Clear(const PixelRect&, Color) override {}
    void SetClip(const PixelRect&) override {}
    void Draw(const DrawList&) override {}
    bool ReadPixels(Image&) override { return false; }
    void Present() override {}
};

struct SanctuaryView {
    Scene scene{"bench-sanctuary"};
    std::unique_ptr<Content> content;
    std::unique_ptr<Renderer> renderer;

    explicit SanctuaryView(std::unique_ptr<RenderBackend> backend) {
        RegisterGameComponents();
        Screen::width = 540;
        Screen::height = 960;
        content = std::make_unique<Content>(TW_BENCH_DATA_DIR);
        content->LoadProject();
        renderer = std::make_unique<Renderer>(std::move(backend));
        renderer->Attach(scene);
        GameObject* sky = scene.Instantiate(content->Template("SanctuarySky"));
        const char* habitats[] = {"Habitat_Savannah", "Habitat_Jungle", "Habitat_Arctic"};
        const char* animals[] = {"characters/achiles_adult", "characters/gorilla_adult", "characters/caribou_adult"};
        Transform* slots = sky->transform()->Find("Slots");
        for (int h = 0; h < 3; ++h) {
            GameObject* habitat = scene.Instantiate(content->Template(habitats[h]));
            habitat->transform()->SetPosition(slots->GetChild(h)->position());
            Transform* art = habitat->transform()->Find("UpgradeArt");
            for (int k = 0; k < art->childCount(); ++k) art->GetChild(k)->gameObject()->SetActive(k == art->childCount() - 1);
            for (int i = 0; i < 6; ++i) {
                GameObject* a = scene.CreateGameObject("Animal", habitat->transform()->Find("CharacterHolder"));
                a->AddComponent<ModelRenderer>()->model = animals[h];
                a->transform()->SetLocalPosition({-3.5f + 1.4f * i, 0, i % 2 ? 1.0f : -1.6f});
                a->transform()->SetLocalEulerAngles({38, i % 2 ? 180.0f : 0.0f, 0});
            }
        }
        // The designed camera, made live.
        GameObject* design = sky->transform()->Find("DesignCamera")->gameObject();
        design->SetActive(true);
        scene.Frame(1.0f / 60);
    }
};

void BM_SanctuaryViewDrawLists(benchmark::State& state) {
    SanctuaryView v(std::make_unique<CountingBackend>());
    for (auto _ : state) v.renderer->DrawFrame();
    state.counters["drawables"] = static_cast<double>(v.renderer->stats().drawables);
    state.counters["triangles"] = static_cast<double>(v.renderer->stats().triangles);
}
BENCHMARK(BM_SanctuaryViewDrawLists)->Unit(benchmark::kMillisecond);

void BM_SanctuaryViewOffscreenFrame(benchmark::State& state) {
    SanctuaryView v(CreateSoftwareBackend());
    for (auto _ : state) v.renderer->DrawFrame();
    state.counters["triangles"] = static_cast<double>(v.renderer->stats().triangles);
}
BENCHMARK(BM_SanctuaryViewOffscreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
