// The level buttons of a level select: what each shows for the series' stored progress, and the
// unlock animation a newly completed level plays once.
#include <gtest/gtest.h>

#include "challenge/challenge_mode_prefab.h"
#include "challenge/enter_challenge_level.h"
#include "platform/anim/anim_library.h"
#include "platform/anim/animator.h"
#include "platform/gui/button.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

// The names must match those AnimState looks for. No transitions are declared, so a state change
// seen in these tests comes from the button's code playing a state, not from the controller moving
// on by itself.
const nlohmann::json kButtonController = nlohmann::json::parse(R"({
  "defaultState": "Idle",
  "states": [{"name": "Idle"}, {"name": "Unlock"}, {"name": "Unlocked_Idle"}]
})");

class LevelButtonTest : public ::testing::Test {
protected:
    Scene scene{"buttons"};
    GameObject* level = nullptr;

    // Progress lives in Prefs, so the store is emptied before Init and before each test writes the
    // progress it needs.
    void SetUp() override {
        Prefs::DeleteAll();
        EnterChallengeLevel::Init();
        // The level's controller as it sits on its template: never woken.
        level = scene.CreateGameObject("LevelTemplate");
        level->SetActive(false);
    }
    void TearDown() override { Prefs::DeleteAll(); }

    // Builds a button wired to its own level data but leaves it inactive, so a test can still
    // change stored progress or children before Show triggers the first refresh. Each call adds
    // another ChallengeModePrefab to the shared level object.
    EnterChallengeLevel* Button(int levelID, challengeTypes type = challengeTypes::FloorIsLava) {
        auto* data = level->AddComponent<ChallengeModePrefab>();
        data->levelID = levelID;
        data->challengeType = type;
        GameObject* g = scene.CreateGameObject("Level" + std::to_string(levelID));
        // Inactive while components are added and references set, so the button is not switched on
        // half wired.
        g->SetActive(false);
        g->AddComponent<tw::Button>();
        auto* anim = g->AddComponent<Animator>();
        anim->SetController(AnimationLibrary::Get().ParseController(kButtonController, "level-button", "test.json"));
        auto* b = g->AddComponent<EnterChallengeLevel>();
        b->challengeType = type;
        b->levelData = data;
        b->m_anim = anim;
        // Pairs each child's name with the address of the field that will refer to it, so the loop
        // can fill all four. Only the first entry spells out std::pair; it fixes the type for the
        // rest, which means the four fields must share one type.
        for (auto [name, slot] : {std::pair{"Border", &b->unlockedBorder}, {"Lock", &b->lockIcon},
                                  {"Done", &b->completedIcon}, {"Timer", &b->timer}}) {
            GameObject* child = scene.CreateGameObject(name, g->transform());
            *slot = child;
        }
        return b;
    }
    // Refreshes the button by switching it on. The switch off matters on a second call, when the
    // button is already active: without it the activation would change nothing.
    void Show(EnterChallengeLevel* b) {
        b->gameObject()->SetActive(false);
        b->gameObject()->SetActive(true);
    }
    // Asks the animator about each known name in turn. The "?" for no match makes a comparison
    // fail with a readable value.
    static std::string AnimState(EnterChallengeLevel* b) {
        for (const char* s : {"Idle", "Unlock", "Unlocked_Idle"})
            if (b->m_anim->GetCurrentAnimatorStateInfo(0).IsName(s)) return s;
        return "?";
    }
    // Advances the scene in 1/60 s frames. Adding 0.5 before the cast rounds to the nearest count,
    // so 0.8 s gives 48 frames even if the float product falls just under 48.
    void RealSeconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) scene.Frame(1.0f / 60.0f);
    }
};

struct Shown {
    const char* name;
    int progress;  // stored; 0: absent
    int level;
    EnterChallengeLevel::State state;
    bool border, lock, done, interactable;
    const char* anim;  // right after the refresh
};
// GoogleTest finds this by argument lookup and prints the row's name in failures in place of the
// struct's raw bytes.
void PrintTo(const Shown& s, std::ostream* os) { *os << s.name; }

class ButtonStates : public LevelButtonTest, public ::testing::WithParamInterface<Shown> {};

TEST_P(ButtonStates, EachLevelShowsItsStateForTheStoredProgress) {
    const Shown& c = GetParam();
    // A 0 leaves the key unwritten, which is how a fresh install looks. Those rows expect level 1
    // Current and level 2 Locked, the same as a stored progress of 1 would give.
    if (c.progress) Prefs::SetInt("FloorIsLavaChallenge", c.progress);
    // Completed levels whose unlock has been seen already.
    if (c.progress > c.level) Prefs::SetInt("FloorIsLavaChallenge_lastViewedUnlock", c.progress);
    EnterChallengeLevel* b = Button(c.level);
    // Switched on first, so finding it off after Show proves that the refresh hid it.
    b->timer->SetActive(true);
    Show(b);
    EXPECT_EQ(b->shown, c.state);
    EXPECT_EQ(b->unlockedBorder->activeSelf(), c.border);
    EXPECT_EQ(b->lockIcon->activeSelf(), c.lock);
    EXPECT_EQ(b->completedIcon->activeSelf(), c.done);
    EXPECT_FALSE(b->timer->activeSelf()) << "every refresh hides the timer";
    EXPECT_EQ(b->GetComponent<tw::Button>()->interactable, c.interactable);
    EXPECT_EQ(AnimState(b), c.anim);
}

// The lambda makes each row's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Progress, ButtonStates,
    ::testing::Values(Shown{"fresh_install_first_level_is_current", 0, 1, EnterChallengeLevel::State::Current, true,
                            false, false, true, "Idle"},
                      Shown{"fresh_install_second_level_is_locked", 0, 2, EnterChallengeLevel::State::Locked, false,
                            true, false, false, "Idle"},
                      Shown{"beaten_level_is_completed", 3, 1, EnterChallengeLevel::State::Completed, false, false,
                            true, true, "Unlocked_Idle"},
                      Shown{"next_level_is_current", 3, 3, EnterChallengeLevel::State::Current, true, false, false,
                            true, "Idle"},
                      Shown{"far_level_is_locked", 3, 12, EnterChallengeLevel::State::Locked, false, true, false,
                            false, "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

// Progress 2 makes level 1 completed, and no last viewed unlock is stored, so the animation is
// due. After 48 frames (0.8 s) it has not played; after 24 more (1.2 s in all) it has played once.
TEST_F(LevelButtonTest, ANewlyCompletedLevelPlaysItsUnlockOnceASecondAfterItShows) {
    Prefs::SetInt("FloorIsLavaChallenge", 2);
    EnterChallengeLevel* b = Button(1);
    Show(b);
    EXPECT_EQ(AnimState(b), "Idle") << "it waits a second first";
    // The stored value is the series' progress, 2, not the level's number, 1. The default of -1
    // tells a missing key apart from a stored one.
    EXPECT_EQ(Prefs::GetInt("FloorIsLavaChallenge_lastViewedUnlock", -1), 2) << "stored at once";
    RealSeconds(0.8f);
    EXPECT_EQ(b->unlockPlays, 0);
    RealSeconds(0.4f);
    EXPECT_EQ(b->unlockPlays, 1);
    EXPECT_EQ(AnimState(b), "Unlock");
    Show(b);
    // Longer than the one-second wait, so a wrongly repeated unlock would have had time to start.
    RealSeconds(1.5f);
    EXPECT_EQ(b->unlockPlays, 1) << "seen once, never again";
    EXPECT_EQ(AnimState(b), "Unlocked_Idle");
}

// With a shared key, progress 5 would show level 2 as Completed. Locked is only right if the cave
// series reads its own, absent, progress.
TEST_F(LevelButtonTest, TheSeriesKeepTheirOwnProgress) {
    Prefs::SetInt("FloorIsLavaChallenge", 5);
    EnterChallengeLevel* cave = Button(2, challengeTypes::Cave);
    Show(cave);
    EXPECT_EQ(cave->shown, EnterChallengeLevel::State::Locked) << "lava progress does not open cave levels";
}

// Progress is the level now open: equal is Current, greater is Completed, less is Locked. 13
// against 12 covers progress running one past a level, and -4 shows that a negative value simply
// locks.
TEST(LevelButtonStateFor, ProgressAgainstLevel) {
    using S = EnterChallengeLevel::State;
    struct Case {
        int progress, level;
        S state;
    } cases[] = {{1, 1, S::Current}, {1, 2, S::Locked}, {2, 1, S::Completed}, {13, 12, S::Completed},
                 {12, 12, S::Current}, {-4, 1, S::Locked}};
    for (const Case& c : cases)
        EXPECT_EQ(EnterChallengeLevel::StateFor(c.progress, c.level), c.state) << c.progress << " vs " << c.level;
}

}  // namespace
}  // namespace tw::test
