// The liquid pools: their height field, meshes, trigger box and layer, and when they animate.
#include <cmath>

#include "scenery_fixture.h"
#include "platform/render/mesh_renderer.h"

namespace tw::test {
namespace {

using Kind = EnvironmentWaveSurface::Layers;

// The base of the parameterised fixtures below as well. Tests that need waves call Pool with run =
// false, fill in waves and then run the first frame themselves, so that the pool is set up with
// the waves already there.
class WaveSurfaceTest : public SceneryFixture {};

// samples is the expected result, ceil(width * segmentsPerUnit) but at least 2: 12 * 2 gives 24,
// and 10 * 0.25 = 2.5 gives 3.
struct SampleCase {
    float width;
    float segmentsPerUnit;
    int samples;
};

class WaveSurfaceSamples : public WaveSurfaceTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(WaveSurfaceSamples, SampleCountFollowsWidthWithAtLeastTwo) {
    const SampleCase c = GetParam();
    auto* pool = Pool(Kind::Water, {0, 0}, c.width, 2, c.segmentsPerUnit);
    EXPECT_EQ(pool->segments, c.samples);
    EXPECT_EQ(pool->heightFieldSize, c.samples);
    EXPECT_EQ(pool->waveX.size(), static_cast<size_t>(c.samples));
    EXPECT_EQ(pool->waveY.size(), static_cast<size_t>(c.samples));
    // Neighbouring quads share no vertices: each of the samples - 1 quads owns four, so 24 samples
    // make 23 quads, 92 vertices and, at two triangles a quad, 138 indices.
    const size_t buffer = static_cast<size_t>(4 * c.samples - 4);
    EXPECT_EQ(pool->waterVertices.size(), buffer);
    EXPECT_EQ(pool->waterUVs.size(), buffer);
    EXPECT_EQ(pool->waterSurfaceVertices.size(), buffer);
    EXPECT_EQ(pool->waterSurfaceColors.size(), buffer);
    const int quads = c.samples - 1;
    ASSERT_NE(pool->waterMesh, nullptr);
    ASSERT_NE(pool->surfaceMesh, nullptr);
    EXPECT_EQ(pool->waterMesh->vertexCount(), 4 * quads);
    EXPECT_EQ(pool->waterMesh->triangles().size(), static_cast<size_t>(6 * quads));
    EXPECT_EQ(pool->surfaceMesh->vertexCount(), 4 * quads);
    EXPECT_EQ(pool->surfaceMesh->triangles().size(), static_cast<size_t>(6 * quads));
    EXPECT_FLOAT_EQ(pool->scale, c.width);
}

// The index is part of the name because two cases give 2 samples and googletest needs unique
// names: they become Samples2_0 and Samples2_2.
INSTANTIATE_TEST_SUITE_P(Widths, WaveSurfaceSamples,
                         ::testing::Values(SampleCase{5, 0.1f, 2},     // ceil(0.5) = 1, raised to 2
                                           SampleCase{40, 0.1f, 4},    // 4 samples, 3 quads
                                           SampleCase{0.5f, 0.1f, 2},  // a sliver still has one quad
                                           SampleCase{12, 2.0f, 24},
                                           SampleCase{10, 0.25f, 3}),  // ceil(2.5)
                         [](const auto& info) { return "Samples" + std::to_string(info.param.samples) + "_" + std::to_string(info.index); });

TEST_F(WaveSurfaceTest, WithoutWavesTheSurfaceIsFlatAtTheTopEdgeAndTheBandSpansTheThickness) {
    GameObject* g = scene->CreateGameObject("Pool");
    g->transform()->SetPosition({3, 1, 0});
    g->transform()->SetLocalScale({12, 4, 1});
    auto* pool = g->AddComponent<EnvironmentWaveSurface>();
    pool->segmentsPerUnit = 0.5f;
    pool->surfaceThickness = 0.25f;
    pool->surfaceColour = Color{0.2f, 0.4f, 0.6f, 0.8f};
    Frames(2);

    ASSERT_EQ(pool->segments, 6);
    EXPECT_EQ(pool->bottomLeft, (Vector2{-12, -4}));
    for (int j = 0; j + 1 < pool->segments; ++j) {
        // Resting samples divide the width evenly with one on each end, so the divisor is samples
        // - 1 = 5: quad 1 runs from 2.4 to 4.8.
        const float x0 = 12.0f * j / 5.0f, x1 = 12.0f * (j + 1) / 5.0f;
        const size_t k = static_cast<size_t>(4 * j);
        SCOPED_TRACE("quad " + std::to_string(j));
        // Corner order within a quad is top left, top right, bottom left, bottom right. The index
        // list and the UVs below both depend on it.
        EXPECT_NEAR(pool->waterVertices[k + 0].x, x0, 1e-4f);
        EXPECT_NEAR(pool->waterVertices[k + 1].x, x1, 1e-4f);
        EXPECT_FLOAT_EQ(pool->waterVertices[k + 0].y, 0.0f);
        EXPECT_FLOAT_EQ(pool->waterVertices[k + 1].y, 0.0f);
        EXPECT_FLOAT_EQ(pool->waterVertices[k + 2].y, -4.0f);
        EXPECT_FLOAT_EQ(pool->waterVertices[k + 3].y, -4.0f);
        EXPECT_FLOAT_EQ(pool->waterVertices[k].z, 0.0f);
        // The UVs start again in each quad, so the texture repeats per quad instead of stretching
        // over the whole pool.
        EXPECT_EQ(pool->waterUVs[k + 0], (Vector2{0, 1}));
        EXPECT_EQ(pool->waterUVs[k + 1], (Vector2{1, 1}));
        EXPECT_EQ(pool->waterUVs[k + 2], (Vector2{0, 0}));
        EXPECT_EQ(pool->waterUVs[k + 3], (Vector2{1, 0}));
        // The band reaches surfaceThickness to either side of the water line, so 0.25 makes it 0.5
        // high in all.
        EXPECT_FLOAT_EQ(pool->waterSurfaceVertices[k + 0].y, 0.25f);
        EXPECT_FLOAT_EQ(pool->waterSurfaceVertices[k + 1].y, 0.25f);
        EXPECT_FLOAT_EQ(pool->waterSurfaceVertices[k + 2].y, -0.25f);
        EXPECT_FLOAT_EQ(pool->waterSurfaceVertices[k + 3].y, -0.25f);
        // The band lies at -0.1, nearer to the camera at z = -10 than the body at 0, so it is
        // drawn in front.
        EXPECT_FLOAT_EQ(pool->waterSurfaceVertices[k].z, -0.1f);
        for (size_t c = 0; c < 4; ++c) EXPECT_EQ(pool->waterSurfaceColors[k + c], pool->surfaceColour);
    }
    // Both triangles of a quad share the edge between corners 1 and 2, and the second quad repeats
    // the pattern with 4 added to each index.
    const std::vector<int> firstQuads = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    EXPECT_EQ(std::vector<int>(pool->waterMesh->triangles().begin(), pool->waterMesh->triangles().begin() + 12),
              firstQuads);
    EXPECT_EQ(pool->surfaceMesh->triangles(), pool->waterMesh->triangles());
    EXPECT_EQ(pool->surfaceMesh->colors().size(), pool->surfaceMesh->vertices().size());

    // Mesh coordinates are world units from the corner: the children keep a world scale of 1.
    for (const char* child : {EnvironmentWaveSurface::kWaterMeshName, EnvironmentWaveSurface::kSurfaceMeshName}) {
        // The parent is scaled by 12 and 4, so a child has to cancel that in its own local scale.
        // Otherwise vertices already given in world units would be stretched a second time.
        Transform* t = g->transform()->Find(child);
        ASSERT_NE(t, nullptr) << child;
        Vector3 s = t->lossyScale();
        EXPECT_NEAR(s.x, 1, 1e-5f);
        EXPECT_NEAR(s.y, 1, 1e-5f);
        EXPECT_EQ(t->position(), (Vector3{3, 1, 0}));
    }
    auto* rend = g->transform()->Find(EnvironmentWaveSurface::kWaterMeshName)->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(rend, nullptr);
    // The corner (3, 1) plus the mesh extent of 12 to the right and 4 down gives x from 3 to 15
    // and y from -3 to 1.
    Bounds drawn = rend->bounds();
    EXPECT_NEAR(drawn.min().x, 3, 1e-4f);
    EXPECT_NEAR(drawn.max().x, 15, 1e-4f);
    EXPECT_NEAR(drawn.min().y, -3, 1e-4f);
    EXPECT_NEAR(drawn.max().y, 1, 1e-4f);
}

// The expected values are worked out here from the wave's settings. The time is passed in
// directly, so the result does not depend on how many frames the pool has run.
TEST_F(WaveSurfaceTest, OneWaveFollowsTheSineAndChopShiftsSamplesSideways) {
    auto* pool = Pool(Kind::Water, {0, 0}, 10, 2, 1.0f, false);
    pool->waves = {{.waveLength = 4, .amplitude = 0.5f, .speed = 2, .chop = 0.3f}};
    Frames(1);
    const float t = 0.7f;
    pool->GenerateHeightField(t);
    const float k = 6.2831853f / 4.0f;
    // q is chop / (amplitude * k * number of waves), here 0.3 / (0.5 * 1.571 * 1) = 0.382.
    // Multiplied by the amplitude again, it moves a sample sideways by at most 0.191.
    const float q = 0.3f / (0.5f * k * 1.0f);
    for (int i = 0; i < pool->heightFieldSize; ++i) {
        float x = static_cast<float>(i) / static_cast<float>(pool->heightFieldSize - 1) * 10.0f;
        float angle = x * k + k * 2.0f * t;
        SCOPED_TRACE("sample " + std::to_string(i));
        EXPECT_NEAR(pool->waveY[i], 0.5f * std::sin(angle), 1e-4f);
        EXPECT_NEAR(pool->waveX[i], x + 0.5f * q * std::cos(angle), 1e-4f);
    }
    EXPECT_NEAR(pool->waves[0].frequency, k, 1e-5f);
    // The phase advances by k * speed per second, about 3.14 here, so a full cycle takes 2
    // seconds: one wavelength of 4 at speed 2.
    EXPECT_NEAR(pool->waves[0].phaseOffset, k * 2.0f, 1e-5f);
    EXPECT_NEAR(pool->waves[0].q, q, 1e-5f);
}

// The order of the waves matters, because each one reads the x left by those before it.
TEST_F(WaveSurfaceTest, LaterWavesUseTheSampleAlreadyMovedByEarlierOnes) {
    auto* pool = Pool(Kind::Water, {0, 0}, 6, 2, 1.0f, false);
    pool->waves = {{.waveLength = 3, .amplitude = 0.4f, .speed = 1, .chop = 0.5f},
                   {.waveLength = 2, .amplitude = 0.2f, .speed = -1, .chop = 0.0f}};
    Frames(1);
    pool->GenerateHeightField(0.3f);
    const float k1 = 6.2831853f / 3.0f, k2 = 6.2831853f / 2.0f;
    // The last factor is the wave count, so with two waves each gets half the sideways shift it
    // would have alone.
    const float q1 = 0.5f / (0.4f * k1 * 2.0f);
    const int i = 2;
    // Sample 2 rests at 2.4 and the first wave moves it to about 2.497. The second sine is then
    // about 0.579 instead of 0.309 at rest, which changes the height by 0.054, far more than the
    // tolerance.
    float x = 6.0f * i / 5.0f;
    float a1 = x * k1 + k1 * 1.0f * 0.3f;
    float moved = x + 0.4f * q1 * std::cos(a1);
    float a2 = moved * k2 + k2 * -1.0f * 0.3f;  // from the moved x, not the resting one
    EXPECT_NEAR(pool->waveY[i], 0.4f * std::sin(a1) + 0.2f * std::sin(a2), 1e-4f);
    // The second wave has no chop, so the final x is still the one the first wave left.
    EXPECT_NEAR(pool->waveX[i], moved, 1e-4f);
}

// A zero length would divide by zero in 2 pi / length, and a zero amplitude would do so in q. Both
// waves have chop, so a bad q would also show up in waveX.
TEST_F(WaveSurfaceTest, WavesWithoutLengthOrHeightContributeNothing) {
    auto* pool = Pool(Kind::Water, {0, 0}, 8, 2, 1.0f, false);
    pool->waves = {{.waveLength = 0, .amplitude = 3, .speed = 5, .chop = 2},
                   {.waveLength = 2, .amplitude = 0, .speed = 1, .chop = 1}};
    Frames(1);
    pool->GenerateHeightField(1.234f);
    for (int i = 0; i < pool->heightFieldSize; ++i) {
        EXPECT_FLOAT_EQ(pool->waveY[i], 0.0f) << i;
        EXPECT_NEAR(pool->waveX[i], 8.0f * i / (pool->heightFieldSize - 1), 1e-5f) << i;
    }
    EXPECT_FLOAT_EQ(pool->waves[0].frequency, 0.0f);
    EXPECT_FLOAT_EQ(pool->waves[0].q, 0.0f);
}

// Both top corners take the height of sample j, so the surface climbs in steps. Only the x of the
// right corner comes from sample j + 1.
TEST_F(WaveSurfaceTest, QuadTopsAreFlatAtTheirLeftSample) {
    auto* pool = Pool(Kind::Water, {0, 0}, 8, 2, 1.0f, false);
    pool->waves = {{.waveLength = 3, .amplitude = 0.3f, .speed = 1, .chop = 0}};
    pool->surfaceThickness = 0.1f;
    Frames(3);
    for (int j = 0; j + 1 < pool->heightFieldSize; ++j) {
        size_t k = static_cast<size_t>(4 * j);
        EXPECT_FLOAT_EQ(pool->waterVertices[k].y, pool->waveY[j]);
        EXPECT_FLOAT_EQ(pool->waterVertices[k + 1].y, pool->waveY[j]);
        EXPECT_FLOAT_EQ(pool->waterSurfaceVertices[k + 1].y, pool->waveY[j] + 0.1f);
        EXPECT_FLOAT_EQ(pool->waterSurfaceVertices[k + 3].y, pool->waveY[j] - 0.1f);
        EXPECT_FLOAT_EQ(pool->waterVertices[k + 1].x, pool->waveX[j + 1]);
    }
}

TEST_F(WaveSurfaceTest, SurfaceHeightSnapsOrInterpolatesAndIsZeroPastTheEnd) {
    auto* pool = Pool(Kind::Water, {0, 0}, 4, 2, 1.0f);  // samples at 0, 4/3, 8/3, 4
    ASSERT_EQ(pool->heightFieldSize, 4);
    // The heights are replaced after the pool's only frame, and no frame follows that could
    // generate them anew.
    pool->waveY = {0.0f, 1.0f, -1.0f, 0.5f};
    // Snapping takes the sample to the left: 2 lies between 4/3 and 8/3, so the answer is sample
    // 1.
    EXPECT_FLOAT_EQ(pool->SurfaceHeight(2.0f, true), 1.0f);
    EXPECT_NEAR(pool->SurfaceHeight(2.0f, false), 0.0f, 1e-5f);  // half way from 1 to -1
    // 1 is three quarters of the way from 0 to 4/3, so the height is 0.75 of the step from 0 to 1.
    EXPECT_NEAR(pool->SurfaceHeight(1.0f, false), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(pool->SurfaceHeight(-3.0f, true), 0.0f);     // before the first: the first sample
    EXPECT_FLOAT_EQ(pool->SurfaceHeight(4.0f, false), 0.0f);     // no next sample beyond: 0
    EXPECT_FLOAT_EQ(pool->SurfaceHeight(50.0f, true), 0.0f);
}

struct LayerCase {
    Kind kind;
    const char* layer;
};

class WaveSurfaceLayers : public WaveSurfaceTest, public ::testing::WithParamInterface<LayerCase> {};

// Acid has no layer of its own and goes on Death. The names must be among those the fixture
// defines.
TEST_P(WaveSurfaceLayers, SitsOnTheLayerOfItsLiquidWithATriggerOverTheBox) {
    auto* pool = Pool(GetParam().kind, {2, 5}, 6, 3);
    EXPECT_EQ(pool->gameObject()->layer(), Layers::NameToLayer(GetParam().layer));
    ASSERT_TRUE(pool->m_collider);
    EXPECT_TRUE(pool->m_collider->isTrigger());
    EXPECT_EQ(pool->m_collider->size(), (Vector2{1, 1}));
    // Size and offset are in local units. The offset puts the top-left corner of the unit box on
    // the object's origin, and the scale of 6 by 3 stretches it to x 2 to 8 and y 2 to 5.
    EXPECT_EQ(pool->m_collider->offset(), (Vector2{0.5f, -0.5f}));
    Bounds b = pool->m_collider->bounds();
    EXPECT_NEAR(b.min().x, 2, 1e-4f);
    EXPECT_NEAR(b.max().x, 8, 1e-4f);
    EXPECT_NEAR(b.min().y, 2, 1e-4f);
    EXPECT_NEAR(b.max().y, 5, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WaveSurfaceLayers,
                         ::testing::Values(LayerCase{Kind::Water, "Water"}, LayerCase{Kind::Sand, "Sand"},
                                           LayerCase{Kind::Lava, "Lava"}, LayerCase{Kind::Acid, "Death"}),
                         [](const auto& info) { return std::string(*EnumInfoOf<Kind>().NameOf(static_cast<long long>(info.param.kind))); });

// Time out of view is not made up afterwards: the 30 unseen frames add nothing to elapsed, and the
// next visible one brings it from 10/60 to 11/60.
TEST_F(WaveSurfaceTest, AnimatesOnlyInViewAndResumesWhereItStopped) {
    auto* pool = Pool(Kind::Water, {-2, 0}, 4, 2, 1.0f, false);
    pool->waves = {{.waveLength = 2, .amplitude = 0.2f, .speed = 1, .chop = 0}};
    Frames(10);
    EXPECT_TRUE(pool->isUpdating);
    const float seen = pool->elapsed;
    EXPECT_NEAR(seen, 10.0f / 60.0f, 1e-4f);  // the first frame set it up, every frame animates

    cameraObject->transform()->SetPosition({500, 0, -10});
    Frames(30);
    EXPECT_FALSE(pool->isUpdating);
    EXPECT_FLOAT_EQ(pool->elapsed, seen);
    const std::vector<float> frozen = pool->waveY;

    cameraObject->transform()->SetPosition({0, 0, -10});
    Frames(1);
    EXPECT_TRUE(pool->isUpdating);
    EXPECT_NEAR(pool->elapsed, seen + 1.0f / 60.0f, 1e-5f);
    EXPECT_NE(pool->waveY, frozen);
}

TEST_F(WaveSurfaceTest, DoesNothingWhileTheCameraIsSwitchedOff) {
    auto* pool = Pool(Kind::Water, {-2, 0}, 4, 2, 1.0f);
    Frames(3);
    const float before = pool->elapsed;
    // Without some elapsed time first, the comparison below would also pass for a pool that never
    // ran.
    ASSERT_GT(before, 0.0f);
    camera->SetEnabled(false);
    Frames(5);
    EXPECT_FLOAT_EQ(pool->elapsed, before);
    EXPECT_TRUE(pool->isUpdating);  // left as it was: the pool did not even look
}

TEST_F(WaveSurfaceTest, UsesTheFollowCameraWhenThereIsOne) {
    // A second camera, with the follow camera on it, looking far away from the pool: the pool
    // asks the follow camera, so it stops although the main camera still sees it.
    GameObject* rig = scene->CreateGameObject("RunCamera");
    rig->transform()->SetPosition({300, 0, -10});
    rig->AddComponent<Camera>()->orthographicSize = 5;
    auto* follow = rig->AddComponent<CameraScript>();
    // The follow camera has to be in place before the pool is created, because Pool runs a frame
    // straight away.
    ASSERT_EQ(CameraScript::instance, follow);
    auto* pool = Pool(Kind::Water, {-2, 0}, 4, 2, 1.0f);
    Frames(3);
    EXPECT_EQ(pool->cam.get(), rig->GetComponent<Camera>());
    EXPECT_FALSE(pool->isUpdating);
    // Four frames have run, one in Pool and three here, and none of them was in view.
    EXPECT_FLOAT_EQ(pool->elapsed, 0.0f);
    rig->transform()->SetPosition({0, 0, -10});
    Frames(2);
    EXPECT_TRUE(pool->isUpdating);
}

TEST_F(WaveSurfaceTest, AWidthBeyondReasonIsCappedWithAWarning) {
    // Taken before the pool exists, so that only warnings logged from its creation on are
    // searched.
    uint64_t since = LogSystem::LastSeq();
    auto* pool = Pool(Kind::Water, {0, 0}, 1.0e7f, 2, 1.0f);
    // Uncapped, this width would ask for ten million samples and about 40 million vertices per
    // mesh; 4096 samples need 16380.
    EXPECT_EQ(pool->segments, 4096);
    bool warned = false;
    for (const auto& line : LogSystem::Since(since, LogLevel::Warning))
        warned |= line.text.find("Pool") != std::string::npos && line.text.find("samples") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace tw::test
