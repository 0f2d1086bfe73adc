// The settings the player keeps: mute, vibration and the sound levels, read safely whatever the
// store holds, stored when changed and applied again at start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menus/ui_settings.h"
#include "menus/volume_slider.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/slider.h"
#include "platform/gui/text_label.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"
#include "support/temp_dir.h"
#include "ui/field_query.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

// Music starts at 0.5 here, so the game's own level for a category and the player's level on top
// of it can be told apart.
const char* kMixer = R"({"categories": {"SFX": 1, "Music": 0.5}, "snapshots": {"Default": {}}})";
const char* kBank = R"({"Blip": {"category": "SFX", "voices": [{"wave": "square", "frequency": 880, "duration": 0.5}]},
  "Tune": {"category": "Music", "loop": true, "length": 0.5, "voices": [{"wave": "sine", "frequency": 440, "duration": 0.5}]}})";

// Prefs, Audio and the record of warnings already given are shared by the whole process, so they
// are set up afresh around each test.
class UISettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::DeleteAll();
        // A key is warned about once. Without the reset, a warning given in an earlier test would
        // be missing in this one.
        UISettings::ResetWarnings();
        dir.Write("content/audio/mixer.json", kMixer);
        dir.Write("content/audio/test.json", kBank);
        ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
        logStart = LogSystem::LastSeq();
    }
    void TearDown() override {
        // The scene goes first so that its components are destroyed while audio and the store can
        // still be used.
        scene.reset();
        Audio::Shutdown();
        Prefs::DeleteAll();
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& l : LogSystem::Since(logStart, LogLevel::Warning)) out.push_back(l.text);
        return out;
    }
    // A settings screen object, woken as the scene would wake it.
    UISettings* Screen() {
        // The scene owns the returned component, so the pointer is good only until scene is reset
        // or replaced.
        scene = std::make_unique<Scene>("settings");
        GameObject* g = scene->CreateGameObject("Settings");
        return g->AddComponent<UISettings>();
    }

    TempDir dir;
    std::unique_ptr<Scene> scene;
    uint64_t logStart = 0;
};

TEST_F(UISettingsTest, TogglingMuteTwiceRestoresTheVolumeAndStoresZero) {
    SoundHandle blip = Audio::Play("Blip");
    struct Step {
        bool muted;
        float master;
    };
    // Starts from an empty store, which reads as sound on, so the first toggle mutes and the
    // second brings the volume back to 1.
    for (Step s : {Step{true, 0.0f}, Step{false, 1.0f}}) {
        UISettings::ToggleMute();
        EXPECT_EQ(UISettings::Mute(), s.muted);
        EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::Mute), s.muted ? 1 : 0);
        EXPECT_FLOAT_EQ(Audio::GetMasterVolume(), s.master);
        // The sound was started before the toggle, so this shows that a playing voice follows too.
        // Its category is at 1, which makes its volume equal to the master volume.
        EXPECT_FLOAT_EQ(Audio::VoiceVolume(blip), s.master);
        nlohmann::ordered_json field;
        std::string error;
        ASSERT_TRUE(FieldQuery::Lookup("Mute", "EnableSwitch", field, error)) << error;
        // The field is the reverse of the setting: muted reads as false here.
        EXPECT_EQ(field["value"], !s.muted) << "the switch shows sound on";
    }
}

// With nothing stored vibration counts as on, so the first toggle has to store 0, not 1.
TEST_F(UISettingsTest, VibrationIsOnUntilTurnedOffAndToggles) {
    EXPECT_TRUE(UISettings::Vibrate());
    UISettings::ToggleHaptics();
    EXPECT_FALSE(UISettings::Vibrate());
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::Vibrate), 0);
    UISettings::ToggleHaptics();
    EXPECT_TRUE(UISettings::Vibrate());
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::Vibrate), 1);
}

// What a damaged or hand-edited store can hold, and how each reads.
TEST_F(UISettingsTest, OddStoredValuesReadSafelyWithOneWarningNamingTheKey) {
    enum Kind { None, Int, Float, Text };
    struct Case {
        const char* key;
        Kind kind;
        // Used by the Int rows alone. Float rows store 0.5 and Text rows store "loud", whatever
        // stands here.
        int i;
        // All three settings are checked in each case although one key is set, so a bad value in
        // one key must leave the other two at their defaults.
        bool mute, vibrate;
        float music;
        bool warns;
    };
    // For the two flags a number other than 0 or 1 reads as false: mute 5 is not muted, vibrate -1
    // is off. A value of the wrong type reads as the default instead, so vibration stays on and
    // the volume is 1. Volumes are held within 0 to 100: -5 gives 0.0 and 250 gives 1.0. Each of
    // these warns.
    const Case cases[] = {
        {"Mute", None, 0, false, true, 1.0f, false},       {"Mute", Int, 1, true, true, 1.0f, false},
        {"Mute", Int, 0, false, true, 1.0f, false},        {"Mute", Int, 5, false, true, 1.0f, true},
        {"Mute", Text, 0, false, true, 1.0f, true},        {"Vibrate", Int, 0, false, false, 1.0f, false},
        {"Vibrate", Int, -1, false, false, 1.0f, true},    {"Vibrate", Float, 0, false, true, 1.0f, true},
        {"VolumeMusic", Int, 40, false, true, 0.4f, false}, {"VolumeMusic", Int, 0, false, true, 0.0f, false},
        {"VolumeMusic", Int, -5, false, true, 0.0f, true},  {"VolumeMusic", Int, 250, false, true, 1.0f, true},
        {"VolumeMusic", Float, 0, false, true, 1.0f, true}, {"VolumeMusic", Text, 0, false, true, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.kind) + " " + std::to_string(c.i));
        Prefs::DeleteAll();
        // Several cases use the same key, and only the first bad one would warn if the record were
        // kept.
        UISettings::ResetWarnings();
        logStart = LogSystem::LastSeq();
        if (c.kind == Int) Prefs::SetInt(c.key, c.i);
        if (c.kind == Float) Prefs::SetFloat(c.key, 0.5f);
        if (c.kind == Text) Prefs::SetString(c.key, "loud");
        // The second round of reads is there to catch a warning that repeats.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(UISettings::Mute(), c.mute);
            EXPECT_EQ(UISettings::Vibrate(), c.vibrate);
            EXPECT_FLOAT_EQ(UISettings::Volume("Music"), c.music);
        }
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u) << "warned once however often it is read";
        // The quotes belong to the search, so the message has to name the exact key.
        if (c.warns) EXPECT_NE(warnings[0].find(std::string("\"") + c.key + "\""), std::string::npos) << warnings[0];
        EXPECT_TRUE(Prefs::HasKey(c.key) == (c.kind != None)) << "nothing stored is lost by reading it";
    }
}

TEST_F(UISettingsTest, AVolumeIsStoredAsAWholePercentAndAppliedBesideTheGamesOwn) {
    SoundHandle tune = Audio::Play("Tune");
    struct Case {
        float set;
        int stored;
        float applied;
    };
    // 0.333 is stored as 33 and then applied as 0.33, so what is heard now equals what the next
    // start will read back. Values outside 0 to 1 are held at the ends. The 0.5 case comes last
    // because the NaN check below expects its 50.
    for (Case c : {Case{0.333f, 33, 0.33f}, Case{-1.0f, 0, 0.0f}, Case{2.0f, 100, 1.0f}, Case{0.5f, 50, 0.5f}}) {
        UISettings::SetVolume("Music", c.set);
        EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::Volume("Music")), c.stored) << c.set;
        EXPECT_FLOAT_EQ(Audio::GetCategoryPlayerVolume("Music"), c.applied) << c.set;
    }
    UISettings::SetVolume("Music", std::nanf(""));
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::Volume("Music")), 50) << "a NaN changes nothing";
    Audio::SetCategoryVolume("Music", 1.0f);  // the game's own change (after a dive)
    // The two levels multiply: 1.0 from the game times 0.5 from the player. A change by the game
    // leaves the player's level in force.
    EXPECT_FLOAT_EQ(Audio::VoiceVolume(tune), 0.5f);
}

// A new session: the stored settings are applied when the screen wakes and again when the
// round asks, before anything is heard.
TEST_F(UISettingsTest, StoredSettingsAreAppliedAtTheNextStart) {
    // Written straight to the store before any screen exists, as an earlier session would have
    // left it.
    StoredKeys::WriteFlag(StoredKeys::Mute, true);
    StoredKeys::WriteInt(StoredKeys::Volume("SFX"), 25);
    UISettings* settings = Screen();
    EXPECT_EQ(SettingsHook::instance, settings);
    EXPECT_FLOAT_EQ(Audio::GetMasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Audio::GetCategoryPlayerVolume("SFX"), 0.25f);
    // Nothing is stored for Music, so it gets the full level.
    EXPECT_FLOAT_EQ(Audio::GetCategoryPlayerVolume("Music"), 1.0f);
    // Undoes both levels by hand so that the second application has something to put right.
    Audio::SetMasterVolume(1.0f);
    Audio::SetCategoryPlayerVolume("SFX", 1.0f);
    SettingsHook::instance->ApplyStoredSettings();
    EXPECT_FLOAT_EQ(Audio::GetMasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Audio::GetCategoryPlayerVolume("SFX"), 0.25f);
    // The hook holds a plain pointer to the component, so it has to be cleared when the scene
    // goes, or later callers would follow a dangling pointer.
    scene.reset();
    EXPECT_EQ(SettingsHook::instance, nullptr);
}

TEST_F(UISettingsTest, ASoundRowShowsTheStoredLevelAndStoresEveryMove) {
    StoredKeys::WriteInt(StoredKeys::Volume("Music"), 30);
    scene = std::make_unique<Scene>("row");
    // Built suspended because the row needs its category, slider and text in place when it wakes
    // and reads the stored level.
    GameObject* g = scene->CreateSuspended("Row");
    auto* slider = g->AddComponent<Slider>();
    auto* text = g->AddComponent<Text>();
    auto* row = g->AddComponent<VolumeSlider>();
    row->category = "Music";
    row->slider = slider;
    row->valueText = text;
    scene->FinishConstruction(g);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_EQ(text->text, "30%");
    // Stands for the player moving the handle. One change has to reach the store, the audio and
    // the shown percent.
    slider->SetValue(0.8f);
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::Volume("Music")), 80);
    EXPECT_FLOAT_EQ(Audio::GetCategoryPlayerVolume("Music"), 0.8f);
    EXPECT_EQ(text->text, "80%");
}

// Right to left, the name and the percent change ends of the track, and come back.
TEST_F(UISettingsTest, InArabicARowsNameAndPercentChangeSides) {
    scene = std::make_unique<Scene>("row");
    GameObject* g = scene->CreateSuspended("Row");
    g->AddComponent<RectTransform>();
    auto make = [&](const char* name, float x, TextAnchor a) {
        GameObject* child = scene->CreateGameObject(name, g->transform());
        child->AddComponent<RectTransform>()->SetAnchoredPosition({x, 30});
        auto* t = child->AddComponent<Text>();
        t->alignment = a;
        return t;
    };
    GameObject* track = scene->CreateGameObject("Slider", g->transform());
    // The middle of the track is the axis the two texts are mirrored about: the new x is 2 * -50 -
    // x. The name goes from -170 to 70 and the percent from 255 to -355.
    track->AddComponent<RectTransform>()->SetAnchoredPosition({-50, -30});
    auto* row = g->AddComponent<VolumeSlider>();
    row->category = "SFX";
    row->slider = track->AddComponent<Slider>();
    row->label = make("Label", -170, TextAnchor::MiddleLeft);
    row->valueText = make("Percent", 255, TextAnchor::MiddleRight);
    scene->FinishConstruction(g);
    struct Case {
        Language language;
        float labelX, percentX;
        TextAnchor labelAlign;
    };
    // Arabic comes twice because a second call must not mirror the row back. English must then
    // restore the places and the alignment it began with.
    for (Case c : {Case{Language::Arabic, 70, -355, TextAnchor::MiddleRight},
                   Case{Language::Arabic, 70, -355, TextAnchor::MiddleRight},
                   Case{Language::English, -170, 255, TextAnchor::MiddleLeft}}) {
        // The row takes the language from the store, so no Localisation component is needed here.
        StoredKeys::WriteInt(StoredKeys::CurrentLanguage, static_cast<int>(c.language));
        row->FollowReadingDirection();
        EXPECT_FLOAT_EQ(row->label->GetComponent<RectTransform>()->anchoredPosition().x, c.labelX);
        EXPECT_FLOAT_EQ(row->valueText->GetComponent<RectTransform>()->anchoredPosition().x, c.percentX);
        EXPECT_EQ(row->label->alignment, c.labelAlign);
    }
}

}  // namespace
}  // namespace tw::test
