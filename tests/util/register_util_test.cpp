/*
 * Checks that, after RegisterUtilComponents, a lookup by name yields the very ComponentType object
 * that belongs to the C++ class.
 */
#include <gtest/gtest.h>

#include "platform/scene/component.h"
#include "util/coroutine_target.h"
#include "util/on_event.h"
#include "util/poolable.h"
#include "util/register_util.h"

namespace tw {
namespace {

TEST(RegisterUtilTest, ContentCanNameTheUtilityComponents) {
    RegisterUtilComponents();
    auto& registry = ComponentRegistry::Get();
    const ComponentType* poolable = registry.Find("Poolable");
    const ComponentType* onEvent = registry.Find("OnEvent");
    const ComponentType* target = registry.Find("CoroutineTarget");
    // Null is ruled out first, so a name that was not registered is reported as missing and not as
    // a mismatch.
    ASSERT_NE(poolable, nullptr);
    ASSERT_NE(onEvent, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(poolable, &ComponentType::Of<Poolable>());
    EXPECT_EQ(onEvent, &ComponentType::Of<OnEvent>());
    EXPECT_EQ(target, &ComponentType::Of<CoroutineTarget>());
}

}  // namespace
}  // namespace tw
