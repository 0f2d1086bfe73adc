#pragma once
// MeshFilter holds a mesh; MeshRenderer draws the mesh of its object with its material: vertex
// colours (white when the mesh has none) times "_Color", textured by "_MainTex" with its offset
// and scale. Triangles are drawn in list order.
// In content, "mesh" names a built-in mesh ("Quad") or a mesh registered in code.
#include <memory>
#include <string>

#include "platform/render/drawable.h"
#include "platform/render/mesh.h"

namespace tw {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh>& sharedMesh() { return mesh; }
    void Fields(FieldVisitor& v) override;

    // Meshes by name, so copies of an object share its mesh as the original did.
    static std::string NameFor(const std::shared_ptr<Mesh>& mesh);
    static std::shared_ptr<Mesh> Lookup(const std::string& name);
};

class MeshRenderer : public Drawable {
public:
    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override { Drawable::Fields(v); }

private:
    std::vector<Vector3> world_;
    std::vector<Vector2> uv_;
};

}  // namespace tw
