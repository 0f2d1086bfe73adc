// The backdrop: groups switched per environment, the sky strip and its cross-fade, background
// rows that leapfrog, parallax layers, and the lighting table.
#include <cmath>
#include <string>
#include <vector>

#include "scenery_fixture.h"
#include "dressing/back_drop_tile.h"
#include "dressing/parallax.h"
#include "dressing/sky_box_color_tint.h"
#include "dressing/sky_box_tile.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/texture.h"

namespace tw::test {
namespace {

class BackdropTest : public SceneryFixture {
protected:
    // Sky tile templates live in a scene of their own, where nothing runs.
    GameObject* SkyTemplate(const std::string& name, Color bottom, Color top) {
        // One name serves the tile, its `SkyboxTex` and, with "Top" added, its upper texture,
        // which is what lets SideOf find the texture a tile painted. The side gradient ends in the
        // colour that fills the top, so the two meet in one colour.
        GameObject* g = assets.CreateGameObject(name);
        auto* tint = g->AddComponent<SkyBoxColorTint>();
        tint->SkyboxTex = name;
        tint->sideGradient = Gradient::Between(bottom, top);
        tint->SkyboxTopTex = name + "Top";
        tint->topGradient = Gradient::Between(top, top);
        return g;
    }
    SkyBoxTile* Sky(Transform* parent, float offset = 100, float moveSpeed = 0.25f) {
        GameObject* g = scene->CreateGameObject("Sky", parent);
        auto* sky = g->AddComponent<SkyBoxTile>();
        sky->skyboxTiles = {SkyTemplate("TestSkyA", {1, 0.5f, 0.2f, 1}, {0.2f, 0.4f, 1, 1}),
                            SkyTemplate("TestSkyB", {0.1f, 0.1f, 0.3f, 1}, {0, 0, 0.1f, 1})};
        // With the default speed of 0.25 the strip moves back a quarter of the camera's x: a
        // camera at 600 puts it at -150. The copies keep their places within the strip.
        sky->offset = offset;
        sky->MoveSpeed = moveSpeed;
        // A material for each strip, so that tests with several groups can tell whose sky is in
        // use.
        sky->skyboxMat = std::make_shared<Material>("TestSky");
        return sky;
    }
    void CameraX(float x) {
        Vector3 p = cameraObject->transform()->position();
        cameraObject->transform()->SetPosition({x, p.y, p.z});
    }
    std::vector<float> CopyXs(const SkyBoxTile& sky) const {
        // Places within the strip, in list order and not from left to right: a copy that has been
        // moved to the front keeps its slot, as in 400, 100, 200, 300.
        std::vector<float> xs;
        for (const auto& c : sky.skyboxTileInstances) xs.push_back(c->transform()->localPosition().x);
        return xs;
    }
    static std::shared_ptr<Texture> SideOf(const std::string& tile) {
        return SkyBoxColorTint::Painted(tile, Gradient(), 2);  // the one painted under that name
    }
    // How much of tile B the sky shows now.
    static float WeightOfB(const SkyBoxTile& sky) {
        // B can sit in either texture slot, so both shares are added: 1 - blend for the first,
        // blend for the second. As B passes zero it changes from the second slot to the first
        // while the blend falls from nearly 1 to nearly 0. Second slot at blend 0.98 and first
        // slot at blend 0.02 both read 0.98, so the change of slots shows no false jump.
        auto b = SideOf("TestSkyB");
        float blend = sky.skyboxMat->GetFloat("_Blend");
        return (sky.skyboxMat->GetTexture("_FrontTex") == b ? 1 - blend : 0.0f) +
               (sky.skyboxMat->GetTexture("_FrontTex2") == b ? blend : 0.0f);
    }

    Scene assets{"scenery-assets", Scene::Kind::Assets};
};

TEST_F(BackdropTest, SkyCopiesStandInPairsOneOffsetApart) {
    SkyBoxTile* sky = Sky(nullptr);
    Frames(1);
    ASSERT_EQ(sky->skyboxTileInstances.size(), 4u);
    // Each template stands twice in a row, so the sky holds one look for a whole offset before it
    // fades: between the two A copies, both texture slots show A.
    EXPECT_EQ(CopyXs(*sky), (std::vector<float>{0, 100, 200, 300}));
    std::vector<std::string> tiles;
    for (const auto& c : sky->skyboxTileInstances) {
        EXPECT_EQ(c->transform()->parent(), sky->transform());
        tiles.push_back(c->GetComponent<SkyBoxColorTint>()->SkyboxTex);
    }
    EXPECT_EQ(tiles, (std::vector<std::string>{"TestSkyA", "TestSkyA", "TestSkyB", "TestSkyB"}));
    EXPECT_EQ(sky->shuffle, 0);
    EXPECT_EQ(sky->cameraObj.get(), cameraObject);
}

TEST_F(BackdropTest, TheSkyMaterialShowsTheTwoNearestTilesBlendedByDistance) {
    SkyBoxTile* sky = Sky(nullptr);
    Frames(1);
    CameraX(600);  // the strip at -150: A at -50 behind zero, B at 50 ahead
    Frames(1);
    // 600 x 0.25 = 150 leaves the copies at -150, -50, 50 and 150. The blend is the share of the
    // way from the copy behind zero to the one ahead: 50 of 100 here, and 80 of 100 once the
    // camera at 720 puts them at -80 and 20.
    EXPECT_FLOAT_EQ(sky->transform()->localPosition().x, -150.0f);
    const Material& m = *sky->skyboxMat;
    auto a = SideOf("TestSkyA"), b = SideOf("TestSkyB"), bTop = SideOf("TestSkyBTop");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, a);
    for (const char* name : {"_FrontTex", "_LeftTex", "_RightTex"}) EXPECT_EQ(m.GetTexture(name), a) << name;
    EXPECT_EQ(m.GetTexture("_UpTex"), SideOf("TestSkyATop"));
    for (const char* name : {"_FrontTex2", "_LeftTex2", "_RightTex2"}) EXPECT_EQ(m.GetTexture(name), b) << name;
    EXPECT_EQ(m.GetTexture("_UpTex2"), bTop);
    EXPECT_NEAR(m.GetFloat("_Blend"), 0.5f, 1e-5f);
    EXPECT_NEAR(sky->lerpVal, 0.5f, 1e-5f);

    CameraX(720);  // -180: B at 20 ahead, mostly B now
    Frames(1);
    EXPECT_NEAR(m.GetFloat("_Blend"), 0.8f, 1e-4f);
}

TEST_F(BackdropTest, TilesLeftBehindMoveToTheFrontOnePerFrame) {
    SkyBoxTile* sky = Sky(nullptr);
    Frames(1);
    CameraX(1240);  // the strip at -310: two copies are behind
    Frames(1);
    // The copies stood at -310, -210, -110 and -10. The first goes to 400, one offset past the
    // last at 300, and a frame later the second goes to 500. The third at -110 stays, so the count
    // holds at 2 through the three frames that follow.
    EXPECT_EQ(sky->shuffle, 1);
    EXPECT_EQ(CopyXs(*sky), (std::vector<float>{400, 100, 200, 300}));
    Frames(1);
    EXPECT_EQ(sky->shuffle, 2);
    EXPECT_EQ(CopyXs(*sky), (std::vector<float>{400, 500, 200, 300}));
    Frames(3);
    EXPECT_EQ(sky->shuffle, 2);
    // B (at -10) is nearly all the sky; A comes next at 90.
    EXPECT_EQ(sky->skyboxMat->GetTexture("_FrontTex"), SideOf("TestSkyB"));
    EXPECT_EQ(sky->skyboxMat->GetTexture("_FrontTex2"), SideOf("TestSkyA"));
    EXPECT_NEAR(sky->skyboxMat->GetFloat("_Blend"), 0.1f, 1e-4f);
}

TEST_F(BackdropTest, TheCrossFadeNeverJumpsAsTheStripCycles) {
    SkyBoxTile* sky = Sky(nullptr);
    Frames(1);
    float last = WeightOfB(*sky);
    // Steps of 8 move the strip by 2, which is 2 / 100 = 0.02 of a fade, so the limit of 0.03
    // leaves a little slack but catches a sudden swap. 3600 x 0.25 = 900 units against a strip of
    // 400 is what takes it round more than twice.
    for (float x = 0; x <= 3600; x += 8) {  // the strip goes round more than twice
        CameraX(x);
        Frames(1);
        float w = WeightOfB(*sky);
        ASSERT_LE(std::fabs(w - last), 0.03f) << "camera at " << x;
        last = w;
    }
    EXPECT_GE(sky->shuffle, 6);
}

TEST_F(BackdropTest, ResetPutsTheCopiesBackInTheirStartingPlaces) {
    SkyBoxTile* sky = Sky(nullptr);
    sky->Reset();  // before the copies exist: nothing to do
    EXPECT_TRUE(sky->skyboxTileInstances.empty());
    Frames(1);
    for (float x = 0; x <= 2000; x += 100) {
        CameraX(x);
        Frames(1);
    }
    ASSERT_GT(sky->shuffle, 0);
    // Pushes the copies off in y and z as well, so Reset has to restore the whole position and not
    // just x.
    for (const auto& c : sky->skyboxTileInstances) c->transform()->SetLocalPosition({c->transform()->localPosition().x, 3, 1});
    sky->Reset();
    EXPECT_EQ(sky->shuffle, 0);
    for (size_t i = 0; i < sky->skyboxTileInstances.size(); ++i)
        EXPECT_EQ(sky->skyboxTileInstances[i]->transform()->localPosition(), (Vector3{100.0f * i, 0, 0})) << i;
}

// Three groups, each with scenery holding a sky strip and a fade object beside it.
class BackdropGroupsTest : public BackdropTest {
protected:
    void SetUp() override {
        BackdropTest::SetUp();
        GameObject* root = scene->CreateGameObject("Backdrop");
        manager = root->AddComponent<BackdropManager>();
        // Tests below name a group by its place in this list, not by its enum value: the arctic is
        // group 1, and the jungle is group 2 although its enum value is 3.
        for (Environments env : {Environments::SAVANNAH, Environments::ARCTIC, Environments::JUNGLE}) {
            const std::string name = *EnumInfoOf<Environments>().NameOf(static_cast<long long>(env));
            GameObject* scenery = scene->CreateGameObject(name, root->transform());
            // The sky hangs one level below the scenery object, and the manager has to reach it
            // there. The fade is a sibling of the scenery, so it can stay on when the scenery is
            // hidden.
            GameObject* layer = scene->CreateGameObject("Far", scenery->transform());
            skies.push_back(Sky(layer->transform()));
            GameObject* fade = scene->CreateGameObject(name + "Fade", root->transform());
            manager->backdrops.push_back({env, scenery, fade});
        }
        Frames(1);
    }
    bool On(int group) const { return manager->backdrops[group].backdropObject->activeSelf(); }
    bool FadeOn(int group) const { return manager->backdrops[group].backdropFade->activeSelf(); }

    BackdropManager* manager = nullptr;
    std::vector<SkyBoxTile*> skies;
};

// The manager is reachable through two class-wide pointers, and destroying it must clear both. The
// skybox setting is global as well, so the manager takes its own material out; otherwise the
// setting would keep the sky of a backdrop that is gone.
TEST_F(BackdropGroupsTest, PublishesItselfToTheRoundAndTakesItsSkyAlongWhenItGoes) {
    EXPECT_EQ(BackdropManager::instance, manager);
    EXPECT_EQ(BackdropHook::instance, manager);
    manager->EnableBackdrop(Environments::JUNGLE);
    ASSERT_EQ(RenderSettings::skybox, skies[2]->skyboxMat);
    scene->DestroyImmediate(manager->gameObject());
    EXPECT_EQ(BackdropManager::instance, nullptr);
    EXPECT_EQ(BackdropHook::instance, nullptr);
    EXPECT_EQ(RenderSettings::skybox, nullptr);
}

// On its way out the manager has to tell its own skies from others: another sky may already be
// set, and clearing it would blank that one.
TEST_F(BackdropGroupsTest, ASkyFromElsewhereStaysWhenTheBackdropGoes) {
    auto other = std::make_shared<Material>("Sanctuary sky");
    RenderSettings::skybox = other;
    scene->DestroyImmediate(manager->gameObject());
    EXPECT_EQ(RenderSettings::skybox, other);
}

TEST_F(BackdropGroupsTest, EnablingAnEnvironmentShowsOnlyItsGroupAndUsesItsSky) {
    manager->EnableBackdrop(Environments::ARCTIC);
    EXPECT_EQ((std::vector<bool>{On(0), On(1), On(2)}), (std::vector<bool>{false, true, false}));
    EXPECT_EQ((std::vector<bool>{FadeOn(0), FadeOn(1), FadeOn(2)}), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(RenderSettings::skybox, skies[1]->skyboxMat);
    EXPECT_EQ(manager->lastEnvironment, Environments::ARCTIC);

    manager->EnableBackdrop(Environments::JUNGLE);
    EXPECT_EQ((std::vector<bool>{On(0), On(1), On(2)}), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(RenderSettings::skybox, skies[2]->skyboxMat);

    // NONE matches no group, so scenery and fades all go off, and it is remembered as the last
    // environment like a real one.
    manager->EnableBackdrop(Environments::NONE);
    EXPECT_EQ((std::vector<bool>{On(0), On(1), On(2), FadeOn(0), FadeOn(1), FadeOn(2)}),
              (std::vector<bool>(6, false)));
    EXPECT_EQ(manager->lastEnvironment, Environments::NONE);
}

TEST_F(BackdropGroupsTest, TheSanctuaryHidesEveryGroupButLeavesTheFadesAlone) {
    manager->EnableBackdrop(Environments::SAVANNAH);
    for (float x = 0; x <= 2000; x += 100) {
        CameraX(x);
        Frames(1);
    }
    ASSERT_GT(skies[0]->shuffle, 0);
    // The camera at 2000 has the strip at -500, with copies already moved. Hiding the groups also
    // restarts this sky, so a later round begins from 0, 100, 200, 300. The savannah's fade was on
    // and stays on.
    manager->DisableAllKits();
    EXPECT_EQ((std::vector<bool>{On(0), On(1), On(2)}), (std::vector<bool>(3, false)));
    EXPECT_EQ((std::vector<bool>{FadeOn(0), FadeOn(1), FadeOn(2)}), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(skies[0]->shuffle, 0);
    EXPECT_EQ(CopyXs(*skies[0]), (std::vector<float>{0, 100, 200, 300}));
}

TEST_F(BackdropGroupsTest, ResetBeforeAnyEnvironmentDoesNothing) {
    const std::vector<bool> before = {On(0), On(1), On(2), FadeOn(0), FadeOn(1), FadeOn(2)};
    manager->ResetBackdrop();
    EXPECT_EQ((std::vector<bool>{On(0), On(1), On(2), FadeOn(0), FadeOn(1), FadeOn(2)}), before);
    EXPECT_EQ(RenderSettings::skybox, nullptr);
    EXPECT_EQ(manager->lastEnvironment, Environments::NONE);
}

TEST_F(BackdropGroupsTest, ResetTakesTheRoundsEnvironmentWhenNoneWasChosen) {
    GameController::CurrentEnvironment = Environments::JUNGLE;
    manager->ResetBackdrop();
    EXPECT_EQ((std::vector<bool>{On(0), On(1), On(2)}), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(manager->lastEnvironment, Environments::JUNGLE);
    EXPECT_EQ(RenderSettings::skybox, skies[2]->skyboxMat);
}

// Both skies are worked first: the arctic's over camera 0 to 2000, the savannah's over 2000 to
// 4000. Going back to the arctic doesn't restart its sky, as the count above zero shows. That is
// left to ResetBackdrop, which restarts the one group and passes over the round's environment,
// since one has been chosen.
TEST_F(BackdropGroupsTest, ResetRestartsTheSkyOfTheLastEnvironmentOnly) {
    manager->EnableBackdrop(Environments::ARCTIC);
    for (float x = 0; x <= 2000; x += 100) {
        CameraX(x);
        Frames(1);
    }
    manager->EnableBackdrop(Environments::SAVANNAH);
    for (float x = 2000; x <= 4000; x += 100) {
        CameraX(x);
        Frames(1);
    }
    manager->EnableBackdrop(Environments::ARCTIC);
    ASSERT_GT(skies[0]->shuffle, 0);
    ASSERT_GT(skies[1]->shuffle, 0);
    GameController::CurrentEnvironment = Environments::SAVANNAH;  // the last one chosen wins
    manager->ResetBackdrop();
    EXPECT_EQ(skies[1]->shuffle, 0);
    EXPECT_GT(skies[0]->shuffle, 0);
    EXPECT_EQ((std::vector<bool>{On(0), On(1), On(2)}), (std::vector<bool>{false, true, false}));
}

TEST_F(BackdropGroupsTest, ResetAndTheSanctuaryLayTheGroupsRowsOutAgain) {
    // A row of two 10-wide tiles in the arctic group.
    GameObject* carrier = scene->CreateGameObject("Row", manager->backdrops[1].backdropObject->transform());
    carrier->AddComponent<ShapeRenderer>()->size = {9.98f, 1};
    GameObject* tpl = assets.CreateGameObject("Tile");
    tpl->AddComponent<ShapeRenderer>()->size = {9.98f, 1};
    auto* row = carrier->AddComponent<BackDropTile>();
    row->tileTemplates = {tpl, tpl};
    manager->EnableBackdrop(Environments::ARCTIC);
    Frames(1);
    auto xs = [&] {
        std::vector<float> out;
        for (Transform* t : carrier->transform()->children()) out.push_back(std::round(t->position().x));
        return out;
    };
    ASSERT_EQ(xs(), (std::vector<float>{10, 20}));
    // The view's left edge is 16 - 5 = 11, past the first tile at 10, so that tile goes to 20 + 10
    // = 30.
    CameraX(16);
    Frames(1);
    ASSERT_EQ(xs(), (std::vector<float>{30, 20}));
    // The reset lays the row out at once, with no frame in between. The camera is still at 16, so
    // the next frame moves the first tile again, which gives DisableAllKits something to undo.
    manager->ResetBackdrop();
    EXPECT_EQ(xs(), (std::vector<float>{10, 20}));
    Frames(1);
    ASSERT_EQ(xs(), (std::vector<float>{30, 20}));
    manager->DisableAllKits();
    EXPECT_EQ(xs(), (std::vector<float>{10, 20}));
}

TEST_F(BackdropGroupsTest, TheHarnessCanSwitchEnvironmentsByNumber) {
    const auto* entry = manager->type().methods->Find("EnableBackdrop");
    ASSERT_NE(entry, nullptr);
    // Arguments travel as a JSON list, so the number 3 has to be turned into the enum value on the
    // way in.
    entry->call(*manager, nlohmann::json::array({3}));
    EXPECT_EQ(manager->lastEnvironment, Environments::JUNGLE);
    EXPECT_TRUE(On(2));
}

// Three ways to a texture: a name that already exists is used as it is, a new name is painted from
// the gradient and keeps that name, and with neither the answer is null.
TEST_F(BackdropTest, ASkyTileTakesANamedTextureOrPaintsItsGradient) {
    GameObject* named = assets.CreateGameObject("Named");
    auto* plain = named->AddComponent<SkyBoxColorTint>();
    plain->SkyboxTex = "White";
    EXPECT_EQ(plain->SideTexture(), Texture::Find("White"));
    EXPECT_EQ(plain->TopTexture(), plain->SideTexture());  // no top of its own: the side one

    GameObject* painted = assets.CreateGameObject("Painted");
    auto* tint = painted->AddComponent<SkyBoxColorTint>();
    tint->SkyboxTex = "TestSkyPainted";
    tint->sideGradient = Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 1});
    auto side = tint->SideTexture();
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->name(), "TestSkyPainted");
    const Image& img = side->image();
    ASSERT_EQ(img.height, tint->gradientHeight);
    // The sky draws the first row at the top of the view: that row is the gradient's end.
    Color first = img.Pixel(0, 0), last = img.Pixel(0, img.height - 1);
    EXPECT_GT(first.b, 0.95f);
    EXPECT_LT(first.r, 0.05f);
    EXPECT_GT(last.r, 0.95f);
    EXPECT_LT(last.b, 0.05f);

    GameObject* none = assets.CreateGameObject("None");
    EXPECT_EQ(none->AddComponent<SkyBoxColorTint>()->SideTexture(), nullptr);
}

// A row of 10-wide tiles: the carrier at 0 and copies of three templates after it.
class BackDropRowTest : public BackdropTest {
protected:
    // A tile measured by a unit quad stretched to its width.
    static void Quad(GameObject* g, float width) {
        g->transform()->SetLocalScale({width, 2, 1});
        g->AddComponent<MeshFilter>()->mesh = MeshFilter::Lookup("Quad");
        g->AddComponent<MeshRenderer>();
    }
    GameObject* TileTemplate(const std::string& name, float width) {
        GameObject* g = assets.CreateGameObject(name);
        // Set off the carrier's line at y = 7, so a copy that kept its template's height would be
        // caught.
        g->transform()->SetPosition({0, 7, 0});
        Quad(g, width);
        return g;
    }
    BackDropTile* Row(float width = 10) {
        GameObject* g = scene->CreateGameObject("Row");
        g->transform()->SetPosition({0, -2, 4});
        Quad(g, width);
        auto* row = g->AddComponent<BackDropTile>();
        row->tileTemplates = {TileTemplate("T0", width), TileTemplate("T1", width), TileTemplate("T2", width)};
        Frames(1);
        return row;
    }
    std::vector<float> Xs(const BackDropTile& row) const {
        std::vector<float> xs;
        // World places, because the copies are children of a carrier whose x scale is its width:
        // 10 in the world is 1 in the carrier's own units. They come in child order, which doesn't
        // change when a tile moves.
        for (Transform* t : row.transform()->children()) xs.push_back(t->position().x);
        return xs;
    }
};

TEST_F(BackDropRowTest, CopiesStandEndToEndAfterTheCarrier) {
    BackDropTile* row = Row();
    EXPECT_EQ(Xs(*row), (std::vector<float>{10, 20, 30}));
    for (Transform* t : row->transform()->children()) {
        EXPECT_FLOAT_EQ(t->position().y, -2);  // in line with the carrier
        EXPECT_FLOAT_EQ(t->position().z, 4);
    }
    ASSERT_EQ(row->tiledObjects.size(), 3u);
    // The row tracks its two ends: the front is the next to move, and the back is what a moved
    // tile is placed after. `moveAmount` is the width of one tile.
    EXPECT_EQ(row->nextMover, row->tiledObjects.front());
    EXPECT_EQ(row->currentRend.get(), row->tiledObjects.back()->GetComponent<Drawable>());
    EXPECT_FLOAT_EQ(row->moveAmount.x, 10);
}

// A tile moves once the view's left edge passes its x. At 15.5 the edge is 10.5, so the tile at 10
// goes to 30 + 10 = 40 and the one at 20 becomes next. `tiledObjects` turns with the move, so its
// back is again the farthest tile.
TEST_F(BackDropRowTest, ATileLeftBehindTheCameraGoesToTheEndOfTheRow) {
    BackDropTile* row = Row();
    uint64_t since = LogSystem::LastSeq();
    CameraX(14.9f);  // the view's left edge (x - size) is 9.9: the first copy at 10 is still in
    Frames(1);
    EXPECT_EQ(Xs(*row), (std::vector<float>{10, 20, 30}));
    CameraX(15.5f);
    Frames(1);
    EXPECT_EQ(Xs(*row), (std::vector<float>{40, 20, 30}));
    EXPECT_EQ(row->nextMover->transform()->position().x, 20);
    EXPECT_EQ(row->tiledObjects.back()->transform()->position().x, 40);
    int moved = 0;
    for (const auto& line : LogSystem::Since(since)) moved += line.text == "Moved Backdrop";
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(row->transform()->position().x, 0);  // the carrier never moves

    CameraX(100);  // one tile per frame
    Frames(1);
    EXPECT_EQ(Xs(*row), (std::vector<float>{40, 50, 30}));
    Frames(1);
    EXPECT_EQ(Xs(*row), (std::vector<float>{40, 50, 60}));
}

TEST_F(BackDropRowTest, ResetLaysTheRowOutAsAtTheStart) {
    BackDropTile* row = Row();
    for (float x = 0; x <= 300; x += 5) {
        CameraX(x);
        Frames(1);
    }
    ASSERT_NE(Xs(*row), (std::vector<float>{10, 20, 30}));
    // The camera goes home first, since one far ahead would move the tiles on again at the next
    // frame. The last check shows that the cycle starts afresh.
    CameraX(0);
    row->Reset();
    EXPECT_EQ(Xs(*row), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(row->nextMover->transform()->position().x, 10);
    CameraX(15.5f);
    Frames(1);
    EXPECT_EQ(Xs(*row), (std::vector<float>{40, 20, 30}));
}

class ParallaxTest : public BackdropTest {
protected:
    Parallax* Layer(Vector3 speed, bool resetOnEnable, Vector3 at = {2, 1, 5}) {
        GameObject* g = scene->CreateGameObject("Layer");
        g->transform()->SetPosition(at);
        auto* p = g->AddComponent<Parallax>();
        // The share of the camera's movement the layer takes on, axis by axis: 1 keeps pace with
        // the camera, 0 stays still in the world.
        p->speed = speed;
        p->resetOnEnable = resetOnEnable;
        return p;
    }
    void MoveCamera(Vector3 by) {
        cameraObject->transform()->SetPosition(cameraObject->transform()->position() + by);
        Frames(1);
    }
};

TEST_F(ParallaxTest, FollowsTheCameraAtItsOwnRatePerAxis) {
    Parallax* far = Layer({0.5f, 0.25f, 0}, true);
    Parallax* with = Layer({1, 0, 0}, true);
    Parallax* fixed = Layer({0, 0, 0}, true);
    Frames(1);
    MoveCamera({10, 4, 0});
    MoveCamera({6, -8, 0});
    EXPECT_EQ(far->transform()->position(), (Vector3{2 + 8, 1 - 1, 5}));
    EXPECT_EQ(with->transform()->position(), (Vector3{2 + 16, 1, 5}));
    EXPECT_EQ(fixed->transform()->position(), (Vector3{2, 1, 5}));
}

// 2 + 20 x 0.5 = 12 before and after the layer is switched off and on, and the next 2 units of
// camera add 1. Neither its place nor its tie to the camera is lost.
TEST_F(ParallaxTest, WithoutResetALayerKeepsItsDriftAcrossDeactivation) {
    Parallax* layer = Layer({0.5f, 0, 0}, false);
    Frames(1);
    MoveCamera({20, 0, 0});
    ASSERT_FLOAT_EQ(layer->transform()->position().x, 12);
    layer->gameObject()->SetActive(false);
    layer->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(layer->transform()->position().x, 12);
    MoveCamera({2, 0, 0});
    EXPECT_FLOAT_EQ(layer->transform()->position().x, 13);
}

TEST_F(ParallaxTest, WithResetALayerComesBackToItsPlaceAndFollowsOnFromTheCamerasStart) {
    Parallax* layer = Layer({0.5f, 0, 0}, true);
    Frames(1);
    MoveCamera({20, 0, 0});
    ASSERT_FLOAT_EQ(layer->transform()->position().x, 12);
    layer->gameObject()->SetActive(false);
    // The camera returns while the layer is off. Without a fresh reference the layer would take
    // this as a move of -20 and end at 2 - 10 = -8; instead it waits at 2 and follows the next 4
    // units by 2.
    cameraObject->transform()->SetPosition({0, 0, -10});  // the round went back to its start
    Frames(1);
    layer->gameObject()->SetActive(true);
    EXPECT_EQ(layer->transform()->localPosition(), (Vector3{2, 1, 5}));
    Frames(1);
    EXPECT_FLOAT_EQ(layer->transform()->position().x, 2);  // the camera is where it began
    MoveCamera({4, 0, 0});
    EXPECT_FLOAT_EQ(layer->transform()->position().x, 4);
}

TEST_F(ParallaxTest, ABoundedLayerFallsNoFurtherBehindThanItsDrift) {
    Parallax* layer = Layer({0.8f, 0.8f, 0}, true);
    layer->maxDrift = {0, 1.5f, 0};  // unbounded along x
    Frames(1);
    // A course that sinks for minutes: the camera goes down 30 units in small steps.
    for (int i = 0; i < 60; ++i) MoveCamera({1, -0.5f, 0});
    EXPECT_NEAR(layer->transform()->position().x, 2 + 60 * 0.8f, 1e-3f);
    // Unbounded, the layer would fall 30 x 0.8 = 24 and hang 6 above its place relative to the
    // camera. The bound of 1.5 holds it at 1 - 30 + 1.5 = -27.5.
    EXPECT_NEAR(layer->transform()->position().y, 1 - 30 + 1.5f, 1e-4f) << "held at the bound, not 6 units up";
    // Going back up it lags the other way, at its own rate, until it meets the other bound.
    MoveCamera({0, 5, 0});
    EXPECT_NEAR(layer->transform()->position().y, 1 - 30 + 1.5f + 4, 1e-4f);
    // From -23.5 the layer would rise 16 to -7.5, but its place for a camera at -5 is -4, and 1.5
    // below that is the limit, so it is pulled up to -5.5.
    MoveCamera({0, 20, 0});
    EXPECT_NEAR(layer->transform()->position().y, 1 - 5 - 1.5f, 1e-4f);
}

struct GradientCase {
    int value;
    const char* expected;  // which field answers
};

class LightingTable : public SceneryFixture, public ::testing::WithParamInterface<GradientCase> {};

// Fields are matched by address, so two gradients with equal colours can't pass for each other. 5
// and -1 lie outside the named values and have to fall back to the normal gradient.
TEST_P(LightingTable, GradientsByNameWithTheNormalOneForAnythingElse) {
    GameObject* g = scene->CreateGameObject("Lighting");
    auto* l = g->AddComponent<Lighting2DMaster>();
    ASSERT_EQ(Lighting2DMaster::Inst, l);
    const std::vector<std::pair<std::string, Gradient*>> fields = {
        {"normal", &l->normalGradient}, {"lowHealth", &l->lowHealthGradient}, {"hit", &l->hitGradient},
        {"heal", &l->healGradient},     {"death", &l->deathGradient}};
    const Gradient* expected = nullptr;
    for (const auto& [name, field] : fields)
        if (name == GetParam().expected) expected = field;
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(&l->GetGradient(static_cast<Lighting2DMaster::LightingGradients>(GetParam().value)), expected);
}

// The index is added to the test name because "normal" comes up three times, and names must be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(Values, LightingTable,
                         ::testing::Values(GradientCase{0, "normal"}, GradientCase{1, "lowHealth"}, GradientCase{2, "hit"},
                                           GradientCase{3, "heal"}, GradientCase{4, "death"}, GradientCase{5, "normal"},
                                           GradientCase{-1, "normal"}),
                         [](const auto& info) { return std::string(info.param.expected) + std::to_string(info.index); });

TEST_F(SceneryFixture, LightingCurvesByNameWithTheLinearRiseForAnythingElse) {
    GameObject* g = scene->CreateGameObject("Lighting");
    auto* l = g->AddComponent<Lighting2DMaster>();
    const AnimationCurve* curves[] = {&l->curveConstant,   &l->curveLinearUp,     &l->curveSmoothUp, &l->curveLinearDown,
                                      &l->curveSmoothDown, &l->curveSmoothBellUp, &l->curveFlash};
    // The array follows the order of the enum values, 0 to 6, and addresses are compared, so equal
    // curves can't be mixed up.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(&l->GetCurve(static_cast<Lighting2DMaster::LightingCurves>(i)), curves[i]) << i;
    for (int i : {7, 99, -1}) EXPECT_EQ(&l->GetCurve(static_cast<Lighting2DMaster::LightingCurves>(i)), &l->curveLinearUp) << i;
    // The class-wide pointer has to be cleared along with the object, or a later lookup would
    // reach a destroyed component.
    scene->DestroyImmediate(g);
    EXPECT_EQ(Lighting2DMaster::Inst, nullptr);
}

}  // namespace
}  // namespace tw::test
