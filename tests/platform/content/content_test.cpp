/*
 * Writes small project, template and scene files into a temporary folder, loads them through
 * Content and checks the objects built from them or the errors reported. The fixture registers two
 * test components, Pickup and Sparkle, whose fields cover the kinds of value a file can hold. A
 * test writes its templates first, then calls Open, then asks for a template or loads a scene.
 * Errors pile up in the Content object, each with a file, a place and a message, and the tests
 * look for all three. A table of faults at the end runs one parameterised test per broken input.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/content/content.h"
#include "platform/physics/register_physics.h"
#include "platform/scene/layers.h"
#include "platform/scene/time.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

// The jump to 7 means a name has to give the enumerator's value, not its position in the list:
// ExtraLarge is third but must not load as 2.
enum class Kind { Small, Large, ExtraLarge = 7 };
TW_ENUM(Kind, Small, Large, ExtraLarge)

struct Slot {
    // A plain struct without a component base. It goes through the same visitor, so lists of it
    // can be read and errors can point inside one element, as in slots/0/label.
    std::string label;
    float weight = 1;
    void Fields(FieldVisitor& v) {
        v("label", label);
        v("weight", weight);
    }
};

struct Sparkle : Behaviour {
    int bursts = 0;
    // The base is visited first, so the fields every Behaviour has can be set from content too.
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("bursts", bursts);
    }
};

// The strings passed to the visitor in Fields are the keys used in JSON, and a key that is not
// among them is reported as an unknown field. A new member therefore has to be added in both
// places to be loadable.
struct Pickup : Behaviour {
    int coinValue = 1;
    // Narrower than int, so -1 has to be refused; stored unchecked it would become 255.
    uint8_t tier = 0;
    float spin = 0;
    std::string sound;
    Kind kind = Kind::Small;
    Vector3 offset;
    Color tint = Color::white();
    Ref<GameObject> popup;
    Ref<Sparkle> sparkle;
    Ref<GameObject> prefab;
    std::vector<Slot> slots;
    std::vector<int> chances;
    // Not a visited field but a record of what Awake found: -1 while Awake has not run, 0 if popup
    // was still empty, 1 if it was already set.
    int awakeSawPopup = -1;
    void Awake() override { awakeSawPopup = popup ? 1 : 0; }
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("coinValue", coinValue);
        v("tier", tier);
        v("spin", spin);
        v("sound", sound);
        v("kind", kind);
        v("offset", offset);
        v("tint", tint);
        v("popup", popup);
        v("sparkle", sparkle);
        v("prefab", prefab);
        v("slots", slots);
        v("chances", chances);
    }
};

// The layer and tag names that content may use in these tests. "Lava" in the broken template fails
// because it is not listed here.
const char* kProject = R"({"layers": ["Default", "Ground", "Player"], "tags": ["Untagged", "Coin"]})";

class ContentTest : public ::testing::Test {
protected:
    // The types are registered before anything is loaded, since content names components by these
    // strings. Only the project file is written here; opening waits until the test has added its
    // own files.
    void SetUp() override {
        Time::Reset();
        ComponentRegistry::Get().Register<Pickup>("Pickup");
        ComponentRegistry::Get().Register<Sparkle>("Sparkle");
        dir.Write("content/project.json", kProject);
    }
    // File and path must match exactly, while the message only has to contain the fragment, so its
    // wording can grow without breaking the tests. For text that does not parse, the path holds a
    // line and column instead of a JSON pointer.
    bool HasError(const std::string& file, const std::string& path, const std::string& fragment) {
        for (const auto& e : content->errors())
            if (e.file == file && e.path == path && e.message.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::string AllErrors() {
        std::string s;
        for (const auto& e : content->errors()) s += e.ToString() + "\n";
        return s;
    }
    // Called once a test's templates are on disk. Scene files can come later, as bad.json does,
    // because LoadScene reads them when asked.
    void Open() {
        content = std::make_unique<Content>(dir.path());
        ASSERT_TRUE(content->LoadProject()) << AllErrors();
    }

    // Members are destroyed in reverse order: first the scene, whose objects may refer to
    // templates, then the content that hands those templates out, then the folder they were read
    // from.
    TempDir dir;
    std::unique_ptr<Content> content;
    Scene scene;
};

TEST_F(ContentTest, TemplateLoadsEveryFieldKind) {
    // Several short forms are used at once: a single number for scale sets all three axes, and a
    // vector with two numbers leaves z at 0. "#" starts a path to an object inside the template,
    // "@" names another template.
    dir.Write("content/templates/pickups/Coin.json", R"({
      "layer": "Ground", "tag": "Coin", "position": [1, 2, 3], "rotation": [90], "scale": 2,
      "components": [{"type": "Pickup", "coinValue": 5, "spin": 1.5, "sound": "Coin", "kind": "ExtraLarge",
                      "offset": [1, 2], "tint": "#FF000080", "popup": "#Fx/Burst", "sparkle": "#Fx",
                      "prefab": "@Gem", "slots": [{"label": "a"}, {"label": "b", "weight": 3}],
                      "chances": [1, 2, 3]}],
      "children": [{"name": "Fx", "components": [{"type": "Sparkle", "bursts": 2}],
                    "children": [{"name": "Burst", "active": false}]}]})");
    // Gem points back at Coin. Such a circle is allowed because a reference does not copy its
    // target; only templates that contain each other as children are refused, as the fault table
    // shows.
    dir.Write("content/templates/Gem.json", R"({"components": [{"type": "Pickup", "prefab": "@Coin"}]})");
    Open();
    // The name is that of the file without its extension; the pickups folder plays no part in it.
    GameObject* coin = content->Template("Coin");
    ASSERT_NE(coin, nullptr) << AllErrors();
    EXPECT_TRUE(content->errors().empty()) << AllErrors();
    EXPECT_EQ(coin->name(), "Coin");
    EXPECT_EQ(coin->layer(), Layers::NameToLayer("Ground"));
    EXPECT_EQ(coin->tag(), "Coin");
    EXPECT_FALSE(coin->activeInHierarchy());  // templates never run
    EXPECT_EQ(coin->transform()->localScale(), Vector3(2, 2, 2));
    auto* p = coin->GetComponent<Pickup>();
    ASSERT_NE(p, nullptr);
    // Still -1: loading fills the fields but does not wake the component.
    EXPECT_EQ(p->awakeSawPopup, -1);
    EXPECT_EQ(p->coinValue, 5);
    EXPECT_FLOAT_EQ(p->spin, 1.5f);
    EXPECT_EQ(p->kind, Kind::ExtraLarge);
    EXPECT_EQ(p->offset, Vector3(1, 2, 0));
    // The last two digits of #FF000080 are the alpha: hex 80 is 128 out of 255.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    // The target is found although Burst is inactive in the file.
    EXPECT_EQ(p->popup.get(), coin->transform()->Find("Fx/Burst")->gameObject());
    // The same kind of path gives a component here, because the field's type is Ref<Sparkle>: the
    // object is found first, then its Sparkle is taken.
    EXPECT_EQ(p->sparkle.get(), coin->transform()->Find("Fx")->gameObject()->GetComponent<Sparkle>());
    GameObject* gem = content->Template("Gem");
    EXPECT_EQ(p->prefab.get(), gem);
    EXPECT_EQ(gem->GetComponent<Pickup>()->prefab.get(), coin);  // templates may refer to each other
    ASSERT_EQ(p->slots.size(), 2u);
    EXPECT_EQ(p->slots[1].label, "b");
    EXPECT_FLOAT_EQ(p->slots[1].weight, 3.0f);
    EXPECT_EQ(p->chances, (std::vector<int>{1, 2, 3}));
}

TEST_F(ContentTest, InstantiateRemapsInsideReferencesAndKeepsOutsideOnes) {
    dir.Write("content/templates/Gem.json", "{}");
    dir.Write("content/templates/Coin.json", R"({
      "components": [{"type": "Pickup", "popup": "#Fx/Burst", "sparkle": "#Fx", "prefab": "@Gem"}],
      "children": [{"name": "Fx", "components": [{"type": "Sparkle"}], "children": [{"name": "Burst"}]}]})");
    Open();
    GameObject* tpl = content->Template("Coin");
    ASSERT_NE(tpl, nullptr) << AllErrors();
    GameObject* a = scene.Instantiate(tpl, Vector3(5, 0, 0), Quaternion::identity());
    // The second copy is there to show that each instance gets its own inner objects, not ones
    // shared with the first.
    GameObject* b = scene.Instantiate(tpl);
    auto* pa = a->GetComponent<Pickup>();
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(pa->awakeSawPopup, 1);  // fields are in place before Awake
    EXPECT_EQ(a->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(pa->popup.get(), a->transform()->Find("Fx/Burst")->gameObject());
    EXPECT_EQ(pa->sparkle.get(), a->transform()->Find("Fx")->gameObject()->GetComponent<Sparkle>());
    EXPECT_EQ(pa->prefab.get(), content->Template("Gem"));  // another template is outside the copy
    EXPECT_NE(b->GetComponent<Pickup>()->popup.get(), pa->popup.get());

    // A live object with a reference to something outside it keeps that reference when copied.
    GameObject* outside = scene.CreateGameObject("Outside");
    // Now popup points outside the copied tree while sparkle still points inside it. Copying has
    // to decide for each reference: popup stays on Outside, sparkle moves to the new object's own
    // Fx.
    pa->popup = outside;
    pa->coinValue = 9;
    GameObject* c = scene.Instantiate(a);
    EXPECT_EQ(c->GetComponent<Pickup>()->popup.get(), outside);
    EXPECT_EQ(c->GetComponent<Pickup>()->coinValue, 9);
    EXPECT_EQ(c->GetComponent<Pickup>()->sparkle.get(), c->transform()->Find("Fx")->gameObject()->GetComponent<Sparkle>());
}

// One broken template must yield all fifteen errors below, so loading has to go on after a bad
// value, a bad component and a bad child instead of stopping at the first.
TEST_F(ContentTest, EveryProblemIsReportedWithItsPlace) {
    const std::string file = "content/templates/kits/Broken.json";
    // "#" alone names the object itself, which exists but has no Sparkle, so its message differs
    // from the one for "#Nowhere", where no object is found. The second slot misspells label to
    // check keys inside list elements.
    dir.Write(file, R"({
      "layer": "Lava", "colour": 3,
      "components": [
        {"type": "Pickup", "coinValue": "five", "kind": "Huge", "offset": [1], "popup": "#Nowhere",
         "sparkle": "#", "slots": [{"label": 4}, {"lable": "x"}], "tint": "#GG0000", "speed": 3},
        {"type": "Rocket"},
        {"coinValue": 1}
      ],
      "children": [{"name": "", "template": "Missing"}]})");
    Open();
    // The returned pointer is not looked at; only the errors collected on the way matter.
    content->Template("Broken");
    const struct {
        const char* path;
        const char* fragment;
    } expected[] = {
        {"/layer", "unknown layer"},
        {"/colour", "unknown key"},
        {"/components/0/coinValue", "expected an integer"},
        {"/components/0/kind", "unknown Kind 'Huge' (one of: Small, Large, ExtraLarge)"},
        {"/components/0/offset", "expected [x, y, z]"},
        {"/components/0/popup", "nothing at '#Nowhere'"},
        {"/components/0/sparkle", "has no Sparkle"},
        {"/components/0/slots/0/label", "expected a text"},
        {"/components/0/slots/1/lable", "unknown field"},
        {"/components/0/tint", "expected a colour"},
        {"/components/0/speed", "unknown field of Pickup"},
        {"/components/1/type", "unknown component type 'Rocket'"},
        {"/components/2", "expected an object with a \"type\""},
        {"/children/0/template", "no template named 'Missing'"},
        {"/children/0/name", "expected a non-empty name"},
    };
    for (const auto& e : expected) EXPECT_TRUE(HasError(file, e.path, e.fragment)) << e.path << "\n" << AllErrors();
}

TEST_F(ContentTest, SyntaxErrorNamesTheLine) {
    // The third line is two spaces and then "oops", so the first character that cannot be read
    // stands at column 3.
    dir.Write("content/templates/Bad.json", "{\n  \"name\": \"Bad\",\n  oops\n}");
    Open();
    EXPECT_EQ(content->Template("Bad"), nullptr);
    EXPECT_TRUE(HasError("content/templates/Bad.json", "line 3, column 3", "parse error")) << AllErrors();
    // Asking again does not report it twice.
    size_t n = content->errors().size();
    content->Template("Bad");
    EXPECT_EQ(content->errors().size(), n);
}

TEST_F(ContentTest, DuplicateTemplateNamesAndMissingTemplatesAreReported) {
    dir.Write("content/templates/a/Coin.json", "{}");
    dir.Write("content/templates/b/Coin.json", "{}");
    Open();
    // A duplicate name is reported but does not block loading: the name still gives a template.
    // The error is placed at the file in b and names the one in a.
    EXPECT_NE(content->Template("Coin"), nullptr);
    EXPECT_TRUE(HasError("content/templates/b/Coin.json", "", "also in content/templates/a/Coin.json")) << AllErrors();
    EXPECT_EQ(content->Template("Nope"), nullptr);
    // No file can be blamed for a name that does not exist, so the error is placed at the
    // templates folder with an empty path.
    EXPECT_TRUE(HasError("content/templates", "", "no template named 'Nope'"));
}

TEST_F(ContentTest, ProjectFileErrors) {
    // The two gravity numbers fail for different reasons. -1e400 does not fit a double, so the
    // message quotes it as written; 1e30 fits even a float and is refused by a tighter range.
    const struct {
        const char* text;
        const char* path;
        const char* fragment;
    } cases[] = {
        {"", "line 1, column 1", "parse error"},
        {R"({"tags": []})", "/layers", "missing"},
        {R"({"layers": ["A", "A"], "tags": []})", "/layers/1", "appears twice"},
        {R"({"layers": ["A"], "tags": [], "fixedDeltaTime": 0})", "/fixedDeltaTime", "seconds"},
        {R"({"layers": ["A"], "tags": [], "physics": {"gravity": [0]}})", "/physics/gravity", "expected [x, y]"},
        {R"({"layers": ["A"], "tags": [], "physics": {"gravity": [0, -1e400]}})", "/physics/gravity/1",
         "number out of range: -1e400"},
        {R"({"layers": ["A"], "tags": [], "physics": {"gravity": [1e30, 0]}})", "/physics/gravity/0", "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case replaces the project file and gets a fresh Content, so errors from an earlier
        // case cannot satisfy a later one.
        dir.Write("content/project.json", c.text);
        Content broken(dir.path());
        EXPECT_FALSE(broken.LoadProject());
        bool found = false;
        for (const auto& e : broken.errors())
            found |= e.file == "content/project.json" && e.path == c.path && e.message.find(c.fragment) != std::string::npos;
        EXPECT_TRUE(found);
    }
    // An absent file must be told apart from an empty one, which the first case above reports as a
    // parse error.
    std::filesystem::remove(dir.path() / "content/project.json");
    Content missing(dir.path());
    EXPECT_FALSE(missing.LoadProject());
    ASSERT_FALSE(missing.errors().empty());
    EXPECT_EQ(missing.errors()[0].message, "cannot read the file");
}

TEST_F(ContentTest, SceneLinksRootsAndOverridesTemplateInstances) {
    dir.Write("content/templates/Coin.json", R"({"components": [{"type": "Pickup", "coinValue": 1}]})");
    // Hud comes first but refers to Gold, which is made later, so references can only be resolved
    // once all the roots exist. Paths in a scene start at a root's name. Gold's Pickup entry
    // changes the one that came from the template, while Sparkle, which the template lacks, is
    // added.
    dir.Write("content/scenes/level.json", R"([
      {"name": "Hud", "components": [{"type": "Pickup", "popup": "#World/Gold"}]},
      {"name": "World", "children": [
         {"name": "Gold", "template": "@Coin", "position": [3, 0, 0],
          "components": [{"type": "Pickup", "coinValue": 10}, {"type": "Sparkle"}]}]}])");
    Open();
    ASSERT_TRUE(content->LoadScene(scene, "level")) << AllErrors();
    GameObject* gold = scene.Find("World/Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->GetComponents<Pickup>().size(), 1u);  // overridden, not added
    EXPECT_EQ(gold->GetComponent<Pickup>()->coinValue, 10);
    EXPECT_NE(gold->GetComponent<Sparkle>(), nullptr);
    EXPECT_EQ(gold->transform()->position(), Vector3(3, 0, 0));
    EXPECT_EQ(scene.Find("Hud")->GetComponent<Pickup>()->popup.get(), gold);
    EXPECT_EQ(content->Template("Coin")->GetComponent<Pickup>()->coinValue, 1);  // the template is untouched

    dir.Write("content/scenes/bad.json", R"([{"name": "X", "components": [{"type": "Pickup", "popup": "#Y"}]}])");
    // Object X itself is valid and only its reference fails, so the unchanged count shows that
    // objects already made are removed again.
    size_t before = scene.objectCount();
    EXPECT_FALSE(content->LoadScene(scene, "bad"));
    EXPECT_EQ(scene.objectCount(), before);  // a failed scene leaves nothing behind
    EXPECT_FALSE(content->LoadScene(scene, "absent"));
}

// Broken content of every kind is an error that names its file and place, and never aborts,
// hangs or wraps a value.
struct Fault {
    const char* name;
    // Each entry provides content/scenes/s.json in some form, because the test always loads scene
    // "s".
    std::vector<std::pair<std::string, std::string>> files;  // relative path, text ("FIFO" makes one)
    // Where the error must be placed. It can be a template and not the scene: a loop is blamed on
    // the template that closes it.
    std::string file;
    std::string path;
    std::string fragment;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Wraps inner in depth objects, each the only child of the one before: Nested("{}", 2) is an
// object L holding an object L holding {}. The result is one object, so a scene needs brackets
// around it.
std::string Nested(const char* inner, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "L", "children": [)";
    s += inner;
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// The pointer to what Nested wraps when it is the first root of a scene: for depth 2 it is
// /0/children/0/children/0.
std::string DeepChildPath(int depth) {
    std::string p = "/0";
    for (int i = 0; i < depth; ++i) p += "/children/0";
    return p;
}

// The numbers sit just past a limit or far beyond it. 4294967299 is 2^32 + 3 and would wrap to 3
// in a 32-bit int; 1e39 is above the largest float, about 3.4e38. With 100 nested children the
// error is placed at level 64, the first one too deep, not at the innermost. Tall has 40 levels
// and is placed 30 down: neither is too deep alone, but 70 together are, so the line that places
// it is blamed.
const Fault kFaults[] = {
    {"integer past int wraps no more", {{"content/scenes/s.json", R"([{"components": [{"type": "Pickup", "coinValue": 4294967299}]}])"}},
     "content/scenes/s.json", "/0/components/0/coinValue", "out of range"},
    {"huge float for an int", {{"content/scenes/s.json", R"([{"components": [{"type": "Pickup", "coinValue": 1e20}]}])"}},
     "content/scenes/s.json", "/0/components/0/coinValue", "out of range"},
    {"negative for a byte", {{"content/scenes/s.json", R"([{"components": [{"type": "Pickup", "tier": -1}]}])"}},
     "content/scenes/s.json", "/0/components/0/tier", "out of range"},
    {"past 64 bits", {{"content/scenes/s.json", R"([{"components": [{"type": "Pickup", "coinValue": 18446744073709551615}]}])"}},
     "content/scenes/s.json", "/0/components/0/coinValue", "out of range"},
    {"float field past float", {{"content/scenes/s.json", R"([{"components": [{"type": "Pickup", "spin": 1e39}]}])"}},
     "content/scenes/s.json", "/0/components/0/spin", "out of range"},
    {"vector element past float", {{"content/scenes/s.json", R"([{"components": [{"type": "Pickup", "offset": [0, -1e39]}]}])"}},
     "content/scenes/s.json", "/0/components/0/offset/1", "out of range"},
    {"number past double", {{"content/scenes/s.json", R"([{"components": [{"type": "Pickup", "slots": [{"weight": 1e400}]}]}])"}},
     "content/scenes/s.json", "/0/components/0/slots/0/weight", "number out of range: 1e400"},
    {"collider too large for Box2D", {{"content/scenes/s.json", R"([{"components": [{"type": "BoxCollider2D", "size": [1e30, 1]}]}])"}},
     "content/scenes/s.json", "/0/components/0/size", "physics engine's range"},
    {"circle too large", {{"content/scenes/s.json", R"([{"components": [{"type": "CircleCollider2D", "radius": 1e30}]}])"}},
     "content/scenes/s.json", "/0/components/0/radius", "physics engine's range"},
    {"edge point too far", {{"content/scenes/s.json", R"([{"components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1e12, 0]]}]}])"}},
     "content/scenes/s.json", "/0/components/0/points", "physics engine's range"},
    {"position too far", {{"content/scenes/s.json", R"([{"position": [0, 1e30, 0]}])"}},
     "content/scenes/s.json", "/0/position/1", "out of range"},
    {"scale too large", {{"content/scenes/s.json", R"([{"scale": 1e30}])"}}, "content/scenes/s.json", "/0/scale",
     "out of range"},
    {"a template that contains itself", {{"content/templates/Loop.json", R"({"children": [{"template": "Loop"}]})"},
                                         {"content/scenes/s.json", R"([{"template": "Loop"}])"}},
     "content/templates/Loop.json", "/children/0/template", "Loop -> Loop"},
    {"two templates that contain each other",
     {{"content/templates/A.json", R"({"children": [{"name": "Mid", "children": [{"template": "@B"}]}]})"},
      {"content/templates/B.json", R"({"children": [{"template": "A"}]})"},
      {"content/scenes/s.json", R"([{"template": "A"}])"}},
     "content/templates/B.json", "/children/0/template", "A -> B -> A"},
    {"children nested too deep", {{"content/scenes/s.json", "[" + Nested("{}", 100) + "]"}}, "content/scenes/s.json",
     DeepChildPath(64), "deeper than 64"},
    {"a template placed too deep",
     {{"content/templates/Tall.json", Nested("{}", 40)}, {"content/scenes/s.json", "[" + Nested(R"({"template": "Tall"})", 30) + "]"}},
     "content/scenes/s.json", DeepChildPath(30) + "/template", "deeper than 64"},
    {"JSON nested past any use", {{"content/scenes/s.json", std::string(200000, '[') + std::string(200000, ']')}},
     "content/scenes/s.json", Repeat("/0", 512), "nested deeper than 512"},
    {"a list far too long", {{"content/scenes/s.json", R"([{"components": [{"type": "Pickup", "chances": [)" +
                                                           Repeat("1,", 200000) + "1]}]}]"}},
     "content/scenes/s.json", "/0/components/0/chances", "at most 100000"},
    {"the scene is a FIFO", {{"content/scenes/s.json", "FIFO"}}, "content/scenes/s.json", "", "not a regular file (a FIFO)"},
    {"the scene is a folder", {{"content/scenes/s.json/x", "{}"}}, "content/scenes/s.json", "", "not a regular file (a folder)"},
};

// GoogleTest finds this overload by argument type and prints the fault's name when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// Deriving from ContentTest gives each fault the same fresh folder, registered types and error
// helpers as the tests above.
class FaultTest : public ContentTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(FaultTest, IsReportedWithItsPlace) {
    // Some faults use colliders. Unregistered, they would fail as unknown component types and
    // never reach the range checks.
    RegisterPhysicsComponents();
    for (const auto& [rel, text] : GetParam().files) {
        if (text == "FIFO") {
            std::filesystem::create_directories((dir.path() / rel).parent_path());
            // Nothing writes to this pipe, so opening it for an ordinary blocking read would wait
            // forever. The loader has to look at the kind of file before it opens it. The parent
            // folder is made by hand because this branch does not go through dir.Write.
            ASSERT_EQ(::mkfifo((dir.path() / rel).c_str(), 0600), 0);
        } else {
            // For the path s.json/x this leaves s.json as a folder, which is the fault that entry
            // wants.
            dir.Write(rel, text);
        }
    }
    Open();
    EXPECT_FALSE(content->LoadScene(scene, "s"));
    EXPECT_TRUE(HasError(GetParam().file, GetParam().path, GetParam().fragment))
        << "want " << GetParam().file << ": " << GetParam().path << ": " << GetParam().fragment << "\n" << AllErrors();
}

// Test names may hold only letters, digits and underscores, so "past 64 bits" becomes
// past_64_bits. Two faults must not end up with the same name, because GoogleTest refuses
// duplicates.
INSTANTIATE_TEST_SUITE_P(Content, FaultTest, ::testing::ValuesIn(kFaults), [](const auto& info) {
    std::string n = info.param.name;
    // The cast matters: isalnum is undefined for a negative char.
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
}  // namespace tw::test
