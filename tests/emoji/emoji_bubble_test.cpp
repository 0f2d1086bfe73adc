// Emoji bubbles over an animal: a new one fades the one on show out before it pops in, a faded
// bubble goes back to the pool at the end of its fade, and requests by name show their picture.
#include <gtest/gtest.h>

#include "emoji/emoji_handler.h"
#include "emoji/emoji_popup.h"
#include "platform/anim/anim_library.h"
#include "platform/anim/animator.h"
#include "platform/gui/canvas.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"

namespace tw::test {
namespace {

// Steps a scene in sixtieths of a second and follows bubbles from the handler's pool to the screen
// and back. A request takes a bubble out of emojiBubbles, makes it activeEmoji and pops it in; a
// fade ends with the clip's ReturnToStack event, which puts the bubble back and switches it off.
// The controller here is a small stand-alone one whose fade lasts 0.3 s, or 18 frames, and the
// frame counts in the tests are chosen around that. Collected names go to Prefs, which is cleared
// around each test together with the handler's class state.
const nlohmann::json kBubbleController = nlohmann::json::parse(R"({
  "parameters": [{"name": "PopIn", "type": "Trigger"}, {"name": "FadeOut", "type": "Trigger"}],
  "defaultState": "Hidden",
  "anyStateTransitions": [{"to": "PopIn", "conditions": [{"parameter": "PopIn", "mode": "Trigger"}]},
                          {"to": "FadeOut", "conditions": [{"parameter": "FadeOut", "mode": "Trigger"}]}],
  "states": [{"name": "Hidden"}, {"name": "PopIn", "clip": "in"}, {"name": "FadeOut", "clip": "out"}],
  "clips": [{"name": "in", "length": 0.2},
            {"name": "out", "length": 0.3, "events": [{"time": 0.3, "method": "ReturnToStack"}]}]
})");

class EmojiBubbleTest : public ::testing::Test {
protected:
    Scene scene{"emoji"};
    EmojiHandler* handler = nullptr;
    std::vector<EmojiPopup*> bubbles;

    void SetUp() override {
        Prefs::DeleteAll();
        EmojiHandler::ResetClassState();
        GameObject* layer = scene.CreateGameObject("BubbleLayer");
        layer->AddComponent<RectTransform>();
        layer->AddComponent<Canvas>();
        GameObject* animal = scene.CreateGameObject("Animal");
        // Inactive until the handler has its layer, pictures and pool, so that it does not start
        // half set up.
        animal->SetActive(false);
        handler = animal->AddComponent<EmojiHandler>();
        // Must equal the name given to the layer object above.
        handler->bubbleLayer = "BubbleLayer";
        handler->emojis = {{"Coin", "Emoji_Coin"}, {"MoneyBag", "Emoji_MoneyBag"}};
        // Two bubbles in the pool, as the handler keeps them once made.
        for (int i = 0; i < 2; ++i) {
            GameObject* g = scene.CreateGameObject("Bubble" + std::to_string(i), layer->transform());
            g->AddComponent<RectTransform>();
            auto* anim = g->AddComponent<Animator>();
            anim->SetController(AnimationLibrary::Get().ParseController(kBubbleController, "bubble", "test.json"));
            auto* p = g->AddComponent<EmojiPopup>();
            p->animator = anim;
            // One second, or 60 frames. The frame counts in the tests below depend on it.
            p->idleTime = 1.0f;
            // A bubble waiting in the pool is inactive; the tests read activeSelf to tell whether
            // it has gone back.
            g->SetActive(false);
            handler->emojiBubbles.emplace_back(p);
            bubbles.push_back(p);
        }
        animal->SetActive(true);
        // One frame after activation, so that start-up work is done before the first request.
        Frames(1);
    }
    void TearDown() override {
        Prefs::DeleteAll();
        EmojiHandler::ResetClassState();
    }
    // A fixed step makes the timing independent of the machine: 60 frames are one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
    static bool In(EmojiPopup* p, const char* state) {
        return p->animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
};

TEST_F(EmojiBubbleTest, ANewBubbleFadesTheShownOneOutBeforeItPopsIn) {
    handler->CreateEmoji("Emoji_Coin");
    // The animator needs a frame to act on a trigger, so its state is read after two.
    Frames(2);
    EmojiPopup* first = handler->activeEmoji.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->active);
    EXPECT_TRUE(In(first, "PopIn"));

    handler->CreateEmoji("Emoji_MoneyBag");
    EmojiPopup* second = handler->activeEmoji.get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the second comes from the pool, not the fading one";
    // No frame has run since the second request, so the swap of the active flags happens within
    // CreateEmoji itself.
    EXPECT_FALSE(first->active) << "the first fades out";
    Frames(2);
    EXPECT_TRUE(In(first, "FadeOut"));
    EXPECT_TRUE(In(second, "PopIn"));
    EXPECT_TRUE(second->active);

    // With the two frames before, 26 frames or about 0.43 s have passed: more than the 0.3 s fade,
    // less than the second bubble's one second on show.
    Frames(24);  // past the fade
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "a faded bubble goes back to the pool";
    // Of the two bubbles one is back and the other is still on show.
    EXPECT_EQ(handler->emojiBubbles.size(), 1u);
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

TEST_F(EmojiBubbleTest, ABubbleFadesByItselfAfterItsTime) {
    handler->CreateEmoji("Emoji_Coin");
    // Kept as a pointer of the test's own, because activeEmoji is null by the end.
    EmojiPopup* shown = handler->activeEmoji.get();
    // 50 frames are about 0.83 s, short of the idle time; the next 15 bring it to about 1.08 s,
    // just past it.
    Frames(50);
    EXPECT_TRUE(shown->active);
    Frames(15);
    EXPECT_FALSE(shown->active);
    // About 0.42 s, enough for the 0.3 s fade to reach its event at the end.
    Frames(25);
    EXPECT_EQ(handler->activeEmoji.get(), nullptr) << "returned: no bubble on show";
    EXPECT_FALSE(shown->gameObject()->activeSelf());
}

TEST_F(EmojiBubbleTest, RequestsByNameShowTheirPictureAndCollectTheName) {
    handler->DrawEmojisRepeatable("Coin", nullptr);
    ASSERT_NE(handler->activeEmoji.get(), nullptr);
    EXPECT_EQ(handler->activeEmoji->shownPicture, "Emoji_Coin");
    // What is stored is the emoji's name, not its picture's.
    EXPECT_EQ(Prefs::GetString("EmojiUnlocked", ""), "Coin");
    handler->DrawEmojisRepeatable("Coin", nullptr);
    EXPECT_EQ(handler->bubblesShown, 2) << "a repeatable request shows every time";
    handler->DrawEmojis("Coin", nullptr);
    EXPECT_EQ(handler->bubblesShown, 2) << "the other shows a collected emoji no more";
    handler->DrawEmojisRepeatable("Nonesuch", nullptr);
    EXPECT_EQ(handler->bubblesShown, 2) << "an unknown name shows nothing";
    // The two bubbles shown so far used up the pool of two, so the next request has to wait for
    // the first one's fade.
    Frames(25);  // the faded bubble is back in the pool
    handler->DrawEmojis("MoneyBag", nullptr);
    EXPECT_EQ(handler->bubblesShown, 3);
    EXPECT_EQ(handler->activeEmoji->shownPicture, "Emoji_MoneyBag");
    // Names are joined by a plus, with none at the end.
    EXPECT_EQ(Prefs::GetString("EmojiUnlocked", ""), "Coin+MoneyBag");
}

}  // namespace
}  // namespace tw::test
