// Every shipped model hangs together at every age: each part touches the body through its
// parent or the parts it rests on, so no head floats off a shortened neck and no antler hovers
// above a head.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/render/matrix4x4.h"
#include "platform/render/model.h"
#include "platform/render/register_render.h"

namespace tw::test {
namespace {

// A part in the model's space: its points (corners and face centres), its faces and its box.
struct Solid {
    std::vector<Vector3> points;
    std::vector<std::array<Vector3, 3>> faces;
    Vector3 lo, hi;
};

std::vector<Solid> SolidsOf(const ModelAsset& model) {
    std::vector<Solid> out(model.parts.size());
    std::vector<Matrix4x4> world(model.parts.size());
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        Matrix4x4 local = Matrix4x4::TRS(part.position, part.rotation, part.scale);
        world[i] = part.parent < 0 ? local : world[part.parent] * local;
        Solid& s = out[i];
        std::vector<Vector3> v;
        for (const Vector3& p : part.vertices) v.push_back(world[i].MultiplyPoint3x4(p));
        s.points = v;
        for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
            Vector3 a = v[part.triangles[t]], b = v[part.triangles[t + 1]], c = v[part.triangles[t + 2]];
            s.points.push_back((a + b + c) / 3.0f);
            s.faces.push_back({a, b, c});
        }
        s.lo = s.hi = v.empty() ? Vector3{} : v[0];
        for (const Vector3& p : v) {
            s.lo = {std::min(s.lo.x, p.x), std::min(s.lo.y, p.y), std::min(s.lo.z, p.z)};
            s.hi = {std::max(s.hi.x, p.x), std::max(s.hi.y, p.y), std::max(s.hi.z, p.z)};
        }
    }
    return out;
}

// The point of a triangle nearest to p.
Vector3 Nearest(Vector3 p, const std::array<Vector3, 3>& t) {
    const Vector3 a = t[0], b = t[1], c = t[2];
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Whether a ray from p in a slanted direction crosses the triangle (counted for the inside test).
bool Crosses(Vector3 p, const std::array<Vector3, 3>& t) {
    const Vector3 dir{0.8017f, 0.3241f, 0.5022f};
    const Vector3 e1 = t[1] - t[0], e2 = t[2] - t[0];
    const Vector3 h = Vector3::Cross(dir, e2);
    const float det = Vector3::Dot(e1, h);
    if (std::fabs(det) < 1e-9f) return false;
    const Vector3 sv = p - t[0];
    const float u = Vector3::Dot(sv, h) / det;
    if (u < 0 || u > 1) return false;
    const Vector3 q = Vector3::Cross(sv, e1);
    const float w = Vector3::Dot(dir, q) / det;
    if (w < 0 || u + w > 1) return false;
    return Vector3::Dot(e2, q) / det > 0;
}

// Inside the part, or within `gap` of it: by the planes of its faces (for a round part, whose
// faces cut a little inside its curve), by the nearest point of its surface, or by the faces a
// ray from the point crosses (an odd count is inside, whatever the outline's shape).
bool Near(const Solid& s, Vector3 p, float gap) {
    if (s.faces.empty()) return false;
    bool withinPlanes = true;
    for (const auto& f : s.faces) {
        Vector3 n = Vector3::Cross(f[1] - f[0], f[2] - f[0]);
        const float len = n.magnitude();
        if (len < 1e-7f) continue;
        if (Vector3::Dot(n / len, p - f[0]) > gap) {
            withinPlanes = false;
            break;
        }
    }
    if (withinPlanes) return true;
    int crossed = 0;
    for (const auto& f : s.faces) {
        if ((Nearest(p, f) - p).sqrMagnitude() <= gap * gap) return true;
        crossed += Crosses(p, f) ? 1 : 0;
    }
    return crossed % 2 == 1;
}

bool Touch(const Solid& a, const Solid& b, float gap) {
    if (a.lo.x > b.hi.x + gap || b.lo.x > a.hi.x + gap || a.lo.y > b.hi.y + gap || b.lo.y > a.hi.y + gap ||
        a.lo.z > b.hi.z + gap || b.lo.z > a.hi.z + gap)
        return false;
    for (const Vector3& p : a.points)
        if (Near(b, p, gap)) return true;
    for (const Vector3& p : b.points)
        if (Near(a, p, gap)) return true;
    for (const Vector3& p : a.points)  // outlines that are not convex: their corners meet
        for (const Vector3& q : b.points)
            if ((p - q).sqrMagnitude() < gap * gap) return true;
    return false;
}

// The names of the parts that touch nothing joined to the body (the first top part and what
// hangs off it, part by part).
std::vector<std::string> LooseParts(const ModelAsset& model) {
    const std::vector<Solid> solids = SolidsOf(model);
    // Round parts are cut into a few flat faces, so a part resting on a curve may sit a little
    // off them: a gap of a few hundredths of a unit is no gap.
    const float gap = 0.02f + 0.01f * model.bounds.size().y;
    std::vector<bool> joined(model.parts.size(), false);
    for (size_t i = 0; i < model.parts.size(); ++i) joined[i] = model.parts[i].loose;  // apart on purpose
    for (size_t i = 0; i < model.parts.size(); ++i)
        if (!solids[i].points.empty()) {
            joined[i] = true;  // the first part with a shape is the body
            break;
        }
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < model.parts.size(); ++i) {
            if (joined[i]) continue;
            const int parent = model.parts[i].parent;
            if (solids[i].points.empty()) {  // a joint without a shape goes with its parent
                if (parent < 0 || joined[parent]) joined[i] = grew = true;
                continue;
            }
            bool touches = parent >= 0 && joined[parent] && Touch(solids[i], solids[parent], gap);
            for (size_t j = 0; j < model.parts.size() && !touches; ++j)
                touches = joined[j] && static_cast<int>(j) != parent && Touch(solids[i], solids[j], gap);
            if (touches) joined[i] = grew = true;
        }
    }
    std::vector<std::string> loose;
    for (size_t i = 0; i < model.parts.size(); ++i)
        if (!joined[i] && !solids[i].points.empty()) {
            float best = 1e9f;
            std::string to;
            for (size_t j = 0; j < model.parts.size(); ++j)
                if (joined[j])
                    for (const Vector3& p : solids[i].points)
                        for (const Vector3& q : solids[j].points)
                            if ((p - q).magnitude() < best) best = (p - q).magnitude(), to = model.parts[j].name;
            loose.push_back(model.parts[i].name + " (" + std::to_string(best) + " from " + to + ")");
        }
    return loose;
}

const char* AgeName(ModelAge age) {
    switch (age) {
        case ModelAge::Cub: return "cub";
        case ModelAge::Teen: return "teen";
        case ModelAge::Adult: return "adult";
        default: return "as filed";
    }
}

TEST(ModelParts, AFloatingPartIsFoundAndATouchingOneIsNot) {
    Content content(TW_TEST_DATA_DIR);
    auto build = [](float headY) {
        nlohmann::json j = {{"parts",
                             {{{"name", "Body"}, {"shape", "box"}, {"size", {2, 1, 1}}, {"position", {0, 1, 0}}},
                              {{"name", "Head"}, {"parent", "Body"}, {"shape", "ellipsoid"}, {"size", {0.8, 0.8, 0.8}},
                               {"position", {1.2, headY, 0}}}}}};
        std::vector<ContentError> errors;
        auto m = Models::Build(j, "test.json", ModelAge::Adult, errors);
        EXPECT_TRUE(errors.empty());
        return m;
    };
    EXPECT_TRUE(LooseParts(*build(0.6f)).empty()) << "resting on the body's corner";
    const std::vector<std::string> loose = LooseParts(*build(1.4f));
    ASSERT_EQ(loose.size(), 1u) << "half a unit above it";
    EXPECT_EQ(loose[0].rfind("Head (", 0), 0u) << loose[0];
}

TEST(ShippedModels, EveryPartHangsTogetherAtEveryAge) {
    RegisterRenderComponents();
    Models::ClearCache();
    Content content(TW_TEST_DATA_DIR);
    for (const auto& name : Models::Names()) {
        std::vector<ModelAge> ages{ModelAge::Default};
        if (name.rfind("characters/", 0) != 0) ages = {ModelAge::Cub, ModelAge::Teen, ModelAge::Adult};
        for (ModelAge age : ages) {
            auto model = Models::Get(name, age);
            ASSERT_NE(model, nullptr) << name;
            for (const std::string& part : LooseParts(*model))
                ADD_FAILURE() << name << " (" << AgeName(age) << "): " << part << " floats, touching nothing it could hang on";
        }
    }
    Models::ClearCache();
}

}  // namespace
}  // namespace tw::test
