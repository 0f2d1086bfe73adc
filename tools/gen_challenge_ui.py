"""The challenge screens, written by gen_challenge.py: one level select per series (a button per
level: locked, the one to play now with its border, completed), the card a first win shows, and
the level buttons' animator. They sit on their own canvas above the interface and the services'
overlay, whose buttons belong to the menu they cover (ChallengeUI.json).
"""
import json

import gen_challenge as gc
from gen_ui import INK, CREAM, GREEN, PINK, ORANGE, YELLOW, VIOLET, BLUE, obj, rect, stretch, image, \
    text_components, call, round_button

OUT = gc.OUT
SERIES = {
    gc.LAVA: {"title": "Floor is Lava", "short": "Lava", "sky": "#4A1A2E", "band": "#B8381E", "plate": ORANGE,
              "done": YELLOW, "name": "Lava"},
    gc.CAVE: {"title": "Crystal Cave", "short": "Cave", "sky": "#16203A", "band": "#2A3858", "plate": BLUE,
              "done": "#6FD3C8", "name": "Cave"},
}
COLUMNS = 3
CELL = 220
GAP = 56


def english(text, size, color="#FFFFFF", outline=INK, wrap=True):
    comps = text_components(size, color, "MiddleCenter", outline, True, None, text, wrap=wrap)
    comps[0]["font"] = "Noto Sans"
    comps.append({"type": "LocalisationStringFinder", "EnglishVersion": text})
    return comps


def padlock():
    """A badge with a padlock, the look of a locked level."""
    cream = "#FFF4E0"
    return obj("Lock", [rect((1, 1), None, (-34, -34), (92, 92)), image(INK, "Circle", outline=5,
                                                                         outline_color=cream)], [
        obj("ShackleTop", [rect((0.5, 0.5), None, (0, 22), (40, 10)), image(cream, "Capsule")]),
        obj("ShackleLeft", [rect((0.5, 0.5), None, (-15, 12), (10, 28)), image(cream, "Capsule")]),
        obj("ShackleRight", [rect((0.5, 0.5), None, (15, 12), (10, 28)), image(cream, "Capsule")]),
        obj("Body", [rect((0.5, 0.5), None, (0, -10), (52, 38)), image(cream, "RoundedRectangle", 8)]),
        obj("Hole", [rect((0.5, 0.5), None, (0, -9), (9, 16)), image(INK, "Capsule")]),
    ])


def tick(colour):
    """A badge with a tick, the look of a completed level."""
    return obj("Done", [rect((1, 1), None, (-34, -34), (92, 92)), image(colour, "Circle", outline=6)], [
        dict(obj("Short", [rect((0.5, 0.5), None, (-12, -4), (16, 34)), image(INK, "Capsule")]),
             rotation=[0, 0, 45]),
        dict(obj("Long", [rect((0.5, 0.5), None, (9, 4), (16, 56)), image(INK, "Capsule")]),
             rotation=[0, 0, -38]),
    ])


def level_button(series, k, index, count):
    s = SERIES[series]
    rows = (count + COLUMNS - 1) // COLUMNS
    row, col = divmod(index, COLUMNS)
    x = (col - (COLUMNS - 1) / 2) * (CELL + GAP)
    y = ((rows - 1) / 2 - row) * (CELL + GAP)
    name = f"Level{k.number:02d}"
    path = f"{s['name']}Select/Safe/Grid/{name}"
    # The border of the level to play now sits behind the plate; the plate takes the button's tint.
    return obj(name, [
        rect((0.5, 0.5), None, (x, y), (CELL, CELL)),
        image("#FFFFFF01", "RoundedRectangle", 54, raycast=True),
        {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0", "disabledColor": "#8E86A0",
         "targetGraphic": f"#{path}/Plate:Image", "onClick": []},
        {"type": "Animator", "controller": "challenge_level_button", "updateMode": "UnscaledTime"},
        {"type": "EnterChallengeLevel", "levelPrefab": k.name, "challengeType": series,
         "m_anim": f"#{path}:Animator", "unlockedBorder": f"#{path}/Border", "timer": f"#{path}/Timer",
         "lockIcon": f"#{path}/Lock", "completedIcon": f"#{path}/Done"},
    ], [
        obj("Border", [rect((0.5, 0.5), None, (0, 0), (CELL + 40, CELL + 40)),
                       image(YELLOW, "RoundedRectangle", 70, outline=6, outline_color="#FFFFFF")], active=False),
        obj("Plate", [rect((0.5, 0.5), None, (0, 0), (CELL, CELL)),
                      image(s["plate"], "RoundedRectangle", 54, outline=8)]),
        obj("Number", [rect((0.5, 0.5), None, (0, 8), (CELL - 20, CELL - 40))] +
            text_components(120, "#FFFFFF", "MiddleCenter", INK, True, None, str(k.number), wrap=False)),
        padlock(),
        tick(s["done"]),
        obj("Timer", [rect((0.5, 0), None, (0, 30), (180, 50))] +
            text_components(34, "#FFFFFF", "MiddleCenter", INK, False, None, "", wrap=False), active=False),
    ])


def trophy_button(path):
    """Opens the emoji trophy panel: a round button with a smiling face."""
    return obj("Trophies", [
        rect((1, 1), None, (-110, -280), (130, 130)), image(YELLOW, "Circle", raycast=True, outline=6),
        {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0",
         "onClick": [call(path, "OnPress", [], "OpenEmojiPopup")]},
        {"type": "OpenEmojiPopup", "panelPath": "EmojiUI/TrophyPanel"},
    ], [
        obj("EyeLeft", [rect((0.5, 0.5), None, (-20, 14), (16, 24)), image(INK, "Capsule")]),
        obj("EyeRight", [rect((0.5, 0.5), None, (20, 14), (16, 24)), image(INK, "Capsule")]),
        obj("Smile", [rect((0.5, 0.5), None, (0, -18), (56, 26)), image(INK, "Capsule")]),
        obj("SmileTop", [rect((0.5, 0.5), None, (0, -10), (60, 20)), image(YELLOW, "Rectangle", 0)]),
    ])


def level_select(series, ks):
    s = SERIES[series]
    other = gc.CAVE if series == gc.LAVA else gc.LAVA
    select = f"#{s['name']}Select"
    tabs = []
    for i, t in enumerate((gc.LAVA, gc.CAVE)):
        here = t == series
        tabs.append(obj(f"Tab{SERIES[t]['name']}", [
            rect((0.5, 1), None, ((i - 0.5) * 440, -460), (420, 116)),
            image(SERIES[t]["plate"] if here else "#FFFFFF40", "Capsule", outline=6, raycast=not here),
        ] + ([] if here else [{"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0",
                               "onClick": [call(select, "OpenSeries", [int(t == gc.CAVE) + 1],
                                                "ChallengeModeLevelSelect")]}]),
            [obj("Caption", [stretch(12)] + english(SERIES[t]["short"], 56))]))
    # Under the hint, centred in what is left above the bottom margin.
    rows = (len(ks) + COLUMNS - 1) // COLUMNS
    height = rows * CELL + (rows - 1) * GAP
    grid = obj("Grid", [rect((0.5, 1), None, (0, -700 - height / 2), (COLUMNS * CELL + (COLUMNS - 1) * GAP, height))],
               [level_button(series, k, i, len(ks)) for i, k in enumerate(ks)])
    decor = []
    for j in range(7):
        decor.append(obj(f"Blob{j}", [rect((0, 0), None, (80 + j * 160, 60 + (j % 3) * 50), (220, 220)),
                                     image(s["band"], "Circle")]))
    return obj(f"{s['name']}Select", [
        stretch(0), image(s["sky"], "Rectangle", 0, raycast=True),
        {"type": "ChallengeModeLevelSelect", "challengeModeType": series},
    ], decor + [
        obj("Safe", [stretch(0), {"type": "SafeAreaFitter"}], [
            obj("Header", [rect((0.5, 1), None, (0, -280), (620, 170)), image(s["band"], "Capsule", outline=8)],
                [obj("Title", [stretch(24)] + english(s["title"], 72))]),
            obj("Hint", [rect((0.5, 1), None, (0, -600), (900, 110))] +
                text_components(42, CREAM, "MiddleCenter", None, False, "COMPLETE_CHALLANGES_TO_EARN_NEW_CHARACTERS",
                                bold=False)),
            grid,
            round_button("Back", "‹", (110, -280), PINK, [call(select, "Close", [], "ChallengeModeLevelSelect")],
                         anchor=(0, 1), back=True),
            trophy_button(f"{select}/Safe/Trophies"),
        ] + tabs),
    ])


def win_card(series):
    s = SERIES[series]
    path = f"#{s['name']}Win"
    return obj(f"{s['name']}Win", [
        stretch(0), image("#1B1340C0", "Rectangle", 0, raycast=True),
        {"type": "ChallengeWinCard", "challengeType": series,
         "characterName": f"{path}/Card/Character:Text", "confirmButton": f"{path}/Card/Awesome:Button"},
    ], [
        obj("Card", [rect((0.5, 0.5), None, (0, 0), (880, 900)), image(CREAM, radius=64, outline=8)], [
            obj("Ribbon", [rect((0.5, 0.5), None, (0, 400), (780, 160)), image(s["plate"], "Capsule", outline=8)],
                [obj("Title", [stretch(20)] + english("Level complete!", 66))]),
            obj("Star", [rect((0.5, 0.5), None, (0, 140), (260, 260)), image(YELLOW, "Circle", outline=10)], [
                obj("Glyph", [stretch(0)] + text_components(170, "#FFFFFF", "MiddleCenter", INK, False, None, "★"))]),
            obj("You", [rect((0.5, 0.5), None, (0, -70), (760, 90))] +
                english("You won a new animal:", 46, INK, None)),
            obj("Character", [rect((0.5, 0.5), None, (0, -170), (760, 110))] +
                text_components(72, "#FFFFFF", "MiddleCenter", INK, True, None, "", wrap=False)),
            obj("Awesome", [rect((0.5, 0.5), None, (0, -340), (460, 150)), image(GREEN, "Capsule", raycast=True,
                                                                                  outline=6),
                            {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0", "onClick": []}],
                [obj("Caption", [stretch(18)] + text_components(64, "#FFFFFF", "MiddleCenter", INK, True,
                                                                 "AWESOME"))]),
        ]),
    ])


def animator():
    def scale(path, keys):
        return [{"path": path, "field": "localScale.x", "keys": keys},
                {"path": path, "field": "localScale.y", "keys": keys}]
    clips = {
        "challenge_level_idle": {"length": 0.1, "tracks": scale("Done", [[0, 0, 0, 0]]) + scale("", [[0, 1, 0, 0]])},
        "challenge_level_unlocked_idle": {"length": 0.1, "tracks": scale("Done", [[0, 1, 0, 0]]) +
                                          scale("", [[0, 1, 0, 0]])},
        "challenge_level_unlock": {"length": 0.7, "tracks": scale("Done", [[0, 0, 0, 0], [0.35, 1.35, 0, 0],
                                                                           [0.7, 1, 0, 0]]) +
                                   scale("", [[0, 1, 0, 0], [0.2, 1.12, 0, 0], [0.45, 0.96, 0, 0], [0.7, 1, 0, 0]])},
    }
    ctrl = {"defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "challenge_level_idle"},
        {"name": "Unlock", "clip": "challenge_level_unlock", "transitions": [{"to": "Unlocked_Idle", "exitTime": 1}]},
        {"name": "Unlocked_Idle", "clip": "challenge_level_unlocked_idle"},
    ]}
    return clips, ctrl


def write(levels):
    root = obj("ChallengeUI", [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 31},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    ], [level_select(series, ks) for series, ks in levels.items()] + [win_card(series) for series in levels])
    (OUT / "ChallengeUI.json").write_text(json.dumps(root, indent=1, ensure_ascii=False) + "\n")
    clips, ctrl = animator()
    for name, clip in clips.items():
        (gc.ANIMATIONS / f"{name}.json").write_text(json.dumps(clip, indent=1) + "\n")
    (gc.ANIMATORS / "challenge_level_button.json").write_text(json.dumps(ctrl, indent=1) + "\n")
