#!/usr/bin/env python3
"""Gives level 1 (content/scenes/level01.json) its objectives: a chain of three checkpoints down the
main line of the track and a destination before the end wall, the guidance arrow on the camera rig and
the saved-position message. Running it again replaces what it wrote before and keeps everything else.

    python3 scripts/level01_objectives.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL = os.path.join(HERE, "..", "content", "scenes", "level01.json")
MARK = "written by scripts/level01_objectives.py"


def checkpoint(name, z):
    # Tall gates: the kickers send the bike through some of them in the air.
    return {"name": name, "comment": MARK, "position": [0, 0, z], "components": [
        {"class": "BoxCollider", "size": [12, 8, 2], "center": [0, 3, 0], "isTrigger": True},
        {"class": "enterCheckpoint", "arrowScript": "/CameraRig/GuidanceArrow", "checkpoints": "/Chain",
         "savedPositionText": "/Canvas/GameplayPanel/SavedPosition"}],
        "children": [{"name": "Arch", "position": [0, 4, 0]}, {"name": "LeftPost", "position": [-5, 2, 0]},
                     {"name": "RightPost", "position": [5, 2, 0]}]}


def chain():
    return {"name": "Chain", "comment": MARK, "components": [
        {"class": "Checkpoints", "arrowScript": "/CameraRig/GuidanceArrow", "parkingSpot": ["/Chain/Destination"]}],
        "children": [checkpoint("Checkpoint1", 60), checkpoint("Checkpoint2", 120), checkpoint("Checkpoint3", 180),
                     {"name": "Destination", "position": [0, 0, 218], "components": [
                         {"class": "BoxCollider", "size": [16, 3, 20], "center": [0, 1.5, 0], "isTrigger": True},
                         {"class": "FinalDestination", "desiredTag": "Player", "gameManagerScript": "/GameController",
                          "parkingSign": "/Canvas/GameplayPanel/ParkingSign"},
                         {"class": "AudioSource", "clip": "winJingle"}]}]}


def main():
    with open(LEVEL) as f:
        level = json.load(f)
    level["objects"] = [o for o in level["objects"] if o.get("comment") != MARK]
    level["objects"].append(chain())
    for o in level["objects"]:
        if o["name"] == "CameraRig":
            o["children"] = [k for k in o.get("children", []) if k.get("comment") != MARK] + [
                {"name": "GuidanceArrow", "comment": MARK, "position": [0, -0.8, 4],
                 "components": [{"class": "lookAtDest"}]}]
        if o["name"] == "Canvas":
            panel = next(c for c in o["children"] if c["name"] == "GameplayPanel")
            panel["children"] = [k for k in panel["children"] if k.get("comment") != MARK] + [
                {"name": "SavedPosition", "comment": MARK, "active": False, "position": [0, 120, 0],
                 "components": [{"class": "Text", "text": "Position saved"}]},
                {"name": "ParkingSign", "comment": MARK, "active": False, "position": [0, 80, 0],
                 "components": [{"class": "Text", "text": "P"}]}]
    with open(LEVEL, "w") as f:
        json.dump(level, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
