#pragma once
// A liquid pool made from a box placed in a kit: water, quicksand, lava or acid. The object's
// position is the box's top-left corner, its local scale x and y the box's width and depth (so a
// kit stretches a pool by scaling it). Every frame it is in view it rebuilds two meshes from a
// wave height field: the liquid body and a thin coloured band along the surface. It adds a
// trigger box on the physics layer the player body treats as that liquid, and plays pooled
// splashes when something enters or leaves.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/rect.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class EnvironmentWaveSurface : public Behaviour {
public:
    enum class Layers { Water = 0, Sand = 1, Lava = 2, Acid = 3 };
    TW_ENUM_IN_CLASS(Layers, Water, Sand, Lava, Acid)

    struct WaveData {
        // Editor values.
        float waveLength = 0.0f;
        float amplitude = 0.0f;
        float speed = 0.0f;
        float chop = 0.0f;
        // Computed from them at every height-field pass.
        float frequency = 0.0f;
        float phaseOffset = 0.0f;
        float q = 0.0f;
        void Fields(FieldVisitor& v) {
            v("waveLength", waveLength);
            v("amplitude", amplitude);
            v("speed", speed);
            v("chop", chop);
        }
    };

    static constexpr int kInitialHeightFieldSize = 64;
    static constexpr float kSplashSeconds = 3.0f;  // real time an effect stays out of its pool
    static constexpr int kSplashesPerPool = 5;

    // The height field: horizontal position and height of each sample, relative to the corner.
    std::vector<float> waveX = std::vector<float>(kInitialHeightFieldSize, 0.0f);
    std::vector<float> waveY = std::vector<float>(kInitialHeightFieldSize, 0.0f);
    int heightFieldSize = kInitialHeightFieldSize;

    // Editor data.
    std::vector<WaveData> waves;
    Color surfaceColour = Color::white();
    float surfaceThickness = 1.0f;
    std::shared_ptr<Material> surfaceMaterial, waterMaterial;
    float segmentsPerUnit = 0.1f;
    Layers layer = Layers::Water;
    // Where the two meshes draw (the band one order above the liquid).
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Run-time state.
    float elapsed = 0.0f;
    float scale = 0.0f;
    Vector2 bottomLeft;
    std::vector<Vector3> waterVertices;
    std::vector<Vector2> waterUVs;
    std::vector<Vector3> waterSurfaceVertices;
    std::vector<Color> waterSurfaceColors;
    std::shared_ptr<Mesh> waterMesh, surfaceMesh;
    int segments = 0;
    Ref<Camera> cam;
    Ref<BoxCollider2D> m_collider;
    bool isUpdating = false;

    // Parent of the pooled splash effects, shared by every surface.
    static inline Ref<GameObject> pfxContainer;
    static constexpr const char* kPfxContainerName = "WaterSplashPFXContainer";
    static constexpr const char* kWaterMeshName = "WaterMesh";
    static constexpr const char* kSurfaceMeshName = "SurfaceMesh";

    void Fields(FieldVisitor& v) override;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    // Fills waveX and waveY for animation time t.
    void GenerateHeightField(float t);
    // Rebuilds both meshes from the height field.
    void BuildMeshes();
    // Height of the surface at x (relative to the corner); 0 past the last sample.
    float SurfaceHeight(float x, bool snappedHeight) const;
    // The physics layer a pool of this kind sits on.
    static const char* LayerName(Layers layer);
    // The splash template for a kind of liquid, from the round controller; null when it has none.
    static GameObject* SplashTemplate(Layers layer);
    // Splashes of this surface still out of their pool.
    int splashesOut() const { return static_cast<int>(splashes_.size()); }

private:
    void SetUp();
    bool InView(Camera& camera);
    GameObject* MeshChild(const char* name, std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                          int order);
    void Splash(Collider2D& other, const char* waterSound, const char* lavaSound);
    Sequence ReturnSplash(Ref<GameObject> effect);
    static void MakeSplashPools();

    bool setUp_ = false;
    std::vector<Ref<GameObject>> splashes_;
};

}  // namespace tw
