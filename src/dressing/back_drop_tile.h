#pragma once
// A row of background tiles that leapfrog to stay in view. The tile carrying this component has
// a renderer and never moves; copies of the tile templates stand after it, each placed at the
// last tile's renderer plus that renderer's width. A copy that falls left of the camera (by the
// camera's orthographic size) is moved to the end of the row.
#include <deque>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/drawable.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class BackDropTile : public Behaviour {
public:
    // Editor data.
    std::vector<Ref<GameObject>> tileTemplates;

    // Run-time state.
    std::deque<Ref<GameObject>> tiledObjects;
    Ref<Drawable> currentRend;
    Ref<GameObject> nextMover;
    Ref<Camera> cam;
    Vector3 moveAmount;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Start() override;
    void Update() override;

    // Back to the row as it was laid before the first frame (after the camera went back to the
    // start of a round).
    void Reset();

    // The renderer that measures a tile: its own, else the first one below it.
    static Drawable* RendererOf(GameObject& tile);

private:
    void PlaceAfterLast(GameObject& tile);

    struct Laid {
        Ref<GameObject> tile;
        Vector3 localPosition;
    };
    std::vector<Laid> laid_;
    bool laidOut_ = false;
};

}  // namespace tw
