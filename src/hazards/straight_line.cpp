/*
 * Collects the positions of the objects under a container and passes them to a line renderer.
 * UpdatePosition does all the work, called from OnEnable, from Update when autoUpdate is set, or
 * through its entry in the method table.
 */
#include "hazards/straight_line.h"

#include "platform/render/line_renderer.h"

namespace tw {

void StraightLine::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("pointContainer", pointContainer);
    v("autoUpdate", autoUpdate);
    v("loop", loop);
    v("offset", offset);
    v("lineRenderer", lineRenderer);
    v("points", points);
}

void StraightLine::Methods(MethodTable& m) { m.Add("UpdatePosition", &StraightLine::UpdatePosition); }

void StraightLine::OnEnable() { UpdatePosition(); }

void StraightLine::Update() {
    if (autoUpdate) UpdatePosition();
}

void StraightLine::UpdatePosition() {
    // Missing references are filled in once and then kept for later calls.
    if (!pointContainer) pointContainer = transform();
    if (!lineRenderer) lineRenderer = GetComponent<LineRenderer>();
    // The container comes first in the walk and is not a point.
    std::vector<Transform*> walk = pointContainer->gameObject()->GetComponentsInChildren<Transform>();
    points.clear();
    for (size_t i = 1; i < walk.size(); ++i) points.push_back(walk[i]->position() + offset);
    // An empty container has no first point to repeat, so the size is tested; the line then gets
    // an empty list.
    if (loop && walk.size() > 1) points.push_back(walk[1]->position() + offset);
    if (LineRenderer* line = lineRenderer.get()) line->SetPositions(points);
}

}  // namespace tw
