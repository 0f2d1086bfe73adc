#!/usr/bin/env python3
"""Writes the character models and the catalogue from the tables in tools/characters_table.py.

    python3 tools/gen_characters.py

Writes, under data/content/:
  models/<species>.json             species bases the game had no model for (built from a few
                                    body plans: four-legged, bird, upright, flippered, frog)
  models/characters/<name>_<age>.json  one model per character and age: extends its species,
                                    with the character's own palette and small changes
  characters.json                   the catalogue records, in a fixed order (the file order
                                    decides between records that tie when the game sorts them)
Existing species files (lion, elephant, ...) are never rewritten.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from characters_table import CHARACTERS, SPECIES  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
MODELS = os.path.join(ROOT, "data", "content", "models")
BUILT_IN = {"lion", "elephant", "fox", "zebra", "panda", "polar_bear", "crocodile", "bird"}
AGES = ["cub", "teen", "adult"]


def r(v):
    return [round(x, 3) for x in v]


def part(name, shape, size, pos, color, parent=None, **kw):
    p = {"name": name}
    if parent:
        p["parent"] = parent
    p.update({"shape": shape, "size": r(size), "position": r(pos), "color": color})
    for k, v in kw.items():
        p[k] = r(v) if isinstance(v, (list, tuple)) and v and isinstance(v[0], (int, float)) else v
    return p


def ell(name, size, pos, color, parent=None, seg=8, **kw):
    return part(name, "ellipsoid", size, pos, color, parent, segments=seg, **kw)


def eyes(parent, x, y, z, s=0.12, color="eye"):
    return [ell("Eye", [s * 0.9, s, s * 0.7], [x, y, z], color, parent, 6, mirror=True, unlit=True, bias=0.12),
            ell("EyeShine", [s * 0.36, s * 0.4, s * 0.28], [s * 0.12, s * 0.22, -s * 0.3], "shine", "Eye", 5,
                unlit=True, bias=0.2)]


def on_surface(a, b, c, x, y):
    """z of the near side of an ellipsoid of half-sizes a, b, c at (x, y)."""
    t = 1 - (x / a) ** 2 - (y / b) ** 2
    return -c * math.sqrt(max(t, 0.02))


# ---------------------------------------------------------------- four-legged


def quad(o):
    L, H, W = o.get("body", [2.3, 1.2, 1.1])
    leg = o.get("leg", 1.0)
    lt = o.get("legThick", 0.36)
    hx, hy, hz = o.get("head", [0.9, 0.82, 0.82])
    parts, ages = [], {"cub": {"groups": {}}, "teen": {"groups": {}}}
    belly = o.get("belly", "light")
    stripes = o.get("bodyStripes")
    body = ell("Body", [L, H, W], [0, leg + H * 0.3, 0], "fur", None, 12, rings=8, group="body",
               rotation=[0, 0, o.get("tilt", 2)])
    parts.append(body)
    if stripes:  # stripes on the body itself; the pale belly becomes a part of its own
        # Pole to pole along the length, so the rings make bands across the body.
        body.update(size=r([H, L, W]), shapeRotation=[0, 0, 90], segments=12, rings=25)
        body["stripes"] = dict({"color": "dark", "axis": "x", "count": 6, "width": 0.3, "from": -0.8, "to": 0.7},
                               **stripes)
        if belly:
            parts.append(ell("Belly", [L * 0.86, H * 0.45, W * 0.92], [0, -H * 0.3, 0], belly, "Body", 10))
    elif belly:
        body["stripes"] = {"color": belly, "axis": "y", "count": 1, "width": 1, "from": -1, "to": -0.5}
    if o.get("chest", True):
        parts.append(ell("Chest", [L * 0.5, H * 0.95, W * 0.92], [L * 0.28, 0.02, 0], o.get("chestColor", "fur"),
                         "Body", 10))
    if o.get("hump"):
        hw, hh, hxp = o["hump"]
        parts.append(ell("Hump", [hw, hh, W * 0.7], [hxp, H * 0.42, 0], o.get("humpColor", "fur"), "Body", 10,
                         group="hump"))
    # legs
    attach = -H * 0.22
    ll = leg + H * 0.08  # from the attach point to the ground
    foot = o.get("foot", "paw")
    for side, xf, top in (("Front", 0.3, 1.15), ("Back", -0.32, 1.3)):
        parts.append(part("Leg" + side, "cylinder", [lt, ll, lt], [L * xf, attach, -W * 0.3], o.get("legColor", "fur"),
                          "Body", group="leg", mirror=True, top=top, segments=7, offset=[0, -ll / 2, 0]))
        if foot == "paw":
            parts.append(ell("Paw" + side, [lt * 1.3, lt * 0.6, lt * 1.15], [lt * 0.15, -ll + lt * 0.1, 0],
                             o.get("pawColor", "fur"), "Leg" + side, 7))
        elif foot == "hoof":
            parts.append(part("Hoof" + side, "cylinder", [lt * 1.05, lt * 0.5, lt * 1.05], [0, -ll + lt * 0.18, 0],
                              "hoof", "Leg" + side, top=0.85, segments=7))
        elif foot == "big":
            parts.append(ell("Paw" + side, [lt * 1.9, lt * 0.65, lt * 1.4], [lt * 0.35, -ll + lt * 0.15, 0],
                             o.get("pawColor", "fur"), "Leg" + side, 7))
    # neck and head
    neck = o.get("neck")
    if neck:
        nlen, nang, nthick = neck
        sx, sy = L * 0.36, H * 0.12
        a = math.radians(nang)
        parts.append(part("Neck", "cylinder", [nthick, nlen, nthick * 0.85], [sx, sy, 0], o.get("neckColor", "fur"),
                          "Body", group="neck", top=0.72, segments=9, rings=4, offset=[0, nlen / 2, 0],
                          rotation=[0, 0, -nang]))
        if o.get("neckStripes"):
            parts[-1]["stripes"] = dict({"color": "dark", "axis": "y", "count": 4, "width": 0.4}, **o["neckStripes"])
        hpos = [sx + math.sin(a) * nlen + hx * 0.2, sy + math.cos(a) * nlen, 0]
        ages["cub"]["groups"]["neck"] = [1, 0.8, 1]
    else:
        hpos = [L * 0.5 + hx * 0.18, H * o.get("headUp", 0.32), 0]
    hpos = [hpos[0] + o.get("headShift", [0, 0])[0], hpos[1] + o.get("headShift", [0, 0])[1], 0]
    # On a neck the head follows the neck's top when a cub's neck is shorter.
    follow = {"follow": "Neck"} if neck else {}
    parts.append(ell("Head", [hx, hy, hz], hpos, o.get("headColor", "fur"), "Body", 10, group="head",
                     rotation=[0, 0, o.get("headTilt", -4)], **follow))
    mx, my, mz = o.get("muzzle", [hx * 0.6, hy * 0.5, hz * 0.62])
    snout = o.get("snout", "round")
    if snout == "round":
        parts.append(ell("Muzzle", [mx, my, mz], [hx * 0.42, -hy * 0.2, 0], o.get("muzzleColor", "light"), "Head", 8))
        nose = [hx * 0.42 + mx * 0.45, -hy * 0.2 + my * 0.28, 0]
    else:  # long pointed
        parts.append(part("Muzzle", "cone", [my * 1.1, mx, mz], [hx * 0.25, -hy * 0.14, 0],
                          o.get("muzzleColor", "fur"), "Head", segments=8, offset=[0, mx / 2, 0],
                          rotation=[0, 0, -96]))
        nose = [hx * 0.25 + mx * 0.98, -hy * 0.2, 0]
    if o.get("nose", True):
        ns = o.get("noseSize", 0.2)
        parts.append(ell("Nose", [ns * 0.8, ns * 0.65, ns * 1.1], nose, "nose", "Head", 6, unlit=True, bias=0.12))
    parts += eyes("Head", hx * o.get("eyeX", 0.26), hy * 0.14, -hz * 0.38, o.get("eyeSize", 0.12))
    ears = o.get("ears", "round")
    es = o.get("earSize", 0.3)
    if ears == "round":
        parts.append(ell("Ear", [es, es * 1.05, es * 0.45], [-hx * 0.05, hy * 0.45, -hz * 0.3], "fur", "Head", 7,
                         mirror=True))
        parts.append(ell("EarInner", [es * 0.55, es * 0.6, es * 0.2], [0.02, 0, -es * 0.18], "inner", "Ear", 6,
                         bias=0.05))
    elif ears == "pointed":
        parts.append(part("Ear", "cone", [es, es * 1.5, es * 0.45], [-hx * 0.08, hy * 0.38, -hz * 0.28],
                          o.get("earColor", "fur"), "Head", mirror=True, segments=6, offset=[0, es * 0.75, 0],
                          rotation=[-12, 0, o.get("earLean", 10)]))
        parts.append(part("EarInner", "cone", [es * 0.55, es * 1.0, es * 0.2], [0, es * 0.1, -es * 0.14], "inner",
                          "Ear", segments=5, offset=[0, es * 0.5, 0], bias=0.05))
    elif ears == "side":  # hoofed animals: ears out to the side
        parts.append(part("Ear", "cone", [es * 0.55, es * 1.3, es * 0.25], [-hx * 0.15, hy * 0.3, -hz * 0.35],
                          o.get("earColor", "fur"), "Head", mirror=True, segments=6, offset=[0, es * 0.65, 0],
                          rotation=[-45, 0, 40]))
    elif ears == "long":
        parts.append(ell("Ear", [es * 0.5, es * 2.2, es * 0.25], [-hx * 0.18, hy * 0.5 + es, -hz * 0.18],
                         o.get("earColor", "fur"), "Head", 7, mirror=True, rotation=[-8, 0, 14], group="ear"))
        parts.append(ell("EarTip", [es * 0.45, es * 0.6, es * 0.26], [0, es * 0.85, 0], o.get("earTip", "fur"),
                         "Ear", 6))
    # tail
    tail = o.get("tail", "thin")
    tl = o.get("tailLen", 1.0)
    tang = o.get("tailAngle", 60)
    tx = -L * 0.48
    if tail == "thin":
        parts.append(part("Tail", "cylinder", [0.13, tl, 0.13], [tx, H * 0.15, 0], o.get("tailColor", "fur"),
                          "Body", group="tail", top=0.6, segments=6, offset=[0, tl / 2, 0], rotation=[0, 0, tang]))
        if o.get("tuft"):
            parts.append(ell("TailTuft", [0.26, 0.36, 0.26], [0, tl, 0], o["tuft"], "Tail", 7))
    elif tail == "bushy":
        tw = o.get("tailThick", 0.5)
        parts.append(ell("Tail", [tw, tl, tw], [tx, H * 0.12, 0], o.get("tailColor", "fur"), "Body", 9, rings=7,
                         group="tail", offset=[0, tl * 0.45, 0], rotation=[0, 0, tang]))
        if o.get("tailTip"):
            parts[-1]["stripes"] = {"color": o["tailTip"], "axis": "y", "count": 1, "width": 1, "from": 0.55,
                                    "to": 1}
        if o.get("tailRings"):
            parts[-1]["stripes"] = {"color": o["tailRings"], "axis": "y", "count": 5, "width": 0.45}
    elif tail == "stub":
        parts.append(ell("Tail", [0.3, 0.28, 0.28], [tx, H * 0.2, 0], o.get("tailColor", "fur"), "Body", 6,
                         group="tail"))
    elif tail == "thick":  # reptiles, kangaroos: a long tapering tail
        parts.append(part("Tail", "cone", [o.get("tailThick", 0.5), tl, o.get("tailThick", 0.5)],
                          [tx + 0.15, -H * 0.05, 0], o.get("tailColor", "fur"), "Body", group="tail",
                          segments=8, offset=[0, tl / 2, 0], rotation=[0, 0, tang]))
    # stripes on legs / tail
    if o.get("legStripes"):
        for p in parts:
            if p["name"].startswith("Leg"):
                p["rings"] = 6
                p["stripes"] = {"color": "dark", "axis": "y", "count": 4, "width": 0.4, "from": -0.2, "to": 1}
    # spots: decals on both sides of the body
    for i, (sx, sy, ss) in enumerate(o.get("spots", [])):
        z = on_surface(L / 2, H / 2, W / 2, sx * L / 2, sy * H / 2)
        parts.append(ell("Spot%d" % i, [ss, ss * 0.85, ss * 0.35], [sx * L / 2, sy * H / 2, z * 0.97],
                         o.get("spotColor", "dark"), "Body", 6, mirror=True, bias=0.04))
        if o.get("rosette"):
            parts.append(ell("SpotIn%d" % i, [ss * 0.5, ss * 0.45, ss * 0.2], [0, 0, -ss * 0.08], "fur",
                             "Spot%d" % i, 5, bias=0.06))
    # head spots (cheetah, leopard)
    ages["cub"]["groups"].setdefault("horn", 0.0)
    ages["teen"]["groups"].setdefault("horn", 0.6)
    ages["cub"]["groups"]["tusk"] = 0.0
    ages["teen"]["groups"]["tusk"] = 0.6
    ages["cub"]["groups"]["antler"] = 0.2
    ages["teen"]["groups"]["antler"] = 0.65
    ages["cub"]["groups"]["mane"] = 0.5
    ages["teen"]["groups"]["mane"] = 0.8
    ages["cub"]["groups"]["hump"] = 0.6
    return parts, ages


# ---------------------------------------------------------------- birds


def bird(o):
    bx, by, bz = o.get("body", [1.4, 1.1, 1.0])
    leg = o.get("leg", 0.5)
    parts = []
    tilt = o.get("tilt", 18)
    parts.append(ell("Body", [bx, by, bz], [0, leg + by * 0.4, 0], "feather", None, 12, rings=8, group="body",
                     rotation=[0, 0, tilt]))
    if o.get("breast", True):
        bp = o.get("breastPos", [bx * 0.18, -by * 0.1])
        bs = o.get("breastSize", [bx * 0.62, by * 0.78, bz * 0.86])
        parts.append(ell("Breast", bs, [bp[0], bp[1], 0], "breast", "Body", 10, bias=0.03))
    neck = o.get("neck")
    if neck:
        nlen, nang, nth = neck
        a = math.radians(nang)
        sx, sy = bx * 0.35, by * 0.2
        parts.append(part("Neck", "cylinder", [nth, nlen, nth], [sx, sy, 0], o.get("neckColor", "feather"), "Body",
                          group="neck", top=0.8, segments=8, rings=4, offset=[0, nlen / 2, 0],
                          rotation=[0, 0, -nang - tilt]))
        t = a + math.radians(tilt)
        hpos = [sx + math.sin(t) * nlen, sy + math.cos(t) * nlen, 0]
    else:
        hp = o.get("headPos", [bx * 0.42, by * 0.48])
        hpos = [hp[0], hp[1], 0]
    hs = o.get("head", 0.72)
    follow = {"follow": "Neck"} if neck else {}
    parts.append(ell("Head", [hs * 1.05, hs, hs], hpos, o.get("headColor", "feather"), "Body", 10, group="head",
                     rotation=[0, 0, -tilt], **follow))
    bl = o.get("beakLen", 0.45)
    bw = o.get("beakThick", 0.24)
    parts.append(part("Beak", "cone", [bw, bl, bw * o.get("beakFlat", 1.0)], [hs * 0.42, -hs * 0.05, 0], "beak",
                      "Head", segments=7, offset=[0, bl / 2, 0], rotation=[0, 0, -90 - o.get("beakDown", 5)]))
    if o.get("beakTip"):
        parts[-1]["stripes"] = {"color": o["beakTip"], "axis": "y", "count": 1, "width": 1, "from": 0.4, "to": 1}
    parts += eyes("Head", hs * 0.22, hs * 0.12, -hs * 0.4, o.get("eyeSize", hs * 0.17))
    if o.get("eyeRing"):
        parts.insert(len(parts) - 2, ell("EyeRing", [hs * 0.3, hs * 0.3, hs * 0.1], [hs * 0.2, hs * 0.12, -hs * 0.37],
                                         o["eyeRing"], "Head", 7, mirror=True, bias=0.08))
    if o.get("crest"):
        cs = o["crest"]
        for i in range(3):
            parts.append(part("Crest%d" % i, "cone", [cs * 0.35, cs, cs * 0.2],
                              [-hs * 0.1 - i * hs * 0.12, hs * 0.42, 0], o.get("crestColor", "wing"), "Head",
                              group="crest", segments=5, offset=[0, cs / 2, 0], rotation=[0, 0, 20 + i * 18]))
    ws = o.get("wing", [bx * 0.75, by * 0.45, 0.14])
    parts.append(ell("Wing", ws, [-bx * 0.05, by * 0.05, -bz * 0.48], "wing", "Body", 9, group="wing", mirror=True,
                     offset=[-ws[0] * 0.25, 0, 0], rotation=[0, 0, o.get("wingTilt", -12)]))
    if o.get("wingTip"):
        parts[-1]["stripes"] = {"color": o["wingTip"], "axis": "x", "count": 1, "width": 1, "from": -1, "to": -0.45}
    tl, tw = o.get("tail", [0.7, 0.5])
    parts.append(part("Tail", "extrude", [tl, tw, 0.1], [-bx * 0.42, -by * 0.02, 0], o.get("tailColor", "wing"),
                      "Body", group="tail", outline=[[0, -0.2], [-1, -0.5], [-0.85, 0], [-1, 0.5], [0, 0.2]],
                      rotation=[0, 0, o.get("tailTilt", -10)]))
    lt = o.get("legThick", 0.08)
    lp = o.get("legPos", [bx * 0.04, -by * 0.35])
    parts.append(part("Leg", "cylinder", [lt, leg + by * 0.1, lt], [lp[0], lp[1], -bz * 0.17], "leg", "Body",
                      group="leg", mirror=True, segments=5, offset=[0, -(leg + by * 0.1) / 2, 0],
                      rotation=[0, 0, -tilt]))
    parts.append(part("Foot", "extrude", [0.28 * (1 + lt * 2), 0.06, 0.14], [0.04, -(leg + by * 0.1), 0], "leg",
                      "Leg", outline=[[-0.4, 0], [1, -0.5], [1, 0.5]]))
    if o.get("shorts"):  # secretary bird: dark thighs
        parts.append(part("Thigh", "cylinder", [lt * 2.4, leg * 0.35, lt * 2.4], [0, -leg * 0.05, 0], o["shorts"],
                          "Leg", segments=6))
    ages = {"cub": {"scale": 0.7, "groups": {"head": 1.35, "wing": 0.75, "crest": 0.3, "neck": [1, 0.7, 1],
                                             "leg": [1, 0.75, 1], "train": 0.2}},
            "teen": {"groups": {"crest": 0.7, "train": 0.6}}}
    return parts, ages


# ---------------------------------------------------------------- upright (apes, kangaroo, meerkat, yeti)


def upright(o):
    bx, by, bz = o.get("body", [1.2, 1.6, 1.0])
    leg = o.get("leg", 0.7)
    lt = o.get("legThick", 0.4)
    parts = [ell("Body", [bx, by, bz], [0, leg + by * 0.42, 0], "fur", None, 12, rings=8, group="body",
                 rotation=[0, 0, o.get("lean", -12)])]
    if o.get("belly", True):
        parts.append(ell("Belly", [bx * 0.7, by * 0.7, bz * 0.6], [bx * 0.2, -by * 0.08, 0], "light", "Body", 9,
                         bias=0.02))
    hs = o.get("head", [0.95, 0.9, 0.9])
    parts.append(ell("Head", hs, [bx * 0.18, by * 0.55 + hs[1] * 0.3, 0], o.get("headColor", "fur"), "Body", 10,
                     group="head", rotation=[0, 0, -o.get("lean", -12)]))
    fs = o.get("face", [hs[0] * 0.5, hs[1] * 0.62, hs[2] * 0.72])
    parts.append(ell("Face", fs, [hs[0] * 0.3, -hs[1] * 0.06, 0], "face", "Head", 9))
    if o.get("snout"):
        sl = o["snout"]
        parts.append(part("Snout", "cone", [fs[1] * 0.55, sl, fs[2] * 0.5], [hs[0] * 0.45, -hs[1] * 0.12, 0], "face",
                          "Head", segments=7, offset=[0, sl / 2, 0], rotation=[0, 0, -95]))
        parts.append(ell("Nose", [0.13, 0.11, 0.16], [hs[0] * 0.45 + sl, -hs[1] * 0.14, 0], "nose", "Head", 6,
                         unlit=True, bias=0.1))
    else:
        parts.append(ell("Nose", [0.16, 0.1, 0.2], [hs[0] * 0.52, -hs[1] * 0.05, 0], "nose", "Head", 6, unlit=True,
                         bias=0.1))
    parts += eyes("Head", hs[0] * 0.38, hs[1] * 0.12, -hs[2] * 0.3, o.get("eyeSize", 0.13))
    es = o.get("earSize", 0.26)
    ear = o.get("ears", "round")
    if ear == "round":
        parts.append(ell("Ear", o.get("earShape", [es * 0.6, es, es * 0.4]),
                         [-hs[0] * o.get("earBack", 0.05), hs[1] * o.get("earUp", 0.12), -hs[2] * 0.48],
                         o.get("earColor", "fur"), "Head", 7, mirror=True))
    elif ear == "pointed":
        parts.append(part("Ear", "cone", [es, es * 1.6, es * 0.4], [-hs[0] * 0.1, hs[1] * 0.38, -hs[2] * 0.25],
                          o.get("earColor", "fur"), "Head", mirror=True, segments=6, offset=[0, es * 0.8, 0],
                          rotation=[-12, 0, 8]))
    elif ear == "long":
        parts.append(ell("Ear", [es * 0.5, es * 2.0, es * 0.25], [-hs[0] * 0.15, hs[1] * 0.5 + es * 0.8,
                                                                    -hs[2] * 0.2], o.get("earColor", "fur"),
                         "Head", 7, mirror=True, rotation=[-8, 0, 12]))
    # arms
    al = o.get("arm", 1.2)
    at = o.get("armThick", 0.32)
    parts.append(part("Arm", "cylinder", [at, al, at], [bx * 0.22, by * 0.3, -bz * 0.45], o.get("armColor", "fur"),
                      "Body", group="arm", mirror=True, top=1.1, segments=7, offset=[0, -al / 2, 0],
                      rotation=[0, 0, o.get("armAngle", 25)]))
    parts.append(ell("Hand", [at * 1.3, at * 0.9, at * 1.1], [0, -al, 0], o.get("handColor", "face"), "Arm", 7))
    # legs
    parts.append(part("Leg", "cylinder", [lt, leg + 0.2, lt], [-bx * 0.05, -by * 0.38, -bz * 0.25],
                      o.get("legColor", "fur"), "Body", group="leg", mirror=True, top=1.2, segments=7,
                      offset=[0, -(leg + 0.2) / 2, 0], rotation=[0, 0, -o.get("lean", -12)]))
    fl = o.get("foot", 0.6)
    parts.append(ell("Foot", [fl, lt * 0.55, lt * 1.2], [fl * 0.3, -(leg + 0.2), 0], o.get("footColor", "face"), "Leg",
                     7))
    tail = o.get("tail")
    if tail:
        tl, tth, tang = tail
        parts.append(part("Tail", "cone" if o.get("tailCone") else "cylinder", [tth, tl, tth],
                          [-bx * 0.4, -by * 0.3, 0], o.get("tailColor", "fur"), "Body", group="tail",
                          top=0.6, segments=7, offset=[0, tl / 2, 0], rotation=[0, 0, tang]))
        if o.get("tailRings"):
            parts[-1]["rings"] = 8
            parts[-1]["stripes"] = {"color": o["tailRings"], "axis": "y", "count": 6, "width": 0.45}
    ages = {"cub": {"groups": {"arm": [1, 0.75, 1], "mane": 0.5}}, "teen": {"groups": {"arm": [1, 0.9, 1]}}}
    return parts, ages


# ---------------------------------------------------------------- flippers (seal, walrus) and frog


def flipper(o):
    bx, by, bz = o.get("body", [2.6, 1.0, 1.0])
    parts = [ell("Body", [bx, by, bz], [0, by * 0.5, 0], "fur", None, 12, rings=8, group="body",
                 rotation=[0, 0, 6]),
             ell("Chest", [bx * 0.45, by * 1.1, bz * 0.9], [bx * 0.28, by * 0.1, 0], "fur", "Body", 10)]
    hs = o.get("head", [0.8, 0.72, 0.74])
    parts.append(ell("Head", hs, [bx * 0.5, by * 0.62, 0], "fur", "Body", 10, group="head"))
    parts.append(ell("Muzzle", [hs[0] * 0.55, hs[1] * 0.5, hs[2] * 0.7], [hs[0] * 0.4, -hs[1] * 0.15, 0], "light",
                     "Head", 8))
    parts.append(ell("Nose", [0.14, 0.11, 0.2], [hs[0] * 0.66, -hs[1] * 0.02, 0], "nose", "Head", 6, unlit=True,
                     bias=0.1))
    parts += eyes("Head", hs[0] * 0.22, hs[1] * 0.16, -hs[2] * 0.38, o.get("eyeSize", 0.15))
    if o.get("whiskers", True):
        for i, a in enumerate([-12, 8]):
            parts.append(part("Whisker%d" % i, "box", [0.34, 0.025, 0.02], [hs[0] * 0.48, -hs[1] * 0.18,
                                                                             -hs[2] * 0.34], "shine", "Head",
                              mirror=True, rotation=[0, 0, a], bias=0.14, offset=[0.1, 0, 0]))
    parts.append(ell("Flipper", [0.7, 0.16, 0.38], [bx * 0.2, -by * 0.4, -bz * 0.42], "dark", "Body", 7, group="leg",
                     mirror=True, rotation=[0, 0, -30]))
    parts.append(part("TailFlipper", "extrude", [0.7, 0.5, 0.12], [-bx * 0.455, -by * 0.19, 0], "dark", "Body",
                      group="tail", outline=[[0, -0.2], [-1, -0.7], [-0.8, 0], [-1, 0.7], [0, 0.2]],
                      rotation=[90, 0, 0]))
    ages = {"cub": {"scale": 0.6, "groups": {"head": 1.35}}}
    return parts, ages


def frog(o):
    bx, by, bz = o.get("body", [1.6, 1.0, 1.3])
    parts = [ell("Body", [bx, by, bz], [0, 0.75, 0], "fur", None, 12, rings=8, group="body", rotation=[0, 0, 22],
                 stripes={"color": "light", "axis": "y", "count": 1, "width": 1, "from": -1, "to": -0.45}),
             ell("Head", [1.05, 0.7, 1.15], [0.55, 0.28, 0], "fur", "Body", 10, group="head", rotation=[0, 0, -22]),
             ell("Mouth", [0.5, 0.06, 0.9], [0.32, -0.12, 0], "dark", "Head", 8, bias=0.03)]
    parts.append(ell("EyeBall", [0.4, 0.42, 0.4], [0.12, 0.32, -0.34], "eyeball", "Head", 8, mirror=True))
    parts.append(ell("Eye", [0.22, 0.3, 0.12], [0.08, 0.02, -0.16], "eye", "EyeBall", 7, unlit=True, bias=0.1))
    parts.append(ell("Pupil", [0.1, 0.22, 0.06], [0.02, 0, -0.06], "pupil", "Eye", 5, unlit=True, bias=0.15))
    for side, x, z, l in (("Front", 0.35, -0.4, 0.7), ("Back", -0.45, -0.55, 0.8)):
        parts.append(part("Leg" + side, "cylinder", [0.22, l, 0.22], [x, -0.2, z], "fur", "Body", group="leg",
                          mirror=True, segments=6, offset=[0, -l / 2, 0], rotation=[0, 0, -22 + (30 if side == "Back" else 0)]))
        parts.append(ell("Toe" + side, [0.3, 0.12, 0.3], [0.05, -l, 0], "toe", "Leg" + side, 6))
    ages = {"cub": {"scale": 0.6, "groups": {"head": 1.2}}}
    return parts, ages


PLANS = {"quad": quad, "bird": bird, "upright": upright, "flipper": flipper, "frog": frog}


def extra_parts(extras):
    """Small parts a species or character adds: [name, shape, size, pos, color, parent, {kw}]."""
    out = []
    for s in extras:
        kw = dict(s[6]) if len(s) > 6 else {}
        seg = kw.pop("segments", 7)
        out.append(part(s[0], s[1], s[2], s[3], s[4], s[5], segments=seg, **kw))
    return out


def build_species(name, sp):
    if "extends" in sp:
        model = {"comment": sp["comment"], "extends": sp["extends"], "palette": sp["palette"]}
        for key in ("override", "remove", "ages", "scale"):
            if key in sp:
                model[key] = sp[key]
        model["parts"] = extra_parts(sp.get("extra", []))
        return model
    parts, ages = PLANS[sp["plan"]](sp.get("opts", {}))
    parts += extra_parts(sp.get("extra", []))
    for k, v in sp.get("ages", {}).items():
        ages.setdefault(k, {}).setdefault("groups", {}).update(v.get("groups", {}))
        if "scale" in v:
            ages[k]["scale"] = v["scale"]
    model = {"comment": sp["comment"], "palette": sp["palette"], "ages": ages, "parts": parts}
    if "scale" in sp:
        model["scale"] = sp["scale"]
    return model


def stem(name):
    """A character's file name: lower case, blanks as underscores ("Christmas Elves": christmas_elves)."""
    return name.lower().replace(" ", "_")


def dump(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def palette_of(species):
    """The merged palette of a species file, following "extends"."""
    with open(os.path.join(MODELS, species + ".json")) as f:
        m = json.load(f)
    base = palette_of(m["extends"]) if "extends" in m else {}
    base.update(m.get("palette", {}))
    return base


def pick(palette, *names):
    for n in names:
        if n in palette and isinstance(palette[n], str) and palette[n].startswith("#"):
            return palette[n]
    return "#FFFFFF"


def main():
    for name, sp in SPECIES.items():
        if name in BUILT_IN:
            continue
        dump(os.path.join(MODELS, name + ".json"), build_species(name, sp))
    records = []
    chars_dir = os.path.join(MODELS, "characters")
    for c in CHARACTERS:
        base = c["species"]
        file_stem = stem(c["name"])
        models = []
        for age in AGES:
            m = {"comment": "%s (%s), %s." % (c["name"], base.replace("_", " "), age), "extends": base, "age": age,
                 "palette": c["palette"]}
            for key in ("override", "remove", "scale"):
                if key in c:
                    m[key] = c[key]
            if "parts" in c:
                m["parts"] = extra_parts(c["parts"])
            if "ages" in c:
                m["ages"] = c["ages"]
            dump(os.path.join(chars_dir, "%s_%s.json" % (file_stem, age)), m)
            models.append("characters/%s_%s" % (file_stem, age))
        colours = palette_of(base)
        colours.update(c["palette"])
        main_c = pick(colours, "fur", "feather", "skin", "white")
        second = pick(colours, "light", "breast", "white", "inner", "fur")
        accent = pick(colours, "dark", "wing", "black", "mane", "nose")
        key = c["name"].replace(" ", "")
        rec = {"name": c["name"], "nameLoc": "Char_%s_Name" % key, "animalType": "Char_%s_Type" % key,
               "description": "Char_%s_Description" % key, "levelModels": models, "eats": c["eats"],
               "puffColors": [main_c, second], "explodyBitsColors": [main_c, accent], "playerTrail": c.get("trail", ""),
               "Cost": c.get("cost", 1), "rarity": c["rarity"], "environmentFoundIn": c["env"],
               "initiallyUnlocked": c.get("initiallyUnlocked", False), "select": c["select"]}
        for k in ("death", "jump", "exert", "land", "impact", "pain"):
            if k in c:
                rec[k] = c[k]
        records.append(rec)
    dump(os.path.join(ROOT, "data", "content", "characters.json"), records)
    print("%d species, %d characters" % (len([s for s in SPECIES if s not in BUILT_IN]), len(records)))


if __name__ == "__main__":
    main()


def write_scenes():
    """Scenes lining every character up at its three ages, one per environment."""
    cell_w, cell_h = 14.0, 6.2
    for env, scene in (("SAVANNAH", "characters_savannah"), ("JUNGLE", "characters_jungle"),
                       ("ARCTIC", "characters_arctic"), (None, "characters")):
        chars = [c for c in CHARACTERS if c["env"] == env or env is None]
        cols = 4 if env else 8
        rows = (len(chars) + cols - 1) // cols
        width, height = cols * cell_w, rows * cell_h
        objs = [{"name": "Main Camera", "position": [width / 2, height / 2 - 0.4, -30], "tag": "MainCamera",
                 "components": [{"type": "Camera", "orthographic": True, "orthographicSize": height / 2 + 0.6,
                                 "clearFlags": "SolidColor",
                                 "backgroundColor": {"SAVANNAH": "#F6E7C4", "JUNGLE": "#D6EFD2",
                                                     "ARCTIC": "#E2F0FA", None: "#EEF2E6"}[env]}]}]
        for i, c in enumerate(chars):
            col, row = i % cols, i // cols
            x0, y0 = col * cell_w + 0.6, height - (row + 1) * cell_h + 1.0
            objs.append({"name": c["name"] + " label", "position": [x0 + cell_w / 2 - 0.4, y0 - 0.55, 0],
                         "components": [{"type": "WorldText", "text": c["name"], "size": 0.55, "color": "#2A2A3A",
                                         "bold": True}]})
            big = c["species"] in ("elephant", "mammoth")
            for age, dx in (("cub", 1.6), ("teen", 5.0), ("adult", 9.8)):
                objs.append({"name": "%s %s" % (c["name"], age), "position": [x0 + dx, y0, 0],
                             "scale": [0.75, 0.75, 0.75] if big else [1, 1, 1],
                             "components": [{"type": "ModelRenderer",
                                             "model": "characters/%s_%s" % (stem(c["name"]), age)}]})
        dump(os.path.join(ROOT, "data", "content", "scenes", scene + ".json"), objs)


if __name__ == "__main__":
    write_scenes()
