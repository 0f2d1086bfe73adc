// The frame cost of a real round: the game scene loaded in-process (null renderer, recording
// sound, the settings store on SQLite in a scratch folder), then sixty seconds of scripted play at
// 1/60 s frames: a press every 50 frames, held alternately for 4 and 20 frames. A death is ended
// by the next taps as the game allows (the tap shortens the death pause, the next replays, the
// next starts the run). Reports the mean and worst frame and the heap allocations per frame after
// the first second. Measure on one core: taskset -c 0 ./tw_bench --benchmark_filter=Round
//
// TW_BENCH_ALLOC_SITES=N also records the call stack of every counted allocation and prints the
// N most frequent ones after the run (frame costs are meaningless in that mode).
#include <benchmark/benchmark.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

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

// ---- counting allocations ------------------------------------------------------------------

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long long> gAllocations{0};
bool gTracing = false;

constexpr int kDepth = 14;
constexpr int kSites = 8192;
struct Site {
    void* frames[kDepth];
    int depth;
    long long count;
};
Site gSites[kSites];  // open addressing on the stack's hash; static, so recording never allocates
long long gUntraced = 0;
thread_local bool tInHook = false;

void RecordSite() {
    if (tInHook) return;
    tInHook = true;
    void* frames[kDepth + 2];
    const int n = backtrace(frames, kDepth + 2);
    const int skip = 2;  // RecordSite and the operator itself
    const int depth = std::max(0, n - skip);
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<uintptr_t>(frames[skip + i])) * 1099511628211ull;
    for (int probe = 0; probe < kSites; ++probe) {
        Site& s = gSites[(h + static_cast<uint64_t>(probe)) % kSites];
        if (s.count == 0) {
            std::memcpy(s.frames, frames + skip, sizeof(void*) * static_cast<size_t>(depth));
            s.depth = depth;
            s.count = 1;
            tInHook = false;
            return;
        }
        if (s.depth == depth && std::memcmp(s.frames, frames + skip, sizeof(void*) * static_cast<size_t>(depth)) == 0) {
            ++s.count;
            tInHook = false;
            return;
        }
    }
    ++gUntraced;
    tInHook = false;
}

inline void Counted() {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTracing) RecordSite();
}

void* Allocate(std::size_t n) {
    Counted();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    Counted();
    void* p = nullptr;
    const std::size_t align = std::max(static_cast<std::size_t>(a), sizeof(void*));
    if (posix_memalign(&p, align, n ? n : 1) != 0) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tw {
namespace {

// "function at file:line" for one return address, through addr2line on the module it is in.
std::string Describe(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return "?";
    // A return address points past the call: step back into it.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%zx", static_cast<size_t>(offset));
    // -i: the functions inlined at that address too, innermost first, one "function / file:line"
    // pair each.
    const std::string command = "addr2line -f -C -i -e '" + std::string(info.dli_fname) + "' " + hex;
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[4096];
        bool function = true;
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            if (function) out += (out.empty() ? "" : "\n      ") + text;
            else out += "  " + text;
            function = !function;
        }
        pclose(pipe);
    }
    if (out.empty() || out.rfind("??", 0) == 0) {
        int status = 0;
        char* name = info.dli_sname ? abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status) : nullptr;
        out = std::string(name ? name : (info.dli_sname ? info.dli_sname : "?")) + " in " + info.dli_fname;
        std::free(name);
    }
    return out;
}

void PrintSites(int top, long long frames) {
    std::vector<const Site*> sites;
    for (const Site& s : gSites)
        if (s.count > 0) sites.push_back(&s);
    std::sort(sites.begin(), sites.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
    std::fprintf(stderr, "\nAllocation sites after the first second (%zu distinct stacks, %lld untraced):\n",
                 sites.size(), gUntraced);
    for (int i = 0; i < top && i < static_cast<int>(sites.size()); ++i) {
        const Site& s = *sites[static_cast<size_t>(i)];
        std::fprintf(stderr, "#%d  %lld allocations (%.2f a frame)\n", i + 1, s.count,
                     static_cast<double>(s.count) / static_cast<double>(frames));
        for (int d = 0; d < s.depth; ++d) {
            const std::string where = Describe(s.frames[d]);
            std::fprintf(stderr, "      %s\n", where.c_str());
            if (where.find("BM_ScriptedSixtySecondRound") != std::string::npos) break;  // the rest is the runner
        }
    }
}

struct RoundWorld {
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
        scratch = std::filesystem::temp_directory_path() / ("tw-bench-round-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        store = std::make_unique<SettingsStore>(scratch / "settings.sqlite");
        Prefs::Use(store.get());
        RegisterGameComponents();
        Time::Reset();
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
    bool Fail(std::string* error, const char* what) {
        *error = std::string("loading ") + what + " failed";
        for (const auto& e : content->errors()) *error += "\n  " + e.ToString();
        return false;
    }
    ~RoundWorld() {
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
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
};

void BM_ScriptedSixtySecondRound(benchmark::State& state) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kFrames = 60 * 60;
    constexpr int kWarmUp = 60;  // the first second: loading the run, first pools filling
    constexpr int kTapEvery = 50;
    const char* sites = std::getenv("TW_BENCH_ALLOC_SITES");
    gTracing = sites && std::atoi(sites) > 0;
    if (gTracing) {
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder now rather than inside the first allocation
    }

    RoundWorld world;
    std::string error;
    if (!world.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    using Clock = std::chrono::steady_clock;
    double total = 0.0, worst = 0.0, worstAll = 0.0;
    int worstFrame = -1;
    bool worstReplayed = false;
    long long counted = 0, worstAllocs = 0, framesWithAllocs = 0;
    int deaths = 0, runs = 0;
    for (auto _ : state) {
        bool wasDead = false, wasPlaying = false;
        for (int f = 0; f < kFrames; ++f) {
            const int phase = f % kTapEvery;
            const int hold = (f / kTapEvery) % 2 ? 20 : 4;
            if (phase == 0) Input::Press(0, Screen::center());
            if (phase == hold) Input::Release(0);
            const bool steady = f >= kWarmUp;
            const long long before = gAllocations.load();
            const int roundsBefore = GameController::totalRoundsPlayed;
            gCounting = steady;
            const auto start = Clock::now();
            world.scene->Frame(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            gCounting = false;
            const long long made = gAllocations.load() - before;
            worstAll = std::max(worstAll, ms);
            if (steady) {
                total += ms;
                if (ms > worst) {
                    worst = ms;
                    worstFrame = f;
                    worstReplayed = GameController::totalRoundsPlayed != roundsBefore;
                }
                counted += made;
                worstAllocs = std::max(worstAllocs, made);
                framesWithAllocs += made > 0;
            }
            PlayerObject* body = PlayerObject::CurrentPlayer();
            const bool dead = body && body->currentState == PlayerObject::PlayerStates::Dead;
            deaths += dead && !wasDead;
            wasDead = dead;
            const bool playing = GameController::currentState == GameStates::PLAYING;
            runs += playing && !wasPlaying;
            wasPlaying = playing;
        }
    }
    // Everything but the worst counts the 59 steady seconds; the first second loads the run.
    const double measured = static_cast<double>(kFrames - kWarmUp);
    state.counters["mean_ms"] = total / measured;
    state.counters["worst_ms"] = worst;
    state.counters["worst_frame"] = worstFrame;
    state.counters["worst_frame_replays"] = worstReplayed;  // 1: the worst frame is a replay's reset
    state.counters["worst_ms_with_start"] = worstAll;
    state.counters["allocs_per_frame"] = static_cast<double>(counted) / measured;
    state.counters["worst_frame_allocs"] = static_cast<double>(worstAllocs);
    state.counters["frames_allocating"] = static_cast<double>(framesWithAllocs) / measured;
    state.counters["runs"] = runs;
    state.counters["deaths"] = deaths;
    state.counters["objects"] = static_cast<double>(world.scene->objectCount());
    if (gTracing) PrintSites(std::atoi(sites), kFrames - kWarmUp);
}
BENCHMARK(BM_ScriptedSixtySecondRound)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
