#!/usr/bin/env python3
"""Writes the first-time layer (the FTUE panel): the sanctuary's explanation panels, shown one at a
time by UIFTUEManager, each with a picture, a title, a message and one button.

    tools/gen_ftue.py    # rewrites data/content/templates/ui/FTUEPanel.json; then run tools/gen_ui.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_ui as ui  # noqa: E402
from gen_ui import obj, rect, stretch, image, call, INK, CARD, GREEN, PINK, ORANGE, BLUE, YELLOW, VIOLET, DIM  # noqa

OUT = os.path.join(ui.TEMPLATES, "FTUEPanel.json")
NOTIFIER = "#:UIFTUENotifier"


def english(size, color, text, outline=None, bold=True):
    comps = ui.text_components(size, color, "MiddleCenter", outline, outline is not None, None, text, True, bold)
    comps[0]["font"] = "Noto Sans"  # the string service swaps in each language's own face
    comps.append({"type": "LocalisationStringFinder"})
    return comps


def notify(method):
    return call("#", method, [], "UIFTUENotifier")


def picture(kind):
    """A small drawing per panel, from the interface's own shapes."""
    if kind == "home":
        return [obj("Sun", [rect((0.5, 0.5), None, (150, 60), (110, 110)), image(YELLOW, "Circle", outline=6)]),
                obj("Hill", [rect((0.5, 0.5), None, (0, -60), (520, 150)), image(GREEN, "Capsule", outline=6)]),
                obj("Roof", [rect((0.5, 0.5), None, (-90, 10), (120, 120)), image(PINK, radius=14, outline=6)]),
                obj("Hut", [rect((0.5, 0.5), None, (-90, -40), (130, 90)), image(CARD, radius=10, outline=6)])]
    if kind == "gift":
        return [obj("Box", [rect((0.5, 0.5), None, (0, -30), (220, 170)), image(PINK, radius=20, outline=8)]),
                obj("Lid", [rect((0.5, 0.5), None, (0, 70), (260, 60)), image(PINK, radius=16, outline=8)]),
                obj("Ribbon", [rect((0.5, 0.5), None, (0, 0), (50, 240)), image(YELLOW, radius=8, outline=6)])]
    if kind == "coins":
        return [obj(f"Coin {i}", [rect((0.5, 0.5), None, (-150 + 150 * i, (i % 2) * 40 - 20), (130, 130)),
                                  image(YELLOW, "Circle", outline=8, outline_color=ORANGE)],
                    [obj("Shine", [stretch(30)] + ui.text_components(60, "#FFFFFF", "MiddleCenter", ORANGE, False,
                                                                      None, "★"))]) for i in range(3)]
    if kind == "cage":
        bars = [obj(f"Bar {i}", [rect((0.5, 0.5), None, (-80 + 40 * i, -10), (16, 200)), image(INK, "Capsule")])
                for i in range(5)]
        return [obj("Back", [rect((0.5, 0.5), None, (0, -10), (240, 220)), image(ORANGE, radius=30, outline=8)])] + \
            bars + [obj("Top", [rect((0.5, 0.5), None, (0, 105), (280, 40)), image(INK, "Capsule")])]
    if kind == "friend":
        def mouth(side):
            m = obj(f"Mouth {side}", [rect((0.5, 0.5), None, (side * 17, -56), (44, 16)), image(INK, "Capsule")])
            m["rotation"] = [0, 0, 28 * side]
            return m
        return [obj("Ear L", [rect((0.5, 0.5), None, (-80, 85), (90, 90)), image(ORANGE, "Circle", outline=8)]),
                obj("Ear R", [rect((0.5, 0.5), None, (80, 85), (90, 90)), image(ORANGE, "Circle", outline=8)]),
                obj("Face", [rect((0.5, 0.5), None, (0, -5), (220, 210)), image(ORANGE, "Circle", outline=8)],
                    [obj("Eye L", [rect((0.5, 0.5), None, (-42, 22), (28, 40)), image(INK, "Capsule")]),
                     obj("Eye R", [rect((0.5, 0.5), None, (42, 22), (28, 40)), image(INK, "Capsule")]),
                     obj("Cheek L", [rect((0.5, 0.5), None, (-70, -25), (40, 28)), image(PINK + "AA", "Capsule")]),
                     obj("Cheek R", [rect((0.5, 0.5), None, (70, -25), (40, 28)), image(PINK + "AA", "Capsule")]),
                     obj("Nose", [rect((0.5, 0.5), None, (0, -18), (34, 24)), image(INK, "Capsule")]),
                     mouth(-1), mouth(1)]),
                obj("Left", [rect((0.5, 0.5), None, (-220, 0), (90, 90))] +
                    ui.text_components(90, VIOLET, "MiddleCenter", None, False, None, "‹")),
                obj("Right", [rect((0.5, 0.5), None, (220, 0), (90, 90))] +
                    ui.text_components(90, VIOLET, "MiddleCenter", None, False, None, "›"))]
    raise SystemExit(f"gen_ftue: no picture {kind}")


def ftue_panel(number, kind, colour, title, message, caption, calls):
    card = obj("Card", [rect((0.5, 0.5), None, (0, -40), (900, 1180)), image(CARD, radius=64, outline=8)], [
        obj("Ribbon", [rect((0.5, 0.5), None, (0, 520), (800, 170)), image(colour, "Capsule", outline=8)],
            [obj("Title", [stretch(24)] + english(58, "#FFFFFF", title, outline=INK))]),
        obj("Art", [rect((0.5, 0.5), None, (0, 220), (600, 300)), image(ui.SOFT, radius=48)], picture(kind)),
        obj("Message", [rect((0.5, 0.5), None, (0, -130), (780, 330))] + english(46, INK, message, bold=False)),
        ui.button("Button", caption, (0, -440), (560, 150), GREEN, calls, 54),
    ])
    return obj(f"Panel{number}", [stretch(0)], [card], active=False)


PANELS = [
    (1, "home", GREEN, "Welcome to your sanctuary!",
     "The animals you rescue live here and earn coins for you. Let's start with your first run!",
     None, [notify("CloseFTUEPanel")]),
    (2, "gift", VIOLET, "What a run!", "Your animals are happy to see you back. They have a gift for you.",
     None, [notify("ShowPanel3")]),
    (3, "coins", ORANGE, "800 coins for you!", "Spend coins to rescue new animals and to upgrade your habitats.",
     "Claim", [notify("FinishPanel3")]),
    (4, "cage", BLUE, "Rescue an animal",
     "Each rescue brings a new friend home to your sanctuary. Let's rescue one now!", "RESCUE",
     [notify("FinishPanel4")]),
    (5, "friend", PINK, "Your first friend!", "Swipe left and right to visit your other habitats.", "Confirm_Okay",
     [notify("CloseFTUEPanel")]),
]
BUTTON_ENGLISH = {1: "Let's go!", 2: "Open it"}


def build():
    panels = []
    for number, kind, colour, title, message, caption, calls in PANELS:
        p = ftue_panel(number, kind, colour, title, message, caption, calls)
        if caption is None:
            # A caption only the English-keyed table has.
            label = p["children"][0]["children"][3]["children"][0]
            label["components"] = [label["components"][0]] + english(54, "#FFFFFF", BUTTON_ENGLISH[number], outline=INK)
        panels.append(p)
    refs = {f"panel{n}": f"#Safe/Content/Panel{n}" for n, *_ in PANELS}
    root = ui.panel("FTUE", panels, history=False, controller="panel_fade", dim=DIM,
                    extra=[dict({"type": "UIFTUEManager"}, **refs), {"type": "UIFTUENotifier"}])
    root["name"] = "FTUEPanel"  # a template is named after its file; the interface places it as "FTUE"
    return ui.with_click_sounds(root)


def main():
    ui.write(OUT, build())


if __name__ == "__main__":
    main()
