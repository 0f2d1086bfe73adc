/*
 * Simulates a rope link that pulls on its neighbours and draws a line to them. Init fills in the
 * derived distances and finds or adds the line, collider and body it needs; Awake doesn't call it,
 * and Pull does nothing while distanceSqr is zero. Each fixed step starts a pull at this link,
 * which travels recursively through connectedTo, while Update only redraws. All links share
 * disableSegmentsHack, which makes each one switch itself off at its next unpaused Update.
 */
#include "hazards/rope_segment.h"

#include <algorithm>

#include "core/game_controller.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/scene/time.h"

namespace tw {

void RopeSegment::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("connectedTo", connectedTo);
    v("offset", offset);
    v("distance", distance);
    v("stiffnes", stiffnes);
    v("drag", drag);
    v("maxDistance", maxDistance);
    VisitMaterial(v, "lineRendMaterial", lineRendMaterial);
    v("distanceSqr", distanceSqr);
    v("hasBeenPulled", hasBeenPulled);
}

void RopeSegment::Methods(MethodTable& m) { m.Add("Init", &RopeSegment::Init); }

// The flag is shared by the whole class, so a value left over from an earlier rope would switch
// new links off at once; any link waking clears it for all.
void RopeSegment::Awake() { disableSegmentsHack = false; }

// Can be called again: a line, collider or body that is already there is reused, and maxDistance
// is derived only while it is 0. With distance 0.5 it becomes 1.0, and distanceSqr 0.25.
void RopeSegment::Init() {
    if (maxDistance == 0.0f) maxDistance = 2.0f * distance;
    distanceSqr = distance * distance;
    GameObject* g = gameObject();
    if (!m_lineRend) m_lineRend = GetComponent<LineRenderer>();
    if (!m_lineRend) {
        LineRenderer* line = g->AddComponent<LineRenderer>();
        line->startWidth = line->endWidth = kLineWidth;
        line->sharedMaterial = lineRendMaterial;
        line->SetPositionCount(static_cast<int>(connectedTo.size()) + 1);
        m_lineRend = line;
    }
    if (!GetComponent<CircleCollider2D>()) {
        auto* circle = g->AddComponent<CircleCollider2D>();
        circle->SetRadius(kColliderRadius);
        circle->SetOffset(Vector2::zero());
    }
    if (!m_rigidBody) m_rigidBody = GetComponent<Rigidbody2D>();
    if (!m_rigidBody) m_rigidBody = g->AddComponent<Rigidbody2D>();
    // A player body keeps its own physics settings.
    if (g->layer() != Layers::NameToLayer("Player")) {
        m_rigidBody->SetDrag(drag);
        m_rigidBody->SetGravityScale(kGravityScale);
        g->SetLayer("Rope");
    }
}

Vector2 RopeSegment::AttachPoint() const {
    const Vector3 p = transform()->TransformPoint(offset);
    return {p.x, p.y};
}

Rigidbody2D* RopeSegment::Body() const {
    if (Rigidbody2D* b = m_rigidBody.get()) return b;
    // Lets a neighbour be pulled even if its own Init hasn't stored the body yet.
    return GetComponent<Rigidbody2D>();
}

void RopeSegment::Update() {
    if (GameController::PAUSE) return;
    if (LineRenderer* line = m_lineRend.get()) {
        const Vector2 own = AttachPoint();
        std::vector<Vector3> pts;
        std::vector<Vector2> neighbours;
        for (const auto& n : connectedTo)
            if (RopeSegment* s = n.get()) neighbours.push_back(s->AttachPoint());
        // This link goes in the middle so the line runs from one neighbour through it to the
        // other. Neighbours past the second aren't drawn, and with none the line keeps its former
        // points.
        if (neighbours.size() >= 2) {
            pts = {Vector3(neighbours[0].x, neighbours[0].y, 0), Vector3(own.x, own.y, 0),
                   Vector3(neighbours[1].x, neighbours[1].y, 0)};
        } else if (neighbours.size() == 1) {
            pts = {Vector3(own.x, own.y, 0), Vector3(neighbours[0].x, neighbours[0].y, 0)};
        }
        if (!pts.empty()) {
            const float z = transform()->position().z;
            for (Vector3& p : pts) p.z = z;
            line->SetPositions(pts);
        }
    }
    // Tested after drawing, so the line is brought up to date once more before the link stops
    // updating.
    if (disableSegmentsHack) SetEnabled(false);
}

void RopeSegment::FixedUpdate() {
    Pull(1);
    hasBeenPulled = false;
}

void RopeSegment::Pull(int numPulls) {
    if (hasBeenPulled || distanceSqr <= 0.0f) return;  // pulled already in this chain, or not set up
    const Vector2 own = AttachPoint();
    Rigidbody2D* self = Body();
    const Vector2 ownVelocity = self ? self->velocity() : Vector2::zero();
    const float step = Time::fixedDeltaTime;
    for (const auto& n : connectedTo) {
        RopeSegment* next = n.get();
        if (!next) continue;
        const Vector2 at = next->AttachPoint();
        const float d2 = (own - at).sqrMagnitude();
        // A neighbour within the rest distance is left alone: the rope pulls but never pushes.
        if (d2 <= distanceSqr) continue;
        // The pull grows with the squared separation: at distance 0.5 and a separation of 1, it is
        // 1 / 0.25 * 0.5 = 2, before stiffness and boost. The velocity share shrinks with each
        // link further down the chain.
        const Vector2 f = (own - at).normalized() * (d2 / distanceSqr * distance) +
                          ownVelocity / static_cast<float>(numPulls) * step;
        // std::clamp needs an upper bound no lower than the lower one, hence the inner max for a
        // negative maxDistance. As stretch can't exceed maxDistance, the boost stays between 1 and
        // 4.
        const float stretch = std::clamp(d2 - maxDistance, 0.0f, std::max(maxDistance, 0.0f));
        const float boost = maxDistance > 0.0f ? stretch / maxDistance * 3.0f + 1.0f : 1.0f;
        if (Rigidbody2D* body = next->Body()) body->AddForceAtPosition(f * (stiffnes * boost), at);
        // Marks this link as being on the current path, so the neighbour's own pull can't come
        // back through it and recurse forever. It is cleared afterwards so the next neighbour's
        // chain gets the same treatment.
        hasBeenPulled = true;
        next->Pull(numPulls + 1);
        hasBeenPulled = false;
    }
}

}  // namespace tw
