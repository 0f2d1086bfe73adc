/*
 * Checks that a CoroutineTarget announces itself through the static Inst, that the newest one
 * wins, and that it can run a sequence while another object is inactive. Each test builds its own
 * scene and drives it by hand.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "util/coroutine_target.h"
#include "util/quill_utils.h"

namespace tw {
namespace {

class CoroutineTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // Inst is static and would otherwise carry over from an earlier test.
        CoroutineTarget::Inst = nullptr;
    }
    Scene scene;
};

TEST_F(CoroutineTargetTest, PublishesItselfWhileItLives) {
    auto* first = scene.CreateGameObject("Host")->AddComponent<CoroutineTarget>();
    EXPECT_EQ(CoroutineTarget::Inst, first);
    auto* second = scene.CreateGameObject("Host2")->AddComponent<CoroutineTarget>();
    EXPECT_EQ(CoroutineTarget::Inst, second);
    scene.DestroyImmediate(first->gameObject());
    EXPECT_EQ(CoroutineTarget::Inst, second);  // the older one leaves the newer in place
    scene.DestroyImmediate(second->gameObject());
    EXPECT_EQ(CoroutineTarget::Inst, nullptr);
}

TEST_F(CoroutineTargetTest, RunsSequencesForHiddenObjects) {
    scene.CreateGameObject("Host")->AddComponent<CoroutineTarget>();
    struct Habitat : Behaviour {};
    GameObject* habitat = scene.CreateGameObject("Habitat");
    habitat->AddComponent<Habitat>();
    habitat->SetActive(false);
    int done = 0;
    // The sequence belongs to the active host, so the inactive habitat does not hold it up, and
    // one frame is enough to finish it.
    CoroutineTarget::Inst->StartCoroutine(QuillUtils::NextFrame([&] { ++done; }));
    scene.Frame(0.1f);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace tw
