#!/usr/bin/env python3
"""Gives the four riders their seated look, built from visual shapes: hips on the seat, thighs and shins
down to the foot pegs, a torso leaning over the tank, arms to the grips and a helmet, in each rider's
suit and helmet colours. Written into the bike templates of the parts levels 1 and 2 include
(parts/bikes.json, parts/level02_bikes.json; riders under each bike's `Player`) and into the menu's
showroom, where the riders sit on the bike on the turntable and turn with it. Running it again
replaces what it wrote and keeps everything else.

Fourth of the content scripts, after level_scenery.py; scripts/showcase_levels.py runs after it and
copies the look of level 1's bikes (the order is in scripts/scene_edit.py).

    python3 scripts/rider_visuals.py
"""
import json

from scene_edit import path, read, shape, write

# name, comment, suit, helmet
RIDERS = [("Rider0", "Rookie", [0.2, 0.4, 0.9, 1], [0.95, 0.2, 0.15, 1]),
          ("Rider1", "Racer", [0.9, 0.15, 0.15, 1], [0.95, 0.95, 0.95, 1]),
          ("Rider2", "Daredevil", [0.15, 0.15, 0.15, 1], [1, 0.75, 0.1, 1]),
          ("Rider3", "Champion", [0.95, 0.75, 0.1, 1], [0.2, 0.2, 0.25, 1])]
TROUSERS = [0.15, 0.15, 0.2, 1]
BOOTS = [0.08, 0.08, 0.08, 1]
GLOVES = [0.1, 0.1, 0.1, 1]
VISOR = [0.1, 0.12, 0.16, 1]
# Where a bike's `Player` object sits (seat behind the tank, grips ahead): the parts below are placed
# from that origin; the seat top is 0.17 below it and the grips 0.64 ahead and 0.08 below.
PLAYER_ORIGIN = [0, 1.1, -0.2]


def part(name, position, rotation, components):
    o = {"name": name, "position": position, "components": components}
    if rotation:
        o["rotation"] = rotation
    return o


def seated(suit, helmet):
    """Components and children of one rider, in the `Player` object's space."""
    components = [shape("box", [0.36, 0.16, 0.3], TROUSERS, [0, -0.08, -0.02])]  # hips on the seat
    children = [
        # Leaning over the tank: the torso, then the helmet at its top.
        part("Torso", [0, 0.06, 0.04], [28, 0, 0], [shape("capsule", [0.34, 0.62, 0.26], suit, [0, 0.28, 0])]),
        part("Helmet", [0, 0.6, 0.34], None, [shape("sphere", [0.3, 0.3, 0.3], helmet),
                                               shape("box", [0.2, 0.09, 0.06], VISOR, [0, 0.0, 0.14])]),
    ]
    for side, x in (("Left", -1), ("Right", 1)):
        children += [
            part("Thigh" + side, [0.13 * x, -0.1, 0.2], [12, 0, 0], [shape("box", [0.14, 0.14, 0.44], TROUSERS)]),
            part("Shin" + side, [0.15 * x, -0.38, 0.36], [15, 0, 0], [shape("box", [0.12, 0.46, 0.12], TROUSERS),
                                                                       shape("box", [0.13, 0.1, 0.24], BOOTS, [0, -0.24, 0.04])]),
            part("Arm" + side, [0.265 * x, 0.235, 0.44], [47, 0, 0], [shape("box", [0.1, 0.1, 0.56], suit),
                                                                      shape("box", [0.11, 0.11, 0.1], GLOVES, [0, 0, 0.3])]),
        ]
    return components, children


def rider_object(name, comment, suit, helmet, active, position=None):
    components, children = seated(suit, helmet)
    o = {"name": name, "comment": comment}
    if position:
        o["position"] = position
    if not active:
        o["active"] = False
    o["components"] = components
    o["children"] = children
    return o


def dress_templates(name):
    level = read(name)
    for t in level.get("templates", []):
        for p in t.get("children", []):
            if p["name"] != "Player":
                continue
            kept = [r for r in p.get("children", []) if r["name"] not in {n for n, *_ in RIDERS}]
            old = {r["name"]: r for r in p.get("children", [])}
            riders = [rider_object(n, c, s, h, old.get(n, {}).get("active", False) is not False) for n, c, s, h in RIDERS]
            p["children"] = riders + kept
    write(name, level)


def object_span(text, name):
    """Start and end of the JSON object in `text` whose "name" is `name` (the first one)."""
    at = text.index('"name": ' + json.dumps(name))
    start = text.rindex("{", 0, at)
    depth, i, in_string = 0, start, False
    while True:
        ch = text[i]
        if in_string:
            if ch == "\\":
                i += 1
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
        elif ch == "{":
            depth += 1
        elif ch == "}":
            depth -= 1
            if depth == 0:
                return start, i + 1
        i += 1


def dress_menu(file):
    # The menu file is laid out by hand: only the riders' holder is rewritten, in place.
    with open(file) as f:
        text = f.read()
    start, end = object_span(text, "Riders")
    riders = json.loads(text[start:end])
    old = {r["name"]: r for r in riders.get("children", [])}
    # The riders' holder turns with the turntable (same origin, same starting turn, same turn per
    # frame), so the rider stays seated.
    t_start, t_end = object_span(text, "Turntable")
    turn = json.loads(text[t_start:t_end]).get("rotation")
    riders = {"name": riders["name"], "position": [0, 0, 0], **({"rotation": turn} if turn else {}),
              "components": [{"class": "RotateVehicle"}]}
    riders["children"] = [rider_object(n, c, s, h, old.get(n, {}).get("active", True) is not False, PLAYER_ORIGIN)
                          for n, c, s, h in RIDERS]
    indent = start - text.rindex("\n", 0, start) - 1
    lines = json.dumps(riders, separators=(", ", ": ")).replace('{"name"', '\n{"name"').split("\n")
    body = ("\n" + " " * (indent + 2)).join(l.rstrip() for l in lines if l)
    text = text[:start] + body + text[end:]
    # The rider screen's camera looks at the rider on the bike.
    start, end = object_span(text, "RiderView")
    view = json.loads(text[start:end])
    view["position"], view["rotation"] = [1.7, 1.7, -2.4], [10, 325, 0]
    text = text[:start] + json.dumps(view, separators=(", ", ": ")) + text[end:]
    with open(file, "w") as f:
        f.write(text)


def main():
    dress_templates("parts/bikes.json")
    dress_templates("parts/level02_bikes.json")
    dress_menu(path("menu.json"))


if __name__ == "__main__":
    main()
