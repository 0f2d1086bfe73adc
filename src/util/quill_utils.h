#pragma once
// Small stateless helpers used all over the game: random and weighted picks, shuffles, list and
// vector edits, text formatting, and short timed sequences. Randomness always comes from the one
// shared generator, so a seeded run replays the same picks.
//
// Timed sequences are returned unstarted; start them on a host: host->StartCoroutine(Delay(...)).
// They end early when the host is disabled, deactivated or destroyed.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/random.h"
#include "platform/base/rect.h"
#include "platform/base/vector.h"
#include "platform/scene/fields.h"
#include "platform/scene/layers.h"
#include "platform/scene/sequence.h"

namespace tw {

class AnimationCurve;
class GameObject;
class Transform;

class QuillUtils {
public:
    using Action = std::function<void()>;
    using ProgressAction = std::function<void(float)>;
    using Predicate = std::function<bool()>;

    // ---- random picks -------------------------------------------------------------------------

    // Element at a uniform index in [0, n). The list must not be empty.
    template <class T>
    static const T& GetRandom(const std::vector<T>& items) {
        return items[static_cast<size_t>(Random::Range(0, static_cast<int>(items.size())))];
    }
    template <class T>
    static int GetRandomIndex(const std::vector<T>& items) {
        return Random::Range(0, static_cast<int>(items.size()));
    }

    // First index whose running total exceeds a draw from [0, sum]; the last index when the draw
    // lands exactly on the sum. -1 for an empty list.
    static int GetWeightedRandomIndex(const std::vector<float>& weights);
    template <class T>
    static const T& GetWeightedRandomItem(const std::vector<T>& items, const std::vector<float>& weights) {
        return items[static_cast<size_t>(GetWeightedRandomIndex(weights))];
    }
    // First index whose running total exceeds t, else the last index.
    static int GetPercentageIndex(const std::vector<float>& weights, float t);
    // Scales the weights so they sum to 1 - newValue, then inserts newValue at index.
    static void InsertProbabilityAndScaleOthers(std::vector<float>& weights, int index, float newValue);
    // n weighted picks; each picked weight drops to 0 afterwards.
    static std::vector<int> WeightedShuffledIndicies(const std::vector<float>& weights);

    // 0..n-1, each position swapped with any position (itself included). Cheap, and deliberately
    // not uniform: the capture order relies on this exact walk.
    static std::vector<int> ShuffledIndicies(int count);
    template <class T>
    static std::vector<int> ShuffledIndicies(const std::vector<T>& items) {
        return ShuffledIndicies(static_cast<int>(items.size()));
    }
    // A copy shuffled with the same walk.
    template <class T>
    static std::vector<T> Shuffled(const std::vector<T>& items) {
        std::vector<T> out = items;
        const int n = static_cast<int>(out.size());
        for (int i = 0; i < n; ++i)
            std::swap(out[static_cast<size_t>(i)], out[static_cast<size_t>(Random::Range(0, n))]);
        return out;
    }

    // True when a draw from [0, 1] is below p.
    static bool Roll(float p);

    // (x + u, 0, y + v) with u, v drawn from [-width/2, width/2] and [-height/2, height/2].
    static Vector3 GetRandomXZ(const Rect& rect);

    // ---- searching and list edits -----------------------------------------------------------

    template <class T, class Pred>
    static T* Find(std::vector<T>& items, Pred&& pred) {
        for (auto& item : items)
            if (pred(item)) return &item;
        return nullptr;
    }
    template <class T, class Pred>
    static const T* Find(const std::vector<T>& items, Pred&& pred) {
        for (const auto& item : items)
            if (pred(item)) return &item;
        return nullptr;
    }

    template <class T>
    static T& Last(std::vector<T>& items) { return items.back(); }
    template <class T>
    static const T& Last(const std::vector<T>& items) { return items.back(); }
    template <class T>
    static const T& SecondLast(const std::vector<T>& items) { return items[items.size() - 2]; }
    template <class T>
    static void RemoveLast(std::vector<T>& items) {
        if (!items.empty()) items.pop_back();
    }

    template <class T>
    static std::vector<T> MakeCopy(const std::vector<T>& items) { return items; }
    // Replaces the destination's contents with the source's.
    template <class T>
    static void CopyTo(const std::vector<T>& source, std::vector<T>& destination) { destination = source; }
    // Appends the items of other that target does not hold yet.
    template <class T>
    static void UnionWith(std::vector<T>& target, const std::vector<T>& other) {
        for (const auto& item : other)
            if (std::find(target.begin(), target.end(), item) == target.end()) target.push_back(item);
    }
    template <class T>
    static void Swap(std::vector<T>& items, int a, int b) {
        std::swap(items[static_cast<size_t>(a)], items[static_cast<size_t>(b)]);
    }
    // Every ordering of the items (n! of them, so keep n small).
    template <class T>
    static std::vector<std::vector<T>> Permutations(const std::vector<T>& items) {
        std::vector<std::vector<T>> out;
        std::vector<size_t> order(items.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        do {
            std::vector<T> p;
            p.reserve(order.size());
            for (size_t i : order) p.push_back(items[i]);
            out.push_back(std::move(p));
        } while (std::next_permutation(order.begin(), order.end()));
        return out;
    }
    template <class Map, class K, class V>
    static void AddOrUpdate(Map& map, K&& key, V&& value) {
        map.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
    }
    template <class T, class... Candidates>
    static bool EqualsAnyOf(const T& value, const Candidates&... candidates) {
        return ((value == candidates) || ...);
    }

    static bool AllTrue(const std::vector<bool>& values);
    static bool AnyTrue(const std::vector<bool>& values);
    static int SumTrue(const std::vector<bool>& values);
    static bool AllFalse(const std::vector<bool>& values);
    static bool AnyFalse(const std::vector<bool>& values);
    static int SumFalse(const std::vector<bool>& values);

    template <class T>
    static T Sum(const std::vector<T>& values) { return SumTo(values, static_cast<int>(values.size())); }
    // Of the first count values.
    template <class T>
    static T SumTo(const std::vector<T>& values, int count) {
        T total{};
        for (size_t i = 0; i < values.size() && static_cast<int>(i) < count; ++i) total += values[i];
        return total;
    }
    template <class T>
    static T Product(const std::vector<T>& values) { return ProductTo(values, static_cast<int>(values.size())); }
    template <class T>
    static T ProductTo(const std::vector<T>& values, int count) {
        T total = static_cast<T>(1);
        for (size_t i = 0; i < values.size() && static_cast<int>(i) < count; ++i) total *= values[i];
        return total;
    }

    // An enumeration member by its name (the enumeration must be declared with TW_ENUM).
    template <ReflectedEnum E>
    static std::optional<E> ToEnum(std::string_view name) {
        long long v = 0;
        if (!EnumInfoOf<E>().ValueOf(name, v)) return std::nullopt;
        return static_cast<E>(v);
    }

    // ---- numbers and text -------------------------------------------------------------------

    // Unit-cost edit distance.
    static int Levenshtein(std::string_view source, std::string_view target);
    // Whole seconds as "hh:mm:ss", with a "d." day prefix from 24 hours on.
    static std::string FormatSecondsToTime(float seconds);
    static std::string FormatSecondsToTime(int seconds);
    static std::string FormatHoursToTime(float hours);
    static std::string StripNonNumeric(std::string_view text);  // keeps the digits
    static std::string SetChar(std::string_view text, int index, char c);
    static std::string SetLastChar(std::string_view text, char c);

    static float ParabConvex(float x) { return (2 * x - 1) * (2 * x - 1); }
    static float ParabConcave(float x) { return 1 - ParabConvex(x); }
    static float NormToOneRange(float x) { return 2 * x - 1; }
    static float OneRangeToNorm(float x) { return (x + 1) / 2; }
    static float ToRadians(float degrees);

    // Time of the curve's last key (0 for a curve without keys).
    static float Duration(const AnimationCurve& curve);
    // From a to b as the curve shapes the way: Lerp(a, b, curve(t)).
    static float LerpAs(float a, float b, float t, const AnimationCurve& curve);

    // ---- vectors ----------------------------------------------------------------------------

    static Vector3 SetX(Vector3 v, float x) { return {x, v.y, v.z}; }
    static Vector2 SetX(Vector2 v, float x) { return {x, v.y}; }
    static Vector3 SetY(Vector3 v, float y) { return {v.x, y, v.z}; }
    static Vector2 SetY(Vector2 v, float y) { return {v.x, y}; }
    static Vector3 SetZ(Vector3 v, float z) { return {v.x, v.y, z}; }
    static Vector3 AddX(Vector3 v, float x) { return {v.x + x, v.y, v.z}; }
    static Vector3 AddY(Vector3 v, float y) { return {v.x, v.y + y, v.z}; }
    static Vector3 AddZ(Vector3 v, float z) { return {v.x, v.y, v.z + z}; }
    static Vector3 InvertX(Vector3 v) { return {-v.x, v.y, v.z}; }
    static Vector3 InvertY(Vector3 v) { return {v.x, -v.y, v.z}; }
    static Vector3 InvertZ(Vector3 v) { return {v.x, v.y, -v.z}; }
    static Vector3 ClampX(Vector3 v, float min, float max) { return {std::clamp(v.x, min, max), v.y, v.z}; }
    static Vector3 ClampZ(Vector3 v, float min, float max) { return {v.x, v.y, std::clamp(v.z, min, max)}; }
    static Vector3 Vec3(Vector2 v, float z = 0) { return {v.x, v.y, z}; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return Vector3::Scale(a, b); }
    static Vector2 XY(Vector3 v) { return {v.x, v.y}; }
    // Component-wise mean; the list must not be empty.
    static Vector3 Average(const std::vector<Vector3>& points);
    static Vector3 AveragePositions(const std::vector<Transform*>& transforms);

    // ---- colours ----------------------------------------------------------------------------

    static Color SetAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
    // "RRGGBB", two upper-case hex digits per channel.
    static std::string ToHexString(Color c);
    // "RRGGBB" or "RRGGBBAA", with or without a leading '#'; none for anything else.
    static std::optional<Color> HexToColor(std::string_view hex);

    // ---- screen -----------------------------------------------------------------------------

    // Screen diagonal in inches.
    static float PhysicalScreenSize();
    // The pixel size a screen of the current physical size and aspect would have at dpi.
    static Vector2 DpiToResolution(float dpi);
    static float DpiFromResolution(Vector2 resolution, float screenSize);
    // Pixels to [0, 1] across the screen, and to [-1, 1] around its centre.
    static Vector2 PixelToScreenSpace(Vector2 pixel);
    static Vector2 PixelToScreenZeroCenter(Vector2 pixel);

    // ---- scene objects ----------------------------------------------------------------------

    static void SetLayerRecursive(GameObject* root, int layer);
    static bool SetLayerRecursive(GameObject* root, std::string_view layerName);  // false for an unknown name
    static bool IsInLayerMask(int layer, LayerMask mask) { return mask.Contains(layer); }
    static bool IsInLayerMask(const GameObject* obj, LayerMask mask);
    // Calls action on root and every object below it, parents first.
    static void RecursiveDo(Transform* root, const std::function<void(Transform*)>& action);

    static void Log(std::string_view message);
    // Nothing to collect in this build; kept so callers read the same.
    static void CollectGarbage() {}

    // ---- timed sequences --------------------------------------------------------------------

    // Calls onRepeat with the progress (timer / time, or 1 - that when counting down) once per
    // frame; the first value already includes one frame. When the time is up, calls onFinish
    // instead: onRepeat never sees the final 1 (or 0).
    static Sequence TimerLoop(float time, ProgressAction onRepeat, Action onFinish, bool countDown = false);
    template <class F>
        requires(std::invocable<F&> && !std::same_as<std::decay_t<F>, Action>)
    static Sequence TimerLoop(float time, ProgressAction onRepeat, F&& onFinish, bool countDown = false) {
        return TimerLoop(time, std::move(onRepeat), Action(std::forward<F>(onFinish)), countDown);
    }
    // The same, but ends by calling onRepeat once more with exactly 1 (or 0 when counting down).
    static Sequence TimerLoop(float time, ProgressAction onRepeat, bool countDown = false);
    // As the form above, on unscaled time: it runs on while the game is paused.
    static Sequence TimerLoopIgnoreTimescale(float time, ProgressAction onRepeat, bool countDown = false);
    // As the four-argument form; ends without onFinish once isCancelled is true, and neither
    // advances nor reports while isPaused is true.
    static Sequence PausableTimerLoop(float time, ProgressAction onRepeat, Action onFinish, Predicate isCancelled,
                                      Predicate isPaused, bool countDown = false);
    // As the four-argument form, but also ends (calling onFinish) as soon as endCondition is true.
    static Sequence TimerLoopWithCondition(float time, ProgressAction onRepeat, Predicate endCondition,
                                           Action onFinish, bool countDown = false);
    // Calls action every interval seconds until endCondition is true, then onFinish.
    static Sequence RepeatIntervalTilCondition(float interval, Action action, Predicate endCondition,
                                               Action onFinish = {});
    // Calls action once per frame until endCondition is true, then onFinish.
    static Sequence RepeatTilCondition(Action action, Predicate endCondition, Action onFinish = {});

    // Waits one frame without looking, then ends (calling onFinish) as soon as endCondition is
    // true or maxTime seconds of game time have passed since the start.
    static Sequence WaitForCondition(Predicate endCondition, Action onFinish,
                                     float maxTime = std::numeric_limits<float>::infinity());
    // Ends (calling onFinish) once condition has held without a break for duration seconds, or
    // for the given number of frames.
    static Sequence WaitForConditionForDuration(Predicate condition, float duration, Action onFinish);
    static Sequence WaitForConditionForFrames(Predicate condition, int frames, Action onFinish);

    // delay seconds of game time, then onFinish.
    static Sequence Delay(float delay, Action onFinish);
    // The same, but time spent while isPaused is true does not count, and once shouldSkip is true
    // it finishes at once.
    static Sequence Delay(float delay, Action onFinish, Predicate isPaused, Predicate shouldSkip);
    // One frame, then onNextFrame.
    static Sequence NextFrame(Action onNextFrame);
    // The end of the current frame (after every late update), then onEndOfFrame.
    static Sequence NextEndOfFrame(Action onEndOfFrame);
};

}  // namespace tw
