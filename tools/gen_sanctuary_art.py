#!/usr/bin/env python3
"""Writes the sanctuary's art: the three habitat templates, the sky and scenery around them, the
low-poly models they are made of, the animals' animation set and the gallery scene.

    python3 tools/gen_sanctuary_art.py

Writes (and owns whole):
  data/content/models/sanctuary/*.json        grounds, fences, props, coin piles
  data/content/templates/sanctuary/*.json     Habitat_Savannah, Habitat_Jungle, Habitat_Arctic, SanctuarySky
and also data/content/animators/sanctuary_animal.json (the animals' set, with its clips in
data/content/animations/sanctuary_animal_*.json), data/content/animators/sanctuary_habitat.json
(each habitat's own), data/content/animators/sanctuary_gallery_*.json,
data/content/scenes/sanctuary_gallery.json and tools/scripts/sanctuary_levels.jsonl (a screenshot of
the gallery's first row at each level: build/tumblewick --headless --scene sanctuary_gallery
--window 1620x1920 --script tools/scripts/sanctuary_levels.jsonl).

Layout (world units; models face +x, up is +y, the camera looks along +z from the front and above):
- A habitat's origin is the middle of its pen floor, on the floor (y = 0). Its ground slab spans
  x -7..7, z -6..6 and stands 0.6 above the plain round it; the fence runs round x -6..6, z -5..5
  with a gate in the middle of the front; animals walk in the Bounds rectangle x -4.5..4.5,
  z -3.4..2.2 (centre (0, 0, -0.6), size 9 x 5.6), which leaves a strip behind it (z 2.2..5) for
  the tall things, strips at the sides and a narrow one in front (the coin piles stand there,
  right of the gate). CharacterHolder sits at the habitat's origin, unturned and unscaled.
- Habitats stand side by side along +x, HABITAT_SPACING (18) apart: savannah at x 0, jungle at 18,
  arctic at 36, all at y 0 and z 0 (SanctuarySky's "Slots" children mark the three places, and
  "Slots/TitleScreen" a camera target for the title screen; the sky template itself stays at the
  origin with the savannah habitat).
- Each habitat's root carries an Animator with "sanctuary_habitat" (trigger "Tap": the coin pile
  jumps and pops, for collecting).
- Camera designed for (SanctuarySky's inactive "DesignCamera" child holds it as a Camera): an
  orthographic camera turned down CAMERA_PITCH (38) degrees about x, orthographic size
  CAMERA_SIZE (13) on a portrait 9:16 screen, CAMERA_DISTANCE (40) back from its target along
  its view, with the habitat's origin held at CAMERA_ALIGN (0.42) of the view's height. For the
  savannah that puts the camera at (0, 26.266, -30.24); for the others add 18 or 36 to x.
- Draw order: drawables sort by sorting order, then by where they stand (models by the bottom of
  their box). The plain is order -20, paths on it -19, a habitat's floor -10, flat things lying
  on it (water, the worn patch) -9; everything that stands up is order 0 and sorts by depth with
  the animals, so a fence post in front of an animal is drawn over it and a tree behind it is
  not. Fences are cut into 2-unit runs so each sorts on its own.
- Animals: the animator controller "sanctuary_animal" (bool "Walking", trigger "Tap") drives the
  ModelRenderer's rootPose on the object it sits on (path ""), so it bobs any character model and
  leaves the object's own position, rotation and scale to the sanctuary's code.
"""
import json
import math
import pathlib
import random
import shutil

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "data/content"
MODELS_DIR = CONTENT / "models/sanctuary"
TEMPLATES_DIR = CONTENT / "templates/sanctuary"

HABITAT_SPACING = 18.0
CAMERA_PITCH = 38.0
CAMERA_SIZE = 13.0
CAMERA_DISTANCE = 40.0
CAMERA_ALIGN = 0.42

SLAB = (14.0, 12.0)       # ground slab x, z
FENCE = (12.0, 10.0)       # fence rectangle x, z
BOUNDS_CENTRE = (0.0, -0.6)
BOUNDS_SIZE = (9.0, 5.6)
PILE_SPOT = (4.4, -4.1)
GATE = 2.0               # the opening in the middle of the front fence
LEVELS = 5

ENVS = ["Savannah", "Jungle", "Arctic"]

# ---- helpers -----------------------------------------------------------------------------------


def r3(v):
    return [round(float(x), 3) for x in v]


def part(name, shape, size, pos=None, color=None, **kw):
    p = {"name": name, "shape": shape, "size": r3(size)}
    if pos is not None:
        p["position"] = r3(pos)
    if color is not None:
        p["color"] = color
    for k, v in kw.items():
        if k in ("rotation", "offset"):
            v = r3(v)
        p[k] = v
    return p


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if pos is not None and any(abs(x) > 1e-9 for x in pos):
        o["position"] = r3(pos)
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        o["rotation"] = r3(rot)
    if scale is not None:
        s = [scale] * 3 if isinstance(scale, (int, float)) else scale
        if any(abs(x - 1) > 1e-9 for x in s):
            o["scale"] = r3(s)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def model_obj(name, model, pos=(0, 0, 0), yaw=0.0, scale=1.0, order=0, active=None, flip=False, ambient=None):
    comp = {"type": "ModelRenderer", "model": model}
    if order:
        comp["sortingOrder"] = order
    if ambient is not None:
        comp["ambient"] = ambient
    if flip:
        comp["flipX"] = True
    return obj(name, pos, (0, yaw, 0), scale, [comp], active=active)


def write_json(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---- models ------------------------------------------------------------------------------------

MODELS = {}


def model(name, comment, parts, palette=None, ground=True):
    m = {"comment": comment}
    if not ground:
        m["ground"] = False
    if palette:
        m["palette"] = palette
    m["parts"] = parts
    MODELS[name] = m
    return "sanctuary/" + name


def ground_models():
    sx, sz = SLAB
    looks = {
        "savannah": ("#CDB85E", "#B59A4C", "#9A6B3F", "#7E5532", "A sun-dried savannah plot: a golden grass top over a band of red earth."),
        "jungle": ("#4FA552", "#3E8C45", "#6E4A2E", "#53381F", "A jungle plot: a lush moss-green top over dark loam."),
        "arctic": ("#F2F8FC", "#D9EAF4", "#9CCBE6", "#76ADD0", "An arctic plot: a snow top over a band of blue ice."),
    }
    for env, (top, topEdge, soil, soilDark, comment) in looks.items():
        model(f"ground_{env}", comment, [
            part("Top", "box", [sx, 0.3, sz], [0, -0.15, 0], "top",
                 stripes={"color": "edge", "axis": "y", "count": 1, "width": 0.25, "from": -1, "to": -0.5}),
            part("Soil", "box", [sx - 0.3, 0.75, sz - 0.3], [0, -0.65, 0], "soil",
                 stripes={"color": "soilDark", "axis": "y", "count": 2, "width": 0.18, "from": -0.9, "to": 0.3}),
        ], {"top": top, "edge": topEdge, "soil": soil, "soilDark": soilDark}, ground=False)
    # The floor the animals walk on: a worn patch inside the fence.
    patches = {"savannah": ("#DCC489", "#C9AE6E", "#E8D6A2", "A trodden patch of dusty earth inside the savannah fence, flecked with pebbles."),
               "jungle": ("#6DB65A", "#5AA24A", "#86C46E", "A soft patch of short grass inside the jungle fence, flecked with clover."),
               "arctic": ("#E3EFF7", "#D2E4F0", "#F6FAFD", "A packed-snow patch inside the arctic fence, flecked with drifts.")}
    for env, (col, fleck, fleckLight, comment) in patches.items():
        # Flecks lying on the patch (tufts, pebbles, drifts): flat, so the animals walk over them.
        rng = random.Random(len(env))
        flecks = []
        for i in range(26):
            a, r = rng.uniform(0, 2 * math.pi), math.sqrt(rng.uniform(0.05, 0.85))
            flecks.append(part(f"Fleck{i}", "cylinder", [rng.uniform(0.2, 0.45), 0.01, rng.uniform(0.1, 0.2)],
                               [round(5.3 * r * math.cos(a), 3), 0.045, round(-0.3 + 3.3 * r * math.sin(a), 3)],
                               "fleck" if i % 3 else "fleckLight", segments=6, bias=1.0,
                               rotation=[0, rng.randrange(0, 180, 15), 0]))
        model(f"floor_{env}", comment, [
            part("Patch", "cylinder", [11.2, 0.04, 7.0], [0, 0.02, -0.3], "patch", segments=20),
        ] + flecks, {"patch": col, "fleck": fleck, "fleckLight": fleckLight}, ground=False)


def fence_models():
    # Savannah: rough wooden posts with two rails.
    model("fence_savannah", "A two-unit run of savannah fence: two rough posts and two rails.", [
        part("RailLow", "box", [2.0, 0.11, 0.08], [0, 0.32, 0], "wood"),
        part("RailHigh", "box", [2.0, 0.11, 0.08], [0, 0.66, 0.0], "woodLight"),
        part("PostL", "cylinder", [0.17, 0.86, 0.17], [-0.95, 0.43, 0.06], "woodDark", segments=6),
        part("PostR", "cylinder", [0.17, 0.82, 0.17], [0.95, 0.41, 0.06], "woodDark", segments=6),
        part("CapL", "cone", [0.19, 0.12, 0.19], [-0.95, 0.92, 0.06], "woodDark", segments=6),
        part("CapR", "cone", [0.19, 0.12, 0.19], [0.95, 0.88, 0.06], "woodDark", segments=6),
    ], {"wood": "props.wood", "woodDark": "props.woodDark", "woodLight": "props.woodLight"})
    # Jungle: bamboo canes lashed to a rail.
    canes = []
    heights = [0.82, 0.94, 0.78, 0.9, 0.84, 0.96, 0.8]
    for i, h in enumerate(heights):
        x = -0.86 + i * (1.72 / (len(heights) - 1))
        canes.append(part(f"Cane{i}", "cylinder", [0.17, h, 0.17], [x, h / 2, 0.05], "cane" if i % 2 else "caneDark",
                          segments=6, stripes={"color": "knot", "axis": "y", "count": 2, "width": 0.1, "from": -0.6, "to": 0.5}))
        # A turn of lashing round each cane, over the rail.
        canes.append(part(f"Tie{i}", "cylinder", [0.2, 0.08, 0.2], [x, 0.5, 0.05], "lash", segments=6))
    model("fence_jungle", "A two-unit run of bamboo fence: seven canes lashed to a rail.", [
        part("Rail", "box", [2.0, 0.1, 0.1], [0, 0.5, -0.04], "lash"),
    ] + canes, {"cane": "#B7C35A", "caneDark": "#94A648", "knot": "#6F7F34", "lash": "#7A5A33"})
    # Arctic: a low wall of ice blocks under a cap of snow.
    model("fence_arctic", "A two-unit run of ice wall: three blocks of ice under a snow cap.", [
        part("BlockL", "box", [0.64, 0.5, 0.42], [-0.66, 0.25, 0], "ice"),
        part("BlockM", "box", [0.64, 0.46, 0.42], [0.0, 0.23, 0], "iceDark"),
        part("BlockR", "box", [0.64, 0.52, 0.42], [0.66, 0.26, 0], "ice"),
        part("Cap", "ellipsoid", [2.1, 0.2, 0.5], [0, 0.52, 0], "snow", segments=10, rings=4, roundness=0.6),
    ], {"ice": "#BFE6F7", "iceDark": "#9FD3EE", "snow": "#F7FBFF"})
    # Corner posts.
    model("post_savannah", "A savannah corner post, stouter than the fence posts.", [
        part("Post", "cylinder", [0.26, 1.05, 0.26], [0, 0.52, 0], "woodDark", segments=7),
        part("Cap", "cone", [0.3, 0.16, 0.3], [0, 1.12, 0], "wood", segments=7),
    ], {"wood": "props.wood", "woodDark": "props.woodDark"})
    model("post_jungle", "A jungle corner post: a thick bamboo cane with a leaf tuft.", [
        part("Cane", "cylinder", [0.24, 1.1, 0.24], [0, 0.55, 0], "cane", segments=7,
             stripes={"color": "knot", "axis": "y", "count": 3, "width": 0.08, "from": -0.7, "to": 0.7}),
        part("Leaf", "ellipsoid", [0.55, 0.14, 0.3], [0.18, 1.1, 0], "leaf", rotation=[0, 0, 25]),
        part("Leaf2", "ellipsoid", [0.5, 0.12, 0.28], [-0.15, 1.08, 0.05], "leaf", rotation=[0, 30, -30]),
    ], {"cane": "#A9B752", "knot": "#6F7F34", "leaf": "jungle.leaf"})
    model("post_arctic", "An arctic corner: a tall block of ice with a snow cap.", [
        part("Block", "box", [0.5, 0.72, 0.5], [0, 0.36, 0], "ice"),
        part("Cap", "ellipsoid", [0.62, 0.22, 0.62], [0, 0.74, 0], "snow", segments=8, rings=4),
    ], {"ice": "#AEDDF3", "snow": "#F7FBFF"})


def prop_models():
    # ---- savannah ----
    model("hut", "A round savannah hut: an ochre mud wall with a painted band and a cone of straw thatch.", [
        part("Wall", "cylinder", [1.4, 0.95, 1.4], [0, 0.47, 0], "mud", segments=10, top=0.96,
             stripes={"color": "band", "axis": "y", "count": 1, "width": 0.12, "from": -0.1, "to": -0.1}),
        part("Door", "box", [0.42, 0.62, 0.08], [0, 0.31, -0.68], "door", bias=0.05),
        part("Roof", "cone", [1.95, 1.05, 1.95], [0, 0.9, 0], "straw", segments=10, offset=[0, 0.52, 0],
             stripes={"color": "strawDark", "axis": "y", "count": 3, "width": 0.14, "from": -0.8, "to": 0.4}),
        part("Tip", "cylinder", [0.12, 0.3, 0.12], [0, 2.05, 0], "strawDark", segments=5),
    ], {"mud": "#C98B58", "band": "#8E4E2C", "door": "#4A2E1C", "straw": "#E1BE62", "strawDark": "#B8913E"})
    model("watering_hole", "A savannah watering hole: a muddy rim round still blue water, with two stones.", [
        part("Mud", "cylinder", [3.4, 0.05, 2.3], [0, 0.025, 0], "mud", segments=16),
        part("Water", "cylinder", [2.9, 0.05, 1.85], [0, 0.05, 0.02], "water", segments=16, bias=2.0),
        part("Shine", "cylinder", [1.1, 0.02, 0.22], [-0.35, 0.085, 0.35], "shine", segments=8, bias=2.5),
        part("Stone", "ellipsoid", [0.45, 0.3, 0.4], [1.45, 0.12, -0.55], "stone", segments=6, rings=3, bias=3.0),
        part("Stone2", "ellipsoid", [0.32, 0.22, 0.3], [-1.5, 0.09, 0.45], "stone", segments=6, rings=3, bias=3.0),
    ], {"mud": "#8C6A42", "water": "#5FB2D8", "shine": "#9AD6EE", "stone": "savannah.rockDark"}, ground=False)
    model("reeds", "A clump of reeds by the water: thin green blades and two brown heads.", [
        part("Base", "ellipsoid", [0.4, 0.16, 0.35], [0, 0.06, 0], "dark", segments=6, rings=3),
        part("Blade1", "cone", [0.08, 1.0, 0.08], [0, 0.5, 0], "green", segments=4, offset=[0, 0, 0], rotation=[0, 0, 8]),
        part("Blade2", "cone", [0.08, 0.85, 0.08], [0.1, 0.42, 0.05], "light", segments=4, rotation=[0, 0, -12]),
        part("Blade3", "cone", [0.08, 0.75, 0.08], [-0.1, 0.38, -0.05], "green", segments=4, rotation=[8, 0, 14]),
        part("Head", "cylinder", [0.09, 0.22, 0.09], [0.03, 0.75, 0], "head", segments=5, rotation=[0, 0, 8]),
        part("Head2", "cylinder", [0.08, 0.2, 0.08], [0.16, 0.63, 0.05], "head", segments=5, rotation=[0, 0, -12]),
    ], {"dark": "#5E7A2C", "green": "#7FA53D", "light": "#A3C257", "head": "#7A4E2A"})
    model("grass_tuft", "A tuft of dry savannah grass: a fan of pointed blades.", [
        part("Base", "ellipsoid", [0.36, 0.12, 0.3], [0, 0.05, 0], "dark", segments=6, rings=3),
        part("Blade1", "cone", [0.12, 0.62, 0.1], [0, 0.3, 0], "grass", segments=4),
        part("Blade2", "cone", [0.11, 0.5, 0.1], [0.12, 0.24, 0.02], "light", segments=4, rotation=[0, 0, -22]),
        part("Blade3", "cone", [0.11, 0.52, 0.1], [-0.12, 0.25, -0.02], "grass", segments=4, rotation=[0, 0, 24]),
        part("Blade4", "cone", [0.1, 0.42, 0.1], [0.02, 0.2, 0.12], "light", segments=4, rotation=[-25, 0, 0]),
    ], {"dark": "#9C8A3E", "grass": "#C9B458", "light": "#E0CD74"})
    model("termite_mound", "A termite mound: a lumpy red-earth spire with a shoulder.", [
        part("Body", "cone", [1.0, 1.9, 1.0], [0, 0.0, 0], "earth", segments=8, rings=3, top=0.0, offset=[0, 0.95, 0]),
        part("Shoulder", "cone", [0.6, 1.1, 0.6], [0.38, 0.0, 0.1], "earthDark", segments=7, offset=[0, 0.55, 0]),
        part("Base", "ellipsoid", [1.3, 0.4, 1.2], [0, 0.12, 0], "earthDark", segments=8, rings=3),
    ], {"earth": "#B56A3E", "earthDark": "#92522E"})
    model("kopje", "A heap of sun-warmed boulders, the savannah's lookout rock.", [
        part("Big", "ellipsoid", [2.4, 1.6, 1.8], [0, 0.75, 0], "stone", segments=8, rings=4, roundness=0.85, rotation=[0, 15, 4]),
        part("Top", "ellipsoid", [1.3, 0.9, 1.1], [-0.2, 1.6, 0.1], "light", segments=7, rings=4, roundness=0.85, rotation=[5, 30, -8]),
        part("Side", "ellipsoid", [1.3, 1.0, 1.2], [1.3, 0.45, -0.2], "dark", segments=7, rings=4, roundness=0.85, rotation=[-6, 40, 8]),
        part("Low", "ellipsoid", [0.9, 0.6, 0.8], [-1.15, 0.28, -0.3], "dark", segments=6, rings=3, rotation=[0, 10, 0]),
    ], {"stone": "savannah.rock", "dark": "savannah.rockDark", "light": "#C7B39C"})
    model("stone_small", "A small pale stone.", [
        part("Stone", "ellipsoid", [0.55, 0.36, 0.48], [0, 0.17, 0], "stone", segments=6, rings=3, roundness=0.85, rotation=[0, 20, 6]),
        part("Chip", "ellipsoid", [0.28, 0.18, 0.26], [0.34, 0.08, -0.12], "dark", segments=5, rings=3),
    ], {"stone": "savannah.rock", "dark": "savannah.rockDark"})
    # ---- jungle ----
    model("pond", "A jungle pond: a ring of mossy stones round dark green water with lily pads and a pink bloom.", [
        part("Bank", "cylinder", [3.6, 0.05, 2.5], [0, 0.025, 0], "bank", segments=16),
        part("Water", "cylinder", [3.1, 0.05, 2.05], [0, 0.05, 0], "water", segments=16, bias=2.0),
        part("Shine", "cylinder", [1.0, 0.02, 0.2], [0.55, 0.085, -0.55], "shine", segments=8, bias=2.5),
        part("Pad1", "cylinder", [0.55, 0.03, 0.5], [-0.6, 0.09, -0.3], "pad", segments=8, bias=2.5),
        part("Pad2", "cylinder", [0.45, 0.03, 0.4], [0.5, 0.09, 0.35], "padDark", segments=8, bias=2.5),
        part("Pad3", "cylinder", [0.4, 0.03, 0.36], [0.9, 0.09, -0.45], "pad", segments=8, bias=2.5),
        part("Bloom", "ellipsoid", [0.24, 0.16, 0.24], [-0.6, 0.16, -0.3], "bloom", segments=6, rings=3, bias=3.0),
        part("Stone1", "ellipsoid", [0.6, 0.36, 0.5], [1.55, 0.14, -0.2], "stone", segments=6, rings=3, bias=3.0),
        part("Stone2", "ellipsoid", [0.5, 0.3, 0.44], [-1.55, 0.12, 0.3], "stoneDark", segments=6, rings=3, bias=3.0),
        part("Stone3", "ellipsoid", [0.44, 0.26, 0.4], [0.3, 0.1, 1.08], "stone", segments=6, rings=3, bias=3.0),
    ], {"bank": "#4F7A3A", "water": "#2F8C7E", "shine": "#5CB8A6", "pad": "#5DBB4C", "padDark": "#3F9A3A",
        "bloom": "jungle.flower", "stone": "jungle.rock", "stoneDark": "jungle.rockDark"}, ground=False)
    model("flowers", "A clump of jungle flowers: broad leaves under pink and orange blooms.", [
        part("Leaves", "ellipsoid", [0.7, 0.3, 0.6], [0, 0.13, 0], "leaf", segments=7, rings=3),
        part("Stem1", "cylinder", [0.05, 0.5, 0.05], [0.1, 0.45, 0], "stem", segments=4),
        part("Stem2", "cylinder", [0.05, 0.4, 0.05], [-0.15, 0.4, 0.05], "stem", segments=4),
        part("Bloom1", "ellipsoid", [0.26, 0.18, 0.26], [0.1, 0.72, 0], "pink", segments=6, rings=3),
        part("Bloom2", "ellipsoid", [0.22, 0.16, 0.22], [-0.15, 0.62, 0.05], "orange", segments=6, rings=3),
        part("Heart1", "ellipsoid", [0.1, 0.08, 0.1], [0.1, 0.8, -0.02], "heart", segments=5, rings=3),
    ], {"leaf": "jungle.leafDark", "stem": "#3C7A33", "pink": "jungle.flower", "orange": "#F59A3C", "heart": "#FFE07A"})
    MODELS["flowers_savannah"] = {"extends": "sanctuary/flowers",
                                  "comment": "Savannah wild flowers: dry olive leaves under yellow and white blooms.",
                                  "palette": {"leaf": "#8D9B40", "stem": "#6B7A2E", "pink": "#F7D154", "orange": "#FFF6E0",
                                              "heart": "#E89A2C"}}
    model("log", "A fallen mossy log with pale cut ends.", [
        part("Log", "cylinder", [0.55, 2.0, 0.55], [0, 0.27, 0], "bark", segments=8, rotation=[0, 0, 90],
             stripes={"color": "end", "axis": "y", "count": 2, "width": 0.04, "from": -0.98, "to": 0.98}),
        part("Moss", "ellipsoid", [1.1, 0.14, 0.42], [-0.2, 0.53, 0], "moss", segments=7, rings=3),
        part("Mushroom", "ellipsoid", [0.22, 0.1, 0.22], [0.55, 0.55, -0.1], "cap", segments=6, rings=3),
    ], {"bark": "jungle.bark", "end": "#C9A36E", "moss": "jungle.vine", "cap": "#E8643C"})
    model("treehouse", "A jungle treehouse: a stout trunk holding a plank deck with a thatched hut, a ladder and a leafy crown.", [
        part("Trunk", "cylinder", [1.0, 4.6, 1.0], [0, 2.3, 0.3], "bark", segments=8, top=0.8,
             stripes={"color": "barkDark", "axis": "y", "count": 4, "width": 0.1, "from": -1, "to": 1}),
        part("RootL", "cone", [0.6, 1.0, 0.6], [-0.5, 0.5, 0.3], "barkDark", segments=6, rotation=[0, 0, 25]),
        part("RootR", "cone", [0.6, 1.0, 0.6], [0.5, 0.5, 0.3], "barkDark", segments=6, rotation=[0, 0, -25]),
        part("Deck", "box", [3.0, 0.2, 2.3], [0, 2.4, 0.2], "plank",
             stripes={"color": "plankDark", "axis": "x", "count": 5, "width": 0.08, "from": -1, "to": 1}),
        part("Beam", "box", [0.16, 0.7, 0.16], [1.3, 2.0, -0.8], "barkDark", rotation=[0, 0, -30]),
        part("Beam2", "box", [0.16, 0.7, 0.16], [-1.3, 2.0, -0.8], "barkDark", rotation=[0, 0, 30]),
        part("Hut", "box", [1.6, 1.05, 1.3], [0.1, 3.02, 0.35], "wood",
             stripes={"color": "woodDark", "axis": "y", "count": 3, "width": 0.07, "from": -0.8, "to": 0.8}),
        part("Window", "box", [0.42, 0.4, 0.06], [0.3, 3.1, -0.32], "dark", bias=0.04),
        part("Roof", "cone", [2.3, 0.95, 1.9], [0.1, 3.5, 0.35], "thatch", segments=4, offset=[0, 0.47, 0], rotation=[0, 45, 0]),
        part("Rail", "box", [3.0, 0.08, 0.08], [0, 2.85, -0.9], "plankDark"),
        part("RailPostL", "box", [0.1, 0.46, 0.1], [-1.42, 2.65, -0.9], "plankDark"),
        part("RailPostR", "box", [0.1, 0.46, 0.1], [1.42, 2.65, -0.9], "plankDark"),
        # The ladder leans from the ground up to the front edge of the deck.
        part("LadderL", "box", [0.09, 2.62, 0.09], [-0.95, 1.2, -1.275], "plankDark", rotation=[15.2, 0, 0]),
        part("LadderR", "box", [0.09, 2.62, 0.09], [-0.45, 1.2, -1.275], "plankDark", rotation=[15.2, 0, 0]),
        part("Rung1", "box", [0.56, 0.07, 0.09], [-0.7, 0.55, -1.6 + 0.55 * 0.2708], "plank"),
        part("Rung2", "box", [0.56, 0.07, 0.09], [-0.7, 1.15, -1.6 + 1.15 * 0.2708], "plank"),
        part("Rung3", "box", [0.56, 0.07, 0.09], [-0.7, 1.75, -1.6 + 1.75 * 0.2708], "plank"),
        part("Crown", "ellipsoid", [3.4, 1.6, 2.6], [0, 4.9, 0.6], "leaf", segments=9, rings=5),
        part("CrownL", "ellipsoid", [2.0, 1.2, 1.8], [-1.5, 4.55, 0.7], "leafDark", segments=8, rings=4),
        part("CrownR", "ellipsoid", [2.0, 1.3, 1.8], [1.5, 4.7, 0.6], "leafLight", segments=8, rings=4),
        part("Vine", "cylinder", [0.07, 1.3, 0.07], [1.55, 3.55, -0.1], "vine", segments=4),
        part("Vine2", "cylinder", [0.07, 0.9, 0.07], [-1.8, 3.8, 0.2], "vine", segments=4),
    ], {"bark": "jungle.bark", "barkDark": "jungle.barkDark", "plank": "props.wood", "plankDark": "props.woodDark",
        "wood": "#B9804A", "woodDark": "#8C5A2E", "thatch": "#C9A54E", "dark": "#3A2616", "leaf": "jungle.leaf",
        "leafDark": "jungle.leafDark", "leafLight": "#45B862", "vine": "jungle.vine"})
    vines = {"extends": "scenery/jungle_tree",
             "comment": "A jungle giant hung with creepers: vines drop from its crown, each ending in a leaf.",
             "palette": {"vine": "jungle.vine", "vineDark": "#3A6E25", "vineLeaf": "#45B862"}, "parts": []}
    for i, (crown, x, z, length) in enumerate([("CrownL", -0.7, -0.55, 2.0), ("CrownL", 0.5, -0.6, 1.4),
                                               ("CrownR", -0.4, -0.6, 1.7), ("CrownR", 0.8, -0.5, 2.3),
                                               ("CrownBack", 0.9, -0.9, 1.2)]):
        top = -0.55 if crown != "CrownBack" else -0.75
        vines["parts"].append(part(f"Vine{i}", "cylinder", [0.08, length, 0.08], [x, top - length / 2, z],
                                   "vine" if i % 2 else "vineDark", parent=crown, segments=4))
        vines["parts"].append(part(f"VineLeaf{i}", "ellipsoid", [0.34, 0.12, 0.24], [x + 0.08, top - length, z],
                                   "vineLeaf", parent=crown, segments=5, rings=3, rotation=[0, 0, 30 if i % 2 else -30]))
    MODELS["jungle_tree_vines"] = vines
    model("moss_stone", "A mossy jungle stone.", [
        part("Stone", "ellipsoid", [0.8, 0.5, 0.7], [0, 0.24, 0], "stone", segments=7, rings=4, roundness=0.85, rotation=[0, 25, 5]),
        part("Moss", "ellipsoid", [0.6, 0.14, 0.5], [0, 0.46, 0], "moss", segments=6, rings=3),
    ], {"stone": "jungle.rock", "moss": "jungle.vine"})
    # ---- arctic ----
    model("snow_mound", "Soft drifts of snow: three rounded heaps.", [
        part("Big", "ellipsoid", [1.6, 0.7, 1.3], [0, 0.3, 0], "snow", segments=9, rings=4),
        part("Side", "ellipsoid", [1.0, 0.48, 0.9], [0.85, 0.2, -0.15], "shade", segments=8, rings=4),
        part("Small", "ellipsoid", [0.7, 0.34, 0.6], [-0.8, 0.14, -0.2], "snow", segments=7, rings=3),
    ], {"snow": "arctic.snow", "shade": "#DDEBF5"})
    model("ice_crystals", "A cluster of ice crystals: leaning faceted spires of pale and deep blue ice.", [
        part("Base", "ellipsoid", [1.0, 0.3, 0.8], [0, 0.12, 0], "snow", segments=7, rings=3),
        part("Spire", "cone", [0.5, 1.5, 0.5], [0, 0.1, 0], "ice", segments=5, offset=[0, 0.75, 0], rotation=[0, 0, 6]),
        part("Spire2", "cone", [0.36, 1.05, 0.36], [0.3, 0.1, -0.1], "iceDark", segments=5, offset=[0, 0.52, 0], rotation=[-8, 0, -22]),
        part("Spire3", "cone", [0.32, 0.85, 0.32], [-0.3, 0.1, 0.05], "iceLight", segments=5, offset=[0, 0.42, 0], rotation=[6, 0, 25]),
    ], {"snow": "arctic.snow", "ice": "#A8DDF5", "iceDark": "#6CB8DC", "iceLight": "#D6F1FC"})
    model("ice_hole", "An ice hole: a rim of snow round deep blue water with a small floe afloat.", [
        part("Rim", "cylinder", [3.4, 0.05, 2.4], [0, 0.025, 0], "rim", segments=14),
        part("Water", "cylinder", [2.8, 0.05, 1.9], [0, 0.05, 0], "water", segments=14, bias=2.0),
        part("Shine", "cylinder", [0.9, 0.02, 0.18], [-0.5, 0.085, -0.4], "shine", segments=8, bias=2.5),
        part("Floe", "cylinder", [0.8, 0.1, 0.6], [0.45, 0.1, 0.2], "floe", segments=6, bias=2.5),
        part("Chunk", "box", [0.4, 0.3, 0.36], [-1.45, 0.15, -0.5], "ice", rotation=[0, 25, 0], bias=3.0),
    ], {"rim": "#E6F2FA", "water": "#2E7FB8", "shine": "#5FA8D8", "floe": "#F4FAFF", "ice": "#BFE6F7"}, ground=False)
    MODELS["stone_arctic"] = {"extends": "sanctuary/stone_small", "comment": "A small frosted blue-grey stone.",
                              "palette": {"stone": "arctic.rock", "dark": "arctic.rockDark"}}
    model("sled", "A wooden sled on red runners with a coil of rope.", [
        part("Deck", "box", [1.5, 0.08, 0.7], [0, 0.32, 0], "wood",
             stripes={"color": "woodDark", "axis": "x", "count": 4, "width": 0.1, "from": -0.9, "to": 0.9}),
        part("RunnerL", "box", [1.7, 0.07, 0.08], [0, 0.04, -0.3], "red"),
        part("RunnerR", "box", [1.7, 0.07, 0.08], [0, 0.04, 0.3], "red"),
        part("TipL", "box", [0.4, 0.07, 0.08], [0.95, 0.16, -0.3], "red", rotation=[0, 0, 50]),
        part("TipR", "box", [0.4, 0.07, 0.08], [0.95, 0.16, 0.3], "red", rotation=[0, 0, 50]),
        part("StrutL", "box", [0.08, 0.28, 0.08], [-0.5, 0.18, -0.3], "woodDark"),
        part("StrutL2", "box", [0.08, 0.28, 0.08], [0.5, 0.18, -0.3], "woodDark"),
        part("StrutR", "box", [0.08, 0.28, 0.08], [-0.5, 0.18, 0.3], "woodDark"),
        part("StrutR2", "box", [0.08, 0.28, 0.08], [0.5, 0.18, 0.3], "woodDark"),
        part("Rope", "cylinder", [0.4, 0.1, 0.4], [-0.35, 0.41, 0], "rope", segments=8),
    ], {"wood": "props.wood", "woodDark": "props.woodDark", "red": "#D8443A", "rope": "#E2C48A"})
    model("igloo", "An igloo: a stepped dome of snow blocks with a round-topped doorway.", [
        part("Ring1", "cylinder", [2.4, 0.55, 2.4], [0, 0.27, 0], "snow", segments=12, top=0.92,
             stripes={"color": "joint", "axis": "y", "count": 1, "width": 0.06, "from": 0.9, "to": 0.9}),
        part("Ring2", "cylinder", [2.2, 0.5, 2.2], [0, 0.79, 0], "snow", segments=12, top=0.78,
             stripes={"color": "joint", "axis": "y", "count": 1, "width": 0.06, "from": 0.9, "to": 0.9}),
        part("Ring3", "cylinder", [1.72, 0.42, 1.72], [0, 1.24, 0], "snow", segments=12, top=0.55),
        part("Cap", "ellipsoid", [1.05, 0.44, 1.05], [0, 1.45, 0], "shade", segments=10, rings=4),
        part("Tunnel", "box", [0.9, 0.62, 0.8], [0, 0.31, -1.2], "snow"),
        part("Arch", "cylinder", [0.9, 0.8, 0.9], [0, 0.62, -1.2], "snow", segments=8, rotation=[90, 0, 0]),
        part("Door", "box", [0.5, 0.6, 0.06], [0, 0.3, -1.62], "dark", bias=0.6),
        part("DoorTop", "cylinder", [0.5, 0.06, 0.5], [0, 0.6, -1.62], "dark", segments=8, rotation=[90, 0, 0], bias=0.6),
    ], {"snow": "#F4FAFF", "shade": "#E4F0F8", "joint": "#C9DEEC", "dark": "#2D4B66"})
    model("ice_arch", "An arch of blue ice over a drift of snow.", [
        part("FootL", "box", [0.6, 1.4, 0.6], [-1.0, 0.7, 0], "ice", rotation=[0, 0, -8]),
        part("FootR", "box", [0.6, 1.5, 0.6], [1.0, 0.75, 0], "iceDark", rotation=[0, 0, 8]),
        part("Span", "box", [2.7, 0.5, 0.62], [0, 1.6, 0], "ice", rotation=[0, 0, 3]),
        part("Snow", "ellipsoid", [2.9, 0.26, 0.7], [0, 1.88, 0], "snow", segments=10, rings=3),
        part("Drift", "ellipsoid", [2.8, 0.3, 1.0], [0, 0.1, 0], "snow", segments=10, rings=3),
    ], {"ice": "#A8DDF5", "iceDark": "#7FC5E6", "snow": "arctic.snow"})
    model("snowman", "A snowman with a carrot nose and a red scarf.", [
        part("Base", "ellipsoid", [0.9, 0.8, 0.9], [0, 0.4, 0], "snow", segments=10, rings=5),
        part("Middle", "ellipsoid", [0.66, 0.6, 0.66], [0, 1.0, 0], "snow", segments=10, rings=5),
        part("Head", "ellipsoid", [0.46, 0.44, 0.46], [0, 1.46, 0], "snow", segments=9, rings=5),
        part("Scarf", "cylinder", [0.52, 0.1, 0.52], [0, 1.26, 0], "scarf", segments=9),
        part("Nose", "cone", [0.08, 0.28, 0.08], [0, 1.47, -0.22], "carrot", segments=5, rotation=[-90, 0, 0]),
        part("EyeL", "ellipsoid", [0.06, 0.06, 0.04], [-0.08, 1.54, -0.21], "coal", segments=4, rings=2, unlit=True),
        part("EyeR", "ellipsoid", [0.06, 0.06, 0.04], [0.08, 1.54, -0.21], "coal", segments=4, rings=2, unlit=True),
        part("Button", "ellipsoid", [0.07, 0.07, 0.04], [0, 1.0, -0.33], "coal", segments=4, rings=2, unlit=True),
    ], {"snow": "#F7FBFF", "scarf": "#E0463C", "carrot": "#F08A2C", "coal": "#2A2A33"})


def sign_models():
    """A sign beside each gate: a board on two posts with the habitat's emblem."""
    looks = {
        "savannah": ({"board": "props.wood", "post": "props.woodDark", "mark": "#7A4A22", "rim": "props.woodLight"}, "a paw print"),
        "jungle": ({"board": "#9CB04A", "post": "#6F7F34", "mark": "jungle.flower", "rim": "#C9D77A"}, "a flower"),
        "arctic": ({"board": "#BFE6F7", "post": "#7FC5E6", "mark": "#FFFFFF", "rim": "#F4FAFF"}, "a snowflake"),
    }
    for env, (pal, emblem) in looks.items():
        parts = [
            part("PostL", "cylinder", [0.12, 1.25, 0.12], [-0.5, 0.62, 0.05], "post", segments=6),
            part("PostR", "cylinder", [0.12, 1.25, 0.12], [0.5, 0.62, 0.05], "post", segments=6),
            part("Board", "box", [1.3, 0.62, 0.1], [0, 1.0, 0], "board"),
            part("Rim", "box", [1.4, 0.08, 0.12], [0, 1.33, 0], "rim"),
        ]
        if env == "savannah":
            parts += [part("Pad", "ellipsoid", [0.26, 0.2, 0.04], [0, 0.93, -0.06], "mark", segments=8, rings=3, bias=0.3)]
            parts += [part(f"Toe{i}", "ellipsoid", [0.09, 0.1, 0.04], [x, 1.1, -0.06], "mark", segments=6, rings=3, bias=0.3)
                      for i, x in enumerate([-0.14, -0.05, 0.05, 0.14])]
        elif env == "jungle":
            parts += [part(f"Petal{i}", "ellipsoid", [0.1, 0.16, 0.04], [0.1 * math.sin(a), 1.0 + 0.1 * math.cos(a), -0.06], "mark",
                           segments=6, rings=3, rotation=[0, 0, -math.degrees(a)], bias=0.3)
                      for i, a in enumerate([k * math.pi * 2 / 5 for k in range(5)])]
            parts += [part("Heart", "ellipsoid", [0.08, 0.08, 0.05], [0, 1.0, -0.07], "rim", segments=6, rings=3, bias=0.4)]
        else:
            parts += [part(f"Arm{i}", "box", [0.05, 0.4, 0.03], [0, 1.0, -0.06], "mark", rotation=[0, 0, 60 * i], bias=0.3)
                      for i in range(3)]
        model(f"sign_{env}", f"The {env} habitat's sign beside its gate: a board on two posts marked with {emblem}.", parts, pal)


def shadow_model():
    model("shadow", "A soft round shadow lying on the ground (a unit across; objects scale it to their size).", [
        part("Shade", "cylinder", [1.0, 0.004, 1.0], [0, 0.006, 0], [0.08, 0.06, 0.02, 0.2], segments=14, unlit=True),
        part("Core", "cylinder", [0.7, 0.004, 0.7], [0, 0.008, 0], [0.08, 0.06, 0.02, 0.14], segments=12, unlit=True, bias=0.01),
    ], ground=False)


def coin_models():
    pal = {"gold": "#F6C646", "rim": "#C98F1E", "shine": "#FFE58A", "shadow": "#B98A2E"}

    def coin(name, x, y, z, tilt=(0, 0, 0), loose=False):
        c = part(name, "cylinder", [0.42, 0.08, 0.42], [x, y, z], "gold", segments=10, rotation=tilt,
                 stripes={"color": "rim", "axis": "y", "count": 1, "width": 0.35, "from": 0, "to": 0})
        if loose:
            c["loose"] = True
        return c

    def stack(prefix, x, z, n, y0=0.04):
        return [coin(f"{prefix}{i}", x + (0.02 if i % 2 else -0.02), y0 + i * 0.082, z + (0.015 if i % 3 == 0 else 0)) for i in range(n)]

    # Small: a short stack and two coins beside it.
    small = stack("S", 0, 0, 4) + [
        coin("Lying", 0.42, 0.04, -0.12, (0, 0, 0)),
        coin("Leaning", -0.36, 0.12, -0.05, (0, 0, 28)),
    ]
    model("coins_small", "A few gold coins: a short stack with two beside it.", small, pal)
    medium = [part("Heap", "ellipsoid", [1.1, 0.5, 0.9], [0, 0.2, 0.1], "shadow", segments=9, rings=4,
                   stripes={"color": "gold", "axis": "y", "count": 3, "width": 0.18, "from": -0.2, "to": 0.9})]
    medium += stack("A", -0.55, -0.1, 6) + stack("B", 0.55, -0.05, 4) + stack("C", 0.1, 0.5, 5)
    medium += [coin("Top1", -0.05, 0.46, 0.05, (10, 0, 12)), coin("Top2", 0.22, 0.4, -0.2, (-14, 0, -8)),
               coin("Side", 0.0, 0.2, -0.34, (60, 0, 0))]
    model("coins_medium", "A pile of gold coins: a small heap with three stacks round it.", medium, pal)
    large = [part("Heap", "ellipsoid", [1.9, 0.95, 1.5], [0, 0.42, 0.1], "shadow", segments=11, rings=5,
                  stripes={"color": "gold", "axis": "y", "count": 4, "width": 0.16, "from": -0.4, "to": 0.95})]
    large += stack("A", -0.95, -0.25, 8) + stack("B", 0.95, -0.2, 6) + stack("C", -0.4, 0.75, 7) + stack("D", 0.55, 0.7, 9)
    for i, (x, y, z, t) in enumerate([(0, 0.92, 0.05, (8, 0, 10)), (-0.35, 0.8, -0.25, (-12, 0, 16)),
                                      (0.38, 0.78, -0.3, (16, 0, -14)), (0.1, 0.7, -0.6, (30, 0, 5)),
                                      (-0.6, 0.5, -0.5, (20, 0, 30)), (0.65, 0.55, -0.45, (24, 0, -30))]):
        large.append(coin(f"Top{i}", x, y, z, t))
    large += [coin("Upright", -0.15, 0.3, -0.66, (70, 0, 0)), coin("Rolled", 1.3, 0.04, -0.6, (0, 0, 0), loose=True),
              coin("Rolled2", -1.35, 0.04, -0.55, (0, 0, 0), loose=True)]
    model("coins_large", "A hoard of gold coins: a big heap ringed by tall stacks, coins tumbling off it.", large, pal)


def scenery_models():
    # The plains: a broad slab with patches of another shade lying on it (meadows, moss, ice).
    lands = {"savannah": (34, "#BFA24E", "#CDB35C", "#AE9446", "The savannah plain round the habitats, with patches of paler and darker grass."),
             "jungle": (18, "#3A8744", "#47994F", "#2F7539", "The jungle floor round the habitats, with patches of moss and shade."),
             "arctic": (34, "#E2EEF6", "#CDE4F2", "#F4F9FC", "The snowfield round the habitats, with patches of blue ice and fresh snow.")}
    for env, (width, col, light, dark, comment) in lands.items():
        parts = [part("Land", "box", [width, 1.0, 52], [0, -0.5, 0], "land")]
        spots = [(-0.3, -14, 5.0, 3.2, "light"), (0.28, -20, 4.0, 2.6, "dark"), (-0.1, 12, 6.0, 3.0, "dark"),
                 (0.35, 9, 3.6, 2.4, "light"), (-0.38, -7, 3.0, 2.0, "dark"), (0.12, -17, 2.6, 1.8, "light")]
        for i, (fx, z, w, d, shade) in enumerate(spots):
            parts.append(part(f"Patch{i}", "cylinder", [w, 0.02, d], [fx * width, 0.01, z], shade, segments=10, bias=0.02))
        model(f"land_{env}", comment, parts, {"land": col, "light": light, "dark": dark}, ground=False)
    # Where two zones meet a stream winds between them, so no straight edge of ground shows.
    streams = {"savannah_jungle": ("#D9C58A", "#4FA8C8", "#8CD0E6", "#9C8A6E"),
               "jungle_arctic": ("#B9C7B0", "#3E8FC2", "#CFEAF7", "#8C9AA8")}
    for name, (bank, water, shine, stone) in streams.items():
        parts = []
        for i in range(41):
            z = -25 + 1.25 * i
            x = 0.45 * math.sin(z * 0.33) + 0.2 * math.sin(z * 0.9)
            w = 3.2 + 0.35 * math.sin(z * 0.7)
            parts.append(part(f"Bank{i}", "cylinder", [w, 0.02, 2.2], [x, 0.01, z], "bank", segments=8))
            parts.append(part(f"Water{i}", "cylinder", [w - 1.3, 0.02, 2.0], [x, 0.02, z], "water", segments=8, bias=2.0))
            if i % 5 == 2:
                parts.append(part(f"Shine{i}", "cylinder", [0.24, 0.01, 1.3], [x - 0.25, 0.03, z], "shine", segments=6, bias=2.5))
            if i % 3 == 0:
                side = 1 if i % 2 else -1
                parts.append(part(f"Stone{i}", "ellipsoid", [0.5, 0.26, 0.42], [x + side * (w / 2 - 0.3), 0.1, z + 0.3],
                                  "stone", segments=6, rings=3, bias=3.0))
        model(f"stream_{name}", f"The stream that winds between the {name.replace('_', ' and ')} grounds, stones on its banks.",
              parts, {"bank": bank, "water": water, "shine": shine, "stone": stone}, ground=False)
    paths = {"Savannah": ("#D8BF7E", "#C9AE6A", "#9A6B3F"), "Jungle": ("#8A6A44", "#7A5B38", "#5E4026"),
             "Arctic": ("#D3E4F0", "#C3D9E8", "#9CCBE6")}
    for env, (col, dark, step) in paths.items():
        e = env.lower()
        stones = [part(f"Edge{i}", "ellipsoid", [0.36, 0.14, 0.3], [side * 1.2, 0.05, -1.5 - 2.6 * i], "dark",
                       segments=6, rings=3) for i, side in enumerate([-1, 1, -1, 1, 1])]
        model(f"path_{e}", f"A trodden {e} path leading up to the habitat's gate, edged with stones.", [
            part("Path", "box", [2.4, 0.04, 14.0], [0, 0.02, -7.0], "path",
                 stripes={"color": "dark", "axis": "z", "count": 5, "width": 0.05, "from": -0.9, "to": 0.9}),
        ] + stones, {"path": col, "dark": dark}, ground=False)
        model(f"steps_{e}", f"Two broad steps up from the {e} path onto the habitat's floor.", [
            part("Low", "box", [2.4, 0.3, 0.9], [0, 0.15, -0.45], "step"),
            part("High", "box", [2.4, 0.3, 0.45], [0, 0.45, -0.225], "stepLight"),
        ], {"step": step, "stepLight": col})
    # Far ridges along the back edge of the plains, paler with distance: the horizon.
    ridges = {"savannah": ("#D4BE78", "#C9AE66", 34), "jungle": ("#4E9E6A", "#3F8C5C", 18), "arctic": ("#C9DDEB", "#B5CFE2", 34)}
    for env, (col, dark, width) in ridges.items():
        parts = []
        n = int(width / 4) + 1
        for i in range(n):
            x = -width / 2 + i * width / (n - 1)
            h = 1.3 + 0.9 * abs(math.sin(i * 1.3 + len(env)))
            parts.append(part(f"Hill{i}", "ellipsoid", [8.5, h * 2, 3.0], [x, 0, 0.5 * math.sin(i * 2.1)],
                              "ridge" if i % 2 else "ridgeDark", segments=12, rings=5))
        model(f"ridge_{env}", f"A far {env} ridge of low round hills, pale with distance, along the edge of the plain.",
              parts, {"ridge": col, "ridgeDark": dark}, ground=False)
    model("cloud", "A fair-weather cloud: white puffs on a flat grey-blue base.", [
        part("Base", "ellipsoid", [4.2, 0.9, 1.6], [0, 0, 0], "shade", segments=10, rings=4),
        part("Puff", "ellipsoid", [2.0, 1.7, 1.5], [-0.7, 0.55, 0], "white", segments=9, rings=5),
        part("Puff2", "ellipsoid", [1.7, 1.4, 1.3], [0.8, 0.45, -0.05], "white", segments=9, rings=5),
        part("Puff3", "ellipsoid", [1.2, 1.0, 1.0], [1.7, 0.2, 0], "white", segments=8, rings=4),
        part("Puff4", "ellipsoid", [1.1, 0.9, 0.9], [-1.8, 0.15, 0.05], "white", segments=8, rings=4),
    ], {"white": "#FFFFFF", "shade": "#DCEAF4"}, ground=False)
    model("mesa", "A distant flat-topped savannah hill of red rock.", [
        part("Hill", "cylinder", [9, 3.2, 5], [0, 1.6, 0], "rock", segments=9, top=0.72,
             stripes={"color": "band", "axis": "y", "count": 2, "width": 0.1, "from": -0.5, "to": 0.4}),
        part("Top", "cylinder", [6.6, 0.3, 3.7], [0, 3.3, 0], "grass", segments=9, top=0.9),
    ], {"rock": "#C98A5E", "band": "#B0714A", "grass": "#B6A24E"})
    model("hill_jungle", "A distant jungle hill heaped with round tree crowns.", [
        part("Hill", "ellipsoid", [10, 4.5, 5], [0, 1.6, 0], "leafDark", segments=10, rings=5),
        part("Crown1", "ellipsoid", [3.0, 2.2, 2.4], [-2.6, 3.4, -0.6], "leaf", segments=8, rings=4),
        part("Crown2", "ellipsoid", [3.4, 2.6, 2.6], [0.6, 3.8, -0.4], "leafLight", segments=8, rings=4),
        part("Crown3", "ellipsoid", [2.8, 2.0, 2.2], [3.2, 3.0, -0.5], "leaf", segments=8, rings=4),
    ], {"leaf": "#2F9E4F", "leafDark": "#23794A", "leafLight": "#46B560"})
    model("mountain", "A distant snowy mountain: a blue-grey peak under a cap of snow.", [
        part("Peak", "cone", [8, 6.5, 5], [0, 0, 0], "rock", segments=7, offset=[0, 3.25, 0]),
        part("Snow", "cone", [3.9, 3.2, 2.45], [0, 3.3, 0], "snow", segments=7, offset=[0, 1.6, 0]),
    ], {"rock": "#8FA6BA", "snow": "#F4FAFF"})


# ---- habitats ----------------------------------------------------------------------------------
# Each item: (name, model, x, z, yaw, scales by level from its first level, sortingOrder).
# A level shows every item whose list reaches it; a longer list grows the item level by level.


def S(*scales):
    return list(scales)


HABITAT_ART = {
    "Savannah": [
        ("Bush1", "scenery/savannah_bush", 5.2, 3.9, -15, S(0.6, 0.7, 0.8, 0.9, 1.0), 0),
        ("Tuft1", "sanctuary/grass_tuft", -5.3, -4.2, 10, S(1, 1.1, 1.2, 1.3, 1.4), 0),
        ("Tuft2", "sanctuary/grass_tuft", 2.4, 4.3, 60, S(1, 1.1, 1.2, 1.3, 1.4), 0),
        ("Stone1", "sanctuary/stone_small", -2.2, 4.4, 20, S(1, 1.1, 1.2, 1.3, 1.4), 0),
        ("Hole", "sanctuary/watering_hole", -2.9, 3.4, 0, S(None, 0.6, 0.8, 1.0, 1.15), -9),
        ("Acacia1", "scenery/acacia", -5.3, 4.3, 0, S(None, 0.6, 0.85, 1.05, 1.25), 0),
        ("Tuft3", "sanctuary/grass_tuft", 5.2, -4.2, -40, S(None, 1, 1.1, 1.2, 1.3), 0),
        ("Hut1", "sanctuary/hut", 3.1, 3.9, 200, S(None, None, 0.9, 1.1, 1.3), 0),
        ("Reeds1", "sanctuary/reeds", -1.1, 3.9, 0, S(None, None, 0.9, 1.0, 1.2), 0),
        ("Stone2", "sanctuary/stone_small", 5.3, -1.8, 70, S(None, None, 1.3, 1.5, 1.7), 0),
        ("Acacia2", "scenery/acacia", 0.9, 4.6, 40, S(None, None, None, 0.9, 1.1), 0),
        ("Mound", "sanctuary/termite_mound", 5.3, 1.2, 0, S(None, None, None, 0.9, 1.1), 0),
        ("Tuft4", "sanctuary/grass_tuft", -5.4, 0.6, 110, S(None, None, None, 1.2, 1.3), 0),
        ("Bush2", "scenery/savannah_bush", -5.2, -2.6, 30, S(None, None, None, 0.6, 0.7), 0),
        ("Hut2", "sanctuary/hut", 5.2, 4.4, 160, S(None, None, None, None, 1.0), 0),
        ("Kopje", "sanctuary/kopje", -5.1, -0.6, 0, S(None, None, None, None, 0.75), 0),
        ("Reeds2", "sanctuary/reeds", -4.5, 2.4, 40, S(None, None, None, None, 1.1), 0),
        ("Tuft5", "sanctuary/grass_tuft", -1.9, -4.3, 80, S(None, None, None, None, 1.2), 0),
        ("Campfire", "pickups/campfire", -3.7, -4.2, 0, S(None, None, None, None, 0.7), 0),
        ("FlowersS1", "sanctuary/flowers_savannah", 5.4, -3.0, 40, S(None, None, None, 1.1, 1.2), 0),
        ("FlowersS2", "sanctuary/flowers_savannah", -5.4, 1.7, 10, S(None, None, None, None, 1.1), 0),
    ],
    "Jungle": [
        ("Fern1", "scenery/fern", -5.1, 3.8, 0, S(0.55, 0.6, 0.7, 0.8, 0.9), 0),
        ("Fern2", "scenery/fern", 5.1, -4.1, 60, S(0.45, 0.5, 0.55, 0.6, 0.65), 0),
        ("Stone1", "sanctuary/moss_stone", 2.4, 4.3, 20, S(0.9, 1.0, 1.1, 1.2, 1.3), 0),
        ("Pond", "sanctuary/pond", -2.2, 3.4, 0, S(None, 0.6, 0.8, 1.0, 1.15), -9),
        ("Tree1", "scenery/jungle_tree", 4.8, 3.9, 0, S(None, 0.45, 0.6, 0.7, None), 0),
        ("Flowers1", "sanctuary/flowers", -5.3, -1.2, 30, S(None, 0.9, 1.0, 1.1, 1.2), 0),
        ("Fern3", "scenery/fern", 5.3, 0.6, 120, S(None, None, 0.6, 0.7, 0.8), 0),
        ("Log", "sanctuary/log", 0.6, 4.4, 10, S(None, None, 0.8, 0.9, 1.0), 0),
        ("Flowers2", "sanctuary/flowers", -2.0, -4.3, 80, S(None, None, 1.0, 1.1, 1.2), 0),
        ("Tree2", "sanctuary/jungle_tree_vines", -5.0, 4.2, 20, S(None, None, None, 0.65, 0.8), 0),
        ("Fern4", "scenery/fern", -5.3, -4.1, 200, S(None, None, None, 0.5, 0.6), 0),
        ("Flowers3", "sanctuary/flowers", 5.4, -1.6, 150, S(None, None, None, 1.1, 1.3), 0),
        ("Treehouse", "sanctuary/treehouse", 3.5, 3.9, 0, S(None, None, None, None, 1.15), 0),
        ("Fern5", "scenery/fern", -0.9, 4.4, 30, S(None, None, None, None, 0.65), 0),
        ("Stone2", "sanctuary/moss_stone", 2.2, -4.3, 70, S(None, None, None, None, 0.9), 0),
        ("Fern6", "scenery/fern", -5.4, 1.4, 80, S(None, None, None, None, 0.55), 0),
    ],
    "Arctic": [
        ("Mound1", "sanctuary/snow_mound", -5.0, 3.8, 0, S(0.8, 0.9, 1.0, 1.1, 1.2), 0),
        ("Mound2", "sanctuary/snow_mound", 4.9, -4.1, 150, S(0.6, 0.7, 0.8, 0.9, 1.0), 0),
        ("Crystal1", "sanctuary/ice_crystals", 2.2, 4.3, 20, S(0.6, 0.7, 0.8, 0.9, 1.0), 0),
        ("Hole", "sanctuary/ice_hole", -2.2, 3.4, 0, S(None, 0.6, 0.8, 1.0, 1.15), -9),
        ("Pine1", "scenery/snow_pine", 5.1, 3.9, 0, S(None, 0.55, 0.7, 0.8, 0.9), 0),
        ("Mound3", "sanctuary/snow_mound", 5.3, 0.6, 60, S(None, 0.7, 0.8, 0.9, 1.0), 0),
        ("Crystal2", "sanctuary/ice_crystals", -5.3, -1.4, -30, S(None, None, 0.8, 0.9, 1.0), 0),
        ("Pine2", "scenery/snow_pine", -5.3, 4.4, 40, S(None, None, 0.6, 0.75, 0.85), 0),
        ("Igloo", "sanctuary/igloo", 3.2, 3.8, 0, S(None, None, None, 1.0, 1.2), 0),
        ("Snowman", "sanctuary/snowman", 0.5, 4.3, 0, S(None, None, None, 0.9, 1.0), 0),
        ("Pine3", "scenery/snow_pine", -5.4, 1.2, 100, S(None, None, None, 0.55, 0.65), 0),
        ("Arch", "sanctuary/ice_arch", -3.9, 4.5, 0, S(None, None, None, None, 0.85), 0),
        ("Crystal3", "sanctuary/ice_crystals", 5.4, -1.8, 60, S(None, None, None, None, 0.9), 0),
        ("Mound4", "sanctuary/snow_mound", -2.0, -4.3, 20, S(None, None, None, None, 0.6), 0),
        ("Igloo2", "sanctuary/igloo", 5.3, 2.3, -30, S(None, None, None, None, 0.55), 0),
        ("Sled", "sanctuary/sled", 2.3, -4.3, 15, S(None, None, None, 0.9, 1.0), 0),
    ],
}


# Soft shadows on the ground under the things that stand up: (width, depth) in the model's units.
SHADOWS = {
    "scenery/acacia": (3.0, 1.8), "scenery/jungle_tree": (3.6, 2.4), "sanctuary/jungle_tree_vines": (3.6, 2.4),
    "scenery/snow_pine": (2.0, 1.6), "palm_tree": (2.2, 1.6), "sanctuary/hut": (2.2, 1.8),
    "sanctuary/treehouse": (3.6, 2.8), "sanctuary/igloo": (2.9, 2.5), "sanctuary/kopje": (3.2, 2.2),
    "sanctuary/termite_mound": (1.5, 1.2), "scenery/savannah_bush": (2.0, 1.3), "sanctuary/snowman": (1.1, 0.9),
    "sanctuary/ice_arch": (3.2, 1.2), "sanctuary/ice_crystals": (1.2, 0.9), "rock": (2.0, 1.5),
}
SHADOW_SHIFT = (0.18, 0.22)  # away from the sun, as a fraction of the shadow's size


def shadow_of(mdl, yaw, order):
    """A shadow child for an object of model mdl turned by yaw: it lies unturned in the world."""
    if mdl not in SHADOWS:
        return None
    w, d = SHADOWS[mdl]
    wx, wz = SHADOW_SHIFT[0] * w, SHADOW_SHIFT[1] * d
    a = math.radians(yaw)
    # The child's offset in its parent's turned space (Unity's y turn: x' = x cos + z sin).
    lx, lz = wx * math.cos(a) - wz * math.sin(a), wx * math.sin(a) + wz * math.cos(a)
    return obj("Shadow", (lx, 0, lz), (0, -yaw, 0), [w, 1, d],
               [{"type": "ModelRenderer", "model": "sanctuary/shadow", "sortingOrder": order}])


def item_obj(name, mdl, pos, yaw, scale, order=0, shadow_order=-8):
    o = model_obj(name, mdl, pos, yaw, scale, order)
    sh = shadow_of(mdl, yaw, shadow_order)
    if sh:
        o["children"] = [sh]
    return o


def level_art(env, level):
    items = []
    for name, mdl, x, z, yaw, scales, order in HABITAT_ART[env]:
        if level >= len(scales) or scales[level] is None:
            continue
        items.append(item_obj(name, mdl, (x, 0, z), yaw, scales[level], order))
    return items


def fence_segments(env):
    """The fence in 2-unit runs (each sorts on its own), a gate left open in the middle of the
    front, and stout posts at the corners and either side of the gate."""
    fx, fz = FENCE[0] / 2, FENCE[1] / 2
    segs = []
    mdl = f"sanctuary/fence_{env.lower()}"
    for i in range(int(round(FENCE[0] / 2))):
        segs.append(model_obj(f"Back{i}", mdl, (-fx + 1 + 2 * i, 0, fz), 0))
    # Front runs from each corner to the gate; the last run of a side overlaps its neighbour.
    g = GATE / 2
    front = []
    x = -fx + 1
    while x + 1 <= -g + 1e-6:
        front.append(x)
        x += 2
    if front[-1] + 1 < -g - 1e-6:
        front.append(-g - 1)
    front += [-v for v in reversed(front)]
    for i, x in enumerate(front):
        segs.append(model_obj(f"Front{i}", mdl, (x, 0, -fz), 180))
    for i in range(int(round(FENCE[1] / 2))):
        z = -fz + 1 + 2 * i
        segs.append(model_obj(f"Left{i}", mdl, (-fx, 0, z), 90))
        segs.append(model_obj(f"Right{i}", mdl, (fx, 0, z), -90))
    post = f"sanctuary/post_{env.lower()}"
    posts = {"PostBL": (-fx, fz), "PostBR": (fx, fz), "PostFL": (-fx, -fz), "PostFR": (fx, -fz),
             "GateL": (-g, -fz), "GateR": (g, -fz)}
    for name, (x, z) in posts.items():
        segs.append(model_obj(name, post, (x, 0, z), 0, 1.25 if name.startswith("Gate") else 1.0))
    return segs


def habitat(env):
    e = env.lower()
    ground = obj("Ground", children=[
        model_obj("Slab", f"sanctuary/ground_{e}", order=-10),
        model_obj("Floor", f"sanctuary/floor_{e}", order=-9),
    ])
    # The sign stands on the floor's front margin, outside the fence, left of the gate.
    fences = obj("Fences", children=fence_segments(env) + [
        model_obj("Sign", f"sanctuary/sign_{e}", (-2.0, 0, -FENCE[1] / 2 - 0.55), 0, 0.9)])
    levels = [obj(f"Level{k}", active=(k == 0), children=level_art(env, k)) for k in range(LEVELS)]
    art = obj("UpgradeArt", children=levels)
    piles = obj("CoinPiles", pos=(PILE_SPOT[0], 0, PILE_SPOT[1]), children=[
        model_obj("Small", "sanctuary/coins_small", active=True, scale=1.3),
        model_obj("Medium", "sanctuary/coins_medium", active=False, scale=1.2),
        model_obj("Large", "sanctuary/coins_large", active=False),
    ])
    holder = obj("CharacterHolder")
    bounds = obj("Bounds", pos=(BOUNDS_CENTRE[0], 0, BOUNDS_CENTRE[1]), scale=[BOUNDS_SIZE[0], 1, BOUNDS_SIZE[1]])
    return obj(f"Habitat_{env}", components=[{"type": "Animator", "controller": "sanctuary_habitat"}],
               children=[ground, fences, art, piles, holder, bounds])


# ---- sky and scenery ---------------------------------------------------------------------------


LAND_Y = -0.6  # the plain round the habitats lies this far below their floors


def camera_position(target_x):
    """Where the designed camera sits to hold a habitat's middle at CAMERA_ALIGN of the view's
    height: CAMERA_DISTANCE back along its view, then shifted along its up axis."""
    pitch = math.radians(CAMERA_PITCH)
    fwd = (0.0, -math.sin(pitch), math.cos(pitch))
    up = (0.0, math.cos(pitch), math.sin(pitch))
    lift = (CAMERA_ALIGN - 0.5) * 2 * CAMERA_SIZE  # negative: the target sits below the middle
    return tuple(round(t - CAMERA_DISTANCE * f - lift * u, 3) for t, f, u in zip((target_x, 0.0, 0.0), fwd, up))


# Scenery of each zone, placed relative to the habitat's x: (name, model, dx, z, yaw, scale).
ZONE_SCENERY = {
    "Savannah": [
        ("Acacia", "scenery/acacia", -4.0, 10.0, 0, 1.3), ("Acacia2", "scenery/acacia", 5.0, 12.5, 30, 1.1),
        ("Acacia3", "scenery/acacia", -9.5, 7.0, 60, 1.2), ("Kopje", "sanctuary/kopje", 1.5, 9.0, 0, 1.1),
        ("Bush", "scenery/savannah_bush", -8.6, -2.5, 0, 1.0), ("Bush2", "scenery/savannah_bush", 5.8, 7.6, 40, 1.1),
        ("Bush3", "scenery/savannah_bush", -9.0, 12.0, 10, 1.2), ("Mound", "sanctuary/termite_mound", -7.6, 3.8, 0, 1.3),
        ("FrontBush", "scenery/savannah_bush", -5.0, -9.5, 20, 0.9), ("FrontRock", "rock", 4.4, -10.5, 30, 0.7),
        ("FrontStone", "sanctuary/stone_small", -2.6, -13.5, 0, 1.4), ("FrontBush2", "scenery/savannah_bush", 5.6, -15.0, 60, 1.1),
        ("FrontTuft", "sanctuary/grass_tuft", 2.6, -8.2, 0, 1.5), ("FrontTuft2", "sanctuary/grass_tuft", -3.2, -16.5, 40, 1.6),
        ("FrontTuft3", "sanctuary/grass_tuft", 5.8, -12.0, 70, 1.4), ("FrontTuft4", "sanctuary/grass_tuft", -6.5, -12.5, 10, 1.5),
        ("SideRock", "rock", 5.8, -8.0, 80, 0.8),
    ],
    "Jungle": [
        ("Tree", "scenery/jungle_tree", -5.0, 9.5, 0, 1.1), ("Tree2", "sanctuary/jungle_tree_vines", 4.5, 11.0, 40, 1.2),
        ("Tree3", "scenery/jungle_tree", -1.0, 13.5, 20, 1.0), ("Palm", "palm_tree", -6.2, 7.2, 0, 1.0),
        ("Fern", "scenery/fern", 0.5, 8.5, 20, 1.2), ("Fern2", "scenery/fern", 6.2, 7.0, 90, 1.0),
        ("Boulder", "sanctuary/moss_stone", 5.8, 14.5, 0, 1.8), ("Flowers", "sanctuary/flowers", -2.5, 8.0, 0, 1.4),
        ("FrontFern", "scenery/fern", -5.2, -9.5, 20, 0.8), ("FrontFern2", "scenery/fern", 5.4, -14.0, 120, 0.9),
        ("FrontFlowers", "sanctuary/flowers", 3.6, -9.0, 0, 1.3), ("FrontStone", "sanctuary/moss_stone", -3.4, -14.5, 40, 1.2),
        ("FrontFlowers2", "sanctuary/flowers", -5.8, -13.0, 60, 1.2), ("FrontLog", "sanctuary/log", 6.0, -11.0, 20, 0.9),
        ("SideFern", "scenery/fern", -6.2, -8.0, 60, 0.9),
    ],
    "Arctic": [
        ("Pine", "scenery/snow_pine", -4.5, 9.5, 0, 1.3), ("Pine2", "scenery/snow_pine", 5.5, 11.0, 40, 1.4),
        ("Pine3", "scenery/snow_pine", -6.5, 8.0, 10, 1.2), ("Pine4", "scenery/snow_pine", 9.0, 7.0, 60, 1.1),
        ("Crystals", "sanctuary/ice_crystals", 1.0, 9.0, 0, 1.4), ("Arch", "sanctuary/ice_arch", -5.5, 14.0, 0, 1.2),
        ("Mound", "sanctuary/snow_mound", -5.2, -19.0, 0, 1.3), ("Mound2", "sanctuary/snow_mound", 8.6, -1.0, 60, 1.2),
        ("FrontMound", "sanctuary/snow_mound", -5.0, -9.5, 0, 1.0), ("FrontCrystals", "sanctuary/ice_crystals", 4.6, -10.5, 30, 0.8),
        ("FrontMound2", "sanctuary/snow_mound", 5.8, -15.0, 80, 1.2), ("FrontPine", "scenery/snow_pine", -6.0, -13.5, 20, 0.6),
        ("FrontMound3", "sanctuary/snow_mound", -2.8, -15.5, 40, 0.9), ("Snowman", "sanctuary/snowman", 3.0, -13.0, 0, 0.9),
    ],
}

FAR = {
    "Savannah": [("Mesa", "sanctuary/mesa", -6.0, 24.0, 0, 0.7), ("Mesa2", "sanctuary/mesa", 6.0, 26.0, 20, 0.55),
                 ("Mesa3", "sanctuary/mesa", -15.0, 25.0, 0, 0.6)],
    "Jungle": [("Hill", "sanctuary/hill_jungle", -4.0, 23.0, 0, 0.9), ("Hill2", "sanctuary/hill_jungle", 5.0, 25.0, 0, 0.85)],
    "Arctic": [("Mountain", "sanctuary/mountain", -5.0, 24.0, 0, 0.8), ("Mountain2", "sanctuary/mountain", 3.0, 26.0, 0, 0.95),
               ("Mountain3", "sanctuary/mountain", 10.0, 24.5, 0, 0.7), ("Mountain4", "sanctuary/mountain", 16.0, 26.0, 0, 0.85)],
}

PATH_COLOURS = {"Savannah": "sanctuary/path_savannah", "Jungle": "sanctuary/path_jungle", "Arctic": "sanctuary/path_arctic"}


SCATTER = {
    "Savannah": [("sanctuary/grass_tuft", 1.3, 1.8), ("sanctuary/stone_small", 0.8, 1.4), ("sanctuary/flowers_savannah", 0.9, 1.3),
                 ("scenery/savannah_bush", 0.5, 0.8)],
    "Jungle": [("scenery/fern", 0.45, 0.75), ("sanctuary/flowers", 0.9, 1.3), ("sanctuary/moss_stone", 0.6, 1.0)],
    "Arctic": [("sanctuary/snow_mound", 0.4, 0.7), ("sanctuary/stone_arctic", 0.8, 1.3), ("sanctuary/ice_crystals", 0.4, 0.6)],
}


def scatter(env, count=26):
    """Small things strewn over a zone's ground, off the habitat's floor, its path and what
    already stands there (a fixed seed: the same every run)."""
    rng = random.Random(ENVS.index(env) * 101 + 7)
    taken = [(dx, z) for _, _, dx, z, _, _ in ZONE_SCENERY[env]]
    out = []
    tries = 0
    while len(out) < count and tries < 2000:
        tries += 1
        # Clear of the streams between zones (savannah has none on its left, arctic on its right).
        dx = rng.uniform(-8.4 if env == "Savannah" else -6.2, 8.4 if env == "Arctic" else 6.2)
        z = rng.uniform(-21.0, 17.0)
        if abs(dx) < SLAB[0] / 2 + 0.9 and abs(z) < SLAB[1] / 2 + 0.9:
            continue  # on or against the habitat
        if abs(dx) < 2.0 and z < 0:
            continue  # on the path
        if any((dx - a) ** 2 + (z - b) ** 2 < 2.2 ** 2 for a, b in taken):
            continue
        mdl, lo, hi = SCATTER[env][rng.randrange(len(SCATTER[env]))]
        taken.append((dx, z))
        out.append((f"Strewn{len(out)}", mdl, round(dx, 2), round(z, 2), rng.randrange(0, 360, 15), round(rng.uniform(lo, hi), 2)))
    return out


def sky():
    xs = [i * HABITAT_SPACING for i in range(3)]
    half = HABITAT_SPACING / 2
    land = [
        model_obj("LandSavannah", "sanctuary/land_savannah", (xs[0] - 17 + half, LAND_Y, 0), order=-21),
        model_obj("LandJungle", "sanctuary/land_jungle", (xs[1], LAND_Y, 0), order=-21),
        model_obj("LandArctic", "sanctuary/land_arctic", (xs[2] + 17 - half, LAND_Y, 0), order=-21),
        model_obj("RidgeSavannah", "sanctuary/ridge_savannah", (xs[0] - 17 + half, LAND_Y - 0.3, 26.5), ambient=0.85),
        model_obj("RidgeJungle", "sanctuary/ridge_jungle", (xs[1], LAND_Y - 0.3, 26.5), ambient=0.85),
        model_obj("RidgeArctic", "sanctuary/ridge_arctic", (xs[2] + 17 - half, LAND_Y - 0.3, 26.5), ambient=0.85),
        model_obj("StreamSavannahJungle", "sanctuary/stream_savannah_jungle", (xs[0] + half, LAND_Y, 0), order=-20),
        model_obj("StreamJungleArctic", "sanctuary/stream_jungle_arctic", (xs[1] + half, LAND_Y, 0), order=-20),
    ]
    clouds = [model_obj(f"Cloud{i}", "sanctuary/cloud", (x, y, z), 0, 1.0 + 0.15 * (i % 3), ambient=0.9)
              for i, (x, y, z) in enumerate([(-12, 1.8, 30), (-2, 3.2, 31), (9, 1.4, 30), (20, 2.8, 31),
                                                  (31, 1.6, 30), (42, 3.4, 31), (52, 2.0, 30)])]
    zones = []
    for env, x0 in zip(ENVS, xs):
        kids = [model_obj("Path", PATH_COLOURS[env], (x0, LAND_Y, -6.0), order=-19),
                model_obj("Steps", f"sanctuary/steps_{env.lower()}", (x0, LAND_Y, -6.0))]
        for name, mdl, dx, z, yaw, sc in ZONE_SCENERY[env] + scatter(env):
            kids.append(item_obj(name, mdl, (x0 + dx, LAND_Y, z), yaw, sc, shadow_order=-19))
        # Far hills take more of the sky's light: paler and flatter with distance.
        for name, mdl, dx, z, yaw, sc in FAR[env]:
            kids.append(model_obj(name, mdl, (x0 + dx, LAND_Y, z), yaw, sc, ambient=0.78))
        zones.append(obj(env, children=kids))
    slots = [obj(env, pos=(x, 0, 0)) for env, x in zip(ENVS, xs)]
    # A view for the title screen: behind the savannah habitat, the acacias and the far hills.
    slots.append(obj("TitleScreen", pos=(0, 0, 11)))
    # Its child "Target" is the point it looks at, in its own space: CAMERA_DISTANCE ahead, and
    # below the view's middle by CAMERA_ALIGN (the savannah habitat's origin).
    lift = (CAMERA_ALIGN - 0.5) * 2 * CAMERA_SIZE
    design = obj("DesignCamera", pos=camera_position(0.0), rot=(CAMERA_PITCH, 0, 0), active=False, components=[
        {"type": "Camera", "orthographic": True, "orthographicSize": CAMERA_SIZE, "clearFlags": "Skybox",
         "backgroundColor": "#BFE3F2", "farClipPlane": 200}], children=[obj("Target", pos=(0, lift, CAMERA_DISTANCE))])
    sky_box = {"type": "SkyBox", "material": {
        "colors": [{"name": "_UpColor", "value": "#6FBCE6"}, {"name": "_FrontColor", "value": "#FFF0CF"},
                   {"name": "_DownColor", "value": "#FFE2A8"}],
        "floats": [{"name": "_Horizon", "value": 0.25}]}}
    return obj("SanctuarySky", components=[sky_box], children=[
        obj("Land", children=land), obj("Clouds", children=clouds), obj("Scenery", children=zones), obj("Slots", children=slots), design])


# ---- animation ---------------------------------------------------------------------------------


def animations():
    anim_dir = CONTENT / "animations"
    F = "rootPose"
    def track(field, keys):
        return {"path": "", "component": "ModelRenderer", "field": f"{F}.{field}", "keys": keys}
    clips = {
        "sanctuary_animal_idle": {"length": 1.6, "loop": True, "tracks": [
            track("scale.y", [[0, 1], [0.8, 1.04], [1.6, 1]]),
            track("scale.x", [[0, 1], [0.8, 0.985], [1.6, 1]]),
            track("position.y", [[0, 0]]),
            track("rotation.z", [[0, 0]]),
        ]},
        "sanctuary_animal_walk": {"length": 0.5, "loop": True, "tracks": [
            # Rocking about the feet lowers one end, so the walk rides a little above the floor.
            track("position.y", [[0, 0.04], [0.125, 0.12], [0.25, 0.04], [0.375, 0.12], [0.5, 0.04]]),
            track("rotation.z", [[0, -2], [0.25, 2], [0.5, -2]]),
            track("scale.y", [[0, 0.97], [0.125, 1.03], [0.25, 0.97], [0.375, 1.03], [0.5, 0.97]]),
            track("scale.x", [[0, 1.02], [0.125, 0.99], [0.25, 1.02], [0.375, 0.99], [0.5, 1.02]]),
        ]},
        "sanctuary_animal_tap": {"length": 0.6, "loop": False, "tracks": [
            track("position.y", [[0, 0], [0.1, 0], [0.3, 0.55], [0.5, 0], [0.6, 0]]),
            track("scale.y", [[0, 1], [0.1, 0.8], [0.2, 1.12], [0.45, 1.0], [0.5, 0.85], [0.6, 1]]),
            track("scale.x", [[0, 1], [0.1, 1.12], [0.2, 0.94], [0.45, 1.0], [0.5, 1.1], [0.6, 1]]),
            track("rotation.z", [[0, 0], [0.3, 8], [0.5, 0]]),
        ]},
    }
    for name, clip in clips.items():
        write_json(anim_dir / f"{name}.json", clip)
    ctrl = {
        "parameters": [{"name": "Walking", "type": "Bool"}, {"name": "Tap", "type": "Trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "sanctuary_animal_idle", "transitions": [
                {"to": "Walk", "conditions": [{"parameter": "Walking", "mode": "True"}]}]},
            {"name": "Walk", "clip": "sanctuary_animal_walk", "transitions": [
                {"to": "Idle", "conditions": [{"parameter": "Walking", "mode": "False"}]}]},
            {"name": "Tap", "clip": "sanctuary_animal_tap", "transitions": [
                {"to": "Walk", "exitTime": 1, "conditions": [{"parameter": "Walking", "mode": "True"}]},
                {"to": "Idle", "exitTime": 1, "conditions": [{"parameter": "Walking", "mode": "False"}]}]},
        ],
        "anyStateTransitions": [{"to": "Tap", "conditions": [{"parameter": "Tap", "mode": "Trigger"}]}],
    }
    write_json(CONTENT / "animators/sanctuary_animal.json", ctrl)
    # The habitat's own set: trigger "Tap" (collecting) makes the coin pile jump and pop.
    def piles(field, keys):
        return {"path": "CoinPiles", "field": field, "keys": keys}
    habitat_clips = [
        {"name": "SanctuaryHabitatIdle", "length": 1, "loop": True, "tracks": [
            piles("localScale.x", [[0, 1]]), piles("localScale.y", [[0, 1]]), piles("localScale.z", [[0, 1]]),
            piles("localPosition.y", [[0, 0]])]},
        {"name": "SanctuaryHabitatCollect", "length": 0.55, "loop": False, "tracks": [
            piles("localScale.x", [[0, 1], [0.08, 1.18], [0.2, 0.9], [0.38, 1.06], [0.55, 1]]),
            piles("localScale.y", [[0, 1], [0.08, 0.8], [0.2, 1.25], [0.38, 0.95], [0.55, 1]]),
            piles("localScale.z", [[0, 1], [0.08, 1.18], [0.2, 0.9], [0.38, 1.06], [0.55, 1]]),
            piles("localPosition.y", [[0, 0], [0.08, 0], [0.22, 0.45], [0.36, 0], [0.55, 0]])]},
    ]
    write_json(CONTENT / "animators/sanctuary_habitat.json", {
        "parameters": [{"name": "Tap", "type": "Trigger"}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "SanctuaryHabitatIdle"},
                   {"name": "Collect", "clip": "SanctuaryHabitatCollect", "transitions": [{"to": "Idle", "exitTime": 1}]}],
        "anyStateTransitions": [{"to": "Collect", "conditions": [{"parameter": "Tap", "mode": "Trigger"}]}],
        "clips": habitat_clips})


# ---- gallery -----------------------------------------------------------------------------------

GALLERY_ANIMALS = {
    "Savannah": ["characters/achiles_adult", "characters/africanelephant_teen", "characters/africa_cub"],
    "Jungle": ["characters/gorilla_adult", "characters/dodo_adult", "characters/basho_teen"],
    "Arctic": ["characters/caribou_adult", "characters/aki_teen", "characters/arcticfox_adult"],
}


def gallery_controllers():
    """Animators that show one level (and coin pile) of a habitat; Play "LevelN" switches."""
    for first in (0, LEVELS - 1):
        states = []
        for k in range(LEVELS):
            tracks = [{"path": f"UpgradeArt/Level{j}", "component": "GameObject", "field": "active",
                       "keys": [[0, 1 if j == k else 0]]} for j in range(LEVELS)]
            pile = min(2, k * 3 // LEVELS)
            tracks += [{"path": f"CoinPiles/{n}", "component": "GameObject", "field": "active",
                        "keys": [[0, 1 if i == pile else 0]]} for i, n in enumerate(["Small", "Medium", "Large"])]
            states.append({"name": f"Level{k}", "clip": f"SanctuaryGalleryLevel{k}"})
        clips = []
        for k in range(LEVELS):
            tracks = [{"path": f"UpgradeArt/Level{j}", "component": "GameObject", "field": "active",
                       "keys": [[0, 1 if j == k else 0]]} for j in range(LEVELS)]
            pile = min(2, k * 3 // LEVELS)
            tracks += [{"path": f"CoinPiles/{n}", "component": "GameObject", "field": "active",
                        "keys": [[0, 1 if i == pile else 0]]} for i, n in enumerate(["Small", "Medium", "Large"])]
            clips.append({"name": f"SanctuaryGalleryLevel{k}", "length": 1, "loop": True, "tracks": tracks})
        write_json(CONTENT / f"animators/sanctuary_gallery_level{first}.json",
                   {"defaultState": f"Level{first}", "states": states, "clips": clips})


def gallery_scene():
    """Six views in one frame: the three habitats at their first level (top row) and their last
    (bottom row), each seen through the designed camera, with a few animals and a coin pile."""
    scene = []
    rows = [(0, 0.0), (LEVELS - 1, 200.0)]  # the last-level row is a second sanctuary further along
    for row, (level, offset) in enumerate(rows):
        scene.append(obj(f"Sky{row}", pos=(offset, 0, 0), components=None, children=None) | {"template": "SanctuarySky"})
        for col, env in enumerate(ENVS):
            x = offset + col * HABITAT_SPACING
            scene.append(obj(f"{env}{level}", pos=(x, 0, 0), components=[
                {"type": "Animator", "controller": f"sanctuary_gallery_level{level}"}]) | {"template": f"Habitat_{env}"})
            for i, mdl in enumerate(GALLERY_ANIMALS[env]):
                ax = x + [-2.5, 0.8, 3.0][i]
                az = [-1.6, 0.6, -2.0][i]
                # Turned to show their side to the camera, as the sanctuary turns its animals
                # (leaning back by the camera's pitch), the middle one walking the other way.
                rot = (-CAMERA_PITCH, 180, 0) if i == 1 else (CAMERA_PITCH, 0, 0)
                scene.append(obj(f"{env}{level}Animal{i}", pos=(ax, 0, az), rot=rot, components=[
                    {"type": "ModelRenderer", "model": mdl},
                    {"type": "Animator", "controller": "sanctuary_animal"}]))
            cam = {"type": "Camera", "orthographic": True, "orthographicSize": CAMERA_SIZE, "clearFlags": "Skybox",
                   "backgroundColor": "#BFE3F2", "farClipPlane": 200,
                   "rect": r3([col / 3, 0.5 - row * 0.5, 1 / 3, 0.5])}
            scene.append(obj(f"Camera{env}{level}", pos=camera_position(x), rot=(CAMERA_PITCH, 0, 0), components=[cam])
                         | ({"tag": "MainCamera"} if row == 0 and col == 0 else {}))
    write_json(CONTENT / "scenes/sanctuary_gallery.json", scene)
    # A screenshot of the first row at each level: sanctuary-level-N.png in the current folder.
    lines = ['{"cmd":"wait","frames":3}']
    for k in range(LEVELS):
        for env in ENVS:
            lines.append(json.dumps({"cmd": "invoke", "object": f"{env}0", "method": "Play", "args": [f"Level{k}"]},
                                    separators=(",", ":")))
        lines.append('{"cmd":"wait","frames":2}')
        lines.append(json.dumps({"cmd": "screenshot", "path": f"sanctuary-level-{k}.png"}, separators=(",", ":")))
    (ROOT / "tools/scripts/sanctuary_levels.jsonl").write_text("\n".join(lines) + "\n")


# ---- main --------------------------------------------------------------------------------------


def main():
    ground_models()
    fence_models()
    prop_models()
    coin_models()
    sign_models()
    shadow_model()
    scenery_models()
    # Everything is built before anything is written, so a mistake here leaves data/ as it was.
    templates = {f"Habitat_{env}": habitat(env) for env in ENVS}
    templates["SanctuarySky"] = sky()
    for d in (MODELS_DIR, TEMPLATES_DIR):
        if d.exists():
            shutil.rmtree(d)
        d.mkdir(parents=True)
    for name, m in sorted(MODELS.items()):
        write_json(MODELS_DIR / f"{name}.json", m)
    for name, t in templates.items():
        write_json(TEMPLATES_DIR / f"{name}.json", t)
    animations()
    gallery_controllers()
    gallery_scene()


if __name__ == "__main__":
    main()
