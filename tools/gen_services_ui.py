#!/usr/bin/env python3
"""Writes the services' own layer over the interface: the achievements and leaderboard panel, the
share button and the score card of the shared picture, the leaderboard button on the pre-round
bar, and the developer overlay (frame rates and the newest log lines). The objects that own them
(analytics, games service, reminders, links, the app shell) sit on the same root.

    tools/gen_services_ui.py   # rewrites data/content/templates/services/Services.json
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_ui as ui  # noqa: E402  (the same palette and building blocks as every panel)
from gen_ui import obj, rect, stretch, image, call, INK, CARD, GREEN, PINK, ORANGE, BLUE, YELLOW, VIOLET, DIM  # noqa

OUT = os.path.join(ui.CONTENT, "templates", "services", "Services.json")

# Must match GameCenterHandler::Achievements(), in order.
ACHIEVEMENTS = [
    ("Long Run", "Run further than 1,500.", ORANGE),
    ("Marathon", "Run further than 3,000.", PINK),
    ("Hot Feet", "Clear level 5 of the lava challenge.", "#E4572E"),
    ("Lava Legend", "Clear level 12 of the lava challenge.", VIOLET),
    ("New Friend", "Bring a new animal home with your coins.", GREEN),
]
SCORE_ROWS = 5
LOG_LINES = 21  # maxLogs + 1: the most the log list ever holds


def english(size, color, text, align="MiddleCenter", outline=None, bold=True, wrap=True):
    """A label whose English wording is looked up in the English-keyed table."""
    comps = ui.text_components(size, color, align, outline, outline is not None, None, text, wrap, bold)
    comps[0]["font"] = "Noto Sans"  # the string service swaps in each language's own face
    comps.append({"type": "LocalisationStringFinder"})
    return comps


def plain(size, color, text, align="MiddleCenter", bold=False, wrap=True, outline=None):
    return ui.text_components(size, color, align, outline, False, None, text, wrap, bold)


def achievement_row(i, title, description, colour):
    y = 250 - i * 150
    return obj(f"Row{i}", [rect((0.5, 0.5), None, (0, y), (820, 132)), image(ui.SOFT, radius=36)], [
        obj("Badge", [rect((0, 0.5), None, (76, 0), (100, 100)), image(colour, "Circle", outline=6)],
            [obj("Star", [stretch(10)] + plain(64, "#FFFFFF", "★", bold=True))]),
        obj("Title", [rect((0, 0.5), (1, 1), (40, -4), (-300, -8))] + english(40, INK, title, "MiddleLeft")),
        obj("Description", [rect((0, 0), (1, 0.5), (40, 6), (-300, -6))] +
            english(28, ui.MUTED, description, "MiddleLeft", bold=False)),
        obj("Got", [rect((1, 0.5), None, (-60, 0), (80, 80)), image(GREEN, "Circle", outline=5)],
            [obj("Tick", [stretch(4)] + plain(52, "#FFFFFF", "✓", bold=True))], active=False),
        obj("Locked", [rect((1, 0.5), None, (-60, 0), (80, 80)), image("#D8CFE8", "Circle", outline=5,
                                                                        outline_color="#B9AED0")]),
    ])


def achievements_panel():
    rows = [achievement_row(i, *a) for i, a in enumerate(ACHIEVEMENTS)]
    scores = [obj(f"Score{i}", [rect((0.5, 1), None, (0, -80 - i * 56), (700, 54))] +
                  plain(40, INK, f"{i + 1}.  0", bold=True), active=False) for i in range(SCORE_ROWS)]
    board = obj("Board", [rect((0.5, 0.5), None, (0, -440), (820, 440)), image(ui.SOFT, radius=36)],
                [obj("Heading", [rect((0.5, 1), None, (0, -10), (760, 60))] + english(40, VIOLET, "BEST RUNS")),
                 obj("None", [rect((0.5, 0.5), None, (0, -20), (700, 120))] +
                     english(36, ui.MUTED, "No runs yet. Go and play!", bold=False))] + scores)
    close = ui.button("Close", "Confirm_Ok", (-190, -810), (340, 120), GREEN,
                      [call("#", "HideLeaderBoard", [], "GameCenterHandler")], 46)
    privacy = ui.button("Privacy", "PRIVACY", (190, -810), (340, 120), BLUE,
                        [call("#Overlay/Safe/Achievements/Card/Privacy", "OpenURL", [], "OpenPlatformSpecificURL")], 40,
                        extra=[{"type": "OpenPlatformSpecificURL",
                                "urlIOS": "https://tumblewick.example/privacy?from=ios",
                                "urlAndroid": "https://tumblewick.example/privacy"}])
    card = obj("Card", [rect((0.5, 0.5), None, (0, 40), (920, 1760)), image(CARD, radius=64, outline=8)],
               [obj("Ribbon", [rect((0.5, 0.5), None, (0, 800), (760, 150)), image(YELLOW, "Capsule", outline=8)],
                    [obj("Title", [stretch(20)] + english(64, "#FFFFFF", "ACHIEVEMENTS", outline=INK))]),
                obj("Rows", [rect((0.5, 0.5), None, (0, 320), (820, 760))], rows),
                board, close, privacy])
    return obj("Achievements", [stretch(0)], [
        obj("Shade", [stretch(0), image(DIM, "Rectangle", 0, raycast=True)]), card], active=False)


def trophy_button(name, pos):
    """A round button with a cup drawn from shapes: it opens the achievements and the best runs."""
    b = ui.round_button(name, "", pos, VIOLET, [call("#", "ShowLeaderBoard", [], "GameCenterHandler")], anchor=(1, 1))
    b["children"] = [
        obj("Cup", [rect((0.5, 0.5), None, (0, 14), (64, 52)), image(YELLOW, radius=22, outline=5)]),
        obj("Stem", [rect((0.5, 0.5), None, (0, -22), (16, 26)), image(YELLOW, radius=4, outline=4)]),
        obj("Base", [rect((0.5, 0.5), None, (0, -38), (54, 16)), image(YELLOW, "Capsule", outline=4)]),
    ]
    b["active"] = False
    return b


def leaderboard_buttons():
    # In the sanctuary beside the boosts, below the habitat's level bar; on the pre-round bar
    # at the top right, where the coin bar is not shown.
    return [trophy_button("MenuLeaderboardButton", (-120, -570)), trophy_button("NavLeaderboardButton", (-110, -110))]


def share_button():
    b = ui.button("ShareButton", "SHARE", (0, 150), (460, 130), ORANGE,
                  [call("#", "ShareScreenshot", [], "ShareScreenButton")], 50, anchor=(0.5, 0))
    b["active"] = False
    return b


def share_card():
    """Over the top of the screen while the shared picture is taken: the game's name and the score."""
    return obj("ShareCard", [rect((0.5, 1), None, (0, -290), (900, 400)), image(CARD, radius=64, outline=8)], [
        obj("Logo", [rect((0.5, 1), None, (0, -95), (820, 130))] +
            ui.text_components(100, "#FFFFFF", "MiddleCenter", INK, True, None, "Tumblewick")),
        obj("Score", [rect((0.5, 0), None, (0, 60), (700, 170))] +
            ui.text_components(150, YELLOW, "MiddleCenter", INK, True, None, "0")),
    ], active=False)


def debug_overlay():
    lines = [obj(f"Line{i:02d}", [rect((0, 1), (1, 1), (0, -130 - i * 52), (-40, 50))] +
                 plain(28, "#FFFFFF", "", "MiddleLeft", wrap=False)) for i in range(LOG_LINES)]
    buttons = [ui.button("AddCoins", None, (-200, 90), (360, 110), GREEN,
                         [call("#", "AddCoins", [1000], "DebugButton")], 40, anchor=(0.5, 0), plain="+1000 coins"),
               ui.button("AddExp", None, (200, 90), (360, 110), BLUE,
                         [call("#", "AddExp", [10], "DebugButton")], 40, anchor=(0.5, 0), plain="+10 food")]
    return obj("DebugOverlay", [stretch(0)], [
        obj("Panel", [rect((0, 0), (1, 1), (0, 0), (-40, -40)), image("#10082BCC", radius=24)],
            [obj("Fps", [rect((0, 1), (1, 1), (90, -60), (-220, 70))] + plain(48, "#00FF00", "60.00 FPS", "MiddleLeft",
                                                                            bold=True, wrap=False)),
             obj("Lines", [stretch(20)], lines)] + buttons)], active=False)


def frame_rate():
    label = [rect((0.08, 1), None, (0, -62), (64, 64))] + plain(20, "#FFEB04", "", "UpperLeft", wrap=False)
    shadow = [rect((0.08, 1), None, (-2, -64), (64, 64))] + plain(20, "#000000", "", "UpperLeft", wrap=False)
    return obj("FrameRate", [stretch(0)], [obj("Shadow", shadow), obj("Label", label)], active=False)


def services():
    safe = "#Overlay/Safe"
    overlay = obj("Overlay", [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 30},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        {"type": "NotchLayout", "isMaster": True, "orientationCanSwap": True, "footerPadding": 40, "eyebrowPadding": 90},
    ], [obj("Safe", [stretch(0), {"type": "SafeAreaFitter"}],
            [share_card(), share_button()] + leaderboard_buttons() + [achievements_panel(), debug_overlay(), frame_rate()])])
    rows = safe + "/Achievements/Card/Rows"
    board = safe + "/Achievements/Card/Board"
    comps = [
        {"type": "AnalyticsManager", "attributionKey": "KQ7TPMRA2XBN5VDEJ8HCLW3FGU6YSZ4P"},
        {"type": "GameCenterHandler", "leaderboardId": "tumblewick.best_distance", "panel": safe + "/Achievements",
         "rows": rows, "scoreLabels": [f"{board}/Score{i}:Text" for i in range(SCORE_ROWS)],
         "noScoresLabel": board + "/None:Text", "menuLeaderboardButton": safe + "/MenuLeaderboardButton",
         "navLeaderboardButton": safe + "/NavLeaderboardButton"},
        {"type": "SocialManager"},
        {"type": "NotificationManager", "smallIcon": "Bell", "accentColour": "#3BB273"},
        {"type": "RateMeAnalytics"},
        {"type": "OpenAppstoreURL", "AppStoreID": "6471234567", "AndroidBundleID": "com.tumblewick.game",
         "WebsiteUrl": "https://tumblewick.example/"},
        {"type": "FirstPushNotification"},
        {"type": "App", "targetFrameRate": 60, "fpsUpdateInterval": 0.5, "maxLogs": 20, "stackTraceLines": 3,
         "overlay": safe + "/DebugOverlay", "fpsLabel": safe + "/DebugOverlay/Panel/Fps:Text",
         "logLines": [f"{safe}/DebugOverlay/Panel/Lines/Line{i:02d}:Text" for i in range(LOG_LINES)]},
        {"type": "Framerate", "fpsUpdateInterval": 0.5, "display": safe + "/FrameRate",
         "label": safe + "/FrameRate/Label:Text", "shadow": safe + "/FrameRate/Shadow:Text"},
        {"type": "ResolutionDownScaler"},
        {"type": "DebugButton"},
        {"type": "ShareScreenButton", "screenshotText": "I ran {0} in Tumblewick! Can you beat me?",
         "screenshotName": "screenshot.png", "appStoreId": "com.tumblewick.game"},
        {"type": "ShareScreenSet", "card": safe + "/ShareCard", "scoreText": safe + "/ShareCard/Score:Text",
         "shareButton": safe + "/ShareButton"},
    ]
    return ui.with_click_sounds(obj("Services", comps, [overlay]))


def main():
    ui.write(OUT, services())


if __name__ == "__main__":
    main()
