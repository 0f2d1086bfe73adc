/*
 * Builds a chain of rope links between two ends when it starts. The ends come from the players
 * list or, failing that, from PlayerEnds. Start creates the links as children, fills in their
 * values, connects each to its neighbours and only then calls Init on links and ends. It logs an
 * error and builds nothing if an end is missing or the segment count is below one.
 */
#include "hazards/custom_rope_segment_spawn.h"

#include <functional>

#include "core/player_controller.h"
#include "hazards/rope_controller.h"
#include "hazards/rope_segment.h"
#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"

namespace tw {

void CustomRopeSegmentSpawn::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("ropeSegments", ropeSegments);
    v("ropeLength", ropeLength);
    v("ropeStretchLength", ropeStretchLength);
    v("stiffness", stiffness);
    v("ropeDrag", ropeDrag);
    v("offSet", offSet);
    v("players", players);
    VisitMaterial(v, "LineRendererMaterial", LineRendererMaterial);
    v("ropeSegmentArr", ropeSegmentArr);
}

// Tries the roster's two bodies first, and its result counts only when both carry a rope segment.
// A lone find is dropped, so the scene search starts from an empty list and can't return the same
// end twice.
std::vector<Ref<RopeSegment>> CustomRopeSegmentSpawn::PlayerEnds(Scene* scene) {
    std::vector<Ref<RopeSegment>> ends;
    if (PlayerController* roster = PlayerController::instance) {
        for (int slot : {PlayerController::kMainRunner, PlayerController::kRescueBody})
            if (GameObject* body = roster->Body(slot))
                if (auto* seg = body->GetComponent<RopeSegment>()) ends.push_back(seg);
        if (ends.size() == 2) return ends;
        ends.clear();
    }
    // Without a roster: the first two rope segments on player bodies, in scene order.
    if (!scene) return ends;
    const int player = Layers::NameToLayer("Player");
    // Walks depth first, parents before children, and stops adding once two are found. The result
    // may hold fewer than two, which the caller has to check.
    std::function<void(Transform*)> walk = [&](Transform* t) {
        if (ends.size() == 2) return;
        if (t->gameObject()->layer() == player)
            if (auto* seg = t->gameObject()->GetComponent<RopeSegment>()) ends.push_back(seg);
        for (Transform* c : t->children()) walk(c);
    };
    for (Transform* root : scene->roots()) walk(root);
    return ends;
}

void CustomRopeSegmentSpawn::Start() {
    // One missing end replaces the whole list, including an end that was set. Entries beyond the
    // second are ignored.
    if (players.size() < 2 || !players[0] || !players[1]) players = PlayerEnds(gameObject()->scene());
    RopeSegment* first = players.size() > 0 ? players[0].get() : nullptr;
    RopeSegment* second = players.size() > 1 ? players[1].get() : nullptr;
    if (!first || !second || ropeSegments < 1) {
        Debug::LogError("CustomRopeSegmentSpawn on '" + name() +
                        "' needs two rope ends (or two player bodies with rope segments) and at least one segment");
        return;
    }
    // The lengths are for the whole rope and are shared out evenly: 4 over 8 segments gives links
    // of 0.5, and a stretch length of 6 gives each a maximum of 0.75.
    const float linkLength = ropeLength / static_cast<float>(ropeSegments);
    const Vector3 start = first->transform()->position() + Vector3{0, kStartHeight, 0};
    Scene* scene = gameObject()->scene();
    ropeSegmentArr.clear();
    for (int i = 0; i < ropeSegments; ++i) {
        GameObject* g = scene->CreateGameObject(RopeController::SegmentName(i), transform());
        // Links 0 and 1 both start one step along, at 0.475 for a link length of 0.5; link 2
        // starts at 0.95. These are only starting places, in a level row above the first end.
        const float along = linkLength * static_cast<float>(i == 0 ? 1 : i) * kSpacing;
        g->transform()->SetPosition(start + Vector3{along, 0, 0});
        auto* seg = g->AddComponent<RopeSegment>();
        seg->distance = linkLength;
        seg->maxDistance = ropeStretchLength / static_cast<float>(ropeSegments);
        seg->stiffnes = stiffness;
        seg->offset = offSet;
        seg->drag = ropeDrag;
        seg->lineRendMaterial = LineRendererMaterial;
        ropeSegmentArr.push_back(seg);
    }
    // first end <-> link 0 <-> ... <-> last link <-> second end
    const size_t n = ropeSegmentArr.size();
    // Replaces whatever the ends were connected to. At least one link exists here, so front and
    // back are valid; with a single link both ends share it.
    first->connectedTo = {ropeSegmentArr.front()};
    second->connectedTo = {ropeSegmentArr.back()};
    for (size_t i = 0; i < n; ++i) {
        Ref<RopeSegment> before = i == 0 ? Ref<RopeSegment>(first) : ropeSegmentArr[i - 1];
        Ref<RopeSegment> after = i + 1 == n ? Ref<RopeSegment>(second) : ropeSegmentArr[i + 1];
        ropeSegmentArr[i]->connectedTo = {before, after};
    }
    // The ends take only the length, stiffness and material; their maximum distance, offset and
    // drag remain their own.
    for (RopeSegment* end : {first, second}) {
        end->distance = linkLength;
        end->stiffnes = stiffness;
        end->lineRendMaterial = LineRendererMaterial;
    }
    for (const auto& s : ropeSegmentArr) {
        s->transform()->SetLocalScale(Vector3::one());
        s->transform()->SetLocalRotation(Quaternion::identity());
        // Runs after all connections and values are in place, so Init can rely on its neighbours
        // being known.
        s->Init();
    }
    // The ends pull too, so they are set up with the same link length.
    first->Init();
    second->Init();
}

}  // namespace tw
