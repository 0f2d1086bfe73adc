/*
 * Models a liquid surface as a sum of moving waves and draws it as two meshes. SetUp sizes the
 * buffers once, adds the trigger and looks for a camera; after that Update advances the clock
 * while the pool is in view and runs GenerateHeightField before BuildMeshes, which reads waveX and
 * waveY. Objects crossing the trigger reach Splash, which borrows an effect from pools shared by
 * all surfaces. ReturnSplash gives it back after a wait, or OnDisable does so earlier.
 */
#include "dressing/environment_wave_surface.h"

#include <algorithm>
#include <cmath>

#include "core/camera/camera_script.h"
#include "core/game_controller.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "util/pool_manager.h"

namespace tw {

namespace {
// A pool wider than this many samples is a content mistake (a scale typed in the wrong unit);
// it is drawn with this many instead of allocating without end.
constexpr int kMaxSegments = 4096;
constexpr float kTwoPi = 6.28318530717958647692f;

// The factor by which a child cancels an inherited scale: 4 gives 0.25. A scale within 1e-6 of
// zero gives 1 rather than a huge or infinite factor.
float SafeInverse(float s) { return std::fabs(s) > 1e-6f ? 1.0f / s : 1.0f; }
}  // namespace

void EnvironmentWaveSurface::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("waves", waves);
    v("surfaceColour", surfaceColour);
    v("surfaceThickness", surfaceThickness);
    VisitMaterial(v, "surfaceMaterial", surfaceMaterial);
    VisitMaterial(v, "waterMaterial", waterMaterial);
    v("segmentsPerUnit", segmentsPerUnit);
    v("layer", layer);
    v("sortingLayerName", sortingLayerName);
    v("sortingOrder", sortingOrder);
}

const char* EnvironmentWaveSurface::LayerName(Layers kind) {
    switch (kind) {
        case Layers::Water: return "Water";
        case Layers::Sand: return "Sand";
        case Layers::Lava: return "Lava";
        case Layers::Acid: return "Death";  // acid kills at a touch, like any death collider
    }
    return "Water";
}

// Picks the name the controller holds for this kind and asks the current content for its template.
// A missing controller, name or content gives null, which the callers take to mean that this kind
// has no splash.
GameObject* EnvironmentWaveSurface::SplashTemplate(Layers kind) {
    GameController* gc = GameController::instance;
    if (!gc) return nullptr;
    const std::string* name = nullptr;
    switch (kind) {
        case Layers::Water: name = &gc->waterPFXPrefab; break;
        case Layers::Sand: name = &gc->sandPFXPrefab; break;
        case Layers::Lava: name = &gc->lavaPFXPrefab; break;
        case Layers::Acid: name = &gc->acidPFXPrefab; break;
    }
    if (!name || name->empty()) return nullptr;
    Content* content = Content::Current();
    return content ? content->Template(*name) : nullptr;
}

void EnvironmentWaveSurface::Start() { SetUp(); }

GameObject* EnvironmentWaveSurface::MeshChild(const char* childName, std::shared_ptr<Mesh>& mesh,
                                              const std::shared_ptr<Material>& material, int order) {
    // A copy of a live pool brings its children along: reuse them, but never share their mesh.
    Transform* existing = transform()->Find(childName);
    GameObject* child = existing ? existing->gameObject() : gameObject()->scene()->CreateGameObject(childName, transform());
    Transform* t = child->transform();
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(Quaternion::identity());
    Vector3 s = transform()->lossyScale();
    // The vertices are built at the pool's full width and depth, so the child must undo the scale
    // it inherits. Without this an unparented pool scaled to 20 would be drawn 20 x 20 = 400 wide.
    t->SetLocalScale({SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)});
    auto* filter = child->GetComponent<MeshFilter>();
    if (!filter) filter = child->AddComponent<MeshFilter>();
    auto* renderer = child->GetComponent<MeshRenderer>();
    if (!renderer) renderer = child->AddComponent<MeshRenderer>();
    mesh = std::make_shared<Mesh>();
    mesh->name = childName;
    filter->mesh = mesh;
    renderer->sharedMaterial = material;
    renderer->sortingLayerName = sortingLayerName;
    renderer->sortingOrder = order;
    return child;
}

// Width, depth and sample count are read from the local scale here and not again, so rescaling the
// pool later does not rebuild its buffers.
void EnvironmentWaveSurface::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    Vector3 size = transform()->localScale();
    bottomLeft = {-size.x, -size.y};

    MeshChild(kWaterMeshName, waterMesh, waterMaterial, sortingOrder);
    MeshChild(kSurfaceMeshName, surfaceMesh, surfaceMaterial, sortingOrder + 1);

    // One sample for each 1 / segmentsPerUnit of width, rounded up: at 0.1 a pool 25 wide asks for
    // 2.5 and gets 3.
    float wanted = std::ceil(segmentsPerUnit * size.x);
    if (!(wanted <= kMaxSegments)) {  // also catches NaN
        Debug::LogWarning("EnvironmentWaveSurface on '" + gameObject()->name() + "': " + std::to_string(wanted) +
                          " samples asked for (width " + std::to_string(size.x) + " x segmentsPerUnit " +
                          std::to_string(segmentsPerUnit) + "); using " + std::to_string(kMaxSegments));
        wanted = static_cast<float>(kMaxSegments);
    }
    // Two samples are the fewest that make a quad, so a pool 5 wide at 0.1 gets 2, not 1. The cast
    // has to follow the clamp, because converting a float too large for int is undefined.
    segments = std::max(2, static_cast<int>(wanted));
    // Four vertices for each gap between samples: 3 samples make 2 quads and 8 vertices.
    // Neighbouring quads share none, so each can carry the whole texture from 0 to 1.
    size_t buffer = static_cast<size_t>(4 * segments - 4);
    waterVertices.assign(buffer, Vector3::zero());
    waterUVs.assign(buffer, Vector2::zero());
    waterSurfaceVertices.assign(buffer, Vector3::zero());
    waterSurfaceColors.assign(buffer, surfaceColour);
    waveX.assign(static_cast<size_t>(segments), 0.0f);
    waveY.assign(static_cast<size_t>(segments), 0.0f);
    heightFieldSize = segments;
    scale = size.x;

    auto* box = GetComponent<BoxCollider2D>();
    if (!box) box = gameObject()->AddComponent<BoxCollider2D>();
    // The box is in local units and the object's scale stretches it. A unit square centred on
    // (0.5, -0.5) therefore reaches right and down from the corner by the pool's width and depth.
    box->SetSize({1.0f, 1.0f});
    box->SetOffset({0.5f, -0.5f});
    box->SetIsTrigger(true);
    m_collider = box;

    gameObject()->SetLayer(std::string_view(LayerName(layer)));

    if (CameraScript* follow = CameraScript::instance) {
        cam = follow->m_cam ? follow->m_cam.get() : follow->GetComponent<Camera>();
    }
    if (!cam) cam = Camera::main();  // a scene without the run camera (galleries, tools)

    // The container is static: the first surface set up stocks the pools for every kind, and later
    // ones skip this while it lives.
    if (!pfxContainer) MakeSplashPools();

    // Draw the resting surface at once, so a pool is never seen empty.
    GenerateHeightField(elapsed);
    BuildMeshes();
}

void EnvironmentWaveSurface::MakeSplashPools() {
    Scene* scene = Scene::Current();
    if (!scene) return;
    GameObject* container = scene->CreateGameObject(kPfxContainerName);
    pfxContainer = container;
    const Layers order[] = {Layers::Acid, Layers::Lava, Layers::Water, Layers::Sand};
    // At most 5 x 4 = 20 effects are made and recycled at once, ready for Splash to draw on. A
    // kind without a template is left out.
    for (int i = 0; i < kSplashesPerPool; ++i)
        for (Layers kind : order)
            if (GameObject* prefab = SplashTemplate(kind))
                PoolManager::Recycle(PoolManager::ForceCreate(prefab, container->transform()));
}

// The run camera is judged by the camera script's own test, any other by its frustum. Both use the
// bounds of the trigger box, which do not include wave crests above its top edge.
bool EnvironmentWaveSurface::InView(Camera& camera) {
    if (!m_collider) return false;
    Bounds bounds = m_collider->bounds();
    CameraScript* follow = CameraScript::instance;
    if (follow && follow->m_cam.get() == &camera) return follow->CheckPointInCamera(bounds);
    return GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(camera), bounds);
}

void EnvironmentWaveSurface::Update() {
    if (!setUp_) return;
    if (!cam) {
        // The run camera may come to life after the pool (the rig starts switched off).
        if (CameraScript* follow = CameraScript::instance) cam = follow->m_cam.get();
        if (!cam) cam = Camera::main();
    }
    Camera* camera = cam.get();
    if (!camera || !camera->isActiveAndEnabled()) return;
    // The clock stops along with the meshes, so a pool coming back into view goes on from the same
    // phase instead of jumping ahead.
    if (!InView(*camera)) {
        isUpdating = false;
        return;
    }
    isUpdating = true;
    elapsed += Time::deltaTime;
    GenerateHeightField(elapsed);
    BuildMeshes();
}

// Derives each wave's constants afresh, so changed editor values take effect at the next pass,
// then lays the samples out evenly and displaces them wave by wave.
void EnvironmentWaveSurface::GenerateHeightField(float t) {
    const float count = static_cast<float>(waves.size());
    for (WaveData& w : waves) {
        if (w.waveLength > 0.0f) {
            w.frequency = kTwoPi / w.waveLength;
            // Angle gained per unit of time. With waveLength 10 and speed 2 the frequency is about
            // 0.628 and this about 1.257, a full cycle every 5 units. It is added to the angle, so
            // a positive speed moves the crests towards smaller x.
            w.phaseOffset = w.frequency * w.speed;
            // The amplitude cancels out when q is applied below, so the sideways shift peaks at
            // chop / (frequency * count): chop 0.5 and waveLength 10 with two waves give about
            // 0.4. While chop stays between 0 and the number of waves, samples do not overtake
            // each other, which the left-to-right scan in SurfaceHeight relies on.
            float denom = w.amplitude * w.frequency * count;
            // A wave without height has no chop either (and must not divide by zero).
            w.q = denom != 0.0f ? w.chop / denom : 0.0f;
        } else {
            w.frequency = w.phaseOffset = w.q = 0.0f;
        }
    }
    const int n = std::min<int>(heightFieldSize, static_cast<int>(std::min(waveX.size(), waveY.size())));
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the last sample on the far edge: 3 samples over a width of 20
        // start at 0, 10 and 20.
        waveX[i] = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) * scale : 0.0f;
        waveY[i] = 0.0f;
    }
    for (int i = 0; i < n; ++i) {
        for (const WaveData& w : waves) {
            if (w.frequency == 0.0f) continue;  // a wave without a length contributes nothing
            // Uses the x already moved by the waves before this one.
            float angle = waveX[i] * w.frequency + w.phaseOffset * t;
            waveX[i] += w.amplitude * w.q * std::cos(angle);
            waveY[i] += w.amplitude * std::sin(angle);
        }
    }
}

void EnvironmentWaveSurface::BuildMeshes() {
    const int n = heightFieldSize;
    const size_t quads = n > 1 ? static_cast<size_t>(n - 1) : 0;
    if (waterVertices.size() < quads * 4 || waterSurfaceVertices.size() < quads * 4 ||
        waveX.size() < static_cast<size_t>(n) || waveY.size() < static_cast<size_t>(n))
        return;  // not set up yet
    const float b = bottomLeft.y;
    const float th = surfaceThickness;
    for (size_t j = 0; j < quads; ++j) {
        // Both top corners take the left sample's height, so the liquid is drawn as flat steps,
        // the same heights SurfaceHeight gives when snapped. The last sample supplies only its x.
        float x0 = waveX[j], x1 = waveX[j + 1], h = waveY[j];
        size_t k = j * 4;
        waterVertices[k + 0] = {x0, h, 0.0f};
        waterVertices[k + 1] = {x1, h, 0.0f};
        waterVertices[k + 2] = {x0, b, 0.0f};
        waterVertices[k + 3] = {x1, b, 0.0f};
        waterUVs[k + 0] = {0.0f, 1.0f};
        waterUVs[k + 1] = {1.0f, 1.0f};
        waterUVs[k + 2] = {0.0f, 0.0f};
        waterUVs[k + 3] = {1.0f, 0.0f};
        // surfaceThickness is half the band's height: 1 gives a band 2 units tall, centred on the
        // surface.
        waterSurfaceVertices[k + 0] = {x0, h + th, -0.1f};
        waterSurfaceVertices[k + 1] = {x1, h + th, -0.1f};
        waterSurfaceVertices[k + 2] = {x0, h - th, -0.1f};
        waterSurfaceVertices[k + 3] = {x1, h - th, -0.1f};
        for (size_t c = 0; c < 4; ++c) waterSurfaceColors[k + c] = surfaceColour;
    }
    auto fill = [&](Mesh& mesh, const std::vector<Vector3>& vertices) {
        auto& v = mesh.EditVertices();
        v.assign(vertices.begin(), vertices.begin() + static_cast<long>(quads * 4));
        auto& tris = mesh.EditTriangles();
        tris.clear();
        tris.reserve(quads * 6);
        for (size_t j = 0; j < quads; ++j) {
            int o = static_cast<int>(j * 4);
            // The corners run top left, top right, bottom left, bottom right. Both triangles wind
            // the same way, so the two halves of a quad face the same side.
            tris.insert(tris.end(), {o, o + 1, o + 2, o + 2, o + 1, o + 3});
        }
    };
    if (waterMesh) {
        fill(*waterMesh, waterVertices);
        waterMesh->EditUVs().assign(waterUVs.begin(), waterUVs.begin() + static_cast<long>(quads * 4));
        // The waves have just moved the vertices, so bounds from the last build no longer fit.
        waterMesh->RecalculateBounds();
    }
    if (surfaceMesh) {
        fill(*surfaceMesh, waterSurfaceVertices);
        surfaceMesh->EditColors().assign(waterSurfaceColors.begin(),
                                         waterSurfaceColors.begin() + static_cast<long>(quads * 4));
        surfaceMesh->RecalculateBounds();
    }
}

// Finds the first sample to the right of x and works on the gap before it. With samples at 0 and
// 10 of heights 1 and 3, x = 4 gives 1 when snapped and 1 + 2 * 0.4 = 1.8 otherwise. An x before
// the first sample continues the first gap's slope; one exactly on the last sample already gives
// 0.
float EnvironmentWaveSurface::SurfaceHeight(float x, bool snappedHeight) const {
    const int n = std::min<int>(heightFieldSize, static_cast<int>(std::min(waveX.size(), waveY.size())));
    for (int i = 0; i + 1 < n; ++i) {
        if (waveX[i + 1] <= x) continue;
        if (snappedHeight) return waveY[i];
        float span = waveX[i + 1] - waveX[i];
        float f = span != 0.0f ? (x - waveX[i]) / span : 0.0f;
        return waveY[i] + (waveY[i + 1] - waveY[i]) * f;
    }
    return 0.0f;
}

void EnvironmentWaveSurface::OnTriggerEnter2D(Collider2D& other) { Splash(other, "Splash_In", "Fireball_Enter"); }

void EnvironmentWaveSurface::OnTriggerExit2D(Collider2D& other) { Splash(other, "Splash_Out", "Fireball_Exit"); }

void EnvironmentWaveSurface::Splash(Collider2D& other, const char* waterSound, const char* lavaSound) {
    GameObject* prefab = SplashTemplate(layer);
    if (!prefab) return;
    if (!pfxContainer) MakeSplashPools();  // the container went with an earlier scene
    if (!pfxContainer) return;
    Vector3 from = other.transform()->position();
    // The object supplies the place along the pool and the pool's top edge the height, so the
    // effect sits at the resting surface however deep the object's own origin is.
    Vector3 at{from.x, transform()->position().y, from.z};
    GameObject* effect = PoolManager::Get(prefab, at, pfxContainer->transform());
    if (!effect) return;
    // A reused effect may still hold the end of its last splash: start it afresh.
    for (ParticleSystem* ps : effect->GetComponentsInChildren<ParticleSystem>()) {
        ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Play(false);
    }
    // Sand and acid get the effect but no sound here.
    if (layer == Layers::Water) Audio::PlayAt(waterSound, at);
    else if (layer == Layers::Lava) Audio::PlayAt(lavaSound, at);
    // Listed for as long as it is out, so that OnDisable can find it if the wait is cut short.
    splashes_.push_back(effect);
    StartCoroutine(ReturnSplash(effect));
}

// The Ref is taken by value because the sequence outlives the call that started it. It is tested
// after the wait, since the effect may have gone with its scene by then.
Sequence EnvironmentWaveSurface::ReturnSplash(Ref<GameObject> effect) {
    co_await WaitRealSeconds{kSplashSeconds};
    // Off the list before it is recycled, so OnDisable cannot hand the same splash back a second
    // time.
    std::erase(splashes_, effect);
    if (effect) PoolManager::Recycle(effect.get());
}

void EnvironmentWaveSurface::OnDisable() {
    // The return sequences stop with this surface (a kit going back to its pool): hand their
    // effects back now rather than leave them out of the pool for good.
    std::vector<Ref<GameObject>> out;
    // Emptying the member first means that anything set off by the recycling below finds no splash
    // left to return.
    out.swap(splashes_);
    for (const Ref<GameObject>& effect : out)
        if (effect && effect->activeSelf()) PoolManager::Recycle(effect.get());
}

}  // namespace tw
