#pragma once
// A CPU particle system. Particles are born by a rate over time and by bursts, from a point, a
// circle, a cone (around the local +y axis) or a box, with a random lifetime, speed, size and
// colour between two values; gravity pulls them by gravityModifier; they fade and shrink over
// their life if asked. They live in the system's own space (they follow it) or in the world.
#include <cstdint>
#include <vector>

#include "platform/anim/gradient.h"
#include "platform/render/drawable.h"

namespace tw {

enum class ParticleSystemSimulationSpace { Local, World };
TW_ENUM(ParticleSystemSimulationSpace, Local, World)
enum class ParticleSystemShapeType { Point, Circle, Cone, Box };
TW_ENUM(ParticleSystemShapeType, Point, Circle, Cone, Box)
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
TW_ENUM(ParticleSystemStopBehavior, StopEmittingAndClear, StopEmitting)
enum class ParticleLook { Circle, Square, Diamond, Star };
TW_ENUM(ParticleLook, Circle, Square, Diamond, Star)

// A value picked at random between min and max when a particle is born ({"min": 1, "max": 2}).
struct MinMaxCurve {
    float min = 1, max = 1;
    MinMaxCurve() = default;
    MinMaxCurve(float constant) : min(constant), max(constant) {}  // NOLINT: as game code writes it
    MinMaxCurve(float lo, float hi) : min(lo), max(hi) {}
    float constant() const { return max; }
    void Fields(FieldVisitor& v) { v("min", min); v("max", max); }
};

// A colour picked at random between two colours ({"min": "#FF0000", "max": "#FFFF00"}).
struct MinMaxGradient {
    Color min = Color::white(), max = Color::white();
    MinMaxGradient() = default;
    MinMaxGradient(Color c) : min(c), max(c) {}  // NOLINT
    MinMaxGradient(Color lo, Color hi) : min(lo), max(hi) {}
    Color color() const { return max; }
    void Fields(FieldVisitor& v) { v("min", min); v("max", max); }
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;         // 0 = every interval for ever
    float interval = 0.01f;
    void Fields(FieldVisitor& v) {
        v("time", time);
        v("count", count);
        v("cycles", cycles);
        v("interval", interval);
    }
};

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    Color startColor = Color::white();
    float rotation = 0;  // degrees
    uint32_t randomSeed = 0;
    float age() const { return startLifetime - remainingLifetime; }
};

class ParticleSystem : public Drawable {
public:
    // Main settings.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;  // plays from the start whenever it becomes active and enabled
    float startDelay = 0.0f;
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    MinMaxCurve startRotation{0.0f};
    MinMaxGradient startColor;
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle in degrees
    Vector3 boxSize{1, 1, 1};
    // Over the lifetime.
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    float endSizeMultiplier = 1.0f;  // size at death relative to birth, linear
    float rotationSpeed = 0.0f;      // degrees per second
    ParticleLook look = ParticleLook::Circle;

    // Control. withChildren reaches the particle systems of the children too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsAlive(bool withChildren = true) const;  // emitting or with particles left
    void Emit(int count);
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    // Copies the live particles into out (resized as needed); returns how many.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first `size` (all when negative); those with no
    // lifetime left die at once.
    void SetParticles(const std::vector<Particle>& particles, int size = -1);

    // Births and deaths since the system was made, for tests and the harness.
    uint64_t totalBorn() const { return born_; }
    uint64_t totalDied() const { return died_; }

    // One step of the simulation (the frame's time, scaled or not, comes from Update).
    void Step(float dt);

    void OnConstructed() override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    // Content and the harness call these (no arguments: with children, stop emitting).
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    void ClearAll() { Clear(true); }

private:
    void EmitOne();
    int ParticleBound() const;  // how many its settings can keep alive at once, at most maxParticles
    float Rand01();
    float Pick(const MinMaxCurve& c) { return c.min + (c.max - c.min) * Rand01(); }
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn&& fn);

    // Cycles fired per burst this loop. Systems have a burst or two: those live inline.
    class BurstCycles {
    public:
        void Reset(size_t count);
        size_t size() const { return size_; }
        int& operator[](size_t i) { return size_ <= kInline ? inline_[i] : more_[i]; }

    private:
        static constexpr size_t kInline = 4;
        int inline_[kInline] = {};
        std::vector<int> more_;
        size_t size_ = 0;
    };
    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float rateCarry_ = 0.0f;
    bool loopStarted_ = false;  // the last step wrapped round to a new loop
    BurstCycles burstCycles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    uint32_t rng_ = 0x9E3779B9u;
    uint64_t born_ = 0, died_ = 0;
};

}  // namespace tw
