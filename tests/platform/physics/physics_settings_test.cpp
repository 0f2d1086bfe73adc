/*
 * Checks how the physics block of a project becomes PhysicsSettings, and how mistakes in it are
 * reported. Most tests parse a small JSON text against the fixture's layer list and look at the
 * resulting collision matrix and the collected errors. The last two go through Content instead,
 * one with the game's own project and one with a temporary project that is carried on into a live
 * world.
 */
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

// The list already holds sixteen names, 0 to 15, so the added one sits at index 16, which is the
// path expected.
TEST(PhysicsSettingsTest, LayersPastSixteenAreReported) {
    ProjectSettings p = Project("{}");
    p.layers.push_back("Extra");
    std::vector<ContentError> errors;
    PhysicsSettings::FromProject(p, &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].path, "/layers/16");
    EXPECT_NE(errors[0].message.find("'Extra'"), std::string::npos);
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
