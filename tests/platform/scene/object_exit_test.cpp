// A scene kept in a static (by a tool or a test) is torn down at exit after the engine's own
// statics: its objects must still find the object table then. The case runs in a fresh process
// that ends normally; touching the table after it is gone ends it with another status (always
// under AddressSanitizer; in a plain build when the allocator trips over the freed lists, which
// the objects given back before exit make it do).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tw::test {
namespace {

// Made before the first object: destroyed after the object table's turn at exit.
struct SceneKeeper {
    SceneKeeper() {}  // NOLINT: dynamic, so it is made (and later destroyed) where it is first used
    std::unique_ptr<Scene> scene;
};

void KeepASceneInAStatic() {
    static SceneKeeper keeper;
    keeper.scene = std::make_unique<Scene>("Kept");
    std::vector<GameObject*> made;
    for (int i = 0; i < 48; ++i) {
        GameObject* g = keeper.scene->CreateGameObject("Thing");
        keeper.scene->CreateGameObject("Part", g->transform());
        made.push_back(g);
    }
    // Some go before exit, so the table has slots to take back and lists in use.
    for (size_t i = 0; i < made.size(); i += 3) keeper.scene->DestroyImmediate(made[i]);
    if (keeper.scene->objectCount() != 64) std::exit(3);
}

TEST(ObjectTableAtExit, ASceneKeptInAStaticEndsCleanly) {
    // A fresh process, so the keeper is made before the table is.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            KeepASceneInAStatic();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tw::test
