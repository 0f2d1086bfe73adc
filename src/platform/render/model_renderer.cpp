/*
 * Draws a low-poly model as one list of flat-coloured triangles, sorted on the CPU from far to
 * near. The asset is fetched on first use, and matrices are rebuilt from the rest pose plus the
 * current poses whenever they are needed. Drawing, bounds and part lookups share the same root
 * matrix, so they agree on where the model stands. PartMatrices must fill world_ before it is
 * read.
 */
#include "platform/render/model_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/shape_builder.h"
#include "platform/scene/transform.h"

namespace tw {

// Compares the public model and age with the last ones requested, so assigning either field is
// enough to swap models. A failed load is remembered, so Models::Get isn't called again each frame
// until one of them changes.
const ModelAsset* ModelRenderer::asset() {
    if (model != loadedName_ || age != loadedAge_) {
        loadedName_ = model;
        loadedAge_ = age;
        asset_.reset();
        failed_ = false;
    }
    if (!asset_ && !failed_ && !model.empty()) {
        asset_ = Models::Get(model, age);
        failed_ = !asset_;
    }
    return asset_.get();
}

// Finds or adds the pose entry for a part; null if the model has no such part. The pointer goes
// into a vector, so adding another pose can invalidate it: use it at once.
PartPose* ModelRenderer::Pose(std::string_view part) {
    for (PartPose& p : poses)
        if (p.part == part) return &p;
    const ModelAsset* a = asset();
    if (!a || a->FindPart(part) < 0) return nullptr;
    poses.push_back({std::string(part)});
    return &poses.back();
}

bool ModelRenderer::HasPart(std::string_view part) {
    const ModelAsset* a = asset();
    return a && a->FindPart(part) >= 0;
}

Matrix4x4 ModelRenderer::RootMatrix() const {
    Matrix4x4 root = LocalToWorldMatrix(transform());
    // Applied outside rootPose, so the flip mirrors that too: a rootPose x of 1 ends up at -1.
    if (flipX) root = root * Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), {-1, 1, 1});
    return root * Matrix4x4::TRS(rootPose.position, Quaternion::Euler(rootPose.rotation), rootPose.scale);
}

void ModelRenderer::PartMatrices(std::vector<Matrix4x4>& out) {
    const ModelAsset* a = asset();
    out.clear();
    if (!a) return;
    Matrix4x4 root = RootMatrix();
    out.resize(a->parts.size());
    for (size_t i = 0; i < a->parts.size(); ++i) {
        const ModelPart& p = a->parts[i];
        Vector3 pos = p.position, scale = p.scale;
        Quaternion rot = p.rotation;
        // Offsets add to the rest pose, and the extra rotation turns about the part's own rested
        // axes. Several entries for one part accumulate.
        for (const PartPose& pose : poses)
            if (pose.part == p.name) {
                pos += pose.position;
                rot = rot * Quaternion::Euler(pose.rotation);
                scale = Vector3::Scale(scale, pose.scale);
            }
        Matrix4x4 local = Matrix4x4::TRS(pos, rot, scale);
        // Needs parents listed before children, so that out[p.parent] is already final.
        out[i] = (p.parent < 0 ? root : out[p.parent]) * local;
    }
}

Vector3 ModelRenderer::PartPosition(std::string_view part) {
    const ModelAsset* a = asset();
    int i = a ? a->FindPart(part) : -1;
    if (i < 0) return transform()->position();
    PartMatrices(world_);
    // This is the node's origin, not the shape's centre, as the shape's offset is baked into the
    // vertices.
    return world_[i].MultiplyPoint3x4({0, 0, 0});
}

Bounds ModelRenderer::bounds() const {
    auto* self = const_cast<ModelRenderer*>(this);
    const ModelAsset* a = self->asset();
    if (!a) return Bounds(transform()->position(), {0, 0, 0});
    Matrix4x4 root = RootMatrix();
    // Poses may swing parts a little outside the rest box.
    Vector3 lo = a->bounds.min(), hi = a->bounds.max();
    Vector3 pad = a->bounds.extents * 0.25f;
    lo -= pad;
    hi += pad;
    Bounds b(root.MultiplyPoint3x4(lo), {0, 0, 0});
    // The bits of i pick a corner: 5 gives hi.x, lo.y, hi.z. All eight are needed because the root
    // may rotate the box.
    for (int i = 1; i < 8; ++i) b.Encapsulate(root.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return b;
}

float ModelRenderer::SortDepth(const DrawContext& ctx) const {
    Bounds b = bounds();
    return ctx.Depth({b.center.x, b.min().y, b.center.z});
}

void ModelRenderer::Draw(DrawContext& ctx) {
    const ModelAsset* a = asset();
    if (!a) return;
    PartMatrices(world_);
    Vector3 light = lightDirection.normalized();
    float diffuse = 1.0f - ambient + 0.08f;
    tris_.clear();
    for (size_t i = 0; i < a->parts.size(); ++i) {
        const ModelPart& p = a->parts[i];
        const Matrix4x4& m = world_[i];
        bool mirrored = m.determinant3x3() < 0;
        // The length of the x column is the part's world scale, turning the bias from model to
        // world units.
        float bias = p.depthBias * Vector3(m.m[0][0], m.m[1][0], m.m[2][0]).magnitude();
        const auto& v = p.vertices;
        const auto& t = p.triangles;
        for (size_t k = 0; k + 2 < t.size(); k += 3) {
            Vector3 A = m.MultiplyPoint3x4(v[t[k]]), B = m.MultiplyPoint3x4(v[t[k + 1]]), C = m.MultiplyPoint3x4(v[t[k + 2]]);
            Vector3 n = Vector3::Cross(B - A, C - A);
            // Mirroring reverses the winding, so the normal would point inwards.
            if (mirrored) n = -n;
            Vector3 toFace = ctx.orthographic ? ctx.cameraForward : A - ctx.cameraPosition;
            // Also drops edge-on and zero-area triangles, so the normal normalized below has a
            // length.
            if (Vector3::Dot(n, toFace) >= 0) continue;  // turned away
            Color c = p.triangleColors[k / 3];
            if (!p.unlit) {
                float lit = ambient + diffuse * std::max(0.0f, Vector3::Dot(n.normalized(), light));
                lit = std::min(lit, 1.12f);
                c = {std::min(1.0f, c.r * lit), std::min(1.0f, c.g * lit), std::min(1.0f, c.b * lit), c.a};
            }
            float depth = ctx.Depth((A + B + C) / 3.0f) - bias;
            if (mirrored) std::swap(B, C);
            tris_.push_back({A, B, C, c, depth});
        }
    }
    // Stable, so triangles of equal depth keep part order and don't flicker.
    std::stable_sort(tris_.begin(), tris_.end(), [](const Tri& x, const Tri& y) { return x.depth > y.depth; });
    thread_local std::vector<Vector3> pos;
    thread_local std::vector<Color> col;
    thread_local std::vector<int> idx;
    pos.clear();
    col.clear();
    idx.clear();
    for (const Tri& tr : tris_) {
        int b = static_cast<int>(pos.size());
        pos.insert(pos.end(), {tr.a, tr.b, tr.c});
        col.insert(col.end(), {tr.color, tr.color, tr.color});
        idx.insert(idx.end(), {b, b + 1, b + 2});
    }
    ctx.Triangles(pos.data(), col.data(), nullptr, pos.size(), idx.data(), idx.size(), nullptr,
                  blend(), tint());
}

void ModelRenderer::Fields(FieldVisitor& v) {
    Drawable::Fields(v);
    v("model", model);
    v("age", age);
    v("flipX", flipX);
    v("ambient", ambient);
    v("poses", poses);
    v("rootPose", rootPose);
}

}  // namespace tw
