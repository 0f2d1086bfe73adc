// Finding the camera that draws the interface.
#include "camera_fixture.h"
#include "core/camera/camera_extension.h"
#include "platform/base/log.h"

namespace tw::test {
namespace {

// The camera lookup searches for an active camera tagged "UICamera", keeps what it finds in the
// static CameraExtension::uiCamera, and falls back to the camera passed in, with a warning, when
// there is none. Each test places tagged cameras in the scene, calls GetUICamera, and counts the
// warnings logged since a sequence number taken beforehand. The static outlives a test's scene, so
// it is cleared on both sides of every test.
class CameraExtensionTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        Tags::Define({"Untagged", "Unclimbable", "UICamera", "MainCamera", "Player", "EditorOnly"});
        CameraExtension::uiCamera = nullptr;
    }
    void TearDown() override {
        CameraExtension::uiCamera = nullptr;
        CameraFixture::TearDown();
    }
    Camera* Tagged(const char* name, const char* tag, Transform* parent = nullptr) {
        GameObject* g = scene->CreateGameObject(name, parent);
        g->SetTag(tag);
        return g->AddComponent<Camera>();
    }
    // Matches on the message text, so unrelated warnings logged in the same span don't upset the
    // counts.
    size_t WarningsSince(uint64_t seq) const {
        size_t n = 0;
        for (const auto& line : LogSystem::Since(seq, LogLevel::Warning))
            n += line.text.find("Camera tagged 'UICamera' does not exist") != std::string::npos;
        return n;
    }
};

TEST_F(CameraExtensionTest, TheTaggedCameraIsFoundOnceAndKept) {
    Camera* main = Tagged("Main", "MainCamera");
    GameObject* hud = scene->CreateGameObject("Hud");
    Camera* ui = Tagged("HudCamera", "UICamera", hud->transform());
    const uint64_t seq = LogSystem::LastSeq();
    EXPECT_EQ(CameraExtension::GetUICamera(main), ui);
    // With the tag gone a new search would find nothing, so getting the same camera again proves
    // the stored one was used.
    ui->gameObject()->SetTag("Untagged");
    EXPECT_EQ(CameraExtension::GetUICamera(main), ui) << "cached";
    EXPECT_EQ(WarningsSince(seq), 0u);
}

TEST_F(CameraExtensionTest, WithoutATaggedCameraTheMainOneIsUsedWithAWarning) {
    Camera* main = Tagged("Main", "MainCamera");
    GameObject* hidden = scene->CreateGameObject("Off");
    Tagged("OffCamera", "UICamera", hidden->transform());
    hidden->SetActive(false);  // only objects in play count
    const uint64_t seq = LogSystem::LastSeq();
    EXPECT_EQ(CameraExtension::GetUICamera(main), main);
    EXPECT_EQ(WarningsSince(seq), 1u);
    // Once one exists it is found, and a destroyed one is looked for again.
    Camera* ui = Tagged("HudCamera", "UICamera");
    EXPECT_EQ(CameraExtension::GetUICamera(main), ui);
    scene->DestroyImmediate(ui->gameObject());
    EXPECT_EQ(CameraExtension::GetUICamera(main), main);
    // Counted from before the first call: one warning for each fallback, none for the call between
    // them that found a camera.
    EXPECT_EQ(WarningsSince(seq), 2u);
}

}  // namespace
}  // namespace tw::test
