#!/usr/bin/env python3
"""Writes the endless course: every kit template under data/content/templates/kits/ and the
ground spawner that draws them (data/content/templates/world/GroundSpawner.json).

Each kit is written here once, as a short walk along its route (start, jump, wall, vine, ...);
the JSON follows from it, and every kit is checked against what the runner can do before anything
is written. The check fails loudly (and writes nothing) when a gap, a step or a climb is out of
reach, when a kit does not end on its EndPoint, when a scored platform could be cleaned up while
its kit is still on the course, or when a hazard on the route leaves no comfortable press window
or comes into view too late (the body's jumps are replayed against what each hazard reaches), or
when a vine cannot be caught surely or leaves no time on it to press off onto the landing beyond.

Run: python3 tools/gen_kits.py          (writes the files)
     python3 tools/gen_kits.py --check  (only checks)

Conventions every kit keeps:
- The kit's origin is the attach point of the previous piece. Its first platform starts there,
  0.25 lower (a small step down: two boxes never meet at the same height, where a runner could
  catch the seam as a wall). Its "EndPoint" child is the top right corner of its last platform.
- Platforms are "Ground" boxes with friction 0, dressed per environment by a PlatformSwitcher
  (savannah: sand and earth with grass; arctic: ice with snow; jungle: mossy stone or logs).
- Everything that falls below the kit meets a "Death" trigger; water pools are "Water" triggers
  over a floor.
"""
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
KITS_DIR = ROOT / "data/content/templates/kits"
SPAWNER_OUT = ROOT / "data/content/templates/world/GroundSpawner.json"
# Where the roster's run speed is set: the game scene, or the round template it uses.
RUN_SPEED_SOURCES = [ROOT / "data/content/scenes/game.json", ROOT / "data/content/templates/core/Round.json"]

# ---- what the runner can do -------------------------------------------------------------------
# With PlayerController.runSpeed 6.5 and the PlayerVars jump curve: a tap clears about 2 units, a
# full hold about 6 across and 3.5 up, a wall climb about 3 up. Kits ask for less, with margins
# for a late press.
RUN_SPEED = 6.5
TAP_REACH, HOLD_REACH, HOLD_RISE, CLIMB = 2.0, 6.0, 3.5, 3.0
MAX_GAP = HOLD_REACH - 1.0     # level jump, pressed up to a unit before the edge
MAX_RISE = HOLD_RISE - 0.5     # highest step a jump may land on
MIN_WALL, MAX_WALL = 1.0, CLIMB - 0.2
MIN_GAP = 0.8                  # narrower gaps trip the runner into the far wall
MIN_TAKEOFF = 1.5              # room to press before the edge
MIN_LANDING = 1.5
SEAM_STEP = 0.25               # the drop from one kit into the next
VINE_REACH = 4.0               # to a vine, and from it
MOVER_MARGIN = 0.5             # less reach when an edge moves
MAX_VINE_GAP = 8.0

# ---- course tuning written into the spawner ---------------------------------------------------
PLATFORM_LINGERING = 14.0      # world units past a piece before it is taken away
PLATFORM_SPAWN = 0.0
PRE_SPAWNED = 5
CAMERA_LEAD = 3.0              # the run camera sits at most this far ahead of the runner

ENVS = ("Savannah", "Arctic", "Jungle")  # PlatformSwitcher order: environment value minus one

PALETTE = {
    "Savannah": {"body": "#B9803F", "top": "#E3B567", "cap": "#8CC152", "capDark": "#6FA53A",
                 "pebble": "#C99A55", "slab": "#9C6B3A", "slabTop": "#D7A55A", "rope": "#8A5A34",
                 "water": "#5BC0EBB8", "waterTop": "#9EDCF5", "floor": "#8A5A2A"},
    "Arctic": {"body": "#6CB8DC", "top": "#A8DDF5", "cap": "#F4FAFF", "capDark": "#DDEFFA",
               "pebble": "#8FCBEA", "slab": "#7CC3E4", "slabTop": "#CDEBF8", "rope": "#B8D7E8",
               "water": "#2E7FB8C0", "waterTop": "#7FC1E8", "floor": "#3C5F78"},
    "Jungle": {"body": "#5F6B4E", "top": "#7F8C6A", "cap": "#2F9E4F", "capDark": "#1E7040",
               "pebble": "#6E7B5C", "slab": "#4E331F", "slabTop": "#6E4A2E", "rope": "#4C8A2E",
               "water": "#3FA7A0B8", "waterTop": "#7FD3C4", "floor": "#3B2D22"},
}


class KitError(Exception):
    pass


# ---- what the hazards reach, and when ---------------------------------------------------------------
#
# A hazard on the route must be one a careful player gets past by the timing of a press and a hold.
# The body's jump is replayed here as the body makes it (the round's jump curve, run speed, release
# and gravity, fixed step by fixed step), and each hazard as its template makes it (its strike
# zones, the clip that moves it, its leap curve, its chase). A hazard placed by a kit must leave a
# press window at least CLEAR_WINDOW wide that stays good over HOLD_TOLERANCE steps of holding, and
# must be in view for SEE_AHEAD seconds before that window closes.

CONTENT = ROOT / "data/content"
CLEAR_WINDOW = 0.7       # units of take-off positions (about a tenth of a second at the run speed)
HOLD_TOLERANCE = 6       # fixed steps of hold (0.12 s) that must all clear from the same window
HAZARD_MARGIN = 0.08     # the body counts as this much bigger than its box
TIME_JITTER = 0.05       # a trigger, an animator and the body's steps need not agree to the frame
VIEW_AHEAD = 7.5         # the run camera shows this much of the course ahead of the body's centre
SEE_AHEAD = 0.7          # seconds a hazard (or what it is about to do) is in view before the last press
SETTLE = 0.6             # seconds a body is followed after it has got past a hazard
LEAP_REACT = 0.3         # seconds between seeing a leaper out of the water and the last good press
LAND_ROOM = 1.5          # a runner lands on the approach platform this far in, at least, before it presses


def content_json(rel):
    return json.loads((CONTENT / rel).read_text())


def curve_at(keys, t):
    """A content curve (keys [time, value, in, out], tangents 0 when left out) at t."""
    ks = [list(k) + [0.0] * (4 - len(k)) for k in keys]
    if not ks:
        return 0.0
    if t <= ks[0][0]:
        return ks[0][1]
    if t >= ks[-1][0]:
        return ks[-1][1]
    for a, b in zip(ks, ks[1:]):
        if a[0] <= t <= b[0]:
            d = b[0] - a[0]
            if d <= 0:
                return b[1]
            s = (t - a[0]) / d
            return ((2 * s ** 3 - 3 * s ** 2 + 1) * a[1] + (s ** 3 - 2 * s ** 2 + s) * d * a[3] +
                    (-2 * s ** 3 + 3 * s ** 2) * b[1] + (s ** 3 - s ** 2) * d * b[2])
    return ks[-1][1]


def find_component(node, kind):
    for c in node.get("components", []):
        if c.get("type") == kind:
            return c
    return None


def walk_nodes(node, at=(0.0, 0.0), scale=(1.0, 1.0), path=""):
    """Every object of a template with its origin and scale in the template's own axes."""
    pos = node.get("position", [0, 0, 0])
    sc = node.get("scale", [1, 1, 1])
    here = (at[0] + scale[0] * pos[0], at[1] + scale[1] * pos[1])
    s = (scale[0] * sc[0], scale[1] * sc[1])
    yield node, here, s, path
    for ch in node.get("children", []):
        yield from walk_nodes(ch, here, s, (path + "/" if path else "") + ch["name"])


def clip_of(animator):
    """The default state's clip of an animator component, and its playback speed."""
    ctrl = content_json(f"animators/{animator['controller']}.json")
    state = [s for s in ctrl["states"] if s["name"] == ctrl["defaultState"]][0]
    return content_json(f"animations/{state['clip']}.json"), float(animator.get("speed", 1.0))


def clip_value(clip, path, field, t, component=None):
    length = clip["length"]
    if clip.get("loop"):
        t = t % length
    for tr in clip["tracks"]:
        if tr["path"] == path and tr["field"] == field and tr.get("component", "Transform") == (component or "Transform"):
            return curve_at(tr["keys"], t)
    return None


class Jumper:
    """The body's scripted jump and its fall, as the body and the roster make them: for a hold of n
    fixed steps, the offsets (dx, dy) of the body from its take-off point after each step."""

    def __init__(self):
        round_ = content_json("templates/core/Round.json")
        vars_ = ctrl = None
        for node, _, _, _ in walk_nodes(round_):
            vars_ = vars_ or find_component(node, "PlayerVars")
            ctrl = ctrl or find_component(node, "PlayerController")
        if not vars_ or not ctrl:
            raise KitError("templates/core/Round.json: no PlayerVars and PlayerController to replay the jump with")
        body = find_component(content_json("templates/core/PlayerBody.json"), "BoxCollider2D")
        project = content_json("project.json")
        self.dt = float(project.get("fixedDeltaTime", 0.02))
        self.run = float(ctrl["runSpeed"])
        self.curve = vars_["jumpCurve"]["keys"]
        self.speed = vars_.get("jumpSpeed", {"keys": [[0, 1]]})["keys"]
        self.jump_time = float(vars_["JumpTime"])
        self.drop = float(vars_["releaseDropSpeed"])
        self.vine_speed = float(vars_["vineFallingSpeed"])
        self.gravity = float(project["physics"]["gravity"][1]) * float(vars_["gravityModifier"])
        self.half = (float(body["size"][0]) / 2, float(body["size"][1]) / 2)
        # A press counts for at least the minimum input time (and the step after it), at most the curve.
        self.min_steps = int(math.ceil(float(ctrl["minInputTime"]) / self.dt)) + 1
        self.max_steps = int(math.ceil(self.jump_time * 0.016666 / self.dt))
        self.curve_end = self.curve[-1][0]
        self.holds = list(range(self.min_steps, self.max_steps + 1))
        self.paths = {n: self._path(n) for n in self.holds}

    def _path(self, steps):
        x = y = vy = timer = 0.0
        out = []
        jumping = True
        for i in range(1, 400):
            if jumping:
                timer += curve_at(self.speed, timer) / 0.016666 * self.dt
                ny = curve_at(self.curve, self.curve_end * timer / self.jump_time)
                vy = (ny - y) / self.dt
                y = ny
                if timer >= self.jump_time or i >= steps:
                    jumping = False
                    vy = min(vy, -self.drop)
            else:
                vy += self.gravity * self.dt
                y += vy * self.dt
            x += self.run * self.dt
            out.append((x, y))
            if y < -14.0:
                break
        return out


JUMPER = None


def jumper():
    global JUMPER
    if JUMPER is None:
        JUMPER = Jumper()
    return JUMPER


# Shapes a hazard kills with: ("box", x0, y0, x1, y1) or ("circle", cx, cy, r), in kit units.

def hits(shape, x0, y0, x1, y1):
    if shape[0] == "box":
        _, a0, b0, a1, b1 = shape
        return x0 < a1 and x1 > a0 and y0 < b1 and y1 > b0
    _, cx, cy, rad = shape
    nx, ny = min(max(cx, x0), x1), min(max(cy, y0), y1)
    return (nx - cx) ** 2 + (ny - cy) ** 2 < rad * rad


class Threat:
    """What kills on the way past a hazard. `t` is seconds since its trigger let it loose (for one
    placed with its kit, since the body came onto the platform before it)."""
    timed = False

    def start(self):
        pass

    def shapes(self, t):
        return []

    def snapshot(self):
        return None

    def restore(self, state):
        pass

    def kills(self, t, centre, half):
        if self.timed and t < 0:
            return False  # not let loose yet
        x0, y0 = centre[0] - half[0] - HAZARD_MARGIN, centre[1] - half[1] - HAZARD_MARGIN
        x1, y1 = centre[0] + half[0] + HAZARD_MARGIN, centre[1] + half[1] + HAZARD_MARGIN
        return any(hits(s, x0, y0, x1, y1) for s in self.shapes(t))

    def seen(self, t, body_x):
        """Whether the player sees what threatens at t (body_x(t): where the body's centre is)."""
        return any(s_left(s) - body_x(t) < VIEW_AHEAD for s in self.shapes(t))

    def warned(self, t_last, body_x):
        """Whether the player has seen it coming in time for a press at t_last."""
        t = t_last - SEE_AHEAD
        return t >= 0 and self.seen(t, body_x)


def s_left(s):
    return s[1] if s[0] == "box" else s[1] - s[3]


def s_top(s):
    return s[4] if s[0] == "box" else s[2] + s[3]


class StrikeZones(Threat):
    """The trigger boxes on which an animal strikes (a snake's notifiers, a crocodile's)."""

    def __init__(self, template, x, y, component):
        self.boxes = []
        for node, (ox, oy), sc, _ in walk_nodes(content_json(f"templates/hazards/{template}.json")):
            if find_component(node, component):
                box = find_component(node, "BoxCollider2D")
                off = box.get("offset", [0, 0])
                w, h = box["size"][0] * sc[0], box["size"][1] * sc[1]
                cx, cy = x + ox + off[0] * sc[0], y + oy + off[1] * sc[1]
                self.boxes.append(("box", cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2))
        if not self.boxes:
            raise KitError(f"templates/hazards/{template}.json: no {component} to strike from")

    def shapes(self, t):
        return self.boxes


class DroppingSpider(Threat):
    """A spider's grab box, moved by its drop clip from the moment it is placed."""
    timed = True

    def __init__(self, x, y, template="Spider"):
        t = content_json(f"templates/hazards/{template}.json")
        self.box = find_component(t, "BoxCollider2D")
        self.clip, self.speed = clip_of(find_component(t, "Animator"))
        self.x, self.y = x, y

    def shapes(self, t):
        off = clip_value(self.clip, "", "offset.y", max(t, 0.0) * self.speed, "BoxCollider2D")
        if off is None:
            off = self.box.get("offset", [0, 0])[1]
        w, h = self.box["size"]
        cy = self.y + off
        return [("box", self.x - w / 2, cy - h / 2, self.x + w / 2, cy + h / 2)]


class SwoopingEagle(Threat):
    """An eagle's bird, flown by its swoop clip from the moment it is placed."""
    timed = True

    def __init__(self, x, y, template="Eagle"):
        t = content_json(f"templates/hazards/{template}.json")
        self.x, self.y = x, y
        for node, at, sc, path in walk_nodes(t):
            if find_component(node, "Animator") and find_component(node, "CircleCollider2D"):
                parent = path.rsplit("/", 1)[0] if "/" in path else ""
                self.at, self.sc = [(a, s) for _, a, s, p in walk_nodes(t) if p == parent][0]
                self.radius = find_component(node, "CircleCollider2D")["radius"] * max(sc)
                self.clip, self.speed = clip_of(find_component(node, "Animator"))
                self.rest = node.get("position", [0, 0, 0])
                return
        raise KitError(f"templates/hazards/{template}.json: no animated bird with a collider")

    def centre(self, t):
        tau = max(t, 0.0) * self.speed
        bx = clip_value(self.clip, "", "localPosition.x", tau)
        by = clip_value(self.clip, "", "localPosition.y", tau)
        bx = self.rest[0] if bx is None else bx
        by = self.rest[1] if by is None else by
        return self.x + self.at[0] + self.sc[0] * bx, self.y + self.at[1] + self.sc[1] * by

    def shapes(self, t):
        cx, cy = self.centre(t)
        return [("circle", cx, cy, self.radius)]

    def lowest(self):
        """Seconds after it is let loose until it is lowest, on its first swoop."""
        times = [i * 0.01 for i in range(int(self.clip["length"] / self.speed / 0.01) + 1)]
        return min(times, key=lambda t: self.centre(t)[1])

    def seen(self, t, body_x):
        """The bird, or the bottom of its drawn flight path where it strikes, is in view."""
        return self.centre(t)[0] - self.radius - body_x(t) < VIEW_AHEAD or self.x - body_x(t) < VIEW_AHEAD


class Leaper(Threat):
    """A fish or crocodile that leaps out of the water on its curve, first `offset` seconds after it is
    placed, then again every leap and `interval` later; between leaps it rests where it was placed."""
    timed = True

    def __init__(self, template, x, y, interval, offset, surface):
        self.surface = surface
        t = content_json(f"templates/hazards/{template}.json")
        for node, at, sc, _ in walk_nodes(t):
            e = find_component(node, "JumpingEnemy")
            if not e:
                continue
            self.keys = e["jumpCurve"]["keys"]
            self.duration = self.keys[-1][0]
            rot = (node.get("rotation") or [0, 0, 0])[2]
            circle, box = find_component(node, "CircleCollider2D"), find_component(node, "BoxCollider2D")
            if circle:
                self.extent = ("circle", circle["radius"])
            else:
                w, h = box["size"]
                ox, oy = box.get("offset", [0, 0])
                if abs(abs(rot) - 90) < 1e-6:  # stood on end
                    w, h, ox, oy = h, w, -oy if rot > 0 else oy, ox if rot > 0 else -ox
                self.extent = ("box", w, h, ox, oy)
        self.x, self.y, self.interval, self.offset = x, y, interval, offset
        self.cycle = self.duration + 0.02 + interval

    def height(self, t):
        s = t - self.offset
        if s < 0:
            return 0.0
        s = s % self.cycle
        return curve_at(self.keys, s) if s <= self.duration else curve_at(self.keys, self.duration)

    def warned(self, t_last, body_x):
        """Its pool bubbles over it from afar; what tells the moment is a leap seen out of the water
        LEAP_REACT before the last good press."""
        s = 0.0
        while s <= t_last - LEAP_REACT:
            if max(s_top(sh) for sh in self.shapes(s)) > self.surface and self.x - body_x(s) < VIEW_AHEAD:
                return True
            s += 0.02
        return False

    def shapes(self, t):
        cy = self.y + self.height(t)
        if self.extent[0] == "circle":
            return [("circle", self.x, cy, self.extent[1])]
        _, w, h, ox, oy = self.extent
        return [("box", self.x + ox - w / 2, cy + oy - h / 2, self.x + ox + w / 2, cy + oy + h / 2)]


class Porcupine(Threat):
    """A patrolling porcupine (WaypointNav): it walks between its two waypoints, rushes at a body that
    comes within its radius, and kills one it gets close enough to."""
    timed = True

    def __init__(self, x, y, one, two):
        t = content_json("templates/hazards/Porcupine.json")
        nav = find_component(t, "WaypointNav")
        self.speed = float(nav.get("moveSpeed", 1.0))
        self.boost = float(nav.get("frenzyMoveSpeedBoost", 1.5))
        self.radius = float(nav.get("playerRadius", 5.0))
        self.home = (x, y)
        self.targets = [(x + one[0], y + one[1]), (x + two[0], y + two[1])]
        self.start()

    def start(self):
        # Let loose by its trigger at home, for its first waypoint.
        self.at, self.cur, self.last_t = self.home, 0, None

    def snapshot(self):
        return (self.at, self.cur, self.last_t)

    def restore(self, state):
        self.at, self.cur, self.last_t = state

    def kills(self, t, centre, half):
        if t < 0:
            return False
        dt = 0.0 if self.last_t is None else t - self.last_t
        self.last_t = t
        px, py = self.at
        dx, dy = centre[0] - px, centre[1] - py
        d2 = dx * dx + dy * dy
        if d2 < self.radius * self.radius:
            # It bites before it moves, as it does each frame.
            if math.sqrt(d2) < math.sqrt(self.radius * 0.25) + HAZARD_MARGIN:
                return True
            tx, ty, boost = centre[0], centre[1], self.boost
        else:
            tx, ty = self.targets[self.cur]
            if (tx - px) ** 2 + (ty - py) ** 2 < 0.01:
                self.cur = (self.cur + 1) % 2
                tx, ty = self.targets[self.cur]
            boost = 1.0
        d = math.hypot(tx - px, ty - py)
        if d > 1e-6:
            step = min(d, self.speed * boost * dt)
            self.at = (px + (tx - px) / d * step, py + (ty - py) / d * step)
        return False

    def shapes(self, t):
        return [("circle", self.at[0], self.at[1], 0.6)]


# How far under the surface a leaper's centre rests: clear of the surface and of the pool's floor.
LEAPER_REST = {"JumpingFish": 1.3, "JumpingCroc": 1.9, "Fireball": 1.3, "AcidFireball": 1.3}


def leaper_rest_depth(kind):
    if kind not in LEAPER_REST:
        raise KitError(f"{kind} is no leaper")
    return LEAPER_REST[kind]


# When the timed hazards are let loose: seconds from their trigger to the runner's centre over them
# (and, for leapers, the seconds between leaps and to the first leap).
# A fish leaps as the runner comes and is diving as it gets there: a late, high jump clears it.
LEAP_TIMING = {"JumpingFish": (1.0, 1.6, 0.0), "JumpingCroc": (1.25, 1.6, 0.0),
               "Fireball": (1.1, 1.6, 0.0), "AcidFireball": (1.1, 1.6, 0.0)}
LEAP_TIMING_HARD = (0.9, 1.6, 0.0)  # a fish that leaves less room
LEAPER_FLOOR_ROOM = 1.6   # water under a resting leaper's centre
SPIDER_CROSS = 2.05
# A dragon's build (the spawner hands it over) and its flight over the route.
DRAGON = {"length": 6.0, "wave_height": 1.5, "wave_length": 2.5, "smoothness": 10, "speed": 10.0}
DRAGON_CROSS = 0.9   # seconds from its trigger to its head meeting the runner
DRAGON_LIFT = 3.8    # its flight line above the platform it crosses
PORCUPINE_CROSS = 1.6


class Faller(Threat):
    """A falling rock or crystal over the route: it hangs until a body enters its notifier, then
    falls; a rock for its fall time, a crystal until a short ray down from it meets the ground,
    after which its collider is off."""
    timed = True

    def __init__(self, k, template, x, y):
        t = content_json(f"templates/hazards/{template}.json")
        self.k, self.x, self.y = k, x, y
        self.notifier = None
        for node, (ox, oy), _, _ in walk_nodes(t):
            if find_component(node, "FallingRockNotifier") or find_component(node, "CrystalNotifier"):
                box = find_component(node, "BoxCollider2D")
                w, h = box["size"]
                cx, cy = x + ox, y + oy
                self.notifier = (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)
            rock, crystal = find_component(node, "FallingRock"), find_component(node, "FallingCrystal")
            if rock or crystal:
                self.speed = float((rock or crystal)["fallSpeed"])
                self.fall_time = float(rock["fallTime"]) if rock else None
                circle, box = find_component(node, "CircleCollider2D"), find_component(node, "BoxCollider2D")
                if circle:
                    self.extent = ("circle", circle["radius"], 0.0)
                else:
                    self.extent = ("box", box["size"][0], box["size"][1], box.get("offset", [0, 0])[1])
        self.start()

    def start(self):
        self.since = None

    def snapshot(self):
        return self.since

    def restore(self, state):
        self.since = state

    def drop(self, t):
        if self.since is None:
            return 0.0
        s = max(0.0, t - self.since)
        if self.fall_time is not None:
            return self.speed * min(s, self.fall_time)
        # A crystal stops killing once a ray 3 long from its origin meets the ground below it.
        ground = max((q.top for q in self.k.plats if q.x0 <= self.x <= q.x1 and q.top <= self.y), default=-1e9)
        d = self.speed * s
        return None if self.y - d - 3.0 <= ground else d

    def kills(self, t, centre, half):
        x0, y0, x1, y1 = centre[0] - half[0], centre[1] - half[1], centre[0] + half[0], centre[1] + half[1]
        if self.since is None:
            n = self.notifier
            if x0 < n[2] and x1 > n[0] and y0 < n[3] and y1 > n[1]:
                self.since = t
        return super().kills(t, centre, half)

    def shapes(self, t):
        d = self.drop(t)
        if d is None:
            return []
        cy = self.y - d
        if self.extent[0] == "circle":
            return [("circle", self.x, cy, self.extent[1])]
        _, w, h, oy = self.extent
        return [("box", self.x - w / 2, cy + oy - h / 2, self.x + w / 2, cy + oy + h / 2)]


class DragonThreat(Threat):
    """A flying dragon let loose by a trigger: from its spawner it flies left at its speed, its body
    a band of the line's width along a sine wave fixed in the world (the wave's points from its head
    back to its tail). Whatever its band meets dies. The wave is fixed in the world, not in the
    kit, so where it dips depends on where the kit is laid: every phase counts."""
    timed = True
    PHASES = 12

    def __init__(self, template, x, y, length, wave_height, wave_length, smoothness, speed):
        t = content_json(f"templates/hazards/{template}.json")
        line = find_component(t, "LineRenderer")
        if not line or not find_component(t, "FlyingDragon"):
            raise KitError(f"templates/hazards/{template}.json: no FlyingDragon with its line")
        self.half = float(line.get("startWidth", 1.0)) / 2
        self.points = int(math.ceil(smoothness * length / wave_length))
        self.seg = length / smoothness
        self.x, self.y, self.height, self.wave, self.speed = x, y, wave_height, wave_length, speed

    def span(self):
        return (self.points - 1) * self.seg

    def shapes(self, t):
        head = self.x - self.speed * max(t, 0.0)
        out = []
        for n in range(self.PHASES):
            phase = 2 * math.pi * n / self.PHASES
            ya = self.y + math.sin(head / self.wave + phase) * self.height
            for i in range(1, self.points):
                xb = head + i * self.seg
                yb = self.y + math.sin(xb / self.wave + phase) * self.height
                out.append(("box", xb - self.seg, min(ya, yb) - self.half, xb, max(ya, yb) + self.half))
                ya = yb
        return out

    def lowest(self):
        """How far above its spawner's height the band reaches down at most."""
        return -self.height - self.half


class HazardCheck:
    """One hazard on a kit's route: approached on platform `plat`, got past once the body stands
    beyond `past_x`. `trigger_x` is the left edge of the trigger that lets a timed hazard loose."""

    def __init__(self, name, plat, threat, past_x, trigger_x=None):
        self.name, self.plat, self.threat, self.past_x, self.trigger_x = name, plat, threat, past_x, trigger_x


def approach(k, check, shift):
    """The body running along the approach platform from its start (or from the trigger, when that
    is on it): per fixed step, its centre x, whether it is still alive, and the hazard's state."""
    j = jumper()
    hx, hy = j.half
    p = check.plat
    threat = check.threat
    threat.start()
    # Time runs from the trigger (or, with none, from the start of the approach).
    origin = p.x0 + hx if check.trigger_x is None else check.trigger_x - hx
    x = p.x0 + hx
    if p.x0 + hx < origin <= p.x1 + hx:
        x = origin
    out = []
    alive = True
    while x <= p.x1 + hx:
        t = (x - origin) / j.run + shift
        snap = threat.snapshot()
        if alive and threat.kills(t, (x, p.top + hy), (hx, hy)):
            alive = False
        out.append((x, alive, snap, t))
        x += j.run * j.dt
    return out


def jump_from(k, check, x0, t0, snap, hold):
    """The body presses at centre x0 (t0 seconds in) and holds for `hold` steps: True when it lands
    on the route or a ledge and gets past the hazard alive."""
    j = jumper()
    hx, hy = j.half
    p = check.plat
    threat = check.threat
    threat.restore(snap)
    lo, hi = x0 - hx - 1.0, x0 + 8.0
    solid = [q for q in k.plats if not q.move and q.x1 > lo and q.x0 < hi]
    floor = min(q.top for q in k.plats) - 2.0
    prev = p.top
    dt = j.dt
    for i, (dx, dy) in enumerate(j.paths[hold]):
        nx, nfeet = x0 + dx, p.top + dy
        landed = None
        for q in solid:
            if nx + hx <= q.x0 or nx - hx >= q.x1 or nfeet >= q.top - 1e-6:
                continue
            if prev >= q.top - 1e-6 and nfeet < prev:
                landed = q  # came down onto it
            elif q.layer != "NoJumpCollision":  # one-way ground lets a body through from below
                return False  # into its side: a wall where no wall should be
        for w in k.waters:
            if nx + hx > w.x0 and nx - hx < w.x1 and nfeet < w.top:
                return False
        t = t0 + (i + 1) * dt
        feet = landed.top if landed is not None else nfeet
        if threat.kills(t, (nx, feet + hy), (hx, hy)):
            return False
        if landed is not None:
            if landed.floor or not (landed.route or landed.layer == "NoJumpCollision"):
                return False
            return settle(check, nx, t, landed)
        if nfeet < floor:
            return False
        prev = nfeet
    return False


def settle(check, x, t, plat):
    """Runs on from where the body landed: past the hazard, and a moment more, without dying."""
    j = jumper()
    hx, hy = j.half
    passed = None
    while x <= plat.x1 + hx:
        if x >= check.past_x and passed is None:
            passed = x
        if passed is not None and x - passed >= SETTLE * j.run:
            return True
        x += j.run * j.dt
        t += j.dt
        if check.threat.kills(t, (x, plat.top + hy), (hx, hy)):
            return False
    return passed is not None


def clear_windows(k, check):
    """For each hold, whether a press at each step of the approach gets past (for every jittered
    timing), and whether running on gets past."""
    j = jumper()
    shifts = (0.0,) if check.trigger_x is None else (-TIME_JITTER, 0.0, TIME_JITTER)
    ok, runs, c0s = None, True, None
    for shift in shifts:
        steps = approach(k, check, shift)
        # Running on: alive until past the hazard and a moment after.
        passed = [x for x, alive, _, _ in steps if x >= check.past_x]
        runs = runs and bool(passed) and all(a for x, a, _, _ in steps if x <= passed[0] + SETTLE * j.run)
        # Presses from where a runner that has just landed on the platform can press again.
        near = [(x, a, s, t) for x, a, s, t in steps
                if check.past_x - 9.0 <= x <= check.past_x and x >= check.plat.x0 + j.half[0] + LAND_ROOM]
        if c0s is None:
            c0s = [x for x, _, _, _ in near]
            ok = {h: [True] * len(c0s) for h in j.holds}
        for n, (x, alive, snap, t) in enumerate(near[:len(c0s)]):
            for h in j.holds:
                if ok[h][n]:
                    ok[h][n] = alive and jump_from(k, check, x, t, snap, h)
    return c0s, ok, runs


def best_window(c0s, ok, tolerance=HOLD_TOLERANCE):
    """The widest run of take-off centres that works for `tolerance` neighbouring holds: (width,
    first hold, from, to)."""
    holds = sorted(ok)
    best = (0.0, None, None, None)
    for i in range(len(holds) - tolerance + 1):
        group = holds[i:i + tolerance]
        start = None
        for n, c in enumerate(c0s):
            good = all(ok[h][n] for h in group)
            if good and start is None:
                start = n
            if (not good or n == len(c0s) - 1) and start is not None:
                end = n if good else n - 1
                width = c0s[end] - c0s[start]
                if width > best[0]:
                    best = (width, group[0], c0s[start], c0s[end])
                start = None
    return best


# The hazards a kit may only place with the helpers that check them.
CHECKED_HAZARDS = {"Snake", "SnappingCroc", "JumpingFish", "JumpingCroc", "Spider", "Eagle", "Porcupine",
                   "FallingRock", "FallingCrystal", "Fireball", "AcidFireball", "AcidSpider", "Dragon", "AcidDragon"}


def check_hazards(k):
    j = jumper()
    where = f"kit {k.name}"
    checked = {c.name.split(" (")[0] for c in k.hazard_checks}  # a variant's check carries its environment
    for kind, _, _, _, name in k.spawners:
        if kind in CHECKED_HAZARDS and name not in checked:
            raise KitError(f"{where}: {name} is placed without a check that it can be cleared")
    for check in k.hazard_checks:
        c0s, ok, runs = clear_windows(k, check)
        if runs:
            k.clearances.append((check.name, float("inf"), None, None, None))
            continue  # running on gets past
        width, hold, a, b = best_window(c0s, ok)
        if width + 1e-9 < CLEAR_WINDOW:
            raise KitError(f"{where}: {check.name} cannot be cleared comfortably: the widest press window is "
                           f"{width:.2f} (needs {CLEAR_WINDOW} over {HOLD_TOLERANCE} steps of hold)")
        # What threatens must be in view a moment before the window closes.
        if check.trigger_x is not None:
            origin = check.trigger_x - j.half[0]
            t_last = (b - origin) / j.run
            check.threat.start()
            if not check.threat.warned(t_last, lambda t: origin + t * j.run):
                raise KitError(f"{where}: {check.name} comes into view too late: it must be seen "
                               f"{SEE_AHEAD} s before the last good press at {b:.2f}")
        k.clearances.append((check.name, width, hold, a, b))


# ---- vines ------------------------------------------------------------------------------------------
#
# A vine catches whatever enters it, holds it and lets it slide down at the body's vine speed; a
# press jumps off as from the ground, and a body that slides off the bottom end falls straight
# down. A vine on the route must be one a player gets across by timing: from the take-off
# platform a press window at least CLEAR_WINDOW wide (over HOLD_TOLERANCE steps of hold) must
# catch it surely, with VINE_SURE seconds or more of slide before the bottom end; and from every
# height such a catch leaves the body at, the slide must hold a window of VINE_WINDOW seconds in
# which a press (of HOLD_TOLERANCE neighbouring lengths) lands on the platform beyond. The jumps
# are replayed as the body makes them, at every height the body passes while sliding.

VINE_HALF_WIDTH = 0.25  # half the width of a vine's trigger
VINE_SURE = 0.5     # seconds of slide a sure catch leaves: a graze at the end is a step from a miss
VINE_WINDOW = 0.3   # seconds of slide in which a press must land: a planned press, timed by eye


def on_vine(v, cx, cy):
    j = jumper()
    hx, hy = j.half
    return abs(cx - v.x) < hx + VINE_HALF_WIDTH and cy + hy > v.bottom and cy - hy < v.top


def vine_flight(k, x0, feet0, hold, vine=None):
    """The body jumps from centre x0 (feet at feet0) holding `hold` steps: ("land", platform, x),
    ("vine", v, x, y) for the first other vine its box enters (where the catch takes hold: a step
    later, as the physics finds a new overlap), ("wall", platform) or ("fall",)."""
    j = jumper()
    hx, hy = j.half
    solid = [q for q in k.plats if not q.move]
    floor = min(q.top for q in k.plats) - 2.0
    prev = feet0
    caught = None
    for dx, dy in j.paths[hold]:
        nx, nfeet = x0 + dx, feet0 + dy
        if caught is not None:
            return ("vine", caught, nx, nfeet + hy)
        for q in solid:
            if nx + hx <= q.x0 or nx - hx >= q.x1 or nfeet >= q.top - 1e-6:
                continue
            if prev >= q.top - 1e-6 and nfeet < prev:
                return ("land", q, nx)
            if q.layer != "NoJumpCollision":
                return ("wall", q)
        for w in k.waters:
            if nx + hx > w.x0 and nx - hx < w.x1 and nfeet < w.top:
                return ("fall",)
        for v in k.vines:
            if v is not vine and on_vine(v, nx, nfeet + hy):
                caught = v
                break
        if nfeet < floor:
            return ("fall",)
        prev = nfeet
    return ("fall",)


def slide_left(v, cx, cy):
    """Seconds the body hangs on v from (cx, cy) before it slides off the bottom end."""
    j = jumper()
    step = j.vine_speed * j.dt
    n = 0
    while on_vine(v, cx, cy - (n + 1) * step) and n < 10000:
        n += 1
    return n * j.dt


def lands_beyond(k, v, b, cx, cy, memo):
    """Whether a press from the vine at (cx, cy) lands on b for HOLD_TOLERANCE neighbouring holds."""
    key = (round(cx, 3), round(cy, 3))
    if key not in memo:
        j = jumper()
        run = 0
        good = False
        for h in reversed(j.holds):
            r = vine_flight(k, cx, cy - j.half[1], h, vine=v)
            run = run + 1 if r[0] == "land" and r[1] is b else 0
            if run >= HOLD_TOLERANCE:
                good = True
                break
        memo[key] = good
    return memo[key]


def slide_window(k, v, b, cx, cy, memo):
    """The longest stretch of the slide from (cx, cy), in seconds, in which a press lands on b."""
    j = jumper()
    step = j.vine_speed * j.dt
    best = run = 0
    n = 0
    while on_vine(v, cx, cy - n * step):
        # Heights on a grid along the vine: catches a hair apart share their replays.
        y = v.bottom + round((cy - n * step - v.bottom) / step) * step
        run = run + 1 if lands_beyond(k, v, b, cx, y, memo) else 0
        best = max(best, run)
        n += 1
    return best * j.dt


def check_vines(k):
    """Every vine link: a comfortable press catches the vine surely, and the slide from there leaves
    a window to press off it onto the platform beyond."""
    j = jumper()
    hx, _ = j.half
    route = [p for p in k.plats if p.route]
    for i, link in enumerate(k.links):
        if link != "vine":
            continue
        a, b = route[i], route[i + 1]
        v = [w for w in k.vines if a.x1 < w.x < b.x0][0]
        w = f"kit {k.name}, {a.name} -> vine at {v.x:.2f} -> {b.name}"
        if b.x0 + 1.0 - (v.x - VINE_HALF_WIDTH - hx) > VIEW_AHEAD:
            raise KitError(f"{w}: the landing beyond the vine is out of view from it")
        memo = {}
        c0s, ok, worst = [], {h: [] for h in j.holds}, None
        x = a.x1 + hx - 0.02
        while x >= max(a.x0 + hx, a.x1 - 9.0):
            c0s.append(x)
            for h in j.holds:
                r = vine_flight(k, x, a.top, h)
                good = False
                if r[0] == "vine" and r[1] is v:
                    _, _, cx, cy = r
                    if slide_left(v, cx, cy) >= VINE_SURE - 1e-9:
                        window = slide_window(k, v, b, cx, cy, memo)
                        good = window >= VINE_WINDOW - 1e-9
                        if good and (worst is None or window < worst[0]):
                            worst = (window, cy)
                ok[h].append(good)
            x -= j.run * j.dt
        c0s.reverse()
        for h in ok:
            ok[h].reverse()
        width, hold, lo, hi = best_window(c0s, ok)
        if width + 1e-9 < CLEAR_WINDOW:
            raise KitError(f"{w}: no comfortable press catches the vine with {VINE_SURE} s to slide and leaves "
                           f"{VINE_WINDOW} s to press off it onto the landing (widest press window {width:.2f}, "
                           f"needs {CLEAR_WINDOW} over {HOLD_TOLERANCE} steps of hold)")
        k.vine_windows.append((v.x, width, hold, lo, hi, worst[0]))


# ---- a kit's route ------------------------------------------------------------------------------

class Plat:
    """A platform: x0..x1 along the kit, its top at `top`. `move` is (dx, dy, period): it swings
    between its place and its place + (dx, dy)."""

    def __init__(self, x0, x1, top, style="block", depth=9.0, tag=None, layer="Ground", route=True, move=None):
        self.x0, self.x1, self.top = float(x0), float(x1), float(top)
        self.style, self.depth, self.tag, self.layer, self.route, self.move = style, depth, tag, layer, route, move
        self.scored = None  # coin chance when scored
        self.name = None
        self.floor = False  # a trench floor (off the route)

    @property
    def width(self):
        return self.x1 - self.x0

    def extremes(self):
        """(x0, x1, top) at both ends of its movement."""
        if not self.move:
            return [(self.x0, self.x1, self.top)]
        dx, dy, _ = self.move
        return [(self.x0, self.x1, self.top), (self.x0 + dx, self.x1 + dx, self.top + dy)]


class Vine:
    def __init__(self, x, bottom, top):
        self.x, self.bottom, self.top = float(x), float(bottom), float(top)


class Water:
    """A liquid filling a gap over a floor: water, or per environment one of LIQUIDS (`liquids`:
    environment -> kind), every one of them the end of a body that falls in."""

    def __init__(self, x0, x1, top, floor, liquids=None):
        self.x0, self.x1, self.top, self.floor = float(x0), float(x1), float(top), float(floor)
        self.lurker = None  # the x of a leaper under it: its surface bubbles there
        self.liquids = liquids  # None: plain water in every environment
        self.lurkers = {}       # per environment, the x of its leaper


# What each liquid is to the body, how it is drawn, and the colours a death in it bursts in (none:
# the character's own). Water and quicksand are surfaces; acid and lava kill at a touch.
LIQUIDS = {
    "Water": {"layer": "Water", "colour": None, "top": None, "burst": None, "bubble": ("#D8F4FF", "#FFFFFF")},
    "Sand": {"layer": "Sand", "colour": "#D9B26FF0", "top": "#F6E2AE", "burst": ("#C99A55", "#F6E2AE"),
             "bubble": ("#F6E2AE", "#C99A55")},
    "Acid": {"layer": "Death", "colour": "#7BD33AD8", "top": "#D8FF7A", "burst": ("#5FC43A", "#C8F53A"),
             "bubble": ("#E8FF9A", "#9BE04A")},
    "Lava": {"layer": "Death", "colour": "#E0452AF0", "top": "#FFC04A", "burst": ("#FF5A1F", "#FFE066"),
             "bubble": ("#FFE066", "#FF5A1F")},
}
DEATH_ZONE_ABOVE = 0.6  # a body falling into a deadly liquid takes its colours this far above it


class Kit:
    """Builds a kit by walking its route from left to right."""

    def __init__(self, name, tier, first=6.0, first_top=-SEAM_STEP, style="block"):
        self.name, self.tier = name, tier
        self.plats = [Plat(0.0, first, first_top, style=style)]
        self.vines, self.waters = [], []
        self.spawners = []     # (kind, x, y, extra fields, name)
        self.coin_paths = []   # (x, y, control points, handles, count)
        self.zones = []        # FTUE zones (x0, x1, bottom, top, enter, exit)
        self.triggers = []     # (x0, x1, bottom, top, [spawner names])
        self.curves = []       # (name, x, y, control points, handles)
        self.links = []        # how the route goes from platform i to i + 1
        self.decor = True
        self.hazard_checks = []  # what each hazard on the route must leave open (HazardCheck)
        self.clearances = []     # what the checks found: (name, window, hold, from, to)
        self.vine_windows = []   # what the vine check found: (vine x, press window, hold, from, to, least slide window)
        self.env_of = {}         # spawner name -> the one environment it belongs to (others: every one)
        self.trigger_env = {}    # trigger index -> the one environment it belongs to
        self.slow_motion = []    # "SlowMo" zones (x0, x1, bottom, top)

    # the platform the walk stands on
    @property
    def cur(self):
        return [p for p in self.plats if p.route][-1]

    def _add(self, p, link):
        self.plats.append(p)
        self.links.append(link)
        return self

    def jump(self, gap, length, rise=0.0, **kw):
        c = self.cur
        return self._add(Plat(c.x1 + gap, c.x1 + gap + length, c.top + rise, **kw), "jump")

    def wall(self, height, length, **kw):
        c = self.cur
        return self._add(Plat(c.x1, c.x1 + length, c.top + height, **kw), "wall")

    def drop(self, depth, length, **kw):
        c = self.cur
        return self._add(Plat(c.x1, c.x1 + length, c.top - depth, **kw), "drop")

    def vine(self, gap, length, rise=0.0, at=0.5, reach=(-1.5, 5.0), **kw):
        c = self.cur
        x = c.x1 + gap * at
        self.vines.append(Vine(x, c.top + reach[0], c.top + reach[1]))
        return self._add(Plat(c.x1 + gap, c.x1 + gap + length, c.top + rise, **kw), "vine")

    def pool(self, gap, length, rise=0.0, fish=None, leap=None, **kw):
        """A gap filled with water a unit below the lower bank, over a floor. A leaping fish (or
        crocodile) waits under its middle, let loose by a trigger so that it leaps in view as the
        runner comes and dives before the runner is over it: `leap` is (seconds from the trigger
        to the runner over it, seconds between leaps, seconds to its first leap)."""
        c = self.cur
        x0, x1 = c.x1, c.x1 + gap
        top = min(c.top, c.top + rise) - 1.0
        rest = leaper_rest_depth(fish) if fish else 0.0
        self.waters.append(Water(x0, x1, top, top - max(2.5, rest + LEAPER_FLOOR_ROOM)))
        self._add(Plat(x1, x1 + length, c.top + rise, **kw), "jump")
        if fish:
            cross, interval, first = leap or LEAP_TIMING[fish]
            fx, fy = (x0 + x1) / 2, top - rest
            self.waters[-1].lurker = fx
            name = self._name(fish)
            trigger_x = self.trigger_before(fx, cross, [name])
            self.spawn(fish, fx, fy, name=name, spawnFromTrigger=True, jumpInterval=interval,
                       initialJumpTimeOffset=first)
            self.hazard_checks.append(HazardCheck(name, c, Leaper(fish, fx, fy, interval, first, top),
                                                  past_x=x1 + jumper().half[0] + 0.1, trigger_x=trigger_x))
        return self

    def pit(self, gap, length, liquids, rise=0.0, leapers=None, leap=None, **kw):
        """A gap filled a unit below the lower bank with a liquid that depends on the environment
        (`liquids`: environment -> a kind of LIQUIDS), over a floor. Where `leapers` names one for an
        environment, a fireball or fish of that kind waits under the middle and leaps as the runner
        comes, let loose by its own trigger (`leap` as for `pool`)."""
        leapers = leapers or {}
        if set(liquids) != set(ENVS) or not set(leapers) <= set(ENVS):
            raise KitError(f"kit {self.name}: a pit names a liquid for each of {', '.join(ENVS)}")
        c = self.cur
        x0, x1 = c.x1, c.x1 + gap
        top = min(c.top, c.top + rise) - 1.0
        rest = max((leaper_rest_depth(k) for k in leapers.values()), default=0.0)
        water = Water(x0, x1, top, top - max(2.5, rest + LEAPER_FLOOR_ROOM), liquids=dict(liquids))
        self.waters.append(water)
        self._add(Plat(x1, x1 + length, c.top + rise, **kw), "jump")
        for env, kind in leapers.items():
            cross, interval, first = leap or LEAP_TIMING[kind]
            fx, fy = (x0 + x1) / 2, top - leaper_rest_depth(kind)
            water.lurkers[env] = fx
            name = self._name(kind)
            trigger_x = self.trigger_before(fx, cross, [name], env=env)
            self.spawn(kind, fx, fy, name=name, env=env, spawnFromTrigger=True, jumpInterval=interval,
                       initialJumpTimeOffset=first)
            self.hazard_checks.append(HazardCheck(f"{name} ({env})", c, Leaper(kind, fx, fy, interval, first, top),
                                                  past_x=x1 + jumper().half[0] + 0.1, trigger_x=trigger_x))
        return self

    def dragon(self, f, kinds, lift=None, cross=None):
        """A dragon of the environment's kind (`kinds`: environment -> Dragon or AcidDragon), let loose
        out of view ahead by a trigger: it flies in along its wave and meets the runner at f on the
        current platform `cross` seconds after the trigger, its band `lift` above the platform, high
        enough at its lowest for a runner to run on under it and low enough that a jump meets it.
        Time slows as it comes into view."""
        j = jumper()
        c = self.cur
        lift = DRAGON_LIFT if lift is None else lift
        cross = cross or DRAGON_CROSS
        x_meet, y = c.x0 + f * c.width, c.top + lift
        xs = x_meet + DRAGON["speed"] * cross
        see = None
        for env, kind in kinds.items():
            name = self._name(kind)
            trigger_x = self.trigger_before(x_meet, cross, [name], env=env)
            self.spawn(kind, xs, y, name=name, env=env, spawnFromTrigger=True, dragonLength=DRAGON["length"],
                       dragonWaveHeight=DRAGON["wave_height"], dragonWaveLength=DRAGON["wave_length"],
                       dragonLineSmoothess=DRAGON["smoothness"], dragonFlyingSpeed=DRAGON["speed"])
            threat = DragonThreat(kind, xs, y, DRAGON["length"], DRAGON["wave_height"], DRAGON["wave_length"],
                                  DRAGON["smoothness"], DRAGON["speed"])
            origin = trigger_x - j.half[0]
            # Past once its tail has gone by the runner.
            t_tail = (xs + threat.span() - origin) / (j.run + DRAGON["speed"])
            self.hazard_checks.append(HazardCheck(f"{name} ({env})", c, threat, past_x=origin + j.run * t_tail + 0.5,
                                                  trigger_x=trigger_x))
            # Where the runner is when its head comes into view.
            see = origin + j.run * max(0.0, (xs - origin - VIEW_AHEAD) / (j.run + DRAGON["speed"]))
        low = min(p.top for p in self.plats if p.route) - 1.0
        self.slow_motion.append((see, see + 0.5, low, c.top + HOLD_RISE + 3.0))
        return self

    def snake_pit(self, gap, length, depth=1.4):
        """A shallow pit where a snake waits with its head over the banks: the runner clears its
        strike with a jump taken early enough and held long enough; whoever jumps late or short
        meets it."""
        c = self.cur
        x0, x1 = c.x1, c.x1 + gap
        floor = Plat(x0, x1, c.top - depth, route=False)
        floor.floor = True
        self.plats.append(floor)
        boxes = StrikeZones("Snake", 0.0, 0.0, "JungleSnakeNotifier").boxes
        left, right = min(b[1] for b in boxes), max(b[3] for b in boxes)
        if right - left > gap:
            raise KitError(f"kit {self.name}: a snake's strike ({right - left:.2f} wide) does not fit its pit ({gap})")
        sx = x0 + (gap - (right - left)) / 2 - left  # both strike zones inside the pit
        name = self._name("Snake")
        self.spawn("Snake", sx, floor.top, name=name)
        self._add(Plat(x1, x1 + length, c.top), "jump")
        zones = StrikeZones("Snake", sx, floor.top, "JungleSnakeNotifier")
        past = max(x1, max(b[3] for b in zones.boxes)) + jumper().half[0] + 0.1
        self.hazard_checks.append(HazardCheck(name, c, zones, past_x=past))
        return self

    def croc_river(self, gap, length):
        """A river with a snapping crocodile lying in it, its jaws towards the runner: open, they bite
        whatever passes low over the near side; the runner jumps early and high enough."""
        c = self.cur
        x0, x1 = c.x1, c.x1 + gap
        top = c.top - 1.0
        self.waters.append(Water(x0, x1, top, top - 2.5))
        boxes = StrikeZones("SnappingCroc", 0.0, 0.0, "JungleCrocSnappingNotifier").boxes
        cx = x0 + 0.2 - min(b[1] for b in boxes)  # its bite starts just past the bank
        name = self._name("SnappingCroc")
        self.spawn("SnappingCroc", cx, top, name=name)
        self._add(Plat(x1, x1 + length, c.top), "jump")
        zones = StrikeZones("SnappingCroc", cx, top, "JungleCrocSnappingNotifier")
        if max(b[3] for b in zones.boxes) > x1:
            raise KitError(f"kit {self.name}: {name}'s bite reaches past its river")
        self.hazard_checks.append(HazardCheck(name, c, zones, past_x=x1 + jumper().half[0] + 0.1))
        return self

    def spider(self, f, cross=None, kinds=None):
        """A spider over the current platform, let loose by a trigger `cross` seconds before the
        runner reaches it: it hangs in view, drops, and sits on the ground as the runner comes; the
        runner jumps it (or is grabbed), and it climbs again behind. `kinds` (environment -> Spider
        or AcidSpider) gives each environment its own."""
        c = self.cur
        x = c.x0 + f * c.width
        for env, kind in (kinds or {None: "Spider"}).items():
            name = self._name(kind)
            trigger_x = self.trigger_before(x, cross or SPIDER_CROSS, [name], env=env)
            self.spawn(kind, x, c.top, name=name, env=env, spawnFromTrigger=True)
            threat = DroppingSpider(x, c.top, template=kind)
            past = x + threat.box["size"][0] / 2 + jumper().half[0] + 0.1
            label = name if env is None else f"{name} ({env})"
            self.hazard_checks.append(HazardCheck(label, c, threat, past_x=past, trigger_x=trigger_x))
        return self

    def eagle(self, f, cross=None):
        """An eagle let loose by a trigger: it screeches, comes down from the upper right along its
        drawn flight path and skims the current platform at `f` just as the runner gets there
        (`cross` seconds after the trigger; by default when it is lowest); the runner hops it."""
        c = self.cur
        x = c.x0 + f * c.width
        name = self._name("Eagle")
        threat = SwoopingEagle(x, c.top)
        trigger_x = self.trigger_before(x, cross or threat.lowest(), [name])
        self.spawn("Eagle", x, c.top, name=name, spawnFromTrigger=True)
        self.hazard_checks.append(HazardCheck(name, c, threat, past_x=x + 1.5, trigger_x=trigger_x))
        return self

    def porcupine(self, f, patrol=1.2, cross=None):
        """A porcupine walking to and fro on the current platform (`patrol` either side of f), put
        there by a trigger out of view so that it is where it was meant to be when the runner comes:
        it rushes at a runner that comes near, and the runner jumps it with room to spare. (Placed
        with its kit it would be anywhere on its walk, and no one press clears the whole walk.)"""
        c = self.cur
        x = c.x0 + f * c.width
        if x - patrol < c.x0 + 1.5 or x + patrol > c.x1 - 1.5:
            raise KitError(f"kit {self.name}: a porcupine's patrol must stay on its platform")
        name = self._name("Porcupine")
        trigger_x = self.trigger_before(x, cross or PORCUPINE_CROSS, [name])
        self.spawn("Porcupine", x, c.top, name=name, spawnFromTrigger=True,
                   waypointOne=(-patrol, 0.0), waypointTwo=(patrol, 0.0))
        threat = Porcupine(x, c.top, (-patrol, 0.0), (patrol, 0.0))
        self.hazard_checks.append(HazardCheck(name, c, threat, past_x=x + patrol + 2.5, trigger_x=trigger_x))
        return self

    def faller(self, kind, f, height):
        """A falling rock or crystal `height` above the current platform at f: it falls when the
        runner comes under its notifier."""
        c = self.cur
        x, y = c.x0 + f * c.width, c.top + height
        name = self._name(kind)
        self.spawn(kind, x, y, name=name)
        self.hazard_checks.append(HazardCheck(name, c, Faller(self, kind, x, y), past_x=x + 1.5))
        return self

    def _name(self, kind):
        return f"Spawn{len(self.spawners)}_{kind}"

    def trigger_before(self, x, cross, names, env=None):
        """A trigger that lets `names` loose `cross` seconds before a runner's centre is at x (the
        runner's box meets its left edge then), spanning every height the route is run or jumped at."""
        j = jumper()
        x_t = x - cross * j.run + j.half[0]
        if x_t < 0.0:
            raise KitError(f"kit {self.name}: the trigger for {', '.join(names)} would stand before the kit "
                           f"({x_t:.2f})")
        route = [p for p in self.plats if p.route]
        # From the trigger on, the runner must keep the run speed: nothing that holds it up.
        first = max(i for i, p in enumerate(route) if p.x0 <= x_t or i == 0)
        for i in range(first, len(route)):
            if route[i].move or (i > first and self.links[i - 1] not in ("jump", "drop")):
                raise KitError(f"kit {self.name}: between the trigger for {', '.join(names)} and it, the runner "
                               f"is held up ({'a moving platform' if route[i].move else self.links[i - 1]})")
        low = min(p.top for p in route) - 1.0
        high = max(p.top for p in route) + HOLD_RISE + 3.0
        if env is not None:
            self.trigger_env[len(self.triggers)] = env
        self.triggers.append((x_t, x_t + 1.0, low, high, list(names)))
        return x_t

    def mover(self, gap, length, rise=0.0, dx=0.0, dy=0.0, period=3.0, **kw):
        c = self.cur
        kw.setdefault("style", "slab")
        kw.setdefault("depth", 0.7)
        return self._add(Plat(c.x1 + gap, c.x1 + gap + length, c.top + rise, move=(dx, dy, period), **kw), "jump")

    def ledge(self, dx, length, height, coins=0):
        """A one-way ledge above the current platform (off the route): a bonus for a held jump."""
        c = self.cur
        x0 = c.x0 + dx
        p = Plat(x0, x0 + length, c.top + height, style="slab", depth=0.4, layer="NoJumpCollision", route=False)
        self.plats.append(p)
        for i in range(coins):
            self.spawn("Coin", x0 + (i + 0.5) * length / coins, p.top + 0.7)
        return self

    # what stands on the current platform, at a fraction of its width
    def at(self, f):
        c = self.cur
        return c.x0 + f * c.width, c.top

    def spawn(self, kind, x, y, name=None, env=None, **fields):
        name = name or f"Spawn{len(self.spawners)}_{kind}"
        if env is not None:
            self.env_of[name] = env
        self.spawners.append((kind, x, y, fields, name))
        return self

    def enemy(self, kind, f=0.5, dy=0.0, **fields):
        x, y = self.at(f)
        return self.spawn(kind, x, y + dy, **fields)

    def coins(self, n, f0=0.2, f1=0.8, dy=0.7):
        for i in range(n):
            f = f0 + (f1 - f0) * (i / (n - 1) if n > 1 else 0.5)
            x, y = self.at(f)
            self.spawn("Coin", x, y + dy)
        return self

    def pickup(self, f=0.5):
        x, y = self.at(f)
        return self.spawn("CoinFoodOrCageRandom", x, y + 1.0)

    def scored(self, chance):
        self.cur.scored = chance
        return self

    def arc(self, count=5, peak=2.5):
        """A coin path over the last jump, from take-off to landing."""
        route = [p for p in self.plats if p.route]
        a, b = route[-2], route[-1]
        p0 = (a.x1 - 0.6, a.top + 0.9)
        p1 = (b.x0 + 0.6, b.top + 0.9)
        top = max(p0[1], p1[1]) + peak
        handles = [(p0[0] + 0.6, top), (p1[0] - 0.6, top)]
        self.coin_paths.append((p0, p1, handles, count))
        return self

    def zone(self, x0, x1, enter, exit_):
        c = self.cur
        self.zones.append((x0, x1, c.top - 1.0, c.top + 7.0, enter, exit_))
        return self

    def boulder(self, trigger_dx=-6.0, run=10.0):
        """A rolling rock, let loose when the runner walks in: it comes down from the upper right
        and rolls across the current platform towards the runner, who jumps it; it comes to rest
        behind the runner, where the trigger stood."""
        c = self.cur
        name = f"Spawn{len(self.spawners)}_RollingRock"
        curve = f"BoulderPath{len(self.curves)}"
        x, y = c.x1 - 0.5, c.top
        self.curves.append((curve, x, y, [(0.0, 6.0), (-run, 0.0)], [(-1.5, 6.0), (-run + 2.0, 0.0)]))
        self.spawners.append(("RollingRock", x, y, {"spawnFromTrigger": True, "curve": f"#{curve}:BezierCurve"}, name))
        tx = x + trigger_dx
        self.triggers.append((tx - 1.0, tx + 1.0, c.top, c.top + 4.0, [name]))
        return self


# ---- checking ---------------------------------------------------------------------------------

def max_gap(rise):
    if rise >= 0:
        return MAX_GAP - rise
    return MAX_GAP + 0.4 * min(-rise, 5.0)


def check_kit(k, first_top=-SEAM_STEP):
    route = [p for p in k.plats if p.route]
    where = f"kit {k.name}"
    if route[0].x0 != 0.0 or abs(route[0].top - first_top) > 1e-6:
        raise KitError(f"{where}: the first platform must start at the origin, top {first_top}")
    for i, link in enumerate(k.links):
        a, b = route[i], route[i + 1]
        w = f"{where}, {a.name or i} -> {b.name or i + 1} ({link})"
        for (ax0, ax1, at), (bx0, bx1, bt) in [(ea, eb) for ea in a.extremes() for eb in b.extremes()]:
            gap, rise = bx0 - ax1, bt - at
            if link == "wall":
                if abs(gap) > 1e-6:
                    raise KitError(f"{w}: a wall stands on the end of the platform before it")
                if not MIN_WALL <= rise <= MAX_WALL:
                    raise KitError(f"{w}: wall {rise:.2f} high, climbable is {MIN_WALL}..{MAX_WALL}")
                if b.tag == "Unclimbable":
                    raise KitError(f"{w}: the wall is tagged Unclimbable")
                if ax1 - ax0 < 2.0:
                    raise KitError(f"{w}: no room to run into the wall")
            elif link == "drop":
                if abs(gap) > 1e-6 or rise > -SEAM_STEP + 1e-6:
                    raise KitError(f"{w}: a drop goes straight down at least {SEAM_STEP}")
            elif link == "jump":
                if gap < MIN_GAP:
                    raise KitError(f"{w}: gap {gap:.2f} narrower than {MIN_GAP}")
                if rise > MAX_RISE:
                    raise KitError(f"{w}: rise {rise:.2f} above {MAX_RISE}")
                # A moving edge is harder to time: half a unit less.
                reach = max_gap(rise) - (MOVER_MARGIN if (a.move or b.move) else 0.0)
                if gap > reach + 1e-6:
                    raise KitError(f"{w}: gap {gap:.2f} with rise {rise:.2f}: reach is {reach:.2f}")
                if ax1 - ax0 < MIN_TAKEOFF:
                    raise KitError(f"{w}: take-off platform {ax1 - ax0:.2f} long")
            elif link == "vine":
                vines = [v for v in k.vines if ax1 < v.x < bx0]
                if len(vines) != 1:
                    raise KitError(f"{w}: expected one vine in the gap")
                v = vines[0]
                if not (1.0 <= v.x - ax1 <= VINE_REACH and 1.0 <= bx0 - v.x <= VINE_REACH):
                    raise KitError(f"{w}: the vine is out of reach ({v.x - ax1:.2f}, {bx0 - v.x:.2f})")
                if v.bottom > at + 0.8 or v.top < at + HOLD_RISE:
                    raise KitError(f"{w}: the vine does not span the jump's height")
                if bt > at + 1.0 or gap > MAX_VINE_GAP:
                    raise KitError(f"{w}: the platform after the vine is out of reach")
            else:
                raise KitError(f"{w}: unknown link")
        if b.width < MIN_LANDING:
            raise KitError(f"{w}: landing platform {b.width:.2f} long")
        if b.move and link != "jump":
            raise KitError(f"{w}: a moving platform is reached by a jump")
    # Only moving platforms may come near another platform's box.
    for i, a in enumerate(route):
        for b in route[i + 1:]:
            if b.x0 < a.x1 - 1e-6 and not (a.move or b.move):
                raise KitError(f"{where}: platforms {a.name} and {b.name} overlap")
    # Scored platforms must outlive their kit on the course: the distance clean-up hides one once
    # the camera is three widths past its centre (the kit brings it back when it is reused), the
    # kit goes at its end + lingering; a platform hidden sooner would vanish under a runner's eyes.
    end = route[-1].x1
    for p in k.plats:
        if p.scored is not None:
            centre = (p.x0 + p.x1) / 2
            needed = (end - centre) + PLATFORM_LINGERING + 1.0 + CAMERA_LEAD
            if 3 * p.width <= needed:
                raise KitError(f"{where}: scored platform {p.name} ({p.width} wide) would be cleaned up "
                               f"while its kit is on the course (needs 3 x width > {needed:.1f})")
    # A rolling rock comes to rest behind the runner that let it loose.
    for name, x, y, pts, _ in k.curves:
        rest = x + pts[-1][0]
        for x0, x1, _, _, names in k.triggers:
            if x0 <= rest + 1.0:
                raise KitError(f"{where}: {name} ends at {rest:.1f}, ahead of the runner its trigger lets it loose at {x0:.1f}")
    # Hanging enemies strike at jump height: no jump starts or lands under them.
    for kind, x, y, _, name in k.spawners:
        if kind == "HangingSnake":
            host = [p for p in route if p.x0 <= x <= p.x1 and abs(p.top - y) < 1e-6]
            if not host or x - host[0].x0 < 4.0 or host[0].x1 - x < 3.0:
                raise KitError(f"{where}: {name} hangs too near a take-off or a landing")
            nxt = [l for i, l in enumerate(k.links) if route[i] is host[0]]
            if nxt and nxt[0] not in ("drop",) and host[0].x1 - x < 4.5:
                raise KitError(f"{where}: {name} hangs over the take-off of a jump")


# ---- JSON -----------------------------------------------------------------------------------------

def r(v):
    return round(float(v), 3)


def shape(name, kind, size, colour, pos=(0, 0), order=-2, grad=None, corner=None, points=None, rot=None):
    c = {"type": "ShapeRenderer", "shape": kind, "color": colour, "sortingOrder": order}
    if size is not None:
        c["size"] = [r(size[0]), r(size[1])]
    if grad:
        c["gradient"], c["gradientColor"] = "Vertical", grad
    if corner is not None:
        c["cornerRadius"] = corner
    if points:
        c["points"] = [[r(a), r(b)] for a, b in points]
    n = {"name": name, "position": [r(pos[0]), r(pos[1]), 0], "components": [c]}
    if rot:
        n["rotation"] = [rot]
    return n


def model(name, model_name, pos, scale, rot=(8, 25, 0), order=-3):
    return {"name": name, "position": [r(pos[0]), r(pos[1]), 0.6], "rotation": list(rot), "scale": [scale] * 3,
            "components": [{"type": "ModelRenderer", "model": model_name, "sortingOrder": order}]}


def art(env, p, index):
    """One environment's dressing of a platform, around its centre."""
    pal = PALETTE[env]
    w, h = p.width, p.depth
    top = h / 2
    kids = []
    slab = p.style == "slab"
    if slab:
        body, light = pal["slab"], pal["slabTop"]
    else:
        body, light = pal["body"], pal["top"]
    if p.layer == "NoJumpCollision":
        body, light = pal["slab"], pal["slabTop"]
    kids.append(shape("Body", "RoundedRectangle", (w, h), body, order=-2, grad=light, corner=min(0.3, h / 2.5)))
    cap_h = 0.22 if slab else (0.42 if env == "Arctic" else 0.3)
    kids.append(shape("Cap", "RoundedRectangle", (w + 0.12, cap_h), pal["cap"], pos=(0, top - cap_h / 2 + 0.04),
                      order=-1, grad=pal["capDark"] if env != "Arctic" else None, corner=cap_h / 2))
    if env == "Savannah" and not slab:
        # tufts of grass along the edge
        n = max(1, int(w / 2.5))
        for j in range(n):
            x = -w / 2 + (j + 0.5) * w / n + (0.3 if j % 2 else -0.3)
            kids.append(shape(f"Tuft{j}", "Polygon", None, pal["capDark"], pos=(x, top + 0.02), order=-1,
                              points=[(-0.22, 0), (-0.12, 0.28), (-0.02, 0.05), (0.06, 0.34), (0.12, 0.04), (0.22, 0.22), (0.26, 0)]))
    if env == "Savannah" and not slab and h > 2:
        kids.append(shape("Strata", "Rectangle", (w - 0.3, 0.12), "#C99A55", pos=(0, top - 2.2), order=-2))
        # pebbles in the earth
        for j, fx in enumerate((0.28, 0.7)):
            if w > 2.5:
                kids.append(shape(f"Pebble{j}", "Ellipse", (0.5, 0.32), pal["pebble"],
                                  pos=(-w / 2 + fx * w, top - 1.1 - 0.6 * j), order=-2))
        if p.tag == "Unclimbable":
            kids.append(shape("Thorns", "Polygon", None, "#6A4226", pos=(-w / 2 - 0.05, top - 1.2), order=-1,
                              points=[(0, 0.6), (-0.35, 0.3), (0, 0.1), (-0.35, -0.2), (0, -0.45)]))
    if env == "Arctic":
        # icicles under the snow
        n = max(1, int(w / 1.6))
        for j in range(n):
            x = -w / 2 + (j + 0.5) * w / n
            kids.append(shape(f"Icicle{j}", "Polygon", None, "#DDF3FF", pos=(x, top - cap_h), order=-1,
                              points=[(-0.16, 0.02), (0.16, 0.02), (0, -0.45 - 0.15 * (j % 2))]))
        if p.tag == "Unclimbable":
            kids.append(shape("Glaze", "RoundedRectangle", (0.18, min(h, 4.0)), "#E8F7FF", pos=(-w / 2 + 0.09, top - min(h, 4.0) / 2),
                              order=-1, corner=0.08))
    if env == "Jungle":
        if slab:
            # a log: rings at its ends
            for j, sx in enumerate((-1, 1)):
                kids.append(shape(f"Ring{j}", "Ellipse", (0.36, h * 0.9), "#8A5A34", pos=(sx * (w / 2 - 0.12), 0), order=-1))
        else:
            n = max(1, int(w / 2.2))
            for j in range(n):
                x = -w / 2 + (j + 0.5) * w / n
                kids.append(shape(f"Drip{j}", "Capsule", (0.16, 0.5 + 0.25 * (j % 2)), pal["capDark"],
                                  pos=(x, top - 0.45 - 0.12 * (j % 2)), order=-1))
            if w >= 4 and index % 2 == 0:
                # a fern at the far end
                for j, ang in enumerate((-35, 0, 35)):
                    kids.append(shape(f"Fern{j}", "Ellipse", (0.28, 0.9), "#3FAE5A", pos=(w / 2 - 0.8 + 0.25 * (j - 1), top + 0.35),
                                      order=-1, rot=ang))
        if p.tag == "Unclimbable":
            kids.append(shape("Slime", "RoundedRectangle", (0.2, min(h, 4.0)), "#9BC53D", pos=(-w / 2 + 0.1, top - min(h, 4.0) / 2),
                              order=-1, corner=0.08))
    # An occasional tree or rock on wide ground, behind the runner's plane.
    if p.route and not slab and w >= 7 and index % 3 == 1:
        if env == "Savannah":
            kids.append(model("Palm", "palm_tree", (w * 0.25, top), 0.55))
        elif env == "Jungle":
            kids.append(model("Rock", "rock", (w * 0.3, top), 0.6))
        else:
            kids.append(shape("Drift", "Ellipse", (2.2, 0.7), "#F4FAFF", pos=(w * 0.25, top + 0.15), order=-3))
    return {"name": env, "children": kids}


def platform_node(p, path_prefix, index):
    w, h = p.width, p.depth
    cx, cy = (p.x0 + p.x1) / 2, p.top - h / 2
    path = path_prefix + p.name
    comps = [{"type": "BoxCollider2D", "size": [r(w), r(h)], "friction": 0.0},
             {"type": "PlatformSwitcher", "meshes": [f"#{path}/{env}" for env in ENVS]}]
    if p.move:
        dx, dy, period = p.move
        comps.insert(0, {"type": "Rigidbody2D", "bodyType": "Kinematic", "useFullKinematicContacts": True})
        comps.append({"type": "MovingPlatformTracker", "charsNeededForMovement": "None",
                      "platformMovementAxis": [r(dx), r(dy)], "platformMovementCurve": swing(period)})
    node = {"name": p.name, "layer": p.layer, "position": [r(cx), r(cy), 0], "components": comps,
            "children": [art(env, p, index) for env in ENVS]}
    if p.tag:
        node["tag"] = p.tag
    if p.scored is not None:
        comps.append({"type": "GroundScorer", "coinChance": p.scored, "Coin": f"#{path}/CoinSlot"})
        node["children"].append({"name": "CoinSlot", "position": [0, r(h / 2 + 0.8), 0]})
    return node


def swing(period, span=180.0):
    """0 -> 1 -> 0 ... every half period, eased, for `span` seconds (far longer than a kit lives
    ahead of the runner)."""
    keys, t, v = [], 0.0, 0.0
    while t <= span:
        keys.append([r(t), v, 0, 0])
        t += period / 2
        v = 1.0 - v
    return {"keys": keys}


def vine_node(v, i):
    length = v.top - v.bottom
    cy = (v.top + v.bottom) / 2
    name = f"Vine{i}"
    kids = []
    for env in ENVS:
        pal = PALETTE[env]
        leaves = []
        if env != "Arctic":
            for j in range(int(length / 1.2)):
                y = length / 2 - 0.6 - j * 1.2
                leaves.append(shape(f"Leaf{j}", "Ellipse", (0.42, 0.2), "#5E9E3A" if env == "Savannah" else "#2F9E4F",
                                    pos=(0.18 if j % 2 else -0.18, y), order=2, rot=25 if j % 2 else -25))
        else:
            for j in range(int(length / 1.5)):
                leaves.append(shape(f"Frost{j}", "Circle", (0.22, 0.22), "#F4FAFF", pos=(0, length / 2 - 0.7 - j * 1.5), order=2))
        kids.append({"name": env, "children": [shape("Rope", "Capsule", (0.16, length), pal["rope"], order=1, grad=pal["capDark"])] + leaves})
    return {"name": name, "layer": "Vine", "position": [r(v.x), r(cy), 0],
            "components": [{"type": "BoxCollider2D", "size": [2 * VINE_HALF_WIDTH, r(length)], "isTrigger": True},
                           {"type": "PlatformSwitcher", "meshes": [f"#{name}/{env}" for env in ENVS]}],
            "children": kids}


def water_nodes(wt, i):
    w = wt.x1 - wt.x0
    depth = wt.top - wt.floor
    name = f"Pool{i}"
    kids = []
    for env in ENVS:
        pal = PALETTE[env]
        kids.append({"name": env, "children": [
            shape("Water", "Rectangle", (w, depth), pal["water"], order=3, grad=pal["waterTop"]),
            shape("Surface", "RoundedRectangle", (w, 0.16), pal["waterTop"], pos=(0, depth / 2 - 0.08), order=3, corner=0.08)]})
    if wt.lurker is not None:
        # Bubbles where something waits under the surface: seen long before it leaps.
        kids.append({"name": "Bubbles", "position": [r(wt.lurker - (wt.x0 + wt.x1) / 2), r(depth / 2), 0.1],
                     "components": [bubbles()]})
    pool = {"name": name, "layer": "Water", "position": [r((wt.x0 + wt.x1) / 2), r(wt.top - depth / 2), 0],
            "components": [{"type": "BoxCollider2D", "size": [r(w), r(depth)], "isTrigger": True},
                           {"type": "PlatformSwitcher", "meshes": [f"#{name}/{env}" for env in ENVS]}],
            "children": kids}
    floor = {"name": f"{name}Floor", "layer": "Ground", "position": [r((wt.x0 + wt.x1) / 2), r(wt.floor - 2.0), 0],
             "components": [{"type": "BoxCollider2D", "size": [r(w), 4.0], "friction": 0.0},
                            {"type": "PlatformSwitcher", "meshes": [f"#{name}Floor/{env}" for env in ENVS]}],
             "children": [{"name": env, "children": [shape("Bed", "Rectangle", (w, 4.0), PALETTE[env]["floor"], order=-2)]}
                          for env in ENVS]}
    return [pool, floor]


def liquid_nodes(wt, i):
    """A pit whose liquid depends on the environment: one child per environment, each with its own
    layer and trigger (only the environment's is shown), a floor under all of them."""
    w = wt.x1 - wt.x0
    depth = wt.top - wt.floor
    name = f"Pool{i}"
    cx = (wt.x0 + wt.x1) / 2
    kids = []
    for env in ENVS:
        kind = wt.liquids[env]
        liquid = LIQUIDS[kind]
        colour = liquid["colour"] or PALETTE[env]["water"]
        top = liquid["top"] or PALETTE[env]["waterTop"]
        art = [shape("Liquid", "Rectangle", (w, depth), colour, order=3, grad=top),
               shape("Surface", "RoundedRectangle", (w, 0.16), top, pos=(0, depth / 2 - 0.08), order=3, corner=0.08)]
        if env in wt.lurkers:
            art.append({"name": "Bubbles", "position": [r(wt.lurkers[env] - cx), r(depth / 2), 0.1],
                        "components": [bubbles(liquid["bubble"])]})
        if liquid["burst"]:
            # Above the liquid too: a body falling in takes the colours before it touches.
            lo, hi = liquid["burst"]
            art.append({"name": "DeathColours", "position": [0, r(DEATH_ZONE_ABOVE / 2), 0], "components": [
                {"type": "BoxCollider2D", "size": [r(w), r(depth + DEATH_ZONE_ABOVE)], "isTrigger": True},
                {"type": "ChangeDeathPFXOnCollision", "minColor": lo, "maxColor": hi}]})
        kids.append({"name": env, "layer": liquid["layer"], "components": [
            {"type": "BoxCollider2D", "size": [r(w), r(depth)], "isTrigger": True}], "children": art})
    pool = {"name": name, "position": [r(cx), r(wt.top - depth / 2), 0],
            "components": [{"type": "PlatformSwitcher", "meshes": [f"#{name}/{env}" for env in ENVS]}],
            "children": kids}
    floor = {"name": f"{name}Floor", "layer": "Ground", "position": [r(cx), r(wt.floor - 2.0), 0],
             "components": [{"type": "BoxCollider2D", "size": [r(w), 4.0], "friction": 0.0},
                            {"type": "PlatformSwitcher", "meshes": [f"#{name}Floor/{env}" for env in ENVS]}],
             "children": [{"name": env, "children": [shape("Bed", "Rectangle", (w, 4.0), PALETTE[env]["floor"], order=-2)]}
                          for env in ENVS]}
    return [pool, floor]


def bubbles(colours=("#D8F4FF", "#FFFFFF")):
    return {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "simulationSpace": "World",
            "rateOverTime": 7, "startLifetime": {"min": 0.5, "max": 0.9}, "startSpeed": {"min": 0.15, "max": 0.45},
            "startSize": {"min": 0.1, "max": 0.22}, "startColor": {"min": colours[0], "max": colours[1]},
            "gravityModifier": -0.02, "shapeType": "Box", "boxSize": [1.0, 0.05], "endSizeMultiplier": 1.6,
            "look": "Circle", "sortingOrder": 4, "colorOverLifetimeEnabled": True,
            "colorOverLifetime": {"alphaKeys": [{"time": 0, "alpha": 0.9}, {"time": 0.7, "alpha": 0.6},
                                                {"time": 1, "alpha": 0}]}}


def spawner_node(kind, x, y, fields, name):
    c = {"type": "ObstacleSpawner", "obstacle": kind}
    c.update(fields)
    for key in ("waypointOne", "waypointTwo"):
        if key in c:
            c[key] = [r(c[key][0]), r(c[key][1]), 0]
    return {"name": name, "position": [r(x), r(y), 0], "components": [c]}


def coin_path_node(i, p0, p1, handles, count):
    ox, oy = p0
    rel = lambda p: [r(p[0] - ox), r(p[1] - oy)]
    return {"name": f"CoinPath{i}", "position": [r(ox), r(oy), 0], "components": [
        {"type": "CoinSpline", "controlPoints": [rel(p0), rel(p1)], "handlerPoints": [rel(handles[0]), rel(handles[1])],
         "smoothness": 15, "coinsToSpawnOnSpline": count}]}


def name_plats(k):
    for i, p in enumerate(k.plats):
        p.name = f"P{i}" if p.route else (f"Floor{i}" if p.floor else f"Ledge{i}")


def kit_json(k):
    route = [p for p in k.plats if p.route]
    name_plats(k)
    children = []
    for i, p in enumerate(k.plats):
        if p.scored is not None:
            # The scorer's clean-up hides its parent: keep that a wrapper, never the kit.
            children.append({"name": f"Scored{i}", "children": [platform_node(p, f"Scored{i}/", i)]})
        else:
            children.append(platform_node(p, "", i))
    for i, v in enumerate(k.vines):
        children.append(vine_node(v, i))
    for i, wt in enumerate(k.waters):
        children.extend(liquid_nodes(wt, i) if wt.liquids else water_nodes(wt, i))
    for name, x, y, pts, handles in k.curves:
        children.append({"name": name, "position": [r(x), r(y), 0], "components": [
            {"type": "BezierCurve", "controlPoints": [[r(a), r(b)] for a, b in pts],
             "handlerPoints": [[r(a), r(b)] for a, b in handles], "smoothness": 15}]})
    # What belongs to one environment goes under its group, shown only there.
    groups = {env: [] for env in ENVS}
    group_path = lambda env: f"ByEnvironment/{env}/"
    path_of = {name: (group_path(k.env_of[name]) if name in k.env_of else "") + name for *_, name in k.spawners}
    for kind, x, y, fields, name in k.spawners:
        node = spawner_node(kind, x, y, fields, name)
        (groups[k.env_of[name]] if name in k.env_of else children).append(node)
    for i, (p0, p1, handles, count) in enumerate(k.coin_paths):
        children.append(coin_path_node(i, p0, p1, handles, count))
    for i, (x0, x1, bottom, top, names) in enumerate(k.triggers):
        node = {"name": f"Trigger{i}", "position": [r((x0 + x1) / 2), r((bottom + top) / 2), 0], "components": [
            {"type": "BoxCollider2D", "size": [r(x1 - x0), r(top - bottom)], "isTrigger": True},
            {"type": "ObstacleTriggerSpawner", "obstacleSpawners": [f"#{path_of[n]}:ObstacleSpawner" for n in names]}]}
        (groups[k.trigger_env[i]] if i in k.trigger_env else children).append(node)
    if any(groups.values()):
        children.append({"name": "ByEnvironment", "components": [
            {"type": "PlatformSwitcher", "meshes": [f"#ByEnvironment/{env}" for env in ENVS]}],
            "children": [{"name": env, "children": groups[env]} for env in ENVS]})
    for i, (x0, x1, bottom, top) in enumerate(k.slow_motion):
        children.append({"name": f"SlowMotion{i}", "layer": "SlowMo", "position": [r((x0 + x1) / 2), r((bottom + top) / 2), 0],
                         "components": [{"type": "BoxCollider2D", "size": [r(x1 - x0), r(top - bottom)], "isTrigger": True}]})
    for i, (x0, x1, bottom, top, enter, exit_) in enumerate(k.zones):
        children.append({"name": f"Hint{i}_{enter}", "position": [r((x0 + x1) / 2), r((bottom + top) / 2), 0], "components": [
            {"type": "BoxCollider2D", "size": [r(x1 - x0), r(top - bottom)], "isTrigger": True},
            {"type": "FTUEControl", "onEnterCommand": enter, "onExitCommand": exit_}]})
    low = min(min(t for _, _, t in p.extremes()) for p in k.plats)
    end = route[-1]
    length = end.x1
    # Everything that falls off the kit dies here; it spans a little past both ends.
    children.append({"name": "KillZone", "layer": "Death", "position": [r(length / 2), r(low - 8.0), 0], "components": [
        {"type": "BoxCollider2D", "size": [r(length + 2.0), 4.0], "isTrigger": True}]})
    children.append({"name": "EndPoint", "position": [r(end.x1), r(end.top), 0]})
    return {"name": k.name, "components": [{"type": "Kit"}], "children": children}


# ---- the kits -----------------------------------------------------------------------------------

# Each environment's own hazards, in the order of ENVS (savannah, arctic, jungle): quicksand on the
# savannah, icy water in the arctic, acid in the jungle; fire over lava where it is dry.
SINKHOLE = {"Savannah": "Sand", "Arctic": "Water", "Jungle": "Acid"}
FIRE_PIT = {"Savannah": "Lava", "Arctic": "Water", "Jungle": "Acid"}
FIRE_PIT_LEAPERS = {"Savannah": "Fireball", "Arctic": "JumpingFish", "Jungle": "AcidFireball"}
SPIDERS = {"Savannah": "Spider", "Arctic": "Spider", "Jungle": "AcidSpider"}
DRAGONS = {"Savannah": "Dragon", "Arctic": "Dragon", "Jungle": "AcidDragon"}


def tier0():
    """Gentle: short gaps, low steps, coins everywhere."""
    ks = []
    k = Kit("Kit_T0_Meadow", 0, 7)
    k.coins(3).jump(2.0, 6).arc(4, 1.5).jump(2.5, 7, 0.5).coins(3).pickup(0.8)
    ks.append(k)
    k = Kit("Kit_T0_Steps", 0, 5)
    k.jump(2.0, 5, 1.0).coins(2).jump(2.0, 5, 1.0).drop(1.75, 6).coins(3)
    ks.append(k)
    k = Kit("Kit_T0_Dips", 0, 6)
    k.jump(3.0, 5, -1.0).coins(2).jump(2.5, 6, 1.0).arc(4, 1.5).pickup(0.6)
    ks.append(k)
    k = Kit("Kit_T0_LowWall", 0, 6)
    k.wall(1.2, 7).coins(3).jump(2.5, 6, -1.0).arc(5, 2.0)
    ks.append(k)
    k = Kit("Kit_T0_CoinHop", 0, 5)
    k.jump(2.0, 4).arc(4, 1.2).jump(2.0, 4).arc(4, 1.2).jump(2.0, 6).arc(4, 1.2).coins(2)
    ks.append(k)
    k = Kit("Kit_T0_Snake", 0, 6)
    k.jump(2.0, 6, 0.25).snake_pit(4.2, 6).coins(2).jump(2.0, 6, -0.5).coins(3)
    ks.append(k)
    k = Kit("Kit_T0_Pond", 0, 6)
    k.pool(2.5, 5).coins(2).jump(2.0, 9, 0.25).scored(50).pickup(0.75)
    ks.append(k)
    k = Kit("Kit_T0_Terrace", 0, 5)
    k.wall(1.0, 5).coins(2).wall(1.0, 5).jump(2.0, 7, -1.75).arc(5, 1.0).coins(2)
    ks.append(k)
    return ks


def tier1():
    """Wider gaps, climbs up to two units, the first enemies."""
    ks = []
    k = Kit("Kit_T1_Gaps", 1, 4)
    k.jump(3.5, 4).arc(5).jump(3.0, 4, 1.0).jump(4.0, 8, -1.0).arc(5).coins(2, 0.15, 0.3).porcupine(0.62, patrol=0.8)
    ks.append(k)
    k = Kit("Kit_T1_Climb", 1, 5)
    k.wall(1.8, 5).coins(2).jump(3.0, 4, -0.5).drop(1.0, 9).pickup(0.15).porcupine(0.62, patrol=0.9)
    ks.append(k)
    k = Kit("Kit_T1_SnakePit", 1, 5)
    k.jump(2.5, 7).snake_pit(4.4, 8).pool(3.0, 5, 0.5, fish="JumpingFish").coins(3)
    ks.append(k)
    k = Kit("Kit_T1_FishPond", 1, 8)
    k.pool(3.5, 6, fish="JumpingFish").coins(2).pool(3.0, 6, 0.5, fish="JumpingFish").coins(2)
    ks.append(k)
    k = Kit("Kit_T1_Spider", 1, 6)
    k.jump(2.5, 15).coins(2, 0.1, 0.3).spider(0.6, kinds=SPIDERS).jump(3.0, 5, -0.5).pickup(0.5)
    ks.append(k)
    k = Kit("Kit_T1_Sinkhole", 1, 6)
    k.pit(3.0, 6, SINKHOLE).coins(2).jump(2.5, 6, 0.5).coins(2).pickup(0.6)
    ks.append(k)
    k = Kit("Kit_T1_Ledges", 1, 5)
    k.jump(3.0, 9).ledge(2.5, 4, 3.2, coins=3).jump(3.5, 5, -0.5).ledge(0.5, 3.5, 3.0, coins=2).arc(4, 2.0)
    ks.append(k)
    k = Kit("Kit_T1_Canyon", 1, 4)
    k.jump(3.5, 3, 0.5).jump(3.5, 3, 0.5).jump(4.0, 4, -1.0).arc(5).coins(2)
    ks.append(k)
    k = Kit("Kit_T1_Plateau", 1, 5)
    k.wall(2.0, 4).jump(3.0, 5, -1.0).snake_pit(4.2, 10).coins(2, 0.7, 0.9).scored(60)
    ks.append(k)
    return ks


def tier2():
    """Vines, water, moving platforms, higher walls."""
    ks = []
    k = Kit("Kit_T2_VineGap", 2, 5)
    k.vine(7.0, 5).coins(2).jump(4.0, 4, -0.5).arc(5)
    ks.append(k)
    k = Kit("Kit_T2_Ferry", 2, 5)
    k.mover(2.5, 3, dx=2.0, period=3.2).coins(1, 0.5, 0.5).jump(3.0, 6, 0.0).coins(3)
    ks.append(k)
    k = Kit("Kit_T2_HighWall", 2, 5)
    k.wall(2.6, 5).coins(2).jump(4.0, 4, -1.0).jump(3.5, 5, -0.5).pickup(0.5)
    ks.append(k)
    k = Kit("Kit_T2_CrocRiver", 2, 8)
    k.pool(4.0, 6, fish="JumpingCroc").pool(4.0, 5, 0.5, fish="JumpingFish", leap=LEAP_TIMING_HARD).coins(2)
    ks.append(k)
    k = Kit("Kit_T2_Eagle", 2, 6)
    k.jump(3.0, 17).coins(4, 0.05, 0.35).eagle(0.6).jump(3.5, 4, 1.0)
    ks.append(k)
    k = Kit("Kit_T2_RockFall", 2, 5)
    k.jump(3.5, 8).faller("FallingRock", 0.55, 3.5)
    k.jump(4.0, 5, -0.5).faller("FallingCrystal", 0.6, 4.0).coins(2, 0.1, 0.3)
    ks.append(k)
    k = Kit("Kit_T2_TwinVines", 2, 5)
    k.vine(7.0, 3).vine(7.0, 5, -0.5).coins(3)
    ks.append(k)
    k = Kit("Kit_T2_FirePit", 2, 7)
    k.pit(3.5, 6, FIRE_PIT, leapers=FIRE_PIT_LEAPERS).coins(2).jump(3.0, 5, -0.5).arc(5)
    ks.append(k)
    k = Kit("Kit_T2_HangingSnake", 2, 5)
    k.jump(3.5, 10).enemy("HangingSnake", 0.5).drop(1.5, 5).croc_river(4.5, 9).scored(70)
    ks.append(k)
    return ks


def tier3():
    """Small footholds, unclimbable pillars, lifts and boulders."""
    ks = []
    k = Kit("Kit_T3_Pillars", 3, 4)
    k.jump(4.0, 2, 1.0, tag="Unclimbable").jump(4.0, 2, 0.0, tag="Unclimbable") \
        .jump(4.5, 2.5, -1.0, tag="Unclimbable").jump(4.0, 5, -0.5).arc(5)
    ks.append(k)
    k = Kit("Kit_T3_Lift", 3, 5)
    k.mover(3.0, 2.5, rise=-1.0, dy=2.5, period=3.0).jump(2.0, 4, 2.5).coins(2).jump(4.5, 4, -1.5)
    ks.append(k)
    k = Kit("Kit_T3_Boulder", 3, 4)
    k.jump(4.0, 14).boulder(trigger_dx=-8.0, run=11.0).coins(3, 0.1, 0.4).jump(4.0, 4, -0.5)
    ks.append(k)
    k = Kit("Kit_T3_VineChain", 3, 4)
    k.vine(7.5, 3).vine(7.5, 3).jump(4.0, 4, -0.5).arc(5)
    ks.append(k)
    k = Kit("Kit_T3_Gauntlet", 3, 5)
    k.jump(4.0, 5).snake_pit(4.4, 9).pool(4.0, 5, fish="JumpingCroc").jump(4.5, 5, 0.25) \
        .croc_river(4.5, 6)
    ks.append(k)
    k = Kit("Kit_T3_Floes", 3, 4)
    k.mover(3.0, 3.0, dx=1.0, period=2.6).mover(3.5, 3.0, dx=-1.0, period=2.2).jump(3.0, 4, 0.0).coins(2)
    ks.append(k)
    k = Kit("Kit_T3_ClimbChain", 3, 4)
    k.wall(2.2, 3).wall(2.2, 3).jump(4.5, 4, -2.5).jump(4.0, 4, -1.5).pickup(0.5)
    ks.append(k)
    k = Kit("Kit_T3_Dragon", 3, 5)
    k.jump(3.0, 22).coins(3, 0.05, 0.2).dragon(0.35, DRAGONS).coins(2, 0.85, 0.95).jump(3.5, 5, -0.5)
    ks.append(k)
    k = Kit("Kit_T3_Summit", 3, 4)
    k.jump(3.5, 2, 1.5, tag="Unclimbable").jump(4.5, 2, -1.0, tag="Unclimbable").vine(7.0, 9, -0.5) \
        .coins(3).scored(80)
    ks.append(k)
    return ks


def transitions():
    """Three stretches with their own entry piece, kits and exit piece. The idle pool of
    transition kits is shared, and a finished transition's kits leave it only when their tier goes
    off: so no transition sits on a tier that overlaps an earlier transition's tier."""
    out = []
    # A gate into a run of coins.
    entry = Kit("Kit_Bonus_In", 1, 8)
    entry.coins(4)
    exit_ = Kit("Kit_Bonus_Out", 1, 8)
    exit_.coins(2)
    kits = []
    k = Kit("Kit_Bonus_A", 1, 4)
    k.jump(2.5, 4).arc(6, 2.0).jump(2.5, 4).arc(6, 2.0).jump(2.5, 5).coins(4)
    kits.append(k)
    k = Kit("Kit_Bonus_B", 1, 6)
    k.ledge(1.0, 4, 3.0, coins=4).jump(3.0, 6, 0.5).coins(5).jump(3.0, 6, -0.25).arc(7, 2.5)
    kits.append(k)
    k = Kit("Kit_Bonus_C", 1, 5)
    k.wall(1.5, 6).coins(5).jump(3.0, 6, -1.25).arc(7, 2.5).pickup(0.7)
    kits.append(k)
    out.append((1, 35, 500.0, entry, exit_, kits))
    # Up into the canopy: vines high above the ground, and back down.
    entry = Kit("Kit_Canopy_In", 3, 5)
    entry.wall(2.5, 6).coins(3)
    exit_ = Kit("Kit_Canopy_Out", 3, 5)
    exit_.drop(2.5, 6).coins(2)
    kits = []
    k = Kit("Kit_Canopy_A", 3, 4)
    k.vine(7.0, 4).coins(2).jump(3.5, 4, 0.5).ledge(0.5, 3, 3.0, coins=2)
    kits.append(k)
    k = Kit("Kit_Canopy_B", 3, 4)
    k.jump(4.0, 3, 0.5, style="slab", depth=0.8).vine(7.0, 4, -0.5).arc(4, 1.5).coins(2)
    kits.append(k)
    k = Kit("Kit_Canopy_C", 3, 4)
    k.vine(6.5, 3, 0.25).vine(7.0, 9, -0.25).enemy("HangingSnake", 0.6)
    kits.append(k)
    out.append((3, 40, 700.0, entry, exit_, kits))
    # Out onto drifting floes.
    entry = Kit("Kit_Floes_In", 3, 7)
    entry.coins(3)
    exit_ = Kit("Kit_Floes_Out", 3, 7)
    exit_.coins(2)
    kits = []
    k = Kit("Kit_Floes_A", 3, 5)
    k.pool(3.0, 3, fish="JumpingFish", leap=LEAP_TIMING_HARD).mover(3.0, 4, dx=1.0, period=2.8).jump(3.0, 4).coins(2)
    kits.append(k)
    k = Kit("Kit_Floes_B", 3, 4)
    # Floes are long enough, and drift little enough, that some take-off on one meets the next
    # wherever it has drifted to: a runner cannot wait on a floe, only choose when to leave it.
    k.mover(3.0, 4, dy=1.0, period=2.4).mover(2.5, 4, dx=1.0, period=3.0).jump(3.0, 5, -0.5).coins(3)
    kits.append(k)
    k = Kit("Kit_Floes_C", 3, 4)
    k.mover(3.0, 3.5, dx=1.0, period=2.0).jump(3.0, 3, 0.5).mover(3.0, 3.5, dx=-1.0, period=2.4).jump(3.0, 5).pickup(0.5)
    kits.append(k)
    out.append((3, 35, 700.0, entry, exit_, kits))
    return out


def starting_piece():
    """Where the body drops in: long flat ground, no hazards."""
    k = Kit("Kit_Start", -1, 24, first_top=0.0)
    k.plats[0].x0, k.plats[0].x1 = -10.0, 14.0
    k.spawn("Campfire", -6.0, 0.0)
    k.coins(3, 0.65, 0.9)
    return k


def tutorial():
    """The first run of a fresh install: a tap, a held jump, a wall climb, then done."""
    k = Kit("Kit_Tutorial", -1, 10)
    k.zone(3.0, 9.5, "ShowSingleTap", "HideSingleTap")
    k.jump(1.6, 9).coins(3, 0.3, 0.7)
    k.zone(k.cur.x0 + 3.0, k.cur.x1 - 0.2, "ShowText", "HideText")
    k.jump(4.5, 10).arc(6, 2.5)
    k.zone(k.cur.x0 + 4.0, k.cur.x1 + 2.0, "ShowRapidTap", "HideRapidTap")
    k.wall(2.0, 9).pickup(0.4)
    k.zone(k.cur.x0 + 6.0, k.cur.x1, "ShowText02", "HideText02")
    k.jump(2.0, 12, -0.5).coins(3)
    k.zone(k.cur.x0 + 4.0, k.cur.x0 + 6.0, "FTUECompleted", "None")
    return k


# ---- the spawner ----------------------------------------------------------------------------------

TIERS = [  # (start, stop) in score units: ten per world unit
    (0, 2000),
    (1400, 5000),
    (4000, 9000),
    (7500, 1e9),
]


def kit_length(k):
    return max(p.x1 for p in k.plats if p.route)


def check_course(tiers, trans):
    if len(tiers) < 4:
        raise KitError("at least four tiers")
    for i in range(len(tiers) - 1):
        (s0, e0), (s1, e1) = TIERS[i], TIERS[i + 1]
        if not s0 < s1 < e0 < e1:
            raise KitError(f"tiers {i} and {i + 1}: windows must overlap and move on")
    if TIERS[-1][1] < 1e8:
        raise KitError("the last tier must stay on")
    total = sum(len(t) for t in tiers) + sum(len(t[5]) for t in trans)
    if total < 30:
        raise KitError(f"{total} kits: at least 30")
    longest = max(kit_length(k) for t in tiers for k in t) * 10
    for tier, chance, distance, entry, exit_, kits in trans:
        start, stop = TIERS[tier]
        # A transition starts with the first kit at or past its tier's start and must be over
        # (its exit placed) well before the tier goes off, or its kits would be drawn from an
        # emptied pool.
        latest_end = start + longest + distance + kit_length(entry) * 10 + 2 * longest
        if latest_end >= stop:
            raise KitError(f"transition {entry.name}: may still run when tier {tier} stops ({latest_end:.0f} >= {stop})")
        if not 0 < chance < 100:
            raise KitError(f"transition {entry.name}: chance {chance}")
    tiers_with = sorted({t[0] for t in trans})
    for a, b in zip(tiers_with, tiers_with[1:]):
        if TIERS[b][0] <= TIERS[a][1]:
            raise KitError(f"transitions on tiers {a} and {b}: tier {a} is still on when tier {b} starts")
    for t, kits in enumerate(tiers):
        drift = sum(kit_end_rise(k) for k in kits) / len(kits)
        if abs(drift) > 0.6:
            raise KitError(f"tier {t}: kits climb {drift:+.2f} on average; keep the course level")


def kit_end_rise(k):
    return [p for p in k.plats if p.route][-1].top


def spawner_json(tiers, trans):
    containers = []
    for i, kits in enumerate(tiers):
        c = {"startSpawningScore": TIERS[i][0], "stopSpawningScore": TIERS[i][1],
             "junglePlatforms": [f"@{k.name}" for k in kits], "transitions": []}
        for tier, chance, distance, entry, exit_, tkits in trans:
            if tier == i:
                c["transitions"].append({"transitionChance": chance, "toTransitionArea": f"@{entry.name}",
                                         "fromTransitionArea": f"@{exit_.name}",
                                         "transitionPlatforms": [f"@{k.name}" for k in tkits],
                                         "transitionDistance": distance})
        containers.append(c)
    return {"name": "GroundSpawner", "components": [{
        "type": "GroundSpawner", "kits": containers, "startingPlatform": "@Kit_Start", "ftueKit": "@Kit_Tutorial",
        "platformLingeringDistance": PLATFORM_LINGERING, "platformSpawnDistance": PLATFORM_SPAWN,
        "preSpawnedKits": PRE_SPAWNED}]}


def check_run_speed():
    """The reach above assumes the game's run speed."""
    found = []

    def walk(n, source):
        for c in n.get("components", []):
            if c.get("type") == "PlayerController" and "runSpeed" in c:
                found.append((source, c["runSpeed"]))
        for ch in n.get("children", []):
            walk(ch, source)
    for source in RUN_SPEED_SOURCES:
        try:
            data = json.loads(source.read_text())
        except (OSError, ValueError):
            continue
        for n in data if isinstance(data, list) else [data]:
            walk(n, source)
    for source, speed in found:
        if abs(speed - RUN_SPEED) > 1e-6:
            raise KitError(f"{source.relative_to(ROOT)}: runSpeed {speed}, the reach checks assume {RUN_SPEED}")
    if not found:
        print("gen_kits: no PlayerController.runSpeed found; the reach checks assume " + str(RUN_SPEED), file=sys.stderr)


def main():
    only_check = "--check" in sys.argv[1:]
    tiers = [tier0(), tier1(), tier2(), tier3()]
    trans = transitions()
    start, ftue = starting_piece(), tutorial()
    every = [k for t in tiers for k in t] + [k for t in trans for k in (t[3], t[4], *t[5])] + [ftue]
    names = set()
    try:
        check_run_speed()
        for k in every:
            if k.name in names:
                raise KitError(f"two kits named {k.name}")
            names.add(k.name)
            name_plats(k)
            check_kit(k)
            check_hazards(k)
            check_vines(k)
            space_pickups(k)
        for i, p in enumerate(start.plats):
            p.name = f"P{i}"
        check_kit_start(start)
        check_course(tiers, trans)
    except KitError as e:
        print(f"gen_kits: {e}", file=sys.stderr)
        return 1
    if only_check:
        print(f"gen_kits: {len(every) + 1} pieces check out")
        return 0
    KITS_DIR.mkdir(parents=True, exist_ok=True)
    for old in KITS_DIR.glob("*.json"):
        old.unlink()
    for k in every + [start]:
        (KITS_DIR / f"{k.name}.json").write_text(json.dumps(kit_json(k), indent=1) + "\n")
    SPAWNER_OUT.parent.mkdir(parents=True, exist_ok=True)
    SPAWNER_OUT.write_text(json.dumps(spawner_json(tiers, trans), indent=1) + "\n")
    for t, kits in enumerate(tiers):
        print(f"tier {t} {TIERS[t]}: " + ", ".join(f"{k.name} ({kit_length(k):.1f})" for k in kits))
    for tier, chance, distance, entry, exit_, kits in trans:
        print(f"transition on tier {tier} ({chance}%, {distance:.0f}): {entry.name} / "
              + ", ".join(k.name for k in kits) + f" / {exit_.name}")
    for k in every:
        for name, width, hold, a, b in k.clearances:
            how = "running on" if hold is None else (f"a press at {a:.2f}..{b:.2f} held {hold}..{hold + HOLD_TOLERANCE - 1} "
                                                      f"steps (its widest window)")
            print(f"  {k.name} {name}: cleared by {how}")
        for vx, width, hold, a, b, least in k.vine_windows:
            print(f"  {k.name} vine at {vx:.2f}: caught by a press at {a:.2f}..{b:.2f} held {hold}..{hold + HOLD_TOLERANCE - 1} "
                  f"steps; the slide leaves at least {least:.2f} s to press off it")
    print(f"wrote {len(every) + 1} pieces to {KITS_DIR.relative_to(ROOT)} and {SPAWNER_OUT.relative_to(ROOT)}")
    return 0


# ---- pickups that must not overlap ---------------------------------------------------------------
# A coin is drawn about 0.75 across: pickups whose centres come closer than this overlap on screen.
PICKUP_SPACING = 0.85


def coin_path_coins(p0, p1, handles, count, smoothness=15):
    """Where a CoinSpline puts its coins: the curve sampled as the game samples it (16 points on one
    segment), then coin i at i / (count - 1) of the way along the samples, by index."""
    def bez(t):
        u = 1 - t
        return tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                     for a, b, c, d in zip(p0, handles[0], handles[1], p1))
    pts = [tuple(p0)] + [bez(i / smoothness) for i in range(1, smoothness)] + [tuple(p1)]
    out = []
    for i in range(count):
        g = (i / (count - 1)) * (len(pts) - 1)
        j = min(int(math.floor(g)), len(pts) - 2)
        t = g - j
        a, b = pts[j], pts[j + 1]
        out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def space_pickups(k):
    """Coin paths, scored platforms' coins and the random pickups stay where they are written and
    must keep apart (the kit fails otherwise); a plain coin of a row that would overlap any of them,
    or a coin of the row kept before it, is left out."""
    fixed = []
    for i, (p0, p1, handles, count) in enumerate(k.coin_paths):
        fixed += [(x, y, f"coin path {i}") for x, y in coin_path_coins(p0, p1, handles, count)]
    for p in k.plats:
        if p.scored is not None:
            fixed.append(((p.x0 + p.x1) / 2, p.top + 0.8, f"the coin of scored platform {p.name}"))
    fixed += [(x, y, name) for kind, x, y, _, name in k.spawners if kind == "CoinFoodOrCageRandom"]
    for i, a in enumerate(fixed):
        for b in fixed[i + 1:]:
            if a[2] != b[2] and math.hypot(a[0] - b[0], a[1] - b[1]) < PICKUP_SPACING:
                raise KitError(f"{k.name}: {a[2]} and {b[2]} overlap at ({a[0]:.2f}, {a[1]:.2f})")
    kept, placed = [], list(fixed)
    for sp in k.spawners:
        kind, x, y = sp[0], sp[1], sp[2]
        if kind == "Coin" and any(math.hypot(x - px, y - py) < PICKUP_SPACING for px, py, _ in placed):
            continue
        if kind == "Coin":
            placed.append((x, y, sp[4]))
        kept.append(sp)
    k.spawners = kept



def check_kit_start(k):
    p = k.plats[0]
    if not (p.x0 < 0 < p.x1 and p.top == 0.0):
        raise KitError("the starting piece must stand under the origin, top 0")
    if len(k.plats) != 1:
        raise KitError("the starting piece is one flat platform")


if __name__ == "__main__":
    sys.exit(main())
