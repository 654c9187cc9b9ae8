#!/usr/bin/env python3
"""Writes the two engine-vehicle levels, content/scenes/car01.json (city delivery, scene index 4) and
car02.json (a truck with a trailer to the depot, scene index 5).

Each has its own controller (BackupGameControllerScript), six vehicle templates in the shop's bike
order (the menu's "SelectedVehicle" picks one), the six-view camera rig with the collision shake,
a road with a parking destination, the engine-start and driving controls, and traffic on two
waypoint loops (a navigation mesh is baked from the static colliders when the level loads). The
traffic vehicles are the same in both levels and live once, in the part both include
(parts/traffic.json).

Last of the content scripts (the order is in scripts/scene_edit.py); it writes the two levels and the
part whole.

    python3 scripts/car_levels.py
"""
import math
import os

from scene_edit import including, obj, path, write as write_scene

GC = "/GameController:BackupGameControllerScript"
TRAFFIC = "parts/traffic.json"


def text(name, position, value="", active=True):
    return obj(name, position, [{"class": "Text", "text": value}], active=active)


def heading(value, color=(1, 1, 1, 1)):
    """A panel's title, above its time and score."""
    return obj("Heading", (0, 300, 0), [{"class": "Text", "text": value, "color": list(color)}])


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


def canvas(objective):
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
        obj("ObjectivePanel", children=[text("ObjectiveBanner", (0, 200, 0), objective),
                                        button("Skip", (0, -300, 0), [call("skipCutScene")])]),
        panel("ControlPanel", [text("Title", (0, 300, 0), "Choose your controls"),
                               button("ButtonsScheme", (-400, 0, 0), [call("selectControls", 0)]),
                               button("SteeringScheme", (0, 0, 0), [call("selectControls", 1)]),
                               button("TiltScheme", (400, 0, 0), [call("selectControls", 2)])]),
        obj("Hud", children=[text("Time", (0, 480, 0)), text("Score", (-700, 480, 0)),
                             text("ScoreDeduction", (-700, 400, 0), "-250", active=False)]),
        obj("Controls", children=[{**c, "active": False} for c in controls]),
        panel("Dashboard", []),
        panel("PausePanel", [heading("PAUSED"), text("Time", (0, 200, 0)), text("Score", (0, 120, 0)),
                             button("Resume", (0, 0, 0), [call("pauseElements", 2)]),
                             button("Retry", (0, -120, 0), [call("pauseElements", 1)]),
                             button("Menu", (0, -240, 0), [call("pauseElements", 0)])]),
        panel("WinText", [text("Banner", (0, 0, 0), "Well parked!")]),
        panel("LevelClearPanel", [heading("LEVEL CLEAR!", [1, 0.82, 0.2, 1]), text("Time", (0, 200, 0)),
                                  text("Score", (0, 120, 0)),
                                  button("Next", (220, -200, 0), [call("levelClearMenu", 2)]),
                                  button("Replay", (0, -200, 0), [call("levelClearMenu", 1)]),
                                  button("Menu", (-220, -200, 0), [call("levelClearMenu", 0)])]),
        panel("GameOverPanel", [heading("LEVEL FAILED", [1, 0.38, 0.3, 1]), text("Time", (0, 200, 0)),
                                text("Score", (0, 120, 0)),
                                button("Retry", (120, -200, 0), [call("gameOverMenu", 1)]),
                                button("Menu", (-120, -200, 0), [call("gameOverMenu", 0)])]),
        obj("LoadingPanel", children=[obj("LoadingBG", components=[{"class": "Image", "sprite": "loadingBackground"}],
                                          active=False)]),
    ]), names


def intro_camera(spawn, trailer):
    """Behind the vehicle, to its left and above it (away from the oncoming lane): the vehicle (with
    its trailer) large in the frame and the road beyond it."""
    back, side, up = (17, -9, 6) if trailer else (7.5, -4.5, 3.5)
    eye = (spawn[0] + side, up, spawn[2] - back)
    target = (spawn[0], 1, spawn[2] + (0 if trailer else 2))
    d = [t - e for t, e in zip(target, eye)]
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    yaw = math.degrees(math.atan2(d[0], d[2]))
    return obj("IntroCamera", eye, rotation=(round(pitch, 1), round(yaw, 1), 0), components=[{"class": "Camera"}])


def level(scene_name, comment, trailer, spawn, spawn_yaw, pieces, destination, dest_yaw, fixed_posts, reverse, barrier):
    prefix = "Truck" if trailer else "Car"
    templates = [vehicle(i, prefix + str(i), trailer) for i in range(len(CARS))]
    for i, t in enumerate(templates):
        dress_vehicle(t, i, trailer)
    cv, control_names = canvas("Back the truck and its trailer into the loading bay" if trailer
                               else "Deliver the car to the parking bay")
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
            intro_camera(spawn, trailer),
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
    dress_world(scene)
    lay_out_canvas(cv)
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
            # Its layer indexes come from the scene's names "Player" and "Traffic".
            {"class": "carStopScript", "raycastPoint": "@%s/RayPoint" % name},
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


# ---------------------------------------------------------------- looks
# What the player sees: vehicles built from visual shapes, the road painted, the parking bay marked,
# and the canvas laid out on the 1920 x 1080 reference like level 1 (pause top left, time and score at
# the top, speed top right, pedals bottom right, steering bottom left).

PAINTS = [[0.85, 0.18, 0.14, 1], [0.2, 0.42, 0.85, 1], [0.95, 0.72, 0.12, 1],
          [0.12, 0.62, 0.32, 1], [0.92, 0.92, 0.94, 1], [0.96, 0.42, 0.05, 1]]
GLASS = [0.14, 0.2, 0.3, 1]
DARK = [0.1, 0.1, 0.11, 1]
CHROME = [0.7, 0.72, 0.76, 1]
LAMP = [1, 0.95, 0.75, 1]
TAIL = [0.85, 0.08, 0.06, 1]
WHITE = [0.95, 0.95, 0.93, 1]
# Per car in the shop's order: cabin length, cabin centre z, cabin height, body height.
CABINS = [(2.0, -0.45, 0.5, 0.55), (2.3, -0.2, 0.48, 0.55), (1.5, 0.45, 0.55, 0.6),
          (1.7, -0.35, 0.38, 0.5), (3.3, -0.4, 0.75, 0.6), (1.6, -0.3, 0.32, 0.45)]


def look(kind, size, color, center=None):
    s = {"class": "VisualShape", "shape": kind, "size": size, "color": color}
    if center:
        s["center"] = [round(v, 3) for v in center]
    return s


def wheel_look(width=0.28, diameter=0.7):
    return [look("wheel", [width, diameter, diameter], DARK), look("wheel", [width + 0.02, diameter * 0.55, diameter * 0.55], CHROME)]


def car_body(index):
    paint = PAINTS[index % len(PAINTS)]
    length, cz, ch, bh = CABINS[index % len(CABINS)]
    base = 0.58  # the tyres show below the body
    top = base + bh
    parts = [look("box", [1.7, bh, 4.3], paint, [0, base + bh / 2, 0]),
             look("box", [1.6, ch, length], paint, [0, top + ch / 2, cz]),
             # Windows stand a little proud of the cabin on every side; the roof covers their top.
             look("box", [1.64, ch * 0.62, length + 0.04], GLASS, [0, top + ch * 0.42, cz]),
             look("box", [1.74, 0.2, 0.16], DARK, [0, base + 0.08, 2.15]),
             look("box", [1.74, 0.2, 0.16], DARK, [0, base + 0.08, -2.15])]
    for x in (-0.62, 0.62):
        parts += [look("box", [0.34, 0.14, 0.06], LAMP, [x, top - 0.14, 2.16]),
                  look("box", [0.34, 0.14, 0.06], TAIL, [x, top - 0.14, -2.16])]
    if index == 2:  # the pickup's open bed behind the cabin
        parts.append(look("box", [1.6, 0.06, 2.0], DARK, [0, top + 0.01, -1.15]))
    return parts


def truck_body(index):
    paint = PAINTS[index % len(PAINTS)]
    return [look("box", [1.7, 0.3, 4.4], DARK, [0, 0.6, 0]),                 # chassis
            look("box", [2.1, 1.9, 1.9], paint, [0, 1.65, 1.2]),             # cab
            look("box", [2.14, 0.7, 1.0], GLASS, [0, 2.05, 1.75]),           # windscreen and side windows
            look("box", [2.16, 0.25, 0.2], DARK, [0, 0.55, 2.2]),            # bumper
            look("box", [0.3, 0.16, 0.06], LAMP, [-0.75, 0.95, 2.16]),
            look("box", [0.3, 0.16, 0.06], LAMP, [0.75, 0.95, 2.16]),
            look("box", [1.9, 0.5, 2.3], DARK, [0, 1.0, -0.9])]              # fifth-wheel deck


def trailer_body(index):
    paint = PAINTS[(index + 1) % len(PAINTS)]
    return [look("box", [2.3, 2.5, 7.0], WHITE, [0, 1.75, 0]),
            look("box", [2.34, 0.35, 7.04], paint, [0, 1.1, 0]),
            look("box", [2.0, 0.25, 7.0], DARK, [0, 0.45, 0]),
            look("box", [0.3, 0.14, 0.06], TAIL, [-0.9, 0.6, -3.52]),
            look("box", [0.3, 0.14, 0.06], TAIL, [0.9, 0.6, -3.52])]


def dress_vehicle(t, index, trailer):
    """Adds the vehicle's look to a template: body, cabin and lights as children of the root (so its
    box collider is not drawn over them) and a tyre and hub on each wheel collider's object, which
    the window places where the suspension holds it, steered and rolling."""
    t["children"].append(obj("Body", components=truck_body(index) if trailer else car_body(index)))
    if trailer:
        # The chase camera looks over the trailer, not into it.
        for c in t["components"]:
            if c["class"] == "CarCameraConfig":
                c["distance"] += 9
                c["height"] += 3
    for c in t["children"]:
        if c["name"] == "Wheels":
            for w in c["children"]:
                w["components"] += wheel_look(0.34 if trailer else 0.28, 0.8 if trailer else 0.7)
        if c["name"] == "Cargo_Box":
            c["children"].append(obj("TrailerBody", components=trailer_body(index)))
            for i, (x, z) in enumerate([(-0.85, -1.6), (0.85, -1.6), (-0.85, -2.6), (0.85, -2.6)]):
                c["children"].append(obj("TrailerWheel%d" % i, (x, 0.4, z), wheel_look(0.34, 0.8)))


def dress_world(scene):
    """Paints the world: the road's asphalt and lane lines, grass, the parking bay, the bay wall, the
    fences and the parked bus."""
    asphalt = [0.28, 0.28, 0.3, 1]
    for o in scene["objects"]:
        n = o["name"]
        if n == "Destination":
            bay = [look("box", [10, 0.03, 14], [0.12, 0.35, 0.85, 1], [0, 0.015, 0])]
            for x in (-4.85, 4.85):
                bay.append(look("box", [0.3, 0.035, 14], WHITE, [x, 0.018, 0]))
            bay.append(look("box", [10, 0.035, 0.3], WHITE, [0, 0.018, -6.85]))
            bay += [look("box", [0.6, 0.04, 4.4], WHITE, [-0.9, 0.02, 0]),
                    look("box", [2.0, 0.04, 0.6], WHITE, [-0.2, 0.02, 1.9]),
                    look("box", [2.0, 0.04, 0.6], WHITE, [-0.2, 0.02, 0.1]),
                    look("box", [0.6, 0.04, 2.4], WHITE, [0.8, 0.02, 1.0])]
            o["children"] = o.get("children", []) + [obj("Bay", components=bay)]
        elif n == "BayWall":
            o["components"][0]["material"] = "Barrier"
        elif n == "Fences":
            for f in o["children"]:
                f["components"][0]["material"] = "Fence"
        elif n == "ParkedBus":
            o["components"].append({"class": "VisualShape", "shape": "box", "size": [2.6, 2.4, 11],
                                    "center": [0, 1.7, 0], "color": [0.95, 0.8, 0.15, 1]})
            o["components"] += [look("box", [2.64, 0.8, 9.6], GLASS, [0, 2.2, 0.3]),
                                look("box", [2.64, 0.25, 11.04], DARK, [0, 0.6, 0])]
            for w in o["children"]:
                w["components"] = wheel_look(0.34, 1.0)
    scene["materials"] = {"Asphalt": {"color": asphalt}, "Barrier": {"color": [0.9, 0.3, 0.1, 1]},
                          "Fence": {"color": [0.6, 0.6, 0.62, 1]}, "CitySky": {"color": [1, 1, 1, 1]},
                          **scene.get("materials", {})}
    scene.setdefault("skybox", "CitySky")
    scene["objects"].append(obj("Grass", components=[look("box", [600, 0.2, 600], [0.36, 0.56, 0.3, 1], [60, -0.35, 120])]))


# Where each canvas object goes: (anchor x, anchor y, x, y, width, height, label or None, font size).
# The anchor is also the pivot, so positions are insets from that side of the screen.
LAYOUT = {
    # The objective at the top and START at the bottom: the intro camera's vehicle stays in view.
    "ObjectiveBanner": (0.5, 1, 0, -60, 1500, 180, None, 72),
    "Skip": (0.5, 0, 0, 60, 460, 160, "START", 64),
    "Title": (0.5, 1, 0, -40, 1300, 140, None, 64),
    "ButtonsScheme": (0.5, 0.5, -460, 0, 420, 220, "BUTTONS", 64),
    "SteeringScheme": (0.5, 0.5, 0, 0, 420, 220, "STEERING", 64),
    "TiltScheme": (0.5, 0.5, 460, 0, 420, 220, "TILT", 64),
    "Hud/Time": (0.5, 1, 0, -24, 500, 100, None, 64),
    "Hud/Score": (0.5, 1, 0, -120, 500, 70, None, 46),
    "ScoreDeduction": (0.5, 1, 0, -190, 400, 64, None, 46),
    "ParkingSign": (0.5, 0.5, 0, 240, 220, 220, None, 180),
    "Pause": (0, 1, 30, -30, 150, 150, "II", 90),
    "Throttle": (1, 0, -40, 40, 270, 270, "GAS", 64),
    "Brake": (1, 0, -340, 40, 230, 230, "BRAKE", 60),
    "Handbrake": (1, 0, -600, 40, 200, 160, "HAND\nBRAKE", 44),
    "Left": (0, 0, 40, 40, 230, 230, "<", 90),
    "Right": (0, 0, 300, 40, 230, 230, ">", 90),
    # Shown with the arrows whatever the scheme (the controller shows every control): above them.
    "SteeringWheel": (0, 0, 60, 300, 300, 300, None, 0),
    # Left of the middle, clear of the hand brake and the arrows.
    "Engine ON/OFF": (0.5, 0, -90, 40, 320, 130, "ENGINE", 60),
    "Nitro": (1, 0, -40, 330, 270, 100, "NITRO", 56),
    "NitroGauge": (1, 0, -40, 440, 270, 30, None, 0),
    "LeftIndicator": (0, 1, 210, -40, 140, 110, "<<", 60),
    "Hazard": (0, 1, 370, -40, 140, 110, "!!", 60),
    "RightIndicator": (0, 1, 530, -40, 140, 110, ">>", 60),
    # Below the speed and gear, above the nitro gauge.
    "Lights": (1, 1, -40, -216, 220, 84, "LIGHTS", 46),
    "Horn": (1, 1, -40, -312, 220, 84, "HORN", 46),
    "Wiper": (1, 1, -40, -408, 220, 84, "WIPER", 46),
    "Radio": (1, 1, -40, -504, 220, 84, "RADIO", 46),
    "Dashboard/Speed": (1, 1, -40, -24, 280, 110, None, 80),
    "Dashboard/Gear": (1, 1, -40, -134, 280, 70, None, 52),
    "Banner": (0.5, 0.5, 0, 200, 1400, 200, None, 110),
    # The panels start below the time and score at the top, which stay in view over them.
    "Heading": (0.5, 0.5, 0, 290, 1100, 110, None, 90),
    "PausePanel/Time": (0.5, 0.5, 0, 190, 700, 90, None, 64),
    "PausePanel/Score": (0.5, 0.5, 0, 115, 700, 70, None, 50),
    "Resume": (0.5, 0.5, 0, -10, 500, 140, "RESUME", 64),
    "PausePanel/Retry": (0.5, 0.5, 0, -170, 500, 140, "RETRY", 64),
    "PausePanel/Menu": (0.5, 0.5, 0, -330, 500, 140, "MENU", 64),
    "LevelClearPanel/Time": (0.5, 0.5, 0, 190, 700, 90, None, 64),
    "LevelClearPanel/Score": (0.5, 0.5, 0, 115, 700, 70, None, 56),
    "Next": (0.5, 0.5, 0, -30, 500, 150, "NEXT", 64),
    "Replay": (0.5, 0.5, -290, -200, 380, 130, "REPLAY", 64),
    "LevelClearPanel/Menu": (0.5, 0.5, 290, -200, 380, 130, "MENU", 64),
    "GameOverPanel/Time": (0.5, 0.5, 0, 190, 700, 90, None, 64),
    "GameOverPanel/Score": (0.5, 0.5, 0, 115, 700, 70, None, 56),
    "GameOverPanel/Retry": (0.5, 0.5, -290, -60, 380, 130, "RETRY", 64),
    "GameOverPanel/Menu": (0.5, 0.5, 290, -60, 380, 130, "MENU", 64),
    "LoadingBG": (0.5, 0.5, 0, -300, 1000, 50, None, 0),
}


# Panels drawn over a dimmed, unpressable game: the backdrop also keeps presses off the controls behind.
BACKDROPS = ("ControlPanel", "PausePanel", "LevelClearPanel", "GameOverPanel")


def lay_out_canvas(cv):
    """Gives every canvas object its rectangle, label and look, and makes the touch controls hold
    buttons: pressing one holds the kit's control, letting go releases it."""
    def walk(o, parent):
        o["layer"] = 5
        comps = o.setdefault("components", [])
        scoped = parent.split("/")[-1] + "/" + o["name"]
        key = scoped if scoped in LAYOUT else o["name"]
        place = LAYOUT.get(key)
        classes = {c["class"] for c in comps}
        if place:
            ax, ay, x, y, w, h, label, size = place
            comps.insert(0, {"class": "RectTransform", "anchorMin": [ax, ay], "anchorMax": [ax, ay], "pivot": [ax, ay],
                             "anchoredPosition": [x, y], "sizeDelta": [w, h]})
            o.pop("position", None)
            for c in comps:
                if c["class"] == "Text":
                    c["fontSize"] = size
            if label:
                o.setdefault("children", []).insert(0, {"name": "Label", "layer": 5, "components": [
                    {"class": "Text", "text": label, "fontSize": size}]})
        me = "/" + path_of(o, parent)
        if o["name"] in BACKDROPS:
            comps.append({"class": "Image", "sprite": "backdrop"})
        if "CarTouchControl" in classes:
            comps.append({"class": "Button", "clickOnPress": True, "onClick": [{"target": me + ":CarTouchControl", "call": "OnPress"}],
                          "onRelease": [{"target": me + ":CarTouchControl", "call": "OnRelease"}]})
        if "NosButton" in classes:
            comps.append({"class": "Button", "clickOnPress": True, "onClick": [{"target": me + ":NosButton", "call": "Press"}],
                          "onRelease": [{"target": me + ":NosButton", "call": "Release"}]})
        if "CarSteeringWheel" in classes:
            comps.append({"class": "Image", "sprite": "steering_wheel"})
            # Each half of the wheel turns it fully that way while held.
            o["children"] = o.get("children", []) + [
                {"name": "Turn" + side, "layer": 5, "components": [
                    {"class": "RectTransform", "anchorMin": [a, 0], "anchorMax": [a + 0.5, 1], "pivot": [0.5, 0.5],
                     "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                    # Clear: only the wheel is seen, its halves still take the press.
                    {"class": "Image", "color": [1, 1, 1, 0]},
                    {"class": "Button", "clickOnPress": True, "onClick": [{"target": me + ":CarSteeringWheel", "call": "Turn", "arg": amount}],
                     "onRelease": [{"target": me + ":CarSteeringWheel", "call": "Release"}]}]}
                for side, a, amount in (("Left", 0, -1), ("Right", 0.5, 1))]
        if o["name"] == "NitroGauge":
            for c in comps:
                if c["class"] == "Image":
                    c["sprite"] = "bar"
        if o["name"] == "LoadingBG":
            for c in comps:
                if c["class"] == "Image":
                    c["sprite"] = "loading"
        for ch in o.get("children", []):
            if ch["name"] != "Label":
                walk(ch, path_of(o, parent))
    cv["layer"] = 5
    for ch in cv["children"]:
        walk(ch, "Canvas")


def paint_roads(scene):
    """The road pieces in asphalt with a dashed centre line and edge lines (each piece once)."""
    for o in scene["objects"]:
        if o["name"] != "Road":
            continue
        for piece in o["children"]:
            if any(c["name"] == "Paint" for c in piece.get("children", [])):
                continue
            piece["components"][0]["material"] = "Asphalt"
            # Centre dashes along the piece (its scale stretches a unit box to the road).
            length = piece["scale"][2]
            dashes = [look("box", [0.02, 0.1, 3 / length], WHITE, [0, 0.52, (z + 1.5) / length - 0.5])
                      for z in range(2, int(length) - 4, 9)]
            edges = [look("box", [0.025, 0.1, 1], WHITE, [x, 0.52, 0]) for x in (-0.46, 0.46)]
            piece["children"] = piece.get("children", []) + [obj("Paint", components=dashes + edges)]


def dress_traffic(scene):
    """Gives every traffic vehicle without a look of its own a car's: any template on the "Traffic"
    layer (or object under "Traffic") whose solid box collider is vehicle-sized gets a painted body
    fitted to that box, and tyres on its wheel objects (which turn them) or four of its own."""
    def has_look(o):
        return any(c.get("class") == "VisualShape" for c in o.get("components", [])) or any(
            has_look(ch) for ch in o.get("children", []))

    def tyre():
        # A cylinder turned onto the axle, so the wheel object's own turning rolls it.
        return obj("Tyre", rotation=(0, 0, 90), components=[look("cylinder", [0.7, 0.26, 0.7], DARK),
                                                            look("cylinder", [0.4, 0.28, 0.4], CHROME)])

    def dress(o, n):
        box = next((c for c in o.get("components", []) if c.get("class") == "BoxCollider" and not c.get("isTrigger")), None)
        if box and o.get("tag") != "Player" and not has_look(o):
            size = box.get("size", [1, 1, 1])
            centre = box.get("center", [0, 0, 0])
            if max(size[0], size[2]) >= 3:
                along_x = size[0] > size[2]
                w, l = (size[2], size[0]) if along_x else (size[0], size[2])
                bottom = centre[1] - size[1] / 2
                body = obj("Body", (centre[0], bottom - 0.2, centre[2]), car_body(n), scale=[w / 1.8, 1, l / 4.4],
                           rotation=(0, 90, 0) if along_x else None)
                wheel_objects = [w_ for ch in o.get("children", []) if ch["name"] == "Wheels" for w_ in ch.get("children", [])]
                if wheel_objects:
                    for w_ in wheel_objects:
                        w_["children"] = w_.get("children", []) + [tyre()]
                    extra = []
                else:
                    extra = [obj("Wheel%d" % i, (centre[0] + x * w * 0.42, bottom + 0.25, centre[2] + z * l * 0.3),
                                 wheel_look(0.28, 0.7), rotation=(0, 90, 0) if along_x else None)
                             for i, (x, z) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)])]
                o["children"] = o.get("children", []) + [body] + extra
                return n + 1
        for ch in o.get("children", []):
            n = dress(ch, n)
        return n

    n = 1
    for o in scene.get("objects", []):
        if o["name"] == "Traffic":
            n = dress(o, n)
    for t in scene.get("templates", []):
        if t.get("layer") == "Traffic" or "traffic" in (t.get("name", "") + t.get("comment", "")).lower():
            n = dress(t, n)
    paint_roads(scene)


def path_of(o, parent):
    return parent + "/" + o["name"]


def is_traffic(t):
    return t.get("layer") == "Traffic"


def write(name, scene):
    """Writes the level with its traffic templates moved out into the part; returns those templates."""
    dress_traffic(scene)
    traffic = [t for t in scene["templates"] if is_traffic(t)]
    scene["templates"] = [t for t in scene["templates"] if not is_traffic(t)]
    write_scene(name, including(scene, [TRAFFIC], before="templates"))
    print("wrote", os.path.relpath(path(name)))
    return traffic


def main():
    traffic = [write("car01.json", add_traffic(level(
        "car01", "City delivery: drive the car down the avenue and park it in the bay by the square.", False,
        (0, 0.3, 0), 0,
        [("Avenue", (0, -0.1, 100), 0, 220), ("CrossStreet", (0, -0.1, 150), 90, 160),
         ("Square", (60, -0.1, 150), 0, 40)],
        (0, 0, 52), 0, [(14, 6, 20), (-14, 6, 60), (14, 6, 120)], False, (0, 0, 61)), CAR01_TRAFFIC)),
        write("car02.json", add_traffic(level(
            "car02", "Depot run: take the truck and its trailer round the ring road and back it into the loading bay.",
            True, (0, 0.3, 0), 0,
            [("RingSouth", (0, -0.1, 60), 0, 140), ("RingEast", (70, -0.1, 130), 90, 150),
             ("DepotYard", (140, -0.1, 130), 0, 60)],
            (140, 0, 150), 180, [(20, 8, 30), (60, 8, 140), (150, 8, 120)], True, (140, 0, 158)), CAR02_TRAFFIC))]
    # One part serves both levels only while their traffic is the same; a level whose loops differ
    # needs a part of its own.
    if traffic[0] != traffic[1]:
        raise SystemExit("car01 and car02 no longer share their traffic vehicles: give each level its own part")
    os.makedirs(os.path.dirname(path(TRAFFIC)), exist_ok=True)
    write_scene(TRAFFIC, {"comment": "The traffic vehicles of the car levels (car01, car02): a kinematic body moved by "
                                     "its navigation agent round loop A or B, written by scripts/car_levels.py.",
                          "templates": traffic[0]})
    print("wrote", os.path.relpath(path(TRAFFIC)))


if __name__ == "__main__":
    main()
