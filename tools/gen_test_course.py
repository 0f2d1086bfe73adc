#!/usr/bin/env python3
"""Writes the fixed savannah course the run plays before the ground spawner lays an endless one.

Every piece is listed here once as (kind, left x, right x, top y); the JSON follows from it.
Run: python3 tools/gen_test_course.py  (writes data/content/templates/core/TestCourse.json and the
small test_run_* scenes the integration tests play)
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "data/content/templates/core/TestCourse.json"

EARTH, EARTH_DARK, GRASS = "#E3B567", "#B9803F", "#8CC152"

# (kind, x0, x1, top). Gaps between ground pieces are the challenges.
PIECES = [
    ("ground", -8, 14, 0.0),      # start: the body drops onto it
    ("ground", 16, 24, 0.0),      # a 2-unit gap: a tap clears it
    ("ground", 29.5, 37, 0.0),    # a 5.5-unit gap: only a held jump clears it
    ("wall", 37, 45, 2.4),        # a block to climb
    ("vine", 48, 48, 1.0),        # a vine hanging in the next gap (top y 6)
    ("ground", 51, 60, 0.5),
    ("water", 60, 63.5, -0.4),    # a pool: stepping in drowns
    ("ground", 63.5, 72, 0.5),
    ("sand", 72, 75.5, 0.3),      # quicksand: sinking into it kills
    ("ground", 75.5, 86, 0.5),
    ("spikes", 86, 89, -1.2),     # a death zone between two platforms
    ("ground", 89, 140, 0.5),
]


def box(name, x0, x1, top, height, layer, colour, dark, tag="Untagged", trigger=False, extra=None):
    width = x1 - x0
    cx, cy = (x0 + x1) / 2, top - height / 2
    comps = [{"type": "BoxCollider2D", "size": [width, height], "isTrigger": trigger, "friction": 0.0}]
    comps.append({"type": "ShapeRenderer", "shape": "RoundedRectangle", "size": [width, height],
                  "cornerRadius": 0.25, "color": colour, "gradient": "Vertical", "gradientColor": dark,
                  "sortingOrder": -2})
    node = {"name": name, "layer": layer, "tag": tag, "position": [cx, cy, 0], "components": comps}
    if extra:
        node["children"] = extra
    return node


def grass(width, height):
    return [{"name": "Grass", "position": [0, height / 2 - 0.12, -0.01], "components": [
        {"type": "ShapeRenderer", "shape": "RoundedRectangle", "size": [width + 0.1, 0.28], "cornerRadius": 0.12,
         "color": GRASS, "sortingOrder": -1}]}]


def build(pieces=PIECES, root_name="TestCourse"):
    children = []
    for i, (kind, x0, x1, top) in enumerate(pieces):
        name = f"{kind.capitalize()}{i}"
        if kind == "ground":
            h = 12.0
            children.append(box(name, x0, x1, top, h, "Ground", EARTH, EARTH_DARK, extra=grass(x1 - x0, h)))
        elif kind == "wall":
            h = 12.0 + top
            children.append(box(name, x0, x1, top, h, "Ground", "#D7A55A", "#A06A30", extra=grass(x1 - x0, h)))
        elif kind == "vine":
            children.append({"name": name, "layer": "Vine", "position": [x0, top + 2.5, 0], "components": [
                {"type": "BoxCollider2D", "size": [0.5, 5.0], "isTrigger": True},
                {"type": "ShapeRenderer", "shape": "Capsule", "size": [0.16, 5.0], "color": "#4E8F2F",
                 "gradient": "Vertical", "gradientColor": "#2F5E1B", "sortingOrder": 1}]})
        elif kind == "water":
            # A shallow pool with a floor: a body sinks slowly and drowns rather than falling through.
            children.append(box(name, x0, x1, top, 2.5, "Water", "#5BC0EB", "#1F6F9E", trigger=True))
            children[-1]["components"][1]["sortingOrder"] = 3
            children[-1]["components"][1]["color"] = "#5BC0EBB0"
            children.append(box(name + "Floor", x0, x1, top - 2.5, 4.0, "Ground", EARTH_DARK, "#8A5A2A"))
        elif kind == "sand":
            # Solid floor under the sand so a body sinks into it rather than falling through.
            children.append(box(name, x0, x1, top, 2.2, "Sand", "#D9B26F", "#A8803F", trigger=True))
            children.append(box(name + "Floor", x0, x1, top - 2.2, 4.0, "Ground", EARTH_DARK, "#8A5A2A"))
        elif kind == "spikes":
            tri = []
            n = int((x1 - x0) / 0.5)
            for k in range(n):
                tri.append({"name": f"Spike{k}", "position": [x0 - (x0 + x1) / 2 + 0.25 + k * 0.5, 0.25, 0],
                            "components": [{"type": "ShapeRenderer", "shape": "Polygon",
                                            "points": [[-0.25, -0.25], [0.25, -0.25], [0, 0.35]],
                                            "color": "#9AA5B1", "sortingOrder": 0}]})
            node = box(name, x0, x1, top, 0.6, "Death", "#5B4636", "#3B2D22", extra=tri)
            children.append(node)
    # Everything that falls off the course dies here.
    children.append({"name": "KillFloor", "layer": "Death", "position": [66, -9, 0], "components": [
        {"type": "BoxCollider2D", "size": [300, 4], "isTrigger": True}]})
    return {"name": root_name, "children": children}


# Small runs for the integration tests: one challenge right after the start.
TEST_SCENES = {
    "test_run_gap": [("ground", -8, 3.5, 0.0), ("ground", 8, 60, 0.0)],
    "test_run_water": [("ground", -8, 4, 0.0), ("water", 4, 8, -0.4), ("ground", 8, 60, 0.0)],
    "test_run_sand": [("ground", -8, 4, 0.0), ("sand", 4, 7.5, 0.0), ("ground", 7.5, 60, 0.0)],
    "test_run_spikes": [("ground", -8, 4, 0.0), ("spikes", 4, 7, -1.2), ("ground", 7, 60, 0.0)],
    "test_run_wall": [("ground", -8, 6, 0.0), ("wall", 6, 30, 2.0), ("ground", 30, 60, 2.0)],
    "test_run_vine": [("ground", -8, 3.5, 0.0), ("vine", 6, 6, 1.0), ("ground", 10.5, 60, 0.0)],
}


def test_scene(name, pieces):
    return [
        {"name": "CoroutineTarget", "components": [{"type": "CoroutineTarget"}]},
        {"name": "World", "children": [build(pieces, "Course")]},
        {"name": "Round", "template": "Round"},
        {"name": "RunStarter", "components": [{"type": "RunStarter", "environment": "SAVANNAH"}]},
    ]


if __name__ == "__main__":
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text(json.dumps(build(), indent=1) + "\n")
    print(f"wrote {OUT.relative_to(ROOT)}")
    for scene, pieces in TEST_SCENES.items():
        path = ROOT / "data/content/scenes" / f"{scene}.json"
        path.write_text(json.dumps(test_scene(scene, pieces), indent=1) + "\n")
        print(f"wrote {path.relative_to(ROOT)}")
