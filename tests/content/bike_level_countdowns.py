#!/usr/bin/env python3
"""Rides every bike level of build indices 6..20 in pro mode with its shipped ride and checks that the
level is cleared before its countdown ("gameTimer") runs out, with at least a quarter of it left: the
rides are quick but not reckless, so a countdown they nearly use up is one a player cannot meet.

    python3 tests/content/bike_level_countdowns.py KICKSTAND
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENES = os.path.join(ROOT, "content", "scenes")
RIDES = os.path.join(ROOT, "content", "rides")
START = 3  # `kickstand run` runs 3 s before a ride; the scenario does the same


def countdown(scene):
    with open(os.path.join(SCENES, scene)) as f:
        level = json.load(f)
    for o in level["objects"]:
        for c in o.get("components", []):
            if c["class"] == "GameControllerScript":
                return c["gameTimer"]
    raise ValueError(scene + ": no level controller")


def main(kickstand):
    with open(os.path.join(SCENES, "build.json")) as f:
        build = json.load(f)["scenes"]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for n in range(6, 21):
            timer = countdown(build[n])
            with open(os.path.join(RIDES, "level%02d.ride" % n)) as f:
                rows = [line.strip() for line in f if line[:1].isdigit()]
            scenario = ["set pref mode 1", "load %d" % n, "seconds %d" % START] + ["ride " + r for r in rows] + [
                "expect field GameController GameControllerScript.currentState 4",
                "expect pref LevelsClearedPro %d" % (n + 1),
                "expect static GameControllerScript.presentLevelTimer >= %g" % (timer / 4)]
            path = os.path.join(tmp, "pro%02d.scn" % n)
            with open(path, "w") as f:
                f.write("\n".join(scenario) + "\n")
            run = subprocess.run([kickstand, "scenario", path], capture_output=True, text=True, cwd=tmp)
            if run.returncode != 0:
                problems.append("scene %d (%s, countdown %d s):\n%s" % (n, build[n], timer, run.stdout + run.stderr))
    if problems:
        print("\n".join(problems))
        return 1
    print("the 15 bike levels are cleared in pro mode with a quarter of their countdown left")
    return 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
