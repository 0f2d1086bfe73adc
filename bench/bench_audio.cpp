// Sound start-up: synthesising the whole bank from its recipes, as Audio::Start does.
#include <benchmark/benchmark.h>

#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"

namespace {

const tw::SoundBank& Bank() {
    static tw::SoundBank bank = [] {
        tw::SoundBank b;
        b.Load(TW_BENCH_DATA_DIR);
        return b;
    }();
    return bank;
}

// The whole bank on the worker threads Start uses.
void BM_SynthesiseBank(benchmark::State& state) {
    std::vector<const tw::SoundRecipe*> recipes;
    double seconds = 0;
    for (const auto& [n, r] : Bank().recipes()) {
        recipes.push_back(&r);
        seconds += tw::RenderedSeconds(r);
    }
    for (auto _ : state) benchmark::DoNotOptimize(tw::SynthesizeAll(recipes, 44100));
    state.counters["sounds"] = static_cast<double>(recipes.size());
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_SynthesiseBank)->Unit(benchmark::kMillisecond);

// The same on one thread: what a single-core device would pay.
void BM_SynthesiseBankOneThread(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& [n, r] : Bank().recipes()) benchmark::DoNotOptimize(tw::Synthesize(r, 44100));
}
BENCHMARK(BM_SynthesiseBankOneThread)->Unit(benchmark::kMillisecond);

// Start as the game does it (reading the files too), on the null backend.
void BM_AudioStart(benchmark::State& state) {
    for (auto _ : state) {
        tw::Audio::Start({TW_BENCH_DATA_DIR, tw::AudioOptions::Backend::Null});
        tw::Audio::Shutdown();
    }
}
BENCHMARK(BM_AudioStart)->Unit(benchmark::kMillisecond);

}  // namespace
