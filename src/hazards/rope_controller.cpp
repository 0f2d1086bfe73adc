/*
 * Builds a chain of small physics bodies between two given bodies and draws it as one line. Start
 * creates the links and the line under a new parent object, then joins them with springs that are
 * kept in springs_. Update reads the link positions back each frame and hands them to the line,
 * with a point for each player body at either end. Both need the two entries in players: without
 * them Start builds nothing and Update draws nothing.
 */
#include "hazards/rope_controller.h"

#include "hazards/rope_segment.h"
#include "platform/base/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/spring_joint2d.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/scene.h"

namespace tw {

void RopeController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("numRopeSegments", numRopeSegments);
    v("totalRopeLength", totalRopeLength);
    v("ropeMass", ropeMass);
    v("ropeLinearDrag", ropeLinearDrag);
    v("ropeFrequency", ropeFrequency);
    v("players", players);
    v("ropeNeedsUpdate", ropeNeedsUpdate);
}

std::string RopeController::SegmentName(int index) { return "Rope Segment (" + std::to_string(index) + ")"; }

SpringJoint2D* RopeController::AddSpring(GameObject* on, Vector2 anchor, Rigidbody2D* to) {
    auto* spring = on->AddComponent<SpringJoint2D>();
    spring->SetAnchor(anchor);
    spring->SetConnectedBody(to);
    spring->SetConnectedAnchor(Vector2::zero());
    // Each spring gets an equal share of the rope as its rest length: 4.0 over 8 segments is 0.5.
    // The division relies on Start having refused a segment count below 1.
    spring->SetDistance(totalRopeLength / static_cast<float>(numRopeSegments));
    spring->SetFrequency(ropeFrequency);
    springs_.push_back(spring);
    return spring;
}

void RopeController::Start() {
    Rigidbody2D* first = players.size() > 0 ? players[0].get() : nullptr;
    Rigidbody2D* second = players.size() > 1 ? players[1].get() : nullptr;
    if (!first || !second || numRopeSegments < 1) {
        Debug::LogError("RopeController on '" + name() + "' needs two bodies in players and at least one segment");
        // Leaving here keeps m_lineRend unassigned and springs_ empty, so Update has nothing to
        // stretch or draw.
        return;
    }
    Scene* scene = gameObject()->scene();
    GameObject* parent = scene->CreateGameObject("Rope Parent");
    ropeParent = parent;
    auto* line = parent->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = kLineWidth;
    m_lineRend = line;

    const Vector3 start = first->transform()->position();
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < numRopeSegments; ++i) {
        GameObject* seg = scene->CreateGameObject(SegmentName(i), parent->transform());
        seg->SetLayer("Rope");
        // Every link starts on the same spot, at x 0 with the first body's height and depth; the
        // springs then spread them out between the two bodies.
        seg->transform()->SetPosition({0.0f, start.y, start.z});
        auto* rb = seg->AddComponent<Rigidbody2D>();
        rb->SetMass(ropeMass);
        rb->SetDrag(ropeLinearDrag);
        auto* box = seg->AddComponent<BoxCollider2D>();
        // With the offset of 0.5, the first link's box covers 0.25 to 0.75 along its local y axis,
        // while the others cover 0 to 1.
        box->SetSize(i == 0 ? Vector2{0.25f, 0.5f} : Vector2{0.25f, 1.0f});
        box->SetOffset({0.0f, 0.5f});
        if (i == numRopeSegments - 1) {
            auto* extra = seg->AddComponent<BoxCollider2D>();
            extra->SetSize({0.25f, 1.0f});
            extra->SetOffset({0.0f, 0.5f});
        }
        ropeSegments.push_back(seg);
        bodies.push_back(rb);
    }
    // The order of these calls fixes the order springs() promises: first body, second body, then
    // the links. With 8 links that makes 2 springs here and 7 in the loop, 9 in all.
    AddSpring(first->gameObject(), {0.0f, 1.25f}, bodies.front());
    AddSpring(second->gameObject(), {0.0f, 1.25f}, bodies.back());
    for (int i = 1; i < numRopeSegments; ++i)
        AddSpring(bodies[static_cast<size_t>(i)]->gameObject(), Vector2::zero(), bodies[static_cast<size_t>(i) - 1]);
}

void RopeController::Update() {
    Rigidbody2D* first = players.size() > 0 ? players[0].get() : nullptr;
    Rigidbody2D* second = players.size() > 1 ? players[1].get() : nullptr;
    if (ropeNeedsUpdate)
        for (const auto& s : springs_)
            if (SpringJoint2D* spring = s.get()) spring->SetDistance(totalRopeLength);
    LineRenderer* line = m_lineRend.get();
    if (!line || !first || !second) return;
    // While the flag is set the two end points stay where they were last stored, but the points
    // between them still follow the links.
    if (!RopeSegment::disableSegmentsHack) {
        firstEnd_ = first->transform()->position() + Vector3{0, 1, 0};
        secondEnd_ = second->transform()->position() + Vector3{0, 1, 0};
    }
    std::vector<Vector3> pts;
    pts.reserve(ropeSegments.size() + 2);
    pts.push_back(firstEnd_);
    for (const auto& s : ropeSegments)
        if (GameObject* g = s.get()) pts.push_back(g->transform()->position());
    pts.push_back(secondEnd_);
    line->SetPositions(pts);
}

}  // namespace tw
