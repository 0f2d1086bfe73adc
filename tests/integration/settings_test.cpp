// The settings screen, the rate-me popup and the quit prompt through the real binary: a slider
// moved by a finger is stored and heard at once and after a restart; a language picked changes
// every label and is the language of the next start; the back key in the sanctuary asks to quit,
// and yes quits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using json = nlohmann::json;

constexpr const char* kState = R"({"cmd":"state"})";
// These commands carry no line break of their own, because Lines adds one after each entry of a
// script.
constexpr const char* kSettle = R"({"cmd":"wait","frames":30})";
constexpr const char* kOpenSettings =
    R"({"cmd":"invoke","object":"UI/Settings","component":"UISettings","method":"OpenFromMainMenu"})";
constexpr const char* kToSanctuary =
    R"({"cmd":"invoke","object":"UI","component":"UIManager","method":"GoToSanctuary"})";
// Ends with a slash so that the name of a row or button can be added directly.
const std::string kBoard = "UI/Settings/Safe/Content/Board/";

// Turns a list of commands into the script text, one per line. The last one gets its line break as
// well.
std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}
// The path is put between the quotes as it is, without JSON escaping, so it must not contain a
// quote or a backslash. The same holds for Find below.
std::string Click(const std::string& path) { return R"({"cmd":"click","object":")" + path + R"("})"; }
std::string Find(const std::string& path) { return R"({"cmd":"find","object":")" + path + R"("})"; }

// The text a `find` answer shows on the object's Text component.
std::string ShownText(const json& found) {
    // Only the first Text component counts. An object without one gives an empty string, so a
    // comparison with an expected label fails with a readable message instead of an exception.
    for (const auto& c : found["components"])
        if (c.value("type", "") == "Text") return c["fields"].value("text", "");
    return {};
}

// As each test has its own folder and Run keeps using it, a second Run in a test is a restart with
// the stored settings, while no test sees the settings of another.
class SettingsIntegrationTest : public ::testing::Test {
protected:
    TempDir dir;

    // Every answer must say ok, and one without that key counts as failed, so these scripts can
    // hold only commands that are meant to succeed. The last argument drops two locale variables
    // and sets LANG to C, which keeps the locale of the machine from deciding the language the
    // labels are compared in.
    std::vector<json> Run(const std::vector<std::string>& script, int status = 0) {
        GameRun run = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string(), Lines(script),
                              "-u LC_ALL -u LC_MESSAGES LANG=C");
        EXPECT_EQ(run.status, status) << run.err;
        std::vector<json> answers = run.Answers();
        for (const json& a : answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();
        return answers;
    }
    // Picks the answers to one kind of command by a key they carry: "settings", "panels" or
    // "popup" for state, "categories" for audio, "components" for find, "key" for prefs. The order
    // is kept, so index 1 is the second such answer, and waits can be added to a script without
    // moving it.
    static std::vector<json> With(const std::vector<json>& answers, const char* key) {
        std::vector<json> out;
        for (const json& a : answers)
            if (a.contains(key)) out.push_back(a);
        return out;
    }
};

// The music row's slider, a quarter of the way along (540 x 960 window, the 1080 x 1920 layout at
// half size, touches measured up from the bottom): row 5 of the board, 354 layout units below the
// screen's middle (the board's middle is 130 below it, the row's slider 224 below that), whose
// track runs from x -440 to 340 of the layout.
constexpr int kMusicSliderY = 480 - (130 + 224) / 2;
// The track is 340 + 440 = 780 units wide and a quarter of it is 195, which leads to -245 from the
// middle. Halved for the window, with the fraction cut off, that is -122, so the touch lands at x
// 148 and, with the line above, y 303.
constexpr int kQuarterX = 270 + (-440 + 780 / 4) / 2;

// The touch is held for two frames and released before anything is read. The stored preference,
// the audio category and the percent label must then agree, and the second run must bring the same
// value back.
TEST_F(SettingsIntegrationTest, AMovedSliderIsStoredHeardAtOnceAndKeptAfterARestart) {
    auto first = Run({kSettle, kOpenSettings, kSettle, kState,
                      R"({"cmd":"press","x":)" + std::to_string(kQuarterX) + R"(,"y":)" +
                          std::to_string(kMusicSliderY) + "}",
                      R"({"cmd":"wait","frames":2})", R"({"cmd":"release"})", R"({"cmd":"wait","frames":2})",
                      R"({"cmd":"prefs","get":"VolumeMusic"})", R"({"cmd":"audio"})", Find(kBoard + "Sound Music/Percent"),
                      kState, R"({"cmd":"quit"})"});
    auto states = With(first, "settings");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_FLOAT_EQ(states[0]["settings"]["volumes"]["Music"].get<float>(), 1.0f);
    auto stored = With(first, "key");
    ASSERT_EQ(stored.size(), 1u);
    // The percentage the game stored becomes the measure for everything below. A touch at a
    // quarter of the track should give about 25, and the range of 20 to 30 leaves room for
    // rounding to pixels.
    const int percent = stored[0]["value"].get<int>();
    EXPECT_GE(percent, 20);
    EXPECT_LE(percent, 30);
    auto audio = With(first, "categories");
    ASSERT_EQ(audio.size(), 1u);
    // The preference is a whole percentage while the audio volume is a fraction: a stored 25 must
    // be heard as 0.25.
    EXPECT_FLOAT_EQ(audio[0]["categories"]["Music"]["player"].get<float>(), percent / 100.0f);
    EXPECT_FLOAT_EQ(audio[0]["categories"]["SFX"]["player"].get<float>(), 1.0f) << "only its own category";
    auto found = With(first, "components");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(ShownText(found[0]), std::to_string(percent) + "%");

    // The state and the audio are read before the settings screen is opened, so the volume has to
    // be applied by the start itself and not by the screen.
    auto second = Run({kSettle, kState, R"({"cmd":"audio"})", kOpenSettings, kSettle,
                       Find(kBoard + "Sound Music/Slider"), R"({"cmd":"quit"})"});
    auto again = With(second, "settings");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FLOAT_EQ(again[0]["settings"]["volumes"]["Music"].get<float>(), percent / 100.0f);
    auto heard = With(second, "categories");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0]["categories"]["Music"]["player"].get<float>(), percent / 100.0f) << "applied at start";
}

// Each switch is clicked once, so the expected values rest on a fresh save having mute off and
// vibration on. One click turns the first on and the second off.
TEST_F(SettingsIntegrationTest, MuteAndVibrationAreStoredAndMuteSilencesAtTheNextStart) {
    auto first = Run({kSettle, kOpenSettings, kSettle, Click(kBoard + "Mute"), Click(kBoard + "Vibrate"), kSettle,
                      R"({"cmd":"audio"})", kState, Find(kBoard + "Mute/Switch/On"), Find(kBoard + "Vibrate/Switch/On"),
                      R"({"cmd":"quit"})"});
    auto states = With(first, "settings");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0]["settings"]["mute"].get<bool>());
    EXPECT_FALSE(states[0]["settings"]["vibrate"].get<bool>());
    auto audio = With(first, "categories");
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_FLOAT_EQ(audio[0]["master"].get<float>(), 0.0f);
    // The answers follow the order of the two finds in the script: mute first, then vibration.
    auto looks = With(first, "components");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_TRUE(looks[0]["active"].get<bool>()) << "the mute switch shows on";
    EXPECT_FALSE(looks[1]["active"].get<bool>()) << "the vibration switch shows off";

    // This run never opens the settings, so the silent master volume can only come from the stored
    // preference.
    auto second = Run({kSettle, R"({"cmd":"audio"})", R"({"cmd":"quit"})"});
    auto heard = With(second, "categories");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0]["master"].get<float>(), 0.0f) << "still muted after a restart";
}

TEST_F(SettingsIntegrationTest, APickedLanguageChangesTheLabelsAtOnceAndIsTheNextStartsLanguage) {
    const std::string title = "UI/Settings/Safe/Content/Header/Title";
    // The title is read once before the pick and once after it. The other finds cover a label on
    // the board, the name on the language button, the language page itself and a caption on the
    // pause panel, which is not open at that time.
    auto first = Run({kSettle, kOpenSettings, kSettle, Find(title), Click(kBoard + "LanguageButton"), kSettle,
                      Click("UI/Settings/Safe/Content/LanguagePage/Card/Language de"), kSettle, Find(title),
                      Find(kBoard + "Mute/Label"), Find(kBoard + "LanguageButton/Current"),
                      Find("UI/Settings/Safe/Content/LanguagePage"), Find("UI/Pause/Safe/Content/Card/Resume/Caption"),
                      R"({"cmd":"prefs","get":"CurrentLanguage"})", kState, R"({"cmd":"quit"})"});
    auto found = With(first, "components");
    // The finds are answered in script order: 0 and 1 are the title before and after the pick, 2
    // the mute label, 3 the current language, 4 the language page and 5 the resume caption.
    ASSERT_EQ(found.size(), 6u);
    EXPECT_EQ(ShownText(found[0]), "SETTINGS");
    EXPECT_EQ(ShownText(found[1]), "EINSTELLUNGEN");
    EXPECT_EQ(ShownText(found[2]), "Stumm") << "the English-keyed labels change too";
    EXPECT_EQ(ShownText(found[3]), "Deutsch");
    EXPECT_FALSE(found[4]["active"].get<bool>()) << "the page closes on a pick";
    EXPECT_EQ(ShownText(found[5]), "WEITER") << "a hidden panel's labels change too";
    auto stored = With(first, "key");
    ASSERT_EQ(stored.size(), 1u);
    // The preference keeps the language as a number, 3 for German, while the state answer gives it
    // as a name and as the code "de".
    EXPECT_EQ(stored[0]["value"], 3);
    auto states = With(first, "settings");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["settings"]["language"], "German");
    EXPECT_EQ(states[0]["language"]["interface"], "de");
    EXPECT_EQ(states[0]["language"]["strings"], "de");

    // The title is read without opening the settings, so the label must already be in the stored
    // language once the start has settled.
    auto second = Run({kSettle, Find(title), kState, R"({"cmd":"quit"})"});
    auto again = With(second, "components");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(ShownText(again[0]), "EINSTELLUNGEN");
}

TEST_F(SettingsIntegrationTest, OpenedFromThePausePanelItGivesThePauseBackWhenClosed) {
    // The sanctuary's play button, the fall onto the course, the first tap starts the run, then
    // the pause button.
    auto answers = Run({kSettle, kPlayClick, R"({"cmd":"wait","seconds":2.5})", R"({"cmd":"tap"})", R"({"cmd":"wait","frames":10})",
                        R"({"cmd":"invoke","object":"UI/HUD","component":"GameUIController","method":"Pause"})", kSettle,
                        Click("UI/Pause/Safe/Content/Card/Settings"), kSettle, kState,
                        R"({"cmd":"back"})", kSettle, kState, Click("UI/Pause/Safe/Content/Card/Settings"), kSettle,
                        Click("UI/Settings/Safe/Content/Back"), kSettle, kState, R"({"cmd":"quit"})"});
    auto states = With(answers, "panels");
    // One state is taken with the settings open, one after the back key and one after the screen's
    // own back button. The last two must look the same, which is why the loop below treats them
    // alike.
    ASSERT_EQ(states.size(), 3u);
    // "panels" is a list of the names of the panels being shown, so a name that is not in it means
    // the panel is hidden.
    auto shows = [](const json& s, const std::string& p) {
        for (const auto& x : s["panels"])
            if (x == p) return true;
        return false;
    };
    EXPECT_TRUE(shows(states[0], "Settings"));
    EXPECT_FALSE(shows(states[0], "Pause")) << "settings takes the pause panel's place";
    for (int i : {1, 2}) {
        EXPECT_FALSE(shows(states[i], "Settings")) << i;
        EXPECT_TRUE(shows(states[i], "Pause")) << i << ": the back key and the back button bring the pause back";
        EXPECT_EQ(states[i]["state"], "PLAYING");
    }
}

TEST_F(SettingsIntegrationTest, BackInTheSanctuaryAsksToQuitAndYesQuitsTheApp) {
    // The balance is set to 77 while the question is open. The two commands behind the confirming
    // click are there to be ignored: a second state and a write of 5 to the coins.
    auto answers = Run({kSettle, kToSanctuary, kSettle, R"({"cmd":"back"})", kSettle, kState,
                        R"({"cmd":"invoke","object":"Round","component":"GameController","method":"SetCoinParam","args":[77]})",
                        Click("UI/Popups/Safe/Content/YesNo/Card/Confirm"), kState,
                        R"({"cmd":"prefs","set":"Coins","int":5})"});
    auto states = With(answers, "popup");
    // The script asks for the state twice, so a single answer shows that the second request was
    // never served.
    ASSERT_EQ(states.size(), 1u) << "nothing is answered after the quit";
    EXPECT_EQ(states[0]["state"], "MAIN_MENU");
    EXPECT_EQ(states[0]["popup"]["id"], "YesNo");
    EXPECT_FALSE(states[0]["popup"]["title"].get<std::string>().empty());
    ASSERT_FALSE(answers.empty());
    // The last answer belongs to the click on Confirm, and its "quit" flag shows that this click
    // ended the run.
    EXPECT_EQ(answers.back().value("quit", false), true);
    // A new process reads the balance from the save. A value of 5 would mean that the line after
    // the quit was still carried out, and only 77 shows that the quit saved the game's own
    // balance.
    auto next = Run({R"({"cmd":"prefs","get":"Coins"})", R"({"cmd":"quit"})"});
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next[0]["value"], 77) << "the quit saved the game's balance and read no line after it";
}

TEST_F(SettingsIntegrationTest, BackWithTheRateMePopupOpenClosesOnlyThePopup) {
    const std::string popup = "UI/Popups/Safe/Content/RateMePopup";
    auto answers = Run({kSettle, kToSanctuary, kSettle,
                        R"({"cmd":"invoke","object":"UI","component":"UIManager","method":"RateMePopup"})", kSettle,
                        Find(popup), kState, R"({"cmd":"back"})", kSettle, Find(popup), kState,
                        R"({"cmd":"invoke","object":"UI","component":"UIManager","method":"RateMePopup"})", kSettle,
                        Click(popup + "/Card/Later"), kSettle, Find(popup), kState, R"({"cmd":"quit"})"});
    // The popup and the state are each read three times: while it is open, after the back key, and
    // after it was opened again and closed with Later. Index 1 and 2 are the two closed cases.
    auto found = With(answers, "components");
    auto states = With(answers, "popup");
    ASSERT_EQ(found.size(), 3u);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(found[0]["active"].get<bool>());
    auto shows = [](const json& s, const std::string& p) {
        for (const auto& x : s["panels"])
            if (x == p) return true;
        return false;
    };
    EXPECT_TRUE(shows(states[0], "Popups"));
    for (int i : {1, 2}) {
        EXPECT_FALSE(found[i]["active"].get<bool>()) << i;
        EXPECT_TRUE(states[i]["popup"]["id"].is_null()) << i << ": no quit prompt";
        EXPECT_FALSE(shows(states[i], "Popups")) << i << ": the layer closes after it";
    }
}

// The round's step before a round: at the stored rate-me round it opens the rate-me popup.
TEST_F(SettingsIntegrationTest, TheRoundOpensTheRateMePopupAtTheRateMeRound) {
    const std::string popup = "UI/Popups/Safe/Content/RateMePopup";
    // With 4 rounds played and the popup due at round 5, a single death is enough to bring it up.
    // The find before Die shows that it was not open already.
    auto answers = Run({R"({"cmd":"prefs","set":"RoundsPlayed","int":4})",
                        R"({"cmd":"prefs","set":"RateMeResurfaceRounds","int":5})", kSettle, Find(popup),
                        R"({"cmd":"invoke","object":"Round","component":"GameController","method":"Die"})", kSettle,
                        Find(popup), kState, R"({"cmd":"prefs","get":"RateMeShown"})", R"({"cmd":"quit"})"});
    auto found = With(answers, "components");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_FALSE(found[0]["active"].get<bool>());
    EXPECT_TRUE(found[1]["active"].get<bool>());
    auto states = With(answers, "panels");
    ASSERT_EQ(states.size(), 1u);
    bool layer = false;
    // Looks for the popup layer among the shown panels, since the popup object being active is
    // checked separately above.
    for (const auto& p : states[0]["panels"]) layer = layer || p == "Popups";
    EXPECT_TRUE(layer);
    // The quit command is answered too and comes last, so the preference read just before it is
    // the second answer from the end.
    EXPECT_EQ(answers[answers.size() - 2]["value"], 1);
}

}  // namespace
}  // namespace tw::test
