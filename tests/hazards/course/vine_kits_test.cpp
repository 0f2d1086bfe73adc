// The vines as the course lays them, with the shipped round's body: every kit's ground and vines
// are read from its file and built in code, and the body, hung on a vine at each height it
// passes while sliding, presses off it. From every height that still leaves a moment of slide
// before the vine's end, a press of some length must land on the platform beyond: whoever
// catches the vine has time to read the landing and press.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/autoplay/autoplay_world.h"
#include "platform/physics/rigidbody2d.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// The moment of slide a player gets at least, and the heights tried, this far apart in slide time.
constexpr float kWindowSeconds = 0.3f;
// Where the kit is laid: after a start platform the body lands and starts its run on.
constexpr float kKitX = 20.0f;
// The holds tried off a vine, longest first (a player learns that a vine needs a long one).
constexpr int kHoldFrames[] = {57, 49, 43, 38, 33, 28, 24, 20, 16, 13, 10, 7};

struct Box {
    float x0, x1, y0, y1;
};

struct KitShape {
    std::string name;
    std::vector<Box> ground;  // "Ground" and "NoJumpCollision"
    std::vector<Box> vines;
};

void Collect(const nlohmann::json& node, float ox, float oy, KitShape& kit) {
    const nlohmann::json pos = node.value("position", nlohmann::json::array({0, 0, 0}));
    const float x = ox + pos[0].get<float>(), y = oy + pos[1].get<float>();
    const std::string layer = node.value("layer", "Default");
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        if (c.value("type", "") != "BoxCollider2D") continue;
        const float w = c["size"][0].get<float>(), h = c["size"][1].get<float>();
        const Box box{x - w / 2, x + w / 2, y - h / 2, y + h / 2};
        if (layer == "Vine") kit.vines.push_back(box);
        if ((layer == "Ground" || layer == "NoJumpCollision") && !c.value("isTrigger", false)) kit.ground.push_back(box);
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) Collect(child, x, y, kit);
}

std::vector<KitShape> VineKits() {
    std::vector<KitShape> out;
    for (const auto& e : fs::directory_iterator(fs::path(TW_TEST_DATA_DIR) / "content" / "templates" / "kits")) {
        const nlohmann::json kit = nlohmann::json::parse(std::ifstream(e.path()));
        KitShape shape;
        shape.name = kit["name"];
        Collect(kit, 0.0f, 0.0f, shape);
        if (!shape.vines.empty()) out.push_back(shape);
    }
    std::sort(out.begin(), out.end(), [](const KitShape& a, const KitShape& b) { return a.name < b.name; });
    return out;
}

class VineKitTest : public AutoplayWorld, public ::testing::WithParamInterface<std::string> {
protected:
    void Lay(const KitShape& kit) {
        Course({{-8.0f, kKitX, 0.0f}});
        nlohmann::json node = {{"name", kit.name}, {"children", nlohmann::json::array()}};
        auto add = [&](const Box& b, const char* layer, bool trigger) {
            node["children"].push_back(
                {{"name", std::string(layer) + std::to_string(node["children"].size())},
                 {"layer", layer},
                 {"position", {kKitX + (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, 0}},
                 {"components",
                  {{{"type", "BoxCollider2D"}, {"size", {b.x1 - b.x0, b.y1 - b.y0}}, {"isTrigger", trigger}, {"friction", 0.0}}}}});
        };
        for (const Box& b : kit.ground) add(b, "Ground", false);
        for (const Box& v : kit.vines) add(v, "Vine", true);
        Build(node);
    }

    // Lands on the start platform and starts the run with a tap.
    void StartRun() {
        Round();
        Frames(90);
        ASSERT_EQ(State(), PlayerObject::PlayerStates::Grounded);
        Input::Press(0, Screen::center());
        Frames(1);
        Input::Release(0);
        Frames(45);
        ASSERT_EQ(GameController::currentState, GameStates::PLAYING);
    }

    void Put(Vector2 at) {
        Body()->transform()->SetPosition({at.x, at.y, 0.0f});
        if (Rigidbody2D* rb = Body()->Body()) {
            rb->SetPosition(at);
            rb->SetVelocity({});
        }
    }

    // Hung on the vine at `at`, the body presses at once and holds `hold` frames: where it stands
    // when it comes to rest, or nothing when it falls past or clings to a wall.
    bool PressOff(Vector2 at, int hold, const Box& landing, std::string& what) {
        Put(at);
        for (int f = 0; f < 3 && State() != PlayerObject::PlayerStates::OnVine; ++f) Frames(1);
        if (State() != PlayerObject::PlayerStates::OnVine) {
            what = "not caught";
            return false;
        }
        Input::Press(0, Screen::center());
        for (int f = 1; f <= 240; ++f) {
            Frames(1);
            if (f == hold) Input::Release(0);
            const Vector3 p = Body()->transform()->position();
            if (f > hold && State() == PlayerObject::PlayerStates::Grounded) {
                Input::Release(0);
                const bool on = p.x > landing.x0 + kKitX - 0.45f && p.x < landing.x1 + kKitX + 0.45f &&
                                std::abs(p.y - (landing.y1 + 0.46f)) < 0.12f;
                what = on ? "landed" : "stood elsewhere";
                return on;
            }
            if (State() == PlayerObject::PlayerStates::OnWall || p.y < landing.y1 - 3.0f) {
                Input::Release(0);
                what = State() == PlayerObject::PlayerStates::OnWall ? "met a wall" : "fell past";
                return false;
            }
        }
        Input::Release(0);
        what = "still flying";
        return false;
    }
};

TEST(VineKitsTest, TheCourseHasVineKits) {
    std::vector<std::string> names;
    for (const KitShape& k : VineKits()) names.push_back(k.name);
    for (const char* expected : {"Kit_T2_VineGap", "Kit_T2_TwinVines", "Kit_T3_VineChain", "Kit_Canopy_C"})
        EXPECT_TRUE(std::count(names.begin(), names.end(), expected)) << expected << " is read from the shipped kits";
}

TEST_P(VineKitTest, FromEveryHeightWithTimeLeftAPressLandsBeyond) {
    const auto kits = VineKits();
    const auto it = std::find_if(kits.begin(), kits.end(), [](const KitShape& k) { return k.name == GetParam(); });
    ASSERT_NE(it, kits.end());
    const KitShape& kit = *it;
    Lay(kit);
    StartRun();
    const float slide = PlayerVars::bodyTuning.vineFallingSpeed;
    ASSERT_GT(slide, 0.0f);
    const float half = 0.45f, peak = 2.9f;
    for (const Box& v : kit.vines) {
        const float vx = (v.x0 + v.x1) / 2;
        // The platform jumped from, and the first one beyond the vine.
        const Box* from = nullptr;
        const Box* beyond = nullptr;
        for (const Box& g : kit.ground) {
            if (g.x1 <= vx && (!from || g.x1 > from->x1)) from = &g;
            if (g.x0 >= vx && (!beyond || g.x0 < beyond->x0)) beyond = &g;
        }
        ASSERT_TRUE(from && beyond) << kit.name << ": a vine between two platforms";
        // Caught as a jump meets it: the box just inside its left side. From the lowest height
        // that leaves the moment of slide before the box passes its end, up to the top of a jump.
        const float x = kKitX + v.x0 - half + 0.06f;
        const float low = v.y0 - half + kWindowSeconds * slide;
        const float high = std::min(v.y1 + half - 0.1f, from->y1 + half + peak);
        ASSERT_LT(low, high) << kit.name;
        for (float y = low; y <= high + 1e-3f; y += kWindowSeconds * slide) {
            bool landed = false;
            std::string tried;
            for (int hold : kHoldFrames) {
                std::string what;
                if (PressOff({x, y}, hold, *beyond, what)) {
                    landed = true;
                    break;
                }
                tried += " " + std::to_string(hold) + ":" + what;
            }
            EXPECT_TRUE(landed) << kit.name << ": hung on the vine at x " << vx << " at height " << y
                                << ", no press lands on the platform beyond (holds in frames:" << tried << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Course, VineKitTest, ::testing::ValuesIn([] {
                             std::vector<std::string> names;
                             for (const KitShape& k : VineKits()) names.push_back(k.name);
                             return names;
                         }()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tw::test
