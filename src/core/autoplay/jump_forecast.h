#pragma once
// What the bot expects a press to do. The body's run, scripted jump, release and fall are
// replayed fixed step by fixed step, as the body and the roster do them (the frame rate plays no
// part: the body acts on touches in its steps), against
// a course that answers a few questions (a sweep of the body's box, the zones it overlaps, whether
// it stands on something). The course is either what the camera shows (CourseView) or a flat
// floor (FlatCourse) for the plain jump-length estimate.
#include <array>
#include <vector>

#include "platform/anim/curve.h"
#include "platform/base/rect.h"
#include "platform/base/vector.h"

namespace tw {

class Collider2D;
class PlayerObject;

// The tuning the forecast replays: the round's own values, as a player learns them by feel.
struct JumpTuning {
    AnimationCurve jumpCurve;  // time -> height above the take-off point
    AnimationCurve jumpSpeed;  // jump timer -> speed factor
    float jumpTime = 54.0f;    // in ticks of 0.016666 s
    float runSpeed = 6.5f;
    float releaseDropSpeed = 2.0f;
    float minInputTime = 0.12f;
    float gravity = -29.43f;  // the world's gravity times the body's gravity scale
    float vineFallingSpeed = 1.2f;
    float fixedDeltaTime = 0.02f;
    Vector2 bodySize{0.9f, 0.9f};
    float wallClimbReach = 4.0f;  // how far all the presses on one wall lift the body together

    // From the live round (PlayerVars, PlayerController, the body's collider, skin and physics
    // body); values the round does not have keep the defaults above.
    static JumpTuning FromRound(const PlayerObject* body);
};

// The kinds of thing the body can meet.
enum class Surface { None, Ground, NoJump, Death, Water, Sand, Vine };

struct SweepHit {
    bool hit = false;
    float distance = 0.0f;
    Vector2 normal;
    Surface surface = Surface::None;
    bool climbable = true;   // a wall face the body may cling to
    float top = 0.0f;        // the top of what was hit (for walls)
    const Collider2D* collider = nullptr;
};

// The vines a box touches at once. Forecasts ask this thousands of times a frame, so the list
// lives inline; vines hang metres apart, so more than a handful never touch one box.
class TouchedVines {
public:
    static constexpr int kMost = 8;
    void push_back(const Collider2D* vine) {
        if (count_ < kMost) items_[count_++] = vine;
    }
    const Collider2D* const* begin() const { return items_.data(); }
    const Collider2D* const* end() const { return items_.data() + count_; }
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }

private:
    std::array<const Collider2D*, kMost> items_{};
    int count_ = 0;
};

// The zones the body's box overlaps.
struct Overlaps {
    bool death = false, water = false, sand = false;
    TouchedVines vines;
};

// How far the body can run on from where it stands before the ground ends, a wall stops it or
// a hazard lies in its way.
struct RunLimit {
    enum class Kind { Gap, Wall, Hazard, View };
    float x = 0.0f;  // the furthest centre x the body reaches running safely
    Kind kind = Kind::View;
};

class CourseProbe {
public:
    virtual ~CourseProbe() = default;
    // The first thing the box (centre, size) meets moving by delta that stops a body moving so:
    // ground, walls, death colliders; one-way ground only from above while moving down. `time`
    // seconds from now: moving platforms are where their movement takes them by then.
    virtual SweepHit Sweep(Vector2 centre, Vector2 size, Vector2 delta, float time = 0.0f) const = 0;
    // The zones a body of `size` at centre is in (hazards only once really entered), `time`
    // seconds from now: hazards seen moving are where their motion takes them by then.
    virtual Overlaps Overlapping(Vector2 centre, Vector2 size, float time) const = 0;
    // The body's ground probe: ground or one-way ground within 0.25 below the box, `time` seconds
    // from now.
    virtual bool Supported(Vector2 centre, Vector2 size, float time = 0.0f) const = 0;
    // How far the moving platform the box stands on carries it from `time` to `time` + `dt`
    // seconds from now (nothing on still ground).
    virtual Vector2 Carry(Vector2, Vector2, float, float) const { return {}; }
    // Running right from centre, up to `maxDistance`.
    virtual RunLimit LimitAhead(Vector2 centre, Vector2 size, float maxDistance) const = 0;
    // How far the box could slide left before it stands on nothing, up to `maxDistance`.
    virtual float SupportBehind(Vector2 centre, Vector2 size, float maxDistance) const = 0;
    // The part of the course the player sees.
    virtual Rect View() const = 0;
    // How far the box keeps from the nearest animal `time` seconds from now.
    virtual float Clearance(Vector2 centre, Vector2 size, float time) const = 0;
};

// An endless flat floor whose top is at y = 0, seen everywhere.
class FlatCourse final : public CourseProbe {
public:
    SweepHit Sweep(Vector2 centre, Vector2 size, Vector2 delta, float time = 0.0f) const override;
    Overlaps Overlapping(Vector2, Vector2, float) const override { return {}; }
    bool Supported(Vector2 centre, Vector2 size, float time = 0.0f) const override;
    RunLimit LimitAhead(Vector2 centre, Vector2, float maxDistance) const override;
    float SupportBehind(Vector2, Vector2, float maxDistance) const override { return maxDistance; }
    Rect View() const override { return {-1e6f, -1e6f, 2e6f, 2e6f}; }
    float Clearance(Vector2, Vector2, float) const override { return 1e9f; }
};

// Where the body is when the bot decides, and how it moves until the press takes effect.
struct JumpStart {
    enum class Mode { Running, Standing, OnVine };
    Vector2 position;          // the body's centre
    Mode mode = Mode::Running;
    // The body stands (or hangs) with the release of its last jump still to come: it landed
    // before that jump was let go. Leaving an edge, it is then thrown down as at a release
    // (vertical speed min(releaseVelocityY, -releaseDropSpeed)), not dropped from rest.
    bool releasePending = false;
    float releaseVelocityY = 0.0f;
};

// One press: seen by the body `pressStep` fixed steps after the next one (0: the next step),
// released `holdSteps` steps after that. No press at all: pressStep < 0.
struct JumpPress {
    int pressStep = 0;
    int holdSteps = 1;
    static JumpPress None() { return {-1, 0}; }
};

struct Forecast {
    enum class Outcome { Land, Wall, Vine, Death, Water, Sand, Stuck, OutOfView, FellOut, Airborne, Running };
    Outcome outcome = Outcome::Airborne;
    Vector2 position;      // the centre where it ends
    float takeoffX = 0.0f; // where the scripted jump began (the start x when it never did)
    bool jumped = false;   // the press took effect (the body was ready when it came)
    int steps = 0;         // fixed steps from now until the outcome
    SweepHit hit;          // what it landed on or clings to
    const Collider2D* vine = nullptr;
    // Caught by a vine: how long the body hangs on it before it slides off its bottom end (0 when
    // the box only grazed the vine and is past it by the time the catch takes hold).
    float vineSlide = 0.0f;
    float clearance = 1e9f;  // the closest it came to an animal on the way
};

const char* OutcomeName(Forecast::Outcome outcome);

// Replays a press. `maxSteps` bounds the flight.
Forecast ForecastJump(const JumpTuning& tuning, const CourseProbe& course, const JumpStart& start, JumpPress press,
                      int maxSteps = 150);

// The plain estimate: how far the body travels from take-off to landing on flat ground at the
// take-off height, running into a press held for `holdSeconds`.
float EstimateJumpLength(const JumpTuning& tuning, float holdSeconds);

// Fixed steps of holding that the body counts as `seconds` of holding.
int HoldStepsFor(const JumpTuning& tuning, float seconds);

}  // namespace tw
