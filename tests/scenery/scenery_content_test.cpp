// The shipped scenery: every pool, splash, sky and backdrop template and every scenery model
// loads without a content error, the backdrop has a full group per environment, and the gallery
// scene runs in the real binary and switches environments through the harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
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
#include "platform/render/model_renderer.h"
#include "platform/render/shape_renderer.h"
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
    // Keeps only the file stem, so the subfolder is lost and names have to work without it. A
    // folder that does not exist throws instead of giving an empty list.
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory iteration has no fixed order; sorting keeps the order of failures the same on each
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Resets time and the model cache around each test and loads the project anew, so errors found in
// one test are not counted in another.
class SceneryContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        Time::Reset();
        Models::ClearCache();
        content = std::make_unique<Content>(TW_TEST_DATA_DIR);
        // If the project does not load, gtest skips the test body, so the tests can use content
        // without checking it again.
        ASSERT_TRUE(content->LoadProject());
    }
    void TearDown() override {
        content.reset();
        Models::ClearCache();
    }
    fs::path Data(const std::string& relative) const { return fs::path(TW_TEST_DATA_DIR) / relative; }
    // Reports each recorded error as its own non-fatal failure; called last so that errors from
    // the test's own lookups are included.
    void ExpectNoErrors() {
        for (const auto& e : content->errors()) ADD_FAILURE() << e.ToString();
    }
    std::unique_ptr<Content> content;
};

TEST_F(SceneryContentTest, EveryTemplateOfTheSceneryLoadsCleanly) {
    const auto names = FilesUnder(Data("content/templates/scenery"));
    // Without a lower limit, an emptied or moved folder would leave the loop with nothing to do
    // and the test would pass.
    ASSERT_GE(names.size(), 10u);
    for (const auto& name : names) EXPECT_NE(content->Template(name), nullptr) << name;
    ExpectNoErrors();
}

TEST_F(SceneryContentTest, EverySceneryModelBuildsCleanly) {
    const auto names = FilesUnder(Data("content/models/scenery"));
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        // A fresh list for each model keeps one model's errors from being reported again with the
        // next.
        std::vector<ContentError> errors;
        // FilesUnder returns bare names, so the folder is put back in front to make the model
        // path.
        auto model = Models::Get("scenery/" + name, ModelAge::Default, &errors);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_GT(model->triangleCount(), 0u) << name;
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    }
}

// Pairs a template name with the layer it must carry; the name also becomes the suffix of the
// test's name.
struct PoolCase {
    const char* pool;
    EnvironmentWaveSurface::Layers kind;
};

// Joins the content fixture to gtest's parameter interface, so each pool gets its own freshly
// loaded project.
class SceneryPools : public SceneryContentTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(SceneryPools, APoolTemplateIsItsLiquidWithAPaintedTextureAndWaves) {
    GameObject* tpl = content->Template(GetParam().pool);
    ASSERT_NE(tpl, nullptr);
    auto* pool = tpl->GetComponent<EnvironmentWaveSurface>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->layer, GetParam().kind);
    EXPECT_FALSE(pool->waves.empty());
    // Fatal, as the texture is read through this pointer on the next line.
    ASSERT_NE(pool->waterMaterial, nullptr);
    auto texture = pool->waterMaterial->mainTexture();
    ASSERT_NE(texture, nullptr);
    const auto& painted = SceneryTextures::Names();
    // The texture's name must be one that SceneryTextures lists, so a pool that carries some other
    // texture fails even though it has one.
    EXPECT_NE(std::find(painted.begin(), painted.end(), texture->name()), painted.end()) << texture->name();
    EXPECT_GT(pool->segmentsPerUnit, 1.0f);  // smooth waves, not one sample per ten units
    ExpectNoErrors();
}

// The last argument names each case after its pool, such as LavaPool, instead of a number. Gtest
// accepts only letters, digits and underscores there, and each name must be unique.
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
        // A looping effect would have no end, and the lifetime check below would say nothing about
        // when the splash is over.
        EXPECT_FALSE(ps->looping) << name;
        EXPECT_FALSE(ps->playOnAwake) << name;  // the pool starts it where the body went in
        EXPECT_FALSE(ps->bursts.empty()) << name;
        // Takes the longest lifetime in the range, so even the slowest particle is gone before
        // kSplashSeconds is up.
        EXPECT_LT(ps->startLifetime.max, EnvironmentWaveSurface::kSplashSeconds) << name;  // done before it goes back
    }
    ExpectNoErrors();
}

TEST_F(SceneryContentTest, TheBackdropHasAFullGroupForEachEnvironment) {
    Scene scene("scenery-content");
    scene.MakeCurrent();
    GameObject* tpl = content->Template("Backdrop");
    ASSERT_NE(tpl, nullptr);
    // Works on a copy on purpose: it shows that the group's object references point into the new
    // backdrop and not back at the template.
    GameObject* backdrop = scene.Instantiate(tpl);
    auto* manager = backdrop->GetComponent<BackdropManager>();
    ASSERT_NE(manager, nullptr);
    std::vector<Environments> envs;
    for (const auto& group : manager->backdrops) {
        envs.push_back(group.environment);
        // Only for the trace, so a failure names the environment. The lookup is dereferenced
        // directly and needs each group's value to be a named member of the enum.
        const std::string env = *EnumInfoOf<Environments>().NameOf(static_cast<long long>(group.environment));
        SCOPED_TRACE(env);
        // Both references are checked first because everything below goes through them.
        ASSERT_TRUE(group.backdropObject);
        ASSERT_TRUE(group.backdropFade);
        EXPECT_TRUE(group.backdropObject->transform()->IsChildOf(backdrop->transform()));  // references stay in the copy
        EXPECT_FALSE(group.backdropObject->activeSelf());  // nothing shows until the round picks it
        EXPECT_FALSE(group.backdropFade->activeSelf());
        // The sky is found through the manager's own helper, so the test follows the same lookup
        // as the code it checks.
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
        // The true argument includes inactive objects. It is needed here, since the group was just
        // found to be switched off.
        EXPECT_GE(group.backdropObject->GetComponentsInChildren<Parallax>(true).size(), 3u);
        auto rows = group.backdropObject->GetComponentsInChildren<BackDropTile>(true);
        EXPECT_GE(rows.size(), 3u);
        for (BackDropTile* row : rows) {
            EXPECT_GE(row->tileTemplates.size(), 2u) << row->name();
            // RendererOf is what a row tile is measured by; the width test below checks what it
            // finds on the tile templates.
            EXPECT_NE(BackDropTile::RendererOf(*row->gameObject()), nullptr) << row->name();
        }
    }
    // Comparing whole vectors checks the order and the number at once, so a missing, repeated or
    // additional environment fails.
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
        // The rectangle is there to be measured and must never be drawn, yet its bounds still have
        // to be valid while it is disabled.
        EXPECT_FALSE(measure->enabled()) << name;
        Bounds b = measure->bounds();
        EXPECT_NEAR(b.max().x, 0.0f, 1e-3f) << name;  // the art lies left of the tile's origin
        float width = b.size().x;
        // Compares the width with its nearest whole number: 12 passes, 12.4 is off by 0.4 and
        // fails.
        EXPECT_NEAR(width, std::round(width), 1e-3f) << name;
    }
    ExpectNoErrors();
}

// The height of a row's ground outline at x (the highest of its edges there), in the tile's space.
std::optional<float> SurfaceAt(const std::vector<Vector2>& outline, float x) {
    // Stays empty when no edge spans x, which is how the caller learns that a prop stands past the
    // end of its ground.
    std::optional<float> top;
    for (size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins the last point to the first, so the outline is treated as closed.
        Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // Ordering the ends by x lets one range check serve edges that run either way, and keeps
        // the divisor below positive.
        if (a.x > b.x) std::swap(a, b);
        // Nearly vertical edges are skipped to avoid dividing by almost zero; their end points are
        // normally also ends of neighbouring edges.
        if (x < a.x || x > b.x || b.x - a.x < 1e-6f) continue;
        // Linear interpolation along the edge: from (0, 1) to (4, 3), x 1 gives 1 + 2 * 1 / 4 =
        // 1.5.
        float y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        // A closed outline has an underside as well, so the highest crossing is kept as the
        // surface.
        if (!top || y > *top) top = y;
    }
    return top;
}

// Where a prop meets the ground: its lowest height and the span of x its foot covers there.
struct Foot {
    // All three values are in the space of the tile, the same as the ground outline they are
    // compared with.
    float y = 0, x0 = 0, x1 = 0;
};

// Builds the model's vertices in its own space, finds the lowest ones, then carries the result
// into the tile with the prop's position and scale.
std::optional<Foot> FootOfModel(const GameObject& prop, const ModelRenderer& renderer) {
    auto model = Models::Get(renderer.model, renderer.age);
    if (!model) return std::nullopt;
    // One matrix per part, filled in order. A child reads its parent's entry, so parents must come
    // before their children in the parts list.
    std::vector<Matrix4x4> world(model->parts.size());
    std::vector<Vector3> points;
    for (size_t i = 0; i < model->parts.size(); ++i) {
        const ModelPart& part = model->parts[i];
        Matrix4x4 local = Matrix4x4::TRS(part.position, part.rotation, part.scale);
        // A negative parent index marks a root part, whose own matrix is already complete.
        world[i] = part.parent < 0 ? local : world[part.parent] * local;
        for (const Vector3& v : part.vertices) points.push_back(world[i].MultiplyPoint3x4(v));
    }
    if (points.empty()) return std::nullopt;
    float low = points[0].y;
    for (const Vector3& v : points) low = std::min(low, v.y);
    Foot foot{low, 1e9f, -1e9f};
    // Vertices less than 0.05 above the lowest one form the foot: with a low of -0.2, those under
    // -0.15 count. Measured in the model's units, before the prop's scale.
    for (const Vector3& v : points)
        if (v.y < low + 0.05f) foot.x0 = std::min(foot.x0, v.x), foot.x1 = std::max(foot.x1, v.x);
    // Position and scale are applied by hand: a prop at y 1 with scale 2 and its lowest vertex at
    // -0.5 has its foot at 0.
    Vector3 at = prop.transform()->localPosition(), scale = prop.transform()->localScale();
    return Foot{at.y + foot.y * scale.y, at.x + foot.x0 * scale.x, at.x + foot.x1 * scale.x};
}

// A flat tree: the lowest points of its trunk's outline.
std::optional<Foot> FootOfOutline(const GameObject& prop) {
    // Does for shapes what FootOfModel does for meshes, gathering the outline points of all the
    // prop's shapes, inactive ones included.
    std::vector<Vector2> points;
    prop.ForEachComponentInChildren<ShapeRenderer>(true, [&](ShapeRenderer* shape) {
        // The offset from the prop's parent puts the points in the tile's space, so the prop must
        // have a parent. Only the shift is used, not rotation or scale.
        Vector3 at = shape->transform()->position() - prop.transform()->parent()->position();
        for (const Vector2& p : shape->points) points.push_back({p.x + at.x, p.y + at.y});
    });
    if (points.empty()) return std::nullopt;
    float low = points[0].y;
    for (const Vector2& p : points) low = std::min(low, p.y);
    // Same rule as for models: the span starts inside out and takes the points less than 0.05
    // above the lowest.
    Foot foot{low, 1e9f, -1e9f};
    for (const Vector2& p : points)
        if (p.y < low + 0.05f) foot.x0 = std::min(foot.x0, p.x), foot.x1 = std::max(foot.x1, p.x);
    return foot;
}

TEST_F(SceneryContentTest, EveryPropOfABackdropRowStandsOnTheRowsGround) {
    // Trees, bushes and ferns stand on their own row's ground, which moves with them: neither
    // floating above it nor with a trunk hanging below its edge.
    int props = 0;
    for (const auto& name : FilesUnder(Data("content/templates/scenery/backdrop"))) {
        GameObject* tile = content->Template(name);
        ASSERT_NE(tile, nullptr) << name;
        // Filled by the first child that is a polygon. Once it has points, later polygons are
        // treated as possible props.
        std::vector<Vector2> ground;
        std::vector<GameObject*> standing;
        for (Transform* child : tile->transform()->children()) {
            GameObject* g = child->gameObject();
            auto* shape = g->GetComponent<ShapeRenderer>();
            if (ground.empty() && shape && shape->shape == ShapeKind::Polygon) {
                // Points are moved by the child's own position, so that ground and feet are
                // measured from the same origin.
                for (const Vector2& p : shape->points)
                    ground.push_back({p.x + child->localPosition().x, p.y + child->localPosition().y});
                continue;
            }
            const std::string& n = g->name();
            // Plants are known by the start of their name. Treeline is ruled out, since it also
            // starts with Tree but is not a single plant.
            bool plant = n.rfind("Acacia", 0) == 0 || n.rfind("Bush", 0) == 0 || n.rfind("Pine", 0) == 0 ||
                         (n.rfind("Tree", 0) == 0 && n.rfind("Treeline", 0) != 0) || n.rfind("Fern", 0) == 0;
            // Anything with a model has to stand too, whatever its name; the prefixes are needed
            // for the flat plants.
            if (plant || g->GetComponent<ModelRenderer>()) standing.push_back(g);
        }
        if (standing.empty() || ground.empty()) continue;  // icebergs float on a sea
        for (GameObject* prop : standing) {
            auto* model = prop->GetComponent<ModelRenderer>();
            // A renderer on the prop itself decides the method; without one, the foot is taken
            // from its drawn shapes.
            std::optional<Foot> foot = model ? FootOfModel(*prop, *model) : FootOfOutline(*prop);
            ASSERT_TRUE(foot) << name << "/" << prop->name();
            ++props;
            float low = 1e9f, high = -1e9f;
            // Nine samples from end to end: a foot from 1.0 to 1.4 is checked every 0.05. One
            // sample could miss a slope under a wide trunk.
            for (int i = 0; i <= 8; ++i) {
                float x = foot->x0 + (foot->x1 - foot->x0) * static_cast<float>(i) / 8.0f;
                std::optional<float> surface = SurfaceAt(ground, x);
                ASSERT_TRUE(surface) << name << "/" << prop->name() << " stands off the end of its ground at x " << x;
                low = std::min(low, *surface), high = std::max(high, *surface);
            }
            // Not floating above the lowest ground under its foot, nor sunk far below the highest.
            const float base = prop->transform()->localPosition().y + (low - 0.02f - foot->y);
            // With ground from 0.4 to 0.5 under the foot, this check and the next allow a foot
            // from 0.35 to 0.42. If the ground varies by more than 0.17, no height can satisfy
            // both.
            EXPECT_LE(foot->y, low + 0.02f) << name << "/" << prop->name() << " floats; on its ground it stands at y " << base;
            EXPECT_GE(foot->y, high - 0.15f) << name << "/" << prop->name() << " hangs below its ground; it stands at y " << base;
        }
    }
    // Guards against a pass with nothing checked, for example if renamed children no longer
    // matched the prefixes.
    EXPECT_GT(props, 10);
    ExpectNoErrors();
}

TEST(SceneryGallery, ToursTheThreeBackdropsBehindThePools) {
    TempDir dir;
    // The waits add up, so the tour is sampled about 2, 7 and 12 seconds in. A change to the
    // gallery's pace needs these numbers changed too.
    GameRun r = RunGame(dir, "--headless --seed 3 --scene backdrop_gallery --data-dir " + (dir.path() / "data").string(),
                        "{\"cmd\":\"wait\",\"seconds\":2}\n{\"cmd\":\"state\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"BackdropNames/Savannah\"}\n"
                        "{\"cmd\":\"wait\",\"seconds\":5}\n{\"cmd\":\"state\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"BackdropNames/Jungle\"}\n"
                        "{\"cmd\":\"wait\",\"seconds\":5}\n{\"cmd\":\"state\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"BackdropNames/Arctic\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"BackdropNames/Savannah\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"WaterPool\"}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    // One answer for each of the eleven commands. The indexes below count the waits as well, so
    // the first state is answer 1.
    ASSERT_EQ(a.size(), 11u) << r.out;
    EXPECT_EQ(a[1].value("backdrop", ""), "SAVANNAH");
    EXPECT_EQ(a[2].value("active", false), true) << "named as it shows";
    EXPECT_EQ(a[4].value("backdrop", ""), "JUNGLE");
    EXPECT_EQ(a[5].value("active", false), true);
    EXPECT_EQ(a[7].value("backdrop", ""), "ARCTIC");
    EXPECT_EQ(a[8].value("active", false), true);
    // Asks for the first name again after the last change, with true as the fallback so that a
    // missing field fails.
    EXPECT_EQ(a[9].value("active", true), false) << "one name at a time";
    EXPECT_EQ(a[10].value("active", false), true) << "the pools stay in front of every backdrop";
}

TEST(SceneryGallery, ShowsEachEnvironmentWhenAskedThroughTheHarness) {
    TempDir dir;
    const std::string savannah = (dir.path() / "savannah.png").string();
    const std::string shot = (dir.path() / "arctic.png").string();
    // The argument 2 selects the arctic. It is not a position in the manager's list, where the
    // arctic comes second and would be 1.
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
    ASSERT_EQ(answers.size(), 10u) << r.out;
    // Checked before the details, so a command that was refused shows its whole answer.
    for (const auto& a : answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_EQ(answers[1].value("backdrop", ""), "SAVANNAH");  // the gallery opens on the savannah
    EXPECT_EQ(answers[5].value("backdrop", ""), "ARCTIC");
    EXPECT_TRUE(answers[6].value("active", false));
    // The old group must be switched off as the new one comes on, or both would be drawn together.
    EXPECT_FALSE(answers[7].value("active", true));
    EXPECT_GT(fs::file_size(shot), 10000u);
    // Read after the switch and both screenshots, so a message logged by any of them fails the
    // test.
    EXPECT_TRUE(answers[9]["lines"].empty()) << answers[9].dump();

    // The savannah morning is blue at the top of the screen and warm low down: the painted sky
    // stands the right way up.
    Image img;
    std::string error;
    ASSERT_TRUE(ReadImageFile(savannah, img, &error)) << error;
    // Samples the fifth row of pixels, left of the middle. Multiplying before dividing keeps the
    // whole-number result close: a width of 540 gives column 202.
    Color top = img.Pixel(img.width * 3 / 8, 4);
    // Asks for a clear lead of blue over red, not an exact colour, so small changes to the
    // painting do not break it.
    EXPECT_GT(top.b, top.r + 0.2f) << top.r << " " << top.g << " " << top.b;
}

}  // namespace
}  // namespace tw::test
