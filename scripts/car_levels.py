#!/usr/bin/env python3
"""Writes the two engine-vehicle levels, content/scenes/car01.json (city delivery, scene index 4) and
car02.json (a truck with a trailer to the depot, scene index 5).

Each has its own controller (BackupGameControllerScript), six vehicle templates in the shop's bike
order (the menu's "SelectedVehicle" picks one), the six-view camera rig with the collision shake,
a road with a parking destination, the engine-start and driving controls, and traffic on two
waypoint loops (a navigation mesh is baked from the static colliders when the level loads).

    python3 scripts/car_levels.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "content", "scenes")
GC = "/GameController:BackupGameControllerScript"


def obj(name, position=(0, 0, 0), components=(), children=(), rotation=None, active=True, tag=None, scale=None,
        layer=None):
    o = {"name": name, "position": list(position)}
    if layer:
        o["layer"] = layer
    if rotation:
        o["rotation"] = list(rotation)
    if scale:
        o["scale"] = list(scale)
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def text(name, position, value="", active=True):
    return obj(name, position, [{"class": "Text", "text": value}], active=active)


def button(name, position, calls, active=True, extra=()):
    return obj(name, position, [{"class": "Button", "onClick": calls}, *extra], active=active)


def call(op, arg=None, target=GC):
    c = {"target": target, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


# Handling per vehicle, in the shop's order: (comment, top speed m/s, acceleration m/s², turn rate °/s,
# camera distance, camera height).
CARS = [
    ("Hatchback", 36, 5.5, 65, 9, 4.5),
    ("Saloon", 42, 6.5, 60, 10, 5),
    ("Pickup", 38, 5.0, 55, 11, 5.5),
    ("Coupe", 48, 8.0, 70, 9, 4),
    ("Van", 32, 4.5, 50, 12, 6),
    ("Sports", 55, 9.5, 75, 9, 4),
]


def vehicle(index, name, trailer):
    comment, top, accel, turn, dist, height = CARS[index]
    t = "@" + name
    lamps = [obj("LeftIndicator", (-0.8, 0.7, 2.1), active=False),
             obj("RightIndicator", (0.8, 0.7, 2.1), active=False),
             obj("HeadLights", (0, 0.7, 2.2), active=False),
             obj("BrakeLights", (0, 0.8, -2.2), active=False),
             obj("ReverseLights", (0, 0.6, -2.2), active=False)]
    children = [
        obj("ShadowFollowPoint", (0, 0.05, 0)),
        obj("Cockpit", (-0.35, 1.25, 0.3), [{"class": "KitCockpit_Camera"}]),
        obj("WheelView", (1.3, 0.45, 1.4), [{"class": "KitWheel_Camera"}], rotation=(0, -10, 0)),
        obj("Lamps", children=lamps),
        obj("NitroFlame", (0, 0.4, -2.4), active=False),
        obj("NitroSound", components=[{"class": "AudioSource", "clip": "nitro", "loop": True}]),
        obj("Wheels", children=[wheel("FrontLeft", (-0.8, 0.5, 1.4)), wheel("FrontRight", (0.8, 0.5, 1.4)),
                                wheel("RearLeft", (-0.8, 0.5, -1.3)), wheel("RearRight", (0.8, 0.5, -1.3))]),
    ]
    if trailer:
        children.append(obj("Cargo_Box", (0, 0, -7), [{"class": "BoxCollider", "size": [2.2, 2.4, 7], "center": [0, 1.6, 0]}],
                            [obj("TrailerShadowPoint", (0, 0.05, 0))]))
    lamp = lambda n: [t + "/Lamps/" + n]
    return {
        "name": name, "comment": comment, "tag": "Player", "position": [0, 0, 0],
        "components": [
            {"class": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.4, 0], "angularDrag": 0.5},
            {"class": "BoxCollider", "size": [1.8, 1.0, 4.4], "center": [0, 0.9, 0]},
            {"class": "CarController", "maxSpeed": top, "acceleration": accel, "turnRate": turn,
             "motorTorque": round(accel * 280), "maxSteerAngle": 30,
             "wheelColliders": [t + "/Wheels/" + w for w in ("FrontLeft", "FrontRight", "RearLeft", "RearRight")],
             "dashboard": "/Canvas/Dashboard:KitDashboardInputs", "crashSound": "crash",
             "onCollision": [{"target": "/CameraRig:CameraShake", "call": "DoShake"}]},
            {"class": "CarLightController",
             "leftIndicatorLights": lamp("LeftIndicator"), "rightIndicatorLights": lamp("RightIndicator"),
             "frontLightObjects": lamp("HeadLights"), "brakeLightObjects": lamp("BrakeLights"),
             "reverseLightObjects": lamp("ReverseLights"),
             "reverseClip": "reverseBeep", "brakeClip": "brakeSqueal", "wiperClip": "wiper", "hornClip": "horn",
             "radioClip": "radioChatter", "indicatorClip": "indicatorTick"},
            {"class": "AudioSource", "clip": "engineLoop", "loop": True},
            {"class": "CarCameraConfig", "distance": dist, "height": height},
            {"class": "nossystem", "nitropower": 6000, "NosRegenarationRate": 10,
             "nosUI": "/Canvas/Controls/NitroGauge", "Lnitro": t + "/NitroFlame", "aud": t + "/NitroSound"},
        ],
        "children": children,
    }


def wheel(name, position):
    return obj(name, position, [{"class": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.25,
                                 "suspensionSpring": {"spring": 35000, "damper": 4500, "targetPosition": 0.5}}])


def road(pieces):
    """Straight road pieces: (name, centre, yaw, length)."""
    out = []
    for name, centre, yaw, length in pieces:
        out.append(obj(name, centre, [{"class": "BoxCollider", "size": [1, 1, 1]}], rotation=(0, yaw, 0),
                       scale=(12, 0.2, length)))
    return obj("Road", children=out, tag="cityRoad", layer="Road")


def canvas():
    controls = [
        obj("Throttle", (780, -380, 0), [{"class": "CarTouchControl"}]),
        obj("Brake", (620, -380, 0), [{"class": "CarTouchControl"}]),
        obj("Right", (-620, -380, 0), [{"class": "CarTouchControl"}]),
        obj("Left", (-780, -380, 0), [{"class": "CarTouchControl"}]),
        obj("Handbrake", (460, -380, 0), [{"class": "CarTouchControl"}]),
        button("Engine ON/OFF", (0, -300, 0), [call("toggleEngine")]),
        button("Pause", (880, 480, 0), [call("pauseGame")]),
        button("LeftIndicator", (-200, 420, 0), [call("leftInd")]),
        button("RightIndicator", (200, 420, 0), [call("rightInd")]),
        button("Hazard", (0, 420, 0), [call("doubleInd")]),
        button("Lights", (-400, 420, 0), [call("frontLights")]),
        button("Horn", (400, 420, 0), [call("playSound", 3)]),
        button("Wiper", (-500, 420, 0), [call("playSound", 2)]),
        button("Radio", (500, 420, 0), [call("playSound", 4)]),
        obj("Nitro", (780, -200, 0), [{"class": "NosButton"}]),
        obj("NitroGauge", (780, -120, 0), [{"class": "Image", "sprite": "nitroGauge"}]),
        obj("SteeringWheel", (-700, -360, 0), [{"class": "CarSteeringWheel"}]),
    ]
    names = [c["name"] for c in controls]
    panel = lambda n, kids: obj(n, children=kids, active=False)
    return obj("Canvas", children=[
        obj("ObjectivePanel", children=[text("ObjectiveBanner", (0, 200, 0), "Deliver the car to the parking bay"),
                                        button("Skip", (0, -300, 0), [call("skipCutScene")])]),
        panel("ControlPanel", [text("Title", (0, 300, 0), "Choose your controls"),
                               button("ButtonsScheme", (-400, 0, 0), [call("selectControls", 0)]),
                               button("SteeringScheme", (0, 0, 0), [call("selectControls", 1)]),
                               button("TiltScheme", (400, 0, 0), [call("selectControls", 2)])]),
        obj("Hud", children=[text("Time", (0, 480, 0)), text("Score", (-700, 480, 0)),
                             text("ScoreDeduction", (-700, 400, 0), "-250", active=False)]),
        obj("Controls", children=[{**c, "active": False} for c in controls]),
        panel("Dashboard", []),
        panel("PausePanel", [text("Time", (0, 200, 0)), text("Score", (0, 120, 0)),
                             button("Resume", (0, 0, 0), [call("pauseElements", 2)]),
                             button("Retry", (0, -120, 0), [call("pauseElements", 1)]),
                             button("Menu", (0, -240, 0), [call("pauseElements", 0)])]),
        panel("WinText", [text("Banner", (0, 0, 0), "Well parked!")]),
        panel("LevelClearPanel", [text("Time", (0, 200, 0)), text("Score", (0, 120, 0)),
                                  button("Next", (220, -200, 0), [call("levelClearMenu", 2)]),
                                  button("Replay", (0, -200, 0), [call("levelClearMenu", 1)]),
                                  button("Menu", (-220, -200, 0), [call("levelClearMenu", 0)])]),
        panel("GameOverPanel", [text("Time", (0, 200, 0)), text("Score", (0, 120, 0)),
                                button("Retry", (120, -200, 0), [call("gameOverMenu", 1)]),
                                button("Menu", (-120, -200, 0), [call("gameOverMenu", 0)])]),
        obj("LoadingPanel", children=[obj("LoadingBG", components=[{"class": "Image", "sprite": "loadingBackground"}],
                                          active=False)]),
    ]), names


def level(scene_name, comment, trailer, spawn, spawn_yaw, pieces, destination, dest_yaw, fixed_posts, reverse, barrier):
    prefix = "Truck" if trailer else "Car"
    templates = [vehicle(i, prefix + str(i), trailer) for i in range(len(CARS))]
    cv, control_names = canvas()
    # The Dashboard panel carries the display values the car writes.
    for ch in cv["children"]:
        if ch["name"] == "Dashboard":
            ch["components"] = [{"class": "KitDashboardInputs"}]
            ch["children"] = [text("Speed", (0, -420, 0), "0"), text("Gear", (120, -420, 0), "N")]
    engine_button = control_names.index("Engine ON/OFF")
    gc = {
        "class": "BackupGameControllerScript",
        "truckArray": ["@" + t["name"] for t in templates],
        "isTrailer": trailer,
        "instPoint": "/SpawnPoint", "cameraObj": "/CameraRig", "shadow": "/Shadow", "trailerShadow": "/TrailerShadow",
        "controls": ["/Canvas/Controls/" + n for n in control_names],
        "objectiveElements": ["/Canvas/ObjectivePanel", "/IntroCamera"],
        "pauseDialogue": "/Canvas/PausePanel", "controlDialogue": "/Canvas/ControlPanel",
        "levelClearDialogue": "/Canvas/LevelClearPanel", "gameOverDialogue": "/Canvas/GameOverPanel",
        "gameTime": "/Canvas/Hud/Time", "gameScoreDisplay": "/Canvas/Hud/Score",
        "pauseGameTime": "/Canvas/PausePanel/Time", "pauseScore": "/Canvas/PausePanel/Score",
        "levelClearTime": "/Canvas/LevelClearPanel/Time", "levelClearScore": "/Canvas/LevelClearPanel/Score",
        "gameOverTime": "/Canvas/GameOverPanel/Time", "gameOverScore": "/Canvas/GameOverPanel/Score",
        "cutSceneSubsTime": 3, "winningText": "/Canvas/WinText",
        "nextLevelButton": "/Canvas/LevelClearPanel/Next", "sameLevelButton": "/Canvas/LevelClearPanel/Replay",
        "engineButton": engine_button,
        "bgMusic": "/GameController:AudioSource", "winningSound": "winJingle", "instructions": "levelIntro",
        "loadingBG": "/Canvas/LoadingPanel/LoadingBG",
        "truck": "loadingTruck", "blackBG": "loadingStrip", "blueBG": "loadingFill", "fences": "/Fences",
    }
    posts = [obj("Post%d" % i, p) for i, p in enumerate(fixed_posts)]
    scene = {
        "scene": scene_name,
        "comment": comment,
        "clips": {n: {"length": l} for n, l in [
            ("levelIntro", 12), ("gameplayTrack", 150), ("winJingle", 3), ("engineLoop", 2), ("crash", 1),
            ("reverseBeep", 1), ("brakeSqueal", 1), ("wiper", 2), ("horn", 1), ("radioChatter", 4),
            ("indicatorTick", 0.1), ("nitro", 2)]},
        "layers": {"Road": 8},
        "physics": {"fixedDeltaTime": 0.02, "gravity": [0, -9.81, 0]},
        "templates": templates,
        "objects": [
            obj("GameController", components=[gc, {"class": "AudioSource", "clip": "gameplayTrack", "loop": True}],
                tag="GameController"),
            obj("SpawnPoint", spawn, rotation=(0, spawn_yaw, 0)),
            obj("CameraRig", (spawn[0], 5, spawn[2] - 10), [
                {"class": "CarChaseCamera"}, {"class": "CarOrbitCamera"},
                {"class": "KitCamManager", "dashboardUI": "/Canvas/Dashboard", "mainFixedCamera": "/FixedCameras"},
                {"class": "CameraShake", "scoreDeduction": "/Canvas/Hud/ScoreDeduction"},
                {"class": "Camera"}], active=False),
            obj("FixedCameras", components=[{"class": "CarFixedCameraSystem", "viewCamera": "/CameraRig",
                                             "cameraPoints": ["/FixedCameras/" + p["name"] for p in posts]}],
                children=posts),
            obj("IntroCamera", (spawn[0] + 20, 15, spawn[2]), components=[{"class": "Camera"}]),
            obj("Shadow", components=[{"class": "FollowScript"}]),
            obj("TrailerShadow", components=[{"class": "FollowScript"}]),
            road(pieces),
            obj("Destination", destination, [
                {"class": "BoxCollider", "isTrigger": True, "size": [10, 4, 14], "center": [0, 2, 0]},
                {"class": "FinalDestination", "desiredTag": "Player", "reverseParking": reverse,
                 "parkingSign": "/Canvas/Hud/ParkingSign", "carLevelScript": GC},
                {"class": "AudioSource", "clip": "winJingle"}], rotation=(0, dest_yaw, 0)),
            obj("Fences", active=False, children=[
                obj("FenceLeft", (-7, 1, 100), [{"class": "BoxCollider", "size": [0.3, 2, 200]}]),
                obj("FenceRight", (7, 1, 100), [{"class": "BoxCollider", "size": [0.3, 2, 200]}])]),
            obj("BayWall", barrier, [{"class": "BoxCollider", "size": [10, 1.2, 0.6], "center": [0, 0.6, 0]}],
                rotation=(0, dest_yaw, 0)),
            obj("ParkedBus", (-10, 0, 60), [{"class": "BoxCollider", "size": [2.6, 3, 11], "center": [0, 1.5, 0]},
                                            {"class": "wheelMove", "WheelSpeed": 0,
                                             "Wheels": ["/ParkedBus/W%d" % i for i in range(4)]}],
                [obj("W%d" % i, ((-1) ** i * 1.1, 0.5, 2 if i < 2 else -2)) for i in range(4)]),
            {"name": "Traffic", "comment": "the traffic manager and its two waypoint loops go here"},
            cv,
        ],
    }
    # The parking sign sits on the HUD.
    for ch in cv["children"]:
        if ch["name"] == "Hud":
            ch["children"].append(text("ParkingSign", (0, 300, 0), "P", active=False))
    return scene


# ---- traffic: two waypoint loops per level, each with its own road and its released vehicles ----

TRAFFIC_LAYERS = {"Traffic": 9, "Player": 10}
# (template name, top speed m/s) of the vehicles a path releases, in order.
TRAFFIC_KINDS = [("Sedan", 7.0), ("Taxi", 7.5), ("Hatch", 6.5), ("Van", 6.0)]
TRAFFIC_PER_LOOP = 11
TRAFFIC_DELAY = 3


def traffic_car(name, top, loop):
    """A traffic vehicle: a kinematic body the agent moves (the player's car collides with it), its
    waypoint follower, the road scan ahead and wheels turning at the agent's speed."""
    wheels = [obj("W%d" % i, ((-1) ** i * 0.8, 0.35, 1.3 if i < 2 else -1.3)) for i in range(4)]
    return {
        "name": name, "layer": "Traffic", "position": [0, 0, 0],
        "components": [
            {"class": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 1200},
            {"class": "BoxCollider", "size": [1.8, 1.4, 4.2], "center": [0, 0.8, 0]},
            {"class": "NavMeshAgent", "speed": top, "acceleration": 4, "angularSpeed": 120, "radius": 1.2,
             "height": 1.6, "baseOffset": -0.2},
            {"class": "SampleNavigation", "startingPoint": 1, "pointsParent": "/Traffic/" + loop},
            {"class": "carStopScript", "raycastPoint": "@%s/RayPoint" % name,
             "layerGround": TRAFFIC_LAYERS["Player"], "layerTraffic": TRAFFIC_LAYERS["Traffic"]},
        ],
        "children": [obj("RayPoint", (0, 0.8, 2.3)), obj("Wheels", components=[{"class": "WheelRotation"}],
                                                           children=wheels)],
    }


def add_traffic(scene, loops):
    """Fills the level's "Traffic" object: for each loop (name, start (x, z, yaw), waypoints [(x, z)],
    road pieces) its waypoints, road and a path of vehicles; the templates, layers and the navigation
    mesh settings join the scene."""
    scene["layers"].update(TRAFFIC_LAYERS)
    scene["navigation"] = {"cellSize": 0.4, "cellHeight": 0.2, "agentRadius": 1.0, "agentHeight": 2,
                           "maxClimb": 0.3, "maxSlope": 30, "avoidance": 1, "avoidanceRange": 60}
    # The player's vehicles are on the layer the road scan looks for.
    for t in scene["templates"]:
        t["layer"] = "Player"
    kinds = {}
    paths, children = [], []
    for loop, (sx, sz, syaw), points, pieces in loops:
        cars = []
        for i in range(TRAFFIC_PER_LOOP):
            kind, top = TRAFFIC_KINDS[i % len(TRAFFIC_KINDS)]
            name = loop + kind
            if name not in kinds:
                kinds[name] = traffic_car(name, top, loop)
            cars.append("@" + name)
        children.append(obj(loop, children=[obj("P%d" % (i + 1), (x, 0, z)) for i, (x, z) in enumerate(points)]))
        children.append(obj(loop + "Start", (sx, 0, sz), rotation=(0, syaw, 0)))
        paths.append({"TrafficCars": cars, "PathStartPos": "/Traffic/%sStart" % loop, "Delay": TRAFFIC_DELAY})
        road_obj = next(o for o in scene["objects"] if o["name"] == "Road")
        road_obj["children"].extend(road(pieces)["children"])
    scene["templates"].extend(kinds.values())
    for i, o in enumerate(scene["objects"]):
        if o["name"] == "Traffic":
            scene["objects"][i] = obj("Traffic", components=[{"class": "TrafficManager", "_TrafficPaths": paths}],
                                      children=children)
    return scene


# Car level: loop A shares the avenue's right lane north to the first cross street, loop B runs west
# of the avenue's far end on the cross street. Truck level: two loops of their own beside the ring road.
CAR01_TRAFFIC = [
    ("LoopA", (3.5, -6, 0), [(3.5, 34), (34, 34), (34, -6), (3.5, -6)],
     [("LoopASouth", (23, -0.1, -6), 90, 34), ("LoopANorth", (23, -0.1, 34), 90, 34),
      ("LoopAEast", (34, -0.1, 14), 0, 52)]),
    ("LoopB", (-20, 100, 0), [(-20, 150), (-60, 150), (-60, 90), (-20, 90)],
     [("LoopBSouth", (-40, -0.1, 90), 90, 52), ("LoopBWest", (-60, -0.1, 120), 0, 72),
      ("LoopBEast", (-20, -0.1, 120), 0, 72)]),
]
CAR02_TRAFFIC = [
    ("LoopA", (20, 30, 0), [(20, 100), (60, 100), (60, 20), (20, 20)],
     [("LoopASouth", (40, -0.1, 20), 90, 52), ("LoopANorth", (40, -0.1, 100), 90, 52),
      ("LoopAWest", (20, -0.1, 60), 0, 92), ("LoopAEast", (60, -0.1, 60), 0, 92)]),
    ("LoopB", (-20, 30, 0), [(-20, 100), (-60, 100), (-60, 20), (-20, 20)],
     [("LoopBSouth", (-40, -0.1, 20), 90, 52), ("LoopBNorth", (-40, -0.1, 100), 90, 52),
      ("LoopBEast", (-20, -0.1, 60), 0, 92), ("LoopBWest", (-60, -0.1, 60), 0, 92)]),
]


def write(name, scene):
    path = os.path.join(SCENES, name)
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path))


write("car01.json", add_traffic(level(
    "car01", "City delivery: drive the car down the avenue and park it in the bay by the square.", False,
    (0, 0.3, 0), 0,
    [("Avenue", (0, -0.1, 100), 0, 220), ("CrossStreet", (0, -0.1, 150), 90, 160), ("Square", (60, -0.1, 150), 0, 40)],
    (0, 0, 52), 0, [(14, 6, 20), (-14, 6, 60), (14, 6, 120)], False, (0, 0, 61)), CAR01_TRAFFIC))
write("car02.json", add_traffic(level(
    "car02", "Depot run: take the truck and its trailer round the ring road and back it into the loading bay.", True,
    (0, 0.3, 0), 0,
    [("RingSouth", (0, -0.1, 60), 0, 140), ("RingEast", (70, -0.1, 130), 90, 150), ("DepotYard", (140, -0.1, 130), 0, 60)],
    (140, 0, 150), 180, [(20, 8, 30), (60, 8, 140), (150, 8, 120)], True, (140, 0, 158)), CAR02_TRAFFIC))
