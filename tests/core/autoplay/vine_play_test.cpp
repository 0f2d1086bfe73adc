// The bot on vines, on a course built in code: two vines over two gaps, the second reached from
// a platform the body lands on at the end of a held jump. Running off into a vine's end is a
// graze it could miss; the bot jumps to take hold of the vine higher up, and presses off it onto
// the landing beyond.
#include <cmath>

#include "autoplay_world.h"
#include "core/autoplay/course_view.h"
#include "core/autoplay/jump_forecast.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace tw::test {
namespace {

struct VineBox {
    float x, bottom, top;
};

class AutoplayVineTest : public AutoplayWorld {
protected:
    void Vines(const std::vector<VineBox>& vines) {
        nlohmann::json node = {{"name", "Vines"}, {"children", nlohmann::json::array()}};
        for (size_t i = 0; i < vines.size(); ++i) {
            const VineBox& v = vines[i];
            node["children"].push_back({{"name", "Vine" + std::to_string(i)},
                                        {"layer", "Vine"},
                                        {"position", {v.x, (v.bottom + v.top) / 2, 0}},
                                        {"components",
                                         {{{"type", "BoxCollider2D"}, {"size", {0.5, v.top - v.bottom}}, {"isTrigger", true}}}}});
        }
        Build(node);
    }
};

TEST_F(AutoplayVineTest, CrossesTwoVinesWithoutRelyingOnAGrazeAtTheirEnds) {
    // Each vine hangs 3.5 beyond its take-off edge and from 1.5 below the platforms' tops: a body
    // running off the edge only meets the vine's very end.
    Course({{-8.0f, 14.0f, 0.0f}, {14.0f, 19.0f, -0.25f}, {26.0f, 29.0f, -0.25f}, {36.0f, 80.0f, -0.75f}});
    Vines({{22.5f, -1.75f, 4.75f}, {32.5f, -1.75f, 4.75f}});
    Round();
    AutoPlayer* bot = AutoPlayer::SwitchOn(*scene);
    ASSERT_NE(bot, nullptr);
    int caught = 0;
    float lowest = 1e9f;  // the lowest the body hung on a vine
    auto last = State();
    for (int f = 0; f < 60 * 12 && X() < 45.0f; ++f) {
        Frames(1);
        ASSERT_NE(State(), PlayerObject::PlayerStates::Dead)
            << "died at x " << X() << ", y " << Body()->transform()->position().y << " (" << bot->lastDecision() << ")";
        if (State() == PlayerObject::PlayerStates::OnVine) {
            if (last != PlayerObject::PlayerStates::OnVine) ++caught;
            lowest = std::min(lowest, Body()->transform()->position().y);
        }
        last = State();
    }
    EXPECT_GT(X(), 45.0f) << "over both vines and on";
    EXPECT_EQ(caught, 2) << "it hangs on each vine once";
    // Taken hold of well above its end (box top 0.6 or more above the bottom of the vine).
    EXPECT_GT(lowest, -1.75f - 0.45f + 0.6f);
}

// After a held jump that ends on the ground, the body runs on under physics with no release to
// come: off the next edge it drops from rest, and the forecast made as it runs matches its fall.
TEST_F(AutoplayVineTest, TheForecastOfARunOffAfterALandingOnTheCurveMatchesTheFall) {
    // A step up the held jump lands on while still on its curve, then an edge over a deep gap.
    Course({{-8.0f, 8.0f, 0.0f}, {11.0f, 16.0f, 1.0f}});
    Round();
    Frames(90);
    Input::Press(0, Screen::center());
    Frames(1);
    Input::Release(0);
    Frames(40);
    ASSERT_EQ(GameController::currentState, GameStates::PLAYING);
    // Press near the edge and hold through the landing on the step.
    while (X() < 7.0f) Frames(1);
    Input::Press(0, Screen::center());
    Frames(2);
    ASSERT_EQ(State(), PlayerObject::PlayerStates::Jumping);
    for (int f = 0; f < 60 && State() != PlayerObject::PlayerStates::Grounded; ++f) Frames(1);
    Input::Release(0);
    ASSERT_EQ(State(), PlayerObject::PlayerStates::Grounded);
    ASSERT_FALSE(Body()->shouldStop) << "landing on the curve does the release";
    Frames(6);

    const JumpTuning tuning = JumpTuning::FromRound(Body());
    JumpStart start;
    const Vector3 c = Body()->Collider()->bounds().center;
    start.position = {c.x, c.y};
    start.mode = JumpStart::Mode::Running;
    start.releasePending = Body()->shouldStop;
    start.releaseVelocityY = Body()->currentVelocity.y;
    const CourseView course({c.x - 2.0f, -12.0f, 14.0f, 20.0f});
    // Where the forecast has the body a few steps after it has left the edge (frames of 1/50 s:
    // one step each).
    frameSeconds = 0.02f;
    const int steps = static_cast<int>(std::ceil((16.0f + 0.45f - c.x) / tuning.runSpeed * 50.0f)) + 12;
    const Forecast f = ForecastJump(tuning, course, start, JumpPress::None(), steps);
    ASSERT_EQ(f.outcome, Forecast::Outcome::Airborne) << OutcomeName(f.outcome);
    Frames(steps);
    ASSERT_EQ(State(), PlayerObject::PlayerStates::Falling);
    const Vector3 p = Body()->Collider()->bounds().center;
    EXPECT_NEAR(f.position.x, p.x, 0.15f);
    EXPECT_NEAR(f.position.y, p.y, 0.1f);
}

}  // namespace
}  // namespace tw::test
