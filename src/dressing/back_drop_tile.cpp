/*
 * Keeps a row of backdrop tiles running ahead of a camera that moves right. Start lays out the
 * copies, Update moves the front tile to the far end once it falls behind, and Reset restores the
 * first layout. They share the queue tiledObjects, whose front is nextMover, and currentRend, the
 * renderer new placements are measured from.
 */
#include "dressing/back_drop_tile.h"

#include "platform/base/log.h"
#include "platform/scene/scene.h"

namespace tw {

void BackDropTile::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("tileTemplates", tileTemplates);
}

void BackDropTile::Methods(MethodTable& m) { m.Add("Reset", &BackDropTile::Reset); }

Drawable* BackDropTile::RendererOf(GameObject& tile) {
    if (auto* own = tile.GetComponent<Drawable>()) return own;
    return tile.GetComponentInChildren<Drawable>(true);
}

// Puts the tile one full width of the last renderer to its right, then makes the tile's own
// renderer the last. With the last at x = 10 and a half-width of 4, the tile goes to 18. A tile
// without a renderer is moved, but the following one is measured from the old renderer again.
void BackDropTile::PlaceAfterLast(GameObject& tile) {
    Drawable* last = currentRend.get();
    if (last) {
        float width = last->bounds().extents.x * 2.0f;
        tile.transform()->SetPosition(last->transform()->position() + Vector3{width, 0.0f, 0.0f});
    }
    if (Drawable* rend = RendererOf(tile)) {
        currentRend = rend;
        moveAmount.x = rend->bounds().extents.x * 2.0f;
    }
}

void BackDropTile::Start() {
    // Must be set before the loop, because the first copy is placed next to this object's own
    // renderer.
    currentRend = RendererOf(*gameObject());
    if (currentRend) moveAmount.x = currentRend->bounds().extents.x * 2.0f;
    tiledObjects.clear();
    laid_.clear();
    for (const Ref<GameObject>& source : tileTemplates) {
        if (!source) continue;
        GameObject* copy = gameObject()->scene()->Instantiate(source.get(), transform(), true);
        if (!copy) continue;
        PlaceAfterLast(*copy);
        tiledObjects.push_back(copy);
        // Local positions are kept so that Reset can restore them relative to the parent.
        laid_.push_back({copy, copy->transform()->localPosition()});
    }
    nextMover = tiledObjects.empty() ? Ref<GameObject>() : tiledObjects.front();
    cam = Camera::main();
    laidOut_ = true;
}

void BackDropTile::Update() {
    if (!cam) cam = Camera::main();
    Camera* camera = cam.get();
    GameObject* mover = nextMover.get();
    if (!camera || !mover) return;
    // A camera at x = 20 with size 5 gives an edge of 15: a tile at 14.9 moves, one at 15 stays.
    // At most one tile moves per frame.
    float edge = camera->transform()->position().x - camera->orthographicSize;
    if (mover->transform()->position().x >= edge) return;
    PlaceAfterLast(*mover);
    tiledObjects.pop_front();
    tiledObjects.push_back(mover);
    nextMover = tiledObjects.front();
    Debug::Log("Moved Backdrop");
}

void BackDropTile::Reset() {
    // Before Start there is no recorded layout to go back to.
    if (!laidOut_) return;
    tiledObjects.clear();
    for (const Laid& l : laid_) {
        if (!l.tile) continue;
        l.tile->transform()->SetLocalPosition(l.localPosition);
        tiledObjects.push_back(l.tile);
    }
    // The row's end has to be found again, or the next move would be measured from a tile that is
    // no longer last.
    currentRend = tiledObjects.empty() ? RendererOf(*gameObject()) : RendererOf(*tiledObjects.back());
    nextMover = tiledObjects.empty() ? Ref<GameObject>() : tiledObjects.front();
}

}  // namespace tw
