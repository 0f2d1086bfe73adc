// Dressing the body as a catalogue character: its art, its animator, its trail and its death
// burst colours.
#include <gtest/gtest.h>

#include <memory>

#include "core/player/player_fixture.h"
#include "game/register.h"
#include "platform/content/content.h"

namespace tw::test {
namespace {

// Swaps the landed runner to another of the roster's skin records and checks what hangs on the
// body afterwards. The record is edited through a reference before SwapSkin gets its index, so the
// age or trail name set here is what the swap reads. References to the old art or trail are taken
// before the swap, because afterwards they tell whether that object was destroyed or kept.
// BuildAndLand has to run before the runner or the roster is touched.
class PlayerSkinTest : public PlayerFixture {
protected:
    // Looks the trail up afresh on each call, so after a swap it gives whichever trail the body
    // carries now, or null when there is none.
    GameObject* TrailOf(PlayerObject* body) {
        auto* trail = body->GetComponentInChildren<TrailRenderer>(true);
        return trail ? trail->gameObject() : nullptr;
    }
    // Held by the fixture rather than by the test body, so the templates stay loaded for the whole
    // test. As a derived member it is destroyed before the base fixture's own members.
    std::unique_ptr<Content> content;
};

TEST_F(PlayerSkinTest, SwapSkinBuildsTheArtFromTheCharactersModelForItsAge) {
    BuildAndLand();
    GameSkin& zebra = roster->skinInfo[1];
    // The age picks the model: with age 1 the art and the animator controller both come out as
    // zebra_teen.
    zebra.SetCurrentAge(1);
    const Ref<GameObject> oldArt = runner->characterArt;
    const Vector3 offset = runner->characterArtOffset;
    EXPECT_EQ(offset, Vector3(0.0f, -0.5f, 0.0f));

    runner->SwapSkin(zebra.Index());
    Frame();
    EXPECT_FALSE(oldArt) << "the old art is gone";
    GameObject* art = runner->characterArt.get();
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->transform()->parent(), runner->transform());
    EXPECT_EQ(art->transform()->localPosition(), offset);
    auto* model = art->GetComponent<ModelRenderer>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->model, "characters/zebra_teen");
    auto* anim = art->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->controller, "zebra_teen");
    ASSERT_NE(runner->CurrentSkin(), nullptr);
    EXPECT_EQ(runner->CurrentSkin()->name, "Zebra");
    EXPECT_EQ(runner->CharacterName(), "Zebra");

    // Each recolour slot takes a pair of skin colours as its range: slot 0 runs between the two
    // puff colours, slot 1 between the two burst bit colours.
    auto* recolour = runner->deathPFX->gameObject()->GetComponent<PFXRecolour>();
    EXPECT_EQ(recolour->colors[0].minCol, zebra.puffColors[0]);
    EXPECT_EQ(recolour->colors[0].maxCol, zebra.puffColors[1]);
    EXPECT_EQ(recolour->colors[1].minCol, zebra.explodyBitsColors[0]);
    EXPECT_EQ(recolour->colors[1].maxCol, zebra.explodyBitsColors[1]);
    // The same record by value dresses it alike.
    runner->SwapSkin(roster->skinInfo[0]);
    EXPECT_EQ(runner->characterArt->GetComponent<ModelRenderer>()->model, "characters/achiles_cub");
}

TEST_F(PlayerSkinTest, AMissingTrailTemplateKeepsTheOldTrailAndSaysSo) {
    BuildAndLand();
    GameSkin& zebra = roster->skinInfo[1];
    zebra.playerTrail = "SparkTrail";  // no such template
    const Ref<GameObject> oldTrail = TrailOf(runner);
    ASSERT_TRUE(oldTrail);
    runner->SwapSkin(zebra.Index());
    Frame();
    ASSERT_TRUE(oldTrail) << "the old trail is kept";
    EXPECT_EQ(TrailOf(runner), oldTrail.get());
    EXPECT_EQ(oldTrail->transform()->parent(), runner->transform());
    EXPECT_EQ(LogCount("ERROR: No playerTrail set for Zebra character!\n -* Using Previous playerTrail to avoid CRASH! *- ",
                       LogLevel::Error),
              1);
    EXPECT_EQ(LogCount("ERROR: No playerTrail set for Zebra character!", LogLevel::Error), 1);
}

TEST_F(PlayerSkinTest, ACharactersTrailTemplateReplacesTheOldTrailWhereItWas) {
    RegisterGameComponents();
    dir.Write("content/templates/SparkTrail.json",
              R"({"name": "SparkTrail", "components": [{"type": "TrailRenderer", "time": 0.2}]})");
    content = std::make_unique<Content>(dir.path());
    BuildAndLand();
    GameSkin& zebra = roster->skinInfo[1];
    zebra.playerTrail = "SparkTrail";
    const Ref<GameObject> oldTrail = TrailOf(runner);
    // Copied before the swap, since the old trail is gone by the time the new one's position is
    // compared with it.
    const Vector3 where = oldTrail->transform()->localPosition();
    runner->SwapSkin(zebra.Index());
    Frame();
    EXPECT_FALSE(oldTrail);
    GameObject* trail = TrailOf(runner);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->transform()->parent(), runner->transform());
    EXPECT_EQ(trail->transform()->localPosition(), where);
    // The 0.2 comes from the JSON above, which shows that the trail was built from the template
    // and not cloned from the old one.
    EXPECT_FLOAT_EQ(trail->GetComponent<TrailRenderer>()->time, 0.2f);
    EXPECT_EQ(LogCount("ERROR: No playerTrail set for Zebra character!", LogLevel::Error), 0);

    // The trail the death hides and the reset shows is the new one.
    roster->KillBothPlayers("Killed By Croc");
    EXPECT_FALSE(trail->activeSelf());
    roster->ResetPlayers();
    EXPECT_TRUE(trail->activeSelf());
}

}  // namespace
}  // namespace tw::test
