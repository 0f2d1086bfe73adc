"""The end-of-round screen and its jackpot wheel, for tools/gen_ui.py.

Three cards count up one after the other (the distance, the coins against the price of a new
animal, the food against the next age), then the way on pops in at the bottom. The wheel is a
layer of the same screen: a reel of multipliers behind a window that spins down to the one won.

Everything here uses gen_ui's building blocks and palette; `ui` is that module.
"""

# The wheel's table: (multiplier, cumulative threshold on a roll 0..99). Every value the draw can
# return is in it, so the side windows can always be filled.
JACKPOT_TABLE = [(2, 50), (3, 80), (5, 95), (10, 100)]
# The random character's rarity gates: purchases needed before a rarity may come up, and the roll
# (0..100) that must stay below each threshold. The last threshold is above 100: every purchase
# gives an animal.
RARITY_UNLOCKS = [0, 3, 8]
UNLOCK_CHANCE = [70, 92, 101]
TIPS = ["Hint_01", "Hint_02", "Hint_03", "Hint_04", "Hint_05"]
# Decoy rows the reel shows while it spins (above the three real windows).
REEL_DECOYS = [3, 10, 2, 5, 3, 2, 10, 5]
ROW = 112
# A button that cannot be pressed yet fades into its card instead of going muddy.
LOCKED = "#FFFFFF70"


def _p(*rest):
    """A reference into the screen's content, from the root of the interface."""
    return "#" + "/".join(["EOR", "Safe", "Content"] + list(rest))


EOR = "#EOR"  # the panel root, where EndOfRound sits


def _bar(ui, name, pos, size, fill, bg="#E8DCCB", count=None, count_size=44):
    """A capsule slider that only shows (the player cannot drag it)."""
    path = _p(*name)
    kids = [ui.obj("Fill Area", [ui.stretch(0)], [ui.obj("Fill", [ui.stretch(0), ui.image(fill, "Capsule")])])]
    if count is not None:
        kids.append(ui.obj("Count", [ui.stretch(0)] + ui.text_components(count_size, ui.INK, "MiddleCenter", "#FFFFFF",
                                                                          False, None, count)))
    return ui.obj(name[-1], [ui.rect((0.5, 0.5), None, pos, size), ui.image(bg, "Capsule", outline=5),
                             {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0, "interactable": False,
                              "fillRect": path + "/Fill Area/Fill"}], kids)


def _badge(ui, string, pos, size, color, rotation=0):
    b = ui.obj("Badge", [ui.rect((0.5, 0.5), None, pos, size), ui.image(color, "Capsule", outline=6)],
               [ui.obj("Text", [ui.stretch(10)] + ui.text_components(40, "#FFFFFF", "MiddleCenter", ui.INK, False,
                                                                     string))], active=False)
    if rotation:
        b["rotation"] = [0, 0, rotation]
    return b


def _block(ui, name, y, height, children):
    """A card of the reveal, faded in by its own animator."""
    return ui.obj(name, [ui.rect((0.5, 0.5), None, (0, y), (940, height)), ui.image(ui.CARD, radius=56, outline=8),
                         {"type": "CanvasGroup", "alpha": 0, "interactable": True, "blocksRaycasts": True},
                         {"type": "Animator", "controller": "eor_block"}], children)


def _score_block(ui):
    return _block(ui, "Score", 595, 300, [
        ui.obj("Label", [ui.rect((0.5, 0.5), None, (0, 100), (700, 70))] +
               ui.text_components(44, ui.MUTED, "MiddleCenter", None, False, "EOR_Distance")),
        ui.obj("Value", [ui.rect((0.5, 0.5), None, (0, 0), (700, 140))] +
               ui.text_components(124, ui.YELLOW, "MiddleCenter", ui.INK, True, None, "0")),
        ui.obj("Best", [ui.rect((0.5, 0.5), None, (0, -105), (560, 74)), ui.image(ui.VIOLET, "Capsule", outline=5)],
               [ui.obj("Label", [ui.rect((0, 0), (0.62, 1), (16, 0), (-16, 0))] +
                       ui.text_components(36, "#FFFFFF", "MiddleCenter", ui.INK, False, "HIGH_SCORE")),
                ui.obj("Value", [ui.rect((0.62, 0), (1, 1), (-16, 0), (-16, 0))] +
                       ui.text_components(44, ui.YELLOW, "MiddleCenter", ui.INK, False, None, "0"))]),
        _badge(ui, "EOR_New_Best", (300, 120), (300, 84), ui.PINK, 10),
    ])


def _coin(ui, pos, size):
    return ui.obj("Coin", [ui.rect((0.5, 0.5), None, pos, (size, size)),
                           ui.image(ui.YELLOW, "Circle", outline=6, outline_color=ui.ORANGE)],
                  [ui.obj("Mark", [ui.stretch(size * 0.28), ui.image(ui.ORANGE, "Circle")])])


def _gatcha_block(ui):
    unlock = [ui.call(EOR, "RescueChar", [], "EndOfRound")]
    button = ui.obj("Unlock", [ui.rect((0.5, 0.5), None, (70, -80), (560, 124)),
                               ui.image(ui.ORANGE, "Capsule", raycast=True, outline=6),
                               {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0",
                                "disabledColor": LOCKED, "onClick": unlock, "interactable": False},
                               {"type": "Animator", "controller": "eor_button"}],
                    [ui.obj("Caption", [ui.rect((0, 0), (0.58, 1), (24, 0), (-24, 0))] +
                            ui.text_components(46, "#FFFFFF", "MiddleCenter", ui.INK, False, "UNLOCK")),
                     ui.obj("Price", [ui.rect((0.58, 0), (1, 1), (-10, 0), (-70, 0))] +
                            ui.text_components(44, ui.YELLOW, "MiddleCenter", ui.INK, False, None, "1000")),
                     _coin(ui, (230, 0), 56)])
    offer = ui.obj("Offer", [ui.stretch(0)], [button])
    rescued = ui.obj("AllRescued", [ui.rect((0.5, 0.5), None, (70, -80), (600, 110))] +
                     ui.text_components(48, ui.GREEN, "MiddleCenter", ui.INK, False, "AllRescued"), active=False)
    return _block(ui, "Gatcha", 250, 330, [
        ui.obj("Cage", [ui.rect((0.5, 0.5), None, (-350, 10), (170, 170)), ui.image(ui.ORANGE, "Circle", outline=8)],
               [ui.obj("Glyph", [ui.stretch(10)] + ui.text_components(110, "#FFFFFF", "MiddleCenter", ui.INK, False,
                                                                     None, "?"))]),
        _bar(ui, ("Gatcha", "Value"), (70, 55), (600, 84), ui.YELLOW, count="0/1000"),
        _coin(ui, (-220, 55), 96),
        offer, rescued,
        _badge(ui, "EOR_Ready", (300, 140), (240, 80), ui.GREEN, -8),
    ])


def _food_block(ui):
    return _block(ui, "Food", -80, 300, [
        ui.obj("Name", [ui.rect((0.5, 0.5), None, (0, 92), (760, 76))] +
               ui.text_components(52, ui.INK, "MiddleCenter", None, False, None, "", wrap=False)),
        ui.obj("Level", [ui.rect((0.5, 0.5), None, (-375, -30), (130, 130)), ui.image(ui.ORANGE, "Circle", outline=6)],
               [ui.obj("Value", [ui.stretch(8)] + ui.text_components(64, "#FFFFFF", "MiddleCenter", ui.INK, False,
                                                                     None, "1"))]),
        # "Value" is what the block's animator pulses while it counts.
        ui.obj("Value", [ui.stretch(0)], [
            _bar(ui, ("Food", "Value", "Bar"), (0, -30), (560, 76), ui.GREEN, count="0"),
            ui.obj("Next", [ui.rect((0.5, 0.5), None, (375, -30), (130, 130)), ui.image(ui.GREEN, "Circle", outline=6)],
                   [ui.obj("Value", [ui.stretch(8)] + ui.text_components(64, "#FFFFFF", "MiddleCenter", ui.INK,
                                                                         False, None, "2"))])]),
        ui.obj("Grown", [ui.rect((0.5, 0.5), None, (60, -30), (640, 90))] +
               ui.text_components(56, ui.GREEN, "MiddleCenter", ui.INK, False, "Gen_Maxed"), active=False),
        _badge(ui, "LEVEL_UP", (300, 130), (280, 80), ui.GREEN, 8),
    ])


def _offer_button(ui, name, string, color, calls, extra=None, active=True, interactable=True):
    comps = [ui.rect((0.5, 0.5), None, (0, 0), (310, 128)), ui.image(color, "Capsule", raycast=True, outline=6),
             {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#D0C8E0", "disabledColor": LOCKED,
              "onClick": calls, "interactable": interactable},
             {"type": "LayoutElement", "preferredWidth": 310, "preferredHeight": 128}] + (extra or [])
    return ui.obj(name, comps, [ui.obj("Caption", [ui.stretch(16)] + ui.text_components(40, "#FFFFFF", "MiddleCenter",
                                                                                         ui.INK, True, string))],
                  active=active)


def _offers(ui):
    jackpot = _offer_button(ui, "Jackpot", "JACKPOT", ui.ORANGE, [ui.call(_p("Offers", "Jackpot"), "Trigger", [],
                                                                          "JackpotButton")],
                            [{"type": "JackpotButton"}, {"type": "Animator", "controller": "eor_button"}],
                            interactable=False)
    jackpot["children"].append(_bar(ui, ("Offers", "Jackpot", "Countdown"), (0, -88), (270, 30), ui.YELLOW,
                                    bg="#FFFFFF"))
    double = _offer_button(ui, "Double", "DOUBLE_COINS", ui.GREEN, [ui.call(EOR, "DoubleCoinsOffer", [], "EndOfRound")],
                           active=False)
    rescue = _offer_button(ui, "RescueRestart", "RESCUE", ui.PINK,
                           [ui.call(EOR, "RescueRestartAccept", [], "EndOfRound")], active=False)
    return ui.obj("Offers", [ui.rect((0.5, 0.5), None, (0, -325), (1000, 140)),
                             {"type": "HorizontalLayoutGroup", "spacing": 26, "childAlignment": "MiddleCenter"},
                             {"type": "EnableSwitch", "key": "OfferRescueContinue",
                              "enabledStateObjects": [_p("Offers", "RescueRestart")]}],
                  [jackpot, double, rescue])


def _footer(ui):
    home = ui.round_button("Sanctuary", "", (-400, 0), ui.BLUE, [ui.call(EOR, "ReturnToSanctuary", [], "EndOfRound")],
                           size=150)
    house = ui.house_button([])["children"]
    for part in house:
        part["components"][0]["sizeDelta"] = [v * 1.2 for v in part["components"][0]["sizeDelta"]]
        part["components"][0]["anchoredPosition"] = [v * 1.2 for v in part["components"][0]["anchoredPosition"]]
    home["children"] = house
    replay = ui.button("Replay", "TAP_TO_REPLAY", (90, 0), (700, 150), ui.GREEN,
                       [ui.call(EOR, "Replay", [], "EndOfRound")], 56)  # the screen takes the back key itself
    for c in replay["components"]:
        if c["type"] == "Button":
            c["interactable"] = False
    # Above the share button the services lay over the bottom of a round's result.
    return ui.obj("Footer", [ui.rect((0.5, 0.5), None, (0, -662), (1000, 160)),
                             {"type": "CanvasGroup", "alpha": 0},
                             {"type": "Animator", "controller": "eor_footer"}], [home, replay])


def _reel(ui):
    rows = []
    for i, value in enumerate(REEL_DECOYS):
        rows.append(ui.obj(f"Decoy {i}", [ui.rect((0.5, 0.5), None, (0, ROW * (i + 2)), (300, ROW))] +
                           ui.text_components(70, ui.MUTED, "MiddleCenter", None, False, None, f"X {value}")))
    windows = []
    for i, y in enumerate((ROW, 0, -ROW)):
        size, color = (96, ui.ORANGE) if i == 1 else (64, ui.MUTED)
        windows.append(ui.obj(f"Window {i}", [ui.rect((0.5, 0.5), None, (0, y), (300, ROW))] +
                              ui.text_components(size, color, "MiddleCenter", ui.INK if i == 1 else None, i == 1, None,
                                                 "X ?")))
    return ui.obj("Reel", [ui.rect((0.5, 0.5), None, (0, 0), (300, ROW))], rows + windows)


def _jackpot_panel(ui):
    base = ("Jackpot", "Card")
    spokes = []
    for i in range(8):
        s = ui.obj(f"Spoke {i}", [ui.rect((0.5, 0.5), None, (0, 0), (40, 500)),
                                  ui.image(ui.ORANGE if i % 2 else "#FFE38A", "Capsule")])
        s["rotation"] = [0, 0, i * 22.5]
        spokes.append(s)
    wheel = ui.obj("Wheel", [ui.rect((0.5, 0.5), None, (0, 70), (560, 560))], [
        ui.obj("Disc", [ui.stretch(0), ui.image(ui.YELLOW, "Circle", outline=10)], spokes),
        ui.obj("Frame", [ui.rect((0.5, 0.5), None, (0, 0), (380, 3 * ROW + 30)),
                         ui.image(ui.CARD, radius=36, outline=8)]),
        ui.obj("Window", [ui.rect((0.5, 0.5), None, (0, 0), (360, 3 * ROW + 10)), {"type": "RectMask"}], [_reel(ui)]),
        ui.obj("Line", [ui.rect((0.5, 0.5), None, (0, 0), (372, ROW)), ui.image("#FF9F1C33", radius=20)]),
        ui.obj("Left", [ui.rect((0.5, 0.5), None, (-235, 0), (80, 80))] +
               ui.text_components(70, ui.PINK, "MiddleCenter", ui.INK, False, None, "▶")),
    ])
    right = ui.obj("Right", [ui.rect((0.5, 0.5), None, (235, 0), (80, 80))] +
                   ui.text_components(70, ui.PINK, "MiddleCenter", ui.INK, False, None, "▶"))
    right["rotation"] = [0, 0, 180]
    wheel["children"].append(right)
    result = ui.obj("Result", [ui.rect((0.5, 0.5), None, (0, -300), (760, 150))], [
        ui.obj("Label", [ui.rect((0.5, 0.5), None, (0, 45), (700, 60))] +
               ui.text_components(44, ui.MUTED, "MiddleCenter", None, False, "YOU_EARNED")),
        ui.obj("Value", [ui.rect((0.5, 0.5), None, (30, -30), (500, 100))] +
               ui.text_components(90, ui.YELLOW, "MiddleCenter", ui.INK, True, None, "0")),
        _coin(ui, (-170, -30), 70)], active=False)
    card = ui.card([
        ui.ribbon("JACKPOT", 560, 760, ui.ORANGE),
        ui.obj("Collected", [ui.rect((0.5, 0.5), None, (0, 420), (760, 140))], [
            ui.obj("Label", [ui.rect((0.5, 0.5), None, (0, 35), (700, 60))] +
                   ui.text_components(44, ui.MUTED, "MiddleCenter", None, False, "YOU_COLLECTED")),
            ui.obj("Value", [ui.rect((0.5, 0.5), None, (30, -35), (400, 80))] +
                   ui.text_components(72, ui.INK, "MiddleCenter", None, False, None, "0")),
            _coin(ui, (-130, -35), 60)]),
        wheel, result,
        ui.button("Watch", "WATCH_AD", (0, -330), (640, 140), ui.GREEN, [ui.call(EOR, "Yes", [], "EndOfRound")], 56),
        ui.button("NoThanks", "NO_THANKS", (0, -480), (520, 110), ui.PINK, [ui.call(EOR, "CloseJackpot", [], "EndOfRound")],
                  46),
        ui.button("Collect", "COLLECT", (0, -470), (640, 140), ui.GREEN, [ui.call(EOR, "CloseJackpot", [], "EndOfRound")],
                  56),
    ], (920, 1240), (0, 0))
    for child in card["children"]:
        if child["name"] == "Collect":
            child["active"] = False
    return ui.obj("Jackpot", [ui.stretch(0), {"type": "Animator", "controller": "jackpot_wheel"}], [
        ui.obj("Shade", [ui.stretch(0), ui.image(ui.DIM, "Rectangle", 0, raycast=True)]), card], active=False)


def eor(ui):
    kids = [
        ui.ribbon("GAME_OVER", 850, 760, ui.PINK),
        _score_block(ui), _gatcha_block(ui), _food_block(ui), _offers(ui),
        ui.obj("Tip", [ui.rect((0.5, 0.5), None, (0, -512), (940, 124)), ui.image("#FFFFFF22", radius=40)],
               [ui.obj("Text", [ui.stretch(24)] + ui.text_components(40, "#FFFFFF", "MiddleCenter", ui.INK, False,
                                                                     "Hint_01", bold=False))]),
        _footer(ui),
        _jackpot_panel(ui),
    ]
    # The gatcha card offers an animal while one is left to find, and says so when none is.
    gatcha = kids[2]
    gatcha["components"].append({"type": "EnableSwitch", "key": "OfferBitbox",
                                 "enabledStateObjects": [_p("Gatcha", "Offer")],
                                 "disabledStateObjects": [_p("Gatcha", "AllRescued")]})
    food = kids[3]
    food["components"].append({"type": "EnableSwitch", "key": "CurrentCharMaxed",
                               "enabledStateObjects": [_p("Food", "Grown")],
                               "disabledStateObjects": [_p("Food", "Value")]})
    windows = [_p("Jackpot", "Card", "Wheel", "Window", "Reel", f"Window {i}") + ":Text" for i in range(3)]
    eor_round = {
        "type": "EndOfRound",
        "panelAnim": _p("Footer") + ":Animator",
        "eorIntervalDuration": 0.25,
        "btnReplay": _p("Footer", "Replay") + ":Button",
        "scoreAnim": _p("Score") + ":Animator", "scoreTickDelay": 0.25, "scoreTickDuration": 1.0,
        "txtDistance": _p("Score", "Value") + ":Text", "txtHighscore": _p("Score", "Best", "Value") + ":Text",
        "experienceProgressAnim": _p("Food") + ":Animator",
        "sliderExperience": _p("Food", "Value", "Bar") + ":Slider", "expTickDelay": 0.2, "expTickDuration": 0.8,
        "txtLevelProgress": _p("Food", "Value", "Bar", "Count") + ":Text",
        "txtCurrentLevel": _p("Food", "Level", "Value") + ":Text",
        "txtNextLevel": _p("Food", "Value", "Next", "Value") + ":Text",
        "txtCharacterMame": _p("Food", "Name") + ":Text",
        "btnGatcha": _p("Gatcha", "Offer", "Unlock") + ":Button",
        "gatchaProgressAnim": _p("Gatcha") + ":Animator",
        "slideGatchaProgress": _p("Gatcha", "Value") + ":Slider", "gatchaTTickDelay": 0.2, "gatchaTickDuration": 1.0,
        "txtGatchaProgress": _p("Gatcha", "Value", "Count") + ":Text",
        "bottomNavTickDelay": 0.2,
        "txtTips": _p("Tip", "Text") + ":UILocTextLabel", "locTips": TIPS,
        "jackPotPanel": _p("Jackpot"),
        "jackPotSlider": _p("Offers", "Jackpot", "Countdown") + ":Slider",
        "jackPotButton": _p("Offers", "Jackpot") + ":Button",
        "btnDoubleCoins": _p("Offers", "Double") + ":Button",
        "addedCoinsResultText": _p("Jackpot", "Card", "Result", "Value") + ":Text",
        "unlockCharButton": _p("Gatcha", "Offer", "Unlock") + ":Button",
        "MultiplierTextContainers": windows,
        "CollectedCoins": _p("Jackpot", "Card", "Collected", "Value") + ":Text",
        "unlockCharCost": _p("Gatcha", "Offer", "Unlock", "Price") + ":Text",
        "turnsBetweenJackpot": 10,
        "rarityUnlocks": RARITY_UNLOCKS, "unlockChance": UNLOCK_CHANCE,
        "maxCharacterLevel": 3,
    }
    table = {"type": "Jackpot", "jackpotMultiples": [{"jackPotMultiplier": m, "jackPotChance": c}
                                                     for m, c in JACKPOT_TABLE]}
    return ui.panel("EOR", kids, history=False, dim=ui.DIM, controller="panel_pop", extra=[eor_round, table])


# ---- animations -----------------------------------------------------------------------------

def _t(path, component, field, keys):
    return {"path": path, "component": component, "field": field, "keys": keys}


def _active(path, on):
    return _t(path, "GameObject", "active", [[0, 1 if on else 0]])


def _scale(path, keys):
    return [_t(path, "Transform", "localScale.x", keys), _t(path, "Transform", "localScale.y", keys)]


def animators():
    """Controllers with their clips inline: name -> controller."""
    block = {
        "parameters": [{"name": "Ticking", "type": "Bool"}, {"name": "Highscore", "type": "Bool"},
                       {"name": "Ready", "type": "Bool"}],
        "layers": [
            {"name": "Base", "defaultState": "Hidden", "states": [
                {"name": "Hidden", "clip": "eor_block_hidden"},
                {"name": "On", "clip": "eor_block_on", "transitions": [{"to": "Idle", "exitTime": 1}]},
                {"name": "Idle", "clip": "eor_block_idle",
                 "transitions": [{"to": "Ticking", "conditions": [{"parameter": "Ticking", "mode": "True"}]}]},
                {"name": "Ticking", "clip": "eor_block_ticking",
                 "transitions": [{"to": "Idle", "conditions": [{"parameter": "Ticking", "mode": "False"}]}]},
                {"name": "Ready", "clip": "eor_block_ready"},
                {"name": "TickFinished", "clip": "eor_block_idle_plain"}]},
            {"name": "Flags", "defaultState": "Plain", "states": [
                {"name": "Plain", "transitions": [
                    {"to": "Flag", "conditions": [{"parameter": "Highscore", "mode": "True"}]},
                    {"to": "Flag", "conditions": [{"parameter": "Ready", "mode": "True"}]}]},
                {"name": "Flag", "clip": "eor_block_flag"}]}],
        "clips": [
            {"name": "eor_block_hidden", "length": 0, "tracks": [
                _t("", "CanvasGroup", "alpha", [[0, 0]]), _active("Badge", False)] + _scale("", [[0, 0.9]])},
            {"name": "eor_block_on", "length": 0.32, "tracks": [
                _t("", "CanvasGroup", "alpha", [[0, 0, 0, 6], [0.18, 1, 0, 0]])] +
                _scale("", [[0, 0.82, 0, 0], [0.2, 1.05, 0, 0], [0.32, 1, 0, 0]])},
            {"name": "eor_block_idle", "length": 0, "tracks": [_t("", "CanvasGroup", "alpha", [[0, 1]])] +
                _scale("", [[0, 1]]) + _scale("Value", [[0, 1]])},
            {"name": "eor_block_idle_plain", "length": 0, "tracks": [
                _t("", "CanvasGroup", "alpha", [[0, 1]]), _active("Badge", False)] + _scale("", [[0, 1]]) +
                _scale("Value", [[0, 1]])},
            {"name": "eor_block_ticking", "length": 0.24, "loop": True, "tracks": [
                _t("", "CanvasGroup", "alpha", [[0, 1]])] + _scale("", [[0, 1]]) +
                _scale("Value", [[0, 1, 0, 0], [0.08, 1.07, 0, 0], [0.24, 1, 0, 0]])},
            {"name": "eor_block_ready", "length": 0.9, "loop": True, "tracks": [
                _t("", "CanvasGroup", "alpha", [[0, 1]]), _active("Badge", True)] + _scale("", [[0, 1]]) +
                _scale("Value", [[0, 1, 0, 0], [0.45, 1.05, 0, 0], [0.9, 1, 0, 0]]) +
                _scale("Badge", [[0, 1, 0, 0], [0.45, 1.12, 0, 0], [0.9, 1, 0, 0]])},
            {"name": "eor_block_flag", "length": 1.0, "loop": True, "tracks": [_active("Badge", True)] +
                _scale("Badge", [[0, 1, 0, 0], [0.5, 1.12, 0, 0], [1.0, 1, 0, 0]])},
        ]}
    footer = {
        "defaultState": "Hidden", "states": [
            {"name": "Hidden", "clip": "eor_footer_hidden"},
            {"name": "Finished", "clip": "eor_footer_on", "transitions": [{"to": "Shown", "exitTime": 1}]},
            {"name": "Shown", "clip": "eor_footer_shown"}],
        "clips": [
            {"name": "eor_footer_hidden", "length": 0,
             "tracks": [_t("", "CanvasGroup", "alpha", [[0, 0]])] + _scale("", [[0, 0.6]])},
            {"name": "eor_footer_on", "length": 0.35,
             "tracks": [_t("", "CanvasGroup", "alpha", [[0, 0, 0, 6], [0.2, 1, 0, 0]])] +
             _scale("", [[0, 0.6, 0, 0], [0.22, 1.08, 0, 0], [0.35, 1, 0, 0]])},
            {"name": "eor_footer_shown", "length": 0, "tracks": [_t("", "CanvasGroup", "alpha", [[0, 1]])] +
             _scale("", [[0, 1]])}]}
    button = {
        "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": "eor_button_idle"}, {"name": "IdleLocked", "clip": "eor_button_locked"},
            {"name": "Ready", "clip": "eor_button_ready"}],
        "clips": [
            {"name": "eor_button_idle", "length": 0, "tracks": _scale("", [[0, 1]])},
            {"name": "eor_button_locked", "length": 0, "tracks": _scale("", [[0, 0.95]])},
            {"name": "eor_button_ready", "length": 0.8, "loop": True,
             "tracks": _scale("", [[0, 1, 0, 0], [0.4, 1.07, 0, 0], [0.8, 1, 0, 0]])}]}
    card = "Card"
    reel = "Card/Wheel/Window/Reel"
    spin_length = 2.6
    land = 2.1
    wheel = {
        "defaultState": "Enter", "states": [
            {"name": "Enter", "clip": "jackpot_enter", "transitions": [{"to": "Idle", "exitTime": 1}]},
            {"name": "Idle", "clip": "jackpot_idle"},
            {"name": "Spin", "clip": "jackpot_spin", "transitions": [{"to": "Won", "exitTime": 1}]},
            {"name": "Won", "clip": "jackpot_won"}],
        "clips": [
            {"name": "jackpot_enter", "length": 0.35, "tracks": [
                _active(card + "/Watch", True), _active(card + "/NoThanks", True), _active(card + "/Collect", False),
                _active(card + "/Result", False), _t(reel, "Transform", "localPosition.y", [[0, 0]]),
                _t(card + "/Wheel/Disc", "Transform", "localRotation.z", [[0, -30, 0, 0], [0.35, 0, 0, 0]])] +
                _scale(card, [[0, 0.7, 0, 0], [0.22, 1.05, 0, 0], [0.35, 1, 0, 0]])},
            {"name": "jackpot_idle", "length": 3.0, "loop": True, "tracks": [
                _active(card + "/Watch", True), _active(card + "/NoThanks", True), _active(card + "/Collect", False),
                _active(card + "/Result", False), _t(reel, "Transform", "localPosition.y", [[0, 0]]),
                _t(card + "/Wheel/Disc", "Transform", "localRotation.z", [[0, 0, 0, 0], [1.5, 8, 0, 0], [3.0, 0, 0, 0]])] +
                _scale(card, [[0, 1]]) + _scale("Card/Watch", [[0, 1, 0, 0], [1.5, 1.05, 0, 0], [3.0, 1, 0, 0]])},
            {"name": "jackpot_spin", "length": spin_length, "tracks": [
                _active(card + "/Watch", False), _active(card + "/NoThanks", False),
                {"path": card + "/Collect", "component": "GameObject", "field": "active", "keys": [[0, 0], [land, 1]]},
                {"path": card + "/Result", "component": "GameObject", "field": "active", "keys": [[0, 0], [land, 1]]},
                # The reel runs down through the decoys and settles on the won row, a little past it first.
                _t(reel, "Transform", "localPosition.y",
                   [[0, -ROW * (len(REEL_DECOYS) + 1), 0, 0], [1.9, 14, 300, 0], [land, 0, 0, 0]]),
                _t(card + "/Wheel/Disc", "Transform", "localRotation.z", [[0, 0, -2200, -2200], [land, -1080, 0, 0]])] +
                _scale(card, [[0, 1]]) +
                _scale(card + "/Result", [[0, 0.5], [land, 0.5, 0, 0], [land + 0.25, 1.15, 0, 0], [spin_length, 1, 0, 0]]) +
                _scale(reel + "/Window 1", [[0, 1], [land, 1, 0, 0], [land + 0.2, 1.35, 0, 0], [spin_length, 1, 0, 0]])},
            {"name": "jackpot_won", "length": 1.2, "loop": True, "tracks": [
                _active(card + "/Watch", False), _active(card + "/NoThanks", False), _active(card + "/Collect", True),
                _active(card + "/Result", True), _t(reel, "Transform", "localPosition.y", [[0, 0]])] +
                _scale(card, [[0, 1]]) + _scale(card + "/Result", [[0, 1, 0, 0], [0.6, 1.06, 0, 0], [1.2, 1, 0, 0]])}]}
    return {"eor_block": block, "eor_footer": footer, "eor_button": button, "jackpot_wheel": wheel}


def screens_script(path):
    """tools/scripts/eor.jsonl: the screen as rounds end (run with --ads always), in the current folder."""
    def inv(obj, comp, method, args=None):
        return {"cmd": "invoke", "object": obj, "component": comp, "method": method, "args": args or []}

    def shot(name):
        return {"cmd": "screenshot", "path": f"eor-{name}.png"}

    wait = lambda s: {"cmd": "wait", "seconds": s}
    click = lambda o: {"cmd": "click", "object": o}
    kill = inv("Round", "PlayerController", "KillBothPlayers", ["Test"])
    content = "UI/EOR/Safe/Content/"
    popup = "UI/Popups/Safe/Content/"
    # The game starts in the sanctuary: its play button loads the run.
    lines = [{"cmd": "wait", "frames": 2}, click("UI/MainMenu/Safe/Content/PlayButtons/Play"), wait(2.5),
             shot("01-bonus-meerkat"), {"cmd": "tap", "x": 95, "y": 310}, wait(0.5),
             shot("02-popup-free-coins"), click(popup + "WatchAd/Card/Cancel"), wait(0.5),
             {"cmd": "tap"}, wait(0.5), inv("Round", "GameController", "SetCoinParam", [340]), kill, wait(0.6),
             shot("03-claim"), click(popup + "Claim/Card/Cancel"), wait(1.0), shot("04-counting"), wait(6),
             shot("05-finished"),
             inv("UI/EOR", "EndOfRound", "RescueChar"), wait(0.5), shot("06-popup-not-enough-coins"),
             click(popup + "Default/Card/Confirm"), wait(0.5),
             inv("UI/EOR", "EndOfRound", "DoubleCoinsOffer"), wait(0.5), shot("07-popup-double-coins"),
             click(popup + "WatchAd/Card/Cancel"), wait(0.5),
             click(content + "Footer/Replay"), wait(2.5), {"cmd": "tap"}, wait(0.5),
             {"cmd": "prefs", "set": "JackpotTurns", "int": 1},
             inv("Round", "GameController", "SetCoinParam", [1400]), kill, wait(0.6), click(popup + "Claim/Card/Cancel"),
             wait(6), shot("08-ready-jackpot"), click(content + "Offers/Jackpot"), wait(0.6), shot("09-wheel"),
             click(content + "Jackpot/Card/Watch"), wait(5.3), shot("10-wheel-spinning"), wait(2.4),
             shot("11-wheel-won"), click(content + "Jackpot/Card/Collect"), wait(0.5),
             click(content + "Gatcha/Offer/Unlock"), wait(0.5), shot("12-popup-buy"),
             click(popup + "BuyCharacter/Card/Confirm"), wait(1.0), shot("13-bought"),
             click(content + "Footer/Replay"), wait(2.5), {"cmd": "tap"}, kill, wait(6),
             inv("UI/EOR", "EndOfRound", "JackpotbuttonPress"), wait(0.5), shot("14-popup-no-coins"),
             click(popup + "Default/Card/Confirm"), wait(0.5),
             inv("UI/EOR", "EndOfRound", "UserCancelledAd"), wait(0.5), shot("15-popup-skipped"),
             {"cmd": "quit"}]
    import json
    with open(path, "w", encoding="utf-8") as f:
        for line in lines:
            f.write(json.dumps(line, ensure_ascii=False) + "\n")
