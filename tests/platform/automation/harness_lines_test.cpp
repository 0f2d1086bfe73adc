/*
 * Checks the text handling around harness commands and answers: bytes that are not UTF-8 are made
 * printable, answers are dumped as JSON, bracket nesting is measured and overlong lines are cut.
 * Each test feeds fixed strings to static functions of HarnessLines and compares exact results, so
 * no fixture is needed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/automation/harness_lines.h"

namespace tw {
namespace {

TEST(HarnessLinesTest, InvalidUtf8IsEscapedAndValidTextKept) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9 \xe3\x81\x82 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe3\x81\x82 \xf0\x9f\x98\x80"},
        {"\xff", "\\xFF"},
        {"x\xc3", "x\\xC3"},                        // cut short at the end
        {"a\xc3\x28", "a\\xC3("},                   // a lead byte without its follower
        {"\xc0\xaf", "\\xC0\\xAF"},                 // overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},        // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\xe2\x82", "\\xE2\\x82"},
        {std::string("n\0l", 3), std::string("n\0l", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const std::string escaped = HarnessLines::EscapeInvalidUtf8(c.in);
        EXPECT_EQ(escaped, c.out);
        // What comes out always goes into JSON.
        EXPECT_NO_THROW(nlohmann::json(escaped).dump());
    }
}

TEST(HarnessLinesTest, AnswersWithInvalidUtf8StillDump) {
    // The literal is split because a hex escape swallows every hex digit after it, and b is one.
    // Dump puts U+FFFD (ef bf bd) in place of the bad byte instead of spelling it out as
    // EscapeInvalidUtf8 does.
    nlohmann::ordered_json a = {{"ok", true}, {"value", "a\xff" "b"}};
    EXPECT_EQ(HarnessLines::Dump(a), "{\"ok\":true,\"value\":\"a\xef\xbf\xbd" "b\"}");
}

TEST(HarnessLinesTest, NestingIgnoresBracketsInStrings) {
    EXPECT_EQ(HarnessLines::NestingDepth(R"({"cmd":"state"})"), 1);
    EXPECT_EQ(HarnessLines::NestingDepth(R"({"a":[[1],[[2]]]})"), 4);
    // The escaped quote must not end the string, or the brackets after it would count.
    EXPECT_EQ(HarnessLines::NestingDepth(R"({"a":"[[[[\"[[["})"), 1);
    EXPECT_EQ(HarnessLines::NestingDepth(std::string(5000, '[')), 5000);
}

TEST(HarnessLinesTest, LongLinesAreCutButReadToTheirEnd) {
    // With a limit of 10 the other 90 letters are dropped, so the next read starts at "short".
    std::istringstream in(std::string(100, 'a') + "\nshort\n\nlast");
    std::string line;
    bool tooLong = false;
    ASSERT_TRUE(HarnessLines::Read(in, line, tooLong, 10));
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(line, std::string(10, 'a'));
    ASSERT_TRUE(HarnessLines::Read(in, line, tooLong, 10));
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(line, "short");
    ASSERT_TRUE(HarnessLines::Read(in, line, tooLong, 10));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(HarnessLines::Read(in, line, tooLong, 10));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(HarnessLines::Read(in, line, tooLong, 10));
}

}  // namespace
}  // namespace tw
