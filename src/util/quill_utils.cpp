/*
 * Implements the non-template helpers: weighted picks and shuffles, flag counting, text and colour
 * conversion, screen maths, layer changes over an object tree, and frame-driven sequences. The
 * helpers keep no state of their own; what they share is the random generator, the screen values
 * and the game clock, so the order of random draws affects later results. Most of the timed
 * functions are thin wrappers that move their callbacks into a coroutine body in an unnamed
 * namespace. Those bodies take their parameters by value, so the coroutine owns the callbacks
 * across frames. Each body advances its own timer or counter once per resumed frame and leaves
 * through its finishing callback, or through cancellation where that is offered.
 */
#include "util/quill_utils.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/anim/curve.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

// ---- random picks -------------------------------------------------------------------------------

int QuillUtils::GetWeightedRandomIndex(const std::vector<float>& weights) {
    // Weights need not add up to 1, because the draw is scaled to their sum. With {1, 3, 2} the
    // sum is 6; a draw of 3.5 passes the running total 1 and falls below 4, giving index 1.
    float sum = 0;
    for (float w : weights) sum += w;
    const float r = Random::Range(0.0f, sum);
    float total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        total += weights[i];
        if (r < total) return static_cast<int>(i);
    }
    // The draw landed on the sum itself.
    return static_cast<int>(weights.size()) - 1;
}

// Works like the weighted pick, but the caller supplies the position t, on the same scale as the
// weights. With {2, 3, 5} and t = 4 the totals run 2, 5, so the result is 1. The comparison is
// strict, so t = 2 also gives 1, not 0. An empty list gives -1.
int QuillUtils::GetPercentageIndex(const std::vector<float>& weights, float t) {
    float total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        total += weights[i];
        if (total > t) return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

void QuillUtils::InsertProbabilityAndScaleOthers(std::vector<float>& weights, int index, float newValue) {
    float sum = 0;
    for (float w : weights) sum += w;
    // Guards the division: weights that sum to 0 stay as they are. Otherwise {1, 3} with newValue
    // 0.2 becomes {0.2, 0.6}, and inserting 0.2 brings the total back to 1.
    if (sum > 0)
        for (float& w : weights) w = (1 - newValue) / sum * w;
    // The upper bound is the size itself, not size - 1, so an index at or past the end appends.
    index = std::clamp(index, 0, static_cast<int>(weights.size()));
    weights.insert(weights.begin() + index, newValue);
}

std::vector<int> QuillUtils::WeightedShuffledIndicies(const std::vector<float>& weights) {
    // Works on a copy, so the caller's weights are not changed by the picks.
    std::vector<float> left = weights;
    std::vector<int> out;
    out.reserve(weights.size());
    for (size_t n = 0; n < weights.size(); ++n) {
        int pick = GetWeightedRandomIndex(left);
        out.push_back(pick);
        // Zeroing rather than erasing keeps the other entries in place, so later picks are still
        // indices into the original list.
        left[static_cast<size_t>(pick)] = 0;
    }
    return out;
}

std::vector<int> QuillUtils::ShuffledIndicies(int count) {
    std::vector<int> order;
    for (int i = 0; i < count; ++i) order.push_back(i);
    // Makes exactly one draw per position, as Shuffled does, so the same seed and length give the
    // same order in both. For count 3 and draws 2, 0, 1 the list goes 0 1 2, 2 1 0, 1 2 0, 1 0 2.
    // A count of 0 or less makes no draws and returns an empty list.
    for (int i = 0; i < count; ++i)
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(Random::Range(0, count))]);
    return order;
}

// The comparison is strict, so a p of 0 or less never succeeds.
bool QuillUtils::Roll(float p) { return Random::Value() < p; }

Vector3 QuillUtils::GetRandomXZ(const Rect& rect) {
    // The rect's x and y act as the centre of the area here, not as a corner. Width is drawn
    // before height; swapping the two draws would change the points a seeded run produces.
    const float u = Random::Range(-rect.width / 2, rect.width / 2);
    const float v = Random::Range(-rect.height / 2, rect.height / 2);
    return {rect.x + u, 0, rect.y + v};
}

// ---- lists of flags -----------------------------------------------------------------------------

bool QuillUtils::AllTrue(const std::vector<bool>& values) { return SumTrue(values) == static_cast<int>(values.size()); }
bool QuillUtils::AnyTrue(const std::vector<bool>& values) { return SumTrue(values) > 0; }
// The other five flag helpers are derived from this count. For an empty list it is 0, which makes
// AllTrue and AllFalse both true and AnyTrue and AnyFalse both false.
int QuillUtils::SumTrue(const std::vector<bool>& values) {
    return static_cast<int>(std::count(values.begin(), values.end(), true));
}
bool QuillUtils::AllFalse(const std::vector<bool>& values) { return SumTrue(values) == 0; }
bool QuillUtils::AnyFalse(const std::vector<bool>& values) { return SumFalse(values) > 0; }
int QuillUtils::SumFalse(const std::vector<bool>& values) {
    return static_cast<int>(values.size()) - SumTrue(values);
}

// ---- numbers and text ---------------------------------------------------------------------------

int QuillUtils::Levenshtein(std::string_view source, std::string_view target) {
    if (source.empty()) return static_cast<int>(target.size());
    if (target.empty()) return static_cast<int>(source.size());
    // Two rows of the distance table are enough, since each cell depends only on the row above and
    // on the cell to its left.
    std::vector<int> prev(target.size() + 1), cur(target.size() + 1);
    // Row 0: building the first j characters of target from nothing takes j insertions.
    for (size_t j = 0; j <= target.size(); ++j) prev[j] = static_cast<int>(j);
    for (size_t i = 1; i <= source.size(); ++i) {
        cur[0] = static_cast<int>(i);
        for (size_t j = 1; j <= target.size(); ++j) {
            const int substitute = prev[j - 1] + (source[i - 1] == target[j - 1] ? 0 : 1);
            // The three candidates are deleting the source character, inserting the target
            // character, and substituting or keeping. For "ab" to "b", the row for 'a' is {1, 1};
            // the row for 'b' starts at 2 and takes min(2, 3, 1) = 1, the result.
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, substitute});
        }
        std::swap(prev, cur);
    }
    // The last swap moved the finished row into prev, so the answer is read from there and not
    // from cur.
    return prev[target.size()];
}

std::string QuillUtils::FormatSecondsToTime(int seconds) {
    // Widened before negating, because the lowest int has no positive counterpart in int.
    long long s = seconds;
    const bool negative = s < 0;
    if (negative) s = -s;
    // Days are not wrapped, while the smaller units are reduced by their modulus. 90061 seconds
    // gives 1 day, 1 hour, 1 minute and 1 second, printed as "1.01:01:01"; -5 gives "-00:00:05".
    const long long days = s / 86400;
    const long long hours = s / 3600 % 24;
    const long long minutes = s / 60 % 60;
    const long long secs = s % 60;
    char buf[64];
    if (days > 0)
        std::snprintf(buf, sizeof buf, "%s%lld.%02lld:%02lld:%02lld", negative ? "-" : "", days, hours, minutes, secs);
    else
        std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", negative ? "-" : "", hours, minutes, secs);
    return buf;
}

std::string QuillUtils::FormatSecondsToTime(float seconds) {
    // Truncated toward zero, as whole seconds; clamped so huge values cannot overflow the cast.
    const double whole = std::trunc(std::clamp(static_cast<double>(seconds), -2147483647.0, 2147483647.0));
    // The cast to int selects the integer overload; without it the call would not reach the
    // formatting code. A value such as -0.5 has already become 0 and prints without a sign.
    return FormatSecondsToTime(static_cast<int>(whole));
}

// The product is a float, so this goes through the truncating overload: 1.5 hours is 5400 seconds,
// "01:30:00".
std::string QuillUtils::FormatHoursToTime(float hours) { return FormatSecondsToTime(hours * 3600.0f); }

// Signs and decimal points are dropped too, so "-1.5" becomes "15". The cast to unsigned char is
// needed because isdigit is undefined for negative char values.
std::string QuillUtils::StripNonNumeric(std::string_view text) {
    std::string out;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) out.push_back(c);
    return out;
}

std::string QuillUtils::SetChar(std::string_view text, int index, char c) {
    std::string out(text);
    // An index outside the text is ignored and the copy comes back unchanged. SetLastChar relies
    // on this: for empty text it passes -1.
    if (index >= 0 && index < static_cast<int>(out.size())) out[static_cast<size_t>(index)] = c;
    return out;
}

std::string QuillUtils::SetLastChar(std::string_view text, char c) {
    return SetChar(text, static_cast<int>(text.size()) - 1, c);
}

float QuillUtils::ToRadians(float degrees) { return degrees * Mathf::Deg2Rad; }

float QuillUtils::Duration(const AnimationCurve& curve) { return curve.lastTime(); }

// t is handed to the curve as it is, so it lies on the curve's own time axis, whose last key is at
// Duration(curve), and need not run from 0 to 1.
float QuillUtils::LerpAs(float a, float b, float t, const AnimationCurve& curve) {
    return Mathf::Lerp(a, b, curve.Evaluate(t));
}

// ---- vectors ------------------------------------------------------------------------------------

Vector3 QuillUtils::Average(const std::vector<Vector3>& points) {
    Vector3 sum;
    for (const Vector3& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

// Each entry is dereferenced, so the list must hold no null pointers, and like Average it must not
// be empty.
Vector3 QuillUtils::AveragePositions(const std::vector<Transform*>& transforms) {
    std::vector<Vector3> points;
    points.reserve(transforms.size());
    for (const Transform* t : transforms) points.push_back(t->position());
    return Average(points);
}

// ---- colours ------------------------------------------------------------------------------------

namespace {
// Clamping first keeps the result within 0 to 255, so ToHexString gets exactly two digits per
// channel and its six digits plus terminator fit the buffer. Rounding is to nearest: 0.5 becomes
// 127.5 and then 128.
int ToByte(float channel) { return static_cast<int>(std::lround(Mathf::Clamp01(channel) * 255.0f)); }

// Returns -1 for a character that is not a hex digit, which HexToColor uses to reject the whole
// string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Alpha is not written, so converting to text and back yields an opaque colour.
std::string QuillUtils::ToHexString(Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
    return buf;
}

std::optional<Color> QuillUtils::HexToColor(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255 and is overwritten only by the eight-digit form. "#FF8000" gives the
    // bytes 255, 128, 0, 255.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// ---- screen -------------------------------------------------------------------------------------

float QuillUtils::PhysicalScreenSize() {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    return std::sqrt(w * w + h * h) / Screen::dpi;
}

Vector2 QuillUtils::DpiToResolution(float dpi) {
    // Width over height. With diagonal d in inches, the width in inches is d * a / sqrt(a * a +
    // 1), and multiplying by dpi gives pixels. A 1920x1080 screen at 96 dpi has a diagonal of
    // about 22.95 inches, so asking for 48 dpi yields 960x540.
    const float a = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    const float s = PhysicalScreenSize() * a * dpi / std::sqrt(a * a + 1);
    return {s, s / a};
}

float QuillUtils::DpiFromResolution(Vector2 resolution, float screenSize) {
    return resolution.magnitude() / screenSize;
}

Vector2 QuillUtils::PixelToScreenSpace(Vector2 pixel) {
    return {pixel.x / static_cast<float>(Screen::width), pixel.y / static_cast<float>(Screen::height)};
}

// On a 1920 pixel wide screen, x = 480 normalises to 0.25 and maps to -0.5.
Vector2 QuillUtils::PixelToScreenZeroCenter(Vector2 pixel) {
    const Vector2 n = PixelToScreenSpace(pixel);
    return {NormToOneRange(n.x), NormToOneRange(n.y)};
}

// ---- scene objects ------------------------------------------------------------------------------

void QuillUtils::SetLayerRecursive(GameObject* root, int layer) {
    if (!root) return;
    RecursiveDo(root->transform(), [layer](Transform* t) { t->gameObject()->SetLayer(layer); });
}

bool QuillUtils::SetLayerRecursive(GameObject* root, std::string_view layerName) {
    const int layer = Layers::NameToLayer(layerName);
    // A negative layer marks an unknown name; stopping here leaves the whole tree untouched. The
    // returned bool reports only the name lookup, so a null root with a known name still gives
    // true.
    if (layer < 0) {
        Debug::LogError("SetLayerRecursive: unknown layer '" + std::string(layerName) + "'");
        return false;
    }
    SetLayerRecursive(root, layer);
    return true;
}

bool QuillUtils::IsInLayerMask(const GameObject* obj, LayerMask mask) { return obj && mask.Contains(obj->layer()); }

void QuillUtils::RecursiveDo(Transform* root, const std::function<void(Transform*)>& action) {
    if (!root) return;
    // The action runs before the child list is read, so children it adds to or removes from this
    // object are taken into account.
    action(root);
    // A copy: the action may reparent children.
    const std::vector<Transform*> children = root->children();
    for (Transform* child : children) RecursiveDo(child, action);
}

void QuillUtils::Log(std::string_view message) { Debug::Log(message); }

// ---- timed sequences ----------------------------------------------------------------------------

namespace {
using Action = QuillUtils::Action;
using ProgressAction = QuillUtils::ProgressAction;
using Predicate = QuillUtils::Predicate;

// Calling an empty std::function throws, so an unset predicate counts as false. An unset end
// condition therefore never ends a loop, and an unset pause or skip condition has no effect.
bool Holds(const Predicate& p) { return p && p(); }

// Callers reach this only while timer is below time, after their end check, so a time of 0
// finishes the loop before the division.
float Progress(float timer, float time, bool countDown) {
    const float p = timer / time;
    return countDown ? 1 - p : p;
}

// With reportEnd, the end goes to onRepeat with the exact end value instead of to onFinish.
Sequence TimerLoopBody(float time, ProgressAction onRepeat, Action onFinish, bool countDown, bool reportEnd,
                       bool unscaled) {
    float timer = 0;
    for (;;) {
        // Time is added before the end check, and the first pass runs without waiting. With time 1
        // and frames of 0.25 the reports are 0.25, 0.5 and 0.75; the fourth pass reaches the end.
        timer += unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
        if (timer >= time) {
            if (reportEnd) {
                if (onRepeat) onRepeat(countDown ? 0.0f : 1.0f);
            } else if (onFinish) {
                onFinish();
            }
            co_return;
        }
        if (onRepeat) onRepeat(Progress(timer, time, countDown));
        co_await WaitNextFrame{};
    }
}

Sequence PausableTimerLoopBody(float time, ProgressAction onRepeat, Action onFinish, Predicate isCancelled,
                               Predicate isPaused, bool countDown) {
    float timer = 0;
    for (;;) {
        // Tested before the pause, so a paused loop can still be cancelled.
        if (Holds(isCancelled)) co_return;
        if (Holds(isPaused)) {
            // The wait must come before continue, or a paused loop would spin forever within one
            // frame.
            co_await WaitNextFrame{};
            continue;
        }
        timer += Time::deltaTime;
        if (timer >= time) {
            if (onFinish) onFinish();
            co_return;
        }
        if (onRepeat) onRepeat(Progress(timer, time, countDown));
        co_await WaitNextFrame{};
    }
}

Sequence TimerLoopWithConditionBody(float time, ProgressAction onRepeat, Predicate endCondition, Action onFinish,
                                    bool countDown) {
    float timer = 0;
    for (;;) {
        timer += Time::deltaTime;
        // The condition is tested before reporting, so if it already holds on the first pass,
        // onRepeat is never called.
        if (timer >= time || Holds(endCondition)) {
            if (onFinish) onFinish();
            co_return;
        }
        if (onRepeat) onRepeat(Progress(timer, time, countDown));
        co_await WaitNextFrame{};
    }
}

Sequence RepeatIntervalTilConditionBody(float interval, Action action, Predicate endCondition, Action onFinish) {
    // The condition is looked at only between waits, so the end can come up to a full interval
    // after it turns true. The first action runs at once, unless the condition already holds.
    while (!Holds(endCondition)) {
        if (action) action();
        co_await WaitSeconds{interval};
    }
    if (onFinish) onFinish();
}

Sequence RepeatTilConditionBody(Action action, Predicate endCondition, Action onFinish) {
    while (!Holds(endCondition)) {
        if (action) action();
        co_await WaitNextFrame{};
    }
    if (onFinish) onFinish();
}

Sequence WaitForConditionForDurationBody(Predicate condition, float duration, Action onFinish) {
    float held = 0;
    for (;;) {
        if (Holds(condition)) {
            // Tested before adding, and only while the condition holds, so even a duration of 0
            // needs it true once. With duration 0.5 and frames of 0.25, held is 0, 0.25, then 0.5,
            // ending on the third consecutive true frame.
            if (held >= duration) break;
            held += Time::deltaTime;
        } else {
            held = 0;
        }
        co_await WaitNextFrame{};
    }
    if (onFinish) onFinish();
}

Sequence WaitForConditionForFramesBody(Predicate condition, int frames, Action onFinish) {
    int held = 0;
    for (;;) {
        // A single false frame resets the count. The starting frame counts, so frames = 3 ends on
        // the third true frame in a row, while 0 or less ends at once whatever the condition says.
        held = Holds(condition) ? held + 1 : 0;
        if (held >= frames) break;
        co_await WaitNextFrame{};
    }
    if (onFinish) onFinish();
}

Sequence PausableDelayBody(float delay, Action onFinish, Predicate isPaused, Predicate shouldSkip) {
    // Like the plain form, the starting frame's time is not part of the wait.
    float waited = 0;
    if (!Holds(shouldSkip)) {
        // The body runs before the limit is tested, so even a delay of 0 takes one frame unless
        // shouldSkip already holds.
        do {
            co_await WaitNextFrame{};
            // Checked before the pause, so a paused delay can still be skipped. Skipping leads to
            // onFinish as well; it shortens the wait and does not cancel it.
            if (Holds(shouldSkip)) break;
            if (!Holds(isPaused)) waited += Time::deltaTime;
        } while (waited < delay);
    }
    if (onFinish) onFinish();
}
}  // namespace

Sequence QuillUtils::TimerLoop(float time, ProgressAction onRepeat, Action onFinish, bool countDown) {
    return TimerLoopBody(time, std::move(onRepeat), std::move(onFinish), countDown, false, false);
}

Sequence QuillUtils::TimerLoop(float time, ProgressAction onRepeat, bool countDown) {
    // The empty onFinish is never consulted, because reportEnd sends the end to onRepeat.
    return TimerLoopBody(time, std::move(onRepeat), {}, countDown, true, false);
}

Sequence QuillUtils::TimerLoopIgnoreTimescale(float time, ProgressAction onRepeat, bool countDown) {
    return TimerLoopBody(time, std::move(onRepeat), {}, countDown, true, true);
}

Sequence QuillUtils::PausableTimerLoop(float time, ProgressAction onRepeat, Action onFinish, Predicate isCancelled,
                                       Predicate isPaused, bool countDown) {
    return PausableTimerLoopBody(time, std::move(onRepeat), std::move(onFinish),
                                                     std::move(isCancelled), std::move(isPaused), countDown);
}

Sequence QuillUtils::TimerLoopWithCondition(float time, ProgressAction onRepeat, Predicate endCondition,
                                            Action onFinish, bool countDown) {
    return TimerLoopWithConditionBody(time, std::move(onRepeat), std::move(endCondition), std::move(onFinish), countDown);
}

Sequence QuillUtils::RepeatIntervalTilCondition(float interval, Action action, Predicate endCondition,
                                                Action onFinish) {
    return RepeatIntervalTilConditionBody(interval, std::move(action), std::move(endCondition), std::move(onFinish));
}

Sequence QuillUtils::RepeatTilCondition(Action action, Predicate endCondition, Action onFinish) {
    return RepeatTilConditionBody(std::move(action), std::move(endCondition), std::move(onFinish));
}

Sequence QuillUtils::WaitForCondition(Predicate endCondition, Action onFinish, float maxTime) {
    // Read when the sequence first runs, not when it is created, so time spent unstarted does not
    // count towards maxTime. onFinish is called after a timeout too and is not told which of the
    // two ended the wait.
    const double start = Time::time;
    co_await WaitNextFrame{};  // the condition is first looked at on the next frame
    while (!Holds(endCondition) && Time::time - start < maxTime) co_await WaitNextFrame{};
    if (onFinish) onFinish();
}

Sequence QuillUtils::WaitForConditionForDuration(Predicate condition, float duration, Action onFinish) {
    return WaitForConditionForDurationBody(std::move(condition), duration, std::move(onFinish));
}

Sequence QuillUtils::WaitForConditionForFrames(Predicate condition, int frames, Action onFinish) {
    return WaitForConditionForFramesBody(std::move(condition), frames, std::move(onFinish));
}

Sequence QuillUtils::Delay(float delay, Action onFinish) {
    co_await WaitSeconds{delay};
    if (onFinish) onFinish();
}

Sequence QuillUtils::Delay(float delay, Action onFinish, Predicate isPaused, Predicate shouldSkip) {
    // Uses a per-frame loop instead of one WaitSeconds, so that both predicates can be checked on
    // each frame of the wait.
    return PausableDelayBody(delay, std::move(onFinish), std::move(isPaused), std::move(shouldSkip));
}

Sequence QuillUtils::NextFrame(Action onNextFrame) {
    co_await WaitNextFrame{};
    if (onNextFrame) onNextFrame();
}

Sequence QuillUtils::NextEndOfFrame(Action onEndOfFrame) {
    co_await WaitEndOfFrame{};
    if (onEndOfFrame) onEndOfFrame();
}

}  // namespace tw
