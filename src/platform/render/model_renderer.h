#pragma once
// Draws a procedural model by name, flat-shaded by a fixed light, its triangles sorted back to
// front (painter's algorithm) with back faces culled. Parts can be posed on top of the model's
// rest pose (by name: "Head", "Tail", ...), which animation drives through the "poses" field;
// "rootPose" moves the whole model about its feet inside its object, so a clip can bob, lean or
// squash any model while code owns the object's own transform ("rootPose.position.y").
// Among other drawables a model sorts by the point under its middle at the bottom of its box
// (where it stands), so under a camera looking down a tall tree behind an animal stays behind it.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/drawable.h"
#include "platform/render/model.h"

namespace tw {

struct PartPose {
    std::string part;
    Vector3 position{0, 0, 0};  // added to the part's rest position
    Vector3 rotation{0, 0, 0};  // Euler degrees after its rest rotation
    Vector3 scale{1, 1, 1};     // times its rest scale
    void Fields(FieldVisitor& v) {
        v("part", part);
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }
};

class ModelRenderer : public Drawable {
public:
    std::string model;
    ModelAge age = ModelAge::Default;  // Default: the age the model file gives
    bool flipX = false;                // face -x
    float ambient = 0.6f;              // light on faces turned away from the sun
    std::vector<PartPose> poses;
    PartPose rootPose;  // its part name is not used

    // The model being drawn (loaded on first use), or null when it cannot be built.
    const ModelAsset* asset();
    // The pose of a part, added on first use; null when the model has no such part.
    PartPose* Pose(std::string_view part);
    bool HasPart(std::string_view part);
    // A part's position in the world (its node's origin).
    Vector3 PartPosition(std::string_view part);

    // The direction light comes from (towards the light), shared by every model.
    static inline Vector3 lightDirection{-0.45f, 0.8f, -0.55f};

    Bounds bounds() const override;
    float SortDepth(const DrawContext& ctx) const override;
    void Draw(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override;

private:
    void PartMatrices(std::vector<Matrix4x4>& out);
    Matrix4x4 RootMatrix() const;
    std::shared_ptr<const ModelAsset> asset_;
    std::string loadedName_;
    ModelAge loadedAge_ = ModelAge::Default;
    bool failed_ = false;
    std::vector<Matrix4x4> world_;
    struct Tri {
        Vector3 a, b, c;
        Color color;
        float depth;
    };
    std::vector<Tri> tris_;
};

}  // namespace tw
