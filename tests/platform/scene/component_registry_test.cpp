/*
 * Checks that the component registry ties one name to one class: a class can be found by its name,
 * repeating a registration is harmless, and a conflicting one throws std::logic_error and leaves
 * the earlier entry in place. Tests reach the registry through Get() and register the classes they
 * rely on themselves, so they do not depend on the order they run in.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/scene/component.h"

namespace tw {
namespace {

struct Lantern : Behaviour {};
struct Kettle : Behaviour {};
struct OtherLantern : Behaviour {};

TEST(ComponentRegistryTest, NameDefaultsToTheClassNameWithoutNamespaces) {
    ComponentType& type = ComponentRegistry::Get().Register<Lantern>();
    EXPECT_EQ(type.name, "Lantern");
    EXPECT_EQ(ComponentRegistry::Get().Find("Lantern"), &ComponentType::Of<Lantern>());
    // The same class under the same name again changes nothing.
    EXPECT_EQ(&ComponentRegistry::Get().Register<Lantern>("Lantern"), &type);
}

TEST(ComponentRegistryTest, RefusesANameAnotherClassHolds) {
    ComponentRegistry::Get().Register<Lantern>();
    try {
        ComponentRegistry::Get().Register<OtherLantern>("Lantern");
        FAIL() << "a second class took the name";
    } catch (const std::logic_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("'Lantern'"), std::string::npos) << message;
        EXPECT_NE(message.find("OtherLantern"), std::string::npos) << message;
    }
    EXPECT_EQ(ComponentRegistry::Get().Find("Lantern"), &ComponentType::Of<Lantern>());
}

TEST(ComponentRegistryTest, RefusesASecondNameForOneClass) {
    ComponentRegistry::Get().Register<Kettle>("Kettle");
    EXPECT_THROW(ComponentRegistry::Get().Register<Kettle>("Teapot"), std::logic_error);
    // The refused call must leave nothing behind: the new name finds no type, and the class keeps
    // its first name.
    EXPECT_EQ(ComponentRegistry::Get().Find("Teapot"), nullptr);
    EXPECT_EQ(ComponentType::Of<Kettle>().name, "Kettle");
}

}  // namespace
}  // namespace tw
