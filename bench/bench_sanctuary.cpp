// The frame cost of the sanctuary: the game scene loaded in-process (null renderer, recording
// sound, the settings store on SQLite in a scratch folder) with every habitat at its last level
// and full of animals (twenty each), then thirty seconds of 1/60 s frames in the main menu: the
// animals wander, the habitats earn and the menu follows. Reports the mean and worst frame and
// the heap calls per frame after the first two seconds.
//   taskset -c 2 build/tw_bench --benchmark_filter=Sanctuary
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_allocations.h"
#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "game/register.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/gui/event_system.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/backend.h"
#include "platform/render/drawable.h"
#include "platform/render/renderer.h"
#include "platform/render/text/text.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "platform/store/settings_store.h"
#include "sanctuary/habitat.h"
#include "sanctuary/sanctuary_manager.h"
#include "util/stored_keys.h"

namespace tw {
namespace {

// Owns all that one run needs and undoes its changes to global state, so that a later run in the
// same process starts afresh. Open builds it step by step; the destructor also has to cope with an
// Open that stopped halfway.
struct SanctuaryWorld {
    std::filesystem::path scratch;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Content> content;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<PhysicsWorld> physics;
    InputSystem input;
    GuiSystem gui;
    std::unique_ptr<Renderer> renderer;

    bool Open(std::string* error) {
        LogSystem::Configure({"", true, LogLevel::Error});
        // The process id keeps benchmarks running side by side out of each other's folder, and
        // clearing it first stops leftovers under a reused id from supplying stored settings.
        scratch = std::filesystem::temp_directory_path() / ("tw-bench-sanctuary-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        store = std::make_unique<SettingsStore>(scratch / "settings.sqlite");
        // Only a raw pointer is handed over; the store stays owned here, so the destructor calls
        // Use(nullptr) before freeing it.
        Prefs::Use(store.get());
        RegisterGameComponents();
        Time::Reset();
        // A fixed seed makes runs comparable, since the random sequence starts from the same state
        // each time.
        Random::InitState(3);
        const std::filesystem::path data = TW_BENCH_DATA_DIR;
        content = std::make_unique<Content>(data);
        if (!content->LoadProject()) return Fail(error, "the project file");
        if (!content->project().sortingLayers.empty()) SortingLayers::Define(content->project().sortingLayers);
        TextSystem::Get().Init();
        if (!Audio::Start({data, AudioOptions::Backend::Null})) return Fail(error, "the sound");
        scene = std::make_unique<Scene>("game");
        scene->AddSystem(&input);
        physics = std::make_unique<PhysicsWorld>(*scene, content->project());
        scene->AddSystem(&gui);
        scene->AddSystem(&Audio::FrameHook());
        renderer = std::make_unique<Renderer>(CreateNullBackend());
        renderer->Attach(*scene);
        if (!content->LoadScene(*scene, "game")) return Fail(error, "the game scene");
        return true;
    }
    // Returns false so that Open can fail in one statement. It reads content, so it may be called
    // only once content has been created.
    bool Fail(std::string* error, const char* what) {
        *error = std::string("loading ") + what + " failed";
        for (const auto& e : content->errors()) *error += "\n  " + e.ToString();
        return false;
    }
    // The order matters: the renderer and the audio hook are taken off while the scene still
    // exists, and physics, built on the scene, goes before it. The scene in turn goes before input
    // and gui, which it was given by pointer and which are destroyed after this body. The null
    // checks cover an Open that failed early.
    ~SanctuaryWorld() {
        if (renderer) renderer->Detach();
        if (scene) scene->RemoveSystem(&Audio::FrameHook());
        physics.reset();
        scene.reset();
        renderer.reset();
        Audio::Shutdown();
        TextSystem::Get().Shutdown();
        Prefs::Use(nullptr);
        store.reset();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
        PlayerObject::ResetClassState();
        Input::Reset();
        EventSystem::Reset();
        // The error_code overload reports failure without throwing, which would end the program if
        // it escaped a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
};

// Every habitat at its last level and as full as it can be.
void FillTheSanctuary() {
    SanctuaryManager* s = SanctuaryManager::instance;
    std::vector<GameSkin>* catalogue = SanctuaryManager::Catalogue();
    if (!s || !catalogue) return;
    for (const Ref<Habitat>& h : s->habitats) {
        // Levels count from zero: with three levels the last is 2. The level is set before the
        // space is asked for, so room is the figure at that level.
        h->SetCurrentLevel(h->NumLevels() - 1);
        int room = h->CollectibleSpaceForAnimals();
        for (const GameSkin& skin : *catalogue)
            if (room > 0 && skin.environmentFoundIn == h->environment && skin.rarity <= RarityLevel::LEGENDARY) {
                // Skins are taken in catalogue order until room is used up: with room for 20 and
                // 25 matching skins, the last five are left as they were.
                skin.SetIsUnlocked(true);
                --room;
            }
    }
    // Run once after the loop, when every habitat has its final level and skins.
    s->RefreshIncomeAllRates();
    s->Init();
}

void BM_SanctuaryFrame(benchmark::State& state) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kWarmUp = 120;
    constexpr int kFrames = 30 * 60;
    for (auto _ : state) {
        SanctuaryWorld world;
        std::string error;
        if (!world.Open(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // FillTheSanctuary does nothing without a manager instance, so the loaded scene gets five
        // frames first.
        for (int i = 0; i < 5; ++i) world.scene->Frame(kFrame);
        FillTheSanctuary();
        int animals = 0;
        if (SanctuaryManager* s = SanctuaryManager::instance)
            for (const Ref<Habitat>& h : s->habitats) animals += static_cast<int>(h->currentCharacters.size());
        double total = 0, worst = 0;
        long long allocations = 0;
        // Runs 120 + 1800 = 1920 frames; f = 119 is the last unmeasured one and f = 120 the first
        // that counts.
        for (int f = 0; f < kWarmUp + kFrames; ++f) {
            const bool measured = f >= kWarmUp;
            const long long before = BenchAllocations();
            if (measured) BenchCountAllocations(true);
            const auto t0 = std::chrono::steady_clock::now();
            world.scene->Frame(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            // Counting stops right after the frame, so the bookkeeping below adds nothing to the
            // difference from before.
            BenchCountAllocations(false);
            if (!measured) continue;
            const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
            total += ms;
            worst = std::max(worst, ms);
            allocations += BenchAllocations() - before;
        }
        state.counters["mean_ms"] = total / kFrames;
        state.counters["worst_ms"] = worst;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kFrames;
        state.counters["animals"] = animals;
        // Shows whether the run was still in the main menu after the last frame; with 0 the
        // figures describe something else.
        state.counters["in_menu"] = GameController::currentState == GameStates::MAIN_MENU ? 1 : 0;
    }
}
// One iteration is enough, as the body averages over its own 1800 frames. The benchmark's own time
// also includes loading and warm-up, so read the counters for the frame cost.
BENCHMARK(BM_SanctuaryFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
