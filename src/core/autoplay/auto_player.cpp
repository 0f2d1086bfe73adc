#include "core/autoplay/auto_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/autoplay/course_view.h"
#include "core/game_controller.h"
#include "core/player_object.h"
#include "core/round_hooks.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

namespace {

// A landing this far inside its platform on both sides counts as fully safe.
constexpr float kMarginCap = 1.0f;
// A jump scoring this much is worth taking.
constexpr float kGood = 0.35f;
// How far the body's box may hang out over an edge at its take-off.
constexpr float kEdgeOverhang = 0.12f;
constexpr float kEps = 0.02f;
// A frame's wait that loses this much is a loss.
constexpr float kWorse = 0.004f;
// What keeping away from animals is worth, up to how far.
constexpr float kRoomWeight = 0.05f;
constexpr float kRoomCap = 6.0f;
// The holds it weighs, in seconds (the body counts anything shorter than its minimum input
// time as that time).
constexpr float kHoldSeconds[] = {0.12f, 0.17f, 0.22f, 0.27f, 0.33f, 0.40f, 0.47f, 0.55f, 0.63f, 0.72f, 0.82f, 0.95f};
static_assert(std::size(kHoldSeconds) <= 12, "HoldList holds one entry per hold length");
// How long a body must have stood before the first tap, so that it has surely landed.
constexpr float kSettleSeconds = 0.3f;
// A vine is caught surely when the body will hang on it at least this long before it slides
// off its end; a press from it must land both at once and this long after the catch.
constexpr float kVineSure = 0.5f;
constexpr float kVineWindow = 0.3f;
// What a grazing catch is worth at most (below a good jump).
constexpr float kGrazedVine = 0.2f;

PlayerObject* LiveBody() {
    PlayerObject* body = PlayerObject::CurrentPlayer();
    if (body && !body->Live() && body->otherPlayerObject) body = body->otherPlayerObject.get();
    if (!body || !body->Live() || !body->gameObject()->activeInHierarchy()) return nullptr;
    return body;
}

// What the player sees; a generous box around the animal if no camera draws the run.
Rect ViewAround(Vector2 at) {
    Rect view = CourseView::ViewOf(Camera::main());
    if (view.width <= 0.0f || view.height <= 0.0f) view = {at.x - 2.0f, at.y - 8.0f, 10.5f, 17.0f};
    return view;
}

float Tiebreak(int holdSteps) { return 0.002f * static_cast<float>(holdSteps); }

// The fixed steps the game has taken: the bot's clock. It decides once after each step, and its
// presses reach the body in the step after, so it plays the same at any frame rate.
long long StepsTaken() {
    const double step = Time::fixedDeltaTime > 0.0f ? Time::fixedDeltaTime : 0.02;
    return std::llround(Time::fixedTime / step);
}

// How many steps from now a press made at the next chance would be seen: the next frame may take
// more than one step (a slow display), and the bot can press only between frames.
int NextChance() {
    const double step = Time::fixedDeltaTime > 0.0f ? Time::fixedDeltaTime : 0.02;
    const double ahead = Time::time - Time::fixedTime + static_cast<double>(Time::deltaTime);
    return std::max(1, static_cast<int>(std::floor(ahead / step + 1e-4)));
}

}  // namespace

void AutoPlayer::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("fingerId", fingerId);
    v("lookAhead", lookAhead);
    v("climbInterval", climbInterval);
    v("replayDelay", replayDelay);
}

void AutoPlayer::Awake() {
    if (!instance) instance = this;
    // Odd editor values: say so, and play with sound ones.
    const std::string who = "AutoPlayer on '" + gameObject()->name() + "': ";
    if (fingerId < 1) {
        Debug::LogWarning(who + "fingerId " + std::to_string(fingerId) + " is the harness's finger or none; using 7");
        fingerId = 7;
    }
    if (!(lookAhead > 0.0f)) {
        Debug::LogWarning(who + "lookAhead must be above 0; using 4.5");
        lookAhead = 4.5f;
    }
    if (!(climbInterval >= 0.0f)) {
        Debug::LogWarning(who + "climbInterval must not be negative; using 0.2");
        climbInterval = 0.2f;
    }
    if (!(replayDelay >= 0.0f)) {
        Debug::LogWarning(who + "replayDelay must not be negative; using 0.4");
        replayDelay = 0.4f;
    }
}

void AutoPlayer::OnDisable() { ReleaseFinger(); }

void AutoPlayer::OnDestroy() {
    ReleaseFinger();
    if (instance == this) instance = nullptr;
}

AutoPlayer* AutoPlayer::SwitchOn(Scene& scene) {
    if (instance) {
        instance->gameObject()->SetActive(true);
        instance->SetEnabled(true);
        return instance;
    }
    GameObject* g = scene.CreateGameObject("AutoPlayer");
    auto* bot = g->AddComponent<AutoPlayer>();
    if (!instance) instance = bot;
    return bot;
}

void AutoPlayer::SwitchOff() {
    if (instance) instance->SetEnabled(false);
}

// ---- the finger -------------------------------------------------------------------------------

void AutoPlayer::Press(int holdSteps, Plan plan, std::string why) {
    if (fingerDown_ || Input::IsDown(fingerId)) return;
    Input::Press(fingerId, {Screen::width * 0.5f, Screen::height * 0.4f});
    fingerDown_ = true;
    pressStep_ = StepsTaken() + 1;  // the body sees it in the next step
    releaseStep_ = pressStep_ + std::max(1, holdSteps);
    pressTime_ = Time::fixedTime;
    plan_ = plan;
    ++presses_;
    decision_ = std::move(why);
}

void AutoPlayer::ReleaseFinger() {
    if (!fingerDown_) return;
    Input::Release(fingerId);
    fingerDown_ = false;
    plan_ = Plan::None;
}

// ---- each frame -------------------------------------------------------------------------------

void AutoPlayer::Update() {
    if (instance != this) return;
    const auto began = std::chrono::steady_clock::now();
    Play();
    thinkingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void AutoPlayer::Play() {
    // The bot decides once after each fixed step; a frame without one has moved nothing the body
    // acts on (animations still move, and it watches them every frame).
    const long long steps = StepsTaken();
    const bool stepped = steps != lastStep_;
    lastStep_ = steps;
    // Let go so that the release is seen in the step it was planned for.
    if (stepped && fingerDown_ && steps + 1 >= releaseStep_) ReleaseFinger();
    if (GameController::PAUSE) return;
    const int round = static_cast<int>(GameController::currentState);
    if (stepped && round != roundState_) {
        roundState_ = round;
        roundSince_ = Time::fixedTime;
    }
    switch (GameController::currentState) {
        case GameStates::EOR:
            // The back key replays, as the end-of-round screen's replay button answers it.
            if (stepped && !fingerDown_ && Time::fixedTime - roundSince_ >= replayDelay &&
                Time::fixedTime - pressTime_ > 0.3) {
                Input::PressBack();
                pressTime_ = Time::fixedTime;
                decision_ = "replay";
            }
            return;
        case GameStates::MAIN_MENU:
            // The game starts in the sanctuary: the bot plays from there as a player would.
            if (stepped && !fingerDown_ && Time::fixedTime - roundSince_ >= replayDelay && MenuHook::instance)
                MenuHook::instance->PressPlay();
            return;
        case GameStates::SOR:
        case GameStates::PLAYING: break;
        default: return;
    }
    PlayerObject* body = LiveBody();
    if (!body) return;
    const Vector3 p = body->transform()->position();
    // Some hazards move in the fixed steps, some with the frame's animation: each is timed by
    // what moves it, so the frames without a step do not shake the fitted motion.
    watch_.Observe(ViewAround({p.x, p.y}), Time::time, Time::fixedTime, stepped);
    if (stepped) PlayBody(*body);
}

void AutoPlayer::PlayBody(PlayerObject& body) {
    using S = PlayerObject::PlayerStates;
    const int state = static_cast<int>(body.currentState);
    if (state != bodyState_) {
        bodyState_ = state;
        bodySince_ = Time::fixedTime;
    }
    const float y = body.transform()->position().y;
    const long long sincePress = StepsTaken() + 1 - pressStep_;  // steps since the body saw it
    switch (body.currentState) {
        case S::Dead:
            if (!fingerDown_ && Time::fixedTime - bodySince_ >= 0.6 && Time::fixedTime - pressTime_ > 0.5)
                Press(2, Plan::Tap, "skip the pause");
            break;
        case S::Dying:
        case S::InWater:
        case S::InQuickSand:
            if (plan_ == Plan::Jump) ReleaseFinger();
            break;
        case S::Falling:
            // The jump is over (or never came): the finger is free for the next one.
            if (plan_ == Plan::Jump && sincePress > 2) ReleaseFinger();
            break;
        case S::Jumping: break;  // held until the planned release
        case S::OnWall: Climb(body); break;
        case S::OnVine: PlanFromVine(body); break;
        case S::Grounded: PlanFromGround(body, GameController::currentState == GameStates::PLAYING); break;
    }
    lastY_[1] = lastY_[0];
    lastY_[0] = y;
}

JumpStart AutoPlayer::StartOf(const PlayerObject& body, JumpStart::Mode mode) const {
    JumpStart s;
    const Vector3 p = body.Collider() ? body.Collider()->bounds().center : body.transform()->position();
    s.position = {p.x, p.y};
    s.mode = mode;
    // Landed before its jump was let go (the jump met the ground on its curve): the release
    // still comes, the moment the body leaves the ground or the vine.
    s.releasePending = body.shouldStop;
    s.releaseVelocityY = body.currentVelocity.y;
    return s;
}

AutoPlayer::HoldList AutoPlayer::HoldChoices(const JumpTuning& tuning) const {
    HoldList holds;
    for (float s : kHoldSeconds) {
        const int f = HoldStepsFor(tuning, s);
        if (holds.count == 0 || holds.steps[holds.count - 1] != f) holds.steps[holds.count++] = f;
    }
    return holds;
}

// Forecasts are remembered for as long as it lives: one decision, from one start, on one view.
class AutoPlayer::Deciding {
public:
    explicit Deciding(const AutoPlayer& bot) : bot_(bot) {
        bot_.known_.clear();
        bot_.remembering_ = true;
    }
    ~Deciding() {
        bot_.remembering_ = false;
        bot_.known_.clear();
    }
    Deciding(const Deciding&) = delete;
    Deciding& operator=(const Deciding&) = delete;

private:
    const AutoPlayer& bot_;
};

Forecast AutoPlayer::ForecastFromStart(const JumpTuning& tuning, const CourseProbe& course, const JumpStart& start,
                                       JumpPress press) const {
    if (!remembering_) return ForecastJump(tuning, course, start, press);
    for (const KnownForecast& k : known_)
        if (k.press.pressStep == press.pressStep && k.press.holdSteps == press.holdSteps) return k.forecast;
    Forecast f = ForecastJump(tuning, course, start, press);
    known_.push_back({press, f});
    return f;
}

AutoPlayer::Choice AutoPlayer::BestJump(const JumpTuning& tuning, const CourseProbe& course, const JumpStart& start,
                                        int delaySteps, float beyondX) const {
    Choice best;
    float bestRank = -1e9f;
    for (int hold : HoldChoices(tuning)) {
        // A press a step later must work too: the take-off is never exact.
        const Forecast f = ForecastFromStart(tuning, course, start, {delaySteps, hold});
        if (f.outcome == Forecast::Outcome::Land && f.position.x <= beyondX) continue;
        float score = Score(tuning, course, f);
        if (score > -1.0f) {
            const Forecast late = ForecastFromStart(tuning, course, start, {delaySteps + 1, hold});
            score = std::min(score, Score(tuning, course, late));
        }
        const float rank = score - Tiebreak(hold);
        if (rank > bestRank) {
            bestRank = rank;
            best = {hold, score, f};
        }
    }
    return best;
}

float AutoPlayer::Score(const JumpTuning& tuning, const CourseProbe& course, const Forecast& f, int depth) const {
    using O = Forecast::Outcome;
    switch (f.outcome) {
        case O::Land: {
            if (f.hit.surface == Surface::Death) return -2.0f;
            // Past the edge of the screen the ground is taken to go on.
            const RunLimit limit = course.LimitAhead(f.position, tuning.bodySize, kMarginCap);
            const float ahead = limit.kind == RunLimit::Kind::View ? kMarginCap : limit.x - f.position.x;
            const float behind = course.SupportBehind(f.position, tuning.bodySize, kMarginCap);
            // Animals move in ways not all seen yet (a fish resting under the water leaps): the
            // further the way keeps from them, the better.
            const float room = kRoomWeight * std::min(f.clearance, kRoomCap);
            return std::min({ahead, behind, kMarginCap}) + room;
        }
        case O::Wall: {
            if (!f.hit.climbable) return -0.8f;
            const float need = f.hit.top - (f.position.y - tuning.bodySize.y * 0.5f);
            return need <= tuning.wallClimbReach ? 0.45f : -0.6f;
        }
        case O::Vine: {
            if (depth > 0) return 0.4f;
            // Caught: the finger lets go, then presses again from the vine, at once or a moment
            // later (the take-off is never exact): both must land.
            JumpStart hang;
            hang.position = f.position;
            hang.mode = JumpStart::Mode::OnVine;
            const int later = 2 + HoldStepsFor(tuning, kVineWindow);
            float best = 1e9f;
            for (int delay : {2, later}) {
                float here = -2.0f;
                for (int hold : HoldChoices(tuning))
                    here = std::max(here,
                                    Score(tuning, course, ForecastJump(tuning, course, hang, {delay, hold}), depth + 1));
                best = std::min(best, here);
            }
            const float value = best > 0.0f ? 0.85f * std::min(best, kMarginCap) : 0.5f * best;
            // A catch at the vine's very end is a graze: a step's difference in the fall and the
            // body passes under it, or drops off it at once. Better than a fall, worse than a
            // jump that takes hold of it higher up.
            if (f.vineSlide < kVineSure) return std::min(value, kGrazedVine);
            return value;
        }
        case O::Death: return -2.0f;
        case O::FellOut: return -1.8f;
        case O::Water:
        case O::Sand: return -1.5f;
        case O::Stuck: return -0.8f;
        case O::Airborne: return -1.0f;
        case O::OutOfView: return 0.3f;
        case O::Running: return kMarginCap;
    }
    return -2.0f;
}

// ---- decisions --------------------------------------------------------------------------------

void AutoPlayer::PlanFromGround(PlayerObject& body, bool running) {
    if (fingerDown_) {
        // Landed before the planned release: let go, the next jump needs a fresh press.
        if (plan_ == Plan::Jump && StepsTaken() - pressStep_ > 1) ReleaseFinger();
        return;
    }
    const JumpTuning tuning = JumpTuning::FromRound(&body);
    const JumpStart start = StartOf(body, running ? JumpStart::Mode::Running : JumpStart::Mode::Standing);
    const CourseView course(ViewAround(start.position), &watch_);
    const Deciding deciding(*this);
    if (!running) {
        // Before the run: the first tap starts it, and jumps too.
        if (Time::fixedTime - bodySince_ < kSettleSeconds || Time::fixedTime - pressTime_ < 0.5) return;
        const Choice c = BestJump(tuning, course, start, 0);
        Press(c.holdSteps > 0 ? c.holdSteps : 1, Plan::Jump, "start the run");
        return;
    }
    const RunLimit limit = course.LimitAhead(start.position, tuning.bodySize, lookAhead + 1.0f);
    if (limit.x - start.position.x > lookAhead) {
        decision_ = "run";
        return;
    }
    if (std::fabs(limit.x - edgeDone_) < 0.3f) return;  // it chose to run off this one

    const Choice now = BestJump(tuning, course, start, 0, limit.x);
    if (std::fabs(limit.x - peakEdge_) > 0.3f) {
        peakEdge_ = limit.x;
        peak_ = -1e9f;
    }
    const bool takesHold =
        now.forecast.outcome == Forecast::Outcome::Land || now.forecast.outcome == Forecast::Outcome::Vine;
    if (takesHold) peak_ = std::max(peak_, now.score);
    Choice next = BestJump(tuning, course, start, NextChance(), limit.x);
    // A take-off with the box hanging out over the edge may catch the edge's corner, which ends
    // the jump where it began: a press that late counts as none, so the last good one is earlier.
    const float overhangFrom = limit.x - tuning.bodySize.x + kEdgeOverhang;
    if (limit.kind == RunLimit::Kind::Gap && next.forecast.jumped && next.forecast.takeoffX > overhangFrom) {
        next.forecast.jumped = false;
        next.score = -2.0f;
    }
    const float runOn = Score(tuning, course, ForecastFromStart(tuning, course, start, JumpPress::None()));
    // A press one step later would find the body gone from the ground (or at the wall).
    const bool lastChance = !next.forecast.jumped;
    if (!lastChance) {
        // Take a clean landing (up onto a ledge, say) or a sure hold of a vine once it is good
        // and waiting would make it worse, or has already made it a little worse than the best
        // seen for this edge. At the edge itself a press a frame late is no press at all, so a
        // vine is taken the frame before at the latest. Clinging can wait for the edge: a
        // landing may turn up there.
        const bool clean = takesHold && now.score >= kGood && now.score > runOn + kEps;
        if (clean && (next.score < now.score - kWorse || now.score < peak_ - kEps))
            Press(now.holdSteps, Plan::Jump,
                  std::string("jump (") + OutcomeName(now.forecast.outcome) + ", best now)");
        else
            decision_ = "wait for the edge";
        return;
    }
    // Running on is as good as any jump: run. When everything looks lost, try the jump anyway.
    if (runOn >= now.score && runOn > -1.0f) {
        edgeDone_ = limit.x;
        decision_ = "run off the edge";
        return;
    }
    Press(now.holdSteps, Plan::Jump, std::string("jump (") + OutcomeName(now.forecast.outcome) + ", at the edge)");
}

void AutoPlayer::PlanFromVine(PlayerObject& body) {
    if (fingerDown_) {
        // Still holding the jump that caught the vine (a press just made has not been seen yet).
        if (StepsTaken() - pressStep_ > 1) ReleaseFinger();
        return;
    }
    const JumpTuning tuning = JumpTuning::FromRound(&body);
    const JumpStart start = StartOf(body, JumpStart::Mode::OnVine);
    const CourseView course(ViewAround(start.position), &watch_);
    const Deciding deciding(*this);
    const Choice now = BestJump(tuning, course, start, 0);
    if (now.score >= kGood) {
        Press(now.holdSteps, Plan::Jump, std::string("jump off the vine (") + OutcomeName(now.forecast.outcome) + ")");
        return;
    }
    const Choice next = BestJump(tuning, course, start, NextChance());
    const float hangOn = Score(tuning, course, ForecastFromStart(tuning, course, start, JumpPress::None()));
    if (!next.forecast.jumped && now.score > hangOn)
        Press(now.holdSteps, Plan::Jump, "jump off the vine (last chance)");
    else
        decision_ = "hang on";
}

void AutoPlayer::Climb(PlayerObject& body) {
    if (fingerDown_) {
        if (plan_ == Plan::Jump && StepsTaken() - pressStep_ > 1) ReleaseFinger();
        return;
    }
    // A climb lifts the body for a moment; the next press waits until it clings still again.
    const float y = body.transform()->position().y;
    const bool rising = y > lastY_[0] + 0.001f || y > lastY_[1] + 0.002f;
    if (rising || Time::fixedTime - pressTime_ < climbInterval) return;
    Press(2, Plan::Tap, "climb");
}

}  // namespace tw
