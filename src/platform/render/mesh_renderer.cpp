/*
 * Draws the mesh held by the MeshFilter on the same object: Draw moves the vertices to world space
 * on each call, adjusts the texture coordinates and hands plain arrays to the DrawContext. For
 * content fields the filter turns its mesh pointer into a name with NameFor and back with Lookup,
 * through one table shared by the whole program. That table holds weak pointers, so a name doesn't
 * keep its mesh alive and Lookup gives null once the mesh is gone.
 */
#include "platform/render/mesh_renderer.h"

#include <map>

#include "platform/render/shape_builder.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace tw {
namespace {
struct MeshEntry {
    std::weak_ptr<Mesh> mesh;
};
std::map<std::string, MeshEntry>& MeshNames() {
    static std::map<std::string, MeshEntry> m;
    return m;
}
uint64_t g_meshCounter = 0;
}  // namespace

std::string MeshFilter::NameFor(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return {};
    auto& names = MeshNames();
    // Looks the mesh up by pointer and clears out dead entries on the way, so a living mesh keeps
    // the name it was first given.
    for (auto it = names.begin(); it != names.end();) {
        auto m = it->second.mesh.lock();
        if (!m) { it = names.erase(it); continue; }
        if (m == mesh) return it->first;
        ++it;
    }
    // The counter keeps equal names apart, as in "mesh#1" and "mesh#2", and keeps a registered
    // name from matching the built-in "Quad".
    std::string name = (mesh->name.empty() ? "mesh" : mesh->name) + "#" + std::to_string(++g_meshCounter);
    names[name] = {mesh};
    return name;
}

std::shared_ptr<Mesh> MeshFilter::Lookup(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name == "Quad") {
        static std::shared_ptr<Mesh> quad = Mesh::Quad();
        return quad;
    }
    auto it = MeshNames().find(name);
    return it == MeshNames().end() ? nullptr : it->second.mesh.lock();
}

void MeshFilter::Fields(FieldVisitor& v) {
    Component::Fields(v);
    std::string before = mesh ? (mesh == Lookup("Quad") ? "Quad" : NameFor(mesh)) : std::string();
    std::string name = before;
    v("mesh", name);
    // An unchanged name leaves the pointer as it is; a changed name that isn't found sets the mesh
    // to null.
    if (name != before) mesh = Lookup(name);
}

Bounds MeshRenderer::bounds() const {
    MeshFilter* f = GetComponent<MeshFilter>();
    if (!f || !f->mesh || f->mesh->vertices().empty()) return Bounds(transform()->position(), {0, 0, 0});
    Bounds local = f->mesh->bounds();
    if (local.extents == Vector3{0, 0, 0}) {
        // Bounds never computed: take the vertices as they are.
        Mesh copy = *f->mesh;
        copy.RecalculateBounds();
        local = copy.bounds();
    }
    Matrix4x4 m = LocalToWorldMatrix(transform());
    Vector3 lo = local.min(), hi = local.max();
    // Corner 0 starts the box and the bits of i pick the others: 5 is (hi.x, lo.y, hi.z). Under
    // rotation a corner other than lo or hi can be the outermost, so all eight are needed.
    Bounds b(m.MultiplyPoint3x4(lo), {0, 0, 0});
    for (int i = 1; i < 8; ++i)
        b.Encapsulate(m.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return b;
}

void MeshRenderer::Draw(DrawContext& ctx) {
    MeshFilter* f = GetComponent<MeshFilter>();
    if (!f || !f->mesh) return;
    const Mesh& mesh = *f->mesh;
    size_t n = mesh.vertices().size();
    if (n == 0) return;
    Matrix4x4 m = LocalToWorldMatrix(transform());
    world_.resize(n);
    for (size_t i = 0; i < n; ++i) world_[i] = m.MultiplyPoint3x4(mesh.vertices()[i]);
    // Colours count just when there is one per vertex; the texture below has the same condition on
    // its coordinates.
    const Color* colors = mesh.colors().size() == n ? mesh.colors().data() : nullptr;
    const Texture* tex = nullptr;
    const Vector2* uv = nullptr;
    BlendMode blend = BlendMode::Alpha;
    if (sharedMaterial) {
        blend = sharedMaterial->blend;
        auto t = sharedMaterial->mainTexture();
        if (t && mesh.uv().size() == n) {
            tex = t.get();
            Vector2 off = sharedMaterial->mainTextureOffset(), sc = sharedMaterial->GetTextureScale("_MainTex");
            uv_.resize(n);
            // Images run top to bottom; texture coordinates run bottom to top.
            for (size_t i = 0; i < n; ++i) {
                Vector2 t0 = mesh.uv()[i];
                // With scale 2 and offset 0.1, a coordinate of 0.25 becomes 0.6 and is then
                // flipped to 0.4.
                uv_[i] = {t0.x * sc.x + off.x, 1.0f - (t0.y * sc.y + off.y)};
            }
            uv = uv_.data();
        }
    }
    ctx.Triangles(world_.data(), colors, uv, n, mesh.triangles().data(), mesh.triangles().size(), tex, blend, tint());
}

}  // namespace tw
