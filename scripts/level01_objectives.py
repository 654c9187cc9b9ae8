#!/usr/bin/env python3
"""Gives level 1 (content/scenes/level01.json) its objectives: a chain of three checkpoints down the
main line of the track and a destination before the end wall, the guidance arrow on the camera rig and
the saved-position message. Running it again replaces what it wrote before and keeps everything else.

Second of the content scripts, after level01_track.py (the order is in scripts/scene_edit.py).

    python3 scripts/level01_objectives.py
"""
from scene_edit import read, shape, write

LEVEL = "level01.json"
MARK = "written by scripts/level01_objectives.py"


GATE = [1.0, 0.78, 0.1, 1]
STRIPE = [0.95, 0.95, 0.95, 1]


def checkpoint(name, z):
    # Tall gates: the kickers send the bike through some of them in the air. The gate is what the rider
    # sees; the trigger volume itself is not drawn.
    return {"name": name, "comment": MARK, "position": [0, 0, z], "components": [
        {"class": "BoxCollider", "size": [12, 8, 2], "center": [0, 3, 0], "isTrigger": True},
        {"class": "enterCheckpoint", "arrowScript": "/CameraRig/GuidanceArrow", "checkpoints": "/Chain",
         "savedPositionText": "/Canvas/GameplayPanel/SavedPosition"}],
        "children": [{"name": "Arch", "position": [0, 4, 0], "components": [
                         shape("box", [10.6, 0.6, 0.4], GATE), shape("box", [6, 0.36, 0.44], STRIPE)]},
                     {"name": "LeftPost", "position": [-5, 2, 0], "components": [
                         shape("cylinder", [0.36, 4, 0.36], GATE), shape("box", [0.9, 0.06, 0.9], STRIPE, [0, -1.97, 0])]},
                     {"name": "RightPost", "position": [5, 2, 0], "components": [
                         shape("cylinder", [0.36, 4, 0.36], GATE), shape("box", [0.9, 0.06, 0.9], STRIPE, [0, -1.97, 0])]}]}


def parking_bay():
    # The finish a rider parks in: a blue bay with white edges and a big P painted on the road.
    paint = [0.12, 0.35, 0.85, 1]
    y = 0.012
    parts = [shape("box", [16, 0.02, 20], paint, [0, y, 0])]
    for x in (-7.8, 7.8):
        parts.append(shape("box", [0.4, 0.024, 20], STRIPE, [x, y, 0]))
    for zz in (-9.8, 9.8):
        parts.append(shape("box", [16, 0.024, 0.4], STRIPE, [0, y, zz]))
    # The letter P, upright to a rider coming in along +z: the stem on the left, the loop on the right.
    parts += [shape("box", [0.8, 0.026, 6], STRIPE, [-1.2, y, 0]),
              shape("box", [2.6, 0.026, 0.8], STRIPE, [-0.3, y, 2.6]),
              shape("box", [2.6, 0.026, 0.8], STRIPE, [-0.3, y, 0.2]),
              shape("box", [0.8, 0.026, 3.2], STRIPE, [1.0, y, 1.4])]
    return parts


def chain():
    return {"name": "Chain", "comment": MARK, "components": [
        {"class": "Checkpoints", "arrowScript": "/CameraRig/GuidanceArrow", "parkingSpot": ["/Chain/Destination"]}],
        "children": [checkpoint("Checkpoint1", 60), checkpoint("Checkpoint2", 120), checkpoint("Checkpoint3", 180),
                     {"name": "Destination", "position": [0, 0, 218], "components": [
                         {"class": "BoxCollider", "size": [16, 3, 20], "center": [0, 1.5, 0], "isTrigger": True},
                         {"class": "FinalDestination", "desiredTag": "Player", "gameManagerScript": "/GameController",
                          "parkingSign": "/Canvas/GameplayPanel/ParkingSign"},
                         {"class": "AudioSource", "clip": "winJingle"}],
                      "children": [{"name": "Bay", "components": parking_bay()}]}]}


def guidance_arrow():
    # A flat green arrow pointing along the object's forward, which lookAtDest turns to the next goal.
    green = [0.2, 0.9, 0.3, 1]
    return [{"name": "Shaft", "components": [shape("box", [0.1, 0.03, 0.3], green, [0, 0, -0.09])]},
            {"name": "HeadLeft", "position": [-0.06, 0, 0.11], "rotation": [0, 40, 0],
             "components": [shape("box", [0.07, 0.03, 0.23], green)]},
            {"name": "HeadRight", "position": [0.06, 0, 0.11], "rotation": [0, -40, 0],
             "components": [shape("box", [0.07, 0.03, 0.23], green)]}]


def main():
    level = read(LEVEL)
    level["objects"] = [o for o in level["objects"] if o.get("comment") != MARK]
    level["objects"].append(chain())
    for o in level["objects"]:
        if o["name"] == "CameraRig":
            o["children"] = [k for k in o.get("children", []) if k.get("comment") != MARK] + [
                {"name": "GuidanceArrow", "comment": MARK, "position": [0, -0.8, 4],
                 "components": [{"class": "lookAtDest"}], "children": guidance_arrow()}]
        if o["name"] == "Canvas":
            panel = next(c for c in o["children"] if c["name"] == "GameplayPanel")
            panel["children"] = [k for k in panel["children"] if k.get("comment") != MARK] + [
                {"name": "SavedPosition", "comment": MARK, "active": False, "position": [0, 120, 0],
                 "components": [{"class": "Text", "text": "Position saved"}, {"class": "AutoHide", "seconds": 2.5}]},
                {"name": "ParkingSign", "comment": MARK, "active": False, "position": [0, 80, 0],
                 "components": [{"class": "Text", "text": "P"}]}]
    write(LEVEL, level)


if __name__ == "__main__":
    main()
