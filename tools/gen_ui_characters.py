"""The character screens of tools/gen_ui.py: the carousel, the details panel and the level-up,
habitat-upgrade and buy-character popup layouts. Same palette and shapes as the other screens.

The carousel's animals are 3D models drawn by the panel's own camera before the interface, so its
middle band has no interface behind or over them: the backdrop, glow and pedestal are world
shapes on the "UI" layer that the same camera draws behind the animals.
"""
import gen_ui as g

ROW_SPACING = 380       # distance between two animals in the row
VIEW_WIDTH = 1080
CAROUSEL_Y = 150        # centre of the carousel band
GOLD = "#F4B400"
LOCKED = "#4A4458"


def panel_path(pid, *rest):
    return g.content_path(pid, *rest)


def world_shape(name, shape, size, pos, color, gradient=None, gradient_color=None, outline=0, outline_color=g.INK):
    c = {"type": "ShapeRenderer", "shape": shape, "size": list(size), "color": color, "sortingLayerName": "Background"}
    if gradient:
        c["gradient"] = gradient
        c["gradientColor"] = gradient_color
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = outline_color
    return {"name": name, "layer": "UI", "position": list(pos), "components": [c]}


def english(text, size, color=g.INK, outline=None, align="MiddleCenter", bold=True):
    """A label whose text comes from the English-keyed table."""
    comps = g.text_components(size, color, align, outline, bool(outline), None, text, bold=bold)
    comps[0]["font"] = "Noto Sans"  # a font of the table's font group, which picks each language's own
    comps.append({"type": "LocalisationStringFinder", "EnglishVersion": text})
    return comps


def chip(name, string, pos, color, size=(240, 72), font=38, english_text=None, active=True, extra=None):
    caption = (english(english_text, font, "#FFFFFF", g.INK) if english_text else
               g.text_components(font, "#FFFFFF", "MiddleCenter", g.INK, False, string))
    return g.obj(name, [g.rect((0.5, 0.5), None, pos, size), g.image(color, "Capsule", outline=5)] + (extra or []),
                 [g.obj("Label", [g.stretch(8)] + caption)], active=active)


def rarity_chips(pos):
    return [chip("Common", "Common", pos, g.GREEN, extra=[]),
            chip("Rare", None, pos, g.BLUE, english_text="Rare"),
            chip("Legendary", "Legendary", pos, GOLD)]


def rarity_switches(pid, base):
    p = panel_path(pid, *base)
    return [{"type": "EnableSwitch", "key": "SelectedCharCommon", "enabledStateObjects": [p + "/Common"]},
            {"type": "EnableSwitch", "key": "SelectedCharRare", "enabledStateObjects": [p + "/Rare"]},
            {"type": "EnableSwitch", "key": "SelectedCharLegendary", "enabledStateObjects": [p + "/Legendary"]}]


def level_badge(pos, key="SelectedCharLevel", size=130, color=g.ORANGE, name="Level"):
    return g.obj(name, [g.rect((0.5, 0.5), None, pos, (size, size)), g.image(color, "Circle", outline=6)],
                 [g.obj("Value", [g.stretch(10)] + g.text_components(int(size * 0.46), "#FFFFFF", "MiddleCenter",
                                                                     g.INK, False, None, "1") +
                        [{"type": "IntField", "key": key}]),
                  g.obj("Caption", [g.rect((0.5, 0), None, (0, -30), (220, 50))] +
                        g.text_components(30, g.INK, "MiddleCenter", None, False, "Gen_Level_"))])


def level_chip(pos, key="SelectedCharLevel", size=(250, 84), color=g.ORANGE):
    """"Level 2": the word and the number side by side on a capsule."""
    return g.obj("Level", [g.rect((0.5, 0.5), None, pos, size), g.image(color, "Capsule", outline=6)], [
        g.obj("Caption", [g.rect((0, 0), (0.68, 1), (14, 0), (-14, 0))] +
              g.text_components(36, "#FFFFFF", "MiddleRight", g.INK, False, "Gen_Level_")),
        g.obj("Value", [g.rect((0.68, 0), (1, 1), (0, 0), (-10, 0))] +
              g.text_components(46, "#FFFFFF", "MiddleCenter", g.INK, False, None, "1") +
              [{"type": "IntField", "key": key}])])


def food_bar(pid, base, pos, width=560):
    """The food eaten towards the next age, or "Maxed!" once fully grown."""
    path = panel_path(pid, *base, "Food")
    bar = g.obj("Bar", [g.rect((0.5, 0.5), None, (0, 0), (width, 56)), g.image("#E8DCCB", "Capsule", outline=5),
                        {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0, "interactable": False,
                         "fillRect": path + "/Bar/Fill Area/Fill"},
                        {"type": "SliderField", "key": "SelectedCharFoodProgress", "slider": path + "/Bar:Slider"}],
                [g.obj("Fill Area", [g.stretch(6)], [g.obj("Fill", [g.stretch(0), g.image(g.GREEN, "Capsule")])]),
                 g.obj("Eaten", [g.rect((0.5, 0.5), None, (-40, 0), (120, 56), (1, 0.5))] +
                       g.text_components(36, "#FFFFFF", "MiddleRight", g.INK, False, None, "0") +
                       [{"type": "IntField", "key": "SelectedCharEatenFood"}]),
                 g.obj("Needed", [g.rect((0.5, 0.5), None, (-40, 0), (160, 56), (0, 0.5))] +
                       g.text_components(36, "#FFFFFF", "MiddleLeft", g.INK, False, None, "/ 0") +
                       [{"type": "IntField", "key": "SelectedCharFoodNeeded", "prefix": " / "}])])
    maxed = g.obj("Maxed", [g.rect((0.5, 0.5), None, (0, 0), (width, 60))] +
                  g.text_components(46, g.GREEN, "MiddleCenter", g.INK, False, "Gen_Maxed"), active=False)
    return g.obj("Food", [g.rect((0.5, 0.5), None, pos, (width, 60)),
                          {"type": "EnableSwitch", "key": "SelectedCharMaxed", "enabledStateObjects": [path + "/Maxed"],
                           "disabledStateObjects": [path + "/Bar"]}], [bar, maxed])


def padlock(pos, scale=1.0):
    s = scale
    return g.obj("Padlock", [g.rect((0.5, 0.5), None, pos, (120 * s, 130 * s))], [
        g.obj("Shackle", [g.rect((0.5, 0.5), None, (0, 30 * s), (74 * s, 90 * s)),
                          g.image("#00000000", "Capsule", outline=int(14 * s), outline_color=g.INK)]),
        g.obj("Body", [g.rect((0.5, 0.5), None, (0, -22 * s), (110 * s, 84 * s)),
                       g.image(YELLOW_LOCK, radius=int(20 * s), outline=int(6 * s))],
              [g.obj("Hole", [g.rect((0.5, 0.5), None, (0, 4 * s), (20 * s, 30 * s)), g.image(g.INK, "Capsule")])])])


YELLOW_LOCK = "#FFC93C"


def with_new_badge(button, path):
    """A "NEW!" star on the button that opens the carousel, shown while a newly won animal has not
    been seen there yet."""
    badge = g.obj("NewBadge", [g.rect((1, 1), None, (-30, -20), (150, 150)), g.image(g.PINK, "Circle", outline=6)],
                  [g.obj("Label", [g.stretch(10)] + english("NEW!", 34, "#FFFFFF", g.INK))], active=False)
    badge["rotation"] = [0, 0, -12]
    button.setdefault("children", []).append(badge)
    button["components"].append({"type": "EnableSwitch", "key": "NewCharacter",
                                 "enabledStateObjects": [path + "/NewBadge"]})
    return button


# ---- the carousel --------------------------------------------------------------------------

def character_select():
    pid = "CharacterSelect"
    row_path = panel_path(pid, "Carousel", "Row")
    card = ("Card",)
    card_path = panel_path(pid, *card)
    pad = VIEW_WIDTH / 2 - ROW_SPACING / 2
    world = [
        world_shape("Backdrop", "Rectangle", (2400, 4000), (0, 0, 900), "#FFF1D6", "Vertical", "#BFE6FF"),
        world_shape("Glow", "Circle", (820, 820), (0, CAROUSEL_Y + 40, 800), "#FFFFFFCC", "Radial", "#FFFFFF00"),
        world_shape("Pedestal", "Ellipse", (460, 110), (0, CAROUSEL_Y - 150, 700), "#9ED48A", "Vertical", "#CDEFB8",
                    outline=6),
    ]
    carousel = g.obj("Carousel", [
        g.rect((0.5, 0.5), None, (0, CAROUSEL_Y), (VIEW_WIDTH, 860)), g.image("#00000001", "Rectangle", 0, raycast=True),
        {"type": "ScrollRect", "content": row_path + ":RectTransform", "horizontal": True, "vertical": False,
         "movementType": "Elastic", "inertia": True, "decelerationRate": 0.135},
        {"type": "ScrollEndSnap", "layoutInfo": row_path + ":HorizontalLayoutGroup"}], [
        g.obj("Row", [g.rect((0.5, 0.5), None, (0, 0), (VIEW_WIDTH, 700)),
                      {"type": "HorizontalLayoutGroup", "spacing": ROW_SPACING, "childAlignment": "MiddleCenter",
                       "padding": {"left": pad, "right": pad, "top": 0, "bottom": 0}}])])
    arrows = [g.round_button("Previous", "‹", (-450, CAROUSEL_Y), g.BLUE,
                             [g.call("#" + pid, "PreviousCharacter", [], "CharacterSelect")], size=120),
              g.round_button("Next", "›", (450, CAROUSEL_Y), g.BLUE,
                             [g.call("#" + pid, "NextCharacter", [], "CharacterSelect")], size=120)]
    epic = g.obj("EpicPanel", [g.rect((0.5, 0.5), None, (0, CAROUSEL_Y + 400), (620, 120)),
                               g.image(GOLD, "Capsule", outline=8)],
                 [g.obj("Title", [g.stretch(16)] + g.text_components(62, "#FFFFFF", "MiddleCenter", g.INK, True,
                                                                     "Legendary")),
                  g.obj("Star L", [g.rect((0, 0.5), None, (60, 0), (80, 80))] +
                        g.text_components(70, "#FFFFFF", "MiddleCenter", g.ORANGE, False, None, "★")),
                  g.obj("Star R", [g.rect((1, 0.5), None, (-60, 0), (80, 80))] +
                        g.text_components(70, "#FFFFFF", "MiddleCenter", g.ORANGE, False, None, "★"))],
                 active=False)
    # Locked: a padlock at the animal's feet, and on the card how it is won.
    locked = g.obj("Locked", [g.stretch(0)], [
        padlock((0, CAROUSEL_Y - 150)),
        g.obj("Message", [g.rect((0.5, 0.5), None, (0, -640), (860, 110))] +
              g.text_components(40, g.MUTED, "MiddleCenter", None, False, "Rescuing_will_unlock_this_animal"))],
        active=False)
    challenge = g.obj("ChallengeOnly", [g.stretch(0)], [
        padlock((0, CAROUSEL_Y - 150)),
        g.obj("Message", [g.rect((0.5, 0.5), None, (0, -640), (860, 110))] +
              g.text_components(38, g.MUTED, "MiddleCenter", None, False, "COMPLETE_CHALLANGES_TO_EARN_NEW_CHARACTERS"))],
        active=False)
    owned_info = g.obj("OwnedInfo", [g.stretch(0)], [
        level_chip((-300, -570)),
        food_bar(pid, ("OwnedInfo",), (0, -670), 760),
        chip("Equipped", "EQUIPPED", (300, -520), g.VIOLET, (260, 70), 34, active=False)])
    card_kids = [
        g.obj("Ribbon", [g.rect((0.5, 0.5), None, (0, 270), (780, 140)), g.image(g.VIOLET, "Capsule", outline=8)],
              [g.obj("Name", [g.stretch(20)] + g.text_components(64, "#FFFFFF", "MiddleCenter", g.INK, True, None, "") +
                     [{"type": "UILocTextLabel", "csvLineNo": g.loc("Char_Donny_Name")},
                      {"type": "TextField", "key": "SelectedCharName"}])]),
        g.obj("Type", [g.rect((0.5, 0.5), None, (-90, 150), (560, 70), (0.5, 0.5))] +
              g.text_components(44, g.MUTED, "MiddleLeft", None, False, None, "") +
              [{"type": "UILocTextLabel", "csvLineNo": g.loc("Char_Donny_Type")},
               {"type": "TextField", "key": "SelectedCharType"}]),
        g.obj("Rarity", [g.rect((0.5, 0.5), None, (0, 0), (10, 10))] + rarity_switches(pid, card + ("Rarity",)),
              rarity_chips((300, 150))),
    ]
    card_obj = g.obj("Card", [g.rect((0.5, 0.5), None, (0, -600), (960, 600)), g.image(g.CARD, radius=64, outline=8)],
                     card_kids)
    equip = g.button("Equip", None, (0, -800), (560, 140), g.GREEN, [], 56)
    cost_button = g.button("Action", None, (0, -800), (560, 140), g.ORANGE, [], 56)
    cost_button["active"] = False
    for b in (equip, cost_button):
        b["children"] = []  # the shared caption below says what the button does
    caption = g.obj("ActionCaption", [g.rect((0.5, 0.5), None, (0, -800), (520, 120))] +
                    g.text_components(54, "#FFFFFF", "MiddleCenter", g.INK, True, "Char_Select"))
    back = g.back_button([g.call("#" + pid, "BackButtonPressed", [], "CharacterSelect")])
    header = g.obj("Header", [g.rect((0.5, 1), None, (0, -280), (700, 170)), g.image(g.VIOLET, "Capsule", outline=8)],
                   [g.obj("Title", [g.stretch(24)] + g.text_components(70, "#FFFFFF", "MiddleCenter", g.INK, True,
                                                                      "ANIMALS"))])
    kids = world + [header, back, carousel] + arrows + [epic, card_obj, owned_info, locked, challenge, equip,
                                                         cost_button, caption]
    # The camera that draws the animals and the world shapes, before the interface.
    kids.append({"name": "CarouselCamera", "components": [
        {"type": "Camera", "orthographic": True, "orthographicSize": 480, "clearFlags": "SolidColor",
         "backgroundColor": "#FFF1D6", "depth": 5, "cullingMask": ["UI"], "enabled": False}]})
    select = {"type": "CharacterSelect", "playerLocator": row_path + ":HorizontalLayoutGroup",
              "scrollView": panel_path(pid, "Carousel") + ":ScrollRect", "charScale": 230,
              "player1Pos": [0, -170, 0], "canvasWidth": VIEW_WIDTH,
              "charSelectCam": panel_path(pid, "CarouselCamera") + ":Camera",
              "cost": panel_path(pid, "ActionCaption") + ":UILocTextLabel",
              "EpicPanel": panel_path(pid, "EpicPanel"), "bottomMessage": panel_path(pid, "Locked"),
              "challengeMessage": panel_path(pid, "ChallengeOnly"), "ownedInfo": panel_path(pid, "OwnedInfo"),
              "costButton": panel_path(pid, "Action") + ":Button", "equipButton": panel_path(pid, "Equip") + ":Button"}
    equipped_switch = {"type": "EnableSwitch", "key": "SelectedCharEquipped",
                       "enabledStateObjects": [panel_path(pid, "OwnedInfo", "Equipped")]}
    return g.panel(pid, kids, extra=[select, equipped_switch])


# ---- the details panel -----------------------------------------------------------------------

def character_details():
    pid = "CharacterDetails"
    base = ("Card",)
    cp = panel_path(pid, *base)
    flash = g.obj("Flash", [g.stretch(0), g.image("#FFFFFF", "Rectangle", 0),
                            {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
                            {"type": "Animator", "controller": "flash", "updateMode": "UnscaledTime"}])
    grow_calls = lambda habitat: [g.call("#" + pid, "LevelUp", [habitat], "UICharacterDetails")]
    grow = g.obj("Grow", [g.rect((0.5, 0.5), None, (0, -255), (10, 10)),
                          {"type": "EnableSwitch", "key": "SelectedCharIsSavannah",
                           "enabledStateObjects": [cp + "/Grow/Savannah"]},
                          {"type": "EnableSwitch", "key": "SelectedCharIsJungle",
                           "enabledStateObjects": [cp + "/Grow/Jungle"]},
                          {"type": "EnableSwitch", "key": "SelectedCharIsArctic",
                           "enabledStateObjects": [cp + "/Grow/Arctic"]}],
                 [g.button(name, "LEVEL_UP", (210, 0), (400, 120), g.ORANGE, grow_calls(i), 46)
                  for i, name in enumerate(("Savannah", "Jungle", "Arctic"))])
    home = g.obj("Home", [g.rect((0.5, 0.5), None, (0, 0), (10, 10)),
                          {"type": "EnableSwitch", "key": "SelectedCharIsSavannah",
                           "enabledStateObjects": [cp + "/Home/Savannah"]},
                          {"type": "EnableSwitch", "key": "SelectedCharIsJungle",
                           "enabledStateObjects": [cp + "/Home/Jungle"]},
                          {"type": "EnableSwitch", "key": "SelectedCharIsArctic",
                           "enabledStateObjects": [cp + "/Home/Arctic"]}],
                 [chip("Savannah", "SAVANNAH", (300, 185), "#E9A23B", (260, 72), 36),
                  chip("Jungle", "JUNGLE", (300, 185), g.GREEN, (260, 72), 36),
                  chip("Arctic", "ARCTIC", (300, 185), g.BLUE, (260, 72), 36)])
    equip = g.button("Equip", "EQUIP", (-210, -255), (400, 120), g.GREEN,
                     [g.call("#" + pid, "Select", [], "UICharacterDetails")], 46)
    equipped = chip("Equipped", "EQUIPPED", (-210, -255), g.VIOLET, (400, 110), 42)
    income = g.obj("Income", [g.rect((0.5, 0.5), None, (300, -30), (260, 80)), g.image(g.SOFT, "Capsule", outline=5)],
                   [g.obj("Coin", [g.rect((0, 0.5), None, (50, 0), (64, 64)),
                                   g.image(g.YELLOW, "Circle", outline=5, outline_color=g.ORANGE)]),
                    g.obj("Value", [g.rect((0, 0), (1, 1), (40, 0), (-90, 0))] +
                          g.text_components(44, g.INK, "MiddleCenter", None, False, None, "+0") +
                          [{"type": "IntField", "key": "SelectedCharIncome", "prefix": "+"}])])
    kids = [
        g.obj("Ribbon", [g.rect((0.5, 0.5), None, (0, 300), (780, 124)), g.image(g.VIOLET, "Capsule", outline=8)],
              [g.obj("Name", [g.stretch(18)] + g.text_components(60, "#FFFFFF", "MiddleCenter", g.INK, True, None, "") +
                     [{"type": "UILocTextLabel", "csvLineNo": g.loc("Char_Donny_Name")},
                      {"type": "TextField", "key": "SelectedCharName"}])]),
        g.obj("Type", [g.rect((0.5, 0.5), None, (-120, 185), (540, 70))] +
              g.text_components(44, g.MUTED, "MiddleLeft", None, False, None, "") +
              [{"type": "UILocTextLabel", "csvLineNo": g.loc("Char_Donny_Type")},
               {"type": "TextField", "key": "SelectedCharType"}]),
        home,
        g.obj("Description", [g.rect((0.5, 0.5), None, (0, 80), (860, 140))] +
              g.text_components(31, g.INK, "MiddleLeft", None, False, None, "", bold=False) +
              [{"type": "UILocTextLabel", "csvLineNo": g.loc("Char_Donny_Description")},
               {"type": "TextField", "key": "SelectedCharDescription"}]),
        g.obj("Rarity", [g.rect((0.5, 0.5), None, (0, 0), (10, 10))] + rarity_switches(pid, base + ("Rarity",)),
              rarity_chips((-300, -30))),
        level_chip((-300, -135)),
        food_bar(pid, base, (150, -135), 480),
        income,
        grow, equip, equipped,
        g.obj("NotOwned", [g.rect((0.5, 0.5), None, (0, -255), (840, 120))] +
              g.text_components(42, g.MUTED, "MiddleCenter", None, False, "Rescuing_will_unlock_this_animal"),
              active=False),
        g.obj("HabitatFull", [g.rect((0.5, 0.5), None, (0, -255), (840, 120))] +
              g.text_components(48, g.PINK, "MiddleCenter", g.INK, False, "Habitat_Full"), active=False),
    ]
    card_obj = g.obj("Card", [g.rect((0.5, 0.5), None, (0, -600), (980, 720)), g.image(g.CARD, radius=64, outline=8),
                              {"type": "EnableSwitch", "key": "SelectedCharCanLevelUp",
                               "enabledStateObjects": [cp + "/Grow"]},
                              {"type": "EnableSwitch", "key": "SelectedCharNotEquipped",
                               "enabledStateObjects": [cp + "/Equip"]},
                              {"type": "EnableSwitch", "key": "SelectedCharEquipped",
                               "enabledStateObjects": [cp + "/Equipped"]},
                              {"type": "EnableSwitch", "key": "SelectedCharNotOwned",
                               "enabledStateObjects": [cp + "/NotOwned"]},
                              {"type": "EnableSwitch", "key": "SelectedCharHabitatFull",
                               "enabledStateObjects": [cp + "/HabitatFull"]}], kids)
    back = g.back_button([g.call("#" + pid, "Back", [], "UICharacterDetails")])
    # The sanctuary shows the animal above the card: nothing covers the top of the screen.
    return g.panel(pid, [card_obj, back, flash],
                   extra=[{"type": "UICharacterDetails", "flashAnim": panel_path(pid, "Flash") + ":Animator"}])


# ---- popup layouts ---------------------------------------------------------------------------

def _popup_card(pid, ribbon_string, colour, body, confirm, confirm_calls, cancel=None):
    kids = [g.ribbon(ribbon_string, 410, 800, colour)] + body
    popups = "#Popups"
    calls = confirm_calls + [g.call(popups, "PopupConfirmed", [], "PopupWindowUI")]
    if cancel:
        kids.append(g.button("Confirm", confirm, (0, -300), (640, 140), g.GREEN, calls, 56))
        kids.append(g.button("Cancel", cancel, (0, -450), (640, 110), g.PINK,
                             [g.call(popups, "PopupCancelled", [], "PopupWindowUI")], 48, back=True))
    else:
        kids.append(g.button("Confirm", confirm, (0, -380), (640, 140), g.GREEN, calls, 56, back=True))
    return kids


def _popup_fields(pid, has_cancel, has_picture=False, has_message=True):
    base = g.content_path("Popups", pid, "Card")
    fields = {"type": "PopupWindowContainer", "popupId": pid, "titleText": base + "/Ribbon/Title:UILocTextLabel",
              "confirmButtonText": base + "/Confirm/Caption:UILocTextLabel"}
    if has_message:
        fields["messageText"] = base + "/Message:UILocTextLabel"
    if has_cancel:
        fields["cancelButton"] = base + "/Cancel"
        fields["cancelButtonText"] = base + "/Cancel/Caption:UILocTextLabel"
    if has_picture:
        fields["imageContainer"] = base + "/Picture"
    return fields


def _from_to(name, y, key_from, key_to, color, prefix="", circle=True):
    """Two values with an arrow between them: this age and the next, this level and the next."""
    def value(n, x, key):
        comps = g.text_components(56 if circle else 50, "#FFFFFF" if circle else g.INK, "MiddleCenter",
                                  g.INK if circle else None, False, None, "0")
        field = {"type": "IntField", "key": key}
        if prefix:
            field["prefix"] = prefix
        body = g.obj("Value", [g.stretch(8)] + comps + [field])
        if circle:
            return g.obj(n, [g.rect((0.5, 0.5), None, (x, 0), (140, 140)), g.image(color, "Circle", outline=6)],
                         [body])
        return g.obj(n, [g.rect((0.5, 0.5), None, (x, 0), (260, 90)), g.image(g.SOFT, "Capsule", outline=5)], [body])
    return g.obj(name, [g.rect((0.5, 0.5), None, (0, y), (700, 150))], [
        value("From", -200, key_from),
        g.obj("Arrow", [g.rect((0.5, 0.5), None, (0, 0), (120, 100))] +
              g.text_components(80, g.INK, "MiddleCenter", None, False, None, "▶")),
        value("To", 200, key_to)])


def level_up_popup():
    pid = "Level_up"
    body = [
        g.obj("Name", [g.rect((0.5, 0.5), None, (0, 270), (800, 90))] +
              g.text_components(60, g.INK, "MiddleCenter", None, False, None, "") +
              [{"type": "UILocTextLabel", "csvLineNo": g.loc("Char_Donny_Name")},
               {"type": "TextField", "key": "SelectedCharName"}]),
        _from_to("Levels", 140, "SelectedCharLevel", "SelectedCharNextLevel", g.ORANGE),
        g.obj("IncomeCoin", [g.rect((0.5, 0.5), None, (-370, 10), (60, 60)),
                             g.image(g.YELLOW, "Circle", outline=5, outline_color=g.ORANGE)]),
        _from_to("Income", 10, "SelectedCharIncome", "SelectedCharNextIncome", g.YELLOW, "+", circle=False),
        g.body("LIONS_CAN_NOW_POUNCE_X_HIGHER", -120, 800, 150, 44, color=g.INK),
    ]
    kids = _popup_card(pid, "LEVEL_UP", g.GREEN, body, "LEVEL_UP",
                       [g.call(g.content_path("Popups", pid), "ButtonPressed", [], "PopupLevelUp")], "NO_THANKS")
    return g.obj(pid, [g.stretch(0), _popup_fields(pid, True), {"type": "PopupLevelUp"}],
                 [g.card(kids, (920, 1100), (0, 0))], active=False)


def upgrade_popup():
    pid = "Upgrade"
    def column(name, x, title_key, level_key, animals_key, capacity_key, color):
        return g.obj(name, [g.rect((0.5, 0.5), None, (x, 70), (360, 380)), g.image(g.SOFT, radius=40, outline=5)], [
            g.obj("Level", [g.rect((0.5, 0.5), None, (0, 110), (130, 130)), g.image(color, "Circle", outline=6)],
                  [g.obj("Value", [g.stretch(8)] + g.text_components(60, "#FFFFFF", "MiddleCenter", g.INK, False,
                                                                     None, "1") +
                         [{"type": "IntField", "key": level_key}])]),
            g.obj("Animals", [g.rect((0.5, 0.5), None, (0, -10), (320, 70))] +
                  g.text_components(44, g.INK, "MiddleCenter", None, False, None, "0") +
                  [{"type": "IntField", "key": animals_key, "prefix": "♥ "}]),
            g.obj("Capacity", [g.rect((0.5, 0.5), None, (0, -100), (320, 70))] +
                  g.text_components(44, g.INK, "MiddleCenter", None, False, None, "0") +
                  [{"type": "IntField", "key": capacity_key, "prefix": "● "}])])
    body = [
        g.obj("Habitat", [g.rect((0.5, 0.5), None, (0, 290), (800, 80))] +
              g.text_components(56, g.INK, "MiddleCenter", None, False, "SAVANNAH") +
              [{"type": "TextField", "key": "CurrentHabitat"}]),
        column("Now", -200, None, "CurrentHabitatLevel", "HabitatUpgradeAnimalsCurrent",
               "HabitatUpgradeCapacityCurrent", g.BLUE),
        g.obj("Arrow", [g.rect((0.5, 0.5), None, (0, 70), (80, 100))] +
              g.text_components(70, g.INK, "MiddleCenter", None, False, None, "▶")),
        column("Next", 200, None, "CurrentHabitatNextLevel", "HabitatUpgradeAnimalsNext",
               "HabitatUpgradeCapacityNext", g.GREEN),
        g.body("Upgrade_prompt", -170, 800, 130, 42, color=g.INK),
    ]
    kids = _popup_card(pid, "UPGRADE", g.BLUE, body, "UPGRADE",
                       [g.call(g.content_path("Popups", pid), "ButtonPress", [], "PopupUpgrade")], "NO_THANKS")
    return g.obj(pid, [g.stretch(0), _popup_fields(pid, True), {"type": "PopupUpgrade"}],
                 [g.card(kids, (920, 1100), (0, 0))], active=False)


def buy_character_popup():
    pid = "BuyCharacter"
    body = [
        g.obj("Art", [g.rect((0.5, 0.5), None, (0, 200), (600, 240))], [
            g.obj("Badge", [g.rect((0.5, 0.5), None, (0, 0), (230, 230)), g.image(LOCKED, "Circle", outline=8)],
                  [g.obj("Glyph", [g.stretch(20)] + g.text_components(130, "#FFFFFF", "MiddleCenter", g.INK, False,
                                                                      None, "?"))])]),
        g.obj("Picture", [g.rect((0.5, 0.5), None, (0, 200), (600, 240))], active=False),
        g.obj("Price", [g.rect((0.5, 0.5), None, (0, -20), (800, 130))] +
              g.text_components(64, g.INK, "MiddleCenter", None, False, None, "")),
        g.obj("Hint", [g.rect((0.5, 0.5), None, (0, -140), (800, 100))] +
              g.text_components(40, g.MUTED, "MiddleCenter", None, False, "COMPLETE_CHALLANGES_TO_EARN_NEW_CHARACTERS")),
    ]
    body[-1] = g.obj("Hint", [g.rect((0.5, 0.5), None, (0, -140), (800, 100))] +
                     english("A random animal you don't have yet", 40, g.MUTED, bold=False))
    kids = _popup_card(pid, "UNLOCK", g.ORANGE, body, "BUY",
                       [g.call(g.content_path("Popups", pid), "BuyCharacter", [], "PopupBuyCharacter")], "NO_THANKS")
    price = g.content_path("Popups", pid, "Card", "Price") + ":Text"
    return g.obj(pid, [g.stretch(0), _popup_fields(pid, True, True, False), {"type": "PopupBuyCharacter", "price": price}],
                 [g.card(kids, (920, 1100), (0, 0))], active=False)


# The popup layouts built here, by id.
POPUPS = {"Level_up": level_up_popup, "Upgrade": upgrade_popup, "BuyCharacter": buy_character_popup}
