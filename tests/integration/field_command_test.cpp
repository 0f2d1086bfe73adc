// The harness's "field" command on the real binary: the last value published under a key, and
// clear errors for keys and kinds that do not exist.
#include <gtest/gtest.h>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

// Runs one script of eight JSON commands through RunGame and checks the answers by position. The
// script reads one key before and after two coin changes, then sends three faulty requests, so the
// indices below hold only while commands and answers stay in step.
TEST(FieldCommand, AnswersTheLastPublishedValueAndNamesBadKeys) {
    TempDir dir;
    GameRun r = RunGame(dir, "--headless --seed 4 --data-dir " + (dir.path() / "save").string(),
                        R"({"cmd":"field","key":"CanAffordBitbox"}
{"cmd":"invoke","object":"Round","method":"SetCoinParam","args":[1500]}
{"cmd":"field","key":"CanAffordBitbox"}
{"cmd":"invoke","object":"Round","method":"SetCoinParam","args":[20]}
{"cmd":"field","key":"CanAffordBitbox","kind":"EnableSwitch"}
{"cmd":"field","key":"NoSuchKey"}
{"cmd":"field"}
{"cmd":"field","key":"HighScore","kind":"TimeField"}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    ASSERT_EQ(a.size(), 8u) << r.out;
    EXPECT_EQ(a[0]["published"], false) << a[0].dump();
    EXPECT_EQ(a[0]["value"], false);
    EXPECT_EQ(a[2]["kind"], "EnableSwitch") << a[2].dump();
    EXPECT_EQ(a[2]["value"], true) << "1500 coins afford an unlock";
    EXPECT_EQ(a[2]["published"], true);
    // Answer 4 follows the drop to 20 coins, so the true seen at 1500 must have given way to a
    // newly published false.
    EXPECT_EQ(a[4]["value"], false) << a[4].dump();
    EXPECT_EQ(a[5]["ok"], false);
    EXPECT_EQ(a[5]["error"], "line 6: field: no bound display field key 'NoSuchKey'") << a[5].dump();
    EXPECT_EQ(a[6]["ok"], false);
    EXPECT_NE(a[6]["error"].get<std::string>().find("line 7: field needs \"key\""), std::string::npos) << a[6].dump();
    EXPECT_EQ(a[7]["ok"], false);
    EXPECT_NE(a[7]["error"].get<std::string>().find("of kind TimeField"), std::string::npos) << a[7].dump();
}

}  // namespace
}  // namespace tw::test
