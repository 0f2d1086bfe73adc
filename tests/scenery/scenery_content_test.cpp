// The shipped scenery: every pool, splash, sky and backdrop template and every scenery model
// loads without a content error, the backdrop has a full group per environment, and the gallery
// scene runs in the real binary and switches environments through the harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dressing/back_drop_tile.h"
#include "dressing/backdrop_manager.h"
#include "dressing/environment_wave_surface.h"
#include "dressing/parallax.h"
#include "dressing/scenery_textures.h"
#include "dressing/sky_box_color_tint.h"
#include "dressing/sky_box_tile.h"
#include "game/register.h"
#include "platform/content/content.h"
#include "platform/render/model.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "support/run_game.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// Template names are file names: every file under a folder of templates.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    // Subfolders are searched too, but only the bare file name is kept, without folder or
    // extension. A folder that does not exist throws. Directory order is unspecified, so the names
    // are sorted to make failures come in the same order on each machine.
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test loads the project into its own Content, so the errors it reports were raised by that
// test alone.
class SceneryContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        Time::Reset();
        // The model cache is static. Clearing it here and in TearDown makes a test build its
        // models anew, so one built by an earlier test cannot hide an error.
        Models::ClearCache();
        content = std::make_unique<Content>(TW_TEST_DATA_DIR);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // loaded project.
        ASSERT_TRUE(content->LoadProject());
    }
    void TearDown() override {
        content.reset();
        Models::ClearCache();
    }
    fs::path Data(const std::string& relative) const { return fs::path(TW_TEST_DATA_DIR) / relative; }
    // Call this last: it then covers the errors of LoadProject and those raised by the templates
    // the test asked for. Each error becomes a failure of its own, so one run lists them all.
    void ExpectNoErrors() {
        for (const auto& e : content->errors()) ADD_FAILURE() << e.ToString();
    }
    std::unique_ptr<Content> content;
};

TEST_F(SceneryContentTest, EveryTemplateOfTheSceneryLoadsCleanly) {
    const auto names = FilesUnder(Data("content/templates/scenery"));
    // A lower bound, so that an emptied or moved folder does not pass with nothing to check.
    ASSERT_GE(names.size(), 10u);
    for (const auto& name : names) EXPECT_NE(content->Template(name), nullptr) << name;
    ExpectNoErrors();
}

TEST_F(SceneryContentTest, EverySceneryModelBuildsCleanly) {
    const auto names = FilesUnder(Data("content/models/scenery"));
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        // Models report into this list and not into the content's errors, so ExpectNoErrors would
        // not see them. A fresh list for each model keeps its errors apart.
        std::vector<ContentError> errors;
        // FilesUnder dropped the folder, and models are asked for with it: a file "rock.json"
        // would be "scenery/rock".
        auto model = Models::Get("scenery/" + name, ModelAge::Default, &errors);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_GT(model->triangleCount(), 0u) << name;
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    }
}

struct PoolCase {
    const char* pool;
    EnvironmentWaveSurface::Layers kind;
};

class SceneryPools : public SceneryContentTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(SceneryPools, APoolTemplateIsItsLiquidWithAPaintedTextureAndWaves) {
    // The template itself is examined, without a copy in a scene, so these are the values as they
    // were loaded.
    GameObject* tpl = content->Template(GetParam().pool);
    ASSERT_NE(tpl, nullptr);
    auto* pool = tpl->GetComponent<EnvironmentWaveSurface>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->layer, GetParam().kind);
    EXPECT_FALSE(pool->waves.empty());
    ASSERT_NE(pool->waterMaterial, nullptr);
    auto texture = pool->waterMaterial->mainTexture();
    ASSERT_NE(texture, nullptr);
    const auto& painted = SceneryTextures::Names();
    // The texture must be one of those SceneryTextures lists; a material with some other texture
    // fails even though it is not null.
    EXPECT_NE(std::find(painted.begin(), painted.end(), texture->name()), painted.end()) << texture->name();
    EXPECT_GT(pool->segmentsPerUnit, 1.0f);  // smooth waves, not one sample per ten units
    ExpectNoErrors();
}

// The template name serves as the case name as it stands, so it must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Pools, SceneryPools,
                         ::testing::Values(PoolCase{"WaterPool", EnvironmentWaveSurface::Layers::Water},
                                           PoolCase{"QuicksandPool", EnvironmentWaveSurface::Layers::Sand},
                                           PoolCase{"LavaPool", EnvironmentWaveSurface::Layers::Lava},
                                           PoolCase{"AcidPool", EnvironmentWaveSurface::Layers::Acid}),
                         [](const auto& info) { return std::string(info.param.pool); });

TEST_F(SceneryContentTest, EachSplashIsAOneShotBurst) {
    for (const char* name : {"WaterSplash", "SandSplash", "LavaSplash", "AcidSplash"}) {
        GameObject* tpl = content->Template(name);
        ASSERT_NE(tpl, nullptr) << name;
        auto* ps = tpl->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr) << name;
        EXPECT_FALSE(ps->looping) << name;
        EXPECT_FALSE(ps->playOnAwake) << name;  // the pool starts it where the body went in
        EXPECT_FALSE(ps->bursts.empty()) << name;
        // The longest possible lifetime counts, and it must be strictly shorter than the stay, or
        // the last particles would vanish in mid-air when the splash is hidden.
        EXPECT_LT(ps->startLifetime.max, EnvironmentWaveSurface::kSplashSeconds) << name;  // done before it goes back
    }
    ExpectNoErrors();
}

TEST_F(SceneryContentTest, TheBackdropHasAFullGroupForEachEnvironment) {
    // Local to the test, so the copy made in it is destroyed before TearDown releases the content.
    Scene scene("scenery-content");
    scene.MakeCurrent();
    GameObject* tpl = content->Template("Backdrop");
    ASSERT_NE(tpl, nullptr);
    // A copy is checked and not the template, because references between its parts must lead into
    // the copy. One that still led to the template would fail the IsChildOf check below.
    GameObject* backdrop = scene.Instantiate(tpl);
    auto* manager = backdrop->GetComponent<BackdropManager>();
    ASSERT_NE(manager, nullptr);
    std::vector<Environments> envs;
    for (const auto& group : manager->backdrops) {
        // Collected in the order of the groups and compared as a whole at the end, so a missing,
        // repeated or reordered environment fails.
        envs.push_back(group.environment);
        const std::string env = *EnumInfoOf<Environments>().NameOf(static_cast<long long>(group.environment));
        SCOPED_TRACE(env);
        // These are fatal because the following lines go through both references.
        ASSERT_TRUE(group.backdropObject);
        ASSERT_TRUE(group.backdropFade);
        EXPECT_TRUE(group.backdropObject->transform()->IsChildOf(backdrop->transform()));  // references stay in the copy
        EXPECT_FALSE(group.backdropObject->activeSelf());  // nothing shows until the round picks it
        EXPECT_FALSE(group.backdropFade->activeSelf());
        SkyBoxTile* sky = BackdropManager::SkyOf(group);
        ASSERT_NE(sky, nullptr);
        EXPECT_GE(sky->skyboxTiles.size(), 2u);
        ASSERT_NE(sky->skyboxMat, nullptr);
        for (const auto& tile : sky->skyboxTiles) {
            ASSERT_TRUE(tile);
            auto* tint = tile->GetComponent<SkyBoxColorTint>();
            ASSERT_NE(tint, nullptr) << tile->name();
            EXPECT_NE(tint->SideTexture(), nullptr) << tile->name();
        }
        // The group's object is inactive, as checked above, so the search has to be told to
        // include inactive objects; otherwise it would find nothing.
        EXPECT_GE(group.backdropObject->GetComponentsInChildren<Parallax>(true).size(), 3u);
        auto rows = group.backdropObject->GetComponentsInChildren<BackDropTile>(true);
        EXPECT_GE(rows.size(), 3u);
        for (BackDropTile* row : rows) {
            EXPECT_GE(row->tileTemplates.size(), 2u) << row->name();
            // The renderer is what a row tile is measured by, as the next test shows, so a row
            // without one has no width to go by.
            EXPECT_NE(BackDropTile::RendererOf(*row->gameObject()), nullptr) << row->name();
        }
    }
    EXPECT_EQ(envs, (std::vector<Environments>{Environments::SAVANNAH, Environments::ARCTIC, Environments::JUNGLE}));
    ExpectNoErrors();
}

TEST_F(SceneryContentTest, RowTilesAreMeasuredByTheirWholeWidth) {
    // A row's tiles must abut: each is measured by a hidden rectangle as wide as its art repeats.
    for (const auto& name : FilesUnder(Data("content/templates/scenery/backdrop"))) {
        GameObject* tile = content->Template(name);
        ASSERT_NE(tile, nullptr) << name;
        Drawable* measure = BackDropTile::RendererOf(*tile);
        ASSERT_NE(measure, nullptr) << name;
        // The rectangle only gives the width; if it were enabled it would be drawn over the art.
        EXPECT_FALSE(measure->enabled()) << name;
        // For a tile 12 units wide the bounds run from -12 to 0 in x. The right edge is on the
        // origin, so tiles set 12 apart touch without a gap or an overlap.
        Bounds b = measure->bounds();
        EXPECT_NEAR(b.max().x, 0.0f, 1e-3f) << name;  // the art lies left of the tile's origin
        float width = b.size().x;
        // A width must be whole within a thousandth: 12.0004 passes, while 12.4 is 0.4 away from
        // 12 and fails.
        EXPECT_NEAR(width, std::round(width), 1e-3f) << name;
    }
    ExpectNoErrors();
}

// This runs the game as a process of its own, without the fixture above, and sees only its exit
// status, its answers and the pictures it wrote.
TEST(SceneryGallery, ShowsEachEnvironmentWhenAskedThroughTheHarness) {
    TempDir dir;
    const std::string savannah = (dir.path() / "savannah.png").string();
    const std::string shot = (dir.path() / "arctic.png").string();
    // Ten commands give ten answers in the same order, and the checks below pick them by position:
    // 1 and 5 are the two states, 6 and 7 the two finds, 9 the log. A command added in the middle
    // shifts every index after it.
    GameRun r = RunGame(dir, "--headless --seed 3 --scene backdrop_gallery --data-dir " + (dir.path() / "data").string(),
                        "{\"cmd\":\"wait\",\"frames\":5}\n"
                        "{\"cmd\":\"state\"}\n"
                        "{\"cmd\":\"screenshot\",\"path\":\"" + savannah + "\"}\n"
                        "{\"cmd\":\"invoke\",\"object\":\"Backdrop\",\"method\":\"EnableBackdrop\",\"args\":[2]}\n"
                        "{\"cmd\":\"wait\",\"frames\":3}\n"
                        "{\"cmd\":\"state\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"Backdrop/Arctic\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"Backdrop/Savannah\"}\n"
                        "{\"cmd\":\"screenshot\",\"path\":\"" + shot + "\"}\n"
                        "{\"cmd\":\"log\"}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto answers = r.Answers();
    // Fatal, because the checks below index into the answers.
    ASSERT_EQ(answers.size(), 10u) << r.out;
    for (const auto& a : answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_EQ(answers[1].value("backdrop", ""), "SAVANNAH");  // the gallery opens on the savannah
    EXPECT_EQ(answers[5].value("backdrop", ""), "ARCTIC");
    // The fallback is the failing value in both lines, false here and true in the next, so an
    // answer without "active" fails either way.
    EXPECT_TRUE(answers[6].value("active", false));
    EXPECT_FALSE(answers[7].value("active", true));
    // One flat colour compresses to very little as a PNG, so the size tells a drawn scene from a
    // blank picture.
    EXPECT_GT(fs::file_size(shot), 10000u);
    EXPECT_TRUE(answers[9]["lines"].empty()) << answers[9].dump();

    // The savannah morning is blue at the top of the screen and warm low down: the painted sky
    // stands the right way up.
    Image img;
    std::string error;
    ASSERT_TRUE(ReadImageFile(savannah, img, &error)) << error;
    // The fifth row from the top, three eighths of the way across: x is 480 in a picture 1280
    // wide.
    Color top = img.Pixel(img.width * 3 / 8, 4);
    // Blue must lead red by more than 0.2, as 0.9 does over 0.6. A sky painted upside down would
    // have its warm end here and fail.
    EXPECT_GT(top.b, top.r + 0.2f) << top.r << " " << top.g << " " << top.b;
}

}  // namespace
}  // namespace tw::test
