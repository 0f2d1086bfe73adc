/*
 * Checks calling a component's methods by name with JSON arguments, first directly through
 * InvokeMethod, then through click lists loaded from content. Door publishes its methods in a
 * table; Button holds a list of MethodCall entries and invokes them in order. A direct call
 * reports failure by returning false and filling in an error text, while a failing click entry
 * ends up in the log.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/scene/invoke.h"
#include "platform/scene/time.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

struct Door : Behaviour {
    int opened = 0;
    std::string who;
    float lastSpeed = 0;
    void Open() { ++opened; }
    void OpenFor(std::string name, float speed) {
        who = std::move(name);
        lastSpeed = speed;
    }
    int Count() const { return opened; }
    // An empty status means success. A failed one carries the reason, which the caller gets with
    // the method's name in front: "Unlock: the code 3 is wrong".
    MethodStatus Unlock(int code) {
        if (code != 7) return MethodStatus::Failed("the code " + std::to_string(code) + " is wrong");
        ++opened;
        return {};
    }
    // The exception must not escape InvokeMethod; it comes back as the error "Jam failed: the
    // hinge broke".
    void Jam() { throw std::runtime_error("the hinge broke"); }
    // The strings are the names that callers and content use; a method not added here cannot be
    // called by name.
    static void Methods(MethodTable& m) {
        m.Add("Open", &Door::Open);
        m.Add("OpenFor", &Door::OpenFor);
        m.Add("Count", &Door::Count);
        m.Add("Unlock", &Door::Unlock);
        m.Add("Jam", &Door::Jam);
    }
};

struct Button : Behaviour {
    std::vector<MethodCall> onClick;
    // Naming onClick here is what lets the list be filled from a template's JSON and carried into
    // copies.
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("onClick", onClick);
    }
    void Click() {
        for (const auto& call : onClick) call.Invoke();
    }
};

class MethodsTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    Scene scene;
};

TEST_F(MethodsTest, InvokeChecksNamesAndArguments) {
    GameObject* g = scene.CreateGameObject("Door");
    auto* door = g->AddComponent<Door>();
    std::string error;
    nlohmann::json result;
    // The component name is left empty, so the method is looked for on the object's components.
    EXPECT_TRUE(InvokeMethod(g, "", "Open", nlohmann::json::array(), &error));
    // A whole number is accepted where the method takes a float.
    EXPECT_TRUE(InvokeMethod(g, "", "OpenFor", {"Zuri", 2}, &error)) << error;
    EXPECT_EQ(door->who, "Zuri");
    EXPECT_FLOAT_EQ(door->lastSpeed, 2.0f);
    // Null arguments count as an empty list.
    EXPECT_TRUE(InvokeMethod(g, "", "Count", nullptr, &error, &result));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(InvokeMethod(g, "", "Unlock", {7}, &error, &result)) << error;
    // Unlock returns no value, so the 1 left by Count is replaced with null.
    EXPECT_TRUE(result.is_null());

    // Calls that must be refused, each with a piece of the expected error. Arguments are numbered
    // from 1. The largest 64-bit value would turn into -1 if cut down to an int, and 1e300 is far
    // beyond a float's range of about 3.4e38.
    const struct {
        const char* method;
        nlohmann::json args;
        const char* says;
    } bad[] = {
        {"Slam", nlohmann::json::array(), "no operation 'Slam'"},
        {"OpenFor", {"Zuri"}, "missing argument 2"},
        {"OpenFor", {1, 2}, "argument 1 should be a text"},
        {"OpenFor", {"Zuri", "fast"}, "argument 2 should be a number"},
        {"Open", {1}, "takes 0 argument(s), got 1"},
        {"Open", "now", "args must be a list"},
        // The operation itself says it could not do it, or throws.
        {"Unlock", {3}, "Unlock: the code 3 is wrong"},
        {"Jam", nlohmann::json::array(), "Jam failed: the hinge broke"},
        // Numbers that do not fit the argument's type are refused, not wrapped.
        {"Unlock", {18446744073709551615ull}, "argument 1 should be an integer from -2147483648 to 2147483647"},
        {"Unlock", {2147483655ll}, "argument 1 should be an integer from -2147483648 to 2147483647"},
        {"OpenFor", {"Zuri", 1e300}, "argument 2 should be a number within the range of a float"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.method);
        error.clear();
        EXPECT_FALSE(InvokeMethod(g, "", c.method, c.args, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Still 2, from the first Open and the Unlock with 7: no refused call got as far as changing
    // the door.
    EXPECT_EQ(door->opened, 2);
    EXPECT_FLOAT_EQ(door->lastSpeed, 2.0f);
    EXPECT_FALSE(InvokeMethod(nullptr, "", "Open", nullptr, &error));
}

TEST_F(MethodsTest, ClickListsFromContentCallIntoTheirCopy) {
    // The template names its components by these strings, so both classes are registered before
    // the content is read.
    ComponentRegistry::Get().Register<Door>("Door");
    ComponentRegistry::Get().Register<Button>("Button");
    test::TempDir dir;
    dir.Write("content/project.json", R"({"layers": ["Default"], "tags": ["Untagged"]})");
    dir.Write("content/templates/Panel.json", R"({
      "components": [{"type": "Button", "onClick": [
          {"target": "#Door", "method": "Open"},
          {"target": "#Door", "component": "Door", "method": "OpenFor", "args": ["Kito", 0.5]},
          {"target": "#Door", "method": "Missing"}]}],
      "children": [{"name": "Door", "components": [{"type": "Door"}]}]})");
    Content content(dir.path());
    ASSERT_TRUE(content.LoadProject());
    GameObject* panel = scene.Instantiate(content.Template("Panel"));
    ASSERT_NE(panel, nullptr);
    // Only log entries made after this point are examined, so earlier errors do not count.
    uint64_t mark = LogSystem::LastSeq();
    panel->GetComponent<Button>()->Click();
    auto* door = panel->transform()->Find("Door")->gameObject()->GetComponent<Door>();
    // Only the first entry adds to opened; OpenFor leaves the count alone and shows in who.
    EXPECT_EQ(door->opened, 1);
    EXPECT_EQ(door->who, "Kito");
    auto errors = LogSystem::Since(mark, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("Missing"), std::string::npos);
}

}  // namespace
}  // namespace tw
