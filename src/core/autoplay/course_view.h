#pragma once
// The course as the player sees it: one overlap query against the course's layers ("Ground",
// "NoJumpCollision", "Death", "Water", "Sand", "Vine") over the camera's view, and the box sweeps,
// rays and overlaps of the forecast answered from the boxes it found.
#include <deque>
#include <utility>
#include <vector>

#include "core/autoplay/jump_forecast.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/layers.h"
#include "platform/scene/ref.h"

namespace tw {

class Camera;
class MovingPlatformTracker;

// The hazards in view that move (leaping fish, dropping spiders, falling rocks), watched frame by
// frame as a player watches them, with their motion fitted to what was seen.
class HazardWatch {
public:
    struct Mover {
        const Collider2D* collider = nullptr;
        Vector2 centre, extents;  // its box now
        Vector2 velocity, acceleration;
        // An animal that rushes at a body coming within `reach` of its origin (its box's centre
        // plus `origin`): a player keeps out of that circle.
        float reach = 0.0f;
        Vector2 origin;
        // Where its box's centre will be `time` seconds from now, if it keeps moving so.
        Vector2 CentreAt(float time) const;
    };

    // Looks at the hazards inside `view` once a frame: `time` is the frame's game time,
    // `stepTime` the time of its last fixed step and `stepped` whether the frame had one.
    void Observe(Rect view, double time, double stepTime, bool stepped);
    void Clear();
    const std::vector<Mover>& movers() const { return movers_; }
    // Every animal in view (anything deadly that has a body or is animated), moving or not.
    const std::vector<Mover>& animals() const { return animals_; }
    // Whether a body centred at `centre` is within an animal's reach `time` seconds from now.
    static bool WithinReach(const std::vector<Mover>& animals, Vector2 centre, float time);

private:
    struct Sample {
        double time, stepTime;
        bool stepped;
        Vector2 centre;
    };
    struct Track {
        Ref<Collider2D> collider;
        std::deque<Sample> seen;  // newest last
        // Moved in a frame without a fixed step: animated per frame rather than stepped.
        bool perFrame = false;
        bool animal = false;
        bool current = false;
    };
    std::vector<Track> tracks_;
    std::vector<Mover> movers_, animals_;
};

class CourseView final : public CourseProbe {
public:
    // Looks once at everything in `view`; every question after that is answered from that look.
    // `watch`: the hazards whose motion the forecast follows (kept by the caller while this lives).
    explicit CourseView(Rect view, const HazardWatch* watch = nullptr);
    // The rectangle the camera shows in the plane z = 0; an empty rectangle without a camera.
    static Rect ViewOf(const Camera* camera);
    // What a collider is to the body: ground, a hazard (animals' strike reach included), a vine.
    static Surface SurfaceOf(const Collider2D* collider);

    SweepHit Sweep(Vector2 centre, Vector2 size, Vector2 delta, float time = 0.0f) const override;
    Overlaps Overlapping(Vector2 centre, Vector2 size, float time) const override;
    bool Supported(Vector2 centre, Vector2 size, float time = 0.0f) const override;
    Vector2 Carry(Vector2 centre, Vector2 size, float time, float dt) const override;
    RunLimit LimitAhead(Vector2 centre, Vector2 size, float maxDistance) const override;
    float SupportBehind(Vector2 centre, Vector2 size, float maxDistance) const override;
    Rect View() const override { return view_; }
    float Clearance(Vector2 centre, Vector2 size, float time) const override;

    // Whether there is ground or one-way ground under x within the body's probe reach of feetY.
    bool GroundUnder(float x, float feetY) const;

private:
    // A collider as seen: its box (rotated shapes by the box around them).
    struct Shape {
        Vector2 min, max;
        Surface surface = Surface::None;
        bool trigger = false, climbable = true, moving = false;
        const Collider2D* collider = nullptr;
        // Ground on a moving platform: where it is `time` seconds from now, relative to now.
        const MovingPlatformTracker* platform = nullptr;
        Vector2 Shift(float time) const;
        Shape At(float time) const;
    };
    static bool Meet(const Shape& s, Vector2 centre, Vector2 half, Vector2 delta, float& t, Vector2& normal);
    bool Moving(const Collider2D* collider) const;

    Rect view_;
    const std::vector<HazardWatch::Mover>* movers_ = nullptr;
    const std::vector<HazardWatch::Mover>* animals_ = nullptr;
    std::vector<Shape> shapes_;
};

}  // namespace tw
