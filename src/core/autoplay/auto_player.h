#pragma once
// A player bot. It looks at the course ahead of the animal that the camera shows, and presses and
// holds the touch as a player would, on a finger of its own: it starts the run, jumps gaps,
// pits, water, quicksand and death zones from near their edge with a hold long enough to land
// well on the far side, jumps up onto ledges, climbs walls press by press, jumps off vines, and
// taps to replay when the round has ended. It never moves the animal and reads only what a
// player sees: the course in view, where the animal is and whether it stands, falls, hangs or
// clings. Switched by --autoplay and the harness command {"cmd":"autoplay","on":true|false}.
#include <array>
#include <string>

#include "core/autoplay/course_view.h"
#include "core/autoplay/jump_forecast.h"
#include "platform/scene/component.h"

namespace tw {

class PlayerObject;
class Scene;

class AutoPlayer : public Behaviour {
public:
    static inline AutoPlayer* instance = nullptr;
    // Real time the bot has spent deciding, summed: a player costs the game nothing, so the
    // benchmarks take it out of the game's frame times (and report it apart).
    static inline double thinkingSeconds = 0.0;

    // Editor data.
    int fingerId = 7;             // the harness plays finger 0
    float lookAhead = 4.5f;       // how far before an edge it starts weighing its jump
    float climbInterval = 0.2f;   // the least time between two presses on a wall
    float replayDelay = 0.4f;     // how long it looks at the end of a round before replaying

    void Fields(FieldVisitor& v) override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // The bot on a new object in the scene (or the one there is, switched on).
    static AutoPlayer* SwitchOn(Scene& scene);
    static void SwitchOff();

    // What it did: presses so far and the last decision, in words.
    int presses() const { return presses_; }
    const std::string& lastDecision() const { return decision_; }

    // The jump it would make from `start`: the hold and the forecast it expects.
    struct Choice {
        int holdSteps = 0;       // 0: better not to press
        float score = -1e9f;     // higher is better
        Forecast forecast;
    };
    // The best press seen by the body `delaySteps` steps after the next. Landings short of `beyondX` (hops that
    // only put off the edge ahead) do not count.
    Choice BestJump(const JumpTuning& tuning, const CourseProbe& course, const JumpStart& start, int delaySteps,
                    float beyondX = -1e9f) const;
    // How good the end of a forecast is for the run (a safe landing with room scores about 1).
    float Score(const JumpTuning& tuning, const CourseProbe& course, const Forecast& f, int depth = 0) const;

private:
    enum class Plan { None, Jump, Tap };

    void Play();  // one frame of deciding (Update times it)
    void PlayBody(PlayerObject& body);
    void Press(int holdSteps, Plan plan, std::string why);
    void ReleaseFinger();
    void PlanFromGround(PlayerObject& body, bool running);
    void PlanFromVine(PlayerObject& body);
    void Climb(PlayerObject& body);
    JumpStart StartOf(const PlayerObject& body, JumpStart::Mode mode) const;
    // The distinct hold lengths, in steps, shortest first (inline: asked for every forecast).
    struct HoldList {
        std::array<int, 12> steps{};
        int count = 0;
        const int* begin() const { return steps.data(); }
        const int* end() const { return steps.data() + count; }
    };
    HoldList HoldChoices(const JumpTuning& tuning) const;
    // The forecast of a press from the start being decided on: a decision asks for the same
    // press more than once (a press one step late is the next chance's own press), and each
    // forecast replays the body through the course. Remembered only while a decision runs.
    Forecast ForecastFromStart(const JumpTuning& tuning, const CourseProbe& course, const JumpStart& start,
                               JumpPress press) const;
    struct KnownForecast {
        JumpPress press;
        Forecast forecast;
    };
    mutable std::vector<KnownForecast> known_;  // kept between decisions for its room
    mutable bool remembering_ = false;
    class Deciding;

    bool fingerDown_ = false;
    long long pressStep_ = -1000, releaseStep_ = -1000;  // the steps that see the press and the release
    long long lastStep_ = -1;
    double pressTime_ = -1000.0;
    Plan plan_ = Plan::None;
    int presses_ = 0;
    std::string decision_;

    // What it has seen, and since when.
    int roundState_ = -1;
    double roundSince_ = 0.0;
    int bodyState_ = -1;
    double bodySince_ = 0.0;
    float lastY_[2] = {0.0f, 0.0f};  // the body's height a frame and two frames ago
    float edgeDone_ = -1e9f;  // the edge it decided to run off
    float peakEdge_ = -1e9f, peak_ = -1e9f;  // the best landing seen so far towards that edge
    HazardWatch watch_;
};

}  // namespace tw
