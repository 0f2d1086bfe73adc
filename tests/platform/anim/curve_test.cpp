/*
 * Checks curve and gradient evaluation against values worked out by hand, then checks that both
 * survive being read from and written to JSON. The evaluation tests build keys directly and
 * compare within a small tolerance. The loading tests go through Holder, whose single Fields
 * method serves reader and writer alike, so one field list fixes the JSON names in both
 * directions. Load runs the reader and hands back the collected errors, which the tests match by
 * path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/anim/curve.h"
#include "platform/anim/gradient.h"
#include "platform/scene/field_json.h"

namespace tw::test {
namespace {

// Keys are written as time, value, in tangent, out tangent, and tangents left out count as flat.
// With {0, 0} and {2, 4} at t = 0.5, s is 0.25 and the result is 0.15625 * 4 = 0.625.
struct CurveCase {
    const char* what;
    std::vector<Keyframe> keys;
    float t;
    float expected;  // worked out by hand from the Hermite basis
};

class CurveValues : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveValues, MatchHandComputedHermite) {
    const CurveCase& c = GetParam();
    AnimationCurve curve(c.keys);
    // The case text is streamed so that a failing row can be told from the others, which share
    // this one assertion.
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << c.what;
}

// Basis at s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125. At s = 0.25: h01 = 0.15625.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveValues,
    ::testing::Values(
        CurveCase{"empty curve", {}, 0.3f, 0.0f},
        CurveCase{"one key is a constant", {{1, 7, 3, -3}}, 5.0f, 7.0f},
        CurveCase{"flat tangents, middle", {{0, 0}, {2, 4}}, 1.0f, 2.0f},
        CurveCase{"flat tangents, quarter", {{0, 0}, {2, 4}}, 0.5f, 0.625f},
        CurveCase{"out tangent 2 over one second", {{0, 0, 0, 2}, {1, 1, 0, 0}}, 0.5f, 0.75f},
        CurveCase{"in tangent -2 over one second", {{0, 0, 0, 0}, {1, 1, -2, 0}}, 0.5f, 0.75f},
        // dt = 2: m0 = 1 * 2, m1 = -1 * 2 -> 0.5*1 + 0.125*2 + 0.5*2 + (-0.125)*(-2) = 2.0
        CurveCase{"tangents scale with the segment length", {{1, 1, 0, 1}, {3, 2, -1, 0}}, 2.0f, 2.0f},
        CurveCase{"before the first key is clamped", {{1, 3}, {2, 5}}, -4.0f, 3.0f},
        CurveCase{"after the last key is clamped", {{1, 3}, {2, 5}}, 9.0f, 5.0f},
        CurveCase{"exactly on a middle key", {{0, 0}, {1, 10}, {2, 0}}, 1.0f, 10.0f},
        // second segment [1, 2], s = 0.5, flat: 0.5*10 + 0.5*0
        CurveCase{"second of three segments", {{0, 0}, {1, 10}, {2, 0}}, 1.5f, 5.0f},
        CurveCase{"keys given out of order are sorted", {{2, 4}, {0, 0}}, 1.0f, 2.0f},
        CurveCase{"infinite tangent holds the left value", {{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5}},
                  0.9f, 1.0f}));

TEST(AnimationCurve, HelpersShapeTheirCurves) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
    // The line runs from (0, 0) to (2, 4), a slope of 2, so the expected value is 2t; both end
    // points are sampled as well as the inside.
    for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(lin.Evaluate(t), 2.0f * t, 1e-5f) << t;
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
    EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // slow end
    AnimationCurve flat = AnimationCurve::Constant(0, 3, 2.5f);
    EXPECT_FLOAT_EQ(flat.Evaluate(1.2f), 2.5f);
    // A constant curve still has to span its range: the end time given to Constant must come back
    // as the last key's time.
    EXPECT_FLOAT_EQ(flat.lastTime(), 3.0f);
}

// AddKey returns the index where the key ended up. Adding time 0 after time 1 gives 0 because it
// sorts in front, and adding time 1 again gives 1 because it overwrites the key already there, so
// the length stays 3.
TEST(AnimationCurve, AddKeyKeepsOrderAndReplacesSameTime) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1, 1), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(2, 2), 2);
    EXPECT_EQ(c.AddKey(1, 9), 1);
    // Fatal on purpose, since the next line indexes keys[1].
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys[1].value, 9.0f);
    c.RemoveKey(1);
    EXPECT_EQ(c.length(), 2);
}

struct Holder {
    AnimationCurve curve;
    Gradient gradient;
    void Fields(FieldVisitor& v) {
        v("curve", curve);
        v("gradient", gradient);
    }
};

// Parses the text, lets h.Fields pull its values through a reader, and returns the errors the
// reader gathered. A bad field is reported in the list, while text that is not JSON at all makes
// parse throw.
std::vector<FieldError> Load(const char* text, Holder& h) {
    std::vector<FieldError> errors;
    nlohmann::json j = nlohmann::json::parse(text);
    JsonFieldReader r(j, "", nullptr, errors);
    h.Fields(r);
    return errors;
}

TEST(AnimationCurve, LoadsCompactAndObjectKeys) {
    Holder h;
    auto errors = Load(R"({"curve": {"keys": [[0, 0], {"time": 1, "value": 1, "inTangent": 2}, [2, 0, 1, -1]]}})", h);
    // The streamed message is evaluated only when the assertion fails, so errors[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(errors.empty()) << errors[0].path << ": " << errors[0].message;
    ASSERT_EQ(h.curve.length(), 3);
    EXPECT_EQ(h.curve.keys[0], Keyframe(0, 0, 0, 0));
    // The object form named no out tangent, so it has to come out as 0.
    EXPECT_EQ(h.curve.keys[1], Keyframe(1, 1, 2, 0));
    EXPECT_EQ(h.curve.keys[2], Keyframe(2, 0, 1, -1));
}

// A malformed array key is reported at the key's index, not at the number inside it, whereas a
// misspelled member of an object key is reported under its own name.
TEST(AnimationCurve, BadKeysNameTheirPlace) {
    struct Case {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"curve": {"keys": [[0, 0], [1]]}})", "/curve/keys/1"},
        {R"({"curve": {"keys": [[0, 0], [1, "x"]]}})", "/curve/keys/1"},
        {R"({"curve": {"keys": [{"time": 0, "valu": 1}]}})", "/curve/keys/0/valu"},
        {R"({"curve": {"keys": 3}})", "/curve/keys"},
    };
    for (const auto& c : cases) {
        Holder h;
        auto errors = Load(c.text, h);
        // Exactly one error is required: a bad key must not set off further reports.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].path, c.path) << c.text;
    }
}

TEST(AnimationCurve, RoundTripsThroughTheFieldWriter) {
    Holder h;
    h.curve = AnimationCurve({{0, 1, 0, 2}, {1.5f, -2, 3, 0}});
    JsonFieldWriter w(JsonFieldWriter::RefStyle::Readable);
    h.Fields(w);
    Holder back;
    std::vector<FieldError> errors;
    JsonFieldReader r(w.result(), "", nullptr, errors);
    back.Fields(r);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(back.curve, h.curve);
    // Pins the written form too: a key becomes a compact array in the order time, value, in
    // tangent, out tangent.
    EXPECT_EQ(w.result()["curve"]["keys"][1], nlohmann::json::parse("[1.5, -2, 3, 0]"));
}

// ---- gradients ------------------------------------------------------------------------------

void ExpectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

// Colour and alpha have separate key lists and are looked up independently. At 0.25 in Blend,
// colour is halfway between the keys at 0 and 0.5, while alpha is a quarter of the way from 1 to
// 0, giving 0.75. In Fixed, alpha at 0.25 jumps to its next key, at 1.0, and is 0.
TEST(Gradient, EvaluatesBlendAndFixedModes) {
    Gradient g({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 0.5f}, {Color(0, 1, 0), 1.0f}},
               {{1.0f, 0.0f}, {0.0f, 1.0f}});
    struct Case {
        GradientMode mode;
        float t;
        Color want;
        const char* what;
    } cases[] = {
        {GradientMode::Blend, -1.0f, Color(1, 0, 0, 1), "before the first key"},
        {GradientMode::Blend, 0.25f, Color(0.5f, 0, 0.5f, 0.75f), "halfway red to blue"},
        {GradientMode::Blend, 0.5f, Color(0, 0, 1, 0.5f), "on a key"},
        {GradientMode::Blend, 0.75f, Color(0, 0.5f, 0.5f, 0.25f), "halfway blue to green"},
        {GradientMode::Blend, 2.0f, Color(0, 1, 0, 0), "after the last key"},
        {GradientMode::Fixed, 0.25f, Color(0, 0, 1, 0), "fixed takes the next key"},
        {GradientMode::Fixed, 0.5f, Color(0, 0, 1, 0), "fixed on a key keeps it"},
        {GradientMode::Fixed, 0.0f, Color(1, 0, 0, 1), "fixed at the start"},
    };
    for (const auto& c : cases) {
        // The same gradient is reused, so switching the mode must take effect without rebuilding
        // the keys.
        g.mode = c.mode;
        ExpectColor(g.Evaluate(c.t), c.want, c.what);
    }
}

TEST(Gradient, EmptyIsOpaqueWhiteAndKeysNeedNoOrder) {
    ExpectColor(Gradient().Evaluate(0.3f), Color::white(), "empty");
    // White sits at 0 and black at 1, so a quarter of the way along is 0.75 grey. The empty alpha
    // list has to count as fully opaque.
    Gradient g({{Color(0, 0, 0), 1.0f}, {Color(1, 1, 1), 0.0f}}, {});
    ExpectColor(g.Evaluate(0.25f), Color(0.75f, 0.75f, 0.75f, 1), "unsorted keys");
    ExpectColor(Gradient::Between(Color(0, 0, 0, 0), Color(1, 1, 1, 1)).Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f),
                "between");
}

TEST(Gradient, LoadsFromContentAndReportsBadMode) {
    Holder h;
    auto errors = Load(R"({"gradient": {"mode": "Fixed", "colorKeys": [{"time": 0, "color": "#FF0000"},
                          {"time": 1, "color": [0, 0, 1]}], "alphaKeys": [{"time": 0, "alpha": 0.5}]}})", h);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(h.gradient.mode, GradientMode::Fixed);
    // Fixed mode at 0.5 takes the next colour key, blue at 1. The only alpha key lies at 0, before
    // the sample, so its 0.5 is held.
    ExpectColor(h.gradient.Evaluate(0.5f), Color(0, 0, 1, 0.5f), "loaded");

    Holder bad;
    errors = Load(R"({"gradient": {"mode": "Smooth"}})", bad);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].path, "/gradient/mode");
    // The message has to mention an accepted mode, so that whoever wrote the content can see what
    // to put there.
    EXPECT_NE(errors[0].message.find("Blend"), std::string::npos);
}

}  // namespace
}  // namespace tw::test
