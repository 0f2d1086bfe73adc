// The interface: laying out a screen of 200 elements, and laying it out and building its
// triangles (the backend's drawing is not counted).
#include <benchmark/benchmark.h>

#include "platform/gui/gui_draw.h"
#include "platform/gui/layout_group.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"

namespace tw {
namespace {

// 10 panels, each a row of 9 buttons (a rounded image and a caption) and a title: 200 elements.
struct GuiScreen {
    // Members are destroyed in reverse order, so the frame goes before the scene it was built
    // from; canvas is a borrowed pointer to a component created through that scene.
    Scene scene{"bench_gui"};
    Canvas* canvas = nullptr;
    GuiFrame frame;
    GuiScreen() {
        GameObject* root = scene.CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        for (int p = 0; p < 10; ++p) {
            GameObject* panel = scene.CreateGameObject("Panel", root->transform());
            auto* pr = panel->AddComponent<RectTransform>();
            // The anchors span the parent's bottom edge from left to right, so the -40 in the size
            // delta means 40 units narrower than the parent, while 160 is the plain height.
            pr->SetAnchors({0, 0}, {1, 0});
            // Panels are 180 apart and 160 high, which leaves gaps of 20: y runs from 100 for p =
            // 0 to 1720 for p = 9.
            pr->SetAnchoredPosition({0, 100.0f + p * 180.0f});
            pr->SetSizeDelta({-40, 160});
            auto* row = panel->AddComponent<HorizontalLayoutGroup>();
            row->spacing = 8;
            row->childAlignment = TextAnchor::MiddleCenter;
            GameObject* title = scene.CreateGameObject("Title", panel->transform());
            title->AddComponent<RectTransform>()->SetSizeDelta({60, 40});
            auto* t = title->AddComponent<Text>();
            t->text = "Row";
            t->fontSize = 28;
            for (int b = 0; b < 9; ++b) {
                GameObject* button = scene.CreateGameObject("Button", panel->transform());
                button->AddComponent<RectTransform>()->SetSizeDelta({104, 120});
                auto* img = button->AddComponent<UiImage>();
                img->shape = ImageShape::RoundedRectangle;
                img->color = {0.3f, 0.7f, 0.4f, 1};
                GameObject* caption = scene.CreateGameObject("Caption", button->transform());
                auto* cr = caption->AddComponent<RectTransform>();
                // Anchors on opposite corners with a zero size delta make the caption fill its
                // button.
                cr->SetAnchors({0, 0}, {1, 1});
                cr->SetSizeDelta({0, 0});
                caption->AddComponent<Text>()->text = std::to_string(b);
            }
        }
    }
};

// The screen is built before the loop and so is not timed; the passes lay out the same tree at the
// same size.
void BM_GuiLayout200(benchmark::State& state) {
    GuiScreen s;
    for (auto _ : state) s.canvas->UpdateLayout({1080, 1920});
}
BENCHMARK(BM_GuiLayout200)->Unit(benchmark::kMicrosecond);

void BM_GuiLayoutAndDrawList200(benchmark::State& state) {
    GuiScreen s;
    // Layout goes before Build here as in the loop, since the triangles are placed by the
    // rectangles it sets.
    s.canvas->UpdateLayout({1080, 1920});
    s.frame.Build(&s.scene, nullptr, 1080, 1920);  // first build renders the captions once
    for (auto _ : state) {
        s.canvas->UpdateLayout({1080, 1920});
        s.frame.Build(&s.scene, nullptr, 1080, 1920);
        benchmark::DoNotOptimize(s.frame.triangleCount());
    }
    // Read from the last build, which stands for the others because the screen does not change.
    // With 9 images and 10 texts in a panel, 190 components can draw.
    state.counters["graphics"] = s.frame.graphicsDrawn();
    state.counters["triangles"] = static_cast<double>(s.frame.triangleCount());
}
BENCHMARK(BM_GuiLayoutAndDrawList200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
