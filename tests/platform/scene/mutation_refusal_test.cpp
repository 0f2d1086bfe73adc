// Changes that would disturb a walk in progress are refused, and the error names the fix.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "support/recorder.h"

namespace tw {
namespace {

using test::Recorder;

// The errors logged since `after`, joined.
std::string ErrorsSince(uint64_t after) {
    std::string out;
    // Joining gives one string to search, so a check does not depend on which line holds the text
    // or on how many errors were logged.
    for (const LogLine& l : LogSystem::Since(after, LogLevel::Error)) out += l.text + "\n";
    return out;
}

TEST(MutationRefusalTest, CreatingObjectsWhileTheSceneIsTornDownIsRefused) {
    // Both pointers start at a dummy non-null value, so the null checks below prove that the hook
    // ran and that each refused call returned null.
    GameObject* made = reinterpret_cast<GameObject*>(1);
    GameObject* copied = reinterpret_cast<GameObject*>(1);
    uint64_t before = 0;
    {
        auto scene = std::make_unique<Scene>("doomed");
        GameObject* original = scene->CreateGameObject("Original");
        auto* r = scene->CreateGameObject("Leaver")->AddComponent<Recorder>();
        // The hook keeps the raw scene pointer by value, because it runs while the unique_ptr that
        // owns the scene is being destroyed.
        r->onDisable = [&, s = scene.get(), original](Recorder&) {
            made = s->CreateGameObject("Smoke");
            copied = s->Instantiate(original);
        };
        // Last statement of the block, so the errors counted from here come from the teardown and
        // not from building the scene.
        before = LogSystem::LastSeq();
    }
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(copied, nullptr);
    const std::string errors = ErrorsSince(before);
    EXPECT_NE(errors.find("'Smoke' is not created"), std::string::npos) << errors;
    EXPECT_NE(errors.find("tearingDown()"), std::string::npos) << errors;
}

TEST(MutationRefusalTest, AnEndOfFrameCallbackCannotAddAnother) {
    Scene scene;
    int outer = 0, inner = 0;
    // The callback stays registered from frame to frame, which is why `outer` reaches 2. Had the
    // nested add been put off instead of refused, the second frame would have raised `inner` to 1.
    scene.AddEndOfFrameCallback([&] {
        ++outer;
        scene.AddEndOfFrameCallback([&] { ++inner; });
    });
    const uint64_t before = LogSystem::LastSeq();
    scene.Frame(1.0f / 60);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 0);
    const std::string errors = ErrorsSince(before);
    EXPECT_NE(errors.find("add it from Start or Update"), std::string::npos) << errors;
}

// DestroyImmediate from each callback of an activation walk; the victim is a later sibling the
// walk has still to visit.
struct WalkCase {
    const char* name;
    // Chooses the direction of the walk: false runs the hook while the root is switched on, true
    // while it is switched off.
    bool fromDisable;
};

class ImmediateDestroyInWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ImmediateDestroyInWalk, IsRefusedAndTheVictimLives) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Root");
    root->SetActive(false);
    // The killer is created before the victim under the same root, so the walk reaches it first
    // and the victim is still ahead.
    auto* killer = scene.CreateGameObject("Killer", root->transform())->AddComponent<Recorder>();
    GameObject* victim = scene.CreateGameObject("Victim", root->transform());
    // Turns false once the object is destroyed, which the raw pointer could not show.
    Ref<GameObject> victimRef(victim);
    auto hook = [&](Recorder&) { scene.DestroyImmediate(victim); };
    if (GetParam().fromDisable) {
        // Switched on before the hook is installed, so just the later switch-off runs it.
        root->SetActive(true);
        killer->onDisable = hook;
    } else {
        killer->onEnable = hook;
    }
    const uint64_t before = LogSystem::LastSeq();
    // Sets off the walk under test: SetActive(true) for the OnEnable case, SetActive(false) for
    // OnDisable.
    root->SetActive(!GetParam().fromDisable);
    EXPECT_TRUE(victimRef);
    const std::string errors = ErrorsSince(before);
    EXPECT_NE(errors.find("use Destroy"), std::string::npos) << errors;
    // Outside a walk it goes at once.
    scene.DestroyImmediate(victim);
    EXPECT_FALSE(victimRef);
}

// The last argument names each instance after its case, so a failure reads OnEnable or OnDisable
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Walks, ImmediateDestroyInWalk,
                         ::testing::Values(WalkCase{"OnEnable", false}, WalkCase{"OnDisable", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Marker : Behaviour {
    // Visits by the walk; anything but 1 at the end means a child was skipped or seen twice.
    int seen = 0;
};

TEST(MutationRefusalTest, ReorderingChildrenWhileTheyAreWalkedIsRefused) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Root");
    Transform* a = scene.CreateGameObject("A", root->transform())->transform();
    Transform* b = scene.CreateGameObject("B", root->transform())->transform();
    Transform* c = scene.CreateGameObject("C", root->transform())->transform();
    for (Transform* t : {a, b, c}) t->gameObject()->AddComponent<Marker>();
    GameObject* elsewhere = scene.CreateGameObject("Elsewhere");

    const uint64_t before = LogSystem::LastSeq();
    root->ForEachComponentInChildren<Marker>(false, [&](Marker* m) {
        ++m->seen;
        // All four changes are tried during the visit to the first child, while B and C are still
        // to come. Carried out, they would make the walk skip, repeat or touch a destroyed child.
        if (m->gameObject()->transform() == a) {
            c->SetAsFirstSibling();
            b->SetParent(elsewhere->transform());
            root->transform()->DetachChildren();
            scene.DestroyImmediate(b->gameObject());
        }
    });
    // Every child was visited once, in its old order, and none moved.
    for (Transform* t : {a, b, c}) EXPECT_EQ(t->gameObject()->GetComponent<Marker>()->seen, 1) << t->name();
    // Asserted, because the GetChild calls below need the three children to be there.
    ASSERT_EQ(root->transform()->childCount(), 3);
    EXPECT_EQ(root->transform()->GetChild(0), a);
    EXPECT_EQ(root->transform()->GetChild(2), c);
    // The mark must drop when the walk ends, or the reorder at the bottom would be refused as
    // well.
    EXPECT_FALSE(root->transform()->childrenWalked());
    const std::string errors = ErrorsSince(before);
    // Each refused call has its own message naming the object concerned, so the four searches show
    // that none of the calls was silently ignored.
    EXPECT_NE(errors.find("Cannot reorder 'C'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Cannot take away 'B'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Cannot detach the children of 'Root'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("DestroyImmediate of 'B'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("move it after"), std::string::npos) << errors;

    // After the walk the same changes go through.
    c->SetAsFirstSibling();
    // C goes from index 2 to index 0, the very move that was refused during the walk.
    EXPECT_EQ(root->transform()->GetChild(0), c);
}

}  // namespace
}  // namespace tw
