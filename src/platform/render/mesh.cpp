/*
 * Empties a mesh, measures its box and builds the unit quad; changing the vertices doesn't update
 * bounds_, so RecalculateBounds has to be called afterwards, as Quad does.
 */
#include "platform/render/mesh.h"

namespace tw {

void Mesh::Clear() {
    vertices_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a vertex instead of zero keeps the origin out of the box of a mesh that lies
    // away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

std::shared_ptr<Mesh> Mesh::Quad() {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    m->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
    m->SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    m->SetTriangles({0, 2, 1, 2, 3, 1});
    m->RecalculateBounds();
    return m;
}

}  // namespace tw
