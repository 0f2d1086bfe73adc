// The first frame of a run is already the finished picture: the backdrop laid across the whole
// width, the sky set and the chosen character drawn at its size, as in the frames after it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/texture.h"
#include "support/run_game.h"

namespace tw::test {
namespace {

// The share of pixels whose colour moved by more than a tenth in some channel.
double ChangedShare(const Image& a, const Image& b) {
    int changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Color p = a.Pixel(x, y), q = b.Pixel(x, y);
            if (std::fabs(p.r - q.r) > 0.1f || std::fabs(p.g - q.g) > 0.1f || std::fabs(p.b - q.b) > 0.1f) ++changed;
        }
    return static_cast<double>(changed) / (a.width * a.height);
}

TEST(FirstFrameTest, TheFirstFrameOfARunLooksLikeTheNext) {
    TempDir dir;
    auto one = dir.path() / "one.png", two = dir.path() / "two.png";
    GameRun r = RunGame(dir, "--headless --seed 1 --data-dir " + (dir.path() / "data").string(),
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
    // In a sixtieth of a second only the falling runner moves a little.
    EXPECT_LT(ChangedShare(a, b), 0.02);
    std::string log = Slurp(dir.path() / "data" / "tumblewick.log");
    EXPECT_NE(log.find("First frame made"), std::string::npos) << log;
}

}  // namespace
}  // namespace tw::test
