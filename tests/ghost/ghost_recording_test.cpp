// The stored form of a ghost recording: what goes in comes back to the step, and a broken text
// is refused with its reason instead of being replayed.
#include <gtest/gtest.h>

#include <cmath>

#include "ghost/ghost_recording.h"

namespace tw {
namespace {

TEST(GhostRecording, RoundTripsEveryStepAndPress) {
    GhostRecording r;
    r.course = 4000000001u;
    r.model = "Meerkat_Adult";
    r.distance = 1234;
    float x = -3.2f, y = 1.0f;
    for (int i = 0; i < 2000; ++i) {
        x += 0.17f + 0.001f * (i % 7);
        y += std::sin(i * 0.05f) * 0.3f - (i == 900 ? 40.0f : 0.0f);  // a fall far down
        r.xs.push_back(GhostRecording::Quantize(x));
        r.ys.push_back(GhostRecording::Quantize(y));
    }
    r.toggles = {3, 20, 21, 400, 1999};
    const std::string text = r.Encode();
    // Compact: a few bytes a step, not the 16 or so of plain numbers.
    EXPECT_LT(text.size(), r.steps() * 6);
    std::string error;
    const auto back = GhostRecording::Decode(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->course, r.course);
    EXPECT_EQ(back->model, r.model);
    EXPECT_EQ(back->distance, r.distance);
    EXPECT_EQ(back->xs, r.xs);
    EXPECT_EQ(back->ys, r.ys);
    EXPECT_EQ(back->toggles, r.toggles);
    EXPECT_NEAR(back->At(1999).x, x, 0.5f / GhostRecording::kQuantum);
    EXPECT_NEAR(back->At(1999).y, y, 0.5f / GhostRecording::kQuantum);
}

TEST(GhostRecording, RefusesBrokenTexts) {
    GhostRecording r;
    r.model = "M";
    r.xs = {1, 2, 3};
    r.ys = {4, 5, 6};
    const std::string good = r.Encode();
    const std::string steps = good.substr(good.rfind(';') + 1);
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "version"},
        {"G2;0;M;0;" + steps, "version"},
        {"G1;zero;M;0;" + steps, "header"},
        {"G1;0;M;" + steps, "header"},
        {"G1;0;M;0;" + steps.substr(0, steps.size() - 4), "steps end early"},
        {"G1;0;M;0;!!!!", "base64"},
        {"G1;0;M;0;/////w==", "step count"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(GhostRecording::Decode(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
}  // namespace tw
