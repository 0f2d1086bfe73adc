#!/usr/bin/env python3
"""Writes the in-round display and the coin bar as panel templates.

Run: python3 tools/gen_hud.py  (writes data/content/templates/ui/HUDPanel.json and CurrencyBar.json)

Layout in interface units of the 1080 x 1920 reference, inside the safe area: the coin counter top
left, the score top centre with the distance bar under it, the pause button top right; the warning
arrow at the right edge, the rescue bar over the rescued animal, the tutorial hints in the sky
above the runner. One palette, shared with the interface gallery.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "data/content/templates/ui"

INK = "#3D2C8D"        # outlines and dark shapes
INK_SOFT = "#3D2C8D66"
CREAM = "#FFF4E0"
WHITE = "#FFFFFF"
ORANGE = "#FF9F1C"
YELLOW = "#FFD23F"
GOLD = "#F4A300"
PINK = "#EF476F"
GREEN = "#3BB273"
TRACK = "#FFFFFFB0"



def loc_lines():
    """LocIDs member -> its line of the string table, read from the game's own list."""
    lines = {}
    for raw in (ROOT / "src/localisation/loc_ids.h").read_text().splitlines():
        raw = raw.strip()
        if "=" in raw and raw.endswith(","):
            name, value = raw[:-1].split("=")
            lines[name.strip()] = int(value)
    return lines


LOC = loc_lines()


def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def at(anchor, pivot, pos, size):
    return rect(anchor, anchor, pivot, pos, size)


def fill_parent(inset=0):
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-2 * inset, -2 * inset])


def image(color, shape="Rectangle", radius=16, outline=0, outline_color=INK, touch=False, **extra):
    c = {"type": "Image", "color": color, "shape": shape, "cornerRadius": radius, "raycastTarget": touch}
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = outline_color
    c.update(extra)
    return c


def text(value, size, color=WHITE, align="MiddleCenter", bold=True, wrap=False):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "language": "en",
            "bold": bold, "raycastTarget": False, "wrap": wrap}


def outline(width=5, color=INK):
    return {"type": "Outline", "effectColor": color, "effectDistance": width}


def shadow(dy=-6, color="#3D2C8D55"):
    return {"type": "Shadow", "effectColor": color, "effectDistance": [0, dy]}


def loc(name):
    return {"type": "UILocTextLabel", "csvLineNo": LOC[name]}


def node(name, components, children=None, active=True):
    n = {"name": name, "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def safe_content(children):
    """The safe area of the screen, and in it the content the panel's transitions move."""
    return node("Safe", [fill_parent(), {"type": "SafeAreaFitter"}], [node("Content", [fill_parent()], children)])


def panel_components(panel_id, extra):
    return [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
            {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
            {"type": "Animator", "controller": "panel_fade", "updateMode": "UnscaledTime"},
            {"type": "Panel", "id": panel_id, "addToNavigationHistory": False}] + extra


# ---- the coin counter ----------------------------------------------------------------------------

def coin_icon(name, pos, diameter):
    return node(name, [at([0, 0.5], [0.5, 0.5], pos, [diameter, diameter]),
                       image(YELLOW, "Circle", outline=max(6, diameter // 11), outline_color=GOLD)],
                [node("Shine", [at([0.5, 0.5], [0.5, 0.5], [-diameter * 0.16, diameter * 0.16],
                                   [diameter * 0.3, diameter * 0.3]),
                                image("#FFFFFFAA", "Circle")])])


def coin_counter(path, extra_label_components, width=330):
    """A pill with a coin at its left end and the balance beside it."""
    return [
        coin_icon("Coin", [58, 0], 92),
        node("Amount", [rect([0, 0], [1, 1], [0, 0.5], [114, 0], [-128, 0]),
                        text("0", 64, align="MiddleLeft")] + [outline(5), shadow(-5)] + extra_label_components),
    ]


# ---- the HUD --------------------------------------------------------------------------------------

BAR_WIDTH = 600


def hud():
    coins = node("Coins", [at([0, 1], [0, 1], [32, -36], [320, 112]),
                           image(INK_SOFT, "Capsule"),
                           {"type": "Animator", "controller": "counter_pop"},
                           {"type": "CoinAnimation"}],
                 coin_counter("Coins", []))

    # Wide enough for six digits, narrow enough to keep clear of the coins and the pause button.
    score = node("Score", [at([0.5, 1], [0.5, 1], [0, -30], [376, 136]),
                           text("0", 100), outline(7), shadow(-8)])

    pause = node("Pause", [at([1, 1], [1, 1], [-32, -32], [120, 120]),
                           image(WHITE, "Circle", outline=8, touch=True),
                           {"type": "Button", "normalColor": WHITE, "pressedColor": "#C8C8D0",
                            "onClick": [{"target": "#", "component": "GameUIController", "method": "Pause"}]},
                           {"type": "UnspammableButton", "timeBetweenPresses": 0.5}],
                 [node("BarLeft", [at([0.5, 0.5], [0.5, 0.5], [-17, 0], [22, 54]), image(INK, "RoundedRectangle", 9)]),
                  node("BarRight", [at([0.5, 0.5], [0.5, 0.5], [17, 0], [22, 54]), image(INK, "RoundedRectangle", 9)])])

    marker = node("HighScoreMarker", [at([0, 0.5], [0.5, 1], [0, -6], [160, 128])], [
        node("Pole", [at([0.5, 1], [0.5, 1], [0, 0], [8, 40]), image(INK, "RoundedRectangle", 4)]),
        node("Pennant", [at([0.5, 1], [0.5, 1], [0, -34], [160, 94]), image(PINK, "RoundedRectangle", 22,
                                                                             outline=5, outline_color=WHITE)], [
            node("Best", [rect([0, 0.5], [1, 1], [0.5, 0.5], [0, -2], [-12, -4]),
                          text("Best", 28), outline(3), loc("HUD_Best")]),
            node("Value", [rect([0, 0], [1, 0.5], [0.5, 0.5], [0, 6], [-12, 0]),
                           text("0", 36), outline(3), {"type": "IntField", "key": "HighScore"}]),
        ]),
    ], active=False)

    bar = node("DistanceBar", [at([0.5, 1], [0.5, 0.5], [0, -212], [BAR_WIDTH, 40]),
                               image(TRACK, "Capsule", outline=5),
                               {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
                                "interactable": False,
                                "fillRect": "#Safe/Content/DistanceBar/FillArea/Fill",
                                "handleRect": "#Safe/Content/DistanceBar/HandleArea/Handle"},
                               {"type": "EnableSwitch", "key": "ShowHighScoreInDistanceBar",
                                "enabledStateObjects": ["#Safe/Content/DistanceBar/HighScoreMarker"]}], [
        node("FillArea", [fill_parent(6)], [
            node("Fill", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), image(ORANGE, "Capsule")]),
        ]),
        marker,
        node("HandleArea", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], [
            node("Handle", [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [0, 0], [132, 60]),
                            image(WHITE, "Capsule", outline=5, outline_color=ORANGE)], [
                node("Current", [fill_parent(), text("0", 36, INK)]),
            ]),
        ]),
        node("Start", [at([0, 0.5], [1, 0.5], [-18, 0], [170, 64]), text("0", 44, align="MiddleRight"),
                       outline(5)]),
        node("End", [at([1, 0.5], [0, 0.5], [18, 0], [170, 64]), text("500", 44, align="MiddleLeft"),
                     outline(5)]),
    ])

    chevron = [node(name, [at([1, 0.5], [0.5, 0.5], [-22, dy], [20, 52]),
                           image(PINK, "RoundedRectangle", 10, outline=4, outline_color=WHITE)])
               for name, dy in (("ChevronTop", 15), ("ChevronBottom", -15))]
    # The chevron's strokes lean towards the edge.
    chevron[0]["rotation"] = [0, 0, 40]
    chevron[1]["rotation"] = [0, 0, -40]
    warning = node("Warning", [at([1, 0.5], [1, 0.5], [-12, 0], [178, 128])], chevron + [
        node("Badge", [at([0, 0.5], [0, 0.5], [0, 0], [128, 128]), image(PINK, "Circle", outline=9,
                                                                         outline_color=WHITE)], [
            node("Mark", [fill_parent(), text("!", 96), outline(4)]),
        ]),
    ], active=False)

    rescue = node("RescueBar", [at([0, 0], [0.5, 0.5], [0, 0], [240, 36]),
                                image(TRACK, "Capsule", outline=5),
                                {"type": "UiFollowWorldObject", "offset": [0, 150, 0]}], [
        node("Fill", [fill_parent(6), image(GREEN, "Capsule", imageType="Filled", fillMethod="Horizontal",
                                            fillAmount=0)]),
        node("Caption", [at([0.5, 1], [0.5, 0], [0, 6], [360, 50]), text("RESCUE", 32), outline(4),
                         loc("RESCUE")]),
    ], active=False)

    def hint(name, line, placeholder):
        return node(name, [fill_parent()], [
            node("Text", [fill_parent(26), text(placeholder, 60, INK, wrap=True), loc(line)]),
        ], active=False)

    hints = node("Hints", [rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, 420], [-80, 200]),
                           image(CREAM + "F0", "RoundedRectangle", 40, outline=8)], [
        hint("SingleTap", "HUD_Tap_To_Jump", "Tap to jump!"),
        hint("Text", "Hint_01", "Hold your finger down longer to jump further!"),
        hint("RapidTap", "HUD_Tap_To_Climb", "Tap again and again to climb!"),
        hint("Text02", "HUD_Grab_Coins", "Grab coins to bring new animals home!"),
    ], active=False)

    # The challenge display, in place of the coins, score and bar: the platform counter, a way out
    # of the level (to its level select) and a way to try it again.
    # The counter sits in a row of its own under the coins and the buttons.
    platforms = node("ChallengeScore", [at([0.5, 1], [0.5, 1], [0, -176], [420, 124]),
                                        image(INK_SOFT, "Capsule")], [
        node("Step", [at([0, 0.5], [0.5, 0.5], [66, 8], [78, 26]), image(ORANGE, "RoundedRectangle", 8,
                                                                       outline=5, outline_color=WHITE)]),
        node("StepLow", [at([0, 0.5], [0.5, 0.5], [50, -22], [52, 20]), image(YELLOW, "RoundedRectangle", 7,
                                                                            outline=4, outline_color=WHITE)]),
        node("Count", [rect([0, 0], [1, 1], [0.5, 0.5], [46, 0], [-120, 0]), text("0 / 0", 66), outline(5),
                       shadow(-5)]),
    ], active=False)
    quit_ = node("ChallengeQuit", [at([1, 1], [1, 1], [-312, -32], [120, 120]),
                                   image(WHITE, "Circle", outline=8, touch=True),
                                   {"type": "Button", "normalColor": WHITE, "pressedColor": "#C8C8D0",
                                    "onClick": [{"target": "#Safe/Content", "component": "UIChallengeScoreUpdater",
                                                 "method": "Reset"}]},
                                   {"type": "UnspammableButton", "timeBetweenPresses": 0.5}],
                 [dict(node("Stroke" + str(i), [at([0.5, 0.5], [0.5, 0.5], [0, 0], [20, 62]),
                                                image(INK, "RoundedRectangle", 9)]), rotation=[0, 0, angle])
                  for i, angle in ((1, 45), (2, -45))], active=False)
    retry = node("ChallengeRetry", [at([1, 1], [1, 1], [-172, -32], [120, 120]),
                                    image(WHITE, "Circle", outline=8, touch=True),
                                    {"type": "Button", "normalColor": WHITE, "pressedColor": "#C8C8D0",
                                     "onClick": [{"target": "#Safe/Content", "component": "UIChallengeScoreUpdater",
                                                  "method": "Rerty"}]},
                                    {"type": "UnspammableButton", "timeBetweenPresses": 0.5}],
                 [node("Ring", [at([0.5, 0.5], [0.5, 0.5], [0, 0], [64, 64]), image(INK, "Circle")]),
                  node("Hole", [at([0.5, 0.5], [0.5, 0.5], [0, 0], [40, 40]), image(WHITE, "Circle")]),
                  node("Gap", [at([0.5, 0.5], [0.5, 0.5], [20, 20], [30, 30]), image(WHITE, "Rectangle")]),
                  dict(node("Head", [at([0.5, 0.5], [0.5, 0.5], [24, 22], [24, 24]),
                                     image(INK, "RoundedRectangle", 4)]), rotation=[0, 0, 45])],
                 active=False)

    safe = safe_content([hints, rescue, coins, score, bar, pause, warning, platforms, quit_, retry])
    safe["children"][0]["components"].append(
        {"type": "UIChallengeScoreUpdater", "textObjects": ["#Safe/Content/ChallengeScore/Count:Text"]})

    controller = {"type": "GameUIController", "distanceInterval": 500, "barWidth": BAR_WIDTH,
                  "coinText": "#Safe/Content/Coins/Amount:Text",
                  "scoreText": "#Safe/Content/Score:Text",
                  "scoreTextRectT": "#Safe/Content/Score:RectTransform",
                  "warning": "#Safe/Content/Warning:RectTransform",
                  "gameUIObjects": ["#Safe/Content/Coins", "#Safe/Content/Score", "#Safe/Content/DistanceBar"],
                  "challengeUIObjects": ["#Safe/Content/ChallengeScore", "#Safe/Content/ChallengeQuit",
                                         "#Safe/Content/ChallengeRetry"],
                  "minBarText": "#Safe/Content/DistanceBar/Start:Text",
                  "maxBarText": "#Safe/Content/DistanceBar/End:Text",
                  "currentBarText": "#Safe/Content/DistanceBar/HandleArea/Handle/Current:Text",
                  "barSlider": "#Safe/Content/DistanceBar:Slider",
                  "highScoreRt": "#Safe/Content/DistanceBar/HighScoreMarker:RectTransform",
                  "rescueBar": "#Safe/Content/RescueBar",
                  "rescueBarFill": "#Safe/Content/RescueBar/Fill:Image",
                  "FTUEHierarchy": "#Safe/Content/Hints",
                  "FTUESingleTap": "#Safe/Content/Hints/SingleTap",
                  "FTUERapidTap": "#Safe/Content/Hints/RapidTap",
                  "FTUEText": "#Safe/Content/Hints/Text",
                  "FTUEText02": "#Safe/Content/Hints/Text02"}
    return {"name": "HUDPanel", "active": False, "components": panel_components("HUD", [controller]),
            "children": [safe]}


def currency_bar():
    # Where the run's coin counter is, so the balance stays in place from the menu into a run.
    pill = node("Balance", [at([0, 1], [0, 1], [32, -36], [320, 112]), image(INK_SOFT, "Capsule")],
                coin_counter("Balance", [{"type": "UICurrency"}]))
    safe = safe_content([pill])
    return {"name": "CurrencyBar", "active": False, "components": panel_components("Currency", []),
            "children": [safe]}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, tree in (("HUDPanel", hud()), ("CurrencyBar", currency_bar())):
        (OUT / f"{name}.json").write_text(json.dumps(tree, indent=1, ensure_ascii=False) + "\n")
        print(f"wrote {OUT / name}.json")


if __name__ == "__main__":
    main()
