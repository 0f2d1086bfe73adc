// The settings screen's small helpers: the mute caption, the language page's refusal of a
// language that does not exist, and previews that never outlive the screen.
#include <gtest/gtest.h>

#include "menus/language_picker.h"
#include "menus/mute_script.h"
#include "menus/ui_audio_handler.h"
#include "platform/audio/audio.h"
#include "platform/gui/text_label.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"
#include "support/temp_dir.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

TEST(MuteScriptTest, TheCaptionReadsMuteEachTimeTheButtonShows) {
    Scene scene("mute");
    GameObject* button = scene.CreateGameObject("Mute");
    // A text on the button itself acts as a decoy: a search that began with the button and not its
    // children would overwrite it.
    auto* own = button->AddComponent<Text>();
    own->text = "own";
    GameObject* caption = scene.CreateGameObject("Label", button->transform());
    auto* label = caption->AddComponent<Text>();
    // Added last because the script sets the caption as soon as it wakes, so the child label has
    // to exist already.
    button->AddComponent<MuteScript>();
    EXPECT_EQ(label->text, "Mute");
    EXPECT_EQ(own->text, "own") << "only the child label";
    // Changed by hand first, otherwise a caption that was never written again would pass as well.
    label->text = "Stumm";
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_EQ(label->text, "Mute");
}

TEST(LanguagePickerTest, ALanguageOutsideTheListIsRefusedAndNothingIsStored) {
    Prefs::DeleteAll();
    Scene scene("picker");
    GameObject* page = scene.CreateGameObject("LanguagePage");
    auto* picker = page->AddComponent<LanguagePicker>();
    // One below the first index, one past the last, which is 12, and one far outside.
    for (int bad : {-1, 13, 1000}) {
        MethodStatus s = picker->Choose(bad);
        EXPECT_FALSE(s.ok()) << bad;
        EXPECT_NE(s.reason().find("0 to 12"), std::string::npos) << s.reason();
    }
    // The store was emptied at the start, so a present key could only come from a refused call.
    EXPECT_FALSE(StoredKeys::Has(StoredKeys::CurrentLanguage));
    EXPECT_TRUE(page->activeSelf()) << "the page stays open";
}

TEST(UIAudioHandlerTest, ALoopingPreviewStopsWhenTheScreenHidesButNotWhatOthersPlay) {
    TempDir dir;
    dir.Write("content/audio/mixer.json", R"({"categories": {"Music": 1, "UI": 1}, "snapshots": {"Default": {}}})");
    dir.Write("content/audio/test.json",
              R"({"Tune": {"category": "Music", "loop": true, "length": 0.5, "voices": [{"wave": "sine", "frequency": 440, "duration": 0.5}]},
                  "Amb": {"category": "Music", "loop": true, "length": 0.5, "voices": [{"wave": "sine", "frequency": 220, "duration": 0.5}]}})");
    ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
    {
        // The inner block destroys the scene before Audio::Shutdown, so its components go while
        // audio is still running.
        Scene scene("previews");
        GameObject* screen = scene.CreateGameObject("Settings");
        auto* previews = screen->AddComponent<UIAudioHandler>();
        Audio::Play("Amb");  // the menu's own music, already playing
        // "Amb" is already playing, so this starts nothing, and the handler must not count it
        // among the sounds it has to stop.
        previews->UIAudioPlayIfNotPlaying("Amb");
        previews->UIAudioPlayIfNotPlaying("Tune");
        // Asks for a tune that is already running. Hiding the screen must still silence it
        // completely.
        previews->UIAudioPlayIfNotPlaying("Tune");
        EXPECT_TRUE(Audio::IsPlaying("Tune"));
        screen->SetActive(false);
        EXPECT_FALSE(Audio::IsPlaying("Tune")) << "the preview ends with the screen";
        EXPECT_TRUE(Audio::IsPlaying("Amb")) << "what something else started plays on";
    }
    Audio::Shutdown();
}

}  // namespace
}  // namespace tw::test
