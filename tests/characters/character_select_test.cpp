// The carousel in a small round built in code: which character it centres for the pair's first
// or second place, what equipping stores, the locked states and the new-character flag.
#include <gtest/gtest.h>

#include "characters/character_select.h"
#include "core/round_fixture.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/scene.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

// Stands in for challenge mode: it records the type passed to each ShowLevelSelect call and does
// nothing else, so a test can count how often a button opened the level select.
struct FakeChallenge : ChallengeHook {
    std::vector<int> levelSelects;
    void InitButtons() override {}
    void RestartCurrentLevel() override {}
    void DestroyCurrentLevel() override {}
    int CurrentLevelType() const override { return 0; }
    void ShowLevelSelect(int type) override { levelSelects.push_back(type); }
    bool LevelLive() const override { return false; }
};

class CarouselScreenTest : public RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        // This flag is static and outlives a test, so it is reset on both sides; otherwise the
        // place edited in one test would decide what the next one centres on.
        CharacterSelect::swappingFirstCharacter = false;
        ChallengeHook::instance = &challenge;
    }
    void TearDown() override {
        // The hook points at a member of this fixture, so it must be cleared before the fixture is
        // destroyed.
        ChallengeHook::instance = nullptr;
        CharacterSelect::swappingFirstCharacter = false;
        RoundFixture::TearDown();
    }
    // The round (the last character only won in challenges), then the carousel over it.
    void BuildCarousel() {
        // Changes the last of the five characters, index 4, which the locked-state test relies on.
        Build([this] { roster->skinInfo.back().rarity = RarityLevel::NON_UNLOCKABLE; });
        // Stays suspended until FinishConstruction below, by which time every reference the
        // carousel uses has been set. New references belong between the two.
        GameObject* view = scene->CreateSuspended("Carousel");
        view->AddComponent<RectTransform>()->SetSizeDelta({1000, 600});
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* row = scene->CreateGameObject("Row", view->transform());
        row->AddComponent<RectTransform>();
        auto* layout = row->AddComponent<HorizontalLayoutGroup>();
        // The tests pass this same 200 to CentredX; change one and the other must follow.
        layout->spacing = 200;
        layout->childAlignment = TextAnchor::MiddleCenter;
        layout->padding.left = layout->padding.right = 400;
        auto make = [&](const char* name) { return scene->CreateGameObject(name, view->transform()); };
        epic = make("Epic");
        locked = make("Locked");
        challengeOnly = make("ChallengeOnly");
        equip = make("Equip")->AddComponent<Button>();
        action = make("Action")->AddComponent<Button>();
        carousel = view->AddComponent<CharacterSelect>();
        carousel->playerLocator = Ref<HorizontalLayoutGroup>(layout);
        carousel->scrollView = Ref<ScrollRect>(scroll);
        carousel->EpicPanel = Ref<GameObject>(epic);
        carousel->bottomMessage = Ref<GameObject>(locked);
        carousel->challengeMessage = Ref<GameObject>(challengeOnly);
        carousel->equipButton = Ref<Button>(equip);
        carousel->costButton = Ref<Button>(action);
        scene->FinishConstruction(view);
        Frame();
    }
    // The row moves against the index: with five characters, x 400 centres the first and x -400
    // the last.
    float RowX() const { return RectTransformOf(carousel->playerLocator->gameObject())->anchoredPosition().x; }

    FakeChallenge challenge;
    CharacterSelect* carousel = nullptr;
    GameObject *epic = nullptr, *locked = nullptr, *challengeOnly = nullptr;
    Button *equip = nullptr, *action = nullptr;
};

TEST_F(CarouselScreenTest, ItCentresOnThePlaceBeingEditedAndEquippingStoresThatPlace) {
    // Each row starts with two different stored characters, so reading or writing the wrong place
    // shows up. Those equipped are 0, owned from the start, and 1 and 3, unlocked by the loop
    // below.
    const struct {
        bool first;
        int stored1, stored2, equipped;
    } cases[] = {{false, 0, 3, 1}, {false, 4, 2, 0}, {true, 3, 0, 1}, {true, 1, 4, 3}};
    BuildCarousel();
    // The positions below are computed for five characters, so another count would make them
    // meaningless.
    ASSERT_EQ(carousel->containers.size(), 5u);
    for (const char* name : {"Zebra", "Monkey"}) Prefs::SetInt(std::string("IsUnlocked") + name, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first ? "first" : "second") + " place");
        StoredKeys::WriteInt(StoredKeys::LastCharacter1, c.stored1);
        StoredKeys::WriteInt(StoredKeys::LastCharacter2, c.stored2);
        CharacterSelect::swappingFirstCharacter = c.first;
        // The carousel was built before these values were stored, so it has to be sent to its
        // default again to pick them up.
        carousel->MoveToDefault();
        Frame();
        EXPECT_EQ(carousel->CentredCharacter(), c.first ? c.stored1 : c.stored2);
        // Dragged to an owned character and equipped.
        RectTransform* row = RectTransformOf(carousel->playerLocator->gameObject());
        // Left 30 off the centre, as a drag would leave it. That is within half a spacing (100),
        // so the same character counts: index 1 is centred at 200, and 230 still selects it.
        row->SetAnchoredPosition({CharacterSelect::CentredX(c.equipped, 5, 200) + 30, 0});
        Frame();
        // The frame above is what brings current up to date with the row's position. Asserted
        // because the click below stores whichever character is current.
        ASSERT_EQ(carousel->current, c.equipped);
        ASSERT_TRUE(equip->gameObject()->activeSelf());
        equip->onClick.Invoke();
        EXPECT_EQ(StoredKeys::ReadInt(c.first ? StoredKeys::LastCharacter1 : StoredKeys::LastCharacter2), c.equipped);
        EXPECT_EQ(StoredKeys::ReadInt(c.first ? StoredKeys::LastCharacter2 : StoredKeys::LastCharacter1),
                  c.first ? c.stored2 : c.stored1)
            << "the other place is left alone";
        // Written whichever place is being edited, unlike the two keys above.
        EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::LastCharacter), c.equipped);
        // Equipping also updates the static skin index for that place, so the running game and the
        // store agree without a reload.
        EXPECT_EQ(c.first ? PlayerController::currentSkin1 : PlayerController::currentSkin2, c.equipped);
    }
}

TEST_F(CarouselScreenTest, ALockedCharacterShowsHowItIsWon) {
    // Equip and action never show together: an owned character can be equipped, a locked one gets
    // the action button, which is live only where there is somewhere to go.
    const struct {
        int index;
        bool epic, locked, challengeOnly, equip, action, actionLive;
    } cases[] = {
        {0, false, false, false, true, false, false},  // owned from the start
        {1, false, true, false, false, true, false},   // common: won in play, nothing to press
        {2, true, true, false, false, true, false},    // legendary: the epic panel too
        {4, false, false, true, false, true, true},    // only won in challenges: go there
    };
    BuildCarousel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        RectTransformOf(carousel->playerLocator->gameObject())
            ->SetAnchoredPosition({CharacterSelect::CentredX(c.index, 5, 200), 0});
        Frame();
        ASSERT_EQ(carousel->current, c.index);
        EXPECT_EQ(epic->activeSelf(), c.epic);
        EXPECT_EQ(locked->activeSelf(), c.locked);
        EXPECT_EQ(challengeOnly->activeSelf(), c.challengeOnly);
        EXPECT_EQ(equip->gameObject()->activeSelf(), c.equip);
        EXPECT_EQ(action->gameObject()->activeSelf(), c.action);
        // Whether the button is live is compared only while it is shown.
        if (c.action) EXPECT_EQ(action->interactable, c.actionLive);
    }
    // The loop ended on index 4, so this click belongs to the challenge-only character. Keep that
    // row last. A count of exactly 1 also shows that merely centring characters opened nothing.
    action->onClick.Invoke();
    EXPECT_EQ(challenge.levelSelects.size(), 1u) << "the challenge-only character's button opens challenge mode";
}

TEST_F(CarouselScreenTest, AStepEasesToTheNeighbourAndAFrameOnScreenClearsTheNewCharacterFlag) {
    BuildCarousel();
    // Set after BuildCarousel, which already runs a frame and would have cleared it.
    StoredKeys::WriteFlag(StoredKeys::NewCharacter, true);
    const int start = carousel->CentredCharacter();
    carousel->NextCharacter();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(carousel->CentredCharacter(), start + 1);
    // Compared as an exact float, so the easing must land on the centre within the 20 frames, not
    // just come near it.
    EXPECT_FLOAT_EQ(RowX(), CharacterSelect::CentredX(start + 1, 5, 200));
    EXPECT_FALSE(StoredKeys::ReadFlag(StoredKeys::NewCharacter));
    carousel->PreviousCharacter();
    // Called again with no frame between, so the second step must count from the first one's
    // target, not from where the row still is: start + 1 goes to start - 1. If start is 0 the row
    // stops at the first character, hence the max.
    carousel->PreviousCharacter();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(carousel->CentredCharacter(), std::max(start - 1, 0));
}

}  // namespace
}  // namespace tw::test
