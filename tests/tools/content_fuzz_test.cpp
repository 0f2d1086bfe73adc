// The content fuzzer with a fixed seed: a few hundred broken scenes and templates, none of which
// may crash, hang or load without an error at its place. A longer run with another seed:
//   scripts/fuzz-content CASES SEED
// (TW_FUZZ_CASES, TW_FUZZ_SEED, TW_FUZZ_SECONDS and TW_FUZZ_CASE, to replay one, drive this test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tools/content_fuzzer.h"

namespace tw::test {
namespace {

long long EnvNumber(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

TEST(ContentFuzzer, BrokenContentIsRefusedAtItsPlaceWithoutCrashOrHang) {
    FuzzOptions o;
    o.shippedData = TW_TEST_DATA_DIR;
    o.seed = static_cast<uint64_t>(EnvNumber("TW_FUZZ_SEED", 20270104));
    o.cases = static_cast<int>(EnvNumber("TW_FUZZ_CASES", 300));
    o.seconds = static_cast<double>(EnvNumber("TW_FUZZ_SECONDS", 90));
    if (long long one = EnvNumber("TW_FUZZ_CASE", -1); one >= 0) {
        o.firstCase = static_cast<int>(one);
        o.cases = 1;
        o.verbose = true;
    }
    o.verbose = o.verbose || EnvNumber("TW_FUZZ_VERBOSE", 0) != 0;
    FuzzReport r = RunContentFuzzer(o);
    std::printf("content fuzzer, seed %llu: %s\n", static_cast<unsigned long long>(o.seed), r.Summary().c_str());
    EXPECT_GT(r.cases, 0);
    EXPECT_GT(r.broken, r.cases / 2);  // most cases are certainly broken, so the check has teeth
    EXPECT_EQ(r.hangs, 0);
    EXPECT_TRUE(r.findings.empty()) << r.Summary();
}

}  // namespace
}  // namespace tw::test
