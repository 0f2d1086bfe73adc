// Procedural models: the loader's errors name the file and JSON path; parts, mirrors, ages,
// inheritance; and every model the game ships builds cleanly.
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/render/model.h"
#include "platform/render/model_renderer.h"
#include "platform/render/register_render.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

// Writes small JSON models into a temporary content folder, loads them through the model loader,
// and checks both the errors it reports and the parts, colours, scales and bounds it builds.
// Models::Get takes no folder, so the Content made in SetUp decides where a name is looked up, and
// must exist before a load. Loaded models are cached across calls, which is why the cache is
// cleared around each test. One case builds straight from parsed JSON, one poses parts through a
// ModelRenderer in a scene, and the last suite skips the fixture to load the game's own content.
class ModelTest : public ::testing::Test {
protected:
    // The cache is emptied first because several tests reuse the name "beast", and a model kept
    // from an earlier test's folder could otherwise be returned for it.
    void SetUp() override {
        RegisterRenderComponents();
        Models::ClearCache();
        content = std::make_unique<Content>(dir.path());
    }
    void TearDown() override { Models::ClearCache(); }
    // The name may hold folders, as in "hazards/spike". It is the same string that Load takes,
    // without the content/models/ prefix or the .json ending.
    void Put(const std::string& name, const std::string& json) { dir.Write("content/models/" + name + ".json", json); }
    // ModelAge::Default leaves the choice to the file's own "age" key, while another value takes
    // precedence over it.
    std::shared_ptr<const ModelAsset> Load(const std::string& name, std::vector<ContentError>& errors,
                                           ModelAge age = ModelAge::Default) {
        return Models::Get(name, age, &errors);
    }
    // Declared before content so that it is destroyed after it: the folder outlives the Content
    // that points to it.
    TempDir dir;
    std::unique_ptr<Content> content;
};

// Five written parts become eight: Ear and Leg ask for a mirror, and Foot gains one because its
// parent does. The lowest point as written is below zero: Body at 1, Leg at -0.3, Foot at -1 and
// half of Foot's 0.1 height give -0.35. The model therefore has to be lifted before it stands at
// 0.
constexpr const char* kBase = R"({"palette": {"fur": "#C08040"},
  "parts": [{"name": "Body", "shape": "ellipsoid", "size": [2, 1, 1], "position": [0, 1, 0], "color": "fur"},
            {"name": "Head", "parent": "Body", "group": "head", "shape": "box", "size": 0.5, "position": [1, 0.5, 0], "color": "#FFFFFF"},
            {"name": "Ear", "parent": "Head", "mirror": true, "shape": "cone", "size": [0.1, 0.2, 0.1], "position": [0, 0.3, -0.2]},
            {"name": "Leg", "parent": "Body", "group": "leg", "mirror": true, "shape": "cylinder", "size": [0.2, 1, 0.2],
             "offset": [0, -0.5, 0], "position": [0.5, -0.3, -0.3]},
            {"name": "Foot", "parent": "Leg", "shape": "box", "size": [0.3, 0.1, 0.2], "position": [0, -1, 0]}]})";

TEST_F(ModelTest, ErrorsNameTheFileAndThePath) {
    // Each case pairs a faulty model with the error it must cause. The two huge numbers fail at
    // different stages: 1e39 fits a double but not a float, so the whole size is refused at
    // /parts/0/size, while 1e400 overflows even a double and is reported at the element itself,
    // /parts/0/size/1.
    const struct {
        const char* json;
        const char* path;
        // Only a fragment of the message, matched with find, so the wording around it can change
        // without breaking the case.
        const char* says;
    } cases[] = {
        {R"({"parts": [{"name": "A", "shape": "cubeoid"}]})", "/parts/0/shape", "unknown shape 'cubeoid'"},
        {R"({"parts": [{"name": "A", "shape": "box", "color": "mauve"}]})", "/parts/0/color", "no colour named 'mauve'"},
        {R"({"parts": [{"name": "A", "shape": "box", "color": "#12345"}]})", "/parts/0/color", "#RRGGBB"},
        {R"({"parts": [{"name": "A", "shape": "box"}, {"name": "B", "parent": "Nobody", "shape": "box"}]})",
         "/parts/1/parent", "no part named 'Nobody'"},
        {R"({"parts": [{"name": "A", "shape": "box", "size": [1, "two", 3]}]})", "/parts/0/size", "expected [x, y, z]"},
        {R"({"parts": [{"name": "A", "shape": "box", "size": [1, 1e39, 3]}]})", "/parts/0/size", "expected [x, y, z]"},
        {R"({"parts": [{"name": "A", "shape": "box"}], "scale": 1e39})", "/scale", "above 0"},
        {R"({"parts": [{"name": "A", "shape": "box", "size": [1, 1e400, 3]}]})", "/parts/0/size/1", "number out of range: 1e400"},
        {R"({"parts": [{"name": "A", "shape": "ellipsoid", "segments": 500}]})", "/parts/0/segments", "from 3 to 64"},
        {R"({"parts": [{"name": "A", "shape": "extrude", "outline": [[0, 0], [1, 0]]}]})", "/parts/0/outline", "three points"},
        {R"({"parts": [{"shape": "box"}]})", "/parts/0/name", "needs a name"},
        {R"({"parts": [{"name": "A", "shape": "box"}, {"name": "A", "shape": "box"}]})", "/parts/1/name", "two parts are named 'A'"},
        {R"({"parts": [{"name": "A", "shape": "box"}], "colour": 3})", "/colour", "unknown key"},
        {R"({"extends": "missing_model", "parts": []})", "/extends", "no model named 'missing_model'"},
        {R"({"parts": [{"name": "A", "shape": "box"}], "age": "elderly"})", "/age", "cub, teen or adult"},
        {R"({"parts": [{"name": "A", "shape": "box"}], "override": {"B": {"size": 2}}})", "/override/B", "no part named 'B'"},
        {R"({"parts": [{"name": "A", "shape": "box", "stripes": {"axis": "w"}}]})", "/parts/0/stripes/axis", "x, y or z"},
        {R"({"parts": [{"name": "A", "shape": "box", "mirror": "yes"}]})", "/parts/0/mirror", "true or false"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh name for each case, since the cache is not cleared inside the loop and a reused
        // name could bring back the previous case's result.
        std::string name = "broken" + std::to_string(i++);
        Put(name, c.json);
        std::vector<ContentError> errors;
        // The returned model is ignored: only the reported errors are under test here.
        Load(name, errors);
        // Stops the test before errors[0] is read in the failure message below.
        ASSERT_FALSE(errors.empty());
        // One matching error is enough, because a single mistake may lead to further errors and
        // their order is not fixed here.
        bool found = false;
        for (const auto& e : errors)
            if (e.file == "content/models/" + name + ".json" && e.path == c.path && e.message.find(c.says) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << errors[0].ToString();
    }
}

TEST_F(ModelTest, UnreadableFilesAndBadJsonReturnNothing) {
    std::vector<ContentError> errors;
    EXPECT_EQ(Load("nothing_here", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "content/models/nothing_here.json");
    EXPECT_NE(errors[0].message.find("cannot read"), std::string::npos);
    Put("garbled", "{\"parts\": [");
    // Emptied so that errors[0] below can only come from the garbled file.
    errors.clear();
    EXPECT_EQ(Load("garbled", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].message.find("not valid JSON"), std::string::npos);
}

TEST_F(ModelTest, ErrorsInAnExtendedFileNameThatFile) {
    Put("base", R"({"parts": [{"name": "A", "shape": "box", "color": "nope"}]})");
    // Both files are wrong on purpose, and one load must report both. The bad colour must not cost
    // the base its part A, or the override would fail as an unknown part at /override/A and never
    // reach its size.
    Put("child", R"({"extends": "base", "override": {"A": {"size": "big"}}})");
    std::vector<ContentError> errors;
    Load("child", errors);
    std::vector<std::string> seen;
    // File and path are joined into one string, so an error with the right path but the wrong file
    // does not match.
    for (const auto& e : errors) seen.push_back(e.file + e.path);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "content/models/base.json/parts/0/color"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "content/models/child.json/override/A/size"), seen.end());
}

TEST_F(ModelTest, PartsMirrorsAndGrounding) {
    Put("beast", kBase);
    std::vector<ContentError> errors;
    auto m = Load("beast", errors);
    ASSERT_NE(m, nullptr);
    // The streamed text is evaluated only when the check fails, so errors[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(errors.empty()) << errors[0].ToString();
    for (const char* name : {"Body", "Head", "Ear", "Ear.L", "Leg", "Leg.L", "Foot", "Foot.L"})
        EXPECT_GE(m->FindPart(name), 0) << name;
    EXPECT_EQ(m->parts.size(), 8u);
    const ModelPart& leg = m->parts[m->FindPart("Leg")];
    const ModelPart& legL = m->parts[m->FindPart("Leg.L")];
    // Mirroring flips the sign of z, so z is the model's side-to-side axis; the part that keeps
    // the plain name stays where the file puts it.
    EXPECT_FLOAT_EQ(leg.position.z, -0.3f);
    EXPECT_FLOAT_EQ(legL.position.z, 0.3f);
    // The mirrored foot hangs from the mirrored leg.
    EXPECT_EQ(m->parts[m->FindPart("Foot.L")].parent, m->FindPart("Leg.L"));
    // Feet stand on the ground.
    EXPECT_NEAR(m->bounds.min().y, 0.0f, 1e-4f);
    // The palette colour reached the body's triangles.
    const ModelPart& body = m->parts[m->FindPart("Body")];
    ASSERT_FALSE(body.triangleColors.empty());
    EXPECT_EQ(body.triangleColors[0], Color::FromBytes(0xC0, 0x80, 0x40));
    // Three indices make a triangle and each triangle has one colour, so a mesh of 36 indices
    // needs 12 colours.
    EXPECT_EQ(body.triangles.size() / 3, body.triangleColors.size());
}

TEST_F(ModelTest, ConvexPartsFaceOutwards) {
    for (const char* shape : {"box", "ellipsoid", "cylinder", "cone"}) {
        SCOPED_TRACE(shape);
        std::vector<ContentError> errors;
        // Build takes parsed JSON directly, so no file is written. The offset shifts the vertices
        // within the part, which puts the centre of the shape at (3, 0, 0).
        auto m = Models::Build(nlohmann::json::parse(std::string(R"({"ground": false, "parts": [{"name": "P", "shape": ")") +
                                                     shape + R"(", "size": [1, 2, 1.5], "offset": [3, 0, 0]}]})"),
                               "test.json", ModelAge::Adult, errors);
        ASSERT_NE(m, nullptr);
        const ModelPart& p = m->parts[0];
        for (size_t t = 0; t + 2 < p.triangles.size(); t += 3) {
            Vector3 a = p.vertices[p.triangles[t]], b = p.vertices[p.triangles[t + 1]], c = p.vertices[p.triangles[t + 2]];
            // The order of the corners decides which way this normal points, so swapping two
            // indices of a triangle would turn it inwards.
            Vector3 n = Vector3::Cross(b - a, c - a);
            // In a convex shape, the way from the centre to a face agrees with that face's outward
            // normal. On the box's +x side the triangles lie at x = 3.5, 0.5 out from the centre,
            // so the product is positive. A triangle without area gives 0 and fails as well.
            EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3.0f - Vector3{3, 0, 0}), 0) << "triangle " << t / 3;
        }
    }
}

TEST_F(ModelTest, AgesScaleGroupsAndInheritanceOverrides) {
    Put("beast", kBase);
    // A group's scale may be one number for all axes or one for each axis. Override and remove
    // name parts that come from the extended file.
    Put("beast_cub", R"({"extends": "beast", "age": "cub",
                        "ages": {"cub": {"scale": 0.5, "groups": {"head": 2, "leg": [1, 0.5, 1]}}},
                        "override": {"Body": {"color": "#000000"}}, "remove": ["Ear"]})");
    std::vector<ContentError> errors;
    auto adult = Load("beast", errors);
    auto cub = Load("beast_cub", errors);
    ASSERT_TRUE(adult && cub);
    EXPECT_TRUE(errors.empty()) << errors[0].ToString();
    EXPECT_EQ(cub->age, ModelAge::Cub);
    // Stays 2 rather than 2 x 0.5 = 1: the cub's overall half size is held by the root part, Body,
    // and is not multiplied into the parts below it.
    EXPECT_FLOAT_EQ(cub->parts[cub->FindPart("Head")].scale.x, 2.0f);
    EXPECT_FLOAT_EQ(cub->parts[cub->FindPart("Leg")].scale.y, 0.5f);
    EXPECT_FLOAT_EQ(cub->parts[cub->FindPart("Body")].scale.x, 0.5f);  // the whole model at half size
    EXPECT_EQ(cub->FindPart("Ear"), -1);
    // Removing a part by its written name takes its mirrored twin too.
    EXPECT_EQ(cub->FindPart("Ear.L"), -1);
    EXPECT_EQ(cub->parts[cub->FindPart("Body")].triangleColors[0], Color::black());
    EXPECT_LT(cub->bounds.size().x, adult->bounds.size().x);
    // Asking for an age overrides the file's own.
    auto asTeen = Load("beast_cub", errors, ModelAge::Teen);
    // The same name was loaded as a cub just above, so the cache has to keep ages apart. The file
    // lists no teen entry under "ages", and the load still yields a model.
    EXPECT_EQ(asTeen->age, ModelAge::Teen);
}

TEST_F(ModelTest, RendererFindsAndPosesParts) {
    Put("beast", kBase);
    Scene scene("models");
    auto* r = scene.CreateGameObject("Beast")->AddComponent<ModelRenderer>();
    r->model = "beast";
    EXPECT_TRUE(r->HasPart("Head"));
    EXPECT_FALSE(r->HasPart("Wing"));
    EXPECT_EQ(r->Pose("Wing"), nullptr);
    Vector3 before = r->PartPosition("Foot");
    PartPose* leg = r->Pose("Leg");
    ASSERT_NE(leg, nullptr);
    // Foot hangs at (0, -1, 0) from Leg, and a quarter turn about z carries that to (1, 0, 0). Its
    // x grows by about 1, well past the 0.5 asked for below. No update call comes between, so
    // PartPosition must read the current pose.
    leg->rotation = {0, 0, 90};  // swing the leg forward: the foot follows
    Vector3 after = r->PartPosition("Foot");
    EXPECT_GT(after.x, before.x + 0.5f);
    // Asking again gives the same pose object, so a caller can keep the pointer and go on changing
    // it.
    EXPECT_EQ(r->Pose("Leg"), leg);
}

TEST_F(ModelTest, NamesListEveryFolderByTheNameThatLoadsIt) {
    Put("beast", kBase);
    Put("hazards/spike", kBase);
    // "extends" is resolved from content/models and not from the file's own folder, so a nested
    // model names its base just as Load would.
    Put("hazards/deep/crystal", R"({"extends": "beast"})");
    Put("_palette", R"({})");         // shared colours, not a model
    Put("hazards/_draft", kBase);     // kept out like the top-level ones
    dir.Write("content/models/hazards/notes.txt", "not a model");
    // Compared as a whole list, so the alphabetical order counts as well as the names.
    const std::vector<std::string> expected{"beast", "hazards/deep/crystal", "hazards/spike"};
    EXPECT_EQ(Models::Names(), expected);
    for (const auto& name : Models::Names()) {
        std::vector<ContentError> errors;
        EXPECT_NE(Load(name, errors), nullptr) << name;
        EXPECT_TRUE(errors.empty()) << name << ": " << errors[0].ToString();
    }
}

// Works on the real content folder, so it does its own set-up in place of the fixture's temporary
// one. A new model file is covered without editing the test, as the names come from the folder.
TEST(ShippedModels, EveryModelAndAgeBuildsWithoutErrors) {
    RegisterRenderComponents();
    Models::ClearCache();
    Content content(TW_TEST_DATA_DIR);
    auto names = Models::Names();
    auto has = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    // The empty suffix stands for the adult: "lion", "lion_teen" and "lion_cub" must all be there
    // as separate names.
    for (std::string animal : {"lion", "elephant", "fox", "zebra", "panda", "polar_bear", "crocodile", "bird"})
        for (const char* age : {"", "_teen", "_cub"}) EXPECT_TRUE(has(animal + age)) << animal + age;
    for (const char* prop : {"palm_tree", "rock", "crate"}) EXPECT_TRUE(has(prop)) << prop;
    // The folders too, each named as the game loads it.
    for (const char* nested : {"hazards/crystal", "scenery/acacia", "characters/billy_cub", "pickups/coin"})
        EXPECT_TRUE(has(nested)) << nested;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        std::vector<ContentError> errors;
        auto m = Models::Get(name, ModelAge::Default, &errors);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(errors.empty()) << errors[0].ToString();
        EXPECT_GT(m->triangleCount(), 20u);
        // Models that set "ground" to false keep the height they were written at, so only grounded
        // ones are held to y = 0.
        if (m->grounded) {
            EXPECT_NEAR(m->bounds.min().y, 0.0f, 1e-3f);
        }
    }
    // Keeps the shipped models from staying cached for whatever test runs next.
    Models::ClearCache();
}

}  // namespace
}  // namespace tw::test
