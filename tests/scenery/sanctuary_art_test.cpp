// The sanctuary's art: each habitat template has the parts the sanctuary code looks up by name,
// its upgrade levels grow, everything in it stands on its floor inside its fence and out of the
// animals' walking rectangle; the animals' animation set bobs any model without touching its
// transform; the gallery scene runs in the real binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/register.h"
#include "platform/anim/anim_library.h"
#include "platform/anim/animator.h"
#include "platform/content/content.h"
#include "platform/render/camera.h"
#include "platform/render/model.h"
#include "platform/render/model_renderer.h"
#include "platform/render/skybox.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "support/run_game.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// These names go to Content::Template; the tests that loop over them open a SCOPED_TRACE first, so
// a failure says which habitat it belongs to.
const char* const kHabitats[] = {"Habitat_Savannah", "Habitat_Jungle", "Habitat_Arctic"};
// UpgradeArt must have this many children, Level0 to Level4. The gallery test names Level4 as the
// last one, so the two change together.
constexpr int kLevels = 5;

// Time, the model cache and the animation library are shared by the whole process, so the fixture
// resets them around each test instead of trusting what an earlier test left.
class SanctuaryArtTest : public ::testing::Test {
protected:
    // Components are registered before the project loads. A failed ASSERT here makes gtest skip
    // the test body, yet TearDown still runs and has to cope with content in whatever state it
    // reached.
    void SetUp() override {
        RegisterGameComponents();
        Time::Reset();
        Models::ClearCache();
        content = std::make_unique<Content>(TW_TEST_DATA_DIR);
        ASSERT_TRUE(content->LoadProject());
        // The library keeps its own data directory apart from Content's, so both must be pointed
        // at the same test data before an animator asks for a controller.
        AnimationLibrary::Get().SetDataDir(TW_TEST_DATA_DIR);
        AnimationLibrary::Get().Clear();
    }
    // Content is released before the model cache is emptied, and the library's directory is
    // blanked so that the next test cannot lean on this one's.
    void TearDown() override {
        content.reset();
        Models::ClearCache();
        AnimationLibrary::Get().SetDataDir({});
    }
    // Turns each recorded error into a non-fatal failure, so one run lists them all. Tests call it
    // last, after their own template lookups.
    void ExpectNoErrors() {
        for (const auto& e : content->errors()) ADD_FAILURE() << e.ToString();
    }
    // The models under an object (itself included), with their renderers.
    static void Renderers(Transform* t, std::vector<ModelRenderer*>& out) {
        // Goes depth first, parent before children, and appends to out without clearing it, so
        // callers pass a fresh vector. It does not look at the active flag: levels 1 to 4 are
        // switched off in the template and must still be measured.
        if (auto* r = t->gameObject()->GetComponent<ModelRenderer>()) out.push_back(r);
        for (int i = 0; i < t->childCount(); ++i) Renderers(t->GetChild(i), out);
    }
    std::unique_ptr<Content> content;
};

// The rectangle of the fence: the extent of the fence runs' positions.
struct Rect2 {
    // Starts inside out, so the first Add sets both ends of each axis. With nothing added, the
    // width is hugely negative and Inside rejects ordinary points.
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    // Works on the floor plane and ignores y.
    void Add(Vector3 p) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    // Edges count as inside, and a positive margin shrinks the rectangle: with x from -5 to 5 and
    // a margin of 0.5, x must lie between -4.5 and 4.5.
    bool Inside(Vector3 p, float margin = 0) const {
        return p.x >= x0 + margin && p.x <= x1 - margin && p.z >= z0 + margin && p.z <= z1 - margin;
    }
};

TEST_F(SanctuaryArtTest, EachHabitatHasThePartsTheSanctuaryLooksUp) {
    for (const char* name : kHabitats) {
        SCOPED_TRACE(name);
        // The template itself is inspected, with no instance made, so the test sees the authored
        // values before any component has run.
        GameObject* tpl = content->Template(name);
        ASSERT_NE(tpl, nullptr);
        Transform* root = tpl->transform();
        // This loop is the null check for the whole test: the Find calls below use their results
        // straight away, so a missing part has to stop the test here.
        for (const char* child : {"Ground", "Fences", "UpgradeArt", "CoinPiles", "CharacterHolder", "Bounds"})
            ASSERT_NE(root->Find(child), nullptr) << child;
        Transform* art = root->Find("UpgradeArt");
        // Fatal, because the loop below indexes the children up to kLevels.
        ASSERT_EQ(art->childCount(), kLevels);
        for (int k = 0; k < kLevels; ++k) {
            EXPECT_EQ(art->GetChild(k)->gameObject()->name(), "Level" + std::to_string(k));
            // Exactly one level may be active; two at once would draw one look on top of another.
            EXPECT_EQ(art->GetChild(k)->gameObject()->activeSelf(), k == 0) << "a new habitat shows its first level";
        }
        Transform* piles = root->Find("CoinPiles");
        ASSERT_EQ(piles->childCount(), 3) << "the pile refresh needs exactly three";
        // The order counts as well as the names, since the piles are compared by child index.
        const char* sizes[] = {"Small", "Medium", "Large"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(piles->GetChild(i)->gameObject()->name(), sizes[i]);
            // The renderer must sit on the pile object itself; one on a child would not satisfy
            // this.
            EXPECT_NE(piles->GetChild(i)->gameObject()->GetComponent<ModelRenderer>(), nullptr);
        }
        Transform* holder = root->Find("CharacterHolder");
        EXPECT_EQ(holder->childCount(), 0);
        // With no offset here and unit scale below, a position given inside the holder is also a
        // position in the habitat.
        EXPECT_EQ(holder->localPosition(), Vector3(0, 0, 0)) << "animals are placed in the habitat's own space";
        EXPECT_EQ(holder->localScale(), Vector3(1, 1, 1));
        Transform* bounds = root->Find("Bounds");
        EXPECT_EQ(bounds->childCount(), 0);
        // Bounds is an empty object whose scale is the size of the walking rectangle and whose
        // position is its centre: a scale x of 6 at x 0 means a walk from -3 to 3.
        EXPECT_GT(bounds->localScale().x, 4.0f) << "room for a few animals 1 to 3 units long";
        EXPECT_GT(bounds->localScale().z, 3.0f);
        EXPECT_EQ(bounds->localPosition().y, 0.0f) << "animals walk on the floor";
    }
    ExpectNoErrors();
}

// Every level is a full look with more, and bigger, things than the one before.
TEST_F(SanctuaryArtTest, UpgradeLevelsGrow) {
    for (const char* name : kHabitats) {
        SCOPED_TRACE(name);
        GameObject* tpl = content->Template(name);
        ASSERT_NE(tpl, nullptr);
        Transform* art = tpl->transform()->Find("UpgradeArt");
        ASSERT_NE(art, nullptr);
        // Starting both at zero makes level 0 prove something too: it needs at least one renderer
        // and a box with some volume.
        size_t lastCount = 0;
        float lastVolume = 0;
        for (int k = 0; k < kLevels; ++k) {
            std::vector<ModelRenderer*> items;
            Renderers(art->GetChild(k), items);
            float volume = 0;
            for (ModelRenderer* r : items) {
                // Adds up the bounding boxes as a rough measure of size. Overlaps count twice, and
                // a perfectly flat item adds to the count but not to the volume.
                const Vector3 s = r->bounds().size();
                volume += s.x * s.y * s.z;
            }
            EXPECT_GT(items.size(), lastCount) << "level " << k << " adds things";
            // The growth compounds: if level 0 measures 10, level 1 must pass 11.5, and by level 4
            // the total is more than 1.7 times the first.
            EXPECT_GT(volume, lastVolume * 1.15f) << "level " << k << " is plainly bigger";
            lastCount = items.size();
            lastVolume = volume;
        }
    }
}

// Art and piles stand on the floor inside the fence, and outside the rectangle the animals walk
// in (they would walk through a hut); the floor reaches past the fence all round.
TEST_F(SanctuaryArtTest, EverythingStandsOnTheFloorInsideTheFenceAndOutOfTheWalk) {
    for (const char* name : kHabitats) {
        SCOPED_TRACE(name);
        GameObject* tpl = content->Template(name);
        ASSERT_NE(tpl, nullptr);
        Transform* root = tpl->transform();
        Rect2 fence;
        for (int i = 0; i < root->Find("Fences")->childCount(); ++i) {
            Transform* run = root->Find("Fences")->GetChild(i);
            const std::string& n = run->gameObject()->name();
            // Searching with rfind from position 0 can match only at the start, so this is a
            // prefix test. Children of Fences with other names do not widen the rectangle.
            for (const char* side : {"Back", "Front", "Left", "Right"})
                if (n.rfind(side, 0) == 0) fence.Add(run->localPosition());
        }
        // Also catches the case where no run matched a side name, as the untouched rectangle has a
        // negative width.
        ASSERT_GT(fence.x1 - fence.x0, 8.0f);
        Transform* b = root->Find("Bounds");
        const Vector3 c = b->localPosition(), s = b->localScale();
        Rect2 walk;
        // Two opposite corners are enough for a rectangle aligned with the axes: a centre of 1 and
        // a size of 6 give -2 to 4.
        walk.Add({c.x - s.x / 2, 0, c.z - s.z / 2});
        walk.Add({c.x + s.x / 2, 0, c.z + s.z / 2});
        // Both rectangles are aligned with the axes, so if these two corners are inside, the whole
        // walk is.
        EXPECT_TRUE(fence.Inside({walk.x0, 0, walk.z0}, 0.5f) && fence.Inside({walk.x1, 0, walk.z1}, 0.5f))
            << "the walk keeps half a unit inside the fence";
        std::vector<ModelRenderer*> floor;
        Renderers(root->Find("Ground"), floor);
        ASSERT_FALSE(floor.empty());
        // The box is seeded from a real floor piece, not a default box, which could pull some
        // unrelated point into the extent. The ASSERT above makes index 0 valid.
        Bounds fb = floor[0]->bounds();
        for (ModelRenderer* r : floor) {
            fb.Encapsulate(r->bounds().min());
            fb.Encapsulate(r->bounds().max());
        }
        EXPECT_LT(fb.min().x, fence.x0 - 0.5f);
        EXPECT_GT(fb.max().x, fence.x1 + 0.5f);
        EXPECT_LT(fb.min().z, fence.z0 - 0.5f);
        EXPECT_GT(fb.max().z, fence.z1 + 0.5f);
        // The tolerance leaves room for uneven ground: the highest point of the floor may lie up
        // to 0.35 above or below zero.
        EXPECT_NEAR(fb.max().y, 0.0f, 0.35f) << "the floor's top is the habitat's y 0";

        // Collects the direct children of each level, hidden levels included, and the coin piles
        // as one group. Parts deeper down follow the object they belong to and are not placed on
        // their own.
        std::vector<Transform*> things;
        Transform* art = root->Find("UpgradeArt");
        for (int k = 0; k < art->childCount(); ++k)
            for (int i = 0; i < art->GetChild(k)->childCount(); ++i) things.push_back(art->GetChild(k)->GetChild(i));
        things.push_back(root->Find("CoinPiles"));
        for (Transform* t : things) {
            // An item's position is relative to its level, so the level's offset is added.
            // CoinPiles hangs from the root, and its local position already is the habitat
            // position.
            const Vector3 p = t->localPosition() + (t->parent() == root ? Vector3() : t->parent()->localPosition());
            const std::string where = t->parent()->gameObject()->name() + "/" + t->gameObject()->name();
            EXPECT_EQ(p.y, 0.0f) << where << " floats or sinks";
            // The test is on the object's origin, not its outline, which is why 0.3 is kept free
            // along the fence.
            EXPECT_TRUE(fence.Inside(p, 0.3f)) << where << " stands on or outside the fence at " << p.x << ", " << p.z;
            // Inside accepts the edge, so something standing exactly on the border of the walk
            // fails too.
            EXPECT_FALSE(walk.Inside(p)) << where << " stands where the animals walk, at " << p.x << ", " << p.z;
        }
    }
}

// The animals' set: idle while "Walking" is false, the walk while it is true, a hop on "Tap"
// that goes back to what it was doing; on any character model it moves the model inside its
// object, never the object, whose place, turn and scale the sanctuary sets.
TEST_F(SanctuaryArtTest, TheAnimalSetIdlesWalksAndHopsAnyModelInsideItsObject) {
    // One controller is tried on three different models, to show that the set does not depend on
    // the parts of a particular one.
    const char* models[] = {"characters/achiles_adult", "characters/dodo_cub", "characters/caribou_teen"};
    Scene scene;
    for (const char* m : models) {
        SCOPED_TRACE(m);
        GameObject* animal = scene.CreateGameObject("Animal");
        auto* r = animal->AddComponent<ModelRenderer>();
        r->model = m;
        ASSERT_NE(r->asset(), nullptr);
        // A place away from the origin and a scale other than 1 make the equality checks at the
        // end mean something: an animation that wrote to the transform would replace these values.
        animal->transform()->SetLocalPosition({2, 0, 1});
        animal->transform()->SetLocalScale({1.3f, 1.3f, 1.3f});
        auto* anim = animal->AddComponent<Animator>();
        anim->SetController("sanctuary_animal");
        ASSERT_TRUE(anim->hasController());
        ASSERT_TRUE(anim->HasParameter("Walking"));
        ASSERT_TRUE(anim->HasParameter("Tap"));
        auto state = [&] { return anim->GetCurrentAnimatorStateInfo(0).name; };
        // The hop's range starts at 0, the resting height, while the idle and walk ranges start
        // inside out so that only sampled values count.
        float lowest = 0, highest = 0, lowWalk = 1e9f, highWalk = -1e9f, idleLow = 1e9f, idleHigh = -1e9f;
        // Samples two seconds of idling. Idle shows in the root pose's scale; the walk and the hop
        // below are read from its height.
        for (int i = 0; i < 40; ++i) {
            anim->Update(0.05f);
            idleLow = std::min(idleLow, r->rootPose.scale.y), idleHigh = std::max(idleHigh, r->rootPose.scale.y);
        }
        EXPECT_EQ(state(), "Idle");
        EXPECT_GT(idleHigh - idleLow, 0.02f) << "idle breathes";
        anim->SetBool("Walking", true);
        for (int i = 0; i < 40; ++i) {
            anim->Update(0.025f);
            lowWalk = std::min(lowWalk, r->rootPose.position.y), highWalk = std::max(highWalk, r->rootPose.position.y);
        }
        EXPECT_EQ(state(), "Walk");
        EXPECT_GT(highWalk - lowWalk, 0.05f) << "the walk bobs";
        EXPECT_GE(lowWalk, 0.0f) << "feet never sink below the floor";
        anim->SetTrigger("Tap");
        // A tiny step is enough to take the trigger and enter the state, and leaves nearly the
        // whole hop for the sampling loop.
        anim->Update(0.01f);
        EXPECT_EQ(state(), "Tap");
        // Watches 0.4 seconds, so the top of the hop has to fall within that time.
        for (int i = 0; i < 20; ++i) {
            anim->Update(0.02f);
            highest = std::max(highest, r->rootPose.position.y), lowest = std::min(lowest, r->rootPose.position.y);
        }
        EXPECT_GT(highest, 0.3f) << "a tap hops";
        EXPECT_GE(lowest, 0.0f);
        // Two more seconds let the hop run out. Walking is still true, so the way back must lead
        // to Walk, not Idle.
        for (int i = 0; i < 40; ++i) anim->Update(0.05f);
        EXPECT_EQ(state(), "Walk") << "back to walking after the hop";
        // The flag is cleared together with the tap, so this hop must return by the current value
        // of Walking and not by the state it left.
        anim->SetBool("Walking", false);
        anim->SetTrigger("Tap");
        for (int i = 0; i < 60; ++i) anim->Update(0.05f);
        EXPECT_EQ(state(), "Idle") << "back to idling after the hop";
        // Compared exactly, without tolerance: the pose may move the model, but these values must
        // not have been written at all.
        EXPECT_EQ(animal->transform()->localPosition(), Vector3(2, 0, 1));
        EXPECT_EQ(animal->transform()->localScale(), Vector3(1.3f, 1.3f, 1.3f));
        scene.Destroy(animal);
    }
    EXPECT_TRUE(AnimationLibrary::Get().errors().empty());
}

// Collecting fires "Tap" on the habitat's own animator: the coin pile jumps and pops, then rests
// at its place and size again.
TEST_F(SanctuaryArtTest, TheCoinPileJumpsWhenTheHabitatIsTapped) {
    Scene scene;
    for (const char* name : kHabitats) {
        SCOPED_TRACE(name);
        GameObject* tpl = content->Template(name);
        ASSERT_NE(tpl, nullptr);
        // A copy is animated, because the clip moves the CoinPiles transform itself and the
        // template should keep its authored values.
        GameObject* habitat = scene.Instantiate(tpl);
        auto* anim = habitat->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_TRUE(anim->hasController());
        ASSERT_TRUE(anim->HasParameter("Tap"));
        Transform* piles = habitat->transform()->Find("CoinPiles");
        // Taken before the first Update, so it is the authored place and not one the animation has
        // already touched.
        const Vector3 rest = piles->localPosition();
        anim->Update(0.1f);
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
        anim->SetTrigger("Tap");
        // These start at the resting height and scale, so each grows only if the clip goes beyond
        // rest.
        float highest = rest.y, widest = 1;
        for (int i = 0; i < 10; ++i) {
            anim->Update(0.03f);
            highest = std::max(highest, piles->localPosition().y);
            widest = std::max(widest, piles->localScale().x);
        }
        EXPECT_GT(highest, rest.y + 0.2f);
        EXPECT_GT(widest, 1.1f);
        // One more second for the clip to end. The pile must come back exactly, or repeated taps
        // would let it drift.
        for (int i = 0; i < 20; ++i) anim->Update(0.05f);
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
        EXPECT_EQ(piles->localPosition(), rest);
        EXPECT_EQ(piles->localScale(), Vector3(1, 1, 1));
        scene.Destroy(habitat);
    }
    EXPECT_TRUE(AnimationLibrary::Get().errors().empty());
    ExpectNoErrors();
}

// The sky template marks the three habitat places along +x and carries the camera the art was
// designed for: orthographic, looking down from the front.
TEST_F(SanctuaryArtTest, TheSkyMarksTheHabitatPlacesAndTheDesignedCamera) {
    GameObject* sky = content->Template("SanctuarySky");
    ASSERT_NE(sky, nullptr);
    EXPECT_NE(sky->GetComponent<SkyBox>(), nullptr);
    Transform* slots = sky->transform()->Find("Slots");
    ASSERT_NE(slots, nullptr);
    // More slots are allowed, but the first three must come in this order, as they are read by
    // index.
    ASSERT_GE(slots->childCount(), 3);
    const char* order[] = {"Savannah", "Jungle", "Arctic"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slots->GetChild(i)->gameObject()->name(), order[i]);
    // Only the distance between neighbours is fixed, so the whole row may be moved without
    // breaking the test.
    const float gap = slots->GetChild(1)->localPosition().x - slots->GetChild(0)->localPosition().x;
    EXPECT_GT(gap, 14.0f) << "a habitat's floor is 14 wide: they must not overlap";
    EXPECT_FLOAT_EQ(slots->GetChild(2)->localPosition().x - slots->GetChild(1)->localPosition().x, gap);
    Transform* design = sky->transform()->Find("DesignCamera");
    ASSERT_NE(design, nullptr);
    EXPECT_FALSE(design->gameObject()->activeSelf()) << "a record, not a second camera";
    auto* cam = design->gameObject()->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    // Turns the local +z axis by the camera's rotation. Pitched 30 degrees down without any turn,
    // it gives (0, -0.5, 0.87), which passes both limits.
    const Vector3 forward = design->rotation() * Vector3(0, 0, 1);
    EXPECT_LT(forward.y, -0.3f) << "it looks down";
    EXPECT_GT(forward.z, 0.5f) << "from the front";
    // It looks at the savannah habitat's place, the first slot.
    Transform* target = design->Find("Target");
    ASSERT_NE(target, nullptr);
    // World positions are used because the target hangs under the camera and the slot under Slots,
    // so their local values do not compare.
    const Vector3 aim = target->position() - slots->GetChild(0)->position();
    EXPECT_LT(aim.magnitude(), 0.05f) << aim.x << ", " << aim.y << ", " << aim.z;
    ExpectNoErrors();
}

// Commands go in as one JSON object per line and the answers are read back by index, so adding or
// removing a command shifts the numbers used below.
TEST(SanctuaryGallery, ShowsTheHabitatsAtEachLevelWithoutAContentProblem) {
    TempDir dir;
    const std::string first = (dir.path() / "first.png").string(), third = (dir.path() / "third.png").string();
    GameRun r = RunGame(dir, "--headless --seed 3 --scene sanctuary_gallery --window 540x480 --data-dir " +
                                 (dir.path() / "data").string(),
                        "{\"cmd\":\"wait\",\"frames\":3}\n"
                        "{\"cmd\":\"find\",\"object\":\"Savannah0/UpgradeArt/Level0\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"Arctic4/UpgradeArt/Level4\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"Arctic4/CoinPiles/Large\"}\n"
                        "{\"cmd\":\"screenshot\",\"path\":\"" + first + "\"}\n"
                        "{\"cmd\":\"invoke\",\"object\":\"Jungle0\",\"method\":\"Play\",\"args\":[\"Level2\"]}\n"
                        "{\"cmd\":\"wait\",\"frames\":2}\n"
                        "{\"cmd\":\"find\",\"object\":\"Jungle0/UpgradeArt/Level2\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"Jungle0/UpgradeArt/Level0\"}\n"
                        "{\"cmd\":\"screenshot\",\"path\":\"" + third + "\"}\n"
                        "{\"cmd\":\"log\"}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    ASSERT_EQ(a.size(), 11u) << r.out;
    // The fallback value is always the failing one, so an answer that lacks the field fails as
    // well.
    for (const auto& line : a) EXPECT_TRUE(line.value("ok", false)) << line.dump();
    EXPECT_TRUE(a[1].value("active", false));
    EXPECT_TRUE(a[2].value("active", false));
    EXPECT_TRUE(a[3].value("active", false));
    EXPECT_TRUE(a[7].value("active", false));
    // Here the fallback is true, since the expected value is false: Level0 must be reported as
    // hidden once Level2 is shown.
    EXPECT_FALSE(a[8].value("active", true));
    // An empty or single-colour picture compresses to very little, so the size is a cheap sign
    // that something was drawn.
    EXPECT_GT(fs::file_size(first), 10000u);
    EXPECT_NE(Slurp(first), Slurp(third)) << "the jungle's level changed on screen";
    // The log is asked for last, so it covers the level change and both screenshots.
    EXPECT_TRUE(a[10]["lines"].empty()) << a[10].dump();
}

}  // namespace
}  // namespace tw::test
