#include "platform/physics/physics_settings.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/content/content.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

// Takes just the physics block. The layer names come from kGameLayers, so names in the JSON
// resolve to the same numbers that L returns. Malformed JSON makes parse throw.
ProjectSettings Project(const char* physics) {
    ProjectSettings p;
    p.layers = kGameLayers;
    p.physics = nlohmann::json::parse(physics);
    return p;
}

// Searches the list itself, so it does not depend on Layers::Define having been called. An unknown
// name gives -1, which is no layer number.
int L(const char* name) {
    for (size_t i = 0; i < kGameLayers.size(); ++i)
        if (kGameLayers[i] == name) return static_cast<int>(i);
    return -1;
}

TEST(PhysicsSettingsTest, IgnoredPairsAndWildcards) {
    std::vector<ContentError> errors;
    PhysicsSettings s = PhysicsSettings::FromProject(
        Project(R"({"ignore": [["Player", "Rope"], ["UI", "*"]], "queriesHitTriggers": false,
                    "velocityIterations": 10})"),
        &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(s.Collides(L("Player"), L("Rope")));
    // The pair was written once, as Player then Rope, but the matrix has to hold it in both
    // directions.
    EXPECT_FALSE(s.Collides(L("Rope"), L("Player")));
    EXPECT_TRUE(s.Collides(L("Player"), L("Ground")));
    EXPECT_TRUE(s.Collides(L("Player"), L("Player")));
    // The wildcard covers all sixteen layers, UI against itself included.
    for (int l = 0; l < 16; ++l) EXPECT_FALSE(s.Collides(L("UI"), l)) << l;
    EXPECT_FALSE(s.queriesHitTriggers);
    EXPECT_EQ(s.velocityIterations, 10);
    EXPECT_TRUE(s.queriesStartInColliders);  // untouched defaults
}

struct BadCase {
    const char* physics;
    const char* path;
    const char* fragment;
};
class BadSettingsTest : public ::testing::TestWithParam<BadCase> {};

// Every case holds one good pair, Player with UI, and exactly one mistake. The mistake must give
// one error with its place, and the good pair must still be applied.
TEST_P(BadSettingsTest, ProblemsNameTheirPlace) {
    std::vector<ContentError> errors;
    PhysicsSettings s = PhysicsSettings::FromProject(Project(GetParam().physics), &errors);
    ASSERT_EQ(errors.size(), 1u) << GetParam().physics;
    EXPECT_EQ(errors[0].file, "content/project.json");
    EXPECT_EQ(errors[0].path, GetParam().path);
    EXPECT_NE(errors[0].message.find(GetParam().fragment), std::string::npos) << errors[0].message;
    // What was right still applies.
    EXPECT_FALSE(s.Collides(L("Player"), L("UI")));
}

// Paths count from zero: /physics/ignore/1/1 is the second name of the second pair, where Lava2
// stands, while /physics/ignore/1 blames the pair as a whole.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadSettingsTest,
    ::testing::Values(
        BadCase{R"({"ignore": [["Player", "UI"], ["Player", "Lava2"]]})", "/physics/ignore/1/1", "unknown layer 'Lava2'"},
        BadCase{R"({"ignore": [["Player", "UI"], ["Player"]]})", "/physics/ignore/1", "pair of layer names"},
        BadCase{R"({"ignore": [["Player", "UI"], [3, "UI"]]})", "/physics/ignore/1/0", "layer name"},
        BadCase{R"({"ignore": [["Player", "UI"]], "queriesHitTriggers": "yes"})", "/physics/queriesHitTriggers", "true or false"},
        BadCase{R"({"ignore": [["Player", "UI"]], "velocityIterations": 0})", "/physics/velocityIterations", "whole number"},
        BadCase{R"({"ignore": [["Player", "UI"]], "ignoer": []})", "/physics/ignoer", "unknown setting"}));

// Box2D has 16 category bits: they go to the layers that collide, whatever their numbers.
struct BitsCase {
    const char* name;
    std::vector<std::string> extra;  // layers after the game's sixteen
    const char* physics;
    size_t errors;           // 0, or 1 naming the layers left without a bit
    const char* unbitted;    // in that error
};
class CollisionBitsTest : public ::testing::TestWithParam<BitsCase> {};

TEST_P(CollisionBitsTest, OnlyCollidingLayersTakeBits) {
    ProjectSettings p = Project(GetParam().physics);
    for (const auto& e : GetParam().extra) p.layers.push_back(e);
    std::vector<ContentError> errors;
    PhysicsSettings s = PhysicsSettings::FromProject(p, &errors);
    ASSERT_EQ(errors.size(), GetParam().errors);
    if (!errors.empty()) {
        EXPECT_EQ(errors[0].path, "/layers");
        EXPECT_NE(errors[0].message.find(GetParam().unbitted), std::string::npos) << errors[0].message;
        EXPECT_NE(errors[0].message.find("16"), std::string::npos) << errors[0].message;
    }
    // Layers with bits: distinct bits, and a mask that is exactly the colliding layers' bits.
    uint32_t used = 0;
    for (int a = 0; a < static_cast<int>(p.layers.size()); ++a) {
        const int bit = s.CategoryBit(a);
        if (bit < 0) {
            EXPECT_EQ(s.CategoryBits(a), 0) << p.layers[a];
            EXPECT_EQ(s.CollisionMask(a), 0) << p.layers[a];
            continue;
        }
        EXPECT_FALSE(used & (1u << bit)) << p.layers[a] << " shares bit " << bit;
        used |= 1u << bit;
        for (int b = 0; b < static_cast<int>(p.layers.size()); ++b)
            if (s.CategoryBit(b) >= 0)
                EXPECT_EQ((s.CollisionMask(a) & s.CategoryBits(b)) != 0, s.Collides(a, b))
                    << p.layers[a] << " / " << p.layers[b];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, CollisionBitsTest,
    ::testing::Values(
        // Sixteen names, all colliding: every one has a bit.
        BitsCase{"sixteen", {}, "{}", 0, ""},
        // A seventeenth that 2D physics never sees takes no bit.
        BitsCase{"a picking layer", {"Picking"}, R"({"ignore": [["Picking", "*"]]})", 0, ""},
        // UI collides with nothing: its bit goes to the layer after the sixteenth.
        BitsCase{"a freed bit", {"Extra"}, R"({"ignore": [["UI", "*"]]})", 0, ""},
        // Seventeen colliding layers: the last one is left out, by name.
        BitsCase{"seventeen colliding", {"Extra"}, "{}", 1, "'Extra'"},
        BitsCase{"two too many", {"Pick", "Extra"}, "{}", 1, "'Pick' and 'Extra'"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(PhysicsSettingsTest, ALayerPastTheSixteenthCollidesWhenItHasABit) {
    // The game's layout: UI and the sanctuary's picking layer collide with nothing.
    ProjectSettings p = Project(R"({"ignore": [["UI", "*"], ["Late", "*"], ["Player", "Player"]]})");
    p.layers.push_back("Late");
    p.layers.push_back("Latest");
    std::vector<ContentError> errors;
    PhysicsSettings s = PhysicsSettings::FromProject(p, &errors);
    EXPECT_TRUE(errors.empty());
    const int latest = static_cast<int>(p.layers.size()) - 1;
    EXPECT_GE(s.CategoryBit(latest), 0);
    EXPECT_LT(s.CategoryBit(L("UI")), 0);
    EXPECT_LT(s.CategoryBit(latest - 1), 0);
    EXPECT_TRUE(s.CollisionMask(latest) & s.CategoryBits(L("Ground")));
    EXPECT_FALSE(s.CollisionMask(L("Player")) & s.CategoryBits(L("Player")));
    // One more colliding layer at run time: the bits are given out again and the last layer,
    // named, goes without.
    s.SetCollides(latest - 1, L("Ground"), true);
    EXPECT_GE(s.CategoryBit(latest - 1), 0);
    ASSERT_EQ(s.LayersWithoutBits(), std::vector<int>{latest});
    EXPECT_NE(s.OverflowNames().find("'Latest'"), std::string::npos);
}

TEST(PhysicsSettingsTest, TheGamesProjectFileIsValid) {
    Content content(TW_TEST_DATA_DIR);
    ASSERT_TRUE(content.LoadProject());
    std::vector<ContentError> errors;
    PhysicsSettings s = PhysicsSettings::FromProject(content.project(), &errors);
    // Reports each error with its text, so a broken project file shows all its problems in one
    // run.
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    int player = Layers::NameToLayer("Player");
    EXPECT_TRUE(s.Collides(player, Layers::NameToLayer("Ground")));
    EXPECT_TRUE(s.Collides(player, Layers::NameToLayer("NoJumpCollision")));
    EXPECT_TRUE(s.Collides(player, Layers::NameToLayer("Water")));
    EXPECT_FALSE(s.Collides(player, Layers::NameToLayer("UI")));
    EXPECT_FLOAT_EQ(s.gravity.y, -9.81f);
}

// The settings reach the world: gravity, and the matrix from a project file.
TEST(PhysicsSettingsTest, AWorldMadeFromAProjectUsesIt) {
    TempDir dir;
    dir.Write("content/project.json", R"({"layers": ["Default", "Ground", "Ghost"], "tags": ["Untagged"],
        "physics": {"gravity": [0, -20], "ignore": [["Ghost", "Ground"]]}})");
    Content content(dir.path());
    ASSERT_TRUE(content.LoadProject());
    Time::Reset();
    Scene scene("settings");
    PhysicsWorld world(scene, content.project());
    EXPECT_FLOAT_EQ(Physics2D::gravity().y, -20.0f);
    // Numbers follow this project's own three layers: Ghost is 2, Ground is 1 and Default is 0.
    // The file names the pair as Ghost, Ground.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(2, 1));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 1));
    // Layer names are global, so the game's list is put back for tests that run later in the same
    // process.
    Layers::Define(kGameLayers);
}

}  // namespace
}  // namespace tw::test
