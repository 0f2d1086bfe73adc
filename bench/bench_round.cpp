// The frame cost of a real round: the game scene loaded in-process (null renderer, recording
// sound, the settings store on SQLite in a scratch folder), then sixty seconds of scripted play at
// 1/60 s frames: a press every 50 frames, held alternately for 4 and 20 frames. A death is ended
// by the next taps as the game allows (the tap shortens the death pause, the next replays, the
// next starts the run). Reports the mean and worst frame and the heap allocations per frame after
// the first second (counted at malloc, calloc, realloc and the aligned allocators, so C libraries
// are seen too). Measure on one core: taskset -c 0 ./tw_bench --benchmark_filter=Round
//
// TW_BENCH_ALLOC_SITES=N also records the call stack of every counted allocation and prints the
// N most frequent ones after the run, then every site grouped by its innermost project lines,
// split into replay frames (the course laid again) and other frames (frame costs are meaningless
// in that mode). TW_BENCH_ALLOC_FRAME=F with it records frame F only. TW_BENCH_REPLAYS=N adds N
// replays after the round, timed apart (replay_mean_ms), for profiling the course's reset.
#include <benchmark/benchmark.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "core/autoplay/auto_player.h"
#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "game/register.h"
#include "ghost/ghost_runner.h"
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
#include "util/stored_keys.h"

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
    long long replayCount;  // of count, those made in frames that replayed
};
Site gSites[kSites];  // open addressing on the stack's hash; static, so recording never allocates
long long gUntraced = 0;
thread_local bool tInHook = false;
// The sites hit in the current frame, one entry per allocation, to split replay frames off.
constexpr int kFrameSites = 1 << 16;
int gFrameSites[kFrameSites];
int gFrameSiteCount = 0;

void NoteInFrame(int site) {
    if (gFrameSiteCount < kFrameSites) gFrameSites[gFrameSiteCount++] = site;
}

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
        const int index = static_cast<int>((h + static_cast<uint64_t>(probe)) % kSites);
        Site& s = gSites[index];
        if (s.count == 0) {
            std::memcpy(s.frames, frames + skip, sizeof(void*) * static_cast<size_t>(depth));
            s.depth = depth;
            s.count = 1;
            NoteInFrame(index);
            tInHook = false;
            return;
        }
        if (s.depth == depth && std::memcmp(s.frames, frames + skip, sizeof(void*) * static_cast<size_t>(depth)) == 0) {
            ++s.count;
            NoteInFrame(index);
            tInHook = false;
            return;
        }
    }
    ++gUntraced;
    tInHook = false;
}

inline void Counted() {
    if (tInHook || !gCounting.load(std::memory_order_relaxed)) return;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTracing) RecordSite();
}

}  // namespace

// For the other frame benchmarks of this binary (bench_allocations.h).
long long BenchAllocations() { return gAllocations.load(std::memory_order_relaxed); }
void BenchCountAllocations(bool on) { gCounting.store(on, std::memory_order_relaxed); }

// The C allocator itself is counted, so that what SQLite, SDL, fontconfig or the C++ library
// allocate shows up as much as our own `new`; operator new goes through it and counts once.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    Counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    Counted();
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    Counted();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t n) {
    Counted();
    return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
    Counted();
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    Counted();
    void* p = __libc_memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {

void* Allocate(std::size_t n) {
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    const std::size_t align = std::max(static_cast<std::size_t>(a), sizeof(void*));
    if (void* p = aligned_alloc(align, n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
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

// One return address as its "function  file:line" pairs, innermost inlined function first.
struct Place {
    std::vector<std::pair<std::string, std::string>> lines;
};
std::map<void*, Place> gPlaces;

// Names every address with one addr2line run per module (one run per address takes minutes).
void Symbolise(const std::vector<void*>& addresses) {
    std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byModule;
    for (void* address : addresses) {
        if (gPlaces.count(address)) continue;
        Dl_info info{};
        Place& place = gPlaces[address];
        if (!dladdr(address, &info) || !info.dli_fname) {
            place.lines.push_back({"?", "?"});
            continue;
        }
        // A return address points past the call: step back into it.
        const uintptr_t offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        byModule[info.dli_fname].push_back({address, offset});
    }
    for (auto& [module, list] : byModule) {
        constexpr size_t kChunk = 2000;
        for (size_t from = 0; from < list.size(); from += kChunk) {
            const size_t to = std::min(list.size(), from + kChunk);
            // -a: each address's block starts with the address; -i: the inlined functions too.
            std::string command = "addr2line -a -f -C -i -e '" + module + "'";
            for (size_t i = from; i < to; ++i) {
                char hex[32];
                std::snprintf(hex, sizeof hex, " 0x%zx", static_cast<size_t>(list[i].second));
                command += hex;
            }
            FILE* pipe = popen(command.c_str(), "r");
            if (!pipe) continue;
            char line[8192];
            size_t at = from - 1;  // before the first block
            std::string function;
            bool wantFunction = true;
            while (std::fgets(line, sizeof line, pipe)) {
                std::string text(line);
                if (!text.empty() && text.back() == '\n') text.pop_back();
                if (wantFunction && text.rfind("0x", 0) == 0 && at + 1 < to) {
                    ++at;
                    continue;
                }
                if (at < from || at >= to) continue;
                if (wantFunction) function = text;
                else gPlaces[list[at].first].lines.push_back({function, text});
                wantFunction = !wantFunction;
            }
            pclose(pipe);
        }
        for (auto& [address, offset] : list) {
            Place& place = gPlaces[address];
            if (!place.lines.empty() && place.lines.front().first.rfind("??", 0) != 0) continue;
            Dl_info info{};
            dladdr(address, &info);
            int status = 0;
            char* name = info.dli_sname ? abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status) : nullptr;
            place.lines = {{std::string(name ? name : (info.dli_sname ? info.dli_sname : "?")), module}};
            std::free(name);
        }
    }
}

bool IsBenchRunner(const Place& place) {
    for (const auto& [function, where] : place.lines)
        if (function.find("BM_ScriptedSixtySecondRound") != std::string::npos) return true;
    return false;
}

// The innermost three project lines of a stack (the code to look at), innermost first.
std::string ProjectLines(const Site& s) {
    std::string out;
    int found = 0;
    for (int d = 0; d < s.depth && found < 3; ++d) {
        const Place& place = gPlaces[s.frames[d]];
        if (IsBenchRunner(place)) break;
        for (const auto& [function, where] : place.lines) {
            if (where.find("/src/") == std::string::npos || where.rfind("/usr/", 0) == 0) continue;
            std::string shortWhere = where.substr(where.find("/src/") + 5);
            if (const size_t cut = shortWhere.find(" ("); cut != std::string::npos) shortWhere.resize(cut);
            std::string shortFunction = function.substr(0, function.find('('));
            out += (found ? "\n          < " : "") + shortFunction + "  " + shortWhere;
            if (++found == 3) break;
        }
    }
    return out.empty() ? std::string("(no project line)") : out;
}

struct FrameAllocs {
    int frame;
    long long allocations;
    bool replayed;
};

void PrintSites(int top, long long frames, long long replayFrames, std::vector<FrameAllocs> busiest) {
    std::vector<const Site*> sites;
    for (const Site& s : gSites)
        if (s.count > 0) sites.push_back(&s);
    std::sort(sites.begin(), sites.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
    std::vector<void*> addresses;
    for (const Site* s : sites) addresses.insert(addresses.end(), s->frames, s->frames + s->depth);
    Symbolise(addresses);

    std::fprintf(stderr, "\nAllocation sites after the first second (%zu distinct stacks, %lld untraced):\n",
                 sites.size(), gUntraced);
    for (int i = 0; i < top && i < static_cast<int>(sites.size()); ++i) {
        const Site& s = *sites[static_cast<size_t>(i)];
        std::fprintf(stderr, "#%d  %lld allocations (%.2f a frame; %lld in replay frames)\n", i + 1, s.count,
                     static_cast<double>(s.count) / static_cast<double>(frames), s.replayCount);
        for (int d = 0; d < s.depth; ++d) {
            const Place& place = gPlaces[s.frames[d]];
            for (size_t k = 0; k < place.lines.size(); ++k)
                std::fprintf(stderr, "      %s%s  %s\n", k ? "  " : "", place.lines[k].first.c_str(),
                             place.lines[k].second.c_str());
            if (IsBenchRunner(place)) break;  // the rest is the runner
        }
    }

    struct Group {
        long long replay = 0, other = 0;
    };
    std::map<std::string, Group> groups;
    long long replayTotal = 0, otherTotal = 0;
    for (const Site* s : sites) {
        Group& g = groups[ProjectLines(*s)];
        g.replay += s->replayCount;
        g.other += s->count - s->replayCount;
        replayTotal += s->replayCount;
        otherTotal += s->count - s->replayCount;
    }
    std::vector<std::pair<std::string, Group>> sorted(groups.begin(), groups.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second.replay + a.second.other > b.second.replay + b.second.other;
    });
    std::sort(busiest.begin(), busiest.end(),
              [](const FrameAllocs& a, const FrameAllocs& b) { return a.allocations > b.allocations; });
    std::fprintf(stderr, "\nFrames allocating most:");
    for (size_t i = 0; i < busiest.size() && i < 12; ++i)
        std::fprintf(stderr, " %d:%lld%s", busiest[i].frame, busiest[i].allocations,
                     busiest[i].replayed ? "(replay)" : "");
    std::fprintf(stderr, "\n");

    std::fprintf(stderr,
                 "\nBy innermost project lines: %lld allocations in %lld replay frames, %lld in the %lld other "
                 "frames\n  replay   other  where\n",
                 replayTotal, replayFrames, otherTotal, frames - replayFrames);
    for (const auto& [where, g] : sorted)
        std::fprintf(stderr, "%8lld%8lld  %s\n", g.replay, g.other, where.c_str());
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
    // TW_BENCH_ALLOC_FRAME=F (with TW_BENCH_ALLOC_SITES): record the stacks of frame F only.
    const char* onlyFrame = std::getenv("TW_BENCH_ALLOC_FRAME");
    const int traceFrame = gTracing && onlyFrame ? std::atoi(onlyFrame) : -1;
    const bool tracing = gTracing;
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
    long long counted = 0, worstAllocs = 0, framesWithAllocs = 0, replayFrames = 0;
    std::vector<FrameAllocs> busiest;  // tracing only: the frames that allocated
    if (tracing) busiest.reserve(kFrames);
    int deaths = 0, runs = 0;
    // The frames that show the ghost of the best run (every run after the first), and what they allocate.
    long long ghostFrames = 0, ghostAllocs = 0;
    double ghostTotal = 0.0;
    for (auto _ : state) {
        bool wasDead = false, wasPlaying = false;
        for (int f = 0; f < kFrames; ++f) {
            // The game opens in the sanctuary: its play button loads the run.
            if (f == 2 && GameController::instance && GameController::currentState == GameStates::MAIN_MENU)
                GameController::instance->LoadGame(Environments::SAVANNAH);
            const int phase = f % kTapEvery;
            const int hold = (f / kTapEvery) % 2 ? 20 : 4;
            if (phase == 0) Input::Press(0, Screen::center());
            if (phase == hold) Input::Release(0);
            const bool steady = f >= kWarmUp;
            const long long before = gAllocations.load();
            const int roundsBefore = GameController::totalRoundsPlayed;
            gFrameSiteCount = 0;
            if (traceFrame >= 0) gTracing = f == traceFrame;
            gCounting = steady;
            const auto start = Clock::now();
            world.scene->Frame(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            gCounting = false;
            const long long made = gAllocations.load() - before;
            worstAll = std::max(worstAll, ms);
            const bool replayed = GameController::totalRoundsPlayed != roundsBefore;
            if (steady && replayed) {
                ++replayFrames;
                for (int i = 0; i < gFrameSiteCount; ++i) ++gSites[gFrameSites[i]].replayCount;
            }
            if (steady && made > 0 && tracing) busiest.push_back({f, made, replayed});
            if (steady) {
                total += ms;
                if (ms > worst) {
                    worst = ms;
                    worstFrame = f;
                    worstReplayed = replayed;
                }
                counted += made;
                worstAllocs = std::max(worstAllocs, made);
                framesWithAllocs += made > 0;
                if (GhostRunner::instance && GhostRunner::instance->shown() && !replayed) {
                    ++ghostFrames;
                    ghostAllocs += made;
                    ghostTotal += ms;
                }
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
    state.counters["ghost_frames"] = static_cast<double>(ghostFrames);
    state.counters["ghost_allocs_per_frame"] = ghostFrames ? static_cast<double>(ghostAllocs) / ghostFrames : 0.0;
    state.counters["ghost_mean_ms"] = ghostFrames ? ghostTotal / ghostFrames : 0.0;
    state.counters["runs"] = runs;
    state.counters["deaths"] = deaths;
    state.counters["objects"] = static_cast<double>(world.scene->objectCount());
    // TW_BENCH_REPLAYS=N: N more replays after the round (Die, as the end-of-round replay button
    // calls it, then a frame), timed on their own: something to point a profiler at.
    if (const char* replays = std::getenv("TW_BENCH_REPLAYS"); replays && GameController::instance) {
        const int n = std::max(1, std::atoi(replays));
        double sum = 0.0, most = 0.0;
        for (int i = 0; i < n; ++i) {
            const auto start = Clock::now();
            GameController::instance->Die();
            world.scene->Frame(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            sum += ms;
            most = std::max(most, ms);
        }
        state.counters["replay_mean_ms"] = sum / n;
        state.counters["replay_worst_ms"] = most;
    }
    if (tracing) PrintSites(std::atoi(sites), kFrames - kWarmUp, replayFrames, std::move(busiest));
}
BENCHMARK(BM_ScriptedSixtySecondRound)->Iterations(1)->Unit(benchmark::kMillisecond);

// A busy ten minutes: the player bot plays the endless course from the menu, round after round,
// for 36,000 frames of 1/60 s. Targets: worst_ms <= 1 (the game's frame, without the bot's own
// deciding, which bot_mean_ms and bot_worst_ms report), allocs_per_frame 0 in steady play (bot
// included; replay frames, where the course is laid again, are reported apart), and the whole
// run, bot included, at >= 2,000 times real time (times_real_time). taskset -c 0 ./tw_bench --benchmark_filter=Bot
void BM_BotTenMinutes(benchmark::State& state) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kFrames = 60 * 60 * 10;
    constexpr int kWarmUp = 60;
    const char* sites = std::getenv("TW_BENCH_ALLOC_SITES");
    gTracing = sites && std::atoi(sites) > 0;
    const bool tracing = gTracing;
    if (gTracing) {
        void* warm[4];
        backtrace(warm, 4);
    }
    std::vector<FrameAllocs> busiest;
    if (tracing) busiest.reserve(kFrames);
    // TW_BENCH_SLOW_FRAMES=1: name every steady frame over 1 ms on stderr.
    const bool slowLog = std::getenv("TW_BENCH_SLOW_FRAMES") != nullptr;
    long long overOneMs = 0;
    RoundWorld world;
    std::string error;
    if (!world.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!AutoPlayer::SwitchOn(*world.scene)) {
        state.SkipWithError("the bot did not start");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double total = 0.0, worst = 0.0, replayWorst = 0.0, thinking = 0.0, thinkingWorst = 0.0;
    long long steadyAllocs = 0, replayAllocs = 0, steadyFrames = 0, replayFrames = 0;
    int rounds = 0;
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            const int roundsBefore = GameController::totalRoundsPlayed;
            const long long before = gAllocations.load();
            gFrameSiteCount = 0;
            gCounting = f >= kWarmUp;
            const double thoughtBefore = AutoPlayer::thinkingSeconds;
            const auto start = Clock::now();
            world.scene->Frame(kFrame);
            const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            gCounting = false;
            total += frameMs;
            // The game's own frame: a player thinks for free, the bot does not.
            const double botMs = (AutoPlayer::thinkingSeconds - thoughtBefore) * 1000.0;
            const double ms = std::max(0.0, frameMs - botMs);
            if (f < kWarmUp) continue;
            thinking += botMs;
            thinkingWorst = std::max(thinkingWorst, botMs);
            const long long made = gAllocations.load() - before;
            if (tracing && made > 0) busiest.push_back({f, made, GameController::totalRoundsPlayed != roundsBefore});
            if (GameController::totalRoundsPlayed != roundsBefore) {
                ++rounds;
                ++replayFrames;
                replayAllocs += made;
                replayWorst = std::max(replayWorst, ms);
            } else {
                ++steadyFrames;
                steadyAllocs += made;
                worst = std::max(worst, ms);
                overOneMs += ms > 1.0;
                if (slowLog && ms > 1.0) std::fprintf(stderr, "slow frame %d: %.3f ms, %lld allocations\n", f, ms, made);
            }
        }
    }
    state.counters["frames_over_1ms"] = static_cast<double>(overOneMs);
    state.counters["mean_ms"] = total / kFrames;  // with the bot
    state.counters["bot_mean_ms"] = thinking / static_cast<double>(kFrames - kWarmUp);
    state.counters["bot_worst_ms"] = thinkingWorst;
    state.counters["score"] = PlayerController::instance ? PlayerController::instance->score() : 0;
    state.counters["worst_ms"] = worst;
    state.counters["allocs_per_frame"] = steadyFrames ? static_cast<double>(steadyAllocs) / steadyFrames : 0.0;
    state.counters["replay_worst_ms"] = replayWorst;
    state.counters["replay_allocs_per_replay"] = replayFrames ? static_cast<double>(replayAllocs) / replayFrames : 0.0;
    state.counters["rounds"] = rounds;
    state.counters["times_real_time"] = (kFrames * kFrame * 1000.0) / total;
    AutoPlayer::SwitchOff();
    if (tracing) PrintSites(std::atoi(sites), steadyFrames, replayFrames, std::move(busiest));
}
BENCHMARK(BM_BotTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The ghost of the best run: a first run with one tap (the animal runs on until the course stops
// it), then, in a fresh game with that run in its store, a second run with its ghost. Reports the second run's frames while the ghost shows: mean_ms (target < 0.25)
// and allocs_per_frame (target 0). taskset -c 0 ./tw_bench --benchmark_filter=Ghost
void BM_RoundWithGhost(benchmark::State& state) {
    constexpr float kFrame = 1.0f / 60.0f;
    using Clock = std::chrono::steady_clock;
    double total = 0.0, worst = 0.0;
    long long frames = 0, allocs = 0;
    long long plainFrames = 0, plainAllocs = 0;  // the first run's frames, without a ghost
    std::string best;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            // Each run in a fresh game, as a later session of the player's: the second one finds
            // the first one's recording in the store.
            RoundWorld world;
            std::string error;
            if (!world.Open(&error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            if (round == 1) StoredKeys::WriteString(StoredKeys::GhostRun(Environments::SAVANNAH), best);
            auto frame = [&] { world.scene->Frame(kFrame); };
            frame();
            frame();
            if (GameController::instance) GameController::instance->LoadGame(Environments::SAVANNAH);
            for (int f = 0; f < 30; ++f) frame();
            Input::Press(0, Screen::center());
            frame();
            Input::Release(0);
            frame();
            for (int f = 0; f < 60 * 30 && GameController::currentState == GameStates::PLAYING; ++f) {
                const bool shown = GhostRunner::instance && GhostRunner::instance->shown();
                const long long before = gAllocations.load();
                gCounting = true;
                const auto start = Clock::now();
                frame();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                gCounting = false;
                if (round == 0) {
                    ++plainFrames;
                    plainAllocs += gAllocations.load() - before;
                }
                if (!shown) continue;
                ++frames;
                allocs += gAllocations.load() - before;
                total += ms;
                worst = std::max(worst, ms);
            }
            for (int f = 0; f < 60 * 5 && GameController::currentState != GameStates::EOR; ++f) frame();
            for (int f = 0; f < 5; ++f) frame();  // the end screen's first steps keep the run
            if (round == 0) best = StoredKeys::ReadString(StoredKeys::GhostRun(Environments::SAVANNAH));

        }
    }
    state.counters["ghost_frames"] = static_cast<double>(frames);
    state.counters["mean_ms"] = frames ? total / frames : 0.0;
    state.counters["worst_ms"] = worst;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0.0;
    state.counters["no_ghost_allocs_per_frame"] = plainFrames ? static_cast<double>(plainAllocs) / plainFrames : 0.0;
}
BENCHMARK(BM_RoundWithGhost)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
