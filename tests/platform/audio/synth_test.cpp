/*
 * Renders sounds from recipes and judges the samples themselves, with no audio device involved.
 * The first tests build recipes in code through Tone and measure length, pitch, peak and the seam
 * of a loop with the small helpers at the top. The last ones load the game's own bank once, check
 * that the names the game uses are present, and put every recipe through the same measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"

namespace tw::test {
namespace {

// Samples per second, so kRate samples are one second and kRate / 4 a quarter of one.
constexpr int kRate = 44100;

// The largest absolute sample, or 0 for an empty buffer.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// Counts sign changes between neighbouring samples, with zero taken as positive. A plain tone has
// two per cycle, so over one second the count is twice its frequency.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

// The jump at the loop point against the ordinary steps around it.
bool WrapsCleanly(const std::vector<float>& s, std::string* report) {
    // Needs at least 64 samples, since the size is unsigned and the subtraction below would wrap
    // round. It gathers 63 steps from each side of the seam.
    std::vector<float> steps;
    for (size_t i = s.size() - 64; i + 1 < s.size(); ++i) steps.push_back(std::fabs(s[i + 1] - s[i]));
    for (size_t i = 0; i + 1 < 64; ++i) steps.push_back(std::fabs(s[i + 1] - s[i]));
    std::sort(steps.begin(), steps.end());
    // The median and not the mean, so that a few steep edges near the seam do not raise the limit.
    float median = steps[steps.size() / 2];
    float wrap = std::fabs(s.front() - s.back());
    *report = "wrap step " + std::to_string(wrap) + ", median step nearby " + std::to_string(median);
    // With a median of 0.01 the wrap may be up to 0.0301. The small constant lets a silent seam,
    // whose median is 0, still pass.
    return wrap <= 3.0f * median + 1e-4f;
}

// One voice at half gain that fades in and out over 0.005 s. The release comes after the duration,
// so a tone of 0.2 s renders as 0.205 s.
SoundRecipe Tone(Wave w, float hz, float seconds) {
    SoundRecipe r;
    r.name = "tone";
    VoiceRecipe v;
    v.wave = w;
    v.frequency = hz;
    v.duration = seconds;
    v.gain = 0.5f;
    v.envelope = {0.005f, 0.0f, 1.0f, 0.005f};
    r.voices.push_back(v);
    return r;
}

TEST(Synth, LengthsFollowTheVoicesOrTheGivenLength) {
    struct Case {
        const char* what;
        SoundRecipe recipe;
        double seconds;
    };
    SoundRecipe explicitLength = Tone(Wave::Sine, 440, 1.0f);
    explicitLength.length = 0.25f;
    SoundRecipe later = Tone(Wave::Square, 440, 0.1f);
    later.voices[0].start = 0.4f;  // ends at 0.4 + 0.1 + release 0.005
    SoundRecipe echoed = Tone(Wave::Sine, 440, 0.1f);
    // The repeats are 0.1 s apart and each is half as loud as the last. 0.5 to the power of 10 is
    // 1/1024, just under -60 dB, so the tail is 10 x 0.1 s.
    echoed.echo = {0.1f, 0.5f, 0.3f};  // 10 repeats to fall below -60 dB: +1 s
    Case cases[] = {
        {"one voice: duration plus release", Tone(Wave::Sine, 440, 0.2f), 0.205},
        {"explicit length cuts", explicitLength, 0.25},
        {"a late voice sets the end", later, 0.505},
        {"echo adds its tail", echoed, 0.105 + 1.0},
    };
    for (const auto& c : cases) {
        auto s = Synthesize(c.recipe, kRate);
        EXPECT_NEAR(s.size() / double(kRate), c.seconds, 2.0 / kRate) << c.what;
        // RenderedSeconds works from the recipe alone and must agree with the length actually
        // rendered.
        EXPECT_NEAR(RenderedSeconds(c.recipe), c.seconds, 1e-4) << c.what;
    }
}

TEST(Synth, PitchFollowsFrequencyAndSweep) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
        // At 441 Hz a cycle is exactly 100 samples, so no rounding of the period blurs the count.
        auto s = Synthesize(Tone(w, 441, 1.0f), kRate);
        // 441 cycles: two sign changes each (a saw changes sign once per ramp and once at the edge).
        EXPECT_NEAR(ZeroCrossings(s, 0, kRate), 882, 6) << static_cast<int>(w);
    }
    SoundRecipe up = Tone(Wave::Sine, 200, 1.0f);
    up.voices[0].sweep = {true, 800.0f, false, 1.0f, false};  // linear 200 -> 800 Hz
    auto s = Synthesize(up, kRate);
    int first = ZeroCrossings(s, 0, kRate / 4);
    int last = ZeroCrossings(s, 3 * kRate / 4, kRate);
    // Mean frequency of the first quarter is 275 Hz, of the last 725 Hz.
    EXPECT_NEAR(first, 2 * 275 / 4, 4);
    // Integer division turns 137.5 and 362.5 into 137 and 362; the tolerance of 4 covers that as
    // well as the edges of the range.
    EXPECT_NEAR(last, 2 * 725 / 4, 4);
}

TEST(Synth, NeverClipsAndNormalisesOnRequest) {
    SoundRecipe hot = Tone(Wave::Square, 300, 0.3f);
    hot.voices[0].gain = 4.0f;
    // Two equal voices at gain 4 would add up to about 8, far over the limit, so the peak has to
    // be brought down after mixing.
    hot.voices.push_back(hot.voices[0]);
    EXPECT_LE(Peak(Synthesize(hot, kRate)), kSynthMaxPeak + 1e-6f);

    SoundRecipe quiet = Tone(Wave::Sine, 300, 0.3f);
    quiet.voices[0].gain = 0.05f;
    // Normalising works upwards too: a peak of 0.05 is raised tenfold to the 0.5 asked for.
    quiet.normalize = 0.5f;
    EXPECT_NEAR(Peak(Synthesize(quiet, kRate)), 0.5f, 1e-4f);
    // A negative value turns normalising off.
    quiet.normalize = -1.0f;
    EXPECT_NEAR(Peak(Synthesize(quiet, kRate)), 0.05f, 2e-3f);  // left alone
}

TEST(Synth, IsDeterministicAndEndsInSilence) {
    SoundRecipe r = Tone(Wave::Noise, 0, 0.3f);
    r.voices[0].noise = NoiseColor::Pink;
    r.voices[0].filter.type = FilterType::Bandpass;
    r.voices[0].filter.cutoff = 1200;
    r.voices[0].filter.cutoffTo = 300;
    r.echo = {0.05f, 0.3f, 0.4f};
    auto a = Synthesize(r, kRate);
    auto b = Synthesize(r, kRate);
    // An exact comparison of every sample, with no tolerance: equal recipes must give equal
    // buffers, noise included.
    EXPECT_EQ(a, b);
    // Guards the comparison above, which two silent buffers would also pass.
    EXPECT_GT(Peak(a), 0.01f);
    // A one-shot that stopped away from zero would click.
    EXPECT_FLOAT_EQ(a.back(), 0.0f);
    r.voices[0].seed = 99;
    EXPECT_NE(Synthesize(r, kRate), a);  // the seed is what changes the noise

    std::vector<const SoundRecipe*> list{&r, &r};
    // The same recipe twice in one batch must give the same samples, so no noise or filter state
    // may carry over from one render to another.
    auto both = SynthesizeAll(list, kRate);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], both[1]);
}

TEST(Synth, LoopsRunIntoTheirStart) {
    // Each part alone would click at the seam without the loop-aware rendering.
    struct Case {
        const char* what;
        SoundRecipe r;
    };
    auto loop = [](SoundRecipe r) {
        r.loop = true;
        r.length = 1.0f;
        return r;
    };
    // 0.3 of a cycle is left over after one second, so a plain render would jump at the seam.
    SoundRecipe tone = loop(Tone(Wave::Sine, 443.3f, 1.0f));  // not a whole number of cycles a second
    // A filter carries state from sample to sample, so its state at the start must follow on from
    // the end of the loop.
    SoundRecipe filtered = loop(Tone(Wave::Noise, 0, 1.0f));
    filtered.voices[0].noise = NoiseColor::Brown;
    filtered.voices[0].filter = {FilterType::Lowpass, 200, -1, 0.7f, 0.3f, 1.0f};
    SoundRecipe echo = loop(Tone(Wave::Sine, 600, 0.05f));
    echo.voices[0].start = 0.9f;  // the echo of a late blip lands at the start
    // The blip at 0.9 s repeats 0.13 s later, at 1.03 s, which in a loop of one second is 0.03 s
    // after the start.
    echo.echo = {0.13f, 0.5f, 0.5f};
    SoundRecipe tail = loop(Tone(Wave::Triangle, 300, 0.3f));
    // 0.85 + 0.3 s reaches 1.15 s, so the last 0.15 s has to be mixed into the beginning.
    tail.voices[0].start = 0.85f;  // the note runs over the end
    Case cases[] = {{"tone", tone}, {"filtered noise", filtered}, {"echo", echo}, {"note over the seam", tail}};
    for (const auto& c : cases) {
        auto s = Synthesize(c.r, kRate);
        // Tails are folded back into the loop and never make it longer.
        ASSERT_EQ(s.size(), static_cast<size_t>(kRate)) << c.what;
        std::string report;
        EXPECT_TRUE(WrapsCleanly(s, &report)) << c.what << ": " << report;
    }
}

TEST(Synth, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    } cases[] = {{"A4", 440.0f}, {"A5", 880.0f}, {"C4", 261.626f}, {"C#4", 277.183f}, {"Db4", 277.183f}, {"B-1", 15.434f}};
    for (const auto& c : cases) {
        float hz = 0;
        ASSERT_TRUE(NoteFrequency(c.name, hz)) << c.name;
        EXPECT_NEAR(hz, c.hz, 0.01f) << c.name;
    }
    float hz;
    // Refused are an unknown letter, a missing octave, an octave of two digits, an empty name and
    // the octave put first.
    for (const char* bad : {"H4", "A", "A#", "C44", "", "4A"}) EXPECT_FALSE(NoteFrequency(bad, hz)) << bad;
}

// ---- the game's own bank ----------------------------------------------------------------------

class GameBank : public ::testing::Test {
protected:
    // The bank is loaded once for the whole suite, and the tests only read it. The result is kept
    // in loaded, so a failure is reported by a test together with the bank's errors.
    static void SetUpTestSuite() {
        bank = new SoundBank();
        loaded = bank->Load(TW_TEST_DATA_DIR);
    }
    static void TearDownTestSuite() { delete bank; }
    static inline SoundBank* bank = nullptr;
    static inline bool loaded = false;
};

TEST_F(GameBank, LoadsCleanAndHasEveryNameTheGamePlays) {
    std::string errors;
    for (const auto& e : bank->errors()) errors += e.ToString() + "\n";
    EXPECT_TRUE(loaded) << errors;
    const char* names[] = {
        "Coin", "Jump", "Land", "Impact", "UI_Select", "UI_BackPress", "UI_Purchase", "Tick", "Select", "Bonus",
        "Fail", "SFX_WallSlide", "SFX_Running_Lp", "SFX_Rope_Lp", "SFX_QuickSandFall", "Underwater_Loop",
        "Underwater_Splash", "Splash_In", "Fireball_Enter", "Jungle_Death", "Savannah_Death", "Arctic_Death", "VO_Death", "VO_Exert", "VO_Pain",
        "Enemy_Eagle_Alert", "Enemy_Boulder_Alert", "Enemy_Dragon_Alert", "Enemy_Croc_Attack", "Cave_Shake",
        "Boulder_lp", "Amb_Jungle", "Amb_Arctic", "Amb_Savannah", "Amb_Cave", "Music_MainMenu",
        "EOR_ScoreTicking_1", "EOR_ScoreTickComplete", "EOR_ScoreBig", "SFX_LevelUpEOR", "SFX_AdoptUnlock",
        "SFX_UpgradeUnlock", "SFX_HabitatUpgrade", "Jackpot_Enter", "Jackpot_Spin", "Ad_Goat"};
    for (const char* n : names) EXPECT_NE(bank->Find(n), nullptr) << n;
    for (const char* loopName : {"SFX_WallSlide", "SFX_Running_Lp", "SFX_Rope_Lp", "Underwater_Loop", "Boulder_lp",
                                 "Amb_Jungle", "Amb_Arctic", "Amb_Savannah", "Amb_Cave", "Music_MainMenu",
                                 "EOR_ScoreTicking_1"}) {
        // A missing name has already failed in the loop above; the check only keeps a null pointer
        // from being used.
        if (const SoundRecipe* r = bank->Find(loopName)) {
            EXPECT_TRUE(r->loop) << loopName;
        }
    }
    for (const auto& c : {"SFX", "VO", "KVOX_SFX", "Ambience", "Music"}) EXPECT_TRUE(bank->mixer().HasCategory(c)) << c;
    for (const auto& s : {"Default", "Paused", "Underwater", "Reverb"}) EXPECT_NE(bank->mixer().Snapshot(s), nullptr) << s;
}

TEST_F(GameBank, EverySoundRendersWithinLimits) {
    std::vector<const SoundRecipe*> all;
    // These point into the bank's own recipes, which must stay unchanged until the checks are
    // done.
    for (const auto& [n, r] : bank->recipes()) all.push_back(&r);
    // Results come back in the order of the list, so rendered[i] belongs to all[i].
    auto rendered = SynthesizeAll(all, kRate);
    for (size_t i = 0; i < all.size(); ++i) {
        const SoundRecipe& r = *all[i];
        const auto& s = rendered[i];
        float seconds = s.size() / float(kRate);
        EXPECT_LE(Peak(s), kSynthMaxPeak + 1e-6f) << r.name;
        EXPECT_GT(Peak(s), 0.05f) << r.name << " is nearly silent";
        if (r.loop) {
            // A loop must match its given length to within one sample, or it drifts from its
            // rhythm with every round.
            EXPECT_NEAR(seconds, r.length, 1.0f / kRate) << r.name;
            std::string report;
            EXPECT_TRUE(WrapsCleanly(s, &report)) << r.name << ": " << report;
        } else {
            EXPECT_LT(seconds, 4.0f) << r.name << " is long for a one-shot";
            EXPECT_FLOAT_EQ(s.back(), 0.0f) << r.name;
        }
    }
}

}  // namespace
}  // namespace tw::test
