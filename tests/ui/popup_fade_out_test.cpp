// Floating score text: grows to its end scale in a quarter of a second, drifts up, fades out
// over its time, then goes back to its pool.
#include <gtest/gtest.h>

#include "platform/render/world_text.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "ui/popup_fade_out.h"
#include "util/pool_manager.h"

namespace tw::test {
namespace {

TEST(PopupFadeOutTest, GrowsRisesFadesAndReturnsToItsPool) {
    PoolManager::Reset();
    Scene scene("fade");
    GameObject* prefab = scene.CreateGameObject("ScoreText");
    prefab->SetActive(false);
    prefab->AddComponent<WorldText>()->color = Color{1.0f, 0.8f, 0.2f, 1.0f};
    prefab->AddComponent<PopupFadeOut>();

    GameObject* text = PoolManager::Get(prefab, Vector3{0, 0, 0});
    ASSERT_NE(text, nullptr);
    text->SetActive(true);
    scene.Frame(1.0f / 60.0f);
    auto* fade = text->GetComponent<PopupFadeOut>();
    fade->Init({2.0f, 3.0f, 0.0f}, 1.0f, 0.5f, 1.5f);
    EXPECT_FLOAT_EQ(text->transform()->position().z, -10.0f);
    EXPECT_FLOAT_EQ(text->transform()->position().y, 3.0f);

    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);  // half way
    EXPECT_NEAR(text->transform()->localScale().x, 1.5f, 1e-4f) << "full size after a quarter second";
    EXPECT_NEAR(text->transform()->position().y, 3.0f + 0.5f * 5.0f, 0.1f);
    EXPECT_NEAR(text->GetComponent<WorldText>()->color.a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(text->GetComponent<WorldText>()->color.r, 1.0f);
    EXPECT_TRUE(text->activeSelf());

    for (int i = 0; i < 31; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_FALSE(text->activeSelf()) << "back in its pool";
    EXPECT_EQ(PoolManager::Get(prefab), text) << "the pool hands the same text out again";
    PoolManager::Reset();
}

}  // namespace
}  // namespace tw::test
