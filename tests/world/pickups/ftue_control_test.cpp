// Tutorial zones: commands on entering and leaving, for player bodies only; the completion
// flags and event; and a value outside the list.
#include <gtest/gtest.h>

#include "pickups_fixture.h"
#include "util/stored_keys.h"
#include "world/ftue_control.h"

namespace tw::test {
namespace {

// Zone builds a trigger box directly on the course, so each test chooses its own pair of commands.
class FtueControlTest : public PickupsFixture {
protected:
    FTUEControl* Zone(FTUECommands enter, FTUECommands exit) {
        GameObject* g = scene->CreateGameObject("Zone", course->transform());
        // With a width of 2 the box covers x from 9 to 11, so a body moved to x = 10 is inside and
        // one at 20 or -60 is well clear.
        g->transform()->SetPosition({10, 0, 0});
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize({2, 4});
        box->SetIsTrigger(true);
        auto* zone = g->AddComponent<FTUEControl>();
        // The commands are set after the component is added to an active object, so they count
        // only for touches that come later; place the zone before moving a body into it.
        zone->onEnterCommand = enter;
        zone->onExitCommand = exit;
        return zone;
    }
};

struct CommandCase {
    FTUECommands command;
    const char* call;  // "" for none
};

class FtueCommandTest : public FtueControlTest, public ::testing::WithParamInterface<CommandCase> {};

// Process is static and is called without any zone, so this covers the mapping from command to HUD
// call apart from the trigger handling.
TEST_P(FtueCommandTest, EachCommandReachesTheHud) {
    BuildRound();
    FTUEControl::Process(GetParam().command);
    const std::string want = GetParam().call;
    // An empty string stands for no call at all, so it must become an empty list; a list holding
    // one empty string would never match a silent HUD.
    EXPECT_EQ(ftueHud.calls, want.empty() ? std::vector<std::string>{} : std::vector<std::string>{want});
}

// The four hide commands expect the same plain "Hide", so the HUD is not told which prompt to
// remove. FTUECompleted expects no HUD call; its stored flags and its event are checked in a test
// of its own.
INSTANTIATE_TEST_SUITE_P(
    Commands, FtueCommandTest,
    ::testing::Values(CommandCase{FTUECommands::None, ""},
                      CommandCase{FTUECommands::ShowSingleTap, "Show ShowSingleTap"},
                      CommandCase{FTUECommands::ShowRapidTap, "Show ShowRapidTap"},
                      CommandCase{FTUECommands::ShowText, "Show ShowText"},
                      CommandCase{FTUECommands::ShowText02, "Show ShowText02"},
                      CommandCase{FTUECommands::HideSingleTap, "Hide"},
                      CommandCase{FTUECommands::HideRapidTap, "Hide"},
                      CommandCase{FTUECommands::HideText, "Hide"},
                      CommandCase{FTUECommands::HideText02, "Hide"},
                      CommandCase{FTUECommands::FTUECompleted, ""}));

TEST_F(FtueControlTest, EnteringAndLeavingRunTheirCommandsForPlayerBodiesOnly) {
    BuildRound();
    Zone(FTUECommands::ShowRapidTap, FTUECommands::HideRapidTap);
    Steps();
    // The stranger both enters and leaves before the runner moves, so a missing body check on
    // either side would show up as a call in the still empty list.
    GameObject* other = Stranger("Default");
    MoveTo(other, {10, 0});
    MoveTo(other, {-60, 0});
    EXPECT_TRUE(ftueHud.calls.empty());

    MoveTo(runner.object, {10, 0});
    EXPECT_EQ(ftueHud.calls, (std::vector<std::string>{"Show ShowRapidTap"}));
    Steps(3);
    EXPECT_EQ(ftueHud.calls.size(), 1u) << "staying shows nothing more";
    MoveTo(runner.object, {20, 0});
    EXPECT_EQ(ftueHud.calls, (std::vector<std::string>{"Show ShowRapidTap", "Hide"}));
}

TEST_F(FtueControlTest, CompletingTheTutorialRunStoresBothFlagsAndSendsStepTwo) {
    BuildRound();
    Zone(FTUECommands::FTUECompleted, FTUECommands::None);
    Steps();
    // Drops whatever was sent while the round was built, so the exact list compared below holds
    // only what the zone caused.
    analytics.events.clear();
    // The flag must start unset, otherwise finding it set afterwards would prove nothing.
    ASSERT_FALSE(StoredKeys::ReadFlag(StoredKeys::FtueLevelPlayed));
    MoveTo(runner.object, {10, 0});
    EXPECT_TRUE(StoredKeys::ReadFlag(StoredKeys::FtueLevelPlayed));
    EXPECT_TRUE(StoredKeys::ReadFlag(StoredKeys::ShouldShowFTUEPanel2));
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"Tutorial:Step2"}));
    // Leaving runs the None command, so the event count has to stay at one.
    MoveTo(runner.object, {20, 0});
    EXPECT_EQ(analytics.Names().size(), 1u);
}

TEST_F(FtueControlTest, AValueOutsideTheListIsAnError) {
    BuildRound();
    // The cast is legal because a scoped enum has a fixed underlying type, so 42 arrives as a real
    // value that matches no listed command.
    FTUEControl::Process(static_cast<FTUECommands>(42));
    bool found = false;
    // The flag is accumulated over the whole list, so other errors logged since logStart do not
    // disturb the result.
    for (const auto& l : LogSystem::Since(logStart, LogLevel::Error)) found |= l.text == "Unhandled FTUE Command 42";
    EXPECT_TRUE(found);
    EXPECT_TRUE(ftueHud.calls.empty());
}

}  // namespace
}  // namespace tw::test
