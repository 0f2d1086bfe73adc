#pragma once
// A dragon flying left through the course, its long body a line that waves as a sine fixed in
// the world, so the body undulates as the dragon passes through it. Two edge colliders along the
// body, above and below its centre line, are what kills (template data puts them on "Death").
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class EdgeCollider2D;
class LineRenderer;

class FlyingDragon : public Behaviour {
public:
    static constexpr int kMaxPoints = 4096;

    // Editor data (Init replaces the five shape values).
    Ref<Transform> head, tail;
    float length = 7.0f;
    float waveHeight = 2.0f;
    float waveLength = 2.0f;
    int lineSmoothness = 10;
    float flyingSpeed = 10.0f;
    Ref<LineRenderer> m_lineRend;
    std::vector<Ref<EdgeCollider2D>> edgeCols;  // two

    // Run-time state.
    float segmentSize = 0.0f;
    int pointsCount = 0;
    std::vector<Vector3> localPoints;
    std::vector<Vector2> colliderPoints;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Init(float a_len, float a_waveHeight, float a_waveLength, int a_smoothness, float a_flyingSpeed);

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void FollowWave();  // the body's wave, its head, tail, line and colliders, from where it is

private:
    static bool Valid(float len, float waveLen, int smoothness);
    void Rebuild();
    bool built_ = false;
};

}  // namespace tw
