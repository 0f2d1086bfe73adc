/*
 * Plays out one press of the jump against a course and reports where the body ends up.
 * ForecastJump builds a Replay, which keeps all the changing state of one run: each fixed step
 * advances the clock, applies the press or release, moves the body according to its phase, then
 * looks at animals, zones and the edge of the view. The first Finish settles the outcome. Course
 * queries take the time since the decision, so the clock has to advance before the body moves.
 * FromRound supplies the numbers to replay, and EstimateJumpLength runs the same replay over
 * FlatCourse, so both kinds of forecast share one motion model.
 */
#include "core/autoplay/jump_forecast.h"

#include <algorithm>
#include <cmath>

#include "core/player_controller.h"
#include "core/player_object.h"
#include "core/player_vars.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

namespace {

// The body's jump timer counts ticks of this length.
constexpr float kJumpTick = 0.016666f;
// The body sweeps its jump with a box this much smaller on each side than its collider.
constexpr float kJumpSweepSkin = 0.04f;
// Falling, the physics keeps the box about this far from what it meets.
constexpr float kFallSkin = 0.01f;

// Only faces turned to the left count, since the body runs right. A normal leaning up to about 75
// degrees from straight left still passes.
bool IsWall(Vector2 n) { return Vector2::Dot(n, {-1.0f, 0.0f}) > 0.25f; }
bool IsFloor(Vector2 n) { return Vector2::Dot(n, {0.0f, 1.0f}) > 0.25f; }

// A run starts in one of the first three phases and can only go on to Jump and Fall. Nothing leads
// back: a landing or a catch ends the replay instead of changing the phase.
enum class Phase { Ground, Standing, Vine, Jump, Fall };

// Good for one run, as nothing resets its state. It keeps references to the tuning and the course,
// so both must outlive it.
class Replay {
public:
    Replay(const JumpTuning& t, const CourseProbe& c, const JumpStart& s, JumpPress p)
        : t_(t), course_(c), press_(p), pos_(s.position) {
        half_ = t.bodySize * 0.5f;
        switch (s.mode) {
            case JumpStart::Mode::Running: phase_ = Phase::Ground; break;
            case JumpStart::Mode::Standing: phase_ = Phase::Standing; break;
            case JumpStart::Mode::OnVine: phase_ = Phase::Vine; break;
        }
        // Vines touched at the start are remembered as old ones, so that Zones does not report a
        // fresh catch on the vine the body is just leaving.
        touching_ = course_.Overlapping(pos_, t_.bodySize, elapsed_).vines;
        out_.takeoffX = pos_.x;
        // A release still owed from the last jump waits here until the first FallStep, which then
        // uses releaseVelocityY as the speed before the release. A new jump overwrites that speed
        // in JumpStep.
        shouldStop_ = s.releasePending;
        curVel_ = {0.0f, s.releaseVelocityY};
    }

    Forecast Run(int maxSteps) {
        const float fdt = t_.fixedDeltaTime > 0.0f ? t_.fixedDeltaTime : 0.02f;
        for (int k = 1; k <= maxSteps && !done_; ++k) {
            step_ = k;
            elapsed_ += fdt;
            // As the body's step: the touch first, then the state's motion.
            Touch(k);
            Step(fdt);
        }
        // Out of steps without an outcome: a body in the air is reported as Airborne, one still on
        // the ground or a vine as Running. A zone entered in the very last step is not reported.
        if (!done_) {
            out_.outcome = (phase_ == Phase::Jump || phase_ == Phase::Fall) ? Forecast::Outcome::Airborne
                                                                            : Forecast::Outcome::Running;
            out_.position = pos_;
            out_.steps = maxSteps;
        }
        return out_;
    }

private:
    
    // Ends the replay at the present position and step. Callers must return at once or check
    // done_, or later code would go on moving a finished body.
    void Finish(Forecast::Outcome outcome, const SweepHit* hit = nullptr) {
        out_.outcome = outcome;
        out_.position = pos_;
        out_.steps = step_;
        if (hit) out_.hit = *hit;
        if (outcome == Forecast::Outcome::Vine) out_.vineSlide = SlideLeft(out_.vine);
        done_ = true;
    }

    // From where the catch takes hold, the slide down `vine` until the box no longer touches it.
    float SlideLeft(const Collider2D* vine) const {
        const float fdt = t_.fixedDeltaTime > 0.0f ? t_.fixedDeltaTime : 0.02f;
        if (!vine || t_.vineFallingSpeed <= 0.0f) return 0.0f;
        Vector2 p = pos_;
        int steps = 0;
        // Counts the downward steps that still touch this vine, with the clock held still. At 1.2
        // units a second and 0.02 s a step, each moves 0.024 units; ten touching steps give 0.2 s.
        // The cap of 1000 steps keeps the search finite.
        for (; steps < 1000; ++steps) {
            p.y -= t_.vineFallingSpeed * fdt;
            const Overlaps o = course_.Overlapping(p, t_.bodySize, elapsed_);
            if (std::find(o.vines.begin(), o.vines.end(), vine) == o.vines.end()) break;
        }
        return static_cast<float>(steps) * fdt;
    }

    // The body's touch in step k (1: the next step): the press starts the jump when the body is
    // ready; the release stops it once the minimum input time has passed since the press.
    void Touch(int k) {
        const bool ready = phase_ == Phase::Ground || phase_ == Phase::Standing || phase_ == Phase::Vine;
        // The press counts in exactly one step. If the body is in the air then, the press is lost
        // and not kept for later.
        if (press_.pressStep >= 0 && k == press_.pressStep + 1 && ready) {
            phase_ = Phase::Jump;
            timer_ = 0.0f;
            pressedAt_ = k;
            out_.jumped = true;
        }
        const float fdt = t_.fixedDeltaTime > 0.0f ? t_.fixedDeltaTime : 0.02f;
        // Both the hold and the minimum input time must have passed. With pressStep 0, holdSteps
        // 1, a minimum of 0.12 s and steps of 0.02 s, the jump starts in step 1 and is released in
        // step 7, not step 2. The small tolerance keeps float rounding from costing one more step.
        if (phase_ == Phase::Jump && pressedAt_ > 0 && k >= press_.pressStep + 1 + press_.holdSteps &&
            static_cast<float>(k - pressedAt_) * fdt >= t_.minInputTime - 1e-4f) {
            phase_ = Phase::Fall;
            shouldStop_ = true;
        }
    }

    void Step(float dt) {
        switch (phase_) {
            case Phase::Ground: RunStep(dt, true); break;
            case Phase::Standing: RunStep(dt, false); break;
            case Phase::Vine: VineStep(dt); break;
            case Phase::Jump:
                // A zero timer marks the first step of the jump. The take-off point is fixed here
                // because JumpStep measures height from it for the whole jump.
                if (timer_ == 0.0f) {
                    jumpStart_ = lastPos_ = pos_;
                    out_.takeoffX = pos_.x;
                }
                if (timer_ < t_.jumpTime) JumpStep(dt);
                break;
            case Phase::Fall: FallStep(dt); break;
        }
        if (done_) return;
        // Taken before Zones can end the run, so the step in which a zone takes hold still counts
        // towards the closest approach.
        out_.clearance = std::min(out_.clearance, course_.Clearance(pos_, t_.bodySize, elapsed_));
        Zones();
        if (done_) return;
        const Rect view = course_.View();
        // The whole box has to be outside: its left edge past the right of the view, or its top
        // below the bottom.
        if (pos_.x - half_.x > view.xMax()) Finish(Forecast::Outcome::OutOfView);
        else if (pos_.y + half_.y < view.yMin()) Finish(Forecast::Outcome::FellOut);
    }

    // On the ground the roster carries the body on; the body falls once nothing is below it.
    void RunStep(float dt, bool moving) {
        // A moving platform carries what stands on it (the step began dt ago).
        pos_ += course_.Carry(pos_, t_.bodySize, elapsed_ - dt, dt);
        // Support is asked for before the run moves the body, but acted on after it. A body that
        // has lost its footing therefore still makes this step's run and starts falling in the
        // next.
        const bool supported = course_.Supported(pos_, t_.bodySize, elapsed_);
        if (moving) {
            const Vector2 delta{t_.runSpeed * dt, 0.0f};
            // Raised off the floor it runs on: only walls and steps stop it.
            const Vector2 box{t_.bodySize.x - 2.0f * kFallSkin, t_.bodySize.y - 0.08f};
            // The top of the box stays where it was while its bottom rises by 0.08: a body 0.9
            // high is swept as a box 0.82 high.
            SweepHit hit = course_.Sweep(pos_ + Vector2{0.0f, 0.04f}, box, delta, elapsed_);
            if (hit.hit) {
                pos_.x += hit.distance;
                Contact(hit);
                if (done_) return;
            } else {
                pos_.x += delta.x;
            }
        }
        if (!supported) {
            phase_ = Phase::Fall;
            // The body leaves the edge at running speed, even from Standing. A pending release
            // replaces this velocity in the next FallStep.
            vel_ = {t_.runSpeed, 0.0f};
        }
    }

    void VineStep(float dt) {
        pos_.y -= t_.vineFallingSpeed * dt;
        const Overlaps o = course_.Overlapping(pos_, t_.bodySize, elapsed_);
        if (o.vines.empty()) {
            phase_ = Phase::Fall;
            // Off the end of the vine the body drops straight down from rest, unless a release is
            // pending.
            vel_ = {};
        }
    }

    void JumpStep(float dt) {
        // Turns seconds into ticks, scaled by the speed curve. At factor 1 a step of 0.02 s adds
        // about 1.2 ticks, so 54 ticks take about 45 steps, or 0.9 s.
        timer_ += t_.jumpSpeed.Evaluate(timer_) / kJumpTick * dt;
        const float T = t_.jumpCurve.lastTime();
        // Stretches the timer over the curve's own time range. The timer is capped at jumpTime so
        // that the last step cannot read past the curve's end.
        const float progress = T * std::min(timer_, t_.jumpTime) / t_.jumpTime;
        // Height is absolute, measured from the take-off point, while x grows step by step. The
        // rise therefore follows the curve without adding up errors.
        Vector2 target{pos_.x + t_.runSpeed * dt, jumpStart_.y + t_.jumpCurve.Evaluate(progress)};
        const Vector2 delta = target - lastPos_;
        const float distance = delta.magnitude();
        if (distance > 0.0f) {
            const Vector2 dir = delta / distance;
            const Vector2 box{std::max(0.05f, t_.bodySize.x - 2.0f * kJumpSweepSkin),
                              std::max(0.05f, t_.bodySize.y - 2.0f * kJumpSweepSkin)};
            SweepHit hit = course_.Sweep(pos_, box, delta, elapsed_);
            if (hit.hit) {
                target = lastPos_ + dir * hit.distance;
                // Any hit uses up the jump, so a contact that does not end the run, such as a
                // ceiling, turns into a fall at the bottom of this method.
                timer_ = t_.jumpTime;
                pos_ = target;
                if (hit.surface == Surface::Death) return Finish(Forecast::Outcome::Death, &hit);
                Contact(hit);
                if (done_) return;
            }
        }
        // Speed of the move actually made, shortened by a hit. FallStep needs it when the jump
        // ends or is released.
        curVel_ = (target - lastPos_) / dt;
        pos_ = lastPos_ = target;
        if (timer_ >= t_.jumpTime) {
            phase_ = Phase::Fall;
            shouldStop_ = true;
        }
    }

    void FallStep(float dt) {
        if (shouldStop_) {
            // The release cuts off any rise: with a drop speed of 2, a body rising at 5 leaves at
            // -2, while one already falling at 4 keeps -4. Gravity is added in the same step.
            vel_ = {t_.runSpeed, std::min(curVel_.y, -t_.releaseDropSpeed)};
            curVel_ = {};
            shouldStop_ = false;
        }
        vel_.y += t_.gravity * dt;
        const Vector2 delta = vel_ * dt;
        const float distance = delta.magnitude();
        if (distance <= 0.0f) return;
        const Vector2 box{t_.bodySize.x - 2.0f * kFallSkin, t_.bodySize.y - 2.0f * kFallSkin};
        SweepHit hit = course_.Sweep(pos_, box, delta, elapsed_);
        if (!hit.hit) {
            pos_ += delta;
            return;
        }
        pos_ += delta / distance * hit.distance;
        Contact(hit);
        if (done_) return;
        // Under a ceiling: the rise ends there.
        if (hit.normal.y < -0.25f) vel_.y = 0.0f;
    }

    // What a contact with something solid means for the body. Water, quicksand and death zones
    // it reaches at the same moment come first: they hold it whatever it touches.
    void Contact(const SweepHit& hit) {
        if (hit.surface == Surface::Death) return Finish(Forecast::Outcome::Death, &hit);
        const Overlaps o = course_.Overlapping(pos_, t_.bodySize, elapsed_);
        if (o.death) return Finish(Forecast::Outcome::Death, &hit);
        if (o.water) return Finish(Forecast::Outcome::Water, &hit);
        if (o.sand) return Finish(Forecast::Outcome::Sand, &hit);
        // Floor is tested before wall, so a slope facing up and left counts as a landing. A
        // ceiling or a face turned right matches neither, and the caller carries on with the
        // motion.
        if (IsFloor(hit.normal)) return Finish(Forecast::Outcome::Land, &hit);
        if (IsWall(hit.normal)) {
            if (hit.surface == Surface::Ground && hit.climbable) return Finish(Forecast::Outcome::Wall, &hit);
            return Finish(Forecast::Outcome::Stuck, &hit);
        }
    }

    // Zones entered: water, quicksand and death zones end the run; a new vine catches the body.
    // The physics finds a new overlap a step after it begins, so the body gets one step further.
    void Zones() {
        // Acts on the zone noted in the previous step, after this step's motion. A contact during
        // that motion ends the run first, so a landing can beat a vine catch. Airborne stands for
        // nothing pending.
        if (pending_ != Forecast::Outcome::Airborne) return Finish(pending_);
        const Overlaps o = course_.Overlapping(pos_, t_.bodySize, elapsed_);
        if (o.death) pending_ = Forecast::Outcome::Death;
        else if (o.water) pending_ = Forecast::Outcome::Water;
        else if (o.sand) pending_ = Forecast::Outcome::Sand;
        if (pending_ != Forecast::Outcome::Airborne) return;
        for (const Collider2D* vine : o.vines) {
            if (std::find(touching_.begin(), touching_.end(), vine) != touching_.end()) continue;
            if (phase_ == Phase::Vine) continue;
            out_.vine = vine;
            pending_ = Forecast::Outcome::Vine;
            return;
        }
        // Replaced each step rather than added to, so a vine the body has left can catch it again
        // later.
        touching_ = o.vines;
    }

    const JumpTuning& t_;
    const CourseProbe& course_;
    JumpPress press_;
    Vector2 pos_, vel_, half_, jumpStart_, lastPos_, curVel_;
    float elapsed_ = 0.0f;  // game time since the decision
    Phase phase_ = Phase::Ground;
    // In ticks, not seconds.
    float timer_ = 0.0f;
    bool shouldStop_ = false;
    // Step in which the press took effect; 0 means none yet, as steps count from 1.
    int pressedAt_ = 0;
    int step_ = 0;
    bool done_ = false;
    TouchedVines touching_;
    Forecast::Outcome pending_ = Forecast::Outcome::Airborne;  // a zone entered last step
    Forecast out_;
};

}  // namespace

// Reads the round in layers, later sources winning: the skin's climb height replaces the roster's,
// and the physics body's gravity scale replaces the shared tuning. Each source may be absent,
// including `body`.
JumpTuning JumpTuning::FromRound(const PlayerObject* body) {
    JumpTuning t;
    if (PlayerVars* vars = PlayerVars::instance) {
        if (!vars->jumpCurve.keys.empty()) t.jumpCurve = vars->jumpCurve;
        t.jumpSpeed = vars->jumpSpeed;
        t.jumpTime = vars->JumpTime;
    }
    if (t.jumpCurve.keys.empty()) t.jumpCurve.keys = {{0.0f, 0.0f, 0.0f, 9.5f}, {0.45f, 2.9f, 0.0f, 0.0f}, {1.0f, 0.6f, -6.0f, -6.0f}};
    if (t.jumpSpeed.keys.empty()) t.jumpSpeed.keys = {{0.0f, 1.0f, 0.0f, 0.0f}};
    t.releaseDropSpeed = PlayerVars::bodyTuning.releaseDropSpeed;
    t.vineFallingSpeed = PlayerVars::bodyTuning.vineFallingSpeed;
    float gravityScale = PlayerVars::bodyTuning.gravityModifier;
    int maxJumps = 3;
    float climbHeight = 1.0f;
    if (PlayerController* roster = PlayerController::instance) {
        t.runSpeed = roster->runSpeed;
        t.minInputTime = roster->minInputTime;
        maxJumps = std::max(1, roster->maxJumps);
        if (!roster->wallJumpHeightsPerAge.empty()) climbHeight = roster->wallJumpHeightsPerAge.front();
    }
    if (body) {
        if (const GameSkin* skin = body->CurrentSkin()) climbHeight = skin->WallJumpHeight();
        if (const Rigidbody2D* rb = body->Body()) gravityScale = rb->gravityScale();
        if (const BoxCollider2D* box = body->Collider()) {
            const Vector3 s = body->transform()->lossyScale();
            // Absolute scale, because a mirrored body has a negative scale and would otherwise get
            // a negative size.
            t.bodySize = {box->size().x * std::fabs(s.x), box->size().y * std::fabs(s.y)};
        }
    }
    t.gravity = Physics2D::gravity().y * gravityScale;
    // Each climb lifts a little less: 1, (n-1)/n, ... of the character's climb height. The
    // body slides down a little between presses, hence the slack.
    float lifts = 0.0f;
    // With three presses the lifts are 1, 2/3 and 1/3, which add up to 2. At a climb height of 1
    // the reach is 0.85 * 2 = 1.7.
    for (int i = 0; i < maxJumps; ++i) lifts += 1.0f - static_cast<float>(i) / static_cast<float>(maxJumps);
    t.wallClimbReach = 0.85f * lifts * climbHeight;
    t.fixedDeltaTime = Time::fixedDeltaTime > 0.0f ? Time::fixedDeltaTime : 0.02f;
    return t;
}

const char* OutcomeName(Forecast::Outcome outcome) {
    switch (outcome) {
        case Forecast::Outcome::Land: return "land";
        case Forecast::Outcome::Wall: return "wall";
        case Forecast::Outcome::Vine: return "vine";
        case Forecast::Outcome::Death: return "death";
        case Forecast::Outcome::Water: return "water";
        case Forecast::Outcome::Sand: return "sand";
        case Forecast::Outcome::Stuck: return "stuck";
        case Forecast::Outcome::OutOfView: return "out of view";
        case Forecast::Outcome::FellOut: return "fell out";
        case Forecast::Outcome::Airborne: return "airborne";
        case Forecast::Outcome::Running: return "running";
    }
    return "?";
}

Forecast ForecastJump(const JumpTuning& tuning, const CourseProbe& course, const JumpStart& start, JumpPress press,
                      int maxSteps) {
    // JumpStep divides by jumpTime and reads the curve, so without either there is nothing to
    // replay. The caller gets an Airborne result at the start, with no steps and no jump.
    if (tuning.jumpCurve.keys.empty() || tuning.jumpTime <= 0.0f) {
        Forecast f;
        f.position = start.position;
        f.takeoffX = start.position.x;
        return f;
    }
    return Replay(tuning, course, start, press).Run(maxSteps);
}

// Rounds to the nearest step but never below one: at 0.02 s a step, 0.3 s gives 15 and 0.005 s
// gives 1.
int HoldStepsFor(const JumpTuning& tuning, float seconds) {
    const float step = tuning.fixedDeltaTime > 0.0f ? tuning.fixedDeltaTime : 0.02f;
    return std::max(1, static_cast<int>(std::lround(seconds / step)));
}

float EstimateJumpLength(const JumpTuning& tuning, float holdSeconds) {
    FlatCourse flat;
    JumpStart start;
    // The floor's top is at y = 0, so the body starts with its underside just the fall skin above
    // it, ready for the press in the first step.
    start.position = {0.0f, tuning.bodySize.y * 0.5f + kFallSkin};
    start.mode = JumpStart::Mode::Running;
    const Forecast f = ForecastJump(tuning, flat, start, {0, HoldStepsFor(tuning, holdSeconds)}, 500);
    // Zero means that no landing came within 500 steps, not a jump of no length.
    if (f.outcome != Forecast::Outcome::Land) return 0.0f;
    return f.position.x - f.takeoffX;
}

// ---- the flat floor ---------------------------------------------------------------------------

SweepHit FlatCourse::Sweep(Vector2 centre, Vector2 size, Vector2 delta, float) const {
    SweepHit hit;
    const float bottom = centre.y - size.y * 0.5f;
    const float distance = delta.magnitude();
    if (delta.y >= 0.0f || distance <= 0.0f || bottom + delta.y > 0.0f) return hit;
    hit.hit = true;
    // The share of the move made before the underside reaches y = 0. From 0.1 above the floor, a
    // move 0.2 down stops halfway along its length. A box already at or below the floor stops at
    // once.
    hit.distance = bottom <= 0.0f ? 0.0f : distance * (bottom / -delta.y);
    hit.normal = {0.0f, 1.0f};
    hit.surface = Surface::Ground;
    return hit;
}

bool FlatCourse::Supported(Vector2 centre, Vector2 size, float) const {
    const float bottom = centre.y - size.y * 0.5f;
    // The lower bound still supports a box sunk into the floor, until its top is below y = 0.
    return bottom <= 0.25f && bottom >= -size.y;
}

RunLimit FlatCourse::LimitAhead(Vector2 centre, Vector2, float maxDistance) const {
    // The floor has no gaps, walls or hazards, so only the asked distance limits the run.
    return {centre.x + maxDistance, RunLimit::Kind::View};
}

}  // namespace tw
