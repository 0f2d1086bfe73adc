#pragma once
// The line that shows a flying hazard's path ahead of it: drawn from the flyer along the points
// it has still to pass, so it shrinks behind the flyer and is gone once the flyer has flown the
// path (an eagle that has left the screen leaves no line across the sky). When the flyer starts
// over, the whole path shows again as the warning.
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class LineRenderer;
class Transform;

class SwoopPathLine : public Behaviour {
public:
    Ref<Transform> flyer;
    Ref<Transform> pointContainer;  // its children, in order, are the path
    Ref<LineRenderer> line;         // none: its own line drawing

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<Ref<Transform>> points_;
    std::vector<Vector3> ahead_;
};

}  // namespace tw
