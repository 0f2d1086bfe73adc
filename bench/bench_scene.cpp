// Engine costs: copying a template and stepping many timed sequences.
#include <benchmark/benchmark.h>

#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace tw {
namespace {

// Times cloning a suspended template tree from an asset scene into a second scene, then frames
// over a crowd of coroutines. Spinner gives the clone scalars, a vector and a reference to another
// object of its tree to copy, each handed by name to the visitor. Host adds nothing to Behaviour
// and serves to start sequences, which all bump one counter through a pointer, so it must outlive
// them.
struct Spinner : Behaviour {
    float speed = 90;
    int laps = 0;
    Ref<GameObject> target;
    std::vector<int> marks{1, 2, 3};
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("speed", speed);
        v("laps", laps);
        v("target", target);
        v("marks", marks);
    }
};

// A root with 29 descendants (a kit-sized template), each with one behaviour that refers to
// another object inside the tree.
GameObject* BuildThirtyObjects(Scene& assets) {
    GameObject* root = assets.CreateSuspended("Kit");
    std::vector<GameObject*> all{root};
    for (int i = 1; i < 30; ++i) {
        GameObject* g = assets.CreateSuspended("Piece" + std::to_string(i));
        // Parent (i - 1) / 3 makes a three-way tree: pieces 1 to 3 hang from the root, 4 to 6 from
        // piece 1, and 29 from piece 9.
        g->transform()->SetParent(all[(i - 1) / 3]->transform(), false);
        g->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
        all.push_back(g);
    }
    // Needs its own pass, since targets can lie ahead: object 0 refers to 7, while 25 wraps round
    // to 2.
    for (size_t i = 0; i < all.size(); ++i) all[i]->AddComponent<Spinner>()->target = all[(i + 7) % all.size()];
    assets.FinishConstruction(root);
    return root;
}

void BM_InstantiateThirtyObjectTemplate(benchmark::State& state) {
    Time::Reset();
    Scene assets("assets", Scene::Kind::Assets);
    Scene scene;
    GameObject* tpl = BuildThirtyObjects(assets);
    for (auto _ : state) {
        GameObject* copy = scene.Instantiate(tpl);
        benchmark::DoNotOptimize(copy);
        // Destroying the copy untimed keeps the scene from growing with the iteration count.
        state.PauseTiming();
        scene.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_InstantiateThirtyObjectTemplate)->Unit(benchmark::kMicrosecond);

struct Host : Behaviour {};

Sequence Ticker(int* counter) {
    for (;;) {
        ++*counter;
        co_await WaitNextFrame{};
    }
}

Sequence Sleeper(int* counter) {
    for (;;) {
        ++*counter;
        // At 1/60 s a frame this sleeps for about 30 frames.
        co_await WaitSeconds{0.5f};
    }
}

// One frame of a scene in which 1,000 sequences live (half step every frame, half sleep).
void BM_FrameWithThousandSequences(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    int counter = 0;
    for (int i = 0; i < 100; ++i) {
        Host* h = scene.CreateGameObject("Host")->AddComponent<Host>();
        for (int k = 0; k < 10; ++k) h->StartCoroutine(k % 2 ? Ticker(&counter) : Sleeper(&counter));
    }
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
    state.counters["sequences"] = static_cast<double>(scene.sequences().Count());
    // The counter is destroyed before the scene, being declared later, so the sequences are
    // stopped while their pointer is still valid.
    scene.sequences().StopEverything();
}
BENCHMARK(BM_FrameWithThousandSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
