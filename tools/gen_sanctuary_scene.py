#!/usr/bin/env python3
"""Writes the sanctuary's object into the game scene (data/content/scenes/game.json): the
SanctuaryManager with its tuning tables, the sanctuary camera, the three habitats in swipe order
(savannah, jungle, arctic) and the reward display.

Each habitat is the art template templates/sanctuary/Habitat_<Env>.json when it exists (its
children Ground, Fences, UpgradeArt/Level0.., CoinPiles/Small|Medium|Large, CharacterHolder and
Bounds), else a simple stand-in with the same children. The sky template SanctuarySky.json is
placed when it exists.

    tools/gen_sanctuary_scene.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "data", "content")
SCENE = os.path.join(CONTENT, "scenes", "game.json")
ART = os.path.join(CONTENT, "templates", "sanctuary")

HABITATS = [("Savannah", "SAVANNAH"), ("Jungle", "JUNGLE"), ("Arctic", "ARCTIC")]
SPACING = 18.0  # along +x, when the art does not say (its sky's "Slots" children do)
# The camera the art is designed for: turned down PITCH degrees, orthographic SIZE, DISTANCE back
# from its target along its view, the habitat's origin held at ALIGN of the view's height.
PITCH, SIZE, DISTANCE, ALIGN = 38.0, 13.0, 40.0, 0.42

# The tuning tables (the reasoning is in docs/ARCHITECTURE.md, "The sanctuary").
TUNING = {
    "habitatUpgradeCosts": [300, 800, 2000, 5000],
    "numCharsPerHabitatInitial": 4,
    "numCharsPerHabitatUpdate": 4,
    "maxIncomePerLevel": [120, 300, 700, 1500, 3000, 6000],
    "percentIncomeForSmallCoinPile": 33,
    "percentIncomeForMediumCoinPile": 66,
    "foodRequiredForLevel": [10, 25, 0],
    "coinsRequiredForLevel": [0, 0, 0],
    "incomePerHourPerAge": [40, 80, 160],
    "rarityGatesRegular": [{"score": 3000, "foodSpawnProbability": 0.45},
                           {"score": 1500, "foodSpawnProbability": 0.35},
                           {"score": 500, "foodSpawnProbability": 0.25},
                           {"score": 0, "foodSpawnProbability": 0.15}],
    "rarityProbabilities": [0.72, 0.23, 0.05],
    "rarityCaptureDistances": [250, 500, 900],
    "minSwipeDist": 0.12,
    "characterScale": 1.0,
    "minBehaviourPauseTime": 2.0,
    "maxBehaviourPauseTime": 6.0,
    "behaviourWalkSpeed": 0.9,
}

GROUND = {"SAVANNAH": ("#E9C46A", "#D4A24C"), "JUNGLE": ("#6DBE6A", "#4E9A4B"), "ARCTIC": ("#EAF4FB", "#BFD8E8")}
PROPS = {"SAVANNAH": ["scenery/acacia", "scenery/savannah_bush", "rock", "scenery/acacia", "scenery/savannah_bush"],
         "JUNGLE": ["scenery/jungle_tree", "scenery/fern", "palm_tree", "scenery/fern", "scenery/jungle_tree"],
         "ARCTIC": ["scenery/snow_pine", "scenery/iceberg", "rock", "scenery/snow_pine", "scenery/iceberg"]}
PROP_SPOTS = [(-4.6, 2.9), (4.4, 2.8), (-5.0, -2.9), (1.0, 3.3), (-2.2, 3.4), (2.8, 3.3), (-5.3, 0.4), (5.3, 0.6),
              (-0.6, 3.2), (4.9, -2.7)]


def model(name, model_name, pos, rot=(0, 0, 0), scale=1.0, order=0):
    return {"name": name, "position": list(pos), "rotation": list(rot), "scale": [scale, scale, scale],
            "components": [{"type": "ModelRenderer", "model": model_name, "sortingOrder": order}]}


def stand_in(label, env, x):
    """A plain habitat with the art's children, until the art template exists."""
    top, side = GROUND[env]
    levels = []
    for level in range(5):
        kids = []
        for i in range(2 * level + 2):
            px, pz = PROP_SPOTS[i % len(PROP_SPOTS)]
            kids.append(model(f"Prop{i}", PROPS[env][i % 5], (px, 0, pz), (0, 40 * i, 0), 0.7 + 0.1 * level, 1))
        levels.append({"name": f"Level{level}", "active": level == 0, "children": kids})
    piles = []
    for i, size in enumerate(["Small", "Medium", "Large"]):
        coins = [model(f"Coin{j}", "pickups/coin", (3.2 + 0.35 * (j % 3), 0.25 + 0.3 * (j // 3), -1.6), (0, 0, 0), 0.5, 2)
                 for j in range(3 * (i + 1))]
        piles.append({"name": size, "active": i == 0, "children": coins})
    fences = [model(f"Post{i}", "crate", (-6 + 2 * (i % 7), 0, -4 if i < 7 else 4), (0, 0, 0), 0.35, 0) for i in range(14)]
    return {"name": label, "position": [x, 0, 0], "children": [
        {"name": "Ground", "rotation": [90, 0, 0], "components": [
            {"type": "ShapeRenderer", "shape": "RoundedRectangle", "size": [13, 9], "cornerRadius": 1.2, "color": top,
             "gradient": "Vertical", "gradientColor": side, "sortingOrder": -10}]},
        {"name": "Fences", "children": fences},
        {"name": "UpgradeArt", "children": levels},
        {"name": "CoinPiles", "children": piles},
        {"name": "CharacterHolder"},
        {"name": "Bounds", "position": [0, 0, 0], "scale": [8, 1, 5]},
    ]}


def slots():
    """Where the art puts each habitat: the sky's Slots children, else SPACING apart."""
    places = {label: [i * SPACING, 0, 0] for i, (label, _) in enumerate(HABITATS)}
    sky = os.path.join(ART, "SanctuarySky.json")
    if os.path.exists(sky):
        with open(sky, encoding="utf-8") as f:
            root = json.load(f)
        for group in root.get("children", []):
            if group.get("name") == "Slots":
                for slot in group.get("children", []):
                    if slot.get("name") in places:
                        places[slot["name"]] = slot.get("position", [0, 0, 0])
    return places


def habitat(index, label, env):
    art = os.path.join(ART, f"Habitat_{label}.json")
    place = slots()[label]
    x = place[0]
    if os.path.exists(art):
        with open(art, encoding="utf-8") as f:
            root = json.load(f)
        upgrade = next((c for c in root.get("children", []) if c.get("name") == "UpgradeArt"), {})
        levels = len(upgrade.get("children", []))
        node = {"name": label, "template": f"Habitat_{label}", "position": place}
        animated = any(c.get("type") == "Animator" for c in root.get("components", []))
    else:
        animated = False
        node = stand_in(label, env, x)
        levels = 5
    base = f"#Sanctuary/Habitats/{label}"
    node["components"] = [{
        "type": "Habitat", "environment": env,
        "upgradeArt": [f"{base}/UpgradeArt/Level{i}" for i in range(levels)],
        "coinPiles": [f"{base}/CoinPiles/{s}" for s in ("Small", "Medium", "Large")],
        "characterHolder": f"{base}/CharacterHolder", "boundsObject": f"{base}/Bounds"}]
    if animated:
        node["components"][0]["anim"] = f"{base}:Animator"
    return node


def sanctuary():
    habitats = [habitat(i, label, env) for i, (label, env) in enumerate(HABITATS)]
    manager = {"type": "SanctuaryManager", "sanctuaryCamera": "#Sanctuary/SanctuaryCamera:Camera",
               "uiLayerMask": ["UI"], "animalLayerMask": ["SanctuaryAnimal"], "habitatLayerMask": [],
               "titleScreenCameraTarget": [SPACING, 6, 0],
               "habitats": [f"#Sanctuary/Habitats/{label}:Habitat" for label, _ in HABITATS],
               "animalTapCollision": "#Sanctuary/Prototypes/AnimalTap", "charAnimController": "sanctuary_animal"}
    manager.update(TUNING)
    # Where the art's designed camera stands for the first habitat; the manager aligns it from there.
    camera = {"name": "SanctuaryCamera", "position": [0, 26.266, -30.24], "rotation": [PITCH, 0, 0], "components": [
        {"type": "Camera", "orthographic": True, "orthographicSize": SIZE, "clearFlags": "Skybox", "depth": -1,
         "nearClipPlane": 0.3, "farClipPlane": 200, "backgroundColor": "#BFE3F2",
         "cullingMask": ["Default", "UI", "SanctuaryAnimal"]},
        {"type": "SanctuaryCameraManager", "cam": "#Sanctuary/SanctuaryCamera:Camera", "initialTargetIndex": 0,
         "distanceToTarget": DISTANCE, "viewPortHeightToAlign": ALIGN, "lerpSpeed": 0.12}]}
    if not os.path.exists(os.path.join(ART, "SanctuarySky.json")):
        camera["components"].insert(1, {"type": "SkyBox", "material": {
            "colors": [{"name": "_UpColor", "value": "#5DB7E8"}, {"name": "_FrontColor", "value": "#BFE6F5"},
                       {"name": "_DownColor", "value": "#FFE2A8"}], "floats": [{"name": "_Horizon", "value": 0.35}]}})
    # The tap collider every animal carries, copied from here.
    tap = {"name": "AnimalTap", "layer": "SanctuaryAnimal", "active": False, "position": [0, 1.0, 0],
           "components": [{"type": "BoxCollider", "size": [2.4, 2.2, 2.4]}]}
    children = [camera, {"name": "Habitats", "children": habitats},
                {"name": "Prototypes", "children": [tap]}]
    if os.path.exists(os.path.join(ART, "SanctuarySky.json")):
        children.insert(1, {"name": "Sky", "template": "SanctuarySky"})
    return {"name": "Sanctuary", "components": [manager], "children": children}


def main():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    scene = [o for o in scene if o.get("name") not in ("Sanctuary", "RunStarter")]
    for o in scene:
        if o.get("name") == "Round":
            o["components"] = [{"type": "GameController", "sanctuary": "#Sanctuary"}]
    at = next(i for i, o in enumerate(scene) if o.get("name") == "Round")
    scene.insert(at, sanctuary())
    with open(SCENE, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
