// The remote-settings file: delivered a moment after start and on every change, and a file that
// is missing, unreadable or not a JSON object says so once and keeps what was delivered before.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/services/remote_settings_file.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

class RemoteSettingsFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    RemoteSettingsFile& service = RemoteSettingsFile::Get();
    // Built from `dir`, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path file = dir.path() / "remote.json";
    int told = 0;
    int subscription = 0;

    void SetUp() override {
        service.Configure(file);
        // The id is kept so that TearDown can remove this callback, which captures the fixture,
        // from a service that outlives it.
        subscription = service.Subscribe([this] { ++told; });
    }
    void TearDown() override {
        service.Unsubscribe(subscription);
        service.Configure({});
    }
    void Seconds(float s) {
        // Steps of a sixtieth of a second; the total may run about one step over, so the tests
        // leave a margin around each deadline.
        for (float t = 0; t < s; t += 1.0f / 60.0f) service.Tick(1.0f / 60.0f);
    }
    void Write(const std::string& text) { dir.Write("remote.json", text); }
    std::vector<LogLine> WarningsSince(uint64_t seq) { return LogSystem::Since(seq, LogLevel::Warning); }
};

TEST_F(RemoteSettingsFileTest, TheFirstDeliveryComesAMomentAfterStartThenOneForEachChange) {
    Write(R"({"RateRoundShown": 3})");
    // Stops 0.1 s before the first delivery, and the 0.2 s that follow end about 0.1 s after it.
    Seconds(RemoteSettingsFile::kFirstDeliverySeconds - 0.1f);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(service.Has("RateRoundShown"));
    Seconds(0.2f);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(service.Int("RateRoundShown"), 3);
    Seconds(2.0f);
    EXPECT_EQ(told, 1);  // nothing changed
    Write(R"({"RateRoundShown": 4})");
    // One polling interval and a few ticks more, so the new content is picked up by the next look
    // at the file.
    Seconds(RemoteSettingsFile::kPollSeconds + 0.05f);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(service.Int("RateRoundShown"), 4);
    Write(R"({ "RateRoundShown" : 4 })");  // the same settings written anew: nothing to tell
    Seconds(1.0f);
    EXPECT_EQ(told, 2);
}

struct BadFileCase {
    const char* name;
    const char* text;  // null: no file at all
    const char* says;
};

TEST_F(RemoteSettingsFileTest, ABadFileWarnsOnceAndKeepsTheSettingsInForce) {
    // Text cut off in the middle and an empty file are not JSON at all, while an array and a bare
    // number are valid JSON of the wrong kind and get another message.
    const std::vector<BadFileCase> cases = {
        {"missing", nullptr, "is missing"},
        {"not JSON", "{\"RateRoundShown\": 3", "is not valid JSON"},
        {"an array", "[1, 2]", "is not a JSON object"},
        {"a number", "12", "is not a JSON object"},
        {"empty", "", "is not valid JSON"},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with 3 in force and one counted delivery, so the checks after the
        // damage have something to keep.
        Write(R"({"RateRoundShown": 3})");
        service.Configure(file);
        told = 0;
        Seconds(1.0f);
        ASSERT_EQ(told, 1);
        const uint64_t seq = LogSystem::LastSeq();
        if (c.text) Write(c.text);
        else std::filesystem::remove(file);
        Seconds(3.0f);  // a dozen looks at the file
        auto warnings = WarningsSince(seq);
        // Several looks at the same bad file must add up to a single warning, or the log would
        // fill for as long as the file stays broken.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].text.find(c.says), std::string::npos) << warnings[0].text;
        EXPECT_NE(warnings[0].text.find(file.string()), std::string::npos) << warnings[0].text;
        // Neither a new delivery nor a changed value: listeners are not told about a file that
        // could not be used.
        EXPECT_EQ(told, 1);
        EXPECT_EQ(service.Int("RateRoundShown"), 3);
        // Mended, it is delivered again.
        Write(R"({"RateRoundShown": 8})");
        Seconds(0.5f);
        EXPECT_EQ(told, 2);
        EXPECT_EQ(service.Int("RateRoundShown"), 8);
    }
}

TEST_F(RemoteSettingsFileTest, AFolderInTheFilesPlaceOrAHugeFileIsRefused) {
    // Something does exist at the path, so this takes another route than the missing file does.
    std::filesystem::create_directories(file);
    const uint64_t seq = LogSystem::LastSeq();
    Seconds(1.0f);
    ASSERT_EQ(WarningsSince(seq).size(), 1u);
    EXPECT_NE(WarningsSince(seq)[0].text.find("not a regular file"), std::string::npos);
    std::filesystem::remove(file);
    // Valid JSON apart from its size: the text around the x's adds 9 bytes, which puts the file
    // just over the limit.
    Write("{\"a\": \"" + std::string(RemoteSettingsFile::kMaxFileBytes, 'x') + "\"}");
    Seconds(1.0f);
    EXPECT_EQ(told, 0);
    // The folder's warning was logged after the same mark, so the one about the size is the last.
    EXPECT_NE(WarningsSince(seq).back().text.find("larger than"), std::string::npos);
}

TEST_F(RemoteSettingsFileTest, ValuesReadAsWholeNumbersAndBooleansOnlyWhenTheyAreThem) {
    // 3000000000 is above the largest int, 2147483647, so it reads as no value instead of wrapping
    // round. 1.5 is not rounded and the text "4" is not parsed.
    Write(R"({"i": 7, "neg": -3, "big": 3000000000, "f": 1.5, "s": "4", "t": true, "z": 0, "n": null})");
    Seconds(1.0f);
    EXPECT_EQ(service.Int("i"), 7);
    EXPECT_EQ(service.Int("neg"), -3);
    EXPECT_EQ(service.Int("big"), std::nullopt);
    EXPECT_EQ(service.Int("f"), std::nullopt);
    EXPECT_EQ(service.Int("s"), std::nullopt);
    EXPECT_EQ(service.Int("missing"), std::nullopt);
    EXPECT_EQ(service.Bool("t"), true);
    // Numbers do read as booleans, zero as false and 7 as true, but null reads as no value
    // although Has still finds the key.
    EXPECT_EQ(service.Bool("z"), false);
    EXPECT_EQ(service.Bool("i"), true);
    EXPECT_EQ(service.Bool("n"), std::nullopt);
    EXPECT_TRUE(service.Has("n"));
}

TEST_F(RemoteSettingsFileTest, AListenerMayLeaveWhileItIsTold) {
    int second = 0;
    int secondId = 0;
    // The fixture's listener is replaced so that this one is told first; its id goes into
    // `subscription`, so TearDown still removes it.
    service.Unsubscribe(subscription);
    // `secondId` is captured by reference, because the second listener gets its id after this one
    // is made.
    subscription = service.Subscribe([&] {
        ++told;
        service.Unsubscribe(secondId);
    });
    secondId = service.Subscribe([&] { ++second; });
    Write("{}");
    Seconds(1.0f);
    EXPECT_EQ(told, 1);
    // The second listener was removed during the very round that would have reached it, so it must
    // not be called any more.
    EXPECT_EQ(second, 0);
}

TEST_F(RemoteSettingsFileTest, WithNoFileNothingIsEverDelivered) {
    // An empty path switches the service off. The file written next does exist, yet it brings
    // neither a delivery nor a warning.
    service.Configure({});
    Write(R"({"RateRoundShown": 3})");
    const uint64_t seq = LogSystem::LastSeq();
    Seconds(2.0f);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(WarningsSince(seq).empty());
}

}  // namespace
}  // namespace tw
