/*
 * Drives the static Audio interface through a fixture that writes a small mixer and bank into a
 * temporary folder and starts Audio on the Null backend. The recorder that backend offers notes
 * what is played, stopped and ended, so the tests compare those notes with the answers Audio
 * itself gives. Sounds advance by the seconds a test hands to Audio::Update, or by scene frames
 * once the frame hook is added. Later parts feed broken JSON straight to a SoundBank, open the SDL
 * backend once, and ask the automation harness what it saw. Audio is shared by the whole process,
 * so each test has to leave it shut down for the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/register_audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/sound_emitter.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

// The numbers are picked for easy sums. Ambience starts at 0.5 so its factor shows in results,
// while the others start at 1 and drop out of the product. Underwater leaves Ambience out on
// purpose, to test the level an unnamed category gets.
const char* kMixer = R"({
  "categories": {"SFX": 1, "VO": 1, "KVOX_SFX": 1, "Ambience": 0.5, "Music": 1, "UI": 1},
  "snapshots": {"Default": {}, "Underwater": {"volumes": {"SFX": 0.2, "Music": 0.6}, "echo": 0.4, "lowpass": 800}},
  "spatial": {"panWidth": 10, "minDistance": 5, "maxDistance": 25}
})";

// Short sounds so the recorder's clock ends them quickly.
const char* kBank = R"({
  "Blip": {"category": "SFX", "volume": 0.5, "maxInstances": 2,
           "voices": [{"wave": "square", "frequency": 880, "duration": 0.09, "envelope": {"release": 0.01}}]},
  "Hum_Loop": {"category": "Ambience", "loop": true, "length": 0.5,
               "voices": [{"wave": "sine", "frequency": 220, "duration": 0.5}]},
  "Voice": {"category": "VO", "voices": [{"wave": "saw", "frequency": 300, "duration": 0.2}]},
  "Splash": {"category": "SFX", "minInterval": 0.3, "voices": [{"wave": "noise", "duration": 0.05}]},
  "Motor_Loop": {"category": "SFX", "loop": true, "length": 0.25, "volume": 0.5,
                 "voices": [{"wave": "triangle", "frequency": 110, "duration": 0.25}]}
})";

class AudioTest : public ::testing::Test {
protected:
    // The order matters: both files must be on disk before Start reads the folder, and the log
    // mark is taken before Start so that warnings from loading count as well.
    void SetUp() override {
        Time::Reset();
        dir.Write("content/audio/mixer.json", kMixer);
        dir.Write("content/audio/test.json", kBank);
        logStart = LogSystem::LastSeq();
        ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
        rec = Audio::Recorder();
        ASSERT_NE(rec, nullptr);
        // The streamed text is evaluated only when the check fails, so Errors()[0] is never read
        // from an empty list.
        ASSERT_TRUE(Audio::Errors().empty()) << Audio::Errors()[0].ToString();
    }
    // Runs after a test that has already called Shutdown too, so a second Shutdown in a row must
    // be harmless.
    void TearDown() override { Audio::Shutdown(); }

    // Collects from logStart each time, so counts grow through a test: a second check includes the
    // warnings of the first.
    std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const auto& l : LogSystem::Since(logStart, LogLevel::Warning)) out.push_back(l.text);
        return out;
    }
    // Needs at least one record, since back() on an empty list is undefined.
    const AudioRecord& Last() { return rec->records().back(); }
    // Splits the time into equal updates, as frames would: Advance(1.0f) makes ten updates of 0.1
    // s. Sounds are thus seen to end in the middle of a run and not only at one big step.
    void Advance(float seconds, int steps = 10) {
        for (int i = 0; i < steps; ++i) Audio::Update(seconds / steps);
    }

    TempDir dir;
    // Borrowed from Audio, not owned. Recorder() gives null after Shutdown, so a test that
    // restarts Audio must ask for it again instead of using this pointer.
    NullAudioBackend* rec = nullptr;
    uint64_t logStart = 0;
};

// The sounds made ahead on a worker, while start-up goes on, are the ones Start would make.
TEST_F(AudioTest, SoundsPreparedAheadAreTheSameAsThoseMadeAtStart) {
    // Plays one sound and returns the time noted on the first End record, or -1 if none comes
    // within 100 updates of 0.01 s, about one second. The recorder is fetched on each call because
    // the loop below restarts Audio, and old records are cleared so an earlier End cannot be taken
    // for this one.
    auto endOf = [&](const char* name) {
        NullAudioBackend* r = Audio::Recorder();
        r->ClearRecords();
        Audio::Play(name);
        for (int i = 0; i < 100; ++i) {
            Audio::Update(0.01f);
            for (const AudioRecord& a : r->records())
                if (a.kind == AudioRecord::Kind::End) return a.time;
        }
        return -1.0;
    };
    const std::vector<std::string> names = Audio::SoundNames();
    // Voice runs before Splash here and again after each restart, so the times compare like with
    // like even where a record's time counts on from an earlier sound.
    const double voice = endOf("Voice"), splash = endOf("Splash");
    // Rules out the -1 of a sound that never ended, which would compare equal in every round and
    // prove nothing.
    ASSERT_GT(voice, 0.0);
    for (const auto& folder : {dir.path(), dir.path() / "elsewhere"}) {  // prepared for this folder, then for another
        Audio::Shutdown();
        Audio::Prepare({folder, AudioOptions::Backend::Null});
        // Start always names the real folder. In the second round the preparation was for another
        // path, so matching names and end times show that Start did not take over sounds meant for
        // elsewhere.
        ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
        EXPECT_EQ(Audio::SoundNames(), names);
        EXPECT_DOUBLE_EQ(endOf("Voice"), voice);
        EXPECT_DOUBLE_EQ(endOf("Splash"), splash);
    }
}

TEST_F(AudioTest, RecorderSeesWhatPlaysWithItsCategoryAndLevel) {
    SoundHandle h = Audio::Play("Blip");
    ASSERT_TRUE(h);
    ASSERT_EQ(rec->Played(), std::vector<std::string>({"Blip"}));
    EXPECT_EQ(Last().category, "SFX");
    EXPECT_FLOAT_EQ(Last().volume, 0.5f);  // the recipe's volume
    EXPECT_FALSE(Last().loop);
    EXPECT_TRUE(Audio::IsPlaying("Blip"));
    EXPECT_TRUE(Audio::IsPlaying(h));
    // Blip lasts 0.09 s plus a release of 0.01 s, so at 0.05 s it is halfway through.
    Advance(0.05f);
    EXPECT_TRUE(Audio::IsPlaying("Blip"));
    Advance(0.1f);  // past 0.1 s: the one-shot has ended
    EXPECT_FALSE(Audio::IsPlaying("Blip"));
    // End marks a sound that ran out by itself; one cut off by a call is noted as Stop.
    EXPECT_EQ(rec->records().back().kind, AudioRecord::Kind::End);
}

// A missing sound gives a false handle and leaves no record. Play and PlayAt share the memory of
// names already warned about, so three requests for Trumpet make one warning.
TEST_F(AudioTest, MissingNameWarnsOnceAndPlaysNothing) {
    EXPECT_FALSE(Audio::Play("Trumpet"));
    EXPECT_FALSE(Audio::Play("Trumpet"));
    EXPECT_FALSE(Audio::PlayAt("Trumpet", {3, 0, 0}));
    EXPECT_FALSE(Audio::IsPlaying("Trumpet"));
    EXPECT_TRUE(rec->records().empty());
    auto w = Warnings();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NE(w[0].find("'Trumpet'"), std::string::npos);
    Audio::Play("Horn");
    EXPECT_EQ(Warnings().size(), 2u);  // one per name
}

// A second Play of a running loop hands back the handle of the first and starts no new voice, so
// code may ask for its loop repeatedly without making it louder.
TEST_F(AudioTest, LoopsPlayUntilStoppedAndDoNotStack) {
    SoundHandle a = Audio::Play("Hum_Loop");
    SoundHandle b = Audio::Play("Hum_Loop");
    EXPECT_EQ(a, b);
    EXPECT_EQ(rec->Playing(), std::vector<std::string>({"Hum_Loop"}));
    EXPECT_TRUE(Last().loop);
    // Six times the loop's length of 0.5 s, far past the point where a one-shot would have ended.
    Advance(3.0f);
    EXPECT_TRUE(Audio::IsPlaying("Hum_Loop"));
    Audio::Stop("Hum_Loop");
    EXPECT_FALSE(Audio::IsPlaying("Hum_Loop"));
    EXPECT_EQ(Last().kind, AudioRecord::Kind::Stop);
    Audio::Stop("Hum_Loop");  // stopping what is not playing is fine
}

// The limit never refuses the new sound. The third Blip is played and the first gives up its
// place, so a handle kept by a caller can go stale before its sound would have run out.
TEST_F(AudioTest, OneShotsOverTheirLimitTakeTheOldestVoice) {
    SoundHandle first = Audio::Play("Blip");
    Audio::Play("Blip");
    Audio::Play("Blip");  // maxInstances 2
    EXPECT_FALSE(Audio::IsPlaying(first));
    EXPECT_EQ(rec->Playing().size(), 2u);
}

TEST_F(AudioTest, MinIntervalKeepsEveryStepRequestsAtTheirPace) {
    for (int step = 0; step < 50; ++step) {  // a second of physics steps, each asking for a splash
        Audio::Play("Splash");
        Audio::Update(0.02f);
    }
    auto played = rec->Played();
    // Fifty requests at steps of 0.02 s reach the recorder as four plays; the refused ones leave
    // no Play record.
    EXPECT_EQ(std::count(played.begin(), played.end(), "Splash"), 4);  // at 0, 0.3, 0.6, 0.9 s
}

// A voice's volume is the product of its recipe, its category and the master level. Blip goes from
// 0.5 to 0.5 x 0.4 = 0.2, while the hum, with no volume of its own, stays at Ambience's 0.5 until
// the master halves it to 0.25.
TEST_F(AudioTest, CategoryVolumesMultiplyAndOnlyTouchTheirCategory) {
    SoundHandle blip = Audio::Play("Blip");
    SoundHandle hum = Audio::Play("Hum_Loop");
    EXPECT_FLOAT_EQ(Audio::VoiceVolume(hum), 0.5f);  // Ambience starts at 0.5
    Audio::SetCategoryVolume("SFX", 0.4f);
    // A step of zero seconds moves no sound forward, so Blip cannot run out before its level is
    // read.
    Audio::Update(0);
    EXPECT_FLOAT_EQ(Audio::VoiceVolume(blip), 0.2f);
    // The recorder numbers voices, and Blip, started first, is number 0.
    EXPECT_FLOAT_EQ(rec->VoiceVolume(0), 0.2f);  // the backend was told
    EXPECT_FLOAT_EQ(Audio::VoiceVolume(hum), 0.5f);
    EXPECT_FLOAT_EQ(Audio::GetCategoryVolume("SFX"), 0.4f);
    Audio::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(Audio::VoiceVolume(hum), 0.25f);
    Audio::SetMuted(true);
    EXPECT_FLOAT_EQ(Audio::VoiceVolume(hum), 0.0f);
    // Muting sits on top of the master level and does not overwrite it, so 0.25 comes back
    // unaided.
    Audio::SetMuted(false);
    EXPECT_FLOAT_EQ(Audio::VoiceVolume(hum), 0.25f);

    Audio::SetCategoryVolume("Sfx", 1);  // names are exact
    Audio::SetCategoryVolume("Sfx", 1);
    EXPECT_EQ(Warnings().size(), 1u);
}

// The player's level sits beside the game's: the game setting its own volume back to 1 (after
// a dive, a death) keeps the player's choice.
TEST_F(AudioTest, PlayerLevelsMultiplyAndSurviveTheGamesOwnVolumeChanges) {
    SoundHandle blip = Audio::Play("Blip");
    SoundHandle hum = Audio::Play("Hum_Loop");
    EXPECT_FLOAT_EQ(Audio::GetCategoryPlayerVolume("SFX"), 1.0f);
    Audio::SetCategoryPlayerVolume("SFX", 0.5f);
    // 0.5 from the recipe x 1 from the game x 0.5 from the player. The hum below is in another
    // category and keeps its level.
    EXPECT_FLOAT_EQ(Audio::VoiceVolume(blip), 0.25f);
    EXPECT_FLOAT_EQ(rec->VoiceVolume(0), 0.25f);
    EXPECT_FLOAT_EQ(Audio::VoiceVolume(hum), 0.5f);
    Audio::SetCategoryVolume("SFX", 0.4f);
    Audio::SetCategoryVolume("SFX", 1.0f);
    EXPECT_FLOAT_EQ(Audio::VoiceVolume(blip), 0.25f);
    struct Case {
        float set, reads;
    };
    // Values outside 0 to 1 are held to that range. NaN compares false with everything, so an
    // ordinary clamp can let it through; it has to read as 1, or it would spoil every product it
    // enters.
    for (Case c : {Case{-2.0f, 0.0f}, Case{7.0f, 1.0f}, Case{std::nanf(""), 1.0f}, Case{0.3f, 0.3f}}) {
        Audio::SetCategoryPlayerVolume("Ambience", c.set);
        EXPECT_FLOAT_EQ(Audio::GetCategoryPlayerVolume("Ambience"), c.reads) << c.set;
        EXPECT_FLOAT_EQ(Audio::VoiceVolume(hum), 0.5f * c.reads) << c.set;
    }
    // The names come back in sorted order, not in the order the mixer text lists them.
    EXPECT_EQ(Audio::CategoryNames(), (std::vector<std::string>{"Ambience", "KVOX_SFX", "Music", "SFX", "UI", "VO"}));
    Audio::SetCategoryPlayerVolume("Nope", 0.5f);
    // The one warning is for the unknown name; the out-of-range values above were corrected
    // without any.
    EXPECT_EQ(Warnings().size(), 1u);
}

// A paused voice keeps its place and its remaining time, and a sound started in a paused category
// gets a voice that waits. Resuming lets both run on.
TEST_F(AudioTest, PausedCategoriesHoldTheirVoicesAndNewOnes) {
    SoundHandle blip = Audio::Play("Blip");
    Audio::Play("Voice");
    Audio::PauseCategory("SFX");
    EXPECT_TRUE(Audio::IsCategoryPaused("SFX"));
    EXPECT_TRUE(rec->VoicePaused(0));
    EXPECT_FALSE(rec->VoicePaused(1));
    // Long enough for Voice, at 0.2 s, to finish, while the held Blip would have been over after
    // 0.1 s.
    Advance(1.0f);
    EXPECT_TRUE(Audio::IsPlaying(blip));  // a paused one-shot does not run out
    EXPECT_FALSE(Audio::IsPlaying("Voice"));
    SoundHandle later = Audio::Play("Blip");
    // Voice has ended, so the new Blip is now found at number 1.
    EXPECT_TRUE(rec->VoicePaused(1));  // starts paused
    Audio::ResumeCategory("SFX");
    EXPECT_FALSE(rec->VoicePaused(0));
    Advance(0.2f);
    EXPECT_FALSE(Audio::IsPlaying(blip));
    EXPECT_FALSE(Audio::IsPlaying(later));
}

// The pause of the whole application and the pause of a category are kept apart, and a voice is
// held while either applies. Lifting the first must not resume what the game itself paused.
TEST_F(AudioTest, AppPauseHoldsEverythingAndKeepsCategoryPauses) {
    Audio::Play("Blip");
    Audio::Play("Hum_Loop");
    Audio::PauseCategory("SFX");
    Audio::SetApplicationPaused(true);
    EXPECT_TRUE(rec->VoicePaused(0));
    EXPECT_TRUE(rec->VoicePaused(1));
    Audio::SetApplicationPaused(false);
    EXPECT_TRUE(rec->VoicePaused(0));   // SFX is still paused by the game
    EXPECT_FALSE(rec->VoicePaused(1));
}

TEST_F(AudioTest, SnapshotTransitionsReachTheirTargets) {
    // A loop in the SFX category, because a one-shot such as Blip would end before the transition
    // does.
    SoundHandle blip = Audio::Play("Motor_Loop");
    SoundHandle hum = Audio::Play("Hum_Loop");
    EXPECT_EQ(Audio::CurrentSnapshot(), "Default");
    ASSERT_TRUE(Audio::TransitionToSnapshot("Underwater", 0.5f));
    Audio::Update(0.25f);
    EXPECT_NEAR(Audio::SnapshotVolume("SFX"), 0.6f, 1e-5f);  // halfway from 1 to 0.2
    // Music is halfway from 1 to 0.6, and the echo below halfway from 0 to 0.4.
    EXPECT_NEAR(Audio::SnapshotVolume("Music"), 0.8f, 1e-5f);
    EXPECT_NEAR(Audio::EchoSend(), 0.2f, 1e-5f);
    Audio::Update(0.25f);
    EXPECT_NEAR(Audio::SnapshotVolume("SFX"), 0.2f, 1e-5f);
    EXPECT_NEAR(Audio::SnapshotVolume("Ambience"), 1.0f, 1e-5f);  // left out: 1
    // The snapshot is one more factor: 0.5 from the recipe x 0.2 from Underwater.
    EXPECT_NEAR(Audio::VoiceVolume(blip), 0.5f * 0.2f, 1e-5f);
    EXPECT_NEAR(Audio::VoiceVolume(hum), 0.5f, 1e-5f);
    EXPECT_NEAR(rec->echoSend(), 0.4f, 1e-5f);
    EXPECT_NEAR(rec->lowpass(), 800.0f, 1e-3f);
    Audio::Update(1.0f);
    EXPECT_NEAR(Audio::SnapshotVolume("SFX"), 0.2f, 1e-5f);  // stays there

    // Back at once; the game's own category volume is a separate factor.
    Audio::SetCategoryVolume("SFX", 0.5f);
    // With a duration of zero the new levels hold as soon as the call returns; no Update is needed
    // before they are read.
    ASSERT_TRUE(Audio::TransitionToSnapshot("Default", 0.0f));
    EXPECT_NEAR(Audio::SnapshotVolume("SFX"), 1.0f, 1e-5f);
    // 0.5 from the recipe x 0.5 from the category x 1 from the snapshot.
    EXPECT_NEAR(Audio::VoiceVolume(blip), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(rec->lowpass(), 0.0f);

    // An unknown snapshot returns false, leaves the current one in force and warns.
    EXPECT_FALSE(Audio::TransitionToSnapshot("Space", 1.0f));
    EXPECT_EQ(Audio::CurrentSnapshot(), "Default");
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(AudioTest, PositionsPanAndFadeByXFromTheListener) {
    Audio::SetListenerPosition({10, 0, 0});
    // Pan is the distance in x divided by panWidth 10 and held to -1..1, so x = 5 gives -0.5. The
    // level is full up to 5 units and falls evenly to nothing at 25: x = 20 is 10 away and gives 1
    // - 5/20 = 0.75, and x = -5 is 15 away and gives 0.5.
    struct Case {
        float x;
        float pan;
        float level;  // of the recipe's 0.5
    } cases[] = {{10, 0, 1}, {5, -0.5f, 1}, {20, 1, 0.75f}, {40, 1, 0}, {-5, -1, 0.5f}};
    for (const auto& c : cases) {
        // The y of 3 must not count. At x = 20 it would make the distance about 10.44 and the
        // level about 0.73, outside the tolerance.
        SoundHandle h = Audio::PlayAt("Voice", {c.x, 3, 0});
        EXPECT_NEAR(Last().pan, c.pan, 1e-5f) << c.x;
        EXPECT_NEAR(Audio::VoiceVolume(h), c.level, 1e-5f) << c.x;
        Audio::Stop(h);
    }
}

TEST_F(AudioTest, AttachedSoundsFollowAndLoopsEndWithTheirObject) {
    Scene scene;
    GameObject* boulder = scene.CreateGameObject("Boulder");
    SoundHandle h = Audio::PlayAttached("Hum_Loop", boulder);
    EXPECT_NEAR(rec->VoicePan(0), 0.0f, 1e-5f);
    // Nothing here sets a listener position, so it has to be at x 0 again even if an earlier test
    // moved it. Five units to the right is then a pan of 0.5, seen only after the next Update.
    boulder->transform()->SetPosition({5, 0, 0});
    Audio::Update(0.01f);
    EXPECT_NEAR(rec->VoicePan(0), 0.5f, 1e-5f);
    boulder->SetActive(false);
    // The loop is ended by the Update that finds its object inactive.
    Audio::Update(0.01f);
    EXPECT_FALSE(Audio::IsPlaying(h));
}

TEST_F(AudioTest, FrameHookStepsWithTheScene) {
    Scene scene;
    // The hook belongs to Audio and the scene is given only its address, so it is taken out again
    // before the scene goes.
    scene.AddSystem(&Audio::FrameHook());
    Audio::Play("Blip");
    Time::timeScale = 0.0f;  // sounds run in real time, even when the game is frozen
    // Twelve frames of 1/60 s make 0.2 s, twice the length of Blip.
    for (int i = 0; i < 12; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_FALSE(Audio::IsPlaying("Blip"));
    scene.RemoveSystem(&Audio::FrameHook());
}

TEST_F(AudioTest, SoundEmitterPlaysOnEnableAndStopsWhenDisabled) {
    RegisterAudioComponents();
    Scene scene;
    // Created suspended so that the sound and the flag are set before the component is enabled.
    // FinishConstruction then enables it, and the emitter plays at that moment.
    GameObject* g = scene.CreateSuspended("Radio");
    auto* e = g->AddComponent<SoundEmitter>();
    e->sound = "Hum_Loop";
    e->playOnEnable = true;
    scene.FinishConstruction(g);
    EXPECT_TRUE(Audio::IsPlaying("Hum_Loop"));
    EXPECT_TRUE(e->IsPlaying());
    // The emitter stops its loop at once, with no Update in between.
    g->SetActive(false);
    EXPECT_FALSE(Audio::IsPlaying("Hum_Loop"));
}

TEST_F(AudioTest, CallsBeforeStartDoNothing) {
    // Undoes the Start in SetUp, which puts Audio in the state it has before any Start. Calls made
    // then answer with false or null and log no warning.
    Audio::Shutdown();
    EXPECT_FALSE(Audio::Play("Blip"));
    EXPECT_FALSE(Audio::IsPlaying("Blip"));
    Audio::SetCategoryVolume("SFX", 0.1f);
    EXPECT_FALSE(Audio::TransitionToSnapshot("Underwater", 1));
    EXPECT_EQ(Audio::Recorder(), nullptr);
    EXPECT_TRUE(Warnings().empty());
}

// ---- content errors ---------------------------------------------------------------------------

struct BadRecipe {
    const char* what;
    const char* json;
    // Where the error must be reported, as a JSON pointer; list entries count from 0.
    const char* path;
    // A part of the expected message, so that the wording around it can change freely.
    const char* fragment;
};

class RecipeErrors : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(RecipeErrors, NameFileAndPathAndKeepTheRest) {
    const BadRecipe& c = GetParam();
    SoundBank bank;
    // The broken recipe sits beside a sound one in the same bank, to show that an error drops only
    // its own entry.
    std::string text = std::string(R"({"Good": {"voices": [{"wave": "sine"}]}, "Bad": )") + c.json + "}";
    bank.ParseBank(nlohmann::json::parse(text), "content/audio/test.json");
    bool found = false;
    std::string all;
    for (const auto& e : bank.errors()) {
        all += e.ToString() + "\n";
        // Any one of the errors may match, because a single mistake can lead to more than one
        // report.
        found |= e.file == "content/audio/test.json" && e.path == c.path &&
                 e.message.find(c.fragment) != std::string::npos;
    }
    EXPECT_TRUE(found) << c.what << "\n" << all;
    EXPECT_NE(bank.Find("Good"), nullptr);
    EXPECT_EQ(bank.Find("Bad"), nullptr);
}

// Where a key is missing, the path is the one it would have had, such as /Bad/length. In the bad
// note entry, notes/1 is the second note, since the first is well formed.
INSTANTIATE_TEST_SUITE_P(
    Table, RecipeErrors,
    ::testing::Values(
        BadRecipe{"no voices", R"({"category": "SFX"})", "/Bad/voices", "at least one voice"},
        BadRecipe{"unknown wave", R"({"voices": [{"wave": "sinus"}]})", "/Bad/voices/0/wave", "one of: sine"},
        BadRecipe{"typo in a key", R"({"voices": [{"wave": "sine", "frequncy": 3}]})", "/Bad/voices/0/frequncy", "unknown key"},
        BadRecipe{"unknown category", R"({"category": "Sfx", "voices": [{}]})", "/Bad/category", "unknown category 'Sfx'"},
        BadRecipe{"bad note", R"({"voices": [{"note": "H2"}]})", "/Bad/voices/0/note", "note name"},
        BadRecipe{"out of range", R"({"voices": [{"envelope": {"sustain": 2}}]})", "/Bad/voices/0/envelope/sustain", "from 0 to 1"},
        BadRecipe{"loop without length", R"({"loop": true, "voices": [{}]})", "/Bad/length", "needs a length"},
        BadRecipe{"bad note entry", R"({"voices": [{"notes": [[0, 1, "C4"], [1, "x", "D4"]]}]})", "/Bad/voices/0/notes/1",
                  "[beat, beats, pitch]"},
        BadRecipe{"sweep without target", R"({"voices": [{"sweep": {"time": 0.1}}]})", "/Bad/voices/0/sweep", "one of"},
        BadRecipe{"noise colour on a tone", R"({"voices": [{"wave": "square", "noise": "pink"}]})", "/Bad/voices/0/noise",
                  "only a \"noise\" wave"}));

TEST(SoundBankFiles, SyntaxErrorsAndBadSnapshotsNameTheirPlace) {
    TempDir dir;
    dir.Write("content/audio/mixer.json",
              R"({"categories": {"SFX": 1}, "snapshots": {"Default": {}, "Loud": {"volumes": {"Music": 1}}}})");
    dir.Write("content/audio/a.json", "{\"A\": {\"voices\": [\n  {\"wave\": \"sine\",}\n]}}");
    dir.Write("content/audio/b.json", R"({"B": {"voices": [{}]}})");
    SoundBank bank;
    // Load returns false if any file had an error, yet keeps what it could read.
    EXPECT_FALSE(bank.Load(dir.path()));
    std::vector<std::string> errors;
    for (const auto& e : bank.errors()) errors.push_back(e.ToString());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "content/audio/mixer.json: /snapshots/Loud/volumes/Music: unknown category 'Music'");
    // rfind with position 0 asks whether the text starts this way; the parser's own wording after
    // it is left open.
    EXPECT_EQ(errors[1].rfind("content/audio/a.json: line 2, column 19: parse error", 0), 0u) << errors[1];
    EXPECT_NE(bank.Find("B"), nullptr);  // the good file still loads
}

// SDL_mixer, on the machine's device or the dummy driver.
TEST(SdlMixerAudio, OpensAndPlaysWithTheDummyDriverWhereThereIsNoDevice) {
    TempDir dir;
    // Only the bank is written, no mixer.json, so the Ambience category and the Default snapshot
    // used below have to be there without one.
    dir.Write("content/audio/test.json", kBank);
    ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Sdl})) << "SDL_mixer did not open";
    EXPECT_EQ(Audio::Recorder(), nullptr);
    EXPECT_NE(Audio::BackendDescription().find("SDL_mixer"), std::string::npos) << Audio::BackendDescription();
    SoundHandle h = Audio::Play("Hum_Loop");
    ASSERT_TRUE(h);
    Audio::Update(0.01f);
    EXPECT_TRUE(Audio::IsPlaying("Hum_Loop"));
    Audio::PauseCategory("Ambience");
    EXPECT_TRUE(Audio::IsPlaying(h));  // paused still counts as playing
    Audio::Stop(h);
    EXPECT_FALSE(Audio::IsPlaying("Hum_Loop"));
    ASSERT_TRUE(Audio::TransitionToSnapshot("Default", 0.1f));
    // A plain TEST has no fixture to do this for it.
    Audio::Shutdown();
}

}  // namespace
}  // namespace tw::test

#include "platform/automation/harness.h"

namespace tw::test {
namespace {

// The smallest host the harness can run on: it steps an empty scene at 60 frames a second, ignores
// application events and agrees to quit.
struct QuietHost : HarnessHost {
    Scene s;
    void AdvanceFrame() override { s.Frame(1.0f / 60.0f); }
    float FrameSeconds() const override { return 1.0f / 60.0f; }
    Scene& scene() override { return s; }
    void AppEvent(std::string_view) override {}
    bool Quit() override { return true; }
};

TEST_F(AudioTest, HarnessReportsWhatPlayedSinceTheLastAsk) {
    QuietHost host;
    Harness harness(host);
    Audio::Play("Hum_Loop");
    Audio::Play("Blip");
    Audio::PauseCategory("SFX");
    auto answer = harness.Handle(R"({"cmd":"audio"})", 1);
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(answer["played"], nlohmann::json::parse(R"(["Hum_Loop", "Blip"])"));
    // The paused Blip still counts as playing.
    EXPECT_EQ(answer["playing"].size(), 2u);
    EXPECT_EQ(answer["snapshot"], "Default");
    EXPECT_TRUE(answer["categories"]["SFX"]["paused"].get<bool>());
    EXPECT_FLOAT_EQ(answer["categories"]["Ambience"]["volume"].get<float>(), 0.5f);
    // Each answer lists plays since the one before, so asking again straight away gives none.
    answer = harness.Handle(R"({"cmd":"audio"})", 2);
    EXPECT_TRUE(answer["played"].empty());
}

// A long session without a query: the answer still ends with the latest plays, in order.
TEST_F(AudioTest, HarnessKeepsTheLatestPlaysOverALongSessionWithoutAsking) {
    QuietHost host;
    Harness harness(host);
    const char* names[] = {"Blip", "Voice", "Splash"};
    const int plays = 5000;
    for (int i = 0; i < plays; ++i) {
        Audio::Play(names[i % 3]);
        Audio::Update(0.35f);  // past the splash's interval and every one-shot's end
    }
    auto answer = harness.Handle(R"({"cmd":"audio"})", 1);
    const auto& played = answer["played"];
    ASSERT_GE(played.size(), 1000u);
    // Fewer entries than plays shows that the list has a limit and has dropped its oldest part.
    ASSERT_LT(played.size(), static_cast<size_t>(plays));
    for (size_t k = 0; k < played.size(); ++k) {
        // Turns a place in the shortened list back into the number of the play. If 2000 of 5000
        // were kept, entry 0 would be play 3000, and 3000 % 3 = 0 means Blip.
        const int i = plays - static_cast<int>(played.size()) + static_cast<int>(k);
        ASSERT_EQ(played[k], names[i % 3]) << "entry " << k;
    }
    EXPECT_TRUE(harness.Handle(R"({"cmd":"audio"})", 2)["played"].empty());
}

// The recorder keeps a bounded record; what it keeps must be the newest notes, intact.
TEST_F(AudioTest, RecorderKeepsTheNewestNotesOverALongSession) {
    const char* names[] = {"Blip", "Voice", "Splash"};
    // Each play leaves two records, so six times the kept amount is noted and the oldest must be
    // dropped along the way.
    const int plays = 3 * static_cast<int>(NullAudioBackend::kRecordsKept);
    for (int i = 0; i < plays; ++i) {
        Audio::Play(names[i % 3]);
        Audio::Update(0.35f);  // each one-shot ends: a Play and an End per sound
    }
    const auto& records = rec->records();
    ASSERT_GE(records.size(), NullAudioBackend::kRecordsKept);
    ASSERT_LT(records.size(), 2u * plays);
    EXPECT_EQ(records.back().kind, AudioRecord::Kind::End);
    EXPECT_EQ(records.back().sound, names[(plays - 1) % 3]);
    // Equal times are allowed, because each new Play comes straight after an Update with no time
    // between.
    for (size_t k = 1; k < records.size(); ++k) ASSERT_GE(records[k].time, records[k - 1].time) << k;
    // Pairs of Play then End of the same sound, with each sound's category.
    const size_t firstPlay = records.front().kind == AudioRecord::Kind::Play ? 0 : 1;
    // Dropping old records can cut a pair in two and leave an End in front, so the walk begins at
    // the first Play. It stops while a full pair remains, so k + 1 stays in range.
    for (size_t k = firstPlay; k + 1 < records.size(); k += 2) {
        ASSERT_EQ(records[k].kind, AudioRecord::Kind::Play) << k;
        ASSERT_EQ(records[k + 1].kind, AudioRecord::Kind::End) << k;
        ASSERT_EQ(records[k].sound, records[k + 1].sound) << k;
        ASSERT_EQ(records[k].category, records[k].sound == "Voice" ? "VO" : "SFX") << k;
    }
    const auto played = rec->Played();
    EXPECT_EQ(played.back(), names[(plays - 1) % 3]);
}

}  // namespace
}  // namespace tw::test
