#!/usr/bin/env python3
"""Writes the level content of the two showcase levels, content/scenes/parking01.json and stunt01.json:
a parking run (checkpoint chain, guidance arrow and markers, a reverse-parking bay, water, fences,
obstacles) and a stunt run (flip ramps, a vertical-stunt loop, push and stop zones, gates and scripted
movements). What the levels share with level 1 (the controller, spawn point, camera rig, intro camera,
reset service and canvas, which began as level 1's) is kept as it is in each file, with the timer,
the crash limit, the guidance arrow and the extra texts this script sets; the bikes are the part both
include, parts/showcase_bikes.json, which gets its kinematic sensor bodies here. Then it runs
scripts/showcase_visuals.py for what is seen. Running it again gives the same files.

Fifth of the content scripts, after rider_visuals.py (the order is in scripts/scene_edit.py).

    python3 scripts/showcase_levels.py [--plain-colliders]

--plain-colliders writes the engine's plain `Collider` volumes instead of sized physics boxes.
"""
import sys

import showcase_visuals
from scene_edit import obj, read, write

PLAIN = "--plain-colliders" in sys.argv
BIKES = "parts/showcase_bikes.json"
# What each showcase level keeps of its file; everything else is the level content written below.
SHARED = {"GameController", "SpawnPoint", "CameraRig", "IntroCamera", "ResetService", "Canvas"}
TEXTS = {"SavedPosition", "ParkingSign", "Hint"}


def box(size, trigger=False):
    if PLAIN:
        return {"class": "Collider", "isTrigger": trigger}
    return {"class": "BoxCollider", "size": size, "isTrigger": trigger}


def checkpoint(name, position, saving=True, yaw=0):
    comp = {"class": "enterCheckpoint" if saving else "enterCheckpoint1",
            "arrowScript": "/CameraRig/GuidanceArrow", "checkpoints": "/Chain"}
    if saving:
        comp["savedPositionText"] = "/Canvas/GameplayPanel/SavedPosition"
    parts = [obj("Arch", (0, 4, 0)), obj("LeftPost", (-4, 2, 0)), obj("RightPost", (4, 2, 0))]
    return obj(name, position, [box([8, 4, 2], True), comp], parts, rotation=(0, yaw, 0))


def sensor_bodies():
    """The bike needs a volume of its own for the zones to notice it. A bike template without a body
    (ridden by the kinematic drive) gets a kinematic one: the drive places it, the world reports what
    it touches. A sphere round the bike's pivot keeps its extent through flips and spins."""
    bikes = read(BIKES)
    for t in bikes["templates"]:
        comps = t.get("components", [])
        if t.get("tag") != "Player" or any(c["class"].endswith("Collider") for c in comps):
            continue
        if PLAIN:
            comps.insert(0, box([0.8, 1.4, 2.0]))
        else:
            comps[0:0] = [{"class": "Rigidbody", "mass": 150, "useGravity": False, "isKinematic": True},
                          {"class": "SphereCollider", "radius": 1.0}]
    write(BIKES, bikes)


def base(scene_name, game_timer, crashes):
    level = read(scene_name + ".json")
    level["objects"] = [o for o in level["objects"] if o["name"] in SHARED]
    for o in level["objects"]:
        if o["name"] == "GameController":
            gc = o["components"][0]
            gc["gameTimer"] = game_timer
            gc["crashesThreshold"] = crashes
            gc["objectiveElements"] = ["/Objectives/ObjectiveBanner"]
        if o["name"] == "CameraRig":
            arrow = obj("GuidanceArrow", (0, -0.8, 4), [{"class": "lookAtDest"}], [
                obj("Pointer", (0, 0, 0), [
                    {"class": "Animation",
                     "clips": [{"name": "UpDownAnim", "length": 1, "loop": True, "pingPong": True,
                                "move": [0, 0.3, 0]}]},
                    {"class": "PlayArrowAnimation"}])])
            o["children"] = [c for c in o.get("children", []) if c["name"] != "GuidanceArrow"] + [arrow]
        if o["name"] == "Canvas":
            panel = next(c for c in o["children"] if c["name"] == "GameplayPanel")
            panel["children"] = [c for c in panel["children"] if c["name"] not in TEXTS] + [
                obj("SavedPosition", (0, 120, 0), [{"class": "Text", "text": "Position saved"},
                                                   {"class": "AutoHide", "seconds": 2.5}], active=False),
                obj("ParkingSign", (0, 80, 0), [{"class": "Text", "text": "P"}], active=False),
                obj("Hint", (0, 40, 0), [{"class": "Text", "text": "Hold on tight"}], active=False),
            ]
    level["objects"].append(obj("Objectives", (0, 0, 0), children=[obj("ObjectiveBanner", (0, 0, 0))]))
    level["objects"].append(obj("Ground", (0, -0.5, 200), [box([60, 1, 500])]))
    level["objects"].append(obj("FallZone", (0, -8, 200), [box([400, 2, 900], True), {"class": "carResetScript"}],
                                tag=None))
    return level


def destination(position, reverse, markers, yaw=0):
    return obj("Destination", position, [
        box([6, 3, 6], True),
        {"class": "FinalDestination", "reverseParking": reverse, "desiredTag": "Player",
         "parkingSign": "/Canvas/GameplayPanel/ParkingSign", "upDownCubes": markers,
         "gameManagerScript": "/GameController"},
        {"class": "AudioSource", "clip": "winJingle"}], rotation=(0, yaw, 0))


def marker(name, position):
    return obj(name, position, [
        {"class": "Animation",
         "clips": [{"name": "UpDownAnim", "length": 1, "loop": True, "pingPong": True, "move": [0, 0.5, 0]}]},
        {"class": "PlayParkAnimation"}])


def parking():
    level = base("parking01", 120, 3)
    # The road runs along +z into a wide apron; the bay opens off the apron's right half and faces
    # deeper in (+z), so the rider turns about on the apron and backs in facing the road.
    bay_x = 10
    chain = obj("Chain", (0, 0, 0), [{"class": "Checkpoints", "arrowScript": "/CameraRig/GuidanceArrow",
                                      "parkingSpot": ["/Chain/Destination"]}], [
        checkpoint("Checkpoint1", (0, 0, 60)),
        checkpoint("Checkpoint2", (-4, 0, 130), saving=False),
        checkpoint("Checkpoint3", (0, 0, 200)),
        destination((bay_x, 0, 300), True, ["/ParkingMarkers/Marker1", "/ParkingMarkers/Marker2"]),
    ])
    level["objects"] += [
        chain,
        obj("ParkingMarkers", (0, 0, 0), children=[marker("Marker1", (bay_x - 4, 1, 296)),
                                                   marker("Marker2", (bay_x + 4, 1, 296))]),
        obj("Projector", (bay_x, 30, 300), [{"class": "ObjectiveProjectorScript",
                                             "objectiveTransform": "/Chain/Destination"}]),
        obj("OneShotMarkers", (0, 0, 0), children=[
            obj("Marker%d" % i, (0, 0, z), [box([10, 3, 1], True), {"class": "CheckPointsManager"}])
            for i, z in enumerate((30, 95, 165), 1)]),
        obj("Water", (7, -0.4, 110), [box([8, 1, 30], True), {"class": "waterDestroy", "s": "/GameController"}]),
        obj("Fences", (0, 0, 0), children=[
            obj("RoadLeft", (-11, 1, 130), [box([1, 2, 260]), {"class": "fenceScript"}]),
            obj("RoadRight", (11, 1, 130), [box([1, 2, 260]), {"class": "fenceScript"}]),
            obj("ApronStepLeft", (-15.5, 1, 260), [box([9, 2, 1]), {"class": "fenceScript"}]),
            obj("ApronStepRight", (15.5, 1, 260), [box([9, 2, 1]), {"class": "fenceScript"}]),
            obj("ApronLeft", (-20, 1, 290), [box([1, 2, 60]), {"class": "fenceScript"}]),
            obj("ApronRight", (20, 1, 290), [box([1, 2, 60]), {"class": "fenceScript"}]),
            obj("ApronEnd", (0, 1, 320), [box([40, 2, 1]), {"class": "fenceScript"}])]),
        obj("Obstacles", (0, 0, 0), children=[
            obj("Barrel1", (-6, 0.6, 90), [box([1.2, 1.2, 1.2]), {"class": "ObstacleCollision"}]),
            obj("Barrel2", (5, 0.6, 170), [box([1.2, 1.2, 1.2]), {"class": "ObstacleCollision"}]),
            obj("Crate", (-5, 0.6, 240), [box([2, 1.2, 2]), {"class": "ObstacleCollision"}])]),
        obj("BayWalls", (0, 0, 0), children=[
            obj("BayLeft", (bay_x - 4, 1, 304), [box([0.5, 2, 8])]),
            obj("BayRight", (bay_x + 4, 1, 304), [box([0.5, 2, 8])]),
            obj("BayBack", (bay_x, 1, 308.5), [box([8.5, 2, 0.5])])]),
    ]
    return level


def stunt():
    level = base("stunt01", 150, 4)
    chain = obj("Chain", (0, 0, 0), [{"class": "Checkpoints", "arrowScript": "/CameraRig/GuidanceArrow",
                                      "parkingSpot": ["/Chain/Destination"]}], [
        checkpoint("Checkpoint1", (0, 0, 50)),
        checkpoint("Checkpoint2", (0, 0, 150)),
        checkpoint("Checkpoint3", (0, 0, 250), saving=False),
        destination((0, 0, 340), False, ["/FinishMarkers/Marker1"]),
    ])
    level["objects"] += [
        chain,
        obj("FinishMarkers", (0, 0, 0), children=[marker("Marker1", (0, 2, 346))]),
        obj("FlipRamp1", (0, 0, 80), [box([6, 3, 3], True),
                                     {"class": "FlipTrig", "speedOfFlips": 1.2, "flipsCounts": 1, "jumpClips": ["winJingle"],
                                      "isCameraActionRequired": True, "CameraAction": "/ActionCamera"}],
            [obj("Ramp", (0, 0.5, -3), [box([6, 1, 6])], rotation=(-15, 0, 0))]),
        obj("FlipRamp2", (0, 0, 180), [box([6, 3, 3], True),
                                      {"class": "FlipTrig", "speedOfFlips": 1.6, "flipsCounts": 2, "jumpClips": ["winJingle"]}],
            [obj("Ramp", (0, 0.5, -3), [box([6, 1, 6])], rotation=(-15, 0, 0))]),
        obj("SpinRamp", (0, 0, 215), [box([6, 3, 3], True),
                                     {"class": "FlipTrig", "speedOfFlips": 1, "isV3": True, "flipDim": [0, 360, 0],
                                      "jumpClips": ["winJingle"]}]),
        obj("ActionCamera", (12, 6, 70), [{"class": "DisableThisGameobject", "time": 1.5, "cameraFollowSpeed": 3}],
            active=False),
        obj("VerticalStunt", (0, 0, 120), [box([6, 4, 4], True), {"class": "VerticalStunt"}]),
        obj("PushZone", (0, 0, 280), [box([6, 3, 20], True), {"class": "Dreskel", "speed": 3000}]),
        obj("StopZone", (0, 0, 340), [box([4, 3, 4], True), {"class": "StopBike"}]),
        obj("GateTrigger", (0, 0, 100), [box([10, 4, 2], True),
                                         {"class": "GateOpened", "RightAnimator": "/Gate/RightWing",
                                          "LeftAnimator": "/Gate/LeftWing"}]),
        obj("Gate", (0, 0, 110), children=[
            obj("RightWing", (3, 1.5, 0), [box([3, 3, 0.3]),
                                          {"class": "Animator", "enabled": False,
                                           "clip": {"name": "Open", "length": 1.2, "turn": [0, -100, 0]}}]),
            obj("LeftWing", (-3, 1.5, 0), [box([3, 3, 0.3]),
                                          {"class": "Animator", "enabled": False,
                                           "clip": {"name": "Open", "length": 1.2, "turn": [0, 100, 0]}}])]),
        obj("BarrierTrigger", (0, 0, 155), [box([10, 4, 2], True),
                                            {"class": "TriggerMotion", "_thisType": 0, "_animation": "/Barrier"}]),
        obj("Barrier", (0, 1, 170), [box([8, 0.3, 0.3]),
                                    {"class": "TweenAnimation", "endValueV3": [0, 4, 0], "duration": 1}]),
        obj("TruckTrigger", (0, 0, 230), [box([10, 4, 2], True),
                                          {"class": "TriggerMotion", "_thisType": 1, "_path": "/CrossingTruck"}]),
        obj("CrossingTruck", (-25, 1.5, 265), [box([3, 3, 8]),
                                               {"class": "TweenPath", "wayPoints": [[-15, 1.5, 265], [25, 1.5, 265]],
                                                "duration": 5, "orientToPath": True}]),
        obj("RevealTrigger", (0, 0, 30), [box([10, 4, 2], True), {"class": "TurnActivation", "Turn": "/TurnSign"}]),
        obj("TurnSign", (6, 2, 45)),
        obj("HintTrigger", (0, 0, 70), [box([10, 4, 2], True),
                                       {"class": "textActivate", "text": "/Canvas/GameplayPanel/Hint"}]),
        obj("Water", (8, -0.4, 200), [box([6, 1, 40], True), {"class": "waterDestroy", "s": "/GameController"}]),
        obj("FenceLeft", (-11, 1, 170), [box([1, 2, 340]), {"class": "fenceScript"}]),
        obj("FenceRight", (11, 1, 170), [box([1, 2, 340]), {"class": "fenceScript"}]),
    ]
    return level


def main():
    sensor_bodies()
    for name, make in (("parking01.json", parking), ("stunt01.json", stunt)):
        write(name, make())
    # Then what is seen of them: bikes, colours, gates, the canvas layout.
    showcase_visuals.main()


if __name__ == "__main__":
    main()
