// Drawing through the offscreen software renderer: the colours that land on known pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/content/content.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/model_renderer.h"
#include "platform/render/register_render.h"
#include "platform/render/renderer.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/skybox.h"
#include "platform/render/texture.h"
#include "platform/render/world_text.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

const Color kBackground{0.2f, 0.4f, 0.6f, 1};

// Gives each test a fresh scene, a software renderer attached to it and a main camera 10 units in
// front of the plane z = 0. Tests build objects with Shape() or by hand, call Frame() for a
// picture and read it through At().
class RendererTest : public ::testing::Test {
protected:
    // Components are registered and layers named before anything is created, because MakeCamera()
    // and the tests add components and look layers up by name. If the backend can't be made, the
    // assertion ends SetUp and gtest skips the test body.
    void SetUp() override {
        RegisterRenderComponents();
        Layers::Define({"Default", "Ground", "UI"});
        Screen::width = 200;
        Screen::height = 200;
        std::string error;
        auto backend = CreateSoftwareBackend(&error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<Renderer>(std::move(backend));
        renderer->Attach(scene);
        cam = MakeCamera("Main", {0, 0, -10});
    }
    void TearDown() override {
        // Dropped while the scene it is attached to is still alive; after a failed SetUp the
        // pointer is null and this does nothing. The screen size is static, so it has to be put
        // back for tests that run later in the same process.
        renderer.reset();
        Screen::width = 540;
        Screen::height = 960;
    }
    Camera* MakeCamera(const char* name, Vector3 pos) {
        Camera* c = scene.CreateGameObject(name)->AddComponent<Camera>();
        c->transform()->SetPosition(pos);
        // Half the height of the view in units: 2 * 5 = 10 units over 200 pixels give the 20 that
        // At() multiplies by. Changing this or the screen size breaks At().
        c->orthographicSize = 5;  // 20 pixels a unit on a 200 x 200 screen
        c->backgroundColor = kBackground;
        return c;
    }
    ShapeRenderer* Shape(ShapeKind kind, Vector3 pos, Vector2 size, Color color, int order = 0) {
        auto* s = scene.CreateGameObject("Shape")->AddComponent<ShapeRenderer>();
        s->transform()->SetPosition(pos);
        s->shape = kind;
        s->size = size;
        s->color = color;
        s->sortingOrder = order;
        return s;
    }
    Image Frame() {
        Image img;
        std::string error;
        EXPECT_TRUE(renderer->Capture(img, &error)) << error;
        return img;
    }
    // Screen pixel (origin bottom left) of a world point on the main camera.
    static Color At(const Image& img, float wx, float wy) {
        // World y goes up and image rows go down, so y is subtracted: (3, 3) lands at column 160,
        // row 40. This holds for an orthographic camera at x = y = 0. The clamp keeps points on
        // the view's edge, where the formula can give 200, inside the image.
        int x = static_cast<int>(100 + wx * 20), y = static_cast<int>(100 - wy * 20);
        return img.Pixel(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
    }
    // Alpha is left out. The default tolerance of 0.02 is about 5 of 255 steps, enough for
    // rounding but far less than the gap between the test colours.
    static bool Near(Color a, Color b, float eps = 0.02f) {
        return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps;
    }
    Scene scene{"render-test"};
    std::unique_ptr<Renderer> renderer;
    Camera* cam = nullptr;
};

// A macro, so that a failure is reported at the test's own line. actual is evaluated again for the
// message when the check fails, so At(Frame(), ...) then captures more frames. A braced colour
// needs parentheses because of its commas.
#define EXPECT_COLOR(actual, expected) \
    EXPECT_TRUE(Near(actual, expected)) << (actual).r << " " << (actual).g << " " << (actual).b

TEST_F(RendererTest, ShapesLandOnTheirPixels) {
    Shape(ShapeKind::Rectangle, {0, 0, 0}, {2, 2}, Color::red());
    Shape(ShapeKind::Circle, {3, 3, 0}, {2, 2}, Color::blue());
    auto* outlined = Shape(ShapeKind::RoundedRectangle, {-3, -3, 0}, {2, 1}, Color::green());
    outlined->outlineWidth = 0.25f;
    outlined->outlineColor = Color::white();
    Image img = Frame();
    ASSERT_EQ(img.width, 200);
    ASSERT_EQ(img.height, 200);
    EXPECT_COLOR(At(img, 0, 0), Color::red());
    EXPECT_COLOR(At(img, 0.9f, -0.9f), Color::red());
    EXPECT_COLOR(At(img, 1.2f, 0), kBackground);
    EXPECT_COLOR(At(img, 3, 3), Color::blue());
    EXPECT_COLOR(At(img, 3.85f, 3.85f), kBackground);  // outside the circle, inside its box
    EXPECT_COLOR(At(img, -3, -3), Color::green());
    // The shape is 1 high, so its lower edge is at -3.5 and this point lies 0.12 below it, less
    // than the outline's width of 0.25.
    EXPECT_COLOR(At(img, -3, -3.62f), Color::white());  // the outline below the shape
    EXPECT_COLOR(At(img, -4.5f, 4.5f), kBackground);
    // The soft edge leaves in-between colours on the circle's rim.
    std::set<uint32_t> colours;
    // Columns 150 to 199 and rows 0 to 49 hold the upper right part of the circle, centred on
    // pixel (160, 40), and background but no other shape. A hard edge would give two colours here.
    for (int x = 150; x < 200; ++x)
        for (int y = 0; y < 50; ++y) {
            const uint8_t* p = img.At(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 4u);
}

TEST_F(RendererTest, OrderLayersAndDistanceDecideWhatIsOnTop) {
    auto* a = Shape(ShapeKind::Rectangle, {0, 0, 0}, {2, 2}, Color::red(), 1);
    // The squares span -1 to 1 and -0.5 to 1.5, so x = 0.3 is under both and its colour tells
    // which was drawn last.
    auto* b = Shape(ShapeKind::Rectangle, {0.5f, 0, 0}, {2, 2}, Color::blue(), 0);
    EXPECT_COLOR(At(Frame(), 0.3f, 0), Color::red());
    b->sortingOrder = 2;
    EXPECT_COLOR(At(Frame(), 0.3f, 0), Color::blue());
    a->sortingLayerName = "Foreground";  // a later layer beats any order
    EXPECT_COLOR(At(Frame(), 0.3f, 0), Color::red());
    // Same layer and order: the nearer one is drawn last.
    a->sortingLayerName = "Default";
    a->sortingOrder = b->sortingOrder = 0;
    // The camera stands at z = -10: a is 13 away and b 11, so b is drawn over a. Moving b to z = 5
    // puts it 15 away and turns the result round.
    a->transform()->SetPosition({0, 0, 3});
    b->transform()->SetPosition({0.5f, 0, 1});
    EXPECT_COLOR(At(Frame(), 0.3f, 0), Color::blue());
    b->transform()->SetPosition({0.5f, 0, 5});
    EXPECT_COLOR(At(Frame(), 0.3f, 0), Color::red());
    // Disabled drawables and inactive objects are not drawn.
    a->SetEnabled(false);
    EXPECT_COLOR(At(Frame(), 0.3f, 0), Color::blue());
    b->gameObject()->SetActive(false);
    EXPECT_COLOR(At(Frame(), 0.3f, 0), kBackground);
}

// Ties in layer, order and distance draw in the order the drawables were enabled; a drawable
// enabled again goes last. Many enables and disables (squeezing the registry's holes) keep that
// order, and a destroyed drawable is never listed.
TEST_F(RendererTest, TiesDrawInTheOrderOfEnablingThroughManyToggles) {
    std::vector<ShapeRenderer*> shapes;
    // Same place, layer and order for all 120, so nothing but the order of enabling can separate
    // them.
    for (int i = 0; i < 120; ++i) shapes.push_back(Shape(ShapeKind::Rectangle, {0, 0, 0}, {2, 2}, Color::red()));
    std::vector<ShapeRenderer*> model = shapes;  // expected order of the enabled ones
    // Drawable::All() may hold drawables of other kinds or scenes; the cast and the scene test
    // narrow it to this test's shapes without disturbing their order.
    auto listed = [&] {
        std::vector<ShapeRenderer*> out;
        for (Drawable* d : Drawable::All())
            if (auto* s = dynamic_cast<ShapeRenderer*>(d); s && s->gameObject()->scene() == &scene) out.push_back(s);
        return out;
    };
    ASSERT_EQ(listed(), model);
    uint32_t seed = 12345;
    auto next = [&seed] {
        // A fixed seed repeats the same sequence on each run. Unsigned arithmetic wraps, and the
        // shift drops the low bits, which in such a generator repeat quickly: the lowest three
        // would cycle after 8 steps, and 120 is a multiple of 8.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int step = 0; step < 3000; ++step) {
        ShapeRenderer* s = shapes[next() % shapes.size()];
        if (s->enabled()) {
            s->SetEnabled(false);
            model.erase(std::find(model.begin(), model.end(), s));
        } else {
            s->SetEnabled(true);
            model.push_back(s);
        }
        // Each comparison walks the whole list, so it is made at every 50th step and once more
        // after the loop.
        if (step % 50 == 0) ASSERT_EQ(listed(), model) << "after step " << step;
    }
    ASSERT_EQ(listed(), model);
    ASSERT_FALSE(model.empty());
    // The last enabled of the overlapping squares is the one on top.
    ShapeRenderer* top = model.back();
    top->color = Color::green();
    EXPECT_COLOR(At(Frame(), 0, 0), Color::green());
    // Deactivating takes a whole object out; a destroyed one leaves no trace.
    top->gameObject()->SetActive(false);
    model.pop_back();
    EXPECT_EQ(listed(), model);
    top->gameObject()->SetActive(true);
    model.push_back(top);
    EXPECT_EQ(listed(), model);
    // From here on top and its entry in shapes point to a destroyed component and must not be
    // dereferenced; the comparison with the model uses addresses alone.
    scene.DestroyImmediate(top->gameObject());
    model.pop_back();
    EXPECT_EQ(listed(), model);
    EXPECT_COLOR(At(Frame(), 0, 0), Color::red());
}

TEST_F(RendererTest, CullingMasksViewportsAndCameraDepth) {
    auto* world = Shape(ShapeKind::Rectangle, {0, 0, 0}, {10, 10}, Color::red());
    auto* ui = Shape(ShapeKind::Rectangle, {0, 0, 0}, {1, 1}, Color::white());
    ui->gameObject()->SetLayer("UI");
    cam->cullingMask = LayerMask::GetMask({"Default"});
    Camera* overlay = MakeCamera("Overlay", {0, 0, -10});
    // Columns 100 to 199. The view is centred in its own rectangle, so the world origin falls on
    // column 150 and the 1-unit square covers about columns 140 to 160.
    overlay->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    overlay->depth = 1;
    overlay->cullingMask = LayerMask::GetMask({"UI"});
    overlay->clearFlags = CameraClearFlags::SolidColor;
    overlay->backgroundColor = Color::green();
    Image img = Frame();
    EXPECT_COLOR(img.Pixel(20, 100), Color::red());   // main camera: the world, not the UI square
    EXPECT_COLOR(img.Pixel(99, 100), Color::red());
    EXPECT_COLOR(img.Pixel(120, 20), Color::green());  // overlay: its own clear...
    EXPECT_COLOR(img.Pixel(150, 100), Color::white()); // ...and the UI square at its own centre
    overlay->clearFlags = CameraClearFlags::Depth;     // draws over what the main camera left
    img = Frame();
    EXPECT_COLOR(img.Pixel(120, 20), Color::red());
    EXPECT_TRUE(world->isVisible());
}

TEST_F(RendererTest, SkyBlendsItsTwoColourSets) {
    cam->clearFlags = CameraClearFlags::Skybox;
    auto* sky = cam->gameObject()->AddComponent<SkyBox>();
    sky->sharedMaterial = std::make_shared<Material>("Sky");
    Material& m = *sky->sharedMaterial;
    m.SetColor("_UpColor", Color::blue());
    m.SetColor("_FrontColor", Color::white());
    m.SetColor("_DownColor", Color::green());
    m.SetColor("_UpColor2", Color::red());
    m.SetColor("_FrontColor2", Color::black());
    m.SetColor("_DownColor2", Color::black());
    Image img = Frame();
    // Row 0 is the top of the image and shows the up colour. _Blend hasn't been set yet, so the
    // first set of colours is expected.
    EXPECT_COLOR(img.Pixel(100, 0), Color::blue());
    EXPECT_COLOR(img.Pixel(100, 199), Color::green());
    m.SetFloat("_Blend", 1.0f);
    img = Frame();
    EXPECT_COLOR(img.Pixel(100, 0), Color::red());
    m.SetFloat("_Blend", 0.5f);
    img = Frame();
    EXPECT_COLOR(img.Pixel(100, 0), (Color{0.5f, 0, 0.5f, 1}));
}

// A sky texture stands as images and meshes have it: its first row at the top of the sky, in
// both projections.
class SkyTextureRows : public RendererTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SkyTextureRows, TheFirstRowIsTheTopOfTheSkyAsOnAMesh) {
    cam->orthographic = GetParam();
    cam->clearFlags = CameraClearFlags::Skybox;
    Image rows(1, 8);  // the first half red, the second blue
    for (int y = 0; y < rows.height; ++y) {
        uint8_t* p = rows.At(0, y);
        p[0] = y < 4 ? 255 : 0;
        p[2] = y < 4 ? 0 : 255;
        p[3] = 255;
    }
    auto texture = Texture::Create(std::move(rows));
    texture->filter = Texture::Filter::Point;
    auto* sky = cam->gameObject()->AddComponent<SkyBox>();
    sky->sharedMaterial = std::make_shared<Material>("Sky");
    sky->sharedMaterial->SetTexture("_FrontTex", texture);
    // A quad in the middle of the view with the same texture.
    GameObject* quad = scene.CreateGameObject("Quad");
    quad->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    quad->AddComponent<MeshRenderer>()->material()->SetMainTexture(texture);
    // The quad then spans -2 to 2, so its 8 texture rows are 0.5 high each and the points at 1.5
    // and -1.5 lie well inside the red and blue halves.
    quad->transform()->SetLocalScale({4, 4, 1});
    // At() assumes an orthographic view, so this asks the camera instead. Screen points count from
    // the bottom and image rows from the top, hence the flip.
    auto pixel = [&](const Image& img, Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return img.Pixel(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
    };
    Image img = Frame();
    EXPECT_COLOR(img.Pixel(100, 2), Color::red());
    EXPECT_COLOR(img.Pixel(100, 197), Color::blue());
    EXPECT_COLOR(pixel(img, {0, 1.5f, 0}), Color::red());
    EXPECT_COLOR(pixel(img, {0, -1.5f, 0}), Color::blue());
}

INSTANTIATE_TEST_SUITE_P(Projections, SkyTextureRows, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

TEST_F(RendererTest, LinesMeshesAndMaterialTint) {
    auto* line = scene.CreateGameObject("Line")->AddComponent<LineRenderer>();
    line->positions = {{-4, 2, 0}, {4, 2, 0}};
    line->startWidth = line->endWidth = 0.5f;
    line->SetColors(Color::red(), Color::blue());
    GameObject* quad = scene.CreateGameObject("Quad");
    quad->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    auto* mr = quad->AddComponent<MeshRenderer>();
    quad->transform()->SetLocalScale({2, 2, 1});
    quad->transform()->SetPosition({0, -2, 0});
    mr->material()->SetMainTexture(Texture::Find("White"));
    mr->material()->SetColorMain(Color::green());
    Image img = Frame();
    // Column 20 is the line's first. A pixel is 0.05 of its 8 units, so the colour has moved less
    // than 0.01 away from pure red.
    EXPECT_COLOR(At(img, -3.99f, 2), Color::red());
    EXPECT_COLOR(At(img, 3.97f, 2), Color::blue());
    EXPECT_COLOR(At(img, 0, 2.4f), kBackground);
    EXPECT_COLOR(At(img, 0, -2), Color::green());
    // A texture offset wraps round (the white texture stays white everywhere).
    mr->material()->SetMainTextureOffset({0.5f, 0.25f});
    img = Frame();
    EXPECT_COLOR(At(img, 0.8f, -2.8f), Color::green());
}

TEST_F(RendererTest, ModelsAreDrawnNearFacesOnTop) {
    TempDir dir;
    dir.Write("content/models/pair.json", R"({"ground": false, "parts": [
        {"name": "Near", "shape": "box", "size": [2, 2, 0.5], "position": [0, 0, -1], "color": "#FF0000", "unlit": true},
        {"name": "Far", "shape": "box", "size": [4, 4, 0.5], "position": [0, 0, 1], "color": "#0000FF", "unlit": true}]})");
    Content content(dir.path());
    // Loaded models may be kept by name, so the cache is cleared before the test, lest another
    // "pair" be used, and after it, since the folder is temporary.
    Models::ClearCache();
    auto* r = scene.CreateGameObject("Pair")->AddComponent<ModelRenderer>();
    r->model = "pair";
    Image img = Frame();
    EXPECT_COLOR(At(img, 0, 0), Color::red());
    EXPECT_COLOR(At(img, 1.5f, 1.5f), Color::blue());
    EXPECT_COLOR(At(img, 2.5f, 2.5f), kBackground);
    // Turned round, the far box comes in front.
    r->transform()->SetEulerAngles({0, 180, 0});
    // Half a turn about y swaps z = -1 and z = 1; the blue box is larger and now hides the red one
    // completely.
    img = Frame();
    EXPECT_COLOR(At(img, 0, 0), Color::blue());
    Models::ClearCache();
}

// Under a camera looking down, a tall model standing behind a short one has the nearer middle
// of its box; it still sorts by where it stands, so the short one in front is drawn over it.
TEST_F(RendererTest, ModelsSortByWhereTheyStandUnderACameraLookingDown) {
    TempDir dir;
    dir.Write("content/models/post.json", R"({"parts": [
        {"name": "Post", "shape": "box", "size": [1, 12, 1], "color": "#0000FF", "unlit": true}]})");
    dir.Write("content/models/block.json", R"({"parts": [
        {"name": "Block", "shape": "box", "size": [3, 1, 1], "color": "#FF0000", "unlit": true}]})");
    Content content(dir.path());
    Models::ClearCache();
    cam->transform()->SetPosition({0, 10, -14});
    cam->transform()->SetEulerAngles({35, 0, 0});
    auto* post = scene.CreateGameObject("Post")->AddComponent<ModelRenderer>();
    post->model = "post";
    post->transform()->SetPosition({0, 0, 2});
    auto* block = scene.CreateGameObject("Block")->AddComponent<ModelRenderer>();
    block->model = "block";
    block->transform()->SetPosition({0, 0, 0});
    // A point near the back of the block's top: the foot of the post shows just behind it.
    Vector3 front = cam->WorldToScreenPoint({0, 1, 0.4f});
    auto colourAt = [&](const Image& img) {
        return img.Pixel(static_cast<int>(front.x), static_cast<int>(img.height - front.y));
    };
    EXPECT_COLOR(colourAt(Frame()), Color::red());
    // Moved in front of the block, the post covers it.
    post->transform()->SetPosition({0, 0, -2});
    EXPECT_COLOR(colourAt(Frame()), Color::blue());
    Models::ClearCache();
}

// The root pose moves, turns and scales the whole model about its feet inside its object, so a
// clip can bob any model while code keeps the object's own transform.
TEST_F(RendererTest, TheRootPoseMovesTheWholeModelInsideItsObject) {
    TempDir dir;
    dir.Write("content/models/cube.json", R"({"parts": [
        {"name": "Cube", "shape": "box", "size": [1, 1, 1], "color": "#FF0000", "unlit": true}]})");
    Content content(dir.path());
    Models::ClearCache();
    auto* r = scene.CreateGameObject("Cube")->AddComponent<ModelRenderer>();
    r->model = "cube";
    r->transform()->SetPosition({-2, -1, 0});
    Image img = Frame();
    EXPECT_COLOR(At(img, -2, -0.5f), Color::red());
    EXPECT_COLOR(At(img, -2, 1.5f), kBackground);
    r->rootPose.position = {0, 2, 0};
    img = Frame();
    EXPECT_COLOR(At(img, -2, -0.5f), kBackground);
    EXPECT_COLOR(At(img, -2, 1.5f), Color::red());
    EXPECT_EQ(r->transform()->position(), Vector3(-2, -1, 0));  // the object itself stays put
    r->rootPose.position = {0, 0, 0};
    r->rootPose.scale = {1, 3, 1};  // stretched up from its feet, not about its middle
    img = Frame();
    EXPECT_COLOR(At(img, -2, 1.5f), Color::red());
    EXPECT_COLOR(At(img, -2, -1.3f), kBackground);
    EXPECT_GT(r->bounds().max().y, 1.9f);  // culling and sorting see the posed box
    Models::ClearCache();
}

TEST_F(RendererTest, FramesAreRepeatableAndScreenshotsReadBack) {
    Shape(ShapeKind::Ellipse, {1, 0.5f, 0}, {3, 1.7f}, Color::yellow())->gradient = GradientDirection::Radial;
    Shape(ShapeKind::Capsule, {-2, -1, 0}, {1, 3}, Color::red())->outlineWidth = 0.1f;
    Image a = Frame(), b = Frame();
    // Compares bytes, not rounded colours: a frame may not depend on time, on chance or on what
    // was drawn before. PNG loses nothing, so the file has to give the same bytes back.
    EXPECT_EQ(a.rgba, b.rgba);
    TempDir dir;
    std::string file = (dir.path() / "shot.png").string(), error;
    ASSERT_TRUE(renderer->Screenshot(file, &error)) << error;
    Image back;
    ASSERT_TRUE(ReadImageFile(file, back, &error)) << error;
    EXPECT_EQ(back.width, 200);
    EXPECT_EQ(back.rgba, a.rgba);
}

TEST_F(RendererTest, NullBackendDrawsNothingUntilACaptureAsks) {
    renderer->SetBackend(CreateNullBackend());
    Shape(ShapeKind::Rectangle, {0, 0, 0}, {2, 2}, Color::red());
    EXPECT_FALSE(renderer->DrawFrame());
    EXPECT_STREQ(renderer->backend().name(), "null");
    Image img = Frame();  // swaps in the software renderer
    EXPECT_STREQ(renderer->backend().name(), "software");
    EXPECT_COLOR(At(img, 0, 0), Color::red());
}

TEST_F(RendererTest, WorldTextIsDrawn) {
    std::string error;
    // The text system is one object shared by the process, so it is started here if no earlier
    // test did. A machine without the fonts skips the test.
    if (!TextSystem::Get().ready() && !TextSystem::Get().Init(&error)) GTEST_SKIP() << "no fonts: " << error;
    cam->backgroundColor = Color::black();
    auto* t = scene.CreateGameObject("Label")->AddComponent<WorldText>();
    t->text = "Hello";
    t->size = 2;
    t->color = Color::white();
    Image img = Frame();
    int bright = 0;
    for (int y = 70; y < 130; ++y)
        for (int x = 0; x < 200; ++x) bright += img.At(x, y)[0] > 200;
    EXPECT_GT(bright, 100);
    EXPECT_GT(t->worldSize().x, 2.5f);  // five letters at 2 units a line
    t->text = "";
    img = Frame();
    bright = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) bright += img.At(x, y)[0] > 200;
    EXPECT_EQ(bright, 0);
}

}  // namespace
}  // namespace tw::test
