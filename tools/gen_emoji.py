#!/usr/bin/env python3
"""Writes the emoji content: the pictures (drawn in the interface's own shapes, one template each),
the bubble that carries one over an animal with its animator, and the emoji interface (the layer
the bubbles live on and the trophy panel), under data/content/templates/emoji/.

Run: python3 tools/gen_emoji.py
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from gen_ui import INK, CREAM, GREEN, PINK, ORANGE, YELLOW, VIOLET, BLUE, obj, rect, stretch, image, \
    text_components  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "data/content/templates/emoji"
ANIMATORS = ROOT / "data/content/animators"
ANIMATIONS = ROOT / "data/content/animations"
GOLD = "#F4A300"
WHITE = "#FFFFFF"

# Name, picture template, how it is won (English; translated through the English-keyed table).
EMOJIS = [
    ("Coin", "Emoji_Coin", "Pick up the first coin of a run."),
    ("MoneyBag", "Emoji_MoneyBag", "Collect 15 coins in one run."),
    ("Confetti", "Emoji_Confetti", "Reach the finish flag of a challenge."),
]


def at(pos, size, rot=None):
    n = rect((0.5, 0.5), None, pos, size)
    return n


def piece(name, pos, size, colour, shape="RoundedRectangle", radius=12, outline=0, outline_color=INK, rot=None):
    o = obj(name, [rect((0.5, 0.5), None, pos, size), image(colour, shape, radius, outline, outline_color)])
    if rot:
        o["rotation"] = [0, 0, rot]
    return o


def glyph(name, text, pos, size, colour, box=(120, 120), font=None, outline=None):
    comps = [rect((0.5, 0.5), None, pos, box)] + text_components(size, colour, "MiddleCenter", outline, False, None,
                                                                  text, wrap=False)
    if font:
        comps[1]["font"] = font
    return obj(name, comps)


def picture(name, parts):
    """A picture in a 160 x 160 box, centred in whatever holds it."""
    return obj(name, [rect((0.5, 0.5), None, (0, 0), (160, 160))], parts)


def coin():
    return picture("Emoji_Coin", [
        piece("Rim", (0, 0), (150, 150), YELLOW, "Circle", outline=12, outline_color=GOLD),
        piece("Face", (0, 0), (96, 96), "#FFE27A", "Circle", outline=6, outline_color=GOLD),
        glyph("Star", "★", (0, 2), 70, GOLD, font="Noto Sans CJK JP"),
        piece("Shine", (-38, 40), (30, 30), "#FFFFFFCC", "Circle"),
        piece("Glint", (44, 44), (14, 14), WHITE, "Circle"),
    ])


def money_bag():
    sack, dark = "#C8915A", "#8A5A34"
    return picture("Emoji_MoneyBag", [
        piece("Tuft", (0, 58), (84, 40), sack, "Capsule", outline=6, outline_color=dark),
        piece("Body", (0, -14), (138, 124), sack, "Circle", outline=7, outline_color=dark),
        piece("Neck", (0, 38), (58, 22), dark, "Capsule"),
        glyph("Sign", "$", (0, -16), 76, GREEN, outline=WHITE),
        piece("CoinBack", (52, -56), (46, 46), YELLOW, "Circle", outline=5, outline_color=GOLD),
        piece("CoinFront", (30, -64), (46, 46), YELLOW, "Circle", outline=5, outline_color=GOLD),
    ])


def confetti():
    pieces = [
        piece("Cone", (-26, -30), (56, 118), PINK, "RoundedRectangle", 18, outline=6, outline_color=INK, rot=-38),
        piece("Stripe1", (-20, -24), (60, 12), YELLOW, "Capsule", rot=-38 + 90),
        piece("Stripe2", (-40, -50), (46, 12), YELLOW, "Capsule", rot=-38 + 90),
        piece("Burst", (30, 30), (46, 46), "#FFFFFF00", "Circle"),
    ]
    bits = [((20, 62), (14, 28), BLUE, 20), ((52, 46), (14, 28), YELLOW, -30), ((62, 12), (14, 28), GREEN, 60),
            ((34, 72), (12, 12), PINK, None), ((70, 62), (12, 12), ORANGE, None), ((4, 48), (12, 24), VIOLET, -10),
            ((58, -14), (12, 12), BLUE, None), ((-6, 74), (12, 12), YELLOW, None)]
    for i, (pos, size, colour, rot) in enumerate(bits):
        pieces.append(piece(f"Bit{i}", pos, size, colour, "Circle" if rot is None else "RoundedRectangle", 4,
                            rot=rot))
    return picture("Emoji_Confetti", pieces)


def bubble():
    return obj("EmojiBubble", [
        rect((0.5, 0), None, (0, 0), (220, 220), pivot=(0.5, 0)),
        {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
        {"type": "Animator", "controller": "emoji_bubble"},
        {"type": "EmojiPopup", "animator": "#:Animator", "idleTime": 2.5, "emojiImage": "#Picture",
         "rectTransform": "#:RectTransform"},
    ], [
        piece("Tail", (-44, 24), (56, 56), WHITE, "RoundedRectangle", 10, outline=8, rot=45),
        piece("Bubble", (0, 124), (200, 200), WHITE, "Circle", outline=8),
        piece("TailCover", (-36, 38), (52, 40), WHITE, "RoundedRectangle", 10, rot=45),
        obj("Picture", [rect((0.5, 0.5), None, (0, 124), (160, 160))]),
    ])


def english(text, size, color=WHITE, outline=INK, wrap=True):
    comps = text_components(size, color, "MiddleCenter", outline, True, None, text, wrap=wrap)
    comps[0]["font"] = "Noto Sans"
    comps.append({"type": "LocalisationStringFinder", "EnglishVersion": text})
    return comps


def trophy_panel():
    path = "#TrophyPanel/Safe"
    trophies = []
    for i, (name, pic, how) in enumerate(EMOJIS):
        x = (i - 1) * 270
        trophies.append(obj(name, [
            rect((0.5, 0.5), None, (x, 120), (240, 300)),
            image("#FFFFFF01", "RoundedRectangle", 40, raycast=True),
            {"type": "Button", "normalColor": WHITE, "pressedColor": "#D0C8E0", "disabledColor": "#FFFFFF",
             "targetGraphic": f"{path}/Card/Trophies/{name}/Medal:Image", "onClick": []},
            {"type": "EmojiTrophy", "infoPanel": f"{path}/Card/Info:EmojiTrophyInfo", "emojiName": name,
             "unlockText": how, "button": f"{path}/Card/Trophies/{name}:Button",
             "lockedCover": f"{path}/Card/Trophies/{name}/Locked"},
        ], [
            dict(piece("Medal", (0, 30), (220, 220), SOFT_BLUE[i % 3], "Circle", outline=8),
                 components=[rect((0.5, 0.5), None, (0, 30), (220, 220)),
                             image(SOFT_BLUE[i % 3], "Circle", outline=8),
                             {"type": "ImageColorVariant", "categoryIndex": 0,
                              "variants": [{"colorIndex": 0, "myColor": SOFT_BLUE[i % 3]}]}]),
            obj("Picture", [rect((0.5, 0.5), None, (0, 30), (160, 160))], [{"name": "Art", "template": pic}]),
            obj("Name", [rect((0.5, 0.5), None, (0, -120), (250, 60))] + english(name, 38, INK, None, wrap=False)),
            obj("Locked", [rect((0.5, 0.5), None, (0, 30), (220, 220)), image("#2A2150D8", "Circle")], [
                glyph("Mark", "?", (0, 0), 110, "#FFF4E0", box=(160, 160))]),
        ]))
    info = obj("Info", [rect((0.5, 0.5), None, (0, -300), (780, 300)), image("#F3E9FF", radius=40, outline=6),
                        {"type": "EmojiTrophyInfo", "header": f"{path}/Card/Info/Header:Text",
                         "info": f"{path}/Card/Info/Text:Text"}], [
        obj("Header", [rect((0.5, 0.5), None, (0, 80), (720, 90))] + english("Coin", 56, WHITE, INK, wrap=False)),
        obj("Text", [rect((0.5, 0.5), None, (0, -40), (720, 150))] + english("", 42, INK, None)),
    ], active=False)
    hint = obj("Hint", [rect((0.5, 0.5), None, (0, -300), (760, 120))] +
               english("Not yet collected", 40, "#6B5B4E", None))
    close = obj("Close", [rect((1, 1), None, (-30, -30), (120, 120)), image(PINK, "Circle", raycast=True, outline=6),
                          {"type": "Button", "normalColor": WHITE, "pressedColor": "#D0C8E0",
                           "onClick": [{"target": "#TrophyPanel", "component": "EmojiTrophyPanel", "method": "Close"}]},
                          {"type": "AndroidBack", "bypassPopup": True}], [
        piece("Stroke1", (0, 0), (18, 64), WHITE, "Capsule", rot=45),
        piece("Stroke2", (0, 0), (18, 64), WHITE, "Capsule", rot=-45),
    ])
    card = obj("Card", [rect((0.5, 0.5), None, (0, 0), (900, 1040)), image(CREAM, radius=64, outline=8)], [
        obj("Ribbon", [rect((0.5, 0.5), None, (0, 460), (620, 150)), image(VIOLET, "Capsule", outline=8)],
            [obj("Title", [stretch(20)] + english("Emoji Trophies", 64))]),
        obj("Trophies", [stretch(0)], trophies),
        hint, info, close,
    ])
    return obj("TrophyPanel", [
        stretch(0), {"type": "Canvas", "sortingOrder": 32},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        {"type": "EmojiTrophyPanel", "trophies": [f"{path}/Card/Trophies/{n}:EmojiTrophy" for n, _, _ in EMOJIS]},
    ], [obj("Dim", [stretch(0), image("#1B1340C0", "Rectangle", 0, raycast=True)]),
        obj("Safe", [stretch(0), {"type": "SafeAreaFitter"}], [card])])


SOFT_BLUE = ["#FFE8A8", "#D8F0C8", "#FFD6E0"]


def emoji_ui():
    bubbles = obj("Bubbles", [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 9},
                              {"type": "CanvasScaler", "referenceResolution": [1080, 1920],
                               "matchWidthOrHeight": 0.5}])
    return {"name": "EmojiUI", "children": [bubbles, trophy_panel()]}


def animator():
    def both(path, field, keys, component=None):
        t = {"path": path, "field": field, "keys": keys}
        if component:
            t["component"] = component
        return t

    def scale(keys):
        return [both("", "localScale.x", keys), both("", "localScale.y", keys)]

    alpha = lambda keys: both("", "alpha", keys, "CanvasGroup")
    clips = {
        "emoji_hidden": {"length": 0.1, "tracks": [alpha([[0, 0, 0, 0]])] + scale([[0, 0.2, 0, 0]])},
        "emoji_pop_in": {"length": 0.3, "tracks": [alpha([[0, 0, 0, 0], [0.12, 1, 0, 0]])] +
                         scale([[0, 0.2, 0, 0], [0.18, 1.15, 0, 0], [0.3, 1, 0, 0]])},
        "emoji_shown": {"length": 0.1, "tracks": [alpha([[0, 1, 0, 0]])] + scale([[0, 1, 0, 0]])},
        "emoji_fade_out": {"length": 0.35, "tracks": [alpha([[0, 1, 0, 0], [0.35, 0, 0, 0]])] +
                           scale([[0, 1, 0, 0], [0.35, 0.75, 0, 0]]),
                           "events": [{"time": 0.35, "method": "ReturnToStack"}]},
    }
    ctrl = {"parameters": [{"name": "PopIn", "type": "Trigger"}, {"name": "FadeOut", "type": "Trigger"}],
            "defaultState": "Hidden",
            "anyStateTransitions": [{"to": "PopIn", "conditions": [{"parameter": "PopIn", "mode": "Trigger"}]},
                                    {"to": "FadeOut", "conditions": [{"parameter": "FadeOut", "mode": "Trigger"}]}],
            "states": [{"name": "Hidden", "clip": "emoji_hidden"},
                       {"name": "PopIn", "clip": "emoji_pop_in", "transitions": [{"to": "Shown", "exitTime": 1}]},
                       {"name": "Shown", "clip": "emoji_shown"},
                       {"name": "FadeOut", "clip": "emoji_fade_out"}]}
    return clips, ctrl


def write(path, data):
    path.write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for tree in (coin(), money_bag(), confetti(), bubble()):
        write(OUT / f"{tree['name']}.json", tree)
    write(OUT / "EmojiUI.json", emoji_ui())
    clips, ctrl = animator()
    for name, clip in clips.items():
        write(ANIMATIONS / f"{name}.json", clip)
    write(ANIMATORS / "emoji_bubble.json", ctrl)
    print(f"wrote {len(EMOJIS)} emoji pictures, the bubble, the emoji interface and the bubble's animator")


if __name__ == "__main__":
    main()
