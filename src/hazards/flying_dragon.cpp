#include "hazards/flying_dragon.h"

#include <cmath>
#include <string>

#include "core/game_controller.h"
#include "hazards/animal_facing.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

void FlyingDragon::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("head", head);
    v("tail", tail);
    v("length", length);
    v("waveHeight", waveHeight);
    v("waveLength", waveLength);
    v("lineSmoothness", lineSmoothness);
    v("flyingSpeed", flyingSpeed);
    v("m_lineRend", m_lineRend);
    v("edgeCols", edgeCols);
    v("segmentSize", segmentSize);
    v("pointsCount", pointsCount);
}

void FlyingDragon::Methods(MethodTable& m) { m.Add("Init", &FlyingDragon::Init); }

// The negated comparisons also reject NaN, which fails every ordered comparison. A length of 0
// passes and gives a body with no points.
bool FlyingDragon::Valid(float len, float waveLen, int smoothness) {
    if (!(waveLen > 0.0f) || smoothness <= 0 || !(len >= 0.0f) || !std::isfinite(len) || !std::isfinite(waveLen))
        return false;
    // Counting in double and comparing before any cast to int means a huge ratio is refused here
    // and cannot overflow in Rebuild.
    return std::ceil(static_cast<double>(smoothness) * (len / waveLen)) <= kMaxPoints;
}

void FlyingDragon::Awake() {
    // A copy is shaped from its own values straight away; Init reshapes it when they differ.
    if (Valid(length, waveLength, lineSmoothness)) Rebuild();
    else
        Debug::LogError("FlyingDragon '" + gameObject()->name() + "': length " + std::to_string(length) +
                        ", waveLength " + std::to_string(waveLength) + " and lineSmoothness " +
                        std::to_string(lineSmoothness) + " make no body (waveLength and lineSmoothness must be above "
                        "zero, at most " + std::to_string(kMaxPoints) + " points)");
}

void FlyingDragon::Init(float a_len, float a_waveHeight, float a_waveLength, int a_smoothness, float a_flyingSpeed) {
    // A call with the shape it already has only activates the object and skips the rebuild. built_
    // is still false if Awake refused the values, so those go on to the check below.
    if (built_ && Mathf::Approximately(a_len, length) && Mathf::Approximately(a_waveHeight, waveHeight) &&
        Mathf::Approximately(a_waveLength, waveLength) && a_smoothness == lineSmoothness &&
        Mathf::Approximately(a_flyingSpeed, flyingSpeed)) {
        gameObject()->SetActive(true);
        return;
    }
    // Refusing before anything is changed leaves the old shape and the active state as they were.
    if (!Valid(a_len, a_waveLength, a_smoothness)) {
        Debug::LogError("FlyingDragon '" + gameObject()->name() + "': Init(" + std::to_string(a_len) + ", " +
                        std::to_string(a_waveHeight) + ", " + std::to_string(a_waveLength) + ", " +
                        std::to_string(a_smoothness) + ", " + std::to_string(a_flyingSpeed) +
                        ") refused: the wave length and smoothness must be above zero and give at most " +
                        std::to_string(kMaxPoints) + " points");
        return;
    }
    // The object is inactive while it is reshaped, and the new values and points are in place
    // before it is activated, so whatever runs on activation finds the finished body.
    gameObject()->SetActive(false);
    length = a_len;
    waveHeight = a_waveHeight;
    waveLength = a_waveLength;
    lineSmoothness = a_smoothness;
    flyingSpeed = a_flyingSpeed;
    Rebuild();
    gameObject()->SetActive(true);
}

void FlyingDragon::Rebuild() {
    // With the defaults, 7 / 2 = 3.5 waves at 10 points each give 35 points. A fraction rounds up.
    pointsCount = static_cast<int>(std::ceil(static_cast<double>(lineSmoothness) * (length / waveLength)));
    segmentSize = (waveLength / static_cast<float>(lineSmoothness)) * (length / waveLength);
    // Both arrays get the same size and zeroed entries, so one index serves both. Only x is filled
    // in here, and y waits for LateUpdate.
    localPoints.assign(static_cast<size_t>(pointsCount), Vector3{});
    colliderPoints.assign(static_cast<size_t>(pointsCount), Vector2{});
    for (int i = 0; i < pointsCount; ++i) {
        localPoints[static_cast<size_t>(i)].x = static_cast<float>(i) * segmentSize;
        colliderPoints[static_cast<size_t>(i)].x = static_cast<float>(i) * segmentSize;
    }
    float halfWidth = 0.0f;
    if (LineRenderer* line = m_lineRend.get()) {
        line->SetPositionCount(pointsCount);
        halfWidth = line->startWidth * 0.5f;
    }
    // The edges are shifted half the line's start width up and down: a width of 1 gives +0.5 and
    // -0.5. Without a line both lie on the centre.
    if (edgeCols.size() > 0 && edgeCols[0]) edgeCols[0]->SetOffset({0, halfWidth});
    if (edgeCols.size() > 1 && edgeCols[1]) edgeCols[1]->SetOffset({0, -halfWidth});
    built_ = true;
}

void FlyingDragon::FixedUpdate() {
    const GameStates s = GameController::currentState;
    if (s != GameStates::PLAYING && s != GameStates::EOR) return;
    transform()->Translate({-flyingSpeed * Time::fixedDeltaTime, 0, 0}, true);
    // Its colliders follow at once: a frame with two steps must not test the second against
    // where the first left them.
    FollowWave();
}

void FlyingDragon::LateUpdate() { FollowWave(); }

void FlyingDragon::FollowWave() {
    if (pointsCount <= 0) return;
    const float worldX = transform()->position().x;
    for (int i = 0; i < pointsCount; ++i) {
        auto k = static_cast<size_t>(i);
        const float y = std::sin((worldX + localPoints[k].x) / waveLength) * waveHeight;
        localPoints[k].y = y;
        colliderPoints[k].y = y;
    }
    Transform* t = transform();
    if (head) {
        head->SetPosition(t->TransformPoint(localPoints.front()));
        if (pointsCount > 1) hazards::SetRight(head.get(), t->TransformDirection(localPoints[0] - localPoints[1]));
    }
    if (tail) {
        tail->SetPosition(t->TransformPoint(localPoints.back()));
        if (pointsCount > 1)
            hazards::SetRight(tail.get(), t->TransformDirection(localPoints[static_cast<size_t>(pointsCount - 1)] -
                                                                 localPoints[static_cast<size_t>(pointsCount - 2)]));
    }
    if (LineRenderer* line = m_lineRend.get()) line->SetPositions(localPoints);
    for (const Ref<EdgeCollider2D>& edge : edgeCols)
        if (edge) edge->SetPoints(colliderPoints);
}

}  // namespace tw
