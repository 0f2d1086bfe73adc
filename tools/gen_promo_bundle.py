#!/usr/bin/env python3
"""Writes the promotion bundle for our sister games: their icons, banners and panel art (drawn
here as PNGs), the promotion list with its weights and captions, and the canvas and panel
templates, packed into one bundle archive (a plain tar with manifest.json listing each file's
SHA-256).

    python3 tools/gen_promo_bundle.py                 data/Android/crosspromo, the shipped default
    python3 tools/gen_promo_bundle.py --version 3 --out DIR
                                                      a store layout under DIR for that version:
                                                      DIR/prod/2017.3/Android/crosspromo and the
                                                      platform manifest DIR/prod/2017.3/Android/Android
"""
import argparse
import hashlib
import io
import json
import math
import pathlib
import struct
import tarfile
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUNDLE = "crosspromo"
PLUGIN_VERSION = "2017.3"
PLATFORM = "Android"
THIS_APP = "com.fernwhistle.tumblewick"


# --- a tiny painter: RGBA canvases, shapes with a one-pixel soft edge, PNG out ---------------

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = bytes(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + b"\xff"
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = c * self.w

    def blend(self, x, y, color, a):
        if a <= 0:
            return
        i = (y * self.w + x) * 4
        p = self.px
        a = min(1.0, a * (color[3] / 255 if len(color) > 3 else 1.0))
        da = p[i + 3] / 255
        oa = a + da * (1 - a)
        for k in range(3):
            p[i + k] = round((color[k] * a + p[i + k] * da * (1 - a)) / oa) if oa > 0 else 0
        p[i + 3] = round(oa * 255)

    def shape(self, x0, y0, x1, y1, coverage, color):
        """Paints where coverage(x, y) (0..1, pixel centres) says, inside the box."""
        for y in range(max(0, int(y0) - 1), min(self.h, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0) - 1), min(self.w, int(math.ceil(x1)) + 1)):
                a = coverage(x + 0.5, y + 0.5)
                if a > 0:
                    self.blend(x, y, color, a)

    def ellipse(self, cx, cy, rx, ry, color):
        def cov(x, y):
            dx, dy = (x - cx) / rx, (y - cy) / ry
            d = math.sqrt(dx * dx + dy * dy)
            return max(0.0, min(1.0, (1 - d) * min(rx, ry) + 0.5))
        self.shape(cx - rx, cy - ry, cx + rx, cy + ry, cov, color)

    def circle(self, cx, cy, r, color):
        self.ellipse(cx, cy, r, r, color)

    def ring(self, cx, cy, r, width, color):
        def cov(x, y):
            d = abs(math.hypot(x - cx, y - cy) - r)
            return max(0.0, min(1.0, width / 2 - d + 0.5))
        self.shape(cx - r - width, cy - r - width, cx + r + width, cy + r + width, cov, color)

    def rounded(self, x0, y0, x1, y1, radius, color):
        def cov(x, y):
            qx = max(x0 + radius - x, 0, x - (x1 - radius))
            qy = max(y0 + radius - y, 0, y - (y1 - radius))
            d = math.hypot(qx, qy) - radius
            return max(0.0, min(1.0, 0.5 - d))
        self.shape(x0, y0, x1, y1, cov, color)

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def mask_rounded(c, radius):
    """Clears the corners outside a rounded rectangle the size of the canvas."""
    for y in range(c.h):
        for x in range(c.w):
            qx = max(radius - (x + 0.5), 0, (x + 0.5) - (c.w - radius))
            qy = max(radius - (y + 0.5), 0, (y + 0.5) - (c.h - radius))
            if qx == 0 and qy == 0:
                continue
            a = max(0.0, min(1.0, 0.5 - (math.hypot(qx, qy) - radius)))
            i = (y * c.w + x) * 4 + 3
            c.px[i] = round(c.px[i] * a)


# --- the three sister games: each draws its emblem around (cx, cy) at size s ------------------

def pebble_drift(c, cx, cy, s):
    """Stones across a river and a frog mid-hop."""
    for k, r in enumerate((0.44, 0.34, 0.24)):
        c.ring(cx - 0.05 * s, cy + 0.22 * s, r * s, 0.025 * s, (220, 250, 255, 90 + 40 * k))
    for x, y, rx in ((-0.32, 0.28, 0.17), (0.02, 0.34, 0.14), (0.33, 0.24, 0.16)):
        c.ellipse(cx + x * s, cy + (y + 0.03) * s, rx * s, 0.07 * s, (20, 70, 90, 120))
        c.ellipse(cx + x * s, cy + y * s, rx * s, 0.08 * s, (150, 150, 165))
        c.ellipse(cx + (x - 0.03) * s, cy + (y - 0.03) * s, rx * 0.5 * s, 0.03 * s, (205, 205, 215))
    fx, fy = cx + 0.02 * s, cy - 0.12 * s
    c.ellipse(fx, fy, 0.2 * s, 0.15 * s, (80, 190, 90))
    c.ellipse(fx - 0.16 * s, fy + 0.1 * s, 0.1 * s, 0.05 * s, (60, 160, 75))
    c.ellipse(fx + 0.16 * s, fy + 0.1 * s, 0.1 * s, 0.05 * s, (60, 160, 75))
    c.ellipse(fx, fy + 0.04 * s, 0.12 * s, 0.07 * s, (200, 240, 170))
    for ex in (-0.09, 0.09):
        c.circle(fx + ex * s, fy - 0.13 * s, 0.07 * s, (80, 190, 90))
        c.circle(fx + ex * s, fy - 0.14 * s, 0.045 * s, (255, 255, 255))
        c.circle(fx + ex * s, fy - 0.13 * s, 0.022 * s, (30, 30, 40))


def lantern_moths(c, cx, cy, s):
    """A paper lantern glowing in the dark and two moths circling it."""
    for r, a in ((0.46, 30), (0.36, 45), (0.28, 70)):
        c.circle(cx, cy, r * s, (255, 210, 110, a))
    c.rounded(cx - 0.05 * s, cy - 0.3 * s, cx + 0.05 * s, cy - 0.2 * s, 0.02 * s, (90, 60, 40))
    c.ellipse(cx, cy, 0.2 * s, 0.23 * s, (255, 170, 60))
    c.ellipse(cx, cy, 0.13 * s, 0.23 * s, (255, 205, 95))
    c.ellipse(cx, cy, 0.05 * s, 0.23 * s, (255, 235, 160))
    c.rounded(cx - 0.1 * s, cy + 0.2 * s, cx + 0.1 * s, cy + 0.26 * s, 0.02 * s, (90, 60, 40))
    for mx, my, k in ((-0.3, -0.22, 1.0), (0.3, 0.12, 0.8)):
        mx, my = cx + mx * s, cy + my * s
        for side in (-1, 1):
            c.ellipse(mx + side * 0.09 * s * k, my - 0.03 * s * k, 0.09 * s * k, 0.065 * s * k, (235, 225, 250))
            c.ellipse(mx + side * 0.07 * s * k, my + 0.05 * s * k, 0.06 * s * k, 0.045 * s * k, (200, 185, 235))
            c.circle(mx + side * 0.1 * s * k, my - 0.04 * s * k, 0.025 * s * k, (150, 120, 210))
        c.ellipse(mx, my, 0.025 * s * k, 0.08 * s * k, (110, 80, 150))


def burrow_bakers(c, cx, cy, s):
    """A mole in a chef's hat peeking out of its burrow with a fresh bun."""
    c.ellipse(cx, cy + 0.34 * s, 0.42 * s, 0.12 * s, (90, 55, 35))
    c.ellipse(cx, cy + 0.05 * s, 0.27 * s, 0.3 * s, (120, 90, 80))
    c.ellipse(cx, cy + 0.14 * s, 0.17 * s, 0.16 * s, (160, 130, 120))
    c.ellipse(cx, cy + 0.3 * s, 0.42 * s, 0.08 * s, (140, 95, 55))
    for ex in (-0.1, 0.1):
        c.circle(cx + ex * s, cy - 0.03 * s, 0.035 * s, (30, 25, 30))
        c.circle(cx + (ex + 0.012) * s, cy - 0.04 * s, 0.012 * s, (255, 255, 255))
    c.ellipse(cx, cy + 0.06 * s, 0.06 * s, 0.045 * s, (245, 140, 160))
    c.rounded(cx - 0.17 * s, cy - 0.3 * s, cx + 0.17 * s, cy - 0.18 * s, 0.02 * s, (250, 250, 250))
    for hx in (-0.12, 0.0, 0.12):
        c.circle(cx + hx * s, cy - 0.33 * s, 0.1 * s, (255, 255, 255))
    bx, by = cx + 0.3 * s, cy + 0.2 * s
    c.ellipse(bx, by, 0.15 * s, 0.1 * s, (215, 140, 60))
    c.ellipse(bx, by - 0.03 * s, 0.12 * s, 0.06 * s, (235, 170, 85))
    for sx in (-0.05, 0.0, 0.05):
        c.circle(bx + sx * s, by - 0.05 * s, 0.012 * s, (255, 240, 200))


GAMES = [
    {"key": "PebbleDrift", "appName": "Pebble Drift", "androidBundleID": "com.fernwhistle.pebbledrift",
     "iOSBundleID": "com.fernwhistle.pebbledrift", "appleID": "1700000101", "draw": pebble_drift,
     "top": (70, 190, 230), "bottom": (20, 110, 170), "accent": (255, 220, 90), "weight": 40},
    {"key": "LanternMoths", "appName": "Lantern Moths", "androidBundleID": "com.fernwhistle.lanternmoths",
     "iOSBundleID": "com.fernwhistle.lanternmoths", "appleID": "1700000102", "draw": lantern_moths,
     "top": (60, 35, 110), "bottom": (25, 15, 55), "accent": (255, 190, 90), "weight": 35},
    {"key": "BurrowBakers", "appName": "Burrow Bakers", "androidBundleID": "com.fernwhistle.burrowbakers",
     "iOSBundleID": "com.fernwhistle.burrowbakers", "appleID": "1700000103", "draw": burrow_bakers,
     "top": (255, 200, 120), "bottom": (170, 110, 60), "accent": (255, 245, 220), "weight": 25},
]


def icon(game, size=192):
    c = Canvas(size, size)
    c.gradient(game["top"], game["bottom"])
    game["draw"](c, size / 2, size / 2 + size * 0.04, size * 0.95)
    mask_rounded(c, size * 0.22)
    return c.png()


def banner(game, w=600, h=150):
    c = Canvas(w, h)
    c.gradient(game["top"], game["bottom"])
    for k in range(7):  # soft dots along the strip
        c.circle(w * (0.3 + k * 0.11), h * (0.25 + 0.5 * (k % 2)), h * 0.12, game["accent"] + (40,))
    c.rounded(h * 0.12, h * 0.12, h * 0.88, h * 0.88, h * 0.16, (255, 255, 255, 60))
    game["draw"](c, h * 0.5, h * 0.52, h * 0.78)
    mask_rounded(c, h * 0.18)
    return c.png()


def panel(game, w=480, h=640):
    c = Canvas(w, h)
    c.gradient(game["top"], game["bottom"])
    for k in range(12):  # a scatter of soft lights behind the emblem
        x = w * ((k * 37) % 100) / 100
        y = h * ((k * 53 + 11) % 100) / 100
        c.circle(x, y, w * (0.03 + 0.02 * (k % 3)), game["accent"] + (50,))
    c.circle(w / 2, h * 0.47, w * 0.4, (255, 255, 255, 45))
    game["draw"](c, w / 2, h * 0.47, w * 0.82)
    mask_rounded(c, w * 0.08)
    return c.png()


# --- the promotion list and the interface templates ------------------------------------------

CAPTIONS = {
    "PlayNow": {"en": "Play now!", "fr": "Jouer maintenant !", "it": "Gioca ora!", "de": "Jetzt spielen!",
                "es": "¡Juega ya!", "pt-BR": "Jogue agora!", "ru": "Играть!", "ja": "今すぐプレイ！",
                "ko": "지금 플레이!", "zh-Hans": "立即开玩！", "zh-Hant": "立即開玩！", "th": "เล่นเลย!",
                "ar": "العب الآن!"},
    "MoreGames": {"en": "More games from us", "fr": "Nos autres jeux", "it": "Altri nostri giochi",
                  "de": "Mehr Spiele von uns", "es": "Más juegos nuestros", "pt-BR": "Mais jogos nossos",
                  "ru": "Другие наши игры", "ja": "ほかのゲームもどうぞ", "ko": "우리의 다른 게임",
                  "zh-Hans": "我们的更多游戏", "zh-Hant": "我們的更多遊戲", "th": "เกมอื่นๆ ของเรา",
                  "ar": "المزيد من ألعابنا"},
    "New": {"en": "New!", "fr": "Nouveau !", "it": "Novità!", "de": "Neu!", "es": "¡Nuevo!", "pt-BR": "Novo!",
            "ru": "Новинка!", "ja": "新作！", "ko": "신작!", "zh-Hans": "新作！", "zh-Hant": "新作！", "th": "ใหม่!",
            "ar": "جديد!"},
}


def promo_data(version):
    apps, weights = [], []
    for g in GAMES:
        apps.append({"appName": g["appName"], "iOSBundleID": g["iOSBundleID"], "appleID": g["appleID"],
                     "androidBundleID": g["androidBundleID"], "bannerSprite": "Banner_" + g["key"],
                     "promoPanelSprite": "Panel_" + g["key"], "smallIconSprite": "Icon_" + g["key"],
                     "iOS": True, "android": True})
        weights.append(g["weight"])
    # Listed for the other platform's build and for our own store page: the game leaves both out.
    apps.append({"appName": "Glimmer Reef", "iOSBundleID": "com.fernwhistle.glimmerreef", "appleID": "1700000104",
                 "androidBundleID": "com.fernwhistle.glimmerreef", "bannerSprite": "", "promoPanelSprite": "",
                 "smallIconSprite": "", "iOS": True, "android": False})
    apps.append({"appName": "Tumblewick", "iOSBundleID": THIS_APP, "appleID": "1700000100",
                 "androidBundleID": THIS_APP, "bannerSprite": "", "promoPanelSprite": "", "smallIconSprite": "",
                 "iOS": True, "android": True})
    weights += [0, 0]
    # Later versions lean on the newest game.
    if version >= 3:
        weights[:3] = [20, 30, 50]
    return {"adInfo": {"objects": apps, "weightings": weights, "count": len(apps), "forcedOption": -1},
            "captions": CAPTIONS}


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


FULL = dict(anchor_min=(0, 0), anchor_max=(1, 1))
INK = "#3D2C8D"


def node(name, components, children=None, active=True):
    n = {"name": name, "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def label(name, r, size, color="#FFFFFF", bold=True, outline=True, text=""):
    comps = [r, {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": "MiddleCenter",
                 "bold": bold, "wrap": True, "raycastTarget": False}]
    if outline:
        comps.append({"type": "Outline", "effectColor": INK, "effectDistance": 4})
    return node(name, comps)


def close_button(name, r, method):
    return node(name, [r, {"type": "Image", "color": "#FF6B6B", "shape": "Circle", "outlineWidth": 6,
                           "outlineColor": INK, "raycastTarget": True},
                       {"type": "Button", "onClick": [{"target": "#", "method": method, "args": [],
                                                       "component": "CrossPromoPopUp"}]}],
                [label("X", rect(**FULL), 64, outline=False, text="\u00d7")])


def templates():
    canvas = node("CrossPromoCanvas", [rect(**FULL), {"type": "Canvas", "sortingOrder": 40},
                                       {"type": "CanvasScaler", "referenceResolution": [1080, 1920],
                                        "matchWidthOrHeight": 0.5}])
    panel_window = node("PanelWindow", [rect(**FULL)], [
        node("Backdrop", [rect(**FULL), {"type": "Image", "color": "#1B1340AA", "raycastTarget": True}]),
        node("Card", [rect(size=(880, 1360)), {"type": "Image", "color": "#FFFFFF", "shape": "RoundedRectangle",
                                               "cornerRadius": 64, "outlineWidth": 8, "outlineColor": INK}], [
            label("Name", rect(pos=(0, 590), size=(760, 110)), 76, color="#FFFFFF"),
            node("Art", [rect(pos=(0, 20), size=(768, 1024)), {"type": "Image", "color": "#FFFFFF",
                                                               "raycastTarget": False}]),
            node("Play", [rect(pos=(0, -590), size=(600, 140)),
                          {"type": "Image", "color": "#3BB273", "shape": "Capsule", "outlineWidth": 8,
                           "outlineColor": INK, "raycastTarget": True},
                          {"type": "Button"}],
                 [label("Caption", rect(**FULL), 64)]),
            close_button("Close", rect(anchor_min=(1, 1), pos=(-20, -20), size=(130, 130)), "ClosePopup"),
        ]),
    ], active=False)
    slots = []
    for i in range(3):
        slots.append(node(f"Banner{i}", [rect(anchor_min=(0.5, 1), pivot=(0.5, 1), pos=(0, -170 - i * 270),
                                              size=(960, 240)),
                                         {"type": "Image", "color": "#FFFFFF", "raycastTarget": True},
                                         {"type": "Button"}],
                          [label("Name", rect(anchor_min=(0.3, 0), anchor_max=(1, 1), size=(-30, 0)), 64)]))
    triple_window = node("TripleWindow", [rect(**FULL)], [
        node("Backdrop", [rect(**FULL), {"type": "Image", "color": "#1B134066", "raycastTarget": True}]),
        node("Strip", [rect(anchor_min=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0), pos=(0, -40), size=(0, 1040)),
                       {"type": "Image", "color": "#FFFFFF", "shape": "RoundedRectangle", "cornerRadius": 64,
                        "outlineWidth": 8, "outlineColor": INK}], [
            label("Caption", rect(anchor_min=(0.5, 1), pivot=(0.5, 1), pos=(-40, -30), size=(800, 120)), 60,
                  color="#3D2C8D", outline=False),
            *slots,
            close_button("Close", rect(anchor_min=(1, 1), pos=(-90, -85), size=(110, 110)), "ClosePopup"),
        ]),
    ], active=False)
    icon_window = node("IconWindow", [rect(anchor_min=(0, 0.47), pivot=(0, 0.5), pos=(40, 0), size=(230, 230))], [
        node("Icon", [rect(**FULL), {"type": "Image", "color": "#FFFFFF", "raycastTarget": True},
                      {"type": "Button"}]),
        node("Badge", [rect(anchor_min=(0.5, 0), pos=(0, 0), size=(230, 70)),
                       {"type": "Image", "color": "#FF6B6B", "shape": "Capsule", "outlineWidth": 5,
                        "outlineColor": INK, "raycastTarget": False}],
             [label("Caption", rect(**FULL), 40)]),
        close_button("Remove", rect(anchor_min=(1, 1), pos=(-10, -10), size=(70, 70)), "RemoveSmallIcon"),
    ], active=False)
    pnl = node("PNL_CrossPromo", [rect(**FULL), {
        "type": "CrossPromoPopUp",
        "tripleWindow": "#TripleWindow",
        "tripleImages": [f"#TripleWindow/Strip/Banner{i}:Image" for i in range(3)],
        "tripleNames": [f"#TripleWindow/Strip/Banner{i}/Name:Text" for i in range(3)],
        "panelWindow": "#PanelWindow",
        "panelImage": "#PanelWindow/Card/Art:Image",
        "panelButton": "#PanelWindow/Card/Play:Button",
        "panelCaption": "#PanelWindow/Card/Play/Caption:Text",
        "panelName": "#PanelWindow/Card/Name:Text",
        "tripleCaption": "#TripleWindow/Strip/Caption:Text",
        "iconWindow": "#IconWindow",
        "iconImage": "#IconWindow/Icon:Image",
        "iconButton": "#IconWindow/Icon:Button",
        "iconCaption": "#IconWindow/Badge/Caption:Text",
    }], [panel_window, triple_window, icon_window])
    return canvas, pnl


def bundle_files(version):
    files = {}
    for g in GAMES:
        files[f"images/Icon_{g['key']}.png"] = icon(g)
        files[f"images/Banner_{g['key']}.png"] = banner(g)
        files[f"images/Panel_{g['key']}.png"] = panel(g)
    canvas, pnl = templates()
    dump = lambda o: (json.dumps(o, ensure_ascii=False, indent=1, sort_keys=False) + "\n").encode()
    files["PromoData.json"] = dump(promo_data(version))
    files["templates/CrossPromoCanvas.json"] = dump(canvas)
    files["templates/PNL_CrossPromo.json"] = dump(pnl)
    manifest = {"bundle": BUNDLE, "version": version,
                "files": {name: hashlib.sha256(data).hexdigest() for name, data in sorted(files.items())}}
    files["manifest.json"] = dump(manifest)
    return files


def archive(files):
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        for name in ["manifest.json"] + sorted(n for n in files if n != "manifest.json"):
            info = tarfile.TarInfo(name)
            info.size = len(files[name])
            info.mtime = 0
            info.mode = 0o644
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            tar.addfile(info, io.BytesIO(files[name]))
    return out.getvalue()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--version", type=int, default=1)
    ap.add_argument("--out", help="write a store layout for this version under this folder")
    args = ap.parse_args()
    data = archive(bundle_files(args.version))
    if args.out:
        folder = pathlib.Path(args.out) / "prod" / PLUGIN_VERSION / PLATFORM
        folder.mkdir(parents=True, exist_ok=True)
        (folder / BUNDLE).write_bytes(data)
        manifest = {"bundles": {BUNDLE: {"version": args.version, "sha256": hashlib.sha256(data).hexdigest()}}}
        (folder / PLATFORM).write_text(json.dumps(manifest, indent=1) + "\n")
        print(folder / BUNDLE)
    else:
        target = ROOT / "data" / PLATFORM / BUNDLE
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
        print(target)


if __name__ == "__main__":
    main()
