// The first frame of a run is already the finished picture: the backdrop laid across the whole
// width, the sky set and the chosen character drawn at its size, as in the frames after it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/texture.h"
#include "support/run_game.h"

namespace tw::test {
namespace {

// The share of pixels in a box whose colour moved by more than a tenth in some channel.
double ChangedShare(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color p = a.Pixel(x, y), q = b.Pixel(x, y);
            if (std::fabs(p.r - q.r) > 0.1f || std::fabs(p.g - q.g) > 0.1f || std::fabs(p.b - q.b) > 0.1f) ++changed;
        }
    return static_cast<double>(changed) / ((x1 - x0) * (y1 - y0));
}

TEST(FirstFrameTest, TheFirstFrameOfARunLooksLikeTheNext) {
    TempDir dir;
    auto one = dir.path() / "one.png", two = dir.path() / "two.png";
    GameRun r = RunGame(dir, "--headless --seed 1 --data-dir " + (dir.path() / "data").string(),
                        "{\"cmd\":\"wait\",\"frames\":30}\n" + std::string(kPlayClick) + "\n" +
                        "{\"cmd\":\"wait\",\"frames\":1}\n"
                        "{\"cmd\":\"screenshot\",\"path\":\"" + one.string() + "\"}\n"
                        "{\"cmd\":\"wait\",\"frames\":1}\n"
                        "{\"cmd\":\"screenshot\",\"path\":\"" + two.string() + "\"}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Image a, b;
    ASSERT_TRUE(ReadImageFile(one.string(), a));
    ASSERT_TRUE(ReadImageFile(two.string(), b));
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // The backdrop at the right-hand edge, beside the menus (the sanctuary's leaving them too):
    // hills, trees and sky stand as they will (a backdrop laid over several frames showed sky
    // there first).
    ASSERT_EQ(a.width, 540);
    EXPECT_LT(ChangedShare(a, b, 490, 240, 540, 420), 0.02);
    std::string log = Slurp(dir.path() / "data" / "tumblewick.log");
    EXPECT_NE(log.find("First frame made"), std::string::npos) << log;
}

}  // namespace
}  // namespace tw::test
