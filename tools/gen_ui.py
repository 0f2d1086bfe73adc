#!/usr/bin/env python3
"""Writes the interface's panels, popup layouts and their animations.

One palette and one set of shapes for every screen: bold rounded cards with an ink outline,
white outlined titles, capsule buttons. Layouts use the 1080 x 1920 reference canvas and keep
their content inside a safe-area frame with a margin.

    tools/gen_ui.py        # rewrites data/content/templates/ui/*.json and the panel animators
"""
import json
import os
import re
import sys

import gen_ui_eor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "data", "content")
TEMPLATES = os.path.join(CONTENT, "templates", "ui")

INK = "#3D2C8D"
CREAM = "#FFF4E0"
CARD = "#FFFFFF"
SOFT = "#F3E9FF"
GREEN = "#3BB273"
PINK = "#EF476F"
ORANGE = "#FF9F1C"
BLUE = "#118AB2"
YELLOW = "#FFD23F"
VIOLET = "#9B5DE5"
DIM = "#1B134099"
MUTED = "#6B5B4E"

PANEL_IDS = ["MainMenu", "HUD", "EOR", "Popups", "Settings", "CharacterSelect", "Currency", "CharacterDetails",
             "Pause", "TitleScreen", "Nav", "CharacterUnlock", "FTUE"]
POPUP_IDS = ["Default", "YesNo", "BuyPowerup", "FPP", "RateMe", "WatchAd", "Claim", "BuyCharacter", "RateMe_1",
             "RateMe_2", "Upgrade", "Level_up"]


def loc_ids():
    text = open(os.path.join(ROOT, "src", "localisation", "loc_ids.h"), encoding="utf-8").read()
    return {m.group(1): int(m.group(2)) for m in re.finditer(r"^\s+(\w+) = (\d+),", text, re.M)}


LOC = loc_ids()


def loc(name):
    if name not in LOC:
        raise SystemExit(f"gen_ui: no string id {name} in src/localisation/loc_ids.h")
    return LOC[name]


# ---- building blocks -----------------------------------------------------------------------

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max if anchor_max else anchor_min), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def obj(name, components, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def image(color, shape="RoundedRectangle", radius=40, outline=0, outline_color=INK, raycast=False):
    c = {"type": "Image", "color": color, "shape": shape, "cornerRadius": radius, "raycastTarget": raycast}
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = outline_color
    return c


# Symbols drawn as text come from the font families that have them.
GLYPH_FONTS = {"★": "Noto Sans CJK JP", "●": "Noto Sans CJK JP", "♥": "Noto Sans CJK JP", "▶": "Noto Sans CJK JP",
               "⚡": "Noto Sans Symbols2", "⌂": "Noto Sans Symbols"}


def text_components(size, color="#FFFFFF", align="MiddleCenter", outline=None, shadow=True, string=None,
                    plain=None, wrap=True, bold=True):
    comps = [{"type": "Text", "text": plain or "", "fontSize": size, "color": color, "alignment": align,
              "bold": bold, "wrap": wrap, "raycastTarget": False}]
    if plain in GLYPH_FONTS:
        comps[0]["font"] = GLYPH_FONTS[plain]
    if string:
        comps.append({"type": "UILocTextLabel", "csvLineNo": loc(string)})
    if outline:
        comps.append({"type": "Outline", "effectColor": outline, "effectDistance": 5 if size >= 60 else 3})
    if shadow and outline:
        comps.append({"type": "Shadow", "effectColor": INK + "88", "effectDistance": [0, -6 if size >= 60 else -4]})
    return comps


def label(name, string, size, pos, box, color="#FFFFFF", outline=INK, align="MiddleCenter", anchor=(0.5, 0.5),
          plain=None, pivot=(0.5, 0.5)):
    return obj(name, [rect(anchor, None, pos, box, pivot)] +
               text_components(size, color, align, outline, True, string, plain))


def title(string, y, width=860, size=84, plain=None, anchor=(0.5, 0.5)):
    return label("Title", string, size, (0, y), (width, 150), "#FFFFFF", INK, anchor=anchor, plain=plain)


def body(string, y, width=800, height=260, size=48, name="Message", color=MUTED):
    return obj(name, [rect((0.5, 0.5), None, (0, y), (width, height))] +
               text_components(size, color, "MiddleCenter", None, False, string, bold=False))


def button(name, string, pos, size=(420, 140), color=GREEN, calls=None, font=60, back=False, anchor=(0.5, 0.5),
           plain=None, extra=None):
    comps = [rect(anchor, None, pos, size), image(color, "Capsule", raycast=True, outline=6),
             {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0", "disabledColor": "#B8B8C0A0",
              "onClick": calls or []}] + (extra or [])
    if back:
        comps.append({"type": "AndroidBack", "bypassPopup": True})
    caption = obj("Caption", [stretch(18)] + text_components(font, "#FFFFFF", "MiddleCenter", INK, True, string,
                                                              plain, wrap=True))
    return obj(name, comps, [caption])


def round_button(name, glyph, pos, color=PINK, calls=None, anchor=(0.5, 0.5), back=False, size=130):
    comps = [rect(anchor, None, pos, (size, size)), image(color, "Circle", raycast=True, outline=6),
             {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0", "disabledColor": "#B8B8C0A0",
              "onClick": calls or []}]
    if back:
        comps.append({"type": "AndroidBack", "bypassPopup": True})
    return obj(name, comps, [obj("Glyph", [stretch(0)] + text_components(int(size * 0.7), "#FFFFFF", "MiddleCenter",
                                                                         INK, False, None, glyph))])


def call(target, method, args=None, component=None):
    c = {"target": target, "method": method, "args": args or []}
    if component:
        c["component"] = component
    return c


def mgr(method, *args):
    """A call on the panel manager, which sits on the root of the interface."""
    return call("#", method, list(args), "PanelManager")


def content_path(panel_name, *rest):
    """A reference into a panel's laid-out content, from the root of the interface."""
    return "#" + "/".join([panel_name, "Safe", "Content"] + list(rest))


def card(children, size=(900, 1000), pos=(0, 0), color=CARD, name="Card"):
    return obj(name, [rect((0.5, 0.5), None, pos, size), image(color, radius=64, outline=8)], children)


def ribbon(string, y, width=760, color=VIOLET):
    """A coloured band across the top of a card carrying its title."""
    return obj("Ribbon", [rect((0.5, 0.5), None, (0, y), (width, 150)), image(color, "Capsule", outline=8)],
               [obj("Title", [stretch(20)] + text_components(70, "#FFFFFF", "MiddleCenter", INK, True, string))])


# ---- panels ---------------------------------------------------------------------------------

def panel(pid, content, history=True, controller="panel_slide", dim=None, show=None, hide=None, with_this=None,
          extra=None, raycast_dim=True, on_enabled=None, wake=True):
    comps = [stretch(0), {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
             {"type": "Animator", "controller": controller, "updateMode": "UnscaledTime"},
             {"type": "Panel", "id": pid, "addToNavigationHistory": history,
              "otherPanelsToShow": show or [], "otherPanelsToNotShow": hide or [],
              "otherPanelsToDisableWithThis": with_this or [], "onPanelEnabled": on_enabled or []}]
    comps += extra or []
    children = []
    if dim:
        children.append(obj("Backdrop", [stretch(0), image(dim, "Rectangle", 0, raycast=raycast_dim)]))
    children.append(obj("Safe", [stretch(0), {"type": "SafeAreaFitter"}],
                        [obj("Content", [stretch(0)], content)]))
    # Active in the scene: each panel wakes once, then its entry state ("OffIdle") reports start-up
    # and it hides itself until shown, so that showing it later builds nothing new.
    return obj(pid, comps, children, active=wake)


def coming_soon(y=-40):
    return body("Coming_soon", y, 760, 160, 56, "ComingSoon", INK)


def back_button(target_calls, on_key=True):
    return round_button("Back", "‹", (110, -280), PINK, target_calls, anchor=(0, 1), back=on_key)


def screen_panel(pid, title_string, extra_children=None, color=CREAM, back=True, back_on_key=True):
    kids = [obj("Sky", [stretch(0), image(color, "Rectangle", 0, raycast=True)]),
            # Below the coin bar, which the sanctuary screens keep at the top.
            obj("Header", [rect((0.5, 1), None, (0, -280), (920, 180)), image(VIOLET, "Capsule", outline=8)],
                [obj("Title", [stretch(24)] + text_components(72, "#FFFFFF", "MiddleCenter", INK, True,
                                                               title_string))])]
    if back:
        kids.append(back_button([mgr("NavigateBack")], back_on_key))
    kids += extra_children or []
    return kids


def challenge_entry(button_path):
    """The way into challenge mode from the main menu: a button beside Animals (the corners above
    are taken) that opens the lava level select."""
    return button("Challenge", "CHALLENGE", (405, 140), (250, 120), PINK,
                  [call(button_path, "Open", [], "OpenChallengeMode")], 34, anchor=(0.5, 0),
                  extra=[{"type": "OpenChallengeMode", "challengeType": "FloorIsLava"}])


def main_menu():
    """The sanctuary's menu over the 3D habitats: the middle of the screen stays open."""
    menu = lambda method, *args: call("#MainMenu", method, list(args), "UIMainMenu")
    path = lambda *rest: content_path("MainMenu", *rest)

    def pill(name, pos, size, color, kids, anchor=(0.5, 1), pivot=None):
        pivot = pivot or anchor
        return obj(name, [rect(anchor, None, pos, size, pivot), image(color, "Capsule", outline=6)], kids)

    def number(name, key, size, pos, box, color="#FFFFFF", align="MiddleCenter", anchor=(0.5, 0.5)):
        return obj(name, [rect(anchor, None, pos, box)] +
                   text_components(size, color, align, INK, False, None, "0", wrap=False) +
                   [{"type": "IntField", "key": key}])

    def boost(name, glyph, colour, string, method, x):
        return obj(name, [rect((0, 1), None, (x, -600), (220, 230))], [
            round_button("Button", glyph, (0, 30), colour, [menu(method)], size=140),
            obj("Label", [rect((0.5, 0), None, (0, 22), (230, 60))] +
                text_components(30, "#FFFFFF", "MiddleCenter", INK, False, string)),
            obj("Time", [rect((0.5, 0.5), None, (0, 30), (140, 60))] +
                text_components(40, YELLOW, "MiddleCenter", INK, False, None, "", wrap=False))])

    name_box = rect((0, 0), (1, 1), (-40, 0), (-170, -20))
    # Below the coin bar and the settings button.
    info = obj("HabitatInfo", [rect((0.5, 1), None, (0, -175), (900, 300), (0.5, 1))], [
        pill("NamePlate", (0, 0), (760, 150), GREEN, [
            obj("Name", [name_box] + text_components(64, "#FFFFFF", "MiddleCenter", INK, True, None, "", wrap=False),
                active=False),
            obj("DefaultName", [name_box] + text_components(64, "#FFFFFF", "MiddleCenter", INK, True, "SAVANNAH",
                                                            wrap=False) +
                [{"type": "TextField", "key": "CurrentHabitat",
                  "fieldText": path("HabitatInfo", "NamePlate", "DefaultName:UILocTextLabel")}]),
            round_button("Rename", "Aa", (-75, 0), ORANGE, [menu("StartNaming")], anchor=(1, 0.5), size=104)]),
        pill("Stats", (0, -168), (880, 110), CARD, [
            obj("Level", [rect((0, 0.5), None, (150, 0), (260, 90))],
                [obj("Label", [rect((0, 0), (0.66, 1), (0, 0), (0, 0))] +
                     text_components(40, INK, "MiddleRight", None, False, "Gen_Level_", wrap=False)),
                 number("Value", "CurrentHabitatLevel", 50, (60, 0), (80, 80), ORANGE)]),
            obj("Animals", [rect((0.5, 0.5), None, (-20, 0), (240, 90))],
                [obj("Icon", [rect((0, 0.5), None, (30, 0), (60, 60)), image(PINK, "Circle", outline=5)],
                     [obj("Glyph", [stretch(4)] + text_components(36, "#FFFFFF", "MiddleCenter", INK, False, None,
                                                                   "♥"))]),
                 number("Count", "CurrentHabitatAnimals", 46, (-10, 0), (70, 80), INK, "MiddleRight"),
                 obj("Slash", [rect((0.5, 0.5), None, (42, 0), (30, 80))] +
                     text_components(46, INK, "MiddleCenter", None, False, None, "/")),
                 number("Max", "CurrentHabitatMaxAnimals", 46, (100, 0), (76, 80), INK, "MiddleLeft")]),
            obj("Income", [rect((1, 0.5), None, (-165, 0), (310, 90))],
                [obj("Coin", [rect((0, 0.5), None, (28, 0), (52, 52)), image(YELLOW, "Circle", outline=5,
                                                                             outline_color=ORANGE)]),
                 number("Rate", "CurrentHabitatRevenue", 46, (105, 0), (100, 80), GREEN, "MiddleRight",
                        anchor=(0, 0.5)),
                 obj("PerHour", [rect((0, 0.5), None, (235, 0), (150, 80))] +
                     text_components(34, INK, "MiddleLeft", None, False, "Per_hour", wrap=False))])]),
    ])
    collect = obj("CollectBubble", [rect((0.5, 0.5), None, (0, 110), (420, 170)),
                                    image(YELLOW, "Capsule", raycast=True, outline=8),
                                    {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0",
                                     "disabledColor": "#B8B8C0A0", "onClick": [menu("CollectCoins")]}], [
        obj("Coin", [rect((0, 0.5), None, (78, 0), (100, 100)), image(ORANGE, "Circle", outline=6)],
            [obj("Shine", [rect((0.5, 0.5), None, (-16, 16), (28, 28)), image("#FFFFFFAA", "Circle")])]),
        obj("Amount", [rect((0, 0.5), (1, 1), (55, -8), (-160, -16))] +
            text_components(64, "#FFFFFF", "MiddleCenter", INK, False, None, "0", wrap=False)),
        obj("Caption", [rect((0, 0), (1, 0.5), (55, 16), (-160, -8))] +
            text_components(36, INK, "MiddleCenter", None, False, "COLLECT", wrap=False))], active=False)
    dots = obj("Dots", [rect((0.5, 0), None, (0, 560), (240, 60))],
               [obj(f"Dot{i}", [rect((0.5, 0.5), None, (-70 + 70 * i, 0), (40, 40)),
                                image("#FFFFFF", "Circle", outline=5)]) for i in range(3)])
    cost_pill = lambda name, value: pill(name, (0, -72), (220, 70), CARD, pivot=(0.5, 0.5), kids=[
        obj("Coin", [rect((0, 0.5), None, (40, 0), (44, 44)), image(YELLOW, "Circle", outline=4, outline_color=ORANGE)]),
        obj("Value", [rect((0, 0), (1, 1), (25, 0), (-60, 0))] +
            text_components(38, INK, "MiddleCenter", None, False, None, value, wrap=False))], anchor=(0.5, 0.5))
    upgrade = obj("Upgrade", [rect((0.5, 0), None, (365, 330), (280, 170))], [
        obj("CanUpgrade", [stretch(0)], [
            button("UpgradeButton", "UPGRADE", (0, 12), (280, 150), GREEN, [menu("UpgradeSanctuary")], 40,
                   extra=[{"type": "Animator", "controller": "habitat_upgrade_button", "updateMode": "UnscaledTime"}]),
            cost_pill("Cost", "0")]),
        obj("Maxed", [stretch(10), image(SOFT, "Capsule", outline=6)],
            [obj("Caption", [stretch(16)] + text_components(50, VIOLET, "MiddleCenter", INK, False, "Max"))],
            active=False)])
    rescue = obj("Rescue", [rect((0.5, 0), None, (-365, 330), (280, 170))], [
        button("RescueButton", "RESCUE", (0, 12), (280, 150), ORANGE, [menu("RescueChar")], 44),
        cost_pill("Cost", "1000")])
    naming = obj("Naming", [stretch(0)], [
        obj("Shade", [stretch(0), image(DIM, "Rectangle", 0, raycast=True)]),
        card([ribbon("NAME", 230, 680, GREEN),
              obj("Field", [rect((0.5, 0.5), None, (0, 30), (640, 130)), image(SOFT, radius=30, outline=6, raycast=True),
                            {"type": "InputField", "characterLimit": 16,
                             "textComponent": path("Naming", "Card", "Field", "Text:Text"),
                             "placeholder": path("Naming", "Card", "Field", "Placeholder:Text")}],
                  [obj("Text", [stretch(20)] + text_components(56, INK, "MiddleCenter", None, False, None, "",
                                                                wrap=False)),
                   obj("Placeholder", [stretch(20)] + text_components(56, "#9C8FB8", "MiddleCenter", None, False,
                                                                       "NAME", wrap=False))]),
              button("Save", "SAVE_", (0, -180), (420, 130), GREEN, [menu("ApplyName")], 52)],
             (800, 620), (0, 120))], active=False)
    kids = [
        # The coin bar holds the top left corner.
        button("Settings", "SETTINGS", (-200, -92), (320, 104), VIOLET,
               [call(path("Settings"), "TransitionAll", [], "PanelNotifier")], 38,
               anchor=(1, 1), extra=[{"type": "PanelNotifier", "panelsToEnable": ["Settings"]}]),
        info,
        boost("DoubleCoins", "2×", PINK, "DOUBLE_COINS", "DoubleClickerCoinsAd", 150),
        boost("RareSighting", "★", VIOLET, "RARE_SIGHTING", "RareSightingAd", 390),
        challenge_entry(path("Challenge")),
        round_button("PrevArrow", "‹", (90, -40), BLUE, [menu("PrevHabitat")], anchor=(0, 0.5), size=120),
        round_button("NextArrow", "›", (-90, -40), BLUE, [menu("NextHabitat")], anchor=(1, 0.5), size=120),
        collect,
        dots,
        rescue,
        upgrade,
        obj("PlayButtons", [stretch(0)], [
            button("Play", "PLAY", (0, 330), (400, 190), ORANGE, [menu("PlayButtonPressed")], 76, anchor=(0.5, 0)),
            __import__("gen_ui_characters").with_new_badge(
                button("Animals", "ANIMALS", (0, 140), (460, 120), BLUE, [menu("CharacterSelectPressed")], 44,
                       anchor=(0.5, 0)), content_path("MainMenu", "PlayButtons", "Animals"))]),
        obj("SwipeHand", [rect((0.5, 0.5), None, (0, -130), (300, 120)), image(CARD, "Capsule", outline=6)],
            [obj("Glyph", [stretch(0)] + text_components(70, INK, "MiddleCenter", None, False, None, "‹  ›"))],
            active=False),
        naming,
    ]
    ui_main_menu = {
        "type": "UIMainMenu",
        "paginationDots": [path("Dots", f"Dot{i}:Image") for i in range(3)],
        "prevSanctuaryArrow": path("PrevArrow"), "nextSanctuaryArrow": path("NextArrow"),
        "collectBubble": path("CollectBubble"), "habitatCoinText": path("CollectBubble", "Amount:Text"),
        "rescueButton": path("Rescue", "RescueButton:Button"),
        "habitatCanUpgradeHierarchy": path("Upgrade", "CanUpgrade"),
        "habitatUpgradeMaxedHierarchy": path("Upgrade", "Maxed"),
        "upgradeCostText": path("Upgrade", "CanUpgrade", "Cost", "Value:Text"),
        "upgradeButtonAnim": path("Upgrade", "CanUpgrade", "UpgradeButton:Animator"),
        "namingPanel": path("Naming"), "namingInputField": path("Naming", "Card", "Field:InputField"),
        "habitatNameText": path("HabitatInfo", "NamePlate", "Name:Text"),
        "defaultNameLabel": path("HabitatInfo", "NamePlate", "DefaultName"),
        "habitatPanel": path("HabitatInfo"), "playButtons": path("PlayButtons"),
        "swipeHand": path("SwipeHand"),
        "doubleCoinsTimeText": path("DoubleCoins", "Time:Text"),
        "rareSightingTimeText": path("RareSighting", "Time:Text"),
        "doubleCoinsButton": path("DoubleCoins", "Button:Button"),
        "rareSightingButton": path("RareSighting", "Button:Button"),
        "coinCollectLerpDuration": 0.5,
        "coinCollectLerpCurve": {"keys": [[0, 0, 0, 2], [1, 1, 0, 0]]},
    }
    return panel("MainMenu", kids, extra=[ui_main_menu], show=[])


def eor():
    # The end-of-round screen and its jackpot wheel live in their own module.
    return gen_ui_eor.eor(sys.modules[__name__])


def pause():
    restart = [call("#Pause", "Restart", [], "UIPause")]
    kids = [card([ribbon("GAME_PAUSED", 450, 800),
                  obj("Paws", [rect((0.5, 0.5), None, (0, 250), (200, 200)), image(YELLOW, "Circle", outline=8)],
                      [obj("Bar L", [rect((0.5, 0.5), None, (-35, 0), (44, 110)), image(INK, "Capsule")]),
                       obj("Bar R", [rect((0.5, 0.5), None, (35, 0), (44, 110)), image(INK, "Capsule")])]),
                  button("Resume", "RESUME", (0, 60), (660, 150), GREEN, [call("#Pause", "Continue", [], "UIPause")],
                         54, back=True),
                  button("Restart", "RESTART", (0, -120), (660, 140), ORANGE, restart, 50),
                  button("Sanctuary", "SANCTUARY", (0, -290), (660, 140), BLUE,
                         [call("#Pause", "Quit", [], "UIPause")], 50),
                  button("Settings", "SETTINGS", (0, -460), (660, 140), VIOLET,
                         [call("#Settings", "OpenFromPause", [], "UISettings")], 50)],
                 (900, 1200), (0, 0))]
    return panel("Pause", kids, history=False, dim=DIM, controller="panel_pop", extra=[{"type": "UIPause"}])


# The settings screen's sound rows: one per mixer category, each with its label and a sample
# the preview button plays (loops play until the screen closes).
SOUND_ROWS = {"SFX": ("Volume_SFX", "Coin"), "VO": ("Volume_VO", "VO_Exert"),
              "KVOX_SFX": ("Volume_KVOX_SFX", "KVOX_Roar"), "Ambience": ("Volume_Ambience", "Amb_Savannah"),
              "Music": ("Volume_Music", "Music_MainMenu"), "UI": ("Volume_UI", "UI_Select")}
LOOPING = {"Amb_Savannah", "Music_MainMenu"}

# Each language named in its own language, in the game's language order, with its text code.
LANGUAGES = [("English", "en"), ("Français", "fr"), ("Italiano", "it"), ("Deutsch", "de"), ("Español", "es"),
             ("日本語", "ja"), ("繁體中文", "zh-Hant"), ("简体中文", "zh-Hans"), ("한국어", "ko"), ("Русский", "ru"),
             ("ไทย", "th"), ("العربية", "ar"), ("Português (Brasil)", "pt")]


def sound_categories():
    with open(os.path.join(CONTENT, "audio", "mixer.json"), encoding="utf-8") as f:
        names = list(json.load(f)["categories"])
    missing = [n for n in names if n not in SOUND_ROWS]
    if missing:
        raise SystemExit(f"gen_ui: no settings row for the sound categories {missing} (add them to SOUND_ROWS)")
    return names


def switch_looks(path):
    """A sliding switch: the off look (grey, knob left) and the on look (green, knob right)."""
    def look(name, colour, knob_x, active):
        return obj(name, [stretch(0), image(colour, "Capsule", outline=6)],
                   [obj("Knob", [rect((0.5, 0.5), None, (knob_x, 0), (66, 66)), image("#FFFFFF", "Circle", outline=5)])],
                   active=active)
    return obj("Switch", [rect((0.5, 0.5), None, (0, -40), (170, 84))],
               [look("Off", "#B9AFC9", -43, True), look("On", GREEN, 43, False)])


def toggle_tile(name, x, string, calls, extra, label_extra=None, plain=None):
    comps = [rect((0.5, 0.5), None, (x, 530), (440, 180)), image(SOFT, radius=44, outline=6, raycast=True),
             {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0", "disabledColor": "#B8B8C0A0",
              "onClick": calls}] + extra
    caption = obj("Label", [rect((0.5, 0.5), None, (0, 40), (410, 80))] +
                  text_components(42, INK, "MiddleCenter", None, False, string, plain) + (label_extra or []))
    return obj(name, comps, [caption, switch_looks(name)])


def sound_row(i, category):
    string, sample = SOUND_ROWS[category]
    row = content_path("Settings", "Board", "Sound " + category)
    preview = "UIAudioPlayIfNotPlaying" if sample in LOOPING else "UIAudioPlay"
    slider = obj("Slider", [rect((0.5, 0.5), None, (-50, -30), (780, 48)), image("#E8DCCB", "Capsule", raycast=True),
                            {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
                             "fillRect": row + "/Slider/Fill Area/Fill", "handleRect": row + "/Slider/Handle Area/Handle"}],
                 [obj("Fill Area", [rect((0, 0), (1, 1), (0, 0), (-48, 0))],
                      # The bar reaches back under the handle's resting place, so the fill starts at the
                      # track's end (the slider sizes the fill itself).
                      [obj("Fill", [stretch(0)],
                           [obj("Bar", [rect((0, 0), (1, 1), (-12, 0), (24, 0)), image(ORANGE, "Capsule")])])]),
                  obj("Handle Area", [rect((0, 0), (1, 1), (0, 0), (-48, 0))],
                      [obj("Handle", [rect((0, 0), (0, 1), (0, 0), (72, 0)),
                                      dict(image("#FFFFFF", "Circle", outline=7, outline_color=ORANGE),
                                           preserveAspect=True)])])])
    kids = [obj("Label", [rect((0.5, 0.5), None, (-170, 30), (540, 60))] +
                text_components(38, INK, "MiddleLeft", None, False, string, wrap=False)),
            obj("Percent", [rect((0.5, 0.5), None, (255, 30), (150, 60))] +
                text_components(38, VIOLET, "MiddleRight", None, False, None, "100%", wrap=False)),
            slider,
            round_button("Preview", "▶", (405, 0), BLUE, [call("#Settings", preview, [sample], "UIAudioHandler")],
                         size=96)]
    return obj("Sound " + category, [rect((0.5, 0.5), None, (0, 350 - 136 * i), (900, 124)),
                                     {"type": "VolumeSlider", "category": category, "slider": row + "/Slider:Slider",
                                      "valueText": row + "/Percent:Text", "label": row + "/Label:Text"}], kids)


def ghost_row(board):
    """The row that turns the ghost of the best run on and off, between the sound rows and the buttons."""
    looks = switch_looks("Ghosts")
    looks["components"][0] = rect((0.5, 0.5), None, (350, 0), (150, 70))
    for look in looks["children"]:
        knob = look["children"][0]["components"][0]
        look["children"][0]["components"][0] = rect((0.5, 0.5), None, (37 if knob["anchoredPosition"][0] > 0 else -37, 0),
                                                     (56, 56))
    row = board + "/Ghosts"
    return obj("Ghosts", [rect((0.5, 0.5), None, (0, -440), (900, 80)), image(SOFT, radius=40, outline=5, raycast=True),
                          {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0",
                           "disabledColor": "#B8B8C0A0", "onClick": [call(row, "Toggle", [], "GhostSwitch")]},
                          {"type": "GhostSwitch", "on": row + "/Switch/On", "off": row + "/Switch/Off",
                           "label": row + "/Label:Text", "knobSwitch": row + "/Switch"}],
               [obj("Label", [rect((0.5, 0.5), None, (-90, 0), (640, 70))] +
                    text_components(38, INK, "MiddleLeft", None, False, "Settings_Ghosts", wrap=False)), looks])


def language_page():
    page = content_path("Settings", "LanguagePage")
    buttons, ticks = [], []
    for i, (name, code) in enumerate(LANGUAGES):
        col, line = (i % 2, i // 2) if i < 12 else (0.5, 6)
        pos = (-215 + 430 * col, 470 - 150 * line)
        b = button("Language " + code, None, pos, (400, 124), BLUE,
                   [call(page, "Choose", [i], "LanguagePicker")], 44, plain=name)
        b["children"][0]["components"][1]["language"] = code
        # The chosen language turns yellow.
        b["children"].insert(0, obj("Tick", [stretch(0), image(ORANGE, "Capsule", outline=6)], active=False))
        ticks.append(page + "/Card/Language " + code + "/Tick")
        buttons.append(b)
    return obj("LanguagePage", [stretch(0), {"type": "LanguagePicker", "ticks": ticks}], [
        obj("Shade", [stretch(0), image(DIM, "Rectangle", 0, raycast=True)]),
        card([ribbon("LANGUAGE", 660, 700)] + buttons +
             [button("Close", "Confirm_Ok", (0, -640), (420, 124), GREEN, [call(page, "SetActive", [False])], 52)],
             (940, 1520), (0, -40))], active=False)


def access_page():
    """The accessibility options: a switch per option, in the order the game numbers them."""
    page = content_path("Settings", "AccessPage")
    options = [("ReducedMotion", "Access_ReducedMotion"), ("LongerTapWindow", "Access_LongerTapWindow")]
    tiles, on_looks, off_looks = [], [], []
    for i, (name, string) in enumerate(options):
        tile = toggle_tile(name, 0, string, [call(page, "Toggle", [i], "AccessibilityPage")], [])
        tile["components"][0] = rect((0.5, 0.5), None, (0, 130 - 230 * i), (700, 180))
        tile["children"][0]["components"][0] = rect((0.5, 0.5), None, (0, 40), (660, 80))
        tiles.append(tile)
        on_looks.append(page + "/Card/" + name + "/Switch/On")
        off_looks.append(page + "/Card/" + name + "/Switch/Off")
    return obj("AccessPage", [stretch(0), {"type": "AccessibilityPage", "onLooks": on_looks, "offLooks": off_looks}], [
        obj("Shade", [stretch(0), image(DIM, "Rectangle", 0, raycast=True)]),
        card([ribbon("Access_Title", 330, 760)] + tiles +
             [button("Close", "Confirm_Ok", (0, -310), (420, 124), GREEN, [call(page, "SetActive", [False])], 52)],
             (860, 820), (0, -40))], active=False)


def settings():
    credits_page = obj("Credits", [stretch(0)], [
        obj("Shade", [stretch(0), image(DIM, "Rectangle", 0, raycast=True)]),
        card([ribbon("CREDITS", 260, 700), body("Credits_body", 0, 700, 240, 50, color=INK),
              button("Close", "Confirm_Ok", (0, -240), (420, 130), GREEN, [call(content_path("Settings", "Credits"), "SetActive", [False])])],
             (820, 700))], active=False)
    board = content_path("Settings", "Board")
    mute = toggle_tile("Mute", -235, None, [call("#Settings", "ToggleMute", [], "UISettings")],
                       [{"type": "MuteScript"},
                        {"type": "EnableSwitch", "key": "Mute", "enabledStateObjects": [board + "/Mute/Switch/Off"],
                         "disabledStateObjects": [board + "/Mute/Switch/On"]}],
                       [{"type": "LocalisationStringFinder"}], plain="Mute")
    mute["children"][0]["components"][1]["font"] = "Noto Sans"
    vibrate = toggle_tile("Vibrate", 235, "Settings_Vibration",
                          [call("#Settings", "ToggleHaptics", [], "UISettings")], [])
    ghosts = ghost_row(board)
    language = button("LanguageButton", "LANGUAGE", (-235, -570), (440, 160), BLUE,
                      [call(content_path("Settings", "LanguagePage"), "SetActive", [True])], 46)
    language["children"][0]["components"][0] = rect((0, 0.5), (1, 1), (0, -4), (-36, -8))
    language["children"].append(obj("Current", [rect((0, 0), (1, 0.5), (0, 14), (-36, -10))] +
                                    text_components(36, YELLOW, "MiddleCenter", INK, False, None, "English", wrap=False)))
    kids = [obj("Sky", [stretch(0), image(CREAM, "Rectangle", 0, raycast=True)]),
            obj("Header", [rect((0.5, 1), None, (0, -280), (920, 180)), image(VIOLET, "Capsule", outline=8)],
                [obj("Title", [stretch(24)] + text_components(72, "#FFFFFF", "MiddleCenter", INK, True, "SETTINGS"))]),
            back_button([call("#Settings", "Close", [], "UISettings")], on_key=False),
            obj("Board", [rect((0.5, 0.5), None, (0, -130), (980, 1330)), image(CARD, radius=64, outline=8)],
                [mute, vibrate] + [sound_row(i, c) for i, c in enumerate(sound_categories())] +
                [language,
                 ghosts,
                 button("CreditsButton", "CREDITS", (235, -570), (440, 160), VIOLET,
                        [call(content_path("Settings", "Credits"), "SetActive", [True])], 46)]),
            button("AccessButton", "Access_Title", (0, -880), (640, 110), GREEN,
                   [call(content_path("Settings", "AccessPage"), "SetActive", [True])], 44),
            credits_page, language_page(), access_page()]
    names = [n for n, _ in LANGUAGES]
    return panel("Settings", kids, history=False,
                 extra=[{"type": "SettingsBackButtonController", "credits": content_path("Settings", "Credits"),
                         "language": content_path("Settings", "LanguagePage")},
                        {"type": "UISettings", "vibrateOn": board + "/Vibrate/Switch/On",
                         "vibrateOff": board + "/Vibrate/Switch/Off",
                         "languageName": board + "/LanguageButton/Current:Text", "languageNames": names},
                        {"type": "UIAudioHandler"}])


def character_select():
    import gen_ui_characters
    return gen_ui_characters.character_select()


def currency():
    kids = [obj("Bar", [rect((1, 1), None, (-60, -70), (400, 120), (1, 1)), image(CARD, "Capsule", outline=6)],
                [obj("Coin", [rect((0, 0.5), None, (60, 0), (90, 90)), image(YELLOW, "Circle", outline=6,
                                                                              outline_color=ORANGE)]),
                 obj("Amount", [rect((0, 0), (1, 1), (40, 0), (-120, 0))] +
                     text_components(56, "#FFFFFF", "MiddleCenter", INK, False, None, "0"))])]
    return panel("Currency", kids, history=False, controller="panel_fade")


def character_details():
    import gen_ui_characters
    return gen_ui_characters.character_details()


def title_screen():
    kids = [obj("Sky", [stretch(0), image("#8FD3FF", "Rectangle", 0, raycast=True),
                        {"type": "Button", "onClick": [mgr("SwitchToScreen", 9, 0)]}]),
            obj("Hill", [rect((0.5, 0), None, (0, -200), (1600, 900), (0.5, 0)), image(GREEN, "Circle")]),
            label("Logo", None, 150, (0, 300), (1000, 260), "#FFFFFF", INK, plain="Tumblewick"),
            label("Hint", "Tap_To_Start", 68, (0, -500), (900, 140))]
    return panel("TitleScreen", kids, controller="panel_fade")


def house_button(calls):
    """A round button with a little house drawn from shapes (no font has a house we can use)."""
    b = round_button("Home", "", (110, -110), BLUE, calls, anchor=(0, 1), back=True)
    b["children"] = [
        obj("Roof", [rect((0.5, 0.5), None, (0, 14), (62, 62)), image("#FFFFFF", radius=8, outline=5)],
            None),
        obj("Walls", [rect((0.5, 0.5), None, (0, -18), (62, 46)), image("#FFFFFF", radius=6, outline=5)]),
        obj("Door", [rect((0.5, 0.5), None, (0, -26), (20, 30)), image(INK, radius=6)]),
    ]
    b["children"][0]["rotation"] = [0, 0, 45]
    return b


def nav():
    home = [call("#Nav", "Home", [], "UINav")]
    tag = content_path("Nav", "Tag")
    growth = [
        obj("Level", [rect((0, 0.5), None, (95, 0), (130, 130)), image(ORANGE, "Circle", outline=6)],
            [obj("Value", [stretch(10)] + text_components(60, "#FFFFFF", "MiddleCenter", INK, False, None, "1") +
                 [{"type": "IntField", "key": "CurrentCharLevel"}])]),
        obj("Name", [rect((0, 0.5), (1, 1), (80, -6), (-220, -20))] +
            text_components(54, INK, "MiddleCenter", None, False, None, "", wrap=False)),
        obj("Food", [rect((0, 0), (1, 0.5), (80, 24), (-260, -36)), image("#E8DCCB", "Capsule"),
                     {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0, "interactable": False,
                      "fillRect": tag + "/Food/Fill Area/Fill"},
                     {"type": "SliderField", "key": "CurrentCharFoodProgress", "slider": tag + "/Food:Slider"}],
            [obj("Fill Area", [stretch(0)], [obj("Fill", [stretch(0), image(GREEN, "Capsule")])])]),
        obj("Grown", [rect((0, 0), (1, 0.5), (80, 24), (-260, -36))] +
            text_components(44, GREEN, "MiddleCenter", INK, False, "Gen_Maxed"), active=False),
    ]
    kids = [
        house_button(home),
        # Kept low: the runner stands just above it.
        obj("Tag", [rect((0.5, 0), None, (0, 370), (780, 190)), image(CARD, radius=60, outline=8),
                    {"type": "EnableSwitch", "key": "CurrentCharMaxed", "enabledStateObjects": [tag + "/Grown"],
                     "disabledStateObjects": [tag + "/Food"]}], growth),
        obj("Best", [rect((0.5, 0), None, (0, 225), (640, 100)), image(VIOLET, "Capsule", outline=6)],
            [obj("Label", [rect((0, 0), (0.62, 1), (20, 0), (-20, 0))] +
                 text_components(40, "#FFFFFF", "MiddleCenter", INK, False, "HIGH_SCORE")),
             obj("Value", [rect((0.62, 0), (1, 1), (-20, 0), (-20, 0))] +
                 text_components(48, YELLOW, "MiddleCenter", INK, False, None, "0") +
                 [{"type": "IntField", "key": "HighScore"}])]),
        obj("Hint", [rect((0.5, 0), None, (0, 100), (900, 110))] +
            text_components(60, "#FFFFFF", "MiddleCenter", INK, True, "Tap_To_Start")),
    ]
    # A bar over the run, not a screen to come back to. It is shown in the first frames of every
    # game, so it waits hidden instead of waking early: each show then finds the round set up.
    return panel("Nav", kids, history=False, controller="panel_fade", wake=False,
                 extra=[{"type": "UINav", "characterName": content_path("Nav", "Tag", "Name:Text")}])


def character_unlock():
    kids = [card([ribbon("AWESOME", 330),
                  obj("Burst", [rect((0.5, 0.5), None, (0, 90), (320, 320)), image(YELLOW, "Circle", outline=8)],
                      [obj("Star", [stretch(40)] + text_components(150, "#FFFFFF", "MiddleCenter", ORANGE, False,
                                                                    None, "★"))]),
                  body("Rescuing_will_unlock_this_animal", -150, 740, 160, 46, color=INK),
                  button("Okay", "Confirm_Okay", (0, -320), (480, 140), GREEN, [mgr("NavigateBack")], 52,
                         back=True)],
                 (880, 960))]
    return panel("CharacterUnlock", kids, dim=DIM, controller="panel_pop")


def ftue():
    kids = [obj("Bubble", [rect((0.5, 0.5), None, (0, 420), (860, 190)), image(CARD, "Capsule", outline=8)],
                [obj("Text", [stretch(30)] + text_components(54, INK, "MiddleCenter", None, False, "In_Game_FTUE_1"))]),
            obj("Finger", [rect((0.5, 0.5), None, (0, 180), (150, 150)), image(YELLOW, "Circle", outline=8)])]
    return panel("FTUE", kids, history=False, controller="panel_fade")


# ---- popups ---------------------------------------------------------------------------------

# id: (title, message, confirm, cancel or None, card colour of the ribbon, picture, substitution example)
POPUPS = {
    "Default": ("not_enough_coins", "Pop_CoinsSpinWheel", "Confirm_Ok", None, VIOLET, "notice"),
    "YesNo": ("QUIT", "QUIT_PROMPT", "Confirm_Yes", "Confirm_No", PINK, "question"),
    "BuyPowerup": ("POWER_UP", "POWER_UP_prompt", "BUY", "NO_THANKS", ORANGE, "bolt"),
    "FPP": ("SPECIAL_OFFER", "Would_you_like_to_remove_ads", "BUY", "LATER", BLUE, "tag"),
    "RateMe": ("RATE", "HAVE_YOU_BEEN_ENJOYING_TUMBLEWICK", "Confirm_Yes", "Confirm_No", VIOLET, "stars"),
    "WatchAd": ("MULTIPLY_YOUR_COINS", "triple_coins_prompt", "WATCH_AD", "NO_THANKS", GREEN, "screen"),
    "Claim": ("AWESOME", "YOU_EARNED", "Claim", "NO_THANKS", GREEN, "coins"),
    "BuyCharacter": ("RESCUE", "Rescuing_will_unlock_this_animal", "RESCUE", "NO_THANKS", ORANGE, "cage"),
    "RateMe_1": ("RATE", "PLEASE_TAKE_A_MOMENT_TO_LEAVE_US_A_REVIEW_GOOD_REVIEWS_HELP_US_PROVIDE_YOU_WITH_BETTER_CONTENT",
                 "RATE", "LATER", VIOLET, "stars"),
    "RateMe_2": ("SWEET", "Rate_Thanks", "Confirm_Ok", None, VIOLET, "heart"),
    "Upgrade": ("UPGRADE", "Upgrade_prompt", "UPGRADE", "NO_THANKS", BLUE, "house"),
    "Level_up": ("LEVEL_UP", "LIONS_CAN_NOW_POUNCE_X_HIGHER", "AWESOME", None, GREEN, "star"),
}


def picture(kind):
    if kind == "stars":
        return [obj(f"Star {i}", [rect((0.5, 0.5), None, (-200 + 100 * i, 0), (90, 90))] +
                    text_components(96, YELLOW, "MiddleCenter", ORANGE, False, None, "★")) for i in range(5)]
    glyph = {"notice": ("!", VIOLET), "question": ("?", PINK), "bolt": ("+", ORANGE), "tag": ("%", PINK), "screen": ("▶", GREEN), "coins": ("●", YELLOW),
             "cage": ("♥", ORANGE), "heart": ("♥", PINK), "house": ("★", BLUE), "star": ("★", YELLOW)}[kind]
    return [obj("Badge", [rect((0.5, 0.5), None, (0, 0), (220, 220)), image(glyph[1], "Circle", outline=8)],
                [obj("Glyph", [stretch(20)] + text_components(120, "#FFFFFF", "MiddleCenter", INK, False, None,
                                                              glyph[0]))])]


def container(pid):
    import gen_ui_characters
    if pid in gen_ui_characters.POPUPS:
        return gen_ui_characters.POPUPS[pid]()
    t, m, confirm, cancel, colour, pic = POPUPS[pid]
    has_pic = pic is not None
    msg_y = -20 if has_pic else 60
    kids = [ribbon(t, 410, 800, colour)]
    if has_pic:
        kids.append(obj("Art", [rect((0.5, 0.5), None, (0, 200), (600, 240))], picture(pic)))
        # Where a popup's own picture goes (over the art): empty until a request brings one.
        kids.append(obj("Picture", [rect((0.5, 0.5), None, (0, 200), (600, 240))], active=False))
    kids.append(body(m, msg_y, 800, 300, 54, color=INK))
    if cancel:
        kids.append(button("Confirm", confirm, (0, -260), (640, 140), GREEN,
                           [call("#Popups", "PopupConfirmed", [], "PopupWindowUI")], 56))
        # The back key declines.
        kids.append(button("Cancel", cancel, (0, -410), (640, 120), PINK,
                           [call("#Popups", "PopupCancelled", [], "PopupWindowUI")], 50, back=True))
    else:
        kids.append(button("Confirm", confirm, (0, -330), (640, 140), GREEN,
                           [call("#Popups", "PopupConfirmed", [], "PopupWindowUI")], 56, back=True))
    base = content_path("Popups", pid, "Card")
    fields = {"type": "PopupWindowContainer", "popupId": pid,
              "titleText": base + "/Ribbon/Title:UILocTextLabel", "messageText": base + "/Message:UILocTextLabel",
              "confirmButtonText": base + "/Confirm/Caption:UILocTextLabel"}
    if cancel:
        fields["cancelButton"] = base + "/Cancel"
        fields["cancelButtonText"] = base + "/Cancel/Caption:UILocTextLabel"
    if has_pic:
        fields["imageContainer"] = base + "/Picture"
    return obj(pid, [stretch(0), fields], [card(kids, (920, 1100), (0, 0))], active=False)


def claim_container():
    """The claim popup: the amount earned, a button that doubles it with an advert, one that takes it."""
    base = content_path("Popups", "Claim", "Card")

    def coins(name, key, size, pos, box, colour=YELLOW):
        """A coin and an amount beside it, the pair centred for amounts of a few digits."""
        h = box[1]
        return obj(name, [rect((0.5, 0.5), None, pos, box)], [
            obj("Coin", [rect((0.5, 0.5), None, (-h * 0.75, 0), (h * 0.7, h * 0.7)),
                         image(YELLOW, "Circle", outline=6, outline_color=ORANGE)]),
            obj("Value", [rect((0.5, 0), (1, 1), (-h * 0.25, 0), (h * 0.25, 0), pivot=(0, 0.5))] +
                text_components(size, colour, "MiddleLeft", INK, True, None, "0", wrap=False) +
                [{"type": "IntField", "key": key}])])

    confirm = button("Confirm", None, (0, -170), (680, 210), GREEN,
                     [call("#Popups", "PopupConfirmed", [], "PopupWindowUI")], 56)
    confirm["children"] = [
        obj("Caption", [rect((0, 0.5), (1, 1), (0, -4), (-40, -16))] +
            text_components(54, "#FFFFFF", "MiddleCenter", INK, True, "Double", wrap=False)),
        obj("Badge", [rect((0, 0.5), None, (70, 0), (96, 96)), image(ORANGE, "Circle", outline=6)],
            [obj("Glyph", [stretch(14)] + text_components(52, "#FFFFFF", "MiddleCenter", INK, False, None, "▶"))]),
        coins("Doubled", "ClaimDoubledCoins", 64, (20, -46), (440, 90), "#FFFFFF"),
    ]
    kids = [ribbon("AWESOME", 410, 800, GREEN),
            body("YOU_EARNED", 250, 800, 110, 58, color=INK),
            obj("Amount", [rect((0.5, 0.5), None, (0, 95), (680, 170)), image(SOFT, "Capsule", outline=6)],
                [coins("Coins", "ClaimCoins", 110, (0, 0), (600, 150))]),
            confirm,
            # Taking the coins as they are; the back key does the same.
            button("Cancel", "Claim", (0, -390), (560, 120), PINK,
                   [call("#Popups", "PopupCancelled", [], "PopupWindowUI")], 50, back=True)]
    fields = {"type": "PopupWindowContainer", "popupId": "Claim", "cancelButton": base + "/Cancel"}
    return obj("Claim", [stretch(0), fields, {"type": "UIClaimPopup"}], [card(kids, (920, 1100), (0, 0))],
               active=False)


def rate_me_popup():
    """The rate-me request the round opens before a round, outside the queue: its answers close it."""
    close = call(content_path("Popups", "RateMePopup"), "SetActive", [False])
    answers = [("Rate", "RATE", GREEN, "Yes", -250, 150, 58), ("Later", "LATER", BLUE, "Later", -410, 130, 50),
               ("No", "NO_THANKS", PINK, "No", -550, 120, 46)]
    # Each answer is reported with its word; "Yes" also opens the store page.
    here = content_path("Popups", "RateMePopup")
    def calls(word):
        said = [call(here, "SendAnalytics", [word], "RateMeAnalytics")]
        return said + ([call(here, "Open", [], "OpenAppstoreURL")] if word == "Yes" else []) + [close]
    buttons = [button(name, string, (0, y), (640, h), colour, calls(word), font)
               for name, string, colour, word, y, h, font in answers]
    kids = [ribbon("RATE", 500, 760, VIOLET),
            obj("Art", [rect((0.5, 0.5), None, (0, 320), (600, 160))], picture("stars")),
            body("HAVE_YOU_BEEN_ENJOYING_TUMBLEWICK", 160, 820, 150, 56, "Question", INK),
            body("PLEASE_TAKE_A_MOMENT_TO_LEAVE_US_A_REVIEW_GOOD_REVIEWS_HELP_US_PROVIDE_YOU_WITH_BETTER_CONTENT",
                 -30, 820, 220, 42)] + buttons
    return obj("RateMePopup", [stretch(0), {"type": "RateMeAnalytics"},
                               {"type": "OpenAppstoreURL", "AppStoreID": "6471234567",
                                "AndroidBundleID": "com.tumblewick.game", "WebsiteUrl": "https://tumblewick.example/"}],
               [card(kids, (920, 1280), (0, 0))], active=False)


def popups():
    kids = [claim_container() if pid == "Claim" else container(pid) for pid in POPUP_IDS] + [rate_me_popup()]
    return panel("Popups", kids, history=False, dim=DIM, controller="panel_pop",
                 extra=[{"type": "PopupWindowUI", "rateMePopup": content_path("Popups", "RateMePopup")}])


def legacy_dialog():
    buttons = [button("Okay", None, (0, -210), (460, 130), GREEN, [], 48, plain="OK"),
               button("Left", None, (-200, -210), (360, 130), GREEN, [], 48, plain="Yes"),
               button("Right", None, (200, -210), (360, 130), PINK, [], 48, plain="No")]
    dialog = obj("Dialog", [stretch(0)], [
        obj("Shade", [stretch(0), image(DIM, "Rectangle", 0, raycast=True)]),
        card([obj("Description", [rect((0.5, 0.5), None, (0, 80), (760, 300))] +
                  text_components(46, INK, "MiddleCenter", None, False, None, "", bold=False))] + buttons,
             (880, 640))], active=False)
    return obj("LegacyPopup", [stretch(0),
                               {"type": "UIPopup", "OkayButton": "#LegacyPopup/Dialog/Card/Okay:Button",
                                "LeftButton": "#LegacyPopup/Dialog/Card/Left:Button",
                                "RightButton": "#LegacyPopup/Dialog/Card/Right:Button",
                                "panel": "#LegacyPopup/Dialog", "Description": "#LegacyPopup/Dialog/Card/Description:Text"}],
               [dialog])


def advert_overlay():
    """The simulated advert network's video: a little advert playing, its countdown and a close
    button that works at any moment (closing early forfeits the reward)."""
    root = "#AdvertOverlay/Screen"
    sky = "#7FD3FF"
    stage = [
        obj("Sun", [rect((1, 1), None, (-170, -170), (200, 200)), image(YELLOW, "Circle", outline=8)]),
        obj("Far Hill", [rect((0, 0), None, (260, 40), (900, 420)), image("#5CC08A", "Circle", outline=8)]),
        obj("Near Hill", [rect((1, 0), None, (-200, -40), (1000, 420)), image(GREEN, "Circle", outline=8)]),
        obj("Hopper", [rect((0.5, 0), None, (0, 300), (190, 170)), image(ORANGE, "RoundedRectangle", 80,
                                                                           outline=8)],
            [obj("Eye L", [rect((0.5, 0.5), None, (-34, 24), (40, 40)), image("#FFFFFF", "Circle", outline=5)]),
             obj("Eye R", [rect((0.5, 0.5), None, (34, 24), (40, 40)), image("#FFFFFF", "Circle", outline=5)]),
             obj("Ear L", [rect((0.5, 1), None, (-46, 20), (40, 80)), image(ORANGE, "Capsule", outline=6)]),
             obj("Ear R", [rect((0.5, 1), None, (46, 20), (40, 80)), image(ORANGE, "Capsule", outline=6)])]),
        obj("Logo", [rect((0.5, 1), None, (0, -330), (900, 200))] +
            text_components(120, "#FFFFFF", "MiddleCenter", INK, True, None, "Tumblewick", wrap=False)),
    ] + [obj(f"Star {i}", [rect((0.5, 1), None, (-200 + 100 * i, -500), (90, 90))] +
             text_components(90, YELLOW, "MiddleCenter", ORANGE, False, None, "★")) for i in range(5)]
    # The sky clips the stage; the ink behind it shows as the frame.
    video = obj("Video", [rect((0.5, 0.5), None, (0, 0), (1000, 1500)), image(INK, radius=70)],
                [obj("Sky", [stretch(12), image(sky, radius=58), {"type": "RectMask"}],
                     [obj("Stage", [stretch(0)], stage)])])
    timer = obj("Timer", [rect((0, 1), None, (110, -110), (130, 130)), image(INK, "Circle", outline=6,
                                                                             outline_color="#FFFFFF")],
                [obj("Value", [stretch(10)] + text_components(64, "#FFFFFF", "MiddleCenter", None, False, None, "5",
                                                              wrap=False))])
    # The back key closes it too, before the game sees the key (the network takes it).
    close = round_button("Close", "×", (-110, -110), INK, [call("#AdvertOverlay", "Close", [], "AdvertOverlay")],
                         anchor=(1, 1))
    close["components"][1]["outlineColor"] = "#FFFFFF"
    progress = obj("Progress", [rect((0.5, 0), None, (0, 90), (900, 34)), image("#FFFFFF33", "Capsule")],
                   [obj("Fill", [stretch(0), dict(image(YELLOW, "Capsule"), imageType="Filled",
                                                  fillMethod="Horizontal", fillAmount=0)])])
    screen = obj("Screen", [stretch(0), image("#0B0720", "Rectangle", 0, raycast=True)],
                 [video, obj("Safe", [stretch(0), {"type": "SafeAreaFitter"}], [timer, close, progress])],
                 active=False)
    return obj("AdvertOverlay", [stretch(0),
                                 {"type": "AdvertOverlay", "screen": root,
                                  "countdown": root + "/Safe/Timer/Value:Text",
                                  "progressBar": root + "/Safe/Progress/Fill:Image",
                                  "bouncer": root + "/Video/Sky/Stage/Hopper:RectTransform"}], [screen])


def ui_root():
    panels = [main_menu(), eor(), settings(), character_select(), currency(), character_details(), pause(),
              title_screen(), nav(), character_unlock(), ftue(), popups()]
    # Draw order: screens first, layers over them, the popup layer and dialogs on top.
    # Settings opens over the main menu and in the pause panel's place, so it covers the bars too.
    order = ["TitleScreen", "MainMenu", "CharacterSelect", "CharacterDetails", "Nav", "Currency", "FTUE",
             "EOR", "Pause", "Settings", "CharacterUnlock", "Popups"]
    by_name = {p["name"]: p for p in panels}
    # Panels that other parts of the game build as their own templates in templates/ui (any file
    # whose root is a Panel) take their id's place; a screen drawn here gives way to them. They are
    # placed active, to wake once and hide themselves as the panels drawn here do.
    external = {}
    for f in sorted(os.listdir(TEMPLATES)):
        if not f.endswith(".json") or f == "UI.json":
            continue
        with open(os.path.join(TEMPLATES, f), encoding="utf-8") as fh:
            root = json.load(fh)
        for c in root.get("components", []):
            if c.get("type") == "Panel":
                external[c.get("id", "MainMenu")] = f[:-5]
    children = []
    for name in order:
        if name in external:
            children.append({"name": name, "template": external.pop(name), "active": True})
        else:
            children.append(by_name[name])
    at = order.index("FTUE")
    for pid, template in sorted(external.items(), key=lambda kv: PANEL_IDS.index(kv[0]), reverse=True):
        children.insert(at, {"name": pid, "template": template, "active": True})
    children.append(legacy_dialog())
    children.append(obj("InputBlocker", [stretch(0), image("#00000001", "Rectangle", 0, raycast=True),
                                         {"type": "InputBlocker"}]))
    # Over everything, even the input blocker: the advert network's video.
    children.append(advert_overlay())
    return obj("UI", [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 10},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        {"type": "PanelManager", "initialPanels": ["MainMenu", "Currency"], "FallbackReturnToPanel": "MainMenu",
         "popupController": "#Popups:PopupWindowUI"},
        {"type": "UIHandler", "currentUIState": "MAIN_MENU", "Rate_UI": content_path("Popups", "RateMePopup")},
        {"type": "UIManager", "popupWindowUI": "#Popups:PopupWindowUI"},
    ], children)


# ---- animations -----------------------------------------------------------------------------

def track(path, component, field, keys):
    return {"path": path, "component": component, "field": field, "keys": keys}


def group_switches(on):
    v = 1 if on else 0
    return [track("", "CanvasGroup", "interactable", [[0, v]]), track("", "CanvasGroup", "blocksRaycasts", [[0, v]])]


def animations():
    clips = {}
    slide = "Safe/Content"
    clips["panel_slide_on"] = {"length": 0.3, "tracks": group_switches(True) + [
        track("", "CanvasGroup", "alpha", [[0, 0, 0, 5], [0.25, 1, 0, 0]]),
        track(slide, "Transform", "localPosition.y", [[0, -160, 0, 900], [0.22, 8, 0, 0], [0.3, 0, 0, 0]])],
        "events": [{"time": 0.3, "method": "TransitionComplete"}]}
    clips["panel_slide_off"] = {"length": 0.2, "tracks": group_switches(False) + [
        track("", "CanvasGroup", "alpha", [[0, 1, 0, 0], [0.2, 0, -6, 0]]),
        track(slide, "Transform", "localPosition.y", [[0, 0, 0, 0], [0.2, -120, -900, 0]])],
        "events": [{"time": 0.2, "method": "DisablePanel"}]}
    clips["panel_pop_on"] = {"length": 0.3, "tracks": group_switches(True) + [
        track("", "CanvasGroup", "alpha", [[0, 0, 0, 6], [0.2, 1, 0, 0]]),
        track(slide, "Transform", "localScale.x", [[0, 0.8, 0, 0], [0.2, 1.05, 0, 0], [0.3, 1, 0, 0]]),
        track(slide, "Transform", "localScale.y", [[0, 0.8, 0, 0], [0.2, 1.05, 0, 0], [0.3, 1, 0, 0]])],
        "events": [{"time": 0.3, "method": "TransitionComplete"}]}
    clips["panel_pop_off"] = {"length": 0.18, "tracks": group_switches(False) + [
        track("", "CanvasGroup", "alpha", [[0, 1, 0, 0], [0.18, 0, -6, 0]]),
        track(slide, "Transform", "localScale.x", [[0, 1], [0.18, 0.9]]),
        track(slide, "Transform", "localScale.y", [[0, 1], [0.18, 0.9]])],
        "events": [{"time": 0.18, "method": "DisablePanel"}]}
    clips["panel_fade_on"] = {"length": 0.25, "tracks": group_switches(True) + [
        track("", "CanvasGroup", "alpha", [[0, 0, 0, 4], [0.25, 1, 0, 0]]),
        track(slide, "Transform", "localPosition.y", [[0, 40, 0, 0], [0.25, 0, 0, 0]])],
        "events": [{"time": 0.25, "method": "TransitionComplete"}]}
    clips["panel_fade_off"] = {"length": 0.2, "tracks": group_switches(False) + [
        track("", "CanvasGroup", "alpha", [[0, 1, 0, 0], [0.2, 0, -5, 0]])],
        "events": [{"time": 0.2, "method": "DisablePanel"}]}
    clips["panel_shown"] = {"length": 0, "tracks": group_switches(True) + [
        track("", "CanvasGroup", "alpha", [[0, 1]]), track(slide, "Transform", "localPosition.y", [[0, 0]]),
        track(slide, "Transform", "localScale.x", [[0, 1]]), track(slide, "Transform", "localScale.y", [[0, 1]])],
        "events": [{"time": 0, "method": "TransitionComplete"}]}
    clips["panel_hidden"] = {"length": 0, "tracks": group_switches(False) + [track("", "CanvasGroup", "alpha", [[0, 0]])],
                             "events": [{"time": 0, "method": "OnStartupComplete"}]}
    controllers = {}
    # The sanctuary's upgrade button: greyed out while the coins do not reach the cost.
    clips["habitat_upgrade_grey"] = {"length": 0, "tracks": [
        track("", "Image", "color.r", [[0, 0.62]]), track("", "Image", "color.g", [[0, 0.62]]),
        track("", "Image", "color.b", [[0, 0.68]])]}
    clips["habitat_upgrade_live"] = {"length": 1.2, "loop": True, "tracks": [
        track("", "Image", "color.r", [[0, 0.231]]), track("", "Image", "color.g", [[0, 0.698]]),
        track("", "Image", "color.b", [[0, 0.451]]),
        track("", "Transform", "localScale.x", [[0, 1], [0.6, 1.06], [1.2, 1]]),
        track("", "Transform", "localScale.y", [[0, 1], [0.6, 1.06], [1.2, 1]])]}
    controllers["habitat_upgrade_button"] = {
        "parameters": [{"name": "Inactive", "type": "Bool", "default": False}], "defaultState": "Active",
        "states": [{"name": "Active", "clip": "habitat_upgrade_live",
                    "transitions": [{"to": "Inactive", "conditions": [{"parameter": "Inactive", "mode": "True"}]}]},
                   {"name": "Inactive", "clip": "habitat_upgrade_grey",
                    "transitions": [{"to": "Active", "conditions": [{"parameter": "Inactive", "mode": "False"}]}]}]}
    for kind in ("slide", "pop", "fade"):
        controllers[f"panel_{kind}"] = {"defaultState": "OffIdle", "states": [
            {"name": "OffIdle", "clip": "panel_hidden"}, {"name": "On", "clip": f"panel_{kind}_on"},
            {"name": "OnIdle", "clip": "panel_shown"}, {"name": "Off", "clip": f"panel_{kind}_off"}]}
    return clips, controllers


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def screens_script():
    """One screenshot per panel, then one per popup layout, in the current folder."""
    lines = [{"cmd": "wait", "frames": 30}]
    for i, name in enumerate(PANEL_IDS):
        if name == "Popups":
            continue
        lines.append({"cmd": "invoke", "object": "UI", "component": "PanelManager", "method": "EnableOnlyScreen",
                      "args": [i]})
        lines.append({"cmd": "wait", "frames": 30})
        lines.append({"cmd": "screenshot", "path": f"panel-{i:02d}-{name}.png"})
    lines.append({"cmd": "invoke", "object": "UI", "component": "PanelManager", "method": "EnableOnlyScreen",
                  "args": [PANEL_IDS.index("Nav")]})
    for i, name in enumerate(POPUP_IDS):
        lines.append({"cmd": "invoke", "object": "UI/Popups", "component": "PopupWindowUI", "method": "PopupOrQueue",
                      "args": [i]})
        lines.append({"cmd": "wait", "frames": 30})
        lines.append({"cmd": "screenshot", "path": f"popup-{i:02d}-{name}.png"})
        lines.append({"cmd": "invoke", "object": "UI/Popups", "component": "PopupWindowUI",
                      "method": "PopupConfirmed"})
        lines.append({"cmd": "wait", "frames": 30})
    lines.append({"cmd": "quit"})
    with open(os.path.join(ROOT, "tools", "scripts", "screens.jsonl"), "w", encoding="utf-8") as f:
        for line in lines:
            f.write(json.dumps(line) + "\n")


def with_click_sounds(node, path=""):
    """Every button clicks: a sound emitter beside it, played first from its own click list."""
    for child in node.get("children", []):
        with_click_sounds(child, path + "/" + child["name"] if path else child["name"])
    buttons = [c for c in node.get("components", []) if c["type"] == "Button"]
    if buttons and path:
        node["components"].append({"type": "SoundEmitter", "sound": "UI_Select", "stopOnDisable": False})
        for b in buttons:
            b["onClick"].insert(0, call("#" + path, "Play", [], "SoundEmitter"))
    return node


def main():
    write(os.path.join(TEMPLATES, "UI.json"), with_click_sounds(ui_root()))
    screens_script()
    gen_ui_eor.screens_script(os.path.join(ROOT, "tools", "scripts", "eor.jsonl"))
    clips, controllers = animations()
    for name, clip in clips.items():
        write(os.path.join(CONTENT, "animations", name + ".json"), clip)
    for name, ctrl in controllers.items():
        write(os.path.join(CONTENT, "animators", name + ".json"), ctrl)
    for name, ctrl in gen_ui_eor.animators().items():
        write(os.path.join(CONTENT, "animators", name + ".json"), ctrl)


if __name__ == "__main__":
    main()
