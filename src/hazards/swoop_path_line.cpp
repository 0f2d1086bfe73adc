/*
 * Redraws each frame the part of a path that a moving object has still to pass. Awake collects the
 * container's children once, so points added later are not seen. LateUpdate projects the flyer
 * onto every segment, keeps the nearest, and passes that spot and the points after it to the line.
 */
#include "hazards/swoop_path_line.h"

#include <algorithm>

#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace tw {

void SwoopPathLine::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("flyer", flyer);
    v("pointContainer", pointContainer);
    v("line", line);
}

void SwoopPathLine::Awake() {
    if (!line) line = GetComponent<LineRenderer>();
    points_.clear();
    if (Transform* container = pointContainer.get())
        for (Transform* child : container->children()) points_.push_back(child);
    ahead_.reserve(points_.size() + 1);
}

void SwoopPathLine::LateUpdate() {
    LineRenderer* drawing = line.get();
    Transform* bird = flyer.get();
    if (!drawing || !bird || points_.size() < 2) return;
    const Vector3 at = bird->position();
    // The segment the flyer is nearest to, and how far along it the flyer is.
    size_t segment = 0;
    float along = 0, best = -1;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        if (!points_[i] || !points_[i + 1]) return;
        Vector3 a = points_[i]->position(), b = points_[i + 1]->position();
        Vector3 ab = b - a;
        float lengthSq = Vector3::Dot(ab, ab);
        // For a segment from (0, 0) to (10, 0) and a flyer at (4, 3), t is 40 / 100 = 0.4 and the
        // squared distance is 9. Two coinciding points would divide by zero, so they use t = 0.
        float t = lengthSq > 0 ? std::clamp(Vector3::Dot(at - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
        Vector3 nearest = a + ab * t;
        float d = (at - nearest).sqrMagnitude();
        // A negative best means no segment measured yet. On a tie the earlier segment stays.
        if (best < 0 || d < best) best = d, segment = i, along = t;
    }
    ahead_.clear();
    // Only the last segment can end the path: with 4 points that is index 2. ahead_ then stays
    // empty, which removes the line.
    const bool flown = segment + 2 == points_.size() && along >= 0.999f;
    if (!flown) {
        Vector3 a = points_[segment]->position(), b = points_[segment + 1]->position();
        ahead_.push_back(a + (b - a) * along);
        for (size_t i = segment + 1; i < points_.size(); ++i) ahead_.push_back(points_[i]->position());
    }
    drawing->SetPositions(ahead_);
}

}  // namespace tw
