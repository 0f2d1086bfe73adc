#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/base/log.h"

namespace tw {
namespace {

// The ring is shared by the whole process, so each test looks only at the lines it wrote.
class LogRingTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogSystem::Configure({.filePath = "", .console = false});  // thousands of lines
        start_ = LogSystem::LastSeq();
    }
    void TearDown() override { LogSystem::Shutdown(); }

    // What this test wrote, as the ring still has it.
    std::vector<LogLine> Mine() const { return LogSystem::Since(start_); }

    uint64_t start_ = 0;
};

// Distinct per line and of varied length, so a line overwritten by a neighbour shows.
std::string TextOf(uint64_t n, size_t length) {
    std::string text = fmt::format("line {} ", n);
    while (text.size() < length) text += static_cast<char>('a' + (n + text.size()) % 26);
    return text;
}

// The kept lines are the newest ones, none missing between them, each exactly as written.
void ExpectNewestIntact(const std::vector<LogLine>& lines, uint64_t start, const std::vector<std::string>& written) {
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().seq, start + written.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const uint64_t n = lines[i].seq - start;  // 1-based index into written
        ASSERT_GE(n, 1u);
        ASSERT_LE(n, written.size());
        if (i > 0) {
            ASSERT_EQ(lines[i].seq, lines[i - 1].seq + 1) << "a gap at line " << i;
        }
        ASSERT_EQ(lines[i].text, written[n - 1]) << "line " << n;
    }
}

TEST_F(LogRingTest, KeepsTheNewestFewThousandLinesInOrderWhenItWrapsMoreThanOnce) {
    std::vector<std::string> written;
    for (uint64_t n = 1; n <= 10000; ++n) {
        written.push_back(TextOf(n, 20 + n % 7));
        LogSystem::Write(n % 3 == 0 ? LogLevel::Warning : LogLevel::Log, written.back());
    }
    const auto lines = Mine();
    EXPECT_GE(lines.size(), 2000u);
    EXPECT_LT(lines.size(), written.size());
    ExpectNewestIntact(lines, start_, written);
    EXPECT_EQ(LogSystem::Recent().back().text, written.back());

    // Levels stay with their lines.
    for (const auto& l : LogSystem::Since(start_, LogLevel::Warning)) {
        EXPECT_EQ(l.level, LogLevel::Warning);
        EXPECT_EQ((l.seq - start_) % 3, 0u) << l.text;
    }
}

TEST_F(LogRingTest, LongLinesPushOutOldOnesWithoutCorruptingTheRest) {
    // Lengths from a few bytes to several kilobytes, so the text wraps at every kind of offset.
    std::vector<std::string> written;
    for (uint64_t n = 1; n <= 3000; ++n) {
        written.push_back(TextOf(n, n * 977 % 6000));
        LogSystem::Write(LogLevel::Error, written.back());
        if (n % 500 == 0) {
            SCOPED_TRACE(n);
            ExpectNewestIntact(Mine(), start_, written);
        }
    }
    const auto lines = Mine();
    EXPECT_GE(lines.size(), 20u);
    ExpectNewestIntact(lines, start_, written);
}

TEST_F(LogRingTest, AHugeLineKeepsItsStartAndSaysHowMuchWasCut) {
    LogSystem::Write(LogLevel::Log, "before");
    const std::string huge = "START" + std::string(2'000'000, 'x');
    LogSystem::Write(LogLevel::Error, huge);
    LogSystem::Write(LogLevel::Log, "after");

    const auto lines = Mine();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back().text, "after");
    const LogLine& cut = lines[lines.size() - 2];
    EXPECT_EQ(cut.level, LogLevel::Error);
    ASSERT_LT(cut.text.size(), huge.size());
    EXPECT_EQ(cut.text.rfind("START", 0), 0u);
    const size_t marker = cut.text.rfind(" [... ");
    ASSERT_NE(marker, std::string::npos) << cut.text.substr(cut.text.size() - 60);
    EXPECT_EQ(cut.text.substr(marker), fmt::format(" [... {} more bytes]", huge.size() - marker));
    EXPECT_EQ(cut.text.substr(0, marker), huge.substr(0, marker));
}

TEST_F(LogRingTest, ShortLinesAroundWrapsKeepEmptyAndOneByteLines) {
    std::vector<std::string> written;
    for (uint64_t n = 1; n <= 9000; ++n) {
        written.push_back(n % 5 == 0 ? std::string() : n % 5 == 1 ? std::string(1, char('a' + n % 26))
                                                                   : TextOf(n, 90));
        LogSystem::Write(LogLevel::Log, written.back());
    }
    ExpectNewestIntact(Mine(), start_, written);
}

}  // namespace
}  // namespace tw
