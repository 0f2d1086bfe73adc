/*
 * Simulates particles on the CPU and draws them as flat shapes facing the camera. Update scales
 * the frame time and passes it to Step, which ages and moves the living particles, then adds
 * births from the rate and the bursts through Emit. The playing, paused and emitting flags decide
 * how far Step goes, so particles can outlive a stopped emitter. Control calls can cover a whole
 * hierarchy through WalkSystems. Bounds and Draw read the same particle list and convert local
 * positions to world space only then.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/render/camera.h"
#include "platform/render/shape_builder.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

namespace {
// Every particle system on g and below it, active or not, parents first; stops when fn returns
// true. Walks the hierarchy in place, by index, so nothing is allocated (coins stop theirs each
// time they are enabled) and a callback that adds children or components breaks nothing.
template <class Fn>
bool WalkSystems(const GameObject& g, Fn& fn) {
    const auto& components = g.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (GameObject::ComponentIsDestroying(*c)) continue;
        if (auto* ps = dynamic_cast<ParticleSystem*>(c); ps && fn(*ps)) return true;
    }
    const Transform* t = g.transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (WalkSystems(*t->children()[static_cast<size_t>(i)]->gameObject(), fn)) return true;
    return false;
}
}  // namespace

// With children, the walk starts at the game object, so other systems on the same object are
// reached too. The wrapper returns false to keep the walk going to the end.
template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    auto each = [&fn](ParticleSystem& ps) {
        fn(ps);
        return false;
    };
    WalkSystems(*gameObject(), each);
}

float ParticleSystem::Rand01() {
    // xorshift32: each system has its own stream, seeded from the shared generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up to but not
    // including 1.
    return (rng_ >> 8) * (1.0f / 16777216.0f);
}

// Sized from its own settings, so its first puff in play does not grow the list; again on waking
// in case the settings changed in between.
void ParticleSystem::OnConstructed() { particles_.reserve(static_cast<size_t>(ParticleBound())); }

void ParticleSystem::Awake() {
    // Setting the low bit keeps the state from being zero, a value xorshift can never leave.
    rng_ = static_cast<uint32_t>(Random::Next() | 1u);
    particles_.reserve(static_cast<size_t>(ParticleBound()));
}

// Used only to reserve memory; EmitOne enforces the real limit. Taking the larger of min and max
// lifetime also covers a reversed range.
int ParticleSystem::ParticleBound() const {
    if (maxParticles <= 0 || !emissionEnabled) return 0;
    const double life = std::max(startLifetime.min, startLifetime.max);
    if (!(life > 0)) return 0;
    // Doubles let large products be clamped at the end without overflowing an int. As an example
    // of the rate term, 10 per second for 5 seconds gives 51.
    const double cap = maxParticles;
    // A steady rate keeps rate x lifetime alive, plus the one about to be born.
    double n = rateOverTime > 0 ? std::ceil(rateOverTime * life) + 1 : 0;
    for (const ParticleBurst& b : bursts) {
        if (b.count <= 0) continue;
        // Cycles of one burst that fire within one lifetime, and loops that overlap it; a one-shot
        // played again while its last particles live (a landing right after a take-off) holds
        // two plays' worth.
        double cycles = std::floor(life / std::max(b.interval, 1e-3f)) + 1;
        // With a lifetime of 1 and an interval of 0.25, five cycles can overlap; a burst limited
        // to 3 cycles counts 3. Zero cycles means no such limit.
        if (b.cycles > 0) cycles = std::min(cycles, static_cast<double>(b.cycles));
        double loops = looping ? std::floor(life / std::max(duration, 1e-3f)) + 1 : 2;
        n += b.count * cycles * loops;
        if (n >= cap) break;
    }
    return static_cast<int>(std::min(n, cap));
}

void ParticleSystem::BurstCycles::Reset(size_t count) {
    // The size also tells operator[] which storage to read, so old contents of the other one do no
    // harm.
    size_ = count;
    if (count <= kInline) std::fill(inline_, inline_ + kInline, 0);
    else more_.assign(count, 0);
}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    // Each time it is shown: a pooled puff taken out again plays afresh, not last time's end.
    if (playOnAwake) {
        // Play resets the clock only for a system that is neither playing nor paused, so the Stop
        // must come first.
        Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        Play(false);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // Resuming from a pause keeps the clock, delay, rate remainder and burst counts. Calling
        // Play on a system already playing does not restart it.
        if (!ps.playing_ && !ps.paused_) {
            ps.time_ = 0;
            ps.rateCarry_ = 0;
            ps.delayLeft_ = ps.startDelay;
            ps.burstCycles_.Reset(ps.bursts.size());
        }
        ps.playing_ = true;
        ps.paused_ = false;
        ps.emitting_ = true;
    });
}

// With StopEmitting the living particles stay and Step keeps moving them until they die.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.playing_ = false;
        ps.paused_ = false;
        ps.emitting_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // Only a playing system can be paused; a stopped one lets its remaining particles run on.
        if (ps.playing_) ps.paused_ = true;
        ps.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) { return (ps.playing_ && ps.emitting_) || ps.paused_ || !ps.particles_.empty(); };
    if (!withChildren) return alive(*this);
    // Returns the result, unlike the control calls, so the walk ends at the first live system.
    auto found = [&alive](const ParticleSystem& ps) { return alive(ps); };
    return WalkSystems(*gameObject(), found);
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForSelfAndChildren(withChildren, [&](ParticleSystem& ps) {
        if (restart) {
            ps.particles_.clear();
            // Both flags are cleared so that Play takes its fresh-start path. It is called without
            // children because the walk visits them itself.
            ps.playing_ = false;
            ps.paused_ = false;
            ps.Play(false);
        }
        const float step = 1.0f / 60.0f;
        // The last step is shortened to land on the requested time: 0.04 seconds runs as two steps
        // of 1/60 and one of about 0.0067.
        for (float t = 0; t < seconds; t += step) ps.Step(std::min(step, seconds - t));
    });
}

// Works whether or not the system is playing, and a count of zero or less does nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Births over the limit are dropped, not queued, and no older particle is removed for them.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 pos, dir{0, 1, 0};
    switch (shapeType) {
        case ParticleSystemShapeType::Point: {
            float a = Rand01() * 2 * Mathf::PI;
            dir = {std::cos(a), std::sin(a), 0};
            break;
        }
        case ParticleSystemShapeType::Circle: {
            // The square root spreads births evenly over the area: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the disc. Without it they would crowd the
            // centre.
            float a = Rand01() * 2 * Mathf::PI, r = radius * std::sqrt(Rand01());
            dir = {std::cos(a), std::sin(a), 0};
            pos = dir * r;
            break;
        }
        case ParticleSystemShapeType::Cone: {
            float a = (Rand01() * 2 - 1) * angle * Mathf::Deg2Rad;
            float x = (Rand01() * 2 - 1) * radius;
            pos = {x, 0, 0};
            dir = {-std::sin(a), std::cos(a), 0};
            break;
        }
        case ParticleSystemShapeType::Box:
            pos = {(Rand01() - 0.5f) * boxSize.x, (Rand01() - 0.5f) * boxSize.y, (Rand01() - 0.5f) * boxSize.z};
            break;
    }
    Particle p;
    float speed = Pick(startSpeed);
    // World particles pass through the transform once, at birth, so later movement of the object
    // leaves them behind.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The floor keeps Draw from dividing by zero when it works out the fraction of life spent.
    p.startLifetime = p.remainingLifetime = std::max(1e-4f, Pick(startLifetime));
    p.startSize = Pick(startSize);
    // One random number blends all channels, so the colour lies on the line between the two ends.
    p.startColor = Color::Lerp(startColor.min, startColor.max, Rand01());
    p.rotation = Pick(startRotation);
    p.randomSeed = rng_;
    particles_.push_back(p);
    ++born_;
}

// Existing particles move before new ones are born, so a newborn keeps its birth position and full
// lifetime until the next step. Zero or negative time changes nothing.
void ParticleSystem::Step(float dt) {
    if (paused_ || dt <= 0) return;
    Vector3 gravity{0, -9.81f, 0};
    if (Content* c = Content::Current()) gravity = {c->project().gravity.x, c->project().gravity.y, 0};
    gravity = gravity * gravityModifier;
    // Local particles need gravity in their own axes, or a rotated system would pull them
    // sideways.
    if (simulationSpace == ParticleSystemSimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    // Survivors are packed towards the front in their old order. keep never passes i, so no unread
    // particle is overwritten.
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            ++died_;
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += rotationSpeed * dt;
        particles_[keep++] = p;
    }
    particles_.resize(keep);

    // Reached after the movement above, so a stopped system still plays out its last particles.
    if (!playing_ || !emitting_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time left after the delay goes to emission: 0.01 of delay in a step of 0.016 leaves
        // 0.006.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float t0 = time_, t1 = time_ + dt;
    if (emissionEnabled) {
        rateCarry_ += rateOverTime * dt;
        // The fraction is carried over: at 10 per second and 60 steps a second, one is born about
        // every sixth step. The small addition absorbs rounding just under a whole number, and the
        // subtraction then takes it back from the carry.
        int n = static_cast<int>(std::floor(rateCarry_ + 1e-4f));
        rateCarry_ -= n;
        Emit(n);
        // Covers a burst list whose length changed during play; the counts must match it before
        // they are indexed.
        if (burstCycles_.size() != bursts.size()) burstCycles_.Reset(bursts.size());
        for (size_t i = 0; i < bursts.size(); ++i) {
            const ParticleBurst& b = bursts[i];
            while (b.cycles <= 0 || burstCycles_[i] < b.cycles) {
                // The minimum interval makes each cycle move forward in time, so a burst with
                // endless cycles still leaves the loop.
                float at = b.time + burstCycles_[i] * std::max(b.interval, 1e-3f);
                // Fires what falls before the step's end, possibly several cycles. With interval
                // 0.01 from time 0, a first step of 0.016 fires at 0 and 0.01, and 0.02 waits.
                if (at >= t1 || (looping && at >= duration)) break;
                // A first cycle already past is counted but not emitted, except at time 0 or just
                // after a wrap. If a loop of 1 second wraps to 0.01, its burst at 0 is still due.
                if (at >= t0 || burstCycles_[i] > 0 || t0 == 0 || loopStarted_) Emit(b.count);
                ++burstCycles_[i];
            }
        }
    }
    time_ = t1;
    loopStarted_ = false;
    if (time_ >= duration) {
        if (looping) {
            // Keeps the overshoot, so loops do not drift: 1.01 in a loop of 1 becomes 0.01.
            time_ = std::fmod(time_, std::max(duration, 1e-3f));
            // The step ran past the end: bursts before that overshoot belong to the new loop.
            loopStarted_ = true;
            burstCycles_.Reset(bursts.size());
        } else {
            emitting_ = false;
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    float dt = (useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * simulationSpeed;
    Step(dt);
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.assign(particles_.begin(), particles_.end());
    return static_cast<int>(particles_.size());
}

// A size beyond the list is cut to its length, and maxParticles still applies. Particles set this
// way do not count as births.
void ParticleSystem::SetParticles(const std::vector<Particle>& in, int size) {
    size_t n = size < 0 ? in.size() : std::min(in.size(), static_cast<size_t>(size));
    particles_.clear();
    for (size_t i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i)
        if (in[i].remainingLifetime > 0) particles_.push_back(in[i]);
}

Bounds ParticleSystem::bounds() const {
    Vector3 origin = transform()->position();
    if (particles_.empty()) return Bounds(origin, {0, 0, 0});
    Matrix4x4 m = LocalToWorldMatrix(transform());
    bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
    float big = 0;
    Bounds b(local ? m.MultiplyPoint3x4(particles_[0].position) : particles_[0].position, {0, 0, 0});
    for (const Particle& p : particles_) {
        b.Encapsulate(local ? m.MultiplyPoint3x4(p.position) : p.position);
        // Uses the larger of the birth and end sizes. Padding by the full size, not half, also
        // covers the corners of turned squares.
        big = std::max(big, p.startSize * std::max(1.0f, endSizeMultiplier));
    }
    b.extents += Vector3{big, big, big};
    return b;
}

void ParticleSystem::Draw(DrawContext& ctx) {
    if (particles_.empty()) return;
    thread_local std::vector<Vector3> pos;
    thread_local std::vector<Color> col;
    thread_local std::vector<int> idx;
    pos.clear();
    col.clear();
    idx.clear();
    Matrix4x4 m = LocalToWorldMatrix(transform());
    bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
    Transform* ct = ctx.camera.transform();
    // Corners are laid out along the camera's axes, so the shapes face it however the system is
    // turned.
    Vector3 right = ct->right(), up = ct->up();
    static const float kStar[10] = {1, 0.45f, 1, 0.45f, 1, 0.45f, 1, 0.45f, 1, 0.45f};
    int corners = look == ParticleLook::Circle ? 10 : look == ParticleLook::Star ? 10 : 4;
    // Starting at 45 degrees gives a level square, while 90 puts a corner at the top for the
    // diamond and the star.
    float startAngle = look == ParticleLook::Square ? 45.0f : 90.0f;
    for (const Particle& p : particles_) {
        float t = Mathf::Clamp01(p.age() / p.startLifetime);
        // Linear in age: an end multiplier of 0.5 gives 0.75 of the birth size at half life. A
        // negative multiplier can take it below zero, which the next check skips.
        float size = p.startSize * Mathf::LerpUnclamped(1.0f, endSizeMultiplier, t);
        if (size <= 0) continue;
        Color c = p.startColor;
        if (colorOverLifetimeEnabled) c = c * colorOverLifetime.Evaluate(t);
        Vector3 center = local ? m.MultiplyPoint3x4(p.position) : p.position;
        int base = static_cast<int>(pos.size());
        pos.push_back(center);
        col.push_back(c);
        float half = size * 0.5f;
        // A square's corners lie the square root of 2 times half a side from its centre, so size 1
        // needs about 0.707 to get sides of 1.
        if (look == ParticleLook::Square) half *= 1.41421356f;
        for (int k = 0; k < corners; ++k) {
            float a = (startAngle + p.rotation + 360.0f * k / corners) * Mathf::Deg2Rad;
            float r = look == ParticleLook::Star ? half * kStar[k] : half;
            pos.push_back(center + right * (std::cos(a) * r) + up * (std::sin(a) * r));
            col.push_back(c);
            // A fan round the centre vertex; the modulo closes it. With 4 corners the last
            // triangle uses base, base + 4 and base + 1.
            idx.insert(idx.end(), {base, base + 1 + k, base + 1 + (k + 1) % corners});
        }
    }
    ctx.Triangles(pos.data(), col.data(), nullptr, pos.size(), idx.data(), idx.size(), nullptr,
                  blend(), tint());
}

void ParticleSystem::Fields(FieldVisitor& v) {
    Drawable::Fields(v);
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startRotation", startRotation);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("simulationSpace", simulationSpace);
    v("simulationSpeed", simulationSpeed);
    v("useUnscaledTime", useUnscaledTime);
    v("maxParticles", maxParticles);
    v("emissionEnabled", emissionEnabled);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shapeType", shapeType);
    v("radius", radius);
    v("angle", angle);
    v("boxSize", boxSize);
    v("colorOverLifetimeEnabled", colorOverLifetimeEnabled);
    v("colorOverLifetime", colorOverLifetime);
    v("endSizeMultiplier", endSizeMultiplier);
    v("rotationSpeed", rotationSpeed);
    v("look", look);
}

void ParticleSystem::Methods(MethodTable& m) {
    // The wrappers are bound because a member function pointer carries no default arguments. Emit
    // is bound directly and affects this system alone.
    m.Add("Play", &ParticleSystem::PlayAll);
    m.Add("Stop", &ParticleSystem::StopAll);
    m.Add("Clear", &ParticleSystem::ClearAll);
    m.Add("Emit", &ParticleSystem::Emit);
}

}  // namespace tw
