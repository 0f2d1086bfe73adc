// A fixed-seed fuzz run of the harness through the real binary: every line answered once, in
// time, with valid JSON, and the game never dies. tw_harness_fuzz runs longer.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tools/harness_fuzz/harness_fuzzer.h"

namespace tw::test {
namespace {

TEST(HarnessFuzzTest, FixedSeedLinesAllGetOneAnswerWithoutCrashOrHang) {
    TempDir dir;
    fuzz::FuzzOptions o;
    o.binary = TW_TEST_BINARY;
    o.workDir = dir.path();
    o.seed = 20270104;
    o.lines = 400;
    o.seconds = 60.0;
    o.lineTimeout = 10.0;
    const fuzz::FuzzReport r = fuzz::RunFuzz(o);
    EXPECT_TRUE(r.clean()) << r.Summary();
    EXPECT_GE(r.sent, 300) << r.Summary();  // the time bound did not cut the run short
    EXPECT_GT(r.errors, r.sent / 3) << r.Summary();  // the lines really were bad, mostly
    EXPECT_LT(r.errors, r.sent) << r.Summary();      // and some were good
}

TEST(HarnessFuzzTest, LinesAreNeverMultipleAndRepeatWithTheSeed) {
    fuzz::LineMaker a(5), b(5);
    for (int i = 0; i < 2000; ++i) {
        const std::string line = a.Next();
        ASSERT_EQ(line.find('\n'), std::string::npos) << fuzz::Printable(line);
        ASSERT_EQ(line, b.Next());
    }
}

}  // namespace
}  // namespace tw::test
