#!/usr/bin/env python3
"""Writes challenge mode's content: every level of the two series (floor is lava, cave), each a
template under data/content/templates/challenge/, and the level-select screens and win cards
(ChallengeUI.json), with the level buttons' animator.

A level is written once, as a walk along its route (the course kits' own builder, Kit in
gen_kits.py), and checked as the kits are: a gap, a step, a wall or a rope out of the runner's
reach, or a falling crystal or rock that leaves no press window, refuses the level and nothing is
written. Every level starts under the runner's drop point and ends on a finish line.

Run: python3 tools/gen_challenge.py          (writes the files)
     python3 tools/gen_challenge.py --check  (only checks)
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import gen_kits as gk  # noqa: E402

ROOT = gk.ROOT
OUT = ROOT / "data/content/templates/challenge"
ANIMATORS = ROOT / "data/content/animators"
ANIMATIONS = ROOT / "data/content/animations"
r = gk.r
shape = gk.shape

# The runner drops at x 0: a level's first platform starts this far to its left.
START_BACK = 6.0
FIRST_TOP = 0.0
FINISH_WIDTH = 3.0

LAVA, CAVE = "FloorIsLava", "Cave"

PALETTE = {
    LAVA: {"body": "#4A2E3A", "top": "#6B3E45", "cap": "#2E1E28", "glow": "#FF7A2A", "ember": "#FFC04A",
           "slab": "#5A3442", "slabTop": "#8A4A4A", "skyTop": "#2A0F2E", "skyLow": "#B8381E",
           "far": "#4A1A2E", "farTop": "#6A2438", "near": "#32142A"},
    CAVE: {"body": "#3C4A63", "top": "#55668A", "cap": "#6FD3C8", "glow": "#9AF0FF", "ember": "#C7A8FF",
           "slab": "#46557A", "slabTop": "#7386AD", "skyTop": "#0E1426", "skyLow": "#24365A",
           "far": "#1C2640", "farTop": "#2A3858", "near": "#141B30", "ceiling": "#2A3350", "rope": "#B58A55"},
}

# Who each level awards, by series and level.
AWARDS = {
    LAVA: ["Caribou", "Sol", "Amber", "Africa", "Bedrock", "Rainbow", "Dharma", "Quagga", "TasmanianTiger",
           "Pyrda", "Gokrah", "Christmas Elves"],
    CAVE: ["HonshuWolf", "Jade", "Onix", "Curlew", "Karma", "SeaMink", "Angel", "Votan"],
}


class Level(gk.Kit):
    """A level's route: the kit builder, with platforms that fall, wobble or rock, a ceiling
    over cave platforms, and a finish at the end."""

    def __init__(self, series, number, first=9.0):
        super().__init__(f"{'Lava' if series == LAVA else 'Cave'}_{number:02d}", 0, first, first_top=FIRST_TOP)
        self.series, self.number = series, number
        self.kinds = {}        # platform -> "fall", "wobble", "rock"
        self.ceilings = []     # (x0, x1, bottom)
        self.decor = False

    def falling(self, gap, length=3.0, rise=0.0, delay=0.45):
        self.jump(gap, length, rise, style="slab", depth=0.7)
        self.kinds[self.cur] = ("fall", delay)
        return self

    def wobbling(self, gap, length=4.0, rise=0.0):
        self.jump(gap, length, rise, style="slab", depth=0.35)
        self.kinds[self.cur] = ("wobble", None)
        return self

    def rocking(self, gap, length=4.5, rise=0.0, angle=7.0, period=2.6):
        self.jump(gap, length, rise, style="slab", depth=0.5)
        self.kinds[self.cur] = ("rock", (angle, period))
        return self

    def ceiling(self, height=6.5, span=None):
        """A cave roof over the current platform, `height` above its top."""
        c = self.cur
        x0, x1 = span or (c.x0 + 0.2, c.x1 - 0.2)
        self.ceilings.append((x0, x1, c.top + height))
        return self


# ---- the levels ---------------------------------------------------------------------------------
# Each series rises in difficulty: wider gaps, then platforms that move, fall, wobble and rock,
# then several of them in a row with less room between.

def lava_levels():
    L = []
    k = Level(LAVA, 1)
    k.jump(2.0, 6).coins(3).jump(2.5, 6).jump(2.5, 5, 0.5).coins(2).jump(3.0, 6)
    L.append(k)
    k = Level(LAVA, 2)
    k.jump(2.5, 5).jump(3.0, 5, 0.5).coins(2).jump(3.0, 4, -0.5).falling(2.0).jump(2.0, 5).coins(3)
    L.append(k)
    k = Level(LAVA, 3)
    k.jump(2.5, 5).mover(2.0, 4, dx=2.0, period=3.0).jump(3.2, 5).falling(2.5).jump(2.0, 4, 0.5).coins(2) \
        .jump(3.0, 5)
    L.append(k)
    k = Level(LAVA, 4)
    k.jump(2.5, 4).wobbling(2.0).jump(2.0, 4).coins(2).falling(2.5).falling(2.0).jump(2.0, 5)
    L.append(k)
    k = Level(LAVA, 5)
    k.jump(2.5, 4).rocking(2.0).jump(2.0, 4).mover(2.0, 4, dy=1.5, period=3.0).jump(2.0, 4).coins(2) \
        .wobbling(2.5).jump(2.0, 5)
    L.append(k)
    k = Level(LAVA, 6)
    k.jump(3.0, 4).falling(2.5).falling(2.5).jump(2.0, 4, 0.5).wall(2.0, 5).coins(3).jump(3.0, 4, -1.0) \
        .rocking(2.0).jump(2.0, 5)
    L.append(k)
    k = Level(LAVA, 7)
    k.jump(3.0, 4).mover(2.0, 4, dx=2.0, period=3.5).falling(3.2).wobbling(2.0).jump(2.0, 4).coins(2) \
        .jump(3.5, 4, 0.5).jump(3.0, 5)
    L.append(k)
    k = Level(LAVA, 8)
    k.jump(3.0, 4).rocking(2.0).falling(2.0).rocking(2.0).jump(2.0, 3.5).wall(2.2, 4).coins(2) \
        .falling(2.5).jump(2.0, 5)
    L.append(k)
    k = Level(LAVA, 9)
    k.jump(3.5, 4).mover(2.0, 3.5, dy=1.5, period=3.0).jump(2.0, 3.5, 0.5).wobbling(2.0).falling(2.0) \
        .falling(2.0).coins(1).jump(2.0, 4).rocking(2.5).jump(2.0, 5)
    L.append(k)
    k = Level(LAVA, 10)
    k.jump(3.5, 3.5).falling(2.5).wobbling(2.0).rocking(2.0).jump(2.0, 3.5).mover(2.0, 3.5, dx=2.0, period=3.0) \
        .jump(3.2, 3.5, 0.5).coins(2).falling(3.0).falling(2.5).jump(2.0, 5)
    L.append(k)
    k = Level(LAVA, 11)
    k.jump(3.5, 3.5).wobbling(2.5).falling(2.5).falling(2.5).jump(2.0, 3.0, 1.0).wall(2.4, 4).coins(2) \
        .rocking(3.0).wobbling(2.0).mover(2.0, 3.5, dy=1.5, period=2.6).jump(2.0, 5)
    L.append(k)
    k = Level(LAVA, 12)
    k.jump(4.0, 3.5).falling(2.5).rocking(2.5).falling(2.5).wobbling(2.0).jump(2.0, 3.0, 0.5) \
        .mover(2.0, 3.5, dx=2.0, period=2.8).falling(3.2).coins(1).rocking(2.5).falling(2.5).falling(2.5) \
        .jump(2.5, 5)
    L.append(k)
    return L


def cave_levels():
    L = []
    k = Level(CAVE, 1)
    k.ceiling(7.0).jump(2.5, 6).ceiling(6.5).coins(3).jump(2.5, 6, 0.5).ceiling(6.5).jump(3.0, 6).ceiling(7.0)
    L.append(k)
    k = Level(CAVE, 2)
    k.ceiling(7.0).jump(2.5, 8).ceiling(7.0).faller("FallingCrystal", 0.6, 4.0).jump(3.0, 6).ceiling(6.5) \
        .coins(2).jump(2.5, 6).ceiling(7.0)
    L.append(k)
    k = Level(CAVE, 3)
    k.ceiling(7.0).jump(2.5, 6).ceiling(7.0).vine(6.0, 6).ceiling(7.5).coins(2).jump(2.5, 8).ceiling(7.0) \
        .faller("FallingRock", 0.55, 3.5).jump(3.0, 6).ceiling(7.0)
    L.append(k)
    k = Level(CAVE, 4)
    k.ceiling(7.0).jump(2.5, 8).ceiling(7.0).faller("FallingCrystal", 0.6, 4.0).wall(2.0, 6).ceiling(6.5) \
        .jump(3.0, 6).ceiling(7.0).vine(6.5, 6).ceiling(7.5).jump(2.5, 5).ceiling(6.5)
    L.append(k)
    k = Level(CAVE, 5)
    k.ceiling(7.0).jump(3.0, 8).ceiling(7.0).faller("FallingRock", 0.55, 3.5).falling(2.5).ceiling(6.5) \
        .jump(2.0, 8).ceiling(7.0).faller("FallingCrystal", 0.6, 4.0).vine(6.0, 6).ceiling(7.5).jump(2.5, 5) \
        .ceiling(6.5)
    L.append(k)
    k = Level(CAVE, 6)
    k.ceiling(7.0).jump(3.0, 6).ceiling(7.0).vine(6.5, 6).ceiling(7.5).wall(2.2, 8).ceiling(6.5) \
        .faller("FallingCrystal", 0.6, 4.0).jump(3.0, 4).ceiling(6.5).mover(2.0, 4, dx=2.0, period=3.0) \
        .ceiling(7.0).jump(3.2, 5).ceiling(6.5)
    L.append(k)
    k = Level(CAVE, 7)
    k.ceiling(7.0).jump(3.0, 8).ceiling(7.0).faller("FallingRock", 0.55, 3.5).vine(6.5, 6).ceiling(7.5) \
        .falling(2.5).ceiling(6.5).jump(2.0, 8).ceiling(7.0).faller("FallingCrystal", 0.6, 4.0) \
        .wobbling(2.5).ceiling(6.5).jump(2.0, 5).ceiling(6.5)
    L.append(k)
    k = Level(CAVE, 8)
    k.ceiling(7.0).jump(3.5, 8).ceiling(7.0).faller("FallingCrystal", 0.6, 4.0).vine(7.0, 6).ceiling(7.5) \
        .wall(2.4, 8).ceiling(6.5).faller("FallingRock", 0.55, 3.5).falling(2.5).ceiling(6.5).vine(6.5, 6) \
        .ceiling(7.5).rocking(2.5).ceiling(6.5).falling(2.5).ceiling(6.5).jump(2.0, 5).ceiling(6.5)
    L.append(k)
    return L


# ---- checking -----------------------------------------------------------------------------------

def check_level(k):
    gk.name_plats(k)
    gk.check_kit(k, first_top=FIRST_TOP)
    gk.check_hazards(k)
    gk.check_vines(k)
    route = [p for p in k.plats if p.route]
    if route[-1].width < FINISH_WIDTH + 1.0:
        raise gk.KitError(f"level {k.name}: the last platform is {route[-1].width} long, the finish needs "
                          f"{FINISH_WIDTH + 1.0}")
    for p, (kind, extra) in k.kinds.items():
        if kind == "fall" and p.width / gk.jumper().run > extra + 0.4:
            raise gk.KitError(f"level {k.name}: a falling platform {p.width} long drops before a runner crosses it")
    # A cave roof leaves room for the highest jump from under it.
    for x0, x1, bottom in k.ceilings:
        for p in route:
            if p.x1 > x0 and p.x0 < x1 and bottom - p.top < gk.HOLD_RISE + 2.5:
                raise gk.KitError(f"level {k.name}: the roof at {bottom:.1f} over {p.name} leaves "
                                  f"{bottom - p.top:.1f} to jump in")


# ---- JSON ---------------------------------------------------------------------------------------

def platform_art(series, p, kind):
    pal = PALETTE[series]
    w, h = p.width, p.depth
    kids = []
    slab = p.style == "slab"
    body, light = (pal["slab"], pal["slabTop"]) if slab else (pal["body"], pal["top"])
    kids.append(shape("Body", "RoundedRectangle", (w, h), body, order=-2, grad=light, corner=min(0.3, h / 2.5)))
    cap_h = 0.22
    kids.append(shape("Cap", "RoundedRectangle", (w + 0.1, cap_h), pal["cap"], pos=(0, h / 2 - cap_h / 2 + 0.03),
                      order=-1, corner=cap_h / 2))
    if series == LAVA:
        # glowing cracks across the rock
        n = max(1, int(w / 1.6))
        for j in range(n):
            x = -w / 2 + (j + 0.5) * w / n
            kids.append(shape(f"Crack{j}", "Capsule", (0.09, min(h * 0.7, 1.4)), pal["glow"],
                              pos=(x, h / 2 - min(h * 0.7, 1.4) / 2 - 0.15), order=-1, rot=12 if j % 2 else -14))
    else:
        n = max(1, int(w / 2.2))
        for j in range(n):
            x = -w / 2 + (j + 0.5) * w / n
            kids.append(shape(f"Gem{j}", "Polygon", None, pal["glow"], pos=(x, h / 2 + 0.05), order=-1,
                              points=[(-0.12, 0), (0, 0.32), (0.12, 0)]))
    if kind and kind[0] == "fall":
        kids.append(shape("Crumble", "Capsule", (w * 0.6, 0.08), "#00000055", pos=(0, -h / 2 + 0.15), order=-1))
    return kids


def rock_clip(name, angle, period):
    q = period / 4
    return {"length": r(period), "loop": True, "tracks": [
        {"path": "", "field": "localRotation.z",
         "keys": [[0, 0, 0, 0], [r(q), angle, 0, 0], [r(3 * q), -angle, 0, 0], [r(period), 0, 0, 0]]}]}


def platform_node(series, p, index, clips):
    w, h = p.width, p.depth
    cx, cy = (p.x0 + p.x1) / 2, p.top - h / 2
    kind = None
    for q, k in LEVEL_KINDS.items():
        if q is p:
            kind = k
    comps = [{"type": "BoxCollider2D", "size": [r(w), r(h)], "friction": 0.0}]
    node = {"name": p.name, "layer": p.layer, "position": [r(cx), r(cy), 0], "components": comps,
            "children": [{"name": "Art", "children": platform_art(series, p, kind)}]}
    if p.move:
        dx, dy, period = p.move
        comps.insert(0, {"type": "Rigidbody2D", "bodyType": "Kinematic", "useFullKinematicContacts": True})
        comps.append({"type": "MovingPlatformTracker", "charsNeededForMovement": "None",
                      "platformMovementAxis": [r(dx), r(dy)], "platformMovementCurve": gk.swing(period)})
    elif kind and kind[0] == "fall":
        comps.append({"type": "FallingPlatform", "mainTransform": f"#Platforms/{p.name}", "delay": kind[1], "gravity": 22.0})
    elif kind and kind[0] == "wobble":
        comps.insert(0, {"type": "Rigidbody2D", "bodyType": "Kinematic", "useFullKinematicContacts": True})
        comps.append({"type": "PlatformWobble", "maxRotationAngle": 12.0, "rotationSpeed": 22.0,
                      "rotationObj": f"#Platforms/{p.name}"})
        node["children"].append(shape("Post", "RoundedRectangle", (0.35, 3.0), PALETTE[series]["near"],
                                      pos=(0, -1.6), order=-3, corner=0.15))
    elif kind and kind[0] == "rock":
        angle, period = kind[1]
        clip = f"challenge_rock_{len(clips)}"
        clips[clip] = rock_clip(clip, angle, period)
        comps.insert(0, {"type": "Rigidbody2D", "bodyType": "Kinematic", "useFullKinematicContacts": True})
        comps.append({"type": "Animator", "controller": clip})
    return node


LEVEL_KINDS = {}


def sky_nodes(series, length):
    pal = PALETTE[series]
    # Sky: travels with the camera (its start sits where the run camera does).
    cam = (START_BACK + 4.4, 5.0)
    sky = [shape("Gradient", "Rectangle", (60, 60), pal["skyLow"], order=-120, grad=pal["skyTop"])]
    if series == LAVA:
        sky.append(shape("Glow", "Circle", (26, 10), pal["glow"] + "40", pos=(0, -11), order=-119))
    else:
        for j in range(10):
            sky.append(shape(f"Spark{j}", "Circle", (0.18, 0.18), pal["glow"] + "90",
                             pos=((j * 5.3) % 24 - 12, (j * 3.7) % 20 - 6), order=-119))
    nodes = [{"name": "Sky", "position": [r(cam[0]), r(cam[1]), 0], "components": [
        {"type": "Parallax", "speed": [1, 1, 0]}], "children": sky}]
    # Far and near silhouettes, slower than the camera.
    for layer, speed, colour, top, count, size in (("Far", 0.92, pal["far"], pal["farTop"], 10, 7.0),
                                                   ("Near", 0.8, pal["near"], pal["far"], 14, 5.0)):
        span = length * (1 - speed) + 40
        kids = []
        for j in range(count):
            x = -20 + j * span / count
            hgt = size * (0.7 + 0.3 * math.sin(j * 2.1 + speed * 7))
            if series == LAVA:
                pts = [(-size * 0.9, 0), (-size * 0.15, hgt), (size * 0.15, hgt * 0.94), (size * 0.9, 0)]
                y = -9.0 if layer == "Far" else -10.0
            else:
                # stalactites hanging from the dark above, stalagmites below
                pts = [(-size * 0.35, 0), (0, -hgt), (size * 0.35, 0)]
                y = 20.0 if layer == "Far" else 22.0
            kids.append(shape(f"Peak{j}", "Polygon", None, colour, pos=(x, y), order=-110 if layer == "Far" else -100,
                              points=pts, grad=top))
        nodes.append({"name": layer, "position": [r(cam[0]), r(cam[1]), 0], "components": [
            {"type": "Parallax", "speed": [speed, speed * 0.9, 0]}], "children": kids})
    return nodes


def floor_nodes(series, length, low):
    """What lies below the route: a lake of lava, or the cave's crystal pit. Both kill."""
    pal = PALETTE[series]
    w = length + 40
    cx = length / 2
    top = low - 2.2
    depth = 6.0
    if series == LAVA:
        lava = gk.LIQUIDS["Lava"]
        art = [shape("Lava", "Rectangle", (w, depth), lava["colour"], order=3, grad=lava["top"]),
               shape("Surface", "RoundedRectangle", (w, 0.2), lava["top"], pos=(0, depth / 2 - 0.1), order=3,
                     corner=0.1)]
        lo, hi = lava["burst"]
        for j in range(int(length / 6)):
            art.append({"name": f"Bubbles{j}", "position": [r(-w / 2 + 20 + j * 6 + 2.5), r(depth / 2), 0.1],
                        "components": [gk.bubbles(lava["bubble"])]})
    else:
        art = [shape("Pit", "Rectangle", (w, depth), "#0A0F1C", order=3, grad="#1C2A48")]
        lo, hi = pal["glow"], pal["ember"]
        for j in range(int(w / 1.3)):
            hgt = 0.8 + 0.5 * ((j * 7) % 3)
            art.append(shape(f"Spike{j}", "Polygon", None, pal["glow"] if j % 3 else pal["ember"],
                             pos=(-w / 2 + j * 1.3, depth / 2 - 0.4), order=3,
                             points=[(-0.35, 0), (0, hgt), (0.35, 0)], grad="#3B4C78"))
    art.append({"name": "DeathColours", "position": [0, r(gk.DEATH_ZONE_ABOVE / 2), 0], "components": [
        {"type": "BoxCollider2D", "size": [r(w), r(depth + gk.DEATH_ZONE_ABOVE)], "isTrigger": True},
        {"type": "ChangeDeathPFXOnCollision", "minColor": lo, "maxColor": hi}]})
    return [{"name": "Floor", "layer": "Death", "position": [r(cx), r(top - depth / 2), 0], "components": [
        {"type": "BoxCollider2D", "size": [r(w), r(depth)], "isTrigger": True}], "children": art}]


def vine_node(series, v, i):
    length = v.top - v.bottom
    pal = PALETTE[CAVE]
    knots = [shape(f"Knot{j}", "Circle", (0.26, 0.26), "#8A6238", pos=(0, length / 2 - 0.8 - j * 1.1), order=2)
             for j in range(int(length / 1.1))]
    return {"name": f"Rope{i}", "layer": "Vine", "position": [r(v.x), r((v.top + v.bottom) / 2), 0],
            "components": [{"type": "BoxCollider2D", "size": [2 * gk.VINE_HALF_WIDTH, r(length)], "isTrigger": True}],
            "children": [shape("Rope", "Capsule", (0.16, length + 6), pal["rope"], pos=(0, 3), order=1,
                               grad="#7A5530")] + knots}


def ceiling_nodes(series, k):
    pal = PALETTE[CAVE]
    out = []
    for i, (x0, x1, bottom) in enumerate(k.ceilings):
        w, h = x1 - x0, 8.0
        kids = [shape("Rock", "RoundedRectangle", (w, h), pal["ceiling"], order=-2, grad=pal["near"], corner=0.4)]
        for j in range(int(w / 1.4)):
            hgt = 0.5 + 0.4 * ((j * 5) % 3)
            kids.append(shape(f"Drip{j}", "Polygon", None, pal["ceiling"], pos=(-w / 2 + 0.7 + j * 1.4, -h / 2),
                              order=-2, points=[(-0.3, 0.02), (0, -hgt), (0.3, 0.02)]))
        out.append({"name": f"Roof{i}", "layer": "Ground", "tag": "Unclimbable",
                    "position": [r((x0 + x1) / 2), r(bottom + h / 2), 0],
                    "components": [{"type": "BoxCollider2D", "size": [r(w), r(h)], "friction": 0.0}],
                    "children": kids})
    return out


def finish_node(k):
    end = [p for p in k.plats if p.route][-1]
    x = end.x1 - FINISH_WIDTH / 2 - 0.5
    squares = []
    for j in range(6):
        for row in range(2):
            squares.append(shape(f"Square{j}_{row}", "Rectangle", (0.5, 0.12),
                                 "#FFFFFF" if (j + row) % 2 == 0 else "#3D2C8D",
                                 pos=(-1.25 + j * 0.5, 0.06 - row * 0.12), order=2))
    flag = [shape("Pole", "Capsule", (0.14, 3.2), "#FFF4E0", pos=(1.6, 1.6), order=1),
            shape("Flag", "Polygon", None, "#EF476F", pos=(1.66, 3.05), order=1,
                  points=[(0, 0), (1.2, -0.4), (0, -0.8)])]
    return {"name": "Finish", "layer": "Ground", "position": [r(x), r(end.top + 0.12), 0], "components": [
        {"type": "BoxCollider2D", "size": [FINISH_WIDTH, 0.24], "friction": 0.0},
        {"type": "FinishLine"}], "children": squares + flag}


def embedded(kind, x, y, name):
    return {"name": name, "template": kind, "position": [r(x), r(y), 0]}


def level_json(k, clips):
    route = [p for p in k.plats if p.route]
    gk.name_plats(k)
    LEVEL_KINDS.clear()
    LEVEL_KINDS.update(k.kinds)
    length = route[-1].x1
    low = min(min(t for _, _, t in p.extremes()) for p in k.plats)
    children = sky_nodes(k.series, length)
    children.append({"name": "Platforms", "children": [platform_node(k.series, p, i, clips)
                                                       for i, p in enumerate(k.plats)]})
    children += [vine_node(k.series, v, i) for i, v in enumerate(k.vines)]
    children += ceiling_nodes(k.series, k)
    children += floor_nodes(k.series, length, low)
    for kind, x, y, fields, name in k.spawners:
        children.append(embedded(kind, x, y, name))
    children.append(finish_node(k))
    prefab = {"type": "ChallengeModePrefab", "levelID": k.number, "characterUnlock": AWARDS[k.series][k.number - 1],
              "platformCount": len(route), "challengeType": k.series, "templateName": k.name,
              "platformStarts": [r(p.x0) for p in route]}
    return {"name": k.name, "position": [-START_BACK, 0, 0], "components": [prefab], "children": children}


# ---- the level selects ----------------------------------------------------------------------------

def main():
    check_only = "--check" in sys.argv
    levels = {LAVA: lava_levels(), CAVE: cave_levels()}
    for series, ks in levels.items():
        for k in ks:
            check_level(k)
    if check_only:
        print(f"{sum(len(v) for v in levels.values())} levels checked")
        return
    OUT.mkdir(parents=True, exist_ok=True)
    clips = {}
    for series, ks in levels.items():
        for k in ks:
            (OUT / f"{k.name}.json").write_text(json.dumps(level_json(k, clips), indent=1) + "\n")
    for name, clip in clips.items():
        (ANIMATIONS / f"{name}.json").write_text(json.dumps(clip, indent=1) + "\n")
        (ANIMATORS / f"{name}.json").write_text(json.dumps(
            {"defaultState": "Rock", "states": [{"name": "Rock", "clip": name}]}, indent=1) + "\n")
    import gen_challenge_ui
    gen_challenge_ui.write(levels)
    print(f"wrote {sum(len(v) for v in levels.values())} levels, {len(clips)} rocking clips and the level selects")


if __name__ == "__main__":
    try:
        main()
    except gk.KitError as e:
        print(f"gen_challenge: {e}", file=sys.stderr)
        sys.exit(1)
