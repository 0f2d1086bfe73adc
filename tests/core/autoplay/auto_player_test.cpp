// The bot's own editor data: odd values are reported, naming the object, and replaced.
#include "autoplay_world.h"
#include "platform/base/log.h"

namespace tw::test {
namespace {

class AutoplayBotTest : public AutoplayWorld {};

TEST_F(AutoplayBotTest, OddEditorValuesAreReportedAndReplaced) {
    // Taken before the build, so that only warnings logged from here on are counted.
    const auto logStart = LogSystem::LastSeq();
    Build({{"name", "Bot"},
           {"components",
            {{{"type", "AutoPlayer"}, {"fingerId", 0}, {"lookAhead", -1}, {"climbInterval", -2}, {"replayDelay", -3}}}}});
    GameObject* g = scene->Find("Bot", true);
    ASSERT_NE(g, nullptr);
    auto* bot = g->GetComponent<AutoPlayer>();
    ASSERT_NE(bot, nullptr);
    // Finger 0 is the harness's own, so the bot refuses it and falls back to 7; the three negative
    // times and distances get their defaults in the same way.
    EXPECT_EQ(bot->fingerId, 7);
    EXPECT_FLOAT_EQ(bot->lookAhead, 4.5f);
    EXPECT_FLOAT_EQ(bot->climbInterval, 0.2f);
    EXPECT_FLOAT_EQ(bot->replayDelay, 0.4f);
    int named = 0;
    for (const auto& line : LogSystem::Since(logStart, LogLevel::Warning))
        if (line.text.find("AutoPlayer on 'Bot'") != std::string::npos) ++named;
    // One warning for each of the four replaced values.
    EXPECT_EQ(named, 4);
    EXPECT_EQ(AutoPlayer::instance, bot);
    scene->DestroyImmediate(g);
    EXPECT_EQ(AutoPlayer::instance, nullptr) << "a destroyed bot is gone for the harness too";
}

TEST_F(AutoplayBotTest, ItPressesOnAFingerOfItsOwnAndLetsGoWhenSwitchedOff) {
    // A single flat piece from x = -8 to 60 with its top at height 0.
    Course({{-8.0f, 60.0f, 0.0f}});
    Round();
    AutoPlayer* bot = AutoPlayer::SwitchOn(*scene);
    ASSERT_NE(bot, nullptr);
    bool held = false;
    // Waits at most 120 frames, two seconds, and stops on the first frame with the finger down, so
    // the bot is switched off during a press.
    for (int f = 0; f < 120 && !held; ++f) {
        Frames(1);
        held = Input::IsDown(bot->fingerId);
    }
    ASSERT_TRUE(held) << "the first tap";
    EXPECT_FALSE(Input::IsDown(0)) << "the harness's finger stays free";
    AutoPlayer::SwitchOff();
    EXPECT_FALSE(Input::IsDown(bot->fingerId)) << "switched off mid-press, it lets go";
    // Read after switching off, then compared four seconds (240 frames) later to show that no new
    // press was counted.
    const int presses = bot->presses();
    Frames(240);
    EXPECT_EQ(bot->presses(), presses);
    EXPECT_EQ(AutoPlayer::SwitchOn(*scene), bot) << "switching on again wakes the same bot";
    EXPECT_TRUE(bot->isActiveAndEnabled());
}

}  // namespace
}  // namespace tw::test
